// Creation, operating modes, window placement and closing of the main window.
#include "Main.h"

#include "AdvStatusBar.h"
#include "AppSettings.h"
#include "LogWindowLink.h"
#include "LogFlags.h"
#include "MessageBox.h"
#include "OnScreen.h"
#include "Pause.h"
#include "RUX2_SDK.h"
#include "StartupSettings.h"
#include "SystemCodePage.h"
#include "TranslatedLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHelpEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <utility>

namespace {
// The Settings.ini section for every key this file reads or writes: placement, modes, LOGFULL and
// the code page.
const std::string Section = "Settings";
// Phrase number looked up by ShowSettingsNotSaved, which passes an English text along with it.
constexpr int SettingsNotSavedPhrase = 351;

// Emptied by ClearStartupFields at each start; a name with no matching child is skipped.
constexpr std::array<const char*, 11> EditsEmptiedAtStart = {
    "TntEdit4", "TntEdit5", "TntEdit6", "TntEdit7", "Edit2", "Edit3", "Edit4", "Edit6", "Edit7", "Edit8", "Edit9"};
constexpr std::array<const char*, 2> CheckBoxesClearedAtStart = {"CheckBox3", "CheckBox4"};

// How long a shown hint stays up, in milliseconds (30 s), passed to QToolTip::showText.
constexpr int HintHidePauseMs = 30000;

// The application's own style, but hints appear as soon as the mouse rests on a control.
class NoHintPauseStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Data) const override {
    // A zero wake-up delay asks for the hint at once instead of after the style's usual pause;
    // every other hint is the base style's.
    if (Hint == SH_ToolTip_WakeUpDelay) return 0;
    return QProxyStyle::styleHint(Hint, Option, Widget, Data);
  }
};

// The width of a hint's widest line in the tooltip's font.
int HintTextWidth(const QString& Hint) {
  const QFontMetrics metrics(QToolTip::font());
  int widest = 0;
  // Each line is measured on its own, so a two-line hint of 40 and 120 pixels gives 120, not the
  // width of the joined text.
  for (const QString& line : Hint.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// Long hints wrap at a fixed width and stay up long enough to be read.
class HintHandler : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only ToolTip events are taken; returning false lets every other event, and hints of widgets
    // without text, go on as usual.
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->toolTip().isEmpty()) return false;
    QString text = widget->toolTip();
    // The ":" between address and port keeps the platform's width.
    if (widget->objectName() != QLatin1String("TntLabel9") && !Qt::mightBeRichText(text))
      text = HintHtml(text, HintTextWidth(text));
    // Returning true after showText consumes the event, so Qt does not show its own tooltip as
    // well.
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, widget, {}, HintHidePauseMs);
    return true;
  }
};
}  // namespace

// FormCreate runs last because it starts Timer1 and Timer3, switches PC1's tabs and reaches the
// pages, all of which must exist by then.
TForm1::TForm1(Options Settings, QWidget* parent)
    : QMainWindow(parent), timings_(Settings.Timings), screenHeight_(Settings.ScreenHeight), screenArea_(Settings.ScreenArea),
      compsFolders_(std::move(Settings.CompsFolders)), makeTransport_(std::move(Settings.MakeTransport)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("RUX6 Loader"));
  BuildTimers();
  BuildFrame();
  FormCreate();
}

// closed_ is set only by FormClose, which deletes the link itself; the QPointer reads null once
// the link is gone, so the delete below never runs on a freed link.
TForm1::~TForm1() {
  // Destroyed without closing (tests, program end): let go of the module at once.
  if (!closed_) delete DeviceLink.data();
}

TRUX2* TForm1::Link() const { return DeviceLink.data(); }

void TForm1::FormCreate() {
  // The code page is set first, before anything below reads or shows text through it, from the
  // saved setting and the system locale.
  SetSystemCodePage(SystemCodePageFromText(ReadIniString(Section, SystemCodePageSetting, ""), QLocale::system()));
  RestoreWindowPlacement();
  ModuleFlags.LogFull = ReadIniBool(Section, "LOGFULL", false);
  InstallHintHandler();
  FlattenChannelPanels();
  UsartLog.clear();
  PC1->setCurrentIndex(1);
  // Modes are read before the checks of RestrictedMode and OfflineMode below; ProductionMode may
  // move the current tab away from the one set just before.
  ReadOperatingModes();
  LogPage()->LoadDebugCommands();
  LogPeriodStart = QDateTime::currentDateTime();
  if (RestrictedMode) {
    // Restricted users lose the Log page's tab and its Button14.
    PC1->setTabVisible(PC1->indexOf(TntTabSheet1), false);
    LogPage()->Button14->hide();
  }
  ClearStartupFields();
  Timer1->start();
  // An offline start does not show the disconnected state.
  if (!OfflineMode) ShowDisconnectedState();
  CreateDeviceLink();
  // The translation table loads as soon as the window runs.
  Timer3->start();
}

