/*
 * The log window: a left panel of filter check boxes, an NXBUS legend table and three buttons,
 * beside a table of log rows held by model_. Records go to decoder_ through DecodeLogRecord, and
 * rows arrive through AddLogRow, which appends to the model and arms the single-shot rowTick_; its
 * timeout, ShowPendingRows, shows the batch and scrolls. Toggling a filter box or a legend group
 * runs ApplyRowFilter, which carries the selection, focus, shift-click start and top row across
 * the change. Reopening files reads them on a worker with WhileEventsRun, then decodes their lines
 * on this thread, while the nested count loading_ keeps "Open log file" disabled.
 */
#include "LogForm.h"

#include "AppSettings.h"
#include "ChannelRecords.h"
#include "DateTimeText.h"
#include "CommunicationLog.h"
#include "Clipboard.h"
#include "Dialogs.h"
#include "EncryptedStrings.h"
#include "FileDialogTexts.h"
#include "Indicators.h"
#include "Kalbos.h"
#include "LogRowModel.h"
#include "LogRowPlace.h"
#include "MessageBox.h"
#include "SystemCodePage.h"
#include "OnScreen.h"
#include "TranslatableWidgets.h"
#include "asciiTOunicode.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QSignalBlocker>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QProgressBar>
#include <QVBoxLayout>

#include <chrono>
#include <future>

namespace {
// Our buttons, of a class the table does not translate, show phrases of the main window.
constexpr int OpenLogFilePhrase = 300;
constexpr int SaveLogPhrase = 301;
constexpr int ClearLogPhrase = 302;
constexpr int HoldsNoLinesPhrase = 331;
constexpr int OtherPassphrasePhrase = 332;
constexpr int CannotReadPhrase = 333;
constexpr int WholeLinesReadPhrase = 334;
constexpr int LeftOutBytesPhrase = 335;
constexpr int EndsInsideLinePhrase = 336;
constexpr int DoesNotExistPhrase = 354;
constexpr int TooLargePhrase = 355;
constexpr int LinesReadPhrase = 356;
constexpr int NotRecordsPhrase = 357;
constexpr int NoneAreRecordsPhrase = 358;
constexpr int FirstAtLinePhrase = 359;
constexpr int FirstOfThemPhrase = 360;
constexpr int NoRecordPhrase = 361;
constexpr int NotListedLinesPhrase = 364;
constexpr int LiveRecordLogsPhrase = 370;
constexpr int PeriodLogsPhrase = 371;
constexpr int AllFilesPhrase = 372;
constexpr int NotPeriodLogPhrase = 375;
constexpr int DamagedAtStartPhrase = 376;
// Pixel sizes. FormWidth and FormHeight are only the size at construction; the data column is then
// sized by FormResize from the actual width.
constexpr int FormWidth = 992;
constexpr int FormHeight = 640;
constexpr int LeftPanelWidth = 225;
constexpr int SeparatorWidth = 10;
constexpr int ButtonPanelHeight = 118;
constexpr int ButtonHeight = 25;
constexpr int BoxHeight = 19;
constexpr int DateTimeColumnWidth = 180;
constexpr int ShortColumnWidth = 140;
constexpr int DataColumnWidth = 500;
// FormResize subtracts DataColumnSlack from what is left for the data column and never goes below
// MinDataColumnWidth.
constexpr int DataColumnSlack = 40;
constexpr int MinDataColumnWidth = 100;
constexpr int LegendRowHeight = 15;
constexpr int LegendIdxWidth = 25;
constexpr int LegendNameWidth = 173;
constexpr int LedSize = 12;
constexpr int ProgressHeight = 6;

// PanelColor fills the left panel, the pause box and the buttons at rest; ButtonDownColor is a
// button's background when focused, pressed or hovered.
constexpr TColor PanelColor = 0x0074E8;
constexpr TColor ButtonDownColor = 0x006BD7;

// FormCreate shows Always boxes in every mode and FullModeOnly boxes only when Flags->LogFull is
// set. Never boxes stay hidden but are still built and still count in FilterOfBoxes.
enum class TShown { Always, FullModeOnly, Never };

struct TBoxSpec {
  // A pointer to the TLogF field, so this one table drives creating the boxes, their visibility
  // and reading the filter back.
  QCheckBox* TLogF::*Box;
  const char* Name;
  const char* Caption;
  TColor Color;
  TLogFilterBox Filter;  // Count: not a filter
  TShown Shown;
};

using B = TLogFilterBox;
// Top to bottom.
constexpr TBoxSpec BoxSpecs[] = {
    {&TLogF::TntCheckBox7, "TntCheckBox7", "PAUSE log auto scroll", PanelColor, B::Count, TShown::Always},
    {&TLogF::TntCheckBox2, "TntCheckBox2", "System events", 0x008000, B::SystemEvents, TShown::Always},
    {&TLogF::TntCheckBox9, "TntCheckBox9", "Call", 0x808000, B::Call, TShown::Always},
    {&TLogF::TntCheckBox1, "TntCheckBox1", "SMS", 0xDF9700, B::Sms, TShown::Always},
    {&TLogF::TntCheckBox3, "TntCheckBox3", "GPRS Channel 1", 0x005BB7, B::GprsChannel1, TShown::Always},
    {&TLogF::TntCheckBox4, "TntCheckBox4", "GPRS Channel 2", 0x005BB7, B::GprsChannel2, TShown::Always},
    {&TLogF::TntCheckBox8, "TntCheckBox8", "Tech info", TechColor, B::TechInfo, TShown::Always},
    {&TLogF::TntCheckBox5, "TntCheckBox5", "", 0x800080, B::AlarmServer, TShown::Always},
    {&TLogF::TntCheckBox15, "TntCheckBox15", "NXBUS FULL ARS", 0x4080FF, B::NxbusFullArs, TShown::FullModeOnly},
    {&TLogF::TntCheckBox12, "TntCheckBox12", "RAW DATA", DataRowColor, B::RawData, TShown::FullModeOnly},
    {&TLogF::TntCheckBox10, "TntCheckBox10", "Input / Output events", 0x001DC1, B::InputOutput, TShown::Never},
    {&TLogF::TntCheckBox6, "TntCheckBox6", "KEYBUS events", 0x4080FF, B::Keybus, TShown::Never},
    {&TLogF::TntCheckBox11, "TntCheckBox11", "SERIAL events", 0x457885, B::Serial, TShown::Never},
    {&TLogF::TntCheckBox13, "TntCheckBox13", "-Remote Server events", 0xFF0080, B::RemoteServer, TShown::Never},
};

// Style sheets take colours by name, so a TColor goes through ColorFromRef to the "#rrggbb" form.
QString CssColor(TColor Color) { return ColorFromRef(Color).name(); }

// Only 'a' to 'z' are raised; every other byte is kept and read as Latin-1, one character per
// byte.
QString UpperAscii(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size()));
}

