// The Log page: the module's live status groups, the read and monitoring buttons, the
// communication log, the service tools and the voice-file controls.
#include "LogPage.h"

#include "AppSettings.h"
#include "Indicators.h"
#include "Kalbos.h"
#include "MainPageControls.h"
#include "MessageBox.h"
#include "PageHost.h"
#include "Pause.h"
#include "RUX2_SDK.h"
#include "ServiceTools.h"
#include "StatusDisplay.h"
#include "TranslatableWidgets.h"
#include "UnitEil.h"
#include "VoiceRecords.h"
#include "ModuleTextEdits.h"
#include "asciiTOunicode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int FileNotReadPhrase = 333;
constexpr int FileNameBlankPhrase = 366;
constexpr int ListNotLoadedPhrase = 367;
// The settings section that production phone numbers are read from and written to.
const std::string Section = "Settings";
// The minimum height of the communication log.
constexpr int MemoMinimumHeight = 64;
constexpr int HistoryRowHeight = 17;
// Fixes the history grid's height: 17 × 6 = 102 pixels plus two frame widths, so exactly six rows
// are visible.
constexpr int HistoryVisibleRows = 6;
// The off colour given to Led41 along with its on colour.
const QColor LedOffColor(0x1E, 0x50, 0x1E);
const QColor ImeiValidColor(0x00, 0xFF, 0x00);
const QColor ImeiInvalidColor(0xFF, 0x00, 0x00);
// The wait after each of the two voice-string requests in Button20Click.
constexpr int VoiceRequestPauseMs = 20;
constexpr int UploadDateMinWidth = 130;
const QColor NoDateColor(0xFF, 0x00, 0x00);
const QColor DateColor(0x00, 0xFF, 0x00);

using page_controls::Named;

// Both conversions use the current code page row, so text sent to the module and text read back
// map through the same table.
QString Wide(const std::string& Text) { return AnsiToWideByRow(Text, CurrentCodePageRow); }
std::string Narrow(const QString& Text) { return WideToAnsiByRow(Text, CurrentCodePageRow); }

// A path inside the program folder, joined with '/'.
QString ProgramFile(const QString& Name) { return ProgramFolder() + u'/' + Name; }

void ShowError(const QString& Text) { ShowMessageBox(Text, dlg::Kind::Error, dlg::Ok); }

// Produces the phrase (or its English fallback), a space, the unbroken path, a newline and the
// reason.
QString NotReadText(const QString& Path, const QString& Reason) {
  return PhraseOr(FileNotReadPhrase, QStringLiteral("The file could not be read:")) + u' ' + UnbrokenPath(Path) +
         u'\n' + Reason;
}

// Create and write failures reuse the save-failure text, and a read failure names its reason. A
// malformed file, and Saved, fall through to the not-loaded message.
QString ListProblemText(const QString& Path, const SnImeiFileResult& Result) {
  using Status = SnImeiFileResult::Status;
  switch (Result.What) {
    case Status::CreateFailed:
    case Status::WriteFailed: return SaveFailureText(Result.SaveFailure);
    case Status::ReadFailed: return NotReadText(Path, Result.ReadReason);
    case Status::Malformed:
    case Status::Saved: break;
  }
  return PhraseOr(ListNotLoadedPhrase, QStringLiteral("ERROR: while loading")) + u' ' + UnbrokenPath(Path);
}