void TForm1::RestoreWindowPlacement() {
  // Missing keys read as "0"; PlacementFromTexts turns the four texts into the window's place and
  // size.
  PlacementTexts texts{ReadIniString(Section, "posX", "0"), ReadIniString(Section, "posY", "0"),
                       ReadIniString(Section, "posW", "0"), ReadIniString(Section, "posH", "0")};
  WindowPlacement placement = PlacementFromTexts(texts);
  move(placement.Left, placement.Top);
  resize(placement.Width, placement.Height);

  int screenHeight = screenHeight_;
  // A ScreenHeight of 0 or less in the options means the primary screen's height; with no primary
  // screen it stays as given.
  if (screenHeight <= 0)
    if (QScreen* screen = QGuiApplication::primaryScreen()) screenHeight = screen->geometry().height();
  ScreenFit fit = FitToScreen(placement, screenHeight);
  // A window too tall for the screen gets a vertical scroll bar, and the client keeps its full
  // height as the scroll range. The width added for the bar is remembered, so FormCloseQuery saves
  // the width without it.
  if (fit.Scrolls) {
    extraWidth_ = fit.ExtraWidth;
    resize(fit.Width, fit.Height);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    client_->setMinimumHeight(fit.ScrollRange);
  }
  // A place saved on a larger monitor, or a garbage size, must not leave the window off screen.
  KeepOnScreen(this, screenArea_);
}

void TForm1::ReadOperatingModes() {
  // The "Code" key and the DEBUG flag together decide all four modes.
  OperatingModes modes = ModesFromCode(ReadIniString(Section, "Code", "0"), ReadIniBool(Section, "DEBUG", false));
  RestrictedMode = modes.RestrictedMode;
  ProductionMode = modes.ProductionMode;
  OfflineMode = modes.OfflineMode;
  DebugMode = modes.DebugMode;
  if (ProductionMode) {
    // Production mode opens on the GPRS page and loads the saved phone numbers; FormClose writes
    // them back.
    PC1->setCurrentWidget(TntTabSheet2);
    LogPage()->LoadProductionPhoneNumbers();
  }
}

void TForm1::ClearStartupFields() {
  for (const char* name : EditsEmptiedAtStart)
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name))) edit->clear();
  for (const char* name : CheckBoxesClearedAtStart)
    if (auto* box = findChild<QCheckBox*>(QString::fromLatin1(name))) box->setChecked(false);
}

void TForm1::FlattenChannelPanels() {
  for (const char* prefix : {"CH1_Panel", "CH2_Panel"}) {
    // Panels are numbered from 1 and the search stops at the first missing number, so with panels
    // 1, 2 and 4 only 1 and 2 are flattened.
    for (int i = 1;; ++i) {
      auto* panel = findChild<QFrame*>(QString::fromLatin1(prefix) + QString::number(i));
      if (!panel) break;
      panel->setFrameShadow(QFrame::Plain);
      panel->setFrameShape(QFrame::NoFrame);
    }
  }
}

void TForm1::InstallHintHandler() {
  // Static, so the filter and the style are installed once per process even when a second window
  // is created; the filter's parent is qApp.
  static HintHandler* handler = nullptr;
  if (handler) return;
  handler = new HintHandler(qApp);
  qApp->installEventFilter(handler);
  // The proxy wraps a new instance of the current style, found by name, so the look stays and only
  // the hint delay changes.
  QApplication::setStyle(new NoHintPauseStyle(QStyleFactory::create(QApplication::style()->name())));
}