// Every flat button has the panel's width and the same colours; %3 and %4 are text colours chosen
// to read on each background.
QToolButton* MakeFlatButton(QWidget* Parent, const char* Name, const char* Caption) {
  auto* button = SetTableClass(new QToolButton(Parent), "TFlatButton");
  button->setObjectName(QString::fromLatin1(Name));
  button->setText(QString::fromLatin1(Caption));
  button->setFixedSize(LeftPanelWidth, ButtonHeight);
  button->setFocusPolicy(Qt::StrongFocus);
  button->setStyleSheet(
      QStringLiteral("QToolButton { background: %1; color: %3; border: 1px solid rgba(255, 255, 255, 90); }"
                     "QToolButton:focus, QToolButton:pressed, QToolButton:hover { background: %2; color: %4; }"
                     "QToolButton:disabled { color: rgba(255, 255, 255, 120); }")
          .arg(CssColor(PanelColor), CssColor(ButtonDownColor), TextColorOn(PanelColor).name(),
               TextColorOn(ButtonDownColor).name()));
  return button;
}

// Reopened files are read as live-record logs whatever their names; the dialog offers
// the period logs of the Logs folder first.
QStringList ChooseFilesToOpen() {
  // The three filter entries are joined with ";;", the separator of the dialog's filter text; the
  // first entry is the one the dialog selects at first.
  const QStringList filter = {
      FilterEntry(LiveRecordLogsPhrase, QStringLiteral("Live-record logs"), u'*' + QLatin1String(CommLogSuffix)),
      FilterEntry(PeriodLogsPhrase, QStringLiteral("Period logs"), u'*' + QLatin1String(UsartLogSuffix)),
      FilterEntry(AllFilesPhrase, QStringLiteral("All files"), QStringLiteral("*")),
  };
  return AppDialogs().openFileNames(OpenDialogCaption(), PeriodLogFolder(GetDataFolder()),
                                    filter.join(QStringLiteral(";;")));
}

// The passphrase is read here, on the window's thread; the reader runs on a worker.
std::function<TLoadedStrings(const QString&)> EncryptedLogReader() {
  // The passphrase is captured by value when the reader is made, so the worker never calls
  // LogPassphrase itself.
  return [passphrase = LogPassphrase()](const QString& FileName) { return LoadEncryptedStrings(FileName, passphrase); };
}

// Runs Work on a worker thread while this thread keeps serving its events.
template <typename TWork>
auto WhileEventsRun(TWork Work) {
  // std::launch::async forces a new thread. The 2 ms wait is how often this thread returns to its
  // events, and get() rethrows anything Work threw. Events handled in the wait may reach this
  // window again, which is why FlatButton1Click checks Loading().
  auto result = std::async(std::launch::async, std::move(Work));
  while (result.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) QCoreApplication::processEvents();
  return result.get();
}

// Ends a load also when decoding throws.
class TLoadingScope {
 public:
  // Scopes nest. FlatButton1Click, ReopenFile and LoadSavedLog each open one, so during a decode
  // depth_ is 3 and the button comes back only when the outermost scope ends and depth_ returns to
  // 0.
  TLoadingScope(int& Depth, QWidget* OpenButton) : depth_(Depth), button_(OpenButton) {
    ++depth_;
    button_->setEnabled(false);
  }
  ~TLoadingScope() {
    if (--depth_ == 0) button_->setEnabled(true);
  }

 private:
  int& depth_;
  QWidget* button_;
};
}  // namespace

// A middle or right press is replayed as a left press and then a left release at the same place
// with the same modifiers, so it selects or extends the selection like a left click. The release
// is sent at once because the view would otherwise wait for a left release that never comes.
void TLogTableView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::MiddleButton && e->button() != Qt::RightButton) return QTableView::mousePressEvent(e);
  QMouseEvent left(e->type(), e->position(), e->scenePosition(), e->globalPosition(), Qt::LeftButton, Qt::LeftButton,
                   e->modifiers());
  QTableView::mousePressEvent(&left);
  QMouseEvent release(QEvent::MouseButtonRelease, e->position(), e->scenePosition(), e->globalPosition(),
                      Qt::LeftButton, Qt::NoButton, e->modifiers());
  QTableView::mouseReleaseEvent(&release);
}