// The length is passed explicitly, so the view needs no terminating NUL.
QString Latin(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

QGroupBox* MakeGroup(QWidget* parent, const char* Name, const char* Caption) {
  auto* group = SetTableClass(new QGroupBox(QString::fromLatin1(Caption), parent), "TGroupBox");
  group->setObjectName(QString::fromLatin1(Name));
  return group;
}

// The label is named after its LED, e.g. LED "Led40" gives "LabelLed40", so captions can be found
// by the LED's name.
QLabel* CaptionLabel(QWidget* parent, std::string_view LedName, std::string_view Caption) {
  auto* label = SetTableClass(new QLabel(Latin(Caption), parent), "TLabel");
  label->setObjectName(QStringLiteral("Label") + Latin(LedName));
  return label;
}

QGridLayout* LedGrid(QGroupBox* group) {
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  grid->setColumnStretch(grid->columnCount(), 1);
  return grid;
}

QLabel* MakeVoiceLabel(QWidget* Parent, const char* Name, const char* Caption) {
  auto* label = SetTableClass(new QLabel(QString::fromLatin1(Caption), Parent), "TLabel");
  label->setObjectName(QString::fromLatin1(Name));
  return label;
}

// The colour shows only on labels with autoFillBackground on; Label59 turns it on in
// BuildVoiceControls.
void SetBackground(QLabel* Label, const QColor& Color) {
  QPalette palette = Label->palette();
  palette.setColor(QPalette::Window, Color);
  Label->setPalette(palette);
}

// The neutral colour Label59 returns to whenever an answer is cleared.
QColor ButtonFace(const QWidget* Widget) { return Widget->palette().color(QPalette::Button); }

// Lines do not wrap. A line added while the memo is out of sight leaves its text cursor at
// the end of that line, and being shown would scroll the view sideways to it; the view
// stays where it was, at the start of the lines unless the user has scrolled sideways.
class TLogMemo : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  // Keeps the sideways scroll position across the base class's show handling, which would
  // otherwise move it.
  void showEvent(QShowEvent* Event) override {
    const int sideways = horizontalScrollBar()->value();
    QPlainTextEdit::showEvent(Event);
    horizontalScrollBar()->setValue(sideways);
  }
};

// A depth-first search of nested layouts for the box layout that holds Widget directly. Index is
// overwritten by each box tried; it is meaningful only when a layout is returned. Nothing found
// gives nullptr.
QBoxLayout* BoxLayoutHolding(QLayout* Layout, const QWidget* Widget, int& Index) {
  if (auto* box = qobject_cast<QBoxLayout*>(Layout)) {
    Index = box->indexOf(Widget);
    if (Index >= 0) return box;
  }
  for (int i = 0; i < Layout->count(); ++i)
    if (QLayout* inner = Layout->itemAt(i)->layout())
      if (QBoxLayout* found = BoxLayoutHolding(inner, Widget, Index)) return found;
  return nullptr;
}
}  // namespace

TLogPage::TLogPage(PageHost& Host, QWidget* Parent) : QWidget(Parent), host_(Host) {
  setObjectName(QStringLiteral("TntTabSheet1"));
  SetTableClass(this, "TTntTabSheet");
}

