/*
 * Reads a module's compressed log through a TRUX2 link, decodes it with tLogDecompressor and shows
 * the lines in a read-only text box; it also opens and saves .rlc files. "Read compressed log"
 * empties the decompressor, starts the log read, waits briefly and requests the first block. Each
 * 'K' reply with a non-zero third byte is added, and the next block is requested at once. A reply
 * with a zero third byte ends the chain: the label shows a summary, all records are decoded and
 * shown, and monitoring is turned on. The form is the link's OnMLCEvent handler until it is
 * destroyed or another link is attached.
 */
#include "RUXx_LogDecompressorForm.h"

#include "AppSettings.h"
#include "ApplyLanguage.h"
#include "Dialogs.h"
#include "FileDialogTexts.h"
#include "Kalbos.h"
#include "MessageBox.h"
#include "Pause.h"
#include "RUX2_SDK.h"
#include "TranslatableWidgets.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int FormWidth = 854;
constexpr int FormHeight = 534;
// An MLC event counts as a log block reply only with this value in its second byte; other events
// are ignored.
constexpr uint8_t LogBlockReply = 'K';
// Wait between starting the log read and requesting the first block.
constexpr int StartToBlockPauseMs = 10;
constexpr int TabStopChars = 8;
const QString SaveFilter = QStringLiteral("rlc (*.rlc);;all (*.*)");
const QString OpenFilter = QStringLiteral("rlc (*.rlc);;all files (*.*)");

QPushButton* MakeButton(QWidget* Parent, const char* Name, const char* Caption) {
  auto* button = SetTableClass(new QPushButton(QString::fromLatin1(Caption), Parent), "TButton");
  button->setObjectName(QString::fromLatin1(Name));
  return button;
}

// A decoded line may hold CR LF pairs; the memo shows each part as a line of its own.
QString MemoText(const std::vector<std::string>& Lines) {
  QStringList shown;
  shown.reserve(qsizetype(Lines.size()));
  // Each CR LF becomes LF, so the join gives one memo line per part; e.g. "a\r\nb" shows as two
  // lines.
  for (const std::string& line : Lines) shown << QString::fromStdString(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown.join(QLatin1Char('\n'));
}
}  // namespace

// Qt::Window makes the form a top-level window even with a parent. The decompressor is only
// created in FormCreate, which must run before any button or reply uses decompressor_.
TLDForm::TLDForm(TRUX2* DeviceLink, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("LDForm"));
  setWindowTitle(QStringLiteral("RUXx log decompressor"));
  resize(FormWidth, FormHeight);
  BuildControls();
  RegisterForm(this);
  AttachDevice(DeviceLink);
  FormCreate();
}

TLDForm::~TLDForm() {
  // Removes the handler so the link no longer calls into a destroyed form.
  if (deviceLink_) deviceLink_->OnMLCEvent = nullptr;
}