// Laying out delayed items first makes scrollTo use row positions that include rows just appended
// or filtered.
void TLogTableView::ScrollToRowAtTop(int Row) {
  executeDelayedItemsLayout();
  scrollTo(model()->index(Row, 0), QAbstractItemView::PositionAtTop);
}

// For the last row, scrollToBottom goes fully to the end rather than merely bringing the row into
// view.
void TLogTableView::ScrollToRow(int Row) {
  executeDelayedItemsLayout();
  if (Row == model()->rowCount() - 1)
    scrollToBottom();
  else
    scrollTo(model()->index(Row, 0), QAbstractItemView::EnsureVisible);
}

// While placingStart_ is set, the command is NoUpdate, so setting the current index changes no
// selection. A command without the Current flag starts a new selection and records index as its
// start. One with Current extends from the start already held, or from the current index if no
// start is held yet.
QItemSelectionModel::SelectionFlags TLogTableView::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
  const QItemSelectionModel::SelectionFlags command =
      placingStart_ ? QItemSelectionModel::NoUpdate : QTableView::selectionCommand(index, event);
  if (!MovesSelectionStart(index, event)) return command;
  if (!command.testFlag(QItemSelectionModel::Current))
    selectionStart_ = index;
  else if (!selectionStart_.isValid())
    selectionStart_ = currentIndex();
  return command;
}

// The view moves the start only on a press, a key that moves the focused row, or an
// index set as current; a release or a drag asks for a command too.
bool TLogTableView::MovesSelectionStart(const QModelIndex& Index, const QEvent* Event) const {
  // A null event is an index set as current from code. A key press counts only if it moves focus
  // to another index.
  if (!Event) return true;
  switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::KeyPress: return Index != currentIndex();
    default: return false;
  }
}

// Trace: with placingStart_ set, setCurrentIndex(Start) gets NoUpdate from selectionCommand, which
// lacks Current, so selectionStart_ becomes Start and the selection is untouched. Current is then
// set on the selection model directly, bypassing selectionCommand, so the start stays where it was
// placed.
void TLogTableView::SetCurrentAndSelectionStart(const QModelIndex& Current, const QModelIndex& Start) {
  // Silently, as after a reset: the table is laid out and painted anew.
  const QSignalBlocker quiet(selectionModel());
  if (Start.isValid()) {
    // The view takes an index set as current without a selection command as the start.
    placingStart_ = true;
    setCurrentIndex(Start);
    placingStart_ = false;
  }
  selectionModel()->setCurrentIndex(Current, QItemSelectionModel::NoUpdate);
}

// When OnKeyPress returns true the key is consumed and the view's own handling never runs.
void TLogTableView::keyPressEvent(QKeyEvent* e) {
  if (OnKeyPress && OnKeyPress(e)) return;
  QTableView::keyPressEvent(e);
}

// options_.Flags must be non-null, since the decoder is bound to *Flags here. The decoder's phrase
// lookup falls back to the global GetPhraseSafe when the options give none.
TLogF::TLogF(QWidget* Owner, TLogFOptions Options)
    : QWidget(nullptr, Qt::Window),
      owner_(Owner),
      options_(std::move(Options)),
      commLog_(options_.Now),
      decoder_(*this, options_.GetPhraseSafe ? options_.GetPhraseSafe : PhraseLookup(::GetPhraseSafe),
               *options_.Flags) {
  setObjectName(QStringLiteral("LogF"));
  setWindowTitle(QStringLiteral("Log"));
  // Defaults for options the caller left empty; with no Host, SaveSessionLogs does nothing.
  if (!options_.Now) options_.Now = [] { return QDateTime::currentDateTime(); };
  if (options_.ProgramFolder.isEmpty()) options_.ProgramFolder = ::ProgramFolder();
  if (!options_.SaveSessionLogs)
    options_.SaveSessionLogs = [Host = options_.Host](bool ShowFile) {
      if (Host) Host->SaveSessionLogs(ShowFile);
    };
  if (!options_.ChooseLogFiles) options_.ChooseLogFiles = ChooseFilesToOpen;
  resize(FormWidth, FormHeight);
  // Single shot and restarted only when idle, so rows that arrive within one interval are shown
  // together by a single ShowPendingRows.
  rowTick_ = new QTimer(this);
  rowTick_->setSingleShot(true);
  rowTick_->setInterval(options_.RowTickMs);
  connect(rowTick_, &QTimer::timeout, this, &TLogF::ShowPendingRows);
  // Order matters: SetUpDecoder writes to TntCheckBox5 and FormCreate touches the boxes, buttons
  // and legend, all of which BuildControls creates.
  BuildControls();
  SetUpDecoder();
  FormCreate();
}

// This lets the main window drop its pointer to this window.
TLogF::~TLogF() {
  // The main window may outlive this window at program end.
  if (options_.Host) options_.Host->LogWindowGone(this);
}

// The code page row is read at each call, so text converted later follows the language then in
// force.
QString TLogF::Widen(const std::string& Text) const { return AnsiToWideByRow(Text, CurrentCodePageRow); }