// Each status group is a grid of LEDs taken from host_.AddLed under their table names, with
// captions beside them. The shared row counter restarts per grid, and the row after the last one
// gets the stretch, which keeps the entries at the top.
void TLogPage::Build() {
  auto* page = new QVBoxLayout(this);
  auto* status = MakeGroup(this, "GroupBoxStatus", "Status");
  auto* groups = new QHBoxLayout(status);
  page->addWidget(status);

  auto* flags = MakeGroup(status, "GroupBoxMC55iFlags", "MC55i Flags");
  auto* flagGrid = LedGrid(flags);
  int row = 0;
  for (const LedBit& led : MC55iFlagLeds) {
    flagGrid->addWidget(host_.AddLed(led.Led), row, 0);
    flagGrid->addWidget(CaptionLabel(flags, led.Led, led.Caption), row++, 1);
  }
  flagGrid->setRowStretch(row, 1);

  auto* control = MakeGroup(status, "GroupBoxMC55iControl", "MC55i Control");
  auto* controlGrid = LedGrid(control);
  auto* request = SetTableClass(new QLabel(QStringLiteral("Request"), control), "TLabel");
  request->setObjectName(QStringLiteral("LabelRequest"));
  auto* process = SetTableClass(new QLabel(QStringLiteral("Process"), control), "TLabel");
  process->setObjectName(QStringLiteral("LabelProcess"));
  controlGrid->addWidget(request, 0, 0);
  controlGrid->addWidget(process, 0, 1);
  // Row 0 holds the Request and Process headings, so the control LEDs start at row 1.
  row = 1;
  for (const ControlRow& r : MC55iControlRows) {
    controlGrid->addWidget(host_.AddLed(r.RequestLed), row, 0, Qt::AlignHCenter);
    controlGrid->addWidget(host_.AddLed(r.ProcessLed), row, 1, Qt::AlignHCenter);
    controlGrid->addWidget(CaptionLabel(control, r.RequestLed, r.Caption), row++, 2);
  }
  controlGrid->setRowStretch(row, 1);

  auto* tcp = MakeGroup(status, "GroupBoxTCPEngine", "TCP Engine");
  auto* tcpGrid = LedGrid(tcp);
  row = 0;
  for (const LedBit& led : TcpEngineLeds) {
    tcpGrid->addWidget(host_.AddLed(led.Led), row, 0);
    tcpGrid->addWidget(CaptionLabel(tcp, led.Led, led.Caption), row++, 1, 1, 2);
  }
  // The caption spans columns 0 and 1 and the value sits in column 2, starting at "0" until
  // ShowMessageCounts writes real counts.
  auto addCounter = [&](QLabel*& value, const char* name, const char* caption) {
    auto* label = SetTableClass(new QLabel(QString::fromLatin1(caption), tcp), "TLabel");
    label->setObjectName(QStringLiteral("Caption") + QString::fromLatin1(name));
    value = SetTableClass(new QLabel(QStringLiteral("0"), tcp), "TLabel");
    value->setObjectName(QString::fromLatin1(name));
    tcpGrid->addWidget(label, row, 0, 1, 2);
    tcpGrid->addWidget(value, row++, 2);
  };
  addCounter(Label31, "Label31", "Buff mess cnt:");
  addCounter(Label33, "Label33", "Sent mess cnt:");
  tcpGrid->setRowStretch(row, 1);

  auto* rux = MakeGroup(status, "GroupBoxRUX2Flags", "RUX2 Flags");
  auto* ruxGrid = LedGrid(rux);
  struct {
    std::string_view led, caption;
  } ruxLeds[] = {{BusyLed, "Busy"}, {MonitoringLed, "Monitoring"}, {ErrorLed, "Error"}};
  row = 0;
  for (const auto& led : ruxLeds) {
    ruxGrid->addWidget(host_.AddLed(led.led), row, 0);
    ruxGrid->addWidget(CaptionLabel(rux, led.led, led.caption), row++, 1);
  }
  auto* signal = SetTableClass(new QLabel(QStringLiteral("GSM signal"), rux), "TLabel");
  signal->setObjectName(QStringLiteral("LabelVrLevelBar1"));
  VrLevelBar1 = new TVrLevelBar(rux);
  VrLevelBar1->setObjectName(QStringLiteral("VrLevelBar1"));
  ruxGrid->addWidget(signal, row++, 0, 1, 2);
  ruxGrid->addWidget(VrLevelBar1, row++, 0, 1, 2);
  ruxGrid->setRowStretch(row, 1);

  for (QGroupBox* g : {flags, control, tcp, rux}) groups->addWidget(g);
  groups->addStretch(1);

  auto* buttons = new QHBoxLayout;
  TntButton7 = SetTableClass(new QPushButton(QStringLiteral("Read settings"), this), "TTntButton");
  TntButton7->setObjectName(QStringLiteral("TntButton7"));
  Button15 = SetTableClass(new QPushButton(QStringLiteral("Set monitoring"), this), "TButton");
  Button15->setObjectName(QStringLiteral("Button15"));
  Button14 = SetTableClass(new QPushButton(QStringLiteral("Testing"), this), "TButton");
  Button14->setObjectName(QStringLiteral("Button14"));
  for (QPushButton* b : {TntButton7, Button15, Button14}) buttons->addWidget(b);
  buttons->addStretch(1);
  page->addLayout(buttons);
  // BuildServicePanel adds Panel1 after this stretch, so Panel1 is the page's last item when Build
  // returns.
  page->addStretch(1);

  BuildServicePanel();
}