void TForm1::CreateDeviceLink() {
  // A factory given in the options replaces the environment's choice of transport.
  std::unique_ptr<HidTransport> transport = makeTransport_ ? makeTransport_() : CreateTransportFromEnvironment();
  DeviceLink = new TRUX2(std::move(transport));
  DeviceLink->OnConnect = [this](QObject* sender) { ModuleConnected(sender); };
  DeviceLink->OnDisconnect = [this](QObject* sender) { ModuleDisconnected(sender); };
  DeviceLink->OnOpenFailed = [this](QObject*, const QString& reason) { ModuleOpenFailed(reason); };
  DeviceLink->OnLookedForModule = [this](QObject*) { ModuleLookedFor(); };
  PasswordFlow.WaitLimitMs = timings_.PasswordStateWaitMs;
  flowClock_.start();
  DeviceLink->OnState = [this](QObject* sender, uint8_t flags, uint8_t cr, uint8_t sr, uint16_t tcpsr, uint8_t buffered,
                               uint8_t sent) { HandleState(sender, flags, cr, sr, tcpsr, buffered, sent); };
  DeviceLink->OnKeybusData = [this](QObject* sender, const tduomenys& data) { HandleKeybusData(sender, data); };
  // Each page connects its own handlers to the link after the window's own; WireCommLogEvents sets
  // OnUsart, which FormClose clears again.
  GprsPage()->ConnectLink(*DeviceLink);
  UsersPage()->ConnectLink(*DeviceLink);
  WireCommLogEvents();
  MessagesPage()->ConnectLink(*DeviceLink);
  GsmPage()->ConnectLink(*DeviceLink);
  AdditionalPage()->ConnectLink(*DeviceLink);
  RemotePage()->ConnectLink(*DeviceLink);
  WireServiceEvents();
  LogPage()->ConnectLink(*DeviceLink);
  AcceptReadAllReplies();
}

// Always agrees to close. A failed write of the placement is kept in closingWriteFailure_ and
// shown by FormClose only after the module is let go.
bool TForm1::FormCloseQuery() {
  // The saved width leaves out what a small screen added, so it stays the same from start to start.
  const IniValues placement = {{"posX", std::to_string(x())},
                               {"posY", std::to_string(y())},
                               {"posW", std::to_string(width() - extraWidth_)},
                               {"posH", std::to_string(height())}};
  // Reset, so a failure left from an earlier closing is not reported again.
  closingWriteFailure_.reset();
  if (IniWriteFailure failure; !WriteIniStrings(Section, placement, &failure)) closingWriteFailure_ = failure;
  Timer1->stop();
  // The link is told it is closing before FormClose detaches its handlers.
  if (DeviceLink) DeviceLink->FClosing = true;
  return true;
}

void TForm1::FormClose() {
  closed_ = true;
  // OnState and then OnUsart are cleared with a pause before, between and after them, and
  // DeviceLink is checked again each time because the QPointer may have gone null.
  Pause(timings_.ClosePause);
  if (DeviceLink) DeviceLink->OnState = nullptr;
  Pause(timings_.ClosePause);
  if (DeviceLink) DeviceLink->OnUsart = nullptr;
  Pause(timings_.ClosePause);
  // The period's logs are saved only when PeriodLogsWanted accepts the counts of USART lines and
  // live records; closed_ is already set, so a failure box says the lines are lost.
  if (PeriodLogsWanted(UsartLog.size(), LogF ? LogF->LiveRecordLines() : 0)) SaveSessionLogs(false);
  // Only the first failure is reported: a placement write failure from FormCloseQuery takes
  // precedence over a failed phone-number save.
  if (IniWriteFailure failure; ProductionMode && !LogPage()->SaveProductionPhoneNumbers(&failure) && !closingWriteFailure_)
    closingWriteFailure_ = failure;
  // Only the window's direct child timers are stopped here; the GSM page's timers are stopped
  // through the page.
  for (QTimer* timer : findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) timer->stop();
  GsmPage()->StopTimers();
  UsartLog.clear();
  // The link is deleted before any failure box, so the module is let go while the box waits; the
  // destructor then finds closed_ set.
  delete DeviceLink.data();
  // std::exchange empties the optional before the box, so the failure is shown once.
  if (closingWriteFailure_) ShowSettingsNotSaved(*std::exchange(closingWriteFailure_, std::nullopt));
  emit Closed();
}

void TForm1::ShowSettingsNotSaved(const IniWriteFailure& Failure) {
  const QString notice = PhraseOr(SettingsNotSavedPhrase, QStringLiteral("The settings could not be saved to the file:"));
  ShowMessageBox(IniWriteFailureText(notice, Failure), dlg::Kind::Error, dlg::Ok);
}

void TForm1::closeEvent(QCloseEvent* e) {
  // closed_ keeps a second close event from running the shutdown again; such an event is accepted
  // straight away.
  if (!closed_) {
    if (!FormCloseQuery()) {
      e->ignore();
      return;
    }
    FormClose();
  }
  e->accept();
}