// The decoder reaches rules_ and the host through these callbacks, and reads the language row
// through a pointer, so a later language change reaches it without rebuilding.
void TLogF::SetUpDecoder() {
  TLogDecoderServices& services = decoder_.Services();
  services.MatchNxbusRule = [this](const tduomenys& Frame, std::string& Name, std::string& Group, TColor& Color) {
    return rules_.MatchNxbusRule(Frame, Name, Group, Color);
  };
  services.LanguageRow = &CurrentCodePageRow;
  // The main window shows the modem identity in its status bar; without it the flags keep it.
  if (options_.Host)
    services.SetModemIdentity = [Host = options_.Host](int Kind, const std::string& Text) {
      Host->SetModemIdentity(Kind, Text);
    };
  // An empty stored value stays empty in services; only the box's caption falls back to the
  // default host.
  services.AlarmServerHost = ReadIniString("Settings", AlarmServerHostKey, DefaultAlarmServerHost);
  std::string host = services.AlarmServerHost.empty() ? DefaultAlarmServerHost : services.AlarmServerHost;
  TntCheckBox5->setText(UpperAscii(host));
}

// Left panel, white separator and table side by side. Only the table stretches, and within the
// panel the legend takes the spare height.
void TLogF::BuildControls() {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  TntPanel1 = SetTableClass(new QFrame(this), "TTntPanel");
  TntPanel1->setObjectName(QStringLiteral("TntPanel1"));
  TntPanel1->setFixedWidth(LeftPanelWidth);
  TntPanel1->setAutoFillBackground(true);
  QPalette panel = TntPanel1->palette();
  panel.setColor(QPalette::Window, ColorFromRef(PanelColor));
  TntPanel1->setPalette(panel);
  auto* column = new QVBoxLayout(TntPanel1);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* boxes = new QWidget(TntPanel1);
  BuildFilterBoxes(boxes);
  column->addWidget(boxes);
  BuildLegend();
  auto* legendMargin = new QHBoxLayout;
  legendMargin->setContentsMargins(6, 0, 6, 2);
  legendMargin->addWidget(VSNXBUS);
  column->addLayout(legendMargin, 1);
  column->addStretch(0);
  BuildButtonPanel();
  column->addWidget(Panel1);

  TntPanel40 = SetTableClass(new QFrame(this), "TTntPanel");
  TntPanel40->setObjectName(QStringLiteral("TntPanel40"));
  TntPanel40->setFixedWidth(SeparatorWidth);
  TntPanel40->setStyleSheet(QStringLiteral("background: white;"));

  BuildTable();
  row->addWidget(TntPanel1);
  row->addWidget(TntPanel40);
  row->addWidget(VSTLOG, 1);
}

// Each box gets its initial state from a default TLogFilter before it is connected, so building
// the boxes runs no ApplyRowFilter. The pause box, marked Count, is bold, takes no filter state
// and has no handler.
void TLogF::BuildFilterBoxes(QWidget* Panel) {
  auto* layout = new QVBoxLayout(Panel);
  layout->setContentsMargins(6, 8, 6, 6);
  layout->setSpacing(3);
  const TLogFilter atStart;
  for (const TBoxSpec& spec : BoxSpecs) {
    auto* box = SetTableClass(new QCheckBox(QString::fromLatin1(spec.Caption), Panel), "TTntCheckBox");
    box->setObjectName(QString::fromLatin1(spec.Name));
    box->setFixedHeight(BoxHeight);
    box->setStyleSheet(QStringLiteral("QCheckBox { background: %1; color: %2; padding-left: 4px; }")
                           .arg(CssColor(spec.Color), TextColorOn(spec.Color).name()));
    // Stores the new box in the TLogF field this spec names.
    this->*spec.Box = box;
    layout->addWidget(box);
    if (spec.Filter == TLogFilterBox::Count) {
      QFont bold = box->font();
      bold.setBold(true);
      box->setFont(bold);
      layout->addSpacing(4);
      continue;
    }
    box->setChecked(atStart.Checked(spec.Filter));
    // Set from code or by a click alike.
    connect(box, &QCheckBox::toggled, this, &TLogF::TntCheckBox1Click);
  }
}

// The legend model lists the groups of rules_, converting their names with Widen. Checking a group
// refilters the table like a filter box.
void TLogF::BuildLegend() {
  legend_ = new TNxbusLegendModel(rules_, [this](const std::string& Text) { return Widen(Text); }, this);
  VSNXBUS = SetTableClass(new QTableView(TntPanel1), "TVirtualStringTree");
  VSNXBUS->setObjectName(QStringLiteral("VSNXBUS"));
  VSNXBUS->setModel(legend_);
  VSNXBUS->horizontalHeader()->hide();
  VSNXBUS->verticalHeader()->hide();
  VSNXBUS->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  VSNXBUS->verticalHeader()->setDefaultSectionSize(LegendRowHeight);
  VSNXBUS->horizontalHeader()->setMinimumSectionSize(LegendIdxWidth);
  VSNXBUS->setColumnWidth(TNxbusLegendModel::IdxColumn, LegendIdxWidth);
  VSNXBUS->setColumnWidth(TNxbusLegendModel::NameColumn, LegendNameWidth);
  VSNXBUS->horizontalHeader()->setStretchLastSection(true);
  VSNXBUS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  VSNXBUS->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  VSNXBUS->setSelectionMode(QAbstractItemView::NoSelection);
  VSNXBUS->setShowGrid(true);
  QFont small = VSNXBUS->font();
  small.setPointSize(7);
  VSNXBUS->setFont(small);
  connect(legend_, &TNxbusLegendModel::GroupChecked, this, &TLogF::VSNXBUSChecked);
}