// Needs Build first: Button21 goes right after Button14 in whichever nested box layout holds it.
// If none is found, the button is created but never placed.
void TLogPage::BuildCompsButton() {
  Button21 = SetTableClass(new QPushButton(QStringLiteral("Comps+"), this), "TButton");
  Button21->setObjectName(QStringLiteral("Button21"));
  int index = -1;
  if (QBoxLayout* row = layout() ? BoxLayoutHolding(layout(), Button14, index) : nullptr)
    row->insertWidget(index + 1, Button21);
}

void TLogPage::ConnectLink(TRUX2& Link) {
  // Replaces the link's voice-string callback, so its replies reach ApplyVoiceString.
  Link.OnVoiceString = [this](QObject* sender, const tduomenys& data) { ApplyVoiceString(sender, data); };
}

void TLogPage::ShowSignalLevel(int Level) { VrLevelBar1->SetPosition(Level); }

int TLogPage::SignalLevel() const { return VrLevelBar1->Position(); }

void TLogPage::ShowMessageCounts(int Buffered, int Sent) {
  Label31->setText(QString::number(Buffered));
  Label33->setText(QString::number(Sent));
}

QString TLogPage::BufferedCountText() const { return Label31->text(); }

QString TLogPage::SentCountText() const { return Label33->text(); }

// Must run after Build. Trace: the page then holds status, buttons, stretch and Panel1, so count
// is 4 and at is 3; the controls go to index 3, the memo to 4, and Panel1 moves to 5. With stretch
// 100 against the stretch item's 1, the memo takes most of the free height.
void TLogPage::BuildCommLog() {
  auto* page = qobject_cast<QVBoxLayout*>(layout());
  auto* controls = new QHBoxLayout;
  CheckBox1 = Named(new QCheckBox(QStringLiteral("Lock"), this), "CheckBox1", "TCheckBox");
  CheckBox12 = Named(new QCheckBox(QStringLiteral("Put Registers into LOG"), this), "CheckBox12", "TCheckBox");
  Button3 = Named(new QPushButton(QStringLiteral("Clear"), this), "Button3", "TButton");
  btn2 = Named(new QPushButton(QStringLiteral("ComprLog"), this), "btn2", "TButton");
  controls->addWidget(CheckBox1);
  controls->addWidget(CheckBox12);
  controls->addWidget(Button3);
  controls->addWidget(btn2);
  controls->addStretch(1);

  Memo1 = Named(new TLogMemo(this), "Memo1", "TMemo");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A few lines at least; the page gives it the height left over, and the whole window
  // must fit a laptop's screen with a locked-module notice above the pages.
  Memo1->setMinimumHeight(MemoMinimumHeight);
  Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  // Above the page's closing stretch, taking most of the free height.
  const int at = page ? std::max(0, page->count() - 1) : 0;
  // If the page layout is not a QVBoxLayout, the controls are created and connected but never
  // placed.
  if (page) {
    page->insertLayout(at, controls);
    page->insertWidget(at + 1, Memo1, 100);
  }
  connect(Button3, &QPushButton::clicked, this, &TLogPage::Button3Click);
  connect(btn2, &QPushButton::clicked, this, &TLogPage::btn2Click);
}

bool TLogPage::LogLocked() const { return CheckBox1->isChecked(); }

bool TLogPage::RegistersLogged() const { return CheckBox12->isChecked(); }

// A new line leaves the view sideways where it was: at the start of the lines, with their
// time stamps, unless the user has scrolled sideways.
void TLogPage::AppendLogText(const QString& Text) {
  // Saved before the append and restored after it, because appending moves the cursor to the end
  // of the new line.
  const int sideways = Memo1->horizontalScrollBar()->value();
  Memo1->appendPlainText(Text);
  Memo1->horizontalScrollBar()->setValue(sideways);
}

void TLogPage::ClearLog() { Memo1->clear(); }

void TLogPage::Button3Click() { ClearLog(); }

void TLogPage::btn2Click() {
  // Without LDForm nothing happens. Otherwise it is shown, raised and activated, so an already
  // open window comes to the front.
  if (!LDForm) return;
  LDForm->show();
  LDForm->raise();
  LDForm->activateWindow();
}