void TLDForm::BuildControls() {
  pnl1 = new QFrame(this);
  pnl1->setObjectName(QStringLiteral("pnl1"));
  btn1 = MakeButton(pnl1, "btn1", "Read compressed log");
  lbl1 = SetTableClass(new QLabel(pnl1), "TLabel");
  lbl1->setObjectName(QStringLiteral("lbl1"));
  btn4 = MakeButton(pnl1, "btn4", "Open...");
  btn3 = MakeButton(pnl1, "btn3", "Save...");
  btn2 = MakeButton(pnl1, "btn2", "Refresh");

  auto* top = new QHBoxLayout(pnl1);
  top->setContentsMargins(8, 6, 8, 6);
  top->setSpacing(8);
  top->addWidget(btn1);
  top->addWidget(lbl1, 1);
  for (QPushButton* b : {btn4, btn3, btn2}) top->addWidget(b);

  mmo1 = new QPlainTextEdit(this);
  mmo1->setObjectName(QStringLiteral("mmo1"));
  mmo1->setReadOnly(true);
  mmo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmo1->setTabStopDistance(TabStopChars * mmo1->fontMetrics().averageCharWidth());
  // Catches double clicks in the text area, which run Refresh like the button and the menu item.
  mmo1->viewport()->installEventFilter(this);

  pm1 = new QMenu(this);
  pm1->setObjectName(QStringLiteral("pm1"));
  mniRefresh = SetTableClass(pm1->addAction(QStringLiteral("Refresh")), "TMenuItem");
  mniRefresh->setObjectName(QStringLiteral("mniRefresh"));
  mmo1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(mmo1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& At) { pm1->popup(mmo1->viewport()->mapToGlobal(At)); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnl1);
  layout->addWidget(mmo1, 1);

  connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
  connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
  connect(btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
  connect(btn4, &QPushButton::clicked, this, [this] { btn4Click(); });
  connect(mniRefresh, &QAction::triggered, this, [this] { btn2Click(); });
}

bool TLDForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == mmo1->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
    btn2Click();
    // The double click is consumed, so the memo does not also handle it.
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TLDForm::AttachDevice(TRUX2* DeviceLink) {
  // Only a different previous link loses its handler; attaching the same link again just installs
  // the handler again.
  if (deviceLink_ && deviceLink_ != DeviceLink) deviceLink_->OnMLCEvent = nullptr;
  deviceLink_ = DeviceLink;
  if (deviceLink_)
    deviceLink_->OnMLCEvent = [this](QObject* Sender, const tduomenys& D) { MLCEventReceived(Sender, D); };
}

void TLDForm::FormCreate() { decompressor_ = std::make_unique<tLogDecompressor>(); }

void TLDForm::btn1Click() {
  decompressor_->Clear();
  // The damaged-block count starts again with each read, so the summary covers this read only.
  damagedBlocks_ = 0;
  lbl1->setText(QStringLiteral("Processing..."));
  if (deviceLink_) deviceLink_->StartLogRead();
  Pause(StartToBlockPauseMs);
  if (deviceLink_) deviceLink_->RequestLogBlock();
}

void TLDForm::btn2Click() {
  mmo1->clear();
  if (deviceLink_) deviceLink_->RequestLogBlock();
}

void TLDForm::MLCEventReceived(QObject*, const tduomenys& D) {
  // Events shorter than three bytes are ignored, because the checks read D[1] and D[2].
  if (D.size() < 3 || D[1] != LogBlockReply) return;
  // A non-zero third byte marks a block with data; zero marks the end of the chain.
  if (D[2] > 0) {
    // A block whose length runs past the report is left out; the module's chain goes on.
    if (!decompressor_->AddRecord(D)) ++damagedBlocks_;
    if (deviceLink_) deviceLink_->RequestLogBlock();
    return;
  }
  lbl1->setText(QString::fromStdString(
      CompactLogDoneText(decompressor_->EventCount, decompressor_->TotalBytes, damagedBlocks_)));
  // Old lines are cleared before decoding, so a new read does not add to the previous text.
  decompressor_->ClearLines();
  decompressor_->DecodeAll();
  ShowLines();
  if (deviceLink_) deviceLink_->SetMonitoring(true);
}

void TLDForm::btn3Click() {
  // The first save starts in the program folder; later saves start in the folder used last.
  if (saveFolder_.isEmpty()) saveFolder_ = ProgramFolder();
  const QString name = AppDialogs().saveFileName(SaveAsDialogCaption(), saveFolder_, SaveFilter, QString());
  if (name.isEmpty()) return;
  saveFolder_ = QFileInfo(name).absolutePath();
  uint8_t errors = 0;
  QString error;
  TSaveFailure failure;
  // Shows the decompressor's own error text when it gave one, otherwise a text made from the
  // failure code.
  if (!decompressor_->SaveChecked(name, SaveCreateFolder | SaveOverwrite, errors, &error, &failure))
    ShowError(error.isEmpty() ? SaveFailureText(failure) : error);
}

void TLDForm::btn4Click() {
  const QString name = AppDialogs().openFileName(OpenDialogCaption(), openFolder_, OpenFilter);
  if (name.isEmpty()) return;
  openFolder_ = QFileInfo(name).absolutePath();
  QString error;
  // The file's folder is kept for the next open dialog even when loading fails.
  const bool loaded = decompressor_->LoadFromFile(name, &error);
  // What could be read is shown, also from a damaged file.
  decompressor_->ClearLines();
  decompressor_->DecodeAll();
  ShowLines();
  if (!loaded) ShowError(error);
}

void TLDForm::ShowLines() {
  mmo1->setPlainText(MemoText(decompressor_->Lines));
  // Scrolls to the end so the last line is in view.
  mmo1->verticalScrollBar()->setValue(mmo1->verticalScrollBar()->maximum());
}

void TLDForm::ShowError(const QString& Text) { ShowMessageBox(Text, dlg::Kind::Error, dlg::Ok); }