// The progress bar stays hidden until a file is reopened. The captions are set in English first,
// then replaced by phrases through SetCaptionPhrase.
void TLogF::BuildButtonPanel() {
  Panel1 = SetTableClass(new QFrame(TntPanel1), "TPanel");
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(ButtonPanelHeight);
  auto* layout = new QVBoxLayout(Panel1);
  layout->setContentsMargins(0, 4, 0, 6);
  layout->setSpacing(2);
  LoadProgress = new QProgressBar(Panel1);
  LoadProgress->setObjectName(QStringLiteral("LoadProgress"));
  LoadProgress->setFixedSize(LeftPanelWidth, ProgressHeight);
  LoadProgress->setTextVisible(false);
  LoadProgress->hide();
  layout->addWidget(LoadProgress);
  FlatButton1 = MakeFlatButton(Panel1, "FlatButton1", "Open log file");
  FlatButton3 = MakeFlatButton(Panel1, "FlatButton3", "Save log");
  FlatButton4 = MakeFlatButton(Panel1, "FlatButton4", "Clear log");
  SetCaptionPhrase(FlatButton1, OpenLogFilePhrase);
  SetCaptionPhrase(FlatButton3, SaveLogPhrase);
  SetCaptionPhrase(FlatButton4, ClearLogPhrase);
  for (QToolButton* button : {FlatButton1, FlatButton3, FlatButton4}) layout->addWidget(button);
  layout->addStretch(1);
  connect(FlatButton1, &QToolButton::clicked, this, &TLogF::FlatButton1Click);
  connect(FlatButton3, &QToolButton::clicked, this, &TLogF::FlatButton3Click);
  connect(FlatButton4, &QToolButton::clicked, this, &TLogF::FlatButton4Click);

  auto* ledRow = new QHBoxLayout;
  ledRow->setContentsMargins(8, 0, 8, 0);
  ledRow->setSpacing(6);
  ActiveLed = new TVrUserLed(Panel1);
  ActiveLed->setObjectName(QStringLiteral("ActiveLed"));
  ActiveLed->setFixedSize(LedSize, LedSize);
  // The first colour is presumably the lit state and the second the dark one.
  ActiveLed->SetColors(QColor(0x00, 0xFF, 0x00), QColor(0x00, 0x40, 0x00));
  TntLabel1 = SetTableClass(new QLabel(QStringLiteral("Module connected"), Panel1), "TTntLabel");
  TntLabel1->setObjectName(QStringLiteral("TntLabel1"));
  TntLabel1->setStyleSheet(QStringLiteral("color: %1;").arg(TextColorOn(PanelColor).name()));
  ledRow->addWidget(ActiveLed);
  ledRow->addWidget(TntLabel1, 1);
  layout->addLayout(ledRow);
}

// The table has fixed row heights taken from the Courier font (font height plus 3) and fixed
// column widths; only the data column changes, in FormResize.
void TLogF::BuildTable() {
  model_ = new TLogRowModel(this);
  VSTLOG = SetTableClass(new TLogTableView(this), "TVirtualStringTree");
  VSTLOG->setObjectName(QStringLiteral("VSTLOG"));
  VSTLOG->setModel(model_);
  VSTLOG->horizontalHeader()->hide();
  VSTLOG->verticalHeader()->hide();
  QFont courier(QStringLiteral("Courier"));
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPointSize(8);
  VSTLOG->setFont(courier);
  VSTLOG->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  VSTLOG->verticalHeader()->setDefaultSectionSize(QFontMetrics(courier).height() + 3);
  VSTLOG->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  VSTLOG->setColumnWidth(TLogRowModel::DateTimeColumn, DateTimeColumnWidth);
  VSTLOG->setColumnWidth(TLogRowModel::ShortColumn, ShortColumnWidth);
  VSTLOG->setColumnWidth(TLogRowModel::DataColumn, DataColumnWidth);
  VSTLOG->setFrameShape(QFrame::NoFrame);
  VSTLOG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  VSTLOG->setShowGrid(false);
  VSTLOG->setWordWrap(false);
  VSTLOG->setTextElideMode(Qt::ElideRight);
  VSTLOG->setSelectionBehavior(QAbstractItemView::SelectRows);
  VSTLOG->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VSTLOG->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The inactive colours match the active ones, so the selection stays black on white when the
  // window loses focus.
  QPalette colours = VSTLOG->palette();
  colours.setColor(QPalette::Highlight, Qt::black);
  colours.setColor(QPalette::HighlightedText, Qt::white);
  colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::black);
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
  VSTLOG->setPalette(colours);
  VSTLOG->OnKeyPress = [this](QKeyEvent* e) { return VSTLOGKeyPress(e); };
}

// Opening files and the legend exist only in full mode. The rules are loaded here, after
// BuildLegend, since loading reloads the legend.
void TLogF::FormCreate() {
  const bool full = options_.Flags->LogFull;
  for (const TBoxSpec& spec : BoxSpecs)
    (this->*spec.Box)->setVisible(spec.Shown == TShown::Always || (spec.Shown == TShown::FullModeOnly && full));
  FlatButton1->setVisible(full);
  VSNXBUS->setVisible(full);
  LoadNxbusRules();
  FormResize();
}