void TLogPage::BuildServicePanel() {
  Panel1 = Named(new QFrame(this), "Panel1", "TPanel");
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(0, 0, 0, 0);

  TntGroupBox2 = Named(new QGroupBox(QStringLiteral("Save SN and IMEI to file"), Panel1), "TntGroupBox2", "TTntGroupBox");
  auto* grid = new QGridLayout(TntGroupBox2);
  grid->setHorizontalSpacing(6);
  TntCheckBox3 = Named(new QCheckBox(TntGroupBox2), "TntCheckBox3", "TTntCheckBox");
  TntEdit2 = Named(new RuxLabeledEdit(TntGroupBox2), "TntEdit2", "TLabeledEdit");
  TntEdit2->editLabel()->setText(QStringLiteral("FileName:"));
  TntEdit2->setMinimumWidth(150);
  // An empty spacer as tall as the edit's caption fills row 0, so the check box in row 1 lines up
  // with the edit.
  grid->addItem(new QSpacerItem(0, TntEdit2->editLabel()->sizeHint().height()), 0, 0);
  grid->addWidget(TntCheckBox3, 1, 0);
  grid->addWidget(TntEdit2, 1, 1, 1, 2);
  int line = 2;
  for (const auto& [name, caption] : {std::pair{"Led40", "RUX2 info saved"}, std::pair{"Led41", "IMEI arrived"}}) {
    grid->addWidget(host_.AddLed(name), line, 0);
    auto* label = SetTableClass(new QLabel(QString::fromLatin1(caption), TntGroupBox2), "TLabel");
    label->setObjectName(QStringLiteral("Label") + QString::fromLatin1(name));
    grid->addWidget(label, line++, 1, 1, 2);
  }
  TntComboBox1 = Named(new QComboBox(TntGroupBox2), "TntComboBox1", "TTntComboBox");
  // Stays hidden until LoadProductionPhoneNumbers fills it and shows it.
  TntComboBox1->hide();
  grid->addWidget(TntComboBox1, line++, 1, 1, 2);
  grid->setRowStretch(line, 1);
  row->addWidget(TntGroupBox2);

  auto* debug = new QVBoxLayout;
  auto* command = new QHBoxLayout;
  Edit29 = Named(new QLineEdit(Panel1), "Edit29", "TEdit");
  Edit29->setMinimumWidth(160);
  // The command goes to the module in the language's code page.
  RefuseCharactersOutsideRow(Edit29, [] { return CurrentCodePageRow; });
  Button16 = Named(new QPushButton(QStringLiteral("Send CMD"), Panel1), "Button16", "TButton");
  command->addWidget(Edit29, 1);
  command->addWidget(Button16);
  debug->addLayout(command);
  // One column with DebugCommandRows rows. Each row gets an item below, because ShowDebugCommands
  // writes into item(r, 0) and an empty cell has no item.
  StringGrid10 = Named(new QTableWidget(static_cast<int>(DebugCommandRows), 1, Panel1), "StringGrid10", "TStringGrid");
  StringGrid10->horizontalHeader()->hide();
  StringGrid10->verticalHeader()->hide();
  StringGrid10->horizontalHeader()->setStretchLastSection(true);
  StringGrid10->verticalHeader()->setMinimumSectionSize(HistoryRowHeight);
  StringGrid10->verticalHeader()->setDefaultSectionSize(HistoryRowHeight);
  StringGrid10->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid10->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid10->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid10->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid10->setFixedHeight(HistoryRowHeight * HistoryVisibleRows + 2 * StringGrid10->frameWidth());
  for (int r = 0; r < StringGrid10->rowCount(); ++r) StringGrid10->setItem(r, 0, new QTableWidgetItem);
  debug->addWidget(StringGrid10);
  debug->addStretch(1);
  row->addLayout(debug, 1);

  BuildVoiceControls(row);

  // The page's last item: the communication log goes in above it.
  if (auto* page = qobject_cast<QVBoxLayout*>(layout())) page->addWidget(Panel1);

  connect(Button16, &QPushButton::clicked, this, &TLogPage::Button16Click);
  // Pressing Enter in the command field sends the command the same way as the button.
  connect(Edit29, &QLineEdit::returnPressed, Button16, &QPushButton::click);
  connect(StringGrid10, &QTableWidget::cellDoubleClicked, this, &TLogPage::StringGrid10DblClick);
}