// A missing or bad rule file does not stop construction; it only leads to a message later.
void TLogF::LoadNxbusRules() {
  const QString path = options_.ProgramFolder + u'/' + QString::fromLatin1(NxbusRuleFileName);
  const TNxbusLoadResult result = LoadNxbusRuleFile(path, rules_);
  legend_->Reload();
  // One message for the whole file, once the program's windows are up. The bad lines stay
  // bytes until then: they read in the letters of the language in force when shown.
  if (result.FileError.isEmpty() && result.FailedLines.empty()) return;
  const QString fileName = QFileInfo(path).fileName();
  // The zero-delay timer runs only once the event loop turns, after construction. The QPointer
  // makes the message do nothing if this window is gone by the time the host's texts are loaded.
  QTimer::singleShot(0, this, [this, result, fileName] {
    auto show = [window = QPointer<TLogF>(this), result, fileName] {
      if (!window) return;
      QStringList problems;
      if (!result.FileError.isEmpty())
        problems << QString::fromLatin1(NxbusRuleErrorPrefix) + fileName + u' ' + result.FileError;
      for (const std::string& line : result.FailedLines) problems << window->Widen(NxbusRuleErrorPrefix + line);
      const QString notListed = PhraseOr(NotListedLinesPhrase, QStringLiteral("Lines with errors not listed here:"));
      window->ShowError(NxbusProblemsMessage(problems, notListed));
    };
    if (options_.Host)
      options_.Host->WhenTextsLoaded(show);
    else
      show();
  });
}

// Shown over this window, whichever window is active.
void TLogF::ShowError(const QString& Text, dlg::Kind Kind) {
  // The dialog owner is set only for the life of this call.
  const DialogOwner owner(this);
  AppDialogs().message(Kind, QCoreApplication::applicationName(), Text, dlg::Ok);
}

void TLogF::DecodeLogRecord(const tduomenys& Record, bool Live, const std::string& DateText) {
  decoder_.DecodeLogRecord(Record, Live, DateText);
}

void TLogF::SetActiveLed(bool On) { ActiveLed->SetActive(On); }

// The text is rebuilt only when the second changes, so 200 live rows within one second format the
// time once.
QString TLogF::LiveDateText() {
  const QDateTime now = options_.Now();
  const qint64 second = now.toSecsSinceEpoch();
  if (second != liveDateSecond_ || liveDate_.isEmpty()) {
    liveDate_ = DateTimeText(now);
    liveDateSecond_ = second;
  }
  return liveDate_;
}

// When Append gives no position, nothing else happens. Otherwise the row becomes the scroll target
// unless the pause box is checked or a load runs. While loading into a table that already has
// rows, the timer uses the longer-or-shorter LoadRowTickMs instead of RowTickMs.
void TLogF::AddLogRow(const QString& Short, const QString& Data, TColor Color, uint16_t Category,
                      const std::string& DateText) {
  // A reopened row shows its stored stamp as it stands, a live one the current time.
  const QString date = DateText.empty() ? LiveDateText() : FromSystemCodePage(DateText);
  const std::optional<size_t> shownAt = model_->Append(date, Short, Data, Color, Category);
  if (!shownAt) return;
  if (!TntCheckBox7->isChecked() && !Loading()) scrollTo_ = shownAt;
  if (!rowTick_->isActive())
    rowTick_->start(Loading() && model_->rowCount() > 0 ? options_.LoadRowTickMs : options_.RowTickMs);
}

// The target is checked against the visible count because a filter or clear after the row arrived
// may have left fewer shown rows. Example: a target of 40 with 30 visible rows means no scroll.
void TLogF::ShowPendingRows() {
  rowTick_->stop();
  model_->ShowPendingRows();
  if (scrollTo_ && *scrollTo_ < model_->Store().VisibleCount()) VSTLOG->ScrollToRow(static_cast<int>(*scrollTo_));
  scrollTo_.reset();
}

size_t TLogF::RowCount() const { return model_->Store().Count(); }
const TLogRowStore& TLogF::Rows() const { return model_->Store(); }
bool TLogF::RowVisible(size_t Row) const { return model_->Store().RowVisible(Row); }

// Hidden boxes still give their state, so a box never shown keeps filtering by its initial value.
TLogFilter TLogF::FilterOfBoxes() const {
  TLogFilter filter;
  for (const TBoxSpec& spec : BoxSpecs)
    if (spec.Filter != TLogFilterBox::Count) filter.SetChecked(spec.Filter, (this->*spec.Box)->isChecked());
  return filter;
}

// The selection model gives ranges of cells, and they are merged as rows. Example: {5-7}, {3-4},
// {9-9} sort to {3-4}, {5-7}, {9-9}. Since 5 ≤ 4+1 they join into {3-7}, and 9 > 7+1 stays apart,
// giving {3-7}, {9-9}.
std::vector<TRowRange> TLogF::SelectedTableRows() const {
  std::vector<TRowRange> rows;
  for (const QItemSelectionRange& range : VSTLOG->selectionModel()->selection())
    rows.push_back({static_cast<size_t>(range.top()), static_cast<size_t>(range.bottom())});
  std::sort(rows.begin(), rows.end(), [](const TRowRange& a, const TRowRange& b) { return a.First < b.First; });
  // Ranges of single cells may overlap; as whole rows they merge.
  std::vector<TRowRange> merged;
  for (const TRowRange& range : rows) {
    if (!merged.empty() && range.First <= merged.back().Last + 1)
      merged.back().Last = std::max(merged.back().Last, range.Last);
    else
      merged.push_back(range);
  }
  return merged;
}

// Each range spans from column 0 to the last column, and ClearAndSelect drops whatever was
// selected before.
void TLogF::SelectTableRows(const std::vector<TRowRange>& Rows) {
  QItemSelection selection;
  selection.reserve(static_cast<qsizetype>(Rows.size()));
  const int last = TLogRowModel::ColumnCount - 1;
  for (const TRowRange& range : Rows)
    selection.select(model_->index(static_cast<int>(range.First), 0), model_->index(static_cast<int>(range.Last), last));
  VSTLOG->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// The top row is the one at the viewport's corner. The focused row is recorded, with its offset
// from the top, only if it lies at or below the top and inside the viewport. An empty table gives
// an empty place.
TTablePlace TLogF::PlaceInView() const {
  TTablePlace place;
  const QModelIndex top = VSTLOG->indexAt(QPoint(0, 0));
  if (!top.isValid()) return place;
  place.TopRow = model_->StoreRow(top.row());
  const QModelIndex focused = VSTLOG->currentIndex();
  if (focused.isValid() && focused.row() >= top.row() &&
      VSTLOG->visualRect(focused).intersects(VSTLOG->viewport()->rect())) {
    place.FocusedRow = model_->StoreRow(focused.row());
    place.FocusedBelowTop = static_cast<size_t>(focused.row() - top.row());
  }
  return place;
}

// The selection is kept by the store across the change, as runs of rows: no work per
// selected row in the selection model. The focused row and the start of a shift-click
// go back to their rows, or the nearest shown ones.
void TLogF::ApplyRowFilter() {
  ShowPendingRows();
  const TTablePlace place = PlaceInView();
  const std::vector<TRowRange> selected = SelectedTableRows();
  const QModelIndex focused = VSTLOG->currentIndex();
  const QModelIndex start = VSTLOG->SelectionStart();
  const std::optional<size_t> focusedRow = StoreRowOf(focused);
  const std::optional<size_t> startRow = StoreRowOf(start);
  const std::vector<TRowRange> kept = model_->SetFilter(FilterOfBoxes(), selected);
  VSTLOG->SetCurrentAndSelectionStart(TableIndexAfterFilter(focusedRow, focused.column()),
                                      TableIndexAfterFilter(startRow, start.column()));
  if (!kept.empty()) SelectTableRows(kept);
  if (const std::optional<size_t> top = TopAfterFilter(model_->Store(), place))
    VSTLOG->ScrollToRowAtTop(static_cast<int>(*top));
}

// Table rows shift under a filter and store rows do not, so positions are kept as store rows.
std::optional<size_t> TLogF::StoreRowOf(const QModelIndex& Index) const {
  if (!Index.isValid()) return std::nullopt;
  return model_->StoreRow(Index.row());
}

// An invalid index results when the row was not set or no shown row is near it, which leaves the
// view without a current index.
QModelIndex TLogF::TableIndexAfterFilter(std::optional<size_t> StoreRow, int Column) const {
  if (!StoreRow) return {};
  const std::optional<size_t> pos = NearestVisiblePos(model_->Store(), *StoreRow);
  return pos ? model_->index(static_cast<int>(*pos), Column) : QModelIndex();
}

// The focus goes to the table only while the window is shown, so a refilter while hidden does not
// move the focus.
void TLogF::TntCheckBox1Click() {
  ApplyRowFilter();
  if (isVisible()) VSTLOG->setFocus();
}

void TLogF::VSNXBUSChecked() { TntCheckBox1Click(); }

// Only Copy is handled. The clipboard is emptied first, so an empty selection leaves it empty
// rather than holding older text. Returning true keeps the view's own copy of the current cell
// from running.
bool TLogF::VSTLOGKeyPress(QKeyEvent* e) {
  if (!e->matches(QKeySequence::Copy)) return false;
  SetClipboardText(QString());
  const QString text = model_->Store().CopyText(SelectedTableRows());
  if (!text.isEmpty()) SetClipboardText(text);
  return true;
}

// Example at the initial size: 992 − 225 − 180 − 140 − 40 = 407 pixels for the data column. A
// window narrow enough to give under 100 pixels still gets 100.
void TLogF::FormResize() {
  const int data = width() - TntPanel1->width() - VSTLOG->columnWidth(TLogRowModel::DateTimeColumn) -
                   VSTLOG->columnWidth(TLogRowModel::ShortColumn) - DataColumnSlack;
  VSTLOG->setColumnWidth(TLogRowModel::DataColumn, std::max(data, MinDataColumnWidth));
}

void TLogF::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  FormResize();
}

void TLogF::ShowLog() {
  show();
  raise();
  activateWindow();
}

// The window is centred over its owner on the first show only, then kept on screen. placed_ is set
// even without an owner, so later shows keep wherever the user moved it.
void TLogF::showEvent(QShowEvent* e) {
  if (!placed_ && owner_) {
    const QRect frame = owner_->frameGeometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
    KeepOnScreen(this);
  }
  placed_ = true;
  QWidget::showEvent(e);
}