void TLogPage::SaveSnImeiToFile(const std::string& Name, const std::string& SerialNumber, const std::string& Imei) {
  // Nothing is saved in restricted mode or while the check box is off. A blank file name is
  // reported as an error instead.
  if (host_.Restricted() || !TntCheckBox3->isChecked()) return;
  if (TntEdit2->text().isEmpty()) {
    ShowError(PhraseOr(FileNameBlankPhrase, QStringLiteral("File name field is blank")));
    return;
  }
  // The file is the typed name plus ".txt" inside the program folder.
  const QString path = ProgramFile(TntEdit2->text() + QStringLiteral(".txt"));
  TSaveFailure failure;
  if (!EnsureSnImeiFile(path, &failure)) {
    ShowError(SaveFailureText(failure));
    return;
  }
  // Led41 turns green or red by IMEI validity and lights before the add, so it shows even when the
  // add then fails.
  TVrUserLed* imeiLed = host_.Led("Led41");
  imeiLed->SetColors(ImeiIsValid(Imei) ? ImeiValidColor : ImeiInvalidColor, LedOffColor);
  imeiLed->SetActive(true);

  const SnImeiFileResult result = AddToSnImeiFile(path, {Name, SerialNumber, Imei});
  using Status = SnImeiFileResult::Status;
  if (result.What != Status::Saved) {
    ShowError(ListProblemText(path, result));
    return;
  }
  // Led40 lights only when the record was actually written, i.e. the outcome is anything but
  // NotAdded.
  if (result.Outcome != SnImeiOutcome::NotAdded) host_.Led("Led40")->SetActive(true);
}

void TLogPage::LoadProductionPhoneNumbers() {
  TntComboBox1->clear();
  // Each number is read through a lambda that looks up its key in the Settings section, with "" as
  // the default.
  for (const std::string& number : ReadProductionNumbers([](const std::string& key) { return ReadIniString(Section, key, ""); }))
    TntComboBox1->addItem(Wide(number));
  // The first number becomes current. The box is shown even when it is empty.
  if (TntComboBox1->count() > 0) TntComboBox1->setCurrentIndex(0);
  TntComboBox1->show();
}

bool TLogPage::SaveProductionPhoneNumbers(IniWriteFailure* Failure) {
  std::vector<std::string> items;
  // Items are converted back to the code page before writing; Failure receives the cause when the
  // write fails.
  for (int i = 0; i < TntComboBox1->count(); ++i) items.push_back(Narrow(TntComboBox1->itemText(i)));
  return WriteIniStrings(Section, ProductionNumbersToWrite(items), Failure);
}

std::string TLogPage::ProductionTestNumber() const { return Narrow(TntComboBox1->currentText()); }

// Text typed under another language may hold letters this code page cannot send: they
// are named, and nothing is sent or remembered.
void TLogPage::Button16Click() {
  if (const QString refused = CharactersOutsideRow(Edit29->text(), CurrentCodePageRow); !refused.isEmpty()) {
    ShowError(RefusedLettersText(refused));
    return;
  }
  // The command is remembered before the link is checked, so it enters the history even when
  // nothing can be sent.
  const std::string command = Narrow(Edit29->text());
  RememberDebugCommand(command);
  if (!host_.Link()) return;
  host_.Link()->SendModemCommand(StrToBytes(command));
  Pause(5);
  // The link is fetched again after the pause before monitoring is turned back on.
  if (TRUX2* link = host_.Link()) link->SetMonitoring(true);
}

void TLogPage::RememberDebugCommand(const std::string& Command) {
  // When Remember reports no change, the grid is not redrawn and the file is not written.
  if (!DebugCommands.Remember(Command)) return;
  ShowDebugCommands();
  TSaveFailure failure;
  if (!SaveDebugCommandFile(ProgramFile(QString::fromLatin1(DebugCommandFileName)), DebugCommands, &failure))
    ShowError(SaveFailureText(failure));
}