// Lines are decoded as not live, with their stored date text, on this thread. The progress bar and
// events are updated only once LoadEventsEveryMs has passed since the last update. The range and
// value are capped at INT_MAX for the bar's int.
TSavedLogReport TLogF::LoadSavedLog(const std::vector<std::string>& Lines) {
  TLoadingScope loading(loading_, FlatButton1);
  decoder_.StartSavedLog();
  LoadProgress->setRange(0, static_cast<int>(std::min<size_t>(Lines.size(), INT_MAX)));
  QElapsedTimer sinceEvents;
  sinceEvents.start();
  size_t done = 0;
  auto decode = [this](const TSavedLogLine& Line) { decoder_.DecodeLogRecord(Line.Record, false, Line.DateText); };
  auto afterLine = [&] {
    ++done;
    if (sinceEvents.elapsed() < options_.LoadEventsEveryMs) return;
    LoadProgress->setValue(static_cast<int>(std::min<size_t>(done, INT_MAX)));
    QCoreApplication::processEvents();
    sinceEvents.restart();
  };
  const TSavedLogReport report = DecodeSavedLog(Lines, decode, afterLine);
  ShowPendingRows();
  return report;
}

namespace {
// A default-built texts struct holds the built-in wording, used wherever a phrase is missing.
TLoadMessageTexts LoadMessageTexts() {
  const TLoadMessageTexts design;
  TLoadMessageTexts texts;
  texts.HoldsNoLines = PhraseOr(HoldsNoLinesPhrase, design.HoldsNoLines);
  texts.OtherPassphrase = PhraseOr(OtherPassphrasePhrase, design.OtherPassphrase);
  texts.CannotRead = PhraseOr(CannotReadPhrase, design.CannotRead);
  texts.DoesNotExist = PhraseOr(DoesNotExistPhrase, design.DoesNotExist);
  texts.TooLarge = PhraseOr(TooLargePhrase, design.TooLarge);
  texts.NotPeriodLog = PhraseOr(NotPeriodLogPhrase, design.NotPeriodLog);
  texts.WholeLinesRead = PhraseOr(WholeLinesReadPhrase, design.WholeLinesRead);
  texts.DamagedAtStart = PhraseOr(DamagedAtStartPhrase, design.DamagedAtStart);
  texts.LeftOutBytes = PhraseOr(LeftOutBytesPhrase, design.LeftOutBytes);
  texts.EndsInsideLine = PhraseOr(EndsInsideLinePhrase, design.EndsInsideLine);
  return texts;
}

TSavedLogTexts SavedLogTexts() {
  const TSavedLogTexts design;
  TSavedLogTexts texts;
  texts.LinesRead = PhraseOr(LinesReadPhrase, design.LinesRead);
  texts.NotRecords = PhraseOr(NotRecordsPhrase, design.NotRecords);
  texts.NoneAreRecords = PhraseOr(NoneAreRecordsPhrase, design.NoneAreRecords);
  texts.FirstAtLine = PhraseOr(FirstAtLinePhrase, design.FirstAtLine);
  texts.FirstOfThem = PhraseOr(FirstOfThemPhrase, design.FirstOfThem);
  texts.NoRecord = PhraseOr(NoRecordPhrase, design.NoRecord);
  return texts;
}

// Only Ok and Damaged results carry lines to decode; every other status ends the reopen with a
// message.
bool GivesNoLines(TLoadStatus Status) { return Status != TLoadStatus::Ok && Status != TLoadStatus::Damaged; }
}  // namespace

// A damaged file gives its whole lines and one message that also tells of its bad lines.
void TLogF::ReopenFile(const QString& FileName) {
  TLoadingScope loading(loading_, FlatButton1);
  auto read = options_.ReadSavedLog ? options_.ReadSavedLog : EncryptedLogReader();
  LoadProgress->setRange(0, 0);  // busy until the lines are read
  LoadProgress->show();
  TLoadedStrings loaded = WhileEventsRun([&] { return read(FileName); });
  const QString fileMessage = LoadedStringsMessage(FileName, loaded, LoadMessageTexts());
  if (GivesNoLines(loaded.Status)) {
    LoadProgress->hide();
    ShowError(fileMessage, loaded.Status == TLoadStatus::Empty ? dlg::Kind::Information : dlg::Kind::Error);
    return;
  }
  const TSavedLogReport report = LoadSavedLog(loaded.Lines);
  const size_t linesRead = loaded.Lines.size();
  // Letting go of a large file's lines takes long enough to be felt; the worker does it.
  WhileEventsRun([done = std::move(loaded.Lines)]() mutable {
    std::vector<std::string>().swap(done);
    return true;
  });
  LoadProgress->hide();
  // One numbering in one message: a file read whole names its bad line by number, a
  // damaged one says where its left-out bytes lie.
  const QString badLines = SavedLogLinesText(report, linesRead, fileMessage.isEmpty(), SavedLogTexts());
  if (fileMessage.isEmpty() && badLines.isEmpty()) return;
  // With no file message, the header names the file by its path so the bad-line list has a
  // subject.
  const QString header = fileMessage.isEmpty() ? UnbrokenPath(FileName) : fileMessage;
  ShowError(badLines.isEmpty() ? header : header + u'\n' + badLines);
}

// "Open log file" stays disabled until every chosen file is read, decoded and let go.
void TLogF::FlatButton1Click() {
  if (Loading()) return;
  TLoadingScope loading(loading_, FlatButton1);
  const QStringList files = options_.ChooseLogFiles();
  for (const QString& file : files) ReopenFile(file);
}

// true is passed to SaveSessionLogs as ShowFile.
void TLogF::FlatButton3Click() { options_.SaveSessionLogs(true); }

// The scroll target is dropped with the rows, so a timer tick still pending after the clear does
// not scroll to a row that is gone.
void TLogF::FlatButton4Click() {
  scrollTo_.reset();
  model_->Clear();
}

void TLogF::ClearLogRows() { FlatButton4Click(); }