void TLogPage::LoadDebugCommands() {
  const QString path = ProgramFile(QString::fromLatin1(DebugCommandFileName));
  QString reason;
  // A failed load is reported, yet the grid is still redrawn from whatever DebugCommands holds.
  if (!LoadDebugCommandFile(path, DebugCommands, &reason)) ShowError(NotReadText(path, reason));
  ShowDebugCommands();
}

void TLogPage::ShowDebugCommands() {
  for (size_t r = 0; r < DebugCommandRows; ++r)
    StringGrid10->item(static_cast<int>(r), 0)->setText(Wide(DebugCommands.Row(r)));
}

void TLogPage::StringGrid10DblClick() {
  const int row = StringGrid10->currentRow();
  // Double-clicks outside the remembered rows are ignored, and so are empty rows, which leave the
  // field as it was.
  if (row < 0 || row >= static_cast<int>(DebugCommandRows)) return;
  const std::string& command = DebugCommands.Row(static_cast<size_t>(row));
  if (!command.empty()) Edit29->setText(Wide(command));
}

void TLogPage::BuildVoiceControls(QBoxLayout* Into) {
  QWidget* panel = Panel1;
  auto* column = new QVBoxLayout;
  Button20 = SetTableClass(new QPushButton(QStringLiteral("Get voice lang"), panel), "TButton");
  Button20->setObjectName(QStringLiteral("Button20"));
  Label58 = MakeVoiceLabel(panel, "Label58", "Voice language");
  Label59 = MakeVoiceLabel(panel, "Label59", "Voice upload date");
  Label59->setAutoFillBackground(true);
  Label59->setMinimumWidth(UploadDateMinWidth);
  SetBackground(Label59, ButtonFace(Label59));
  column->addWidget(Button20);
  column->addWidget(Label58);
  column->addWidget(Label59);
  column->addStretch(1);
  Into->addLayout(column);
  connect(Button20, &QPushButton::clicked, this, &TLogPage::Button20Click);
}

void TLogPage::Button20Click() {
  // Marks the answers as asked, which KeepVoiceAnswers uses to decide whether to restore them.
  // Both labels are blanked and Label59 goes back to the button colour before the requests go out.
  voiceAsked_ = true;
  Label58->clear();
  Label59->setText(QStringLiteral(" "));
  SetBackground(Label59, ButtonFace(Label59));
  // Language first, then upload date, each followed by a pause. The link is checked before each
  // request, so losing it stops the second one.
  if (!host_.Link()) return;
  host_.Link()->RequestVoiceString(VoiceLanguageIndex);
  Pause(VoiceRequestPauseMs);
  if (!host_.Link()) return;
  host_.Link()->RequestVoiceString(VoiceUploadDateIndex);
  Pause(VoiceRequestPauseMs);
}

void TLogPage::ApplyVoiceString(QObject*, const tduomenys& Data) {
  const TVoiceReply reply = DecodeVoiceRecord(Data);
  switch (reply.What) {
    case TVoiceReply::Kind::Language:
      Label58->setText(RemoveNulChars(AnsiToWideByRow(reply.Language, CurrentCodePageRow)));
      break;
    // A missing date only turns Label59 red and leaves its blank text.
    case TVoiceReply::Kind::DateMissing:
      SetBackground(Label59, NoDateColor);
      break;
    case TVoiceReply::Kind::Date:
      Label59->setText(VoiceDateText(reply.UploadDate));
      SetBackground(Label59, DateColor);
      break;
    // Replies of any other kind leave both labels alone.
    case TVoiceReply::Kind::Ignored:
      break;
  }
}

// Change may rewrite both labels. Once the user has asked, the texts read before it are put back
// afterwards; only text is restored, not Label59's colour. Before any ask, whatever Change leaves
// stays.
void TLogPage::KeepVoiceAnswers(const std::function<void()>& Change) {
  const QString voiceLanguage = Label58->text(), voiceDate = Label59->text();
  Change();
  if (voiceAsked_) {
    Label58->setText(voiceLanguage);
    Label59->setText(voiceDate);
  }
}
