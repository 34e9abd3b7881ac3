/*
 * Tests drive the main window through the MainWindowTest fixture, either with no module or with a
 * simulated module that records every command it receives. Each test writes Settings.ini, calls
 * Start, and then waits with WaitUntil or Settle, since reading, status reports, translation
 * loading and tooltips all arrive later from timers or events. Checks go through the window's
 * public widgets, the ModuleFlags global, the fake log window and the scripted dialogs. A test
 * that starts several forms resets busy and form between cases, so each case reads its own
 * settings and leaves its own placement in Settings.ini.
 */
#include "MainWindowFixture.h"

#include "AdvStatusBar.h"
#include "Indicators.h"
#include "TranslatedLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace {

using LoaderStartup = MainWindowTest;

TEST_F(LoaderStartup, ModesAndPlacementFromSettings) {
  struct Case {
    const char* ini;
    bool logPage, pagesShown, production, offline, debug, logFull;
    int left, top, width, height;
    int page;
  } cases[] = {
      {"", false, false, false, false, false, false, 797, 351, 830, 766, 1},
      {"Code=48061\nposX=5\nposW=0\n", true, false, false, false, false, false, 5, 351, 830, 766, 1},
      {"Code=790385\n", false, false, true, false, false, false, 797, 351, 830, 766, 1},
      {"Code=1\n", true, true, false, true, false, false, 797, 351, 830, 766, 1},
      {"DEBUG=1\nLOGFULL=1\nposY=20\nposH=700\nposW=900\n", false, false, false, false, true, true, 797, 20, 900, 700, 1},
      {"Code=abc\nposX=xyz\nposY=-4\n", false, false, false, false, false, false, 797, 351, 830, 766, 1},
  };
  // Row 2 shows that posX=5 is taken while posW=0 leaves the width at 830; the last row shows that
  // non-numeric values and posY=-4 fall back to 797 and 351.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    WriteSettings(c.ini);
    // ModuleFlags outlives the form, so it is cleared here to keep LogFull from carrying over from
    // the DEBUG row.
    ModuleFlags = TFlags{};
    Start(false);
    EXPECT_EQ(form->PC1->isTabVisible(0), c.logPage);
    EXPECT_EQ(!form->LogPage()->Button14->isHidden(), c.logPage);
    EXPECT_EQ(!form->PC1->isHidden(), c.pagesShown);
    EXPECT_EQ(form->Label56->isHidden(), c.pagesShown);
    // In every row, restricted mode is exactly the Log page being hidden.
    EXPECT_EQ(form->RestrictedMode, !c.logPage);
    EXPECT_EQ(form->ProductionMode, c.production);
    EXPECT_EQ(form->OfflineMode, c.offline);
    EXPECT_EQ(form->DebugMode, c.debug);
    EXPECT_EQ(ModuleFlags.LogFull, c.logFull);
    EXPECT_EQ(form->PC1->currentIndex(), c.page);
    EXPECT_EQ(form->x(), c.left);
    EXPECT_EQ(form->y(), c.top);
    EXPECT_EQ(form->width(), c.width);
    EXPECT_EQ(form->height(), c.height);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->TntLabel2->text(), "No Module");

    // Closing writes the placement back, and for the invalid rows that means the defaults, for
    // example posX=797 for posX=xyz.
    form->close();
    EXPECT_EQ(Setting("posX"), std::to_string(c.left));
    EXPECT_EQ(Setting("posY"), std::to_string(c.top));
    EXPECT_EQ(Setting("posW"), std::to_string(c.width));
    EXPECT_EQ(Setting("posH"), std::to_string(c.height));
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(form->DeviceLink.isNull());
    busy.reset();
    form.reset();
  }
}

// On a 600-pixel screen the window gets 850 by 450 to show itself with scrolling, yet the saved
// width stays 830; only the reduced height of 450 is saved.
TEST_F(LoaderStartup, SmallScreenScrollsAndKeepsTheSavedWidth) {
  WriteSettings("posW=830\n");
  Start(false, DefaultSimulatedProduct, {}, 600);
  EXPECT_EQ(form->width(), 850);
  EXPECT_EQ(form->height(), 450);
  form->close();
  EXPECT_EQ(Setting("posW"), "830");
  EXPECT_EQ(Setting("posH"), "450");
}

TEST_F(LoaderStartup, WindowEndsWhollyOnItsScreenAndIsSavedSo) {
  const QRect laptop(0, 0, 1366, 728), desktop(0, 0, 1920, 1040);
  struct Case {
    const char* ini;
    QRect area;
    QRect want;  // client place; the offscreen platform draws no frame
  } cases[] = {
      {"", laptop, {536, 0, 830, 728}},
      {"", desktop, {797, 274, 830, 766}},
      {"posW=99999\nposH=99999\n", laptop, laptop},
      {"posX=2500\nposY=1300\nposW=1000\nposH=700\n", desktop, {920, 340, 1000, 700}},
      {"posX=40\nposY=30\nposW=600\nposH=500\n", laptop, {40, 30, 600, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + " on " + std::to_string(c.area.width()));
    WriteSettings(c.ini);
    Start(false, DefaultSimulatedProduct, {}, c.area.height(), c.area);
    EXPECT_EQ(QRect(form->pos(), form->size()), c.want);
    form->close();
    EXPECT_EQ(Setting("posX"), std::to_string(c.want.x()));
    EXPECT_EQ(Setting("posY"), std::to_string(c.want.y()));
    EXPECT_EQ(Setting("posW"), std::to_string(c.want.width()));
    EXPECT_EQ(Setting("posH"), std::to_string(c.want.height()));
    busy.reset();
    form.reset();
  }
}

TEST_F(LoaderStartup, FrameHasEveryPageAndTimer) {
  Start(false);
  const char* pages[] = {"TntTabSheet1", "TntTabSheet2", "TntTabSheet3", "TntTabSheet4",
                         "TntTabSheet5", "TntTabSheet6", "tntbsht1"};
  // Seven tab sheets, in this order of object names.
  ASSERT_EQ(form->PC1->count(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(form->PC1->widget(i)->objectName(), pages[i]);
  struct TimerCase {
    const char* name;
    int interval;
  } timers[] = {{"Timer1", 20},          {"Timer2", 1},           {"Timer3", 100},
                {"Timer4", 10},          {"Timer5", 5},           {"PrepTest", 2000},
                {"SaveIMEI", 100},       {"Timer_Blink", 10},     {"RefreshGSMNetworksTimer", 1},
                {"GSMRefreshTimeOutTimer", 65000}, {"GetNetworkAfterTimeOutTimer", 1000}};
  for (const auto& t : timers) {
    auto* timer = form->findChild<QTimer*>(t.name);
    ASSERT_NE(timer, nullptr) << t.name;
    EXPECT_EQ(timer->interval(), t.interval) << t.name;
  }
  EXPECT_EQ(form->AdvStatusBar1->PanelCount(), 4);
  EXPECT_EQ(form->AdvStatusBar1->PanelText(1), "Monitoring");
  EXPECT_TRUE(form->img1->isHidden());
  EXPECT_TRUE(form->lbl1->isHidden());
  // LED 34 is left out here; the tests reach it through the member VrUserLed34.
  for (int led = 1; led <= 38; ++led)
    if (led != 34) {
      EXPECT_NE(form->Led("VrUserLed" + std::to_string(led)), nullptr) << led;
    }
  EXPECT_EQ(form->objectName(), "Form1");
  EXPECT_EQ(busy->objectName(), "Form5");
  // Hints appear at once.
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
}

// The hint a control shows when the mouse rests on it: the tooltip's text and width.
struct ShownHint {
  QString text;       // as handed to the tooltip
  QString plainText;  // as the tooltip draws it
  // Size of the tooltip label in pixels once it is shown; zero when no tip appears.
  int width = 0;
  int height = 0;
};

// The rest is simulated with a ToolTip help event at (2,2), the way a resting mouse triggers one.
// The tip is then found as the visible top-level widget named qtooltip_label; if none shows before
// WaitUntil gives up, an empty ShownHint comes back.
ShownHint ShowHintOf(QWidget* Widget) {
  // An earlier tip is hidden first, so that a tip still showing from the case before cannot be
  // taken for this one.
  QToolTip::hideText();
  QHelpEvent rest(QEvent::ToolTip, QPoint(2, 2), Widget->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(Widget, &rest);
  QLabel* tip = nullptr;
  WaitUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "qtooltip_label" && w->isVisible()) tip = qobject_cast<QLabel*>(w);
    return tip != nullptr;
  });
  if (!tip) return {};
  QString drawn = tip->text();
  // Rich text is turned into plain text through QTextDocument, so plainText holds the characters
  // the tip draws rather than its markup.
  if (Qt::mightBeRichText(drawn)) {
    QTextDocument document;
    document.setHtml(drawn);
    drawn = document.toPlainText();
    while (drawn.startsWith(u'\n')) drawn.remove(0, 1);  // where a table begins
    while (drawn.endsWith(u'\n')) drawn.chop(1);
  }
  return {tip->text(), drawn, tip->width(), tip->height()};
}

// A short hint is as narrow as its text; a long one wraps at 500 pixels; every blank is
// kept. The ":" between address and port keeps the platform's own tooltip.
TEST_F(LoaderStartup, HintsAreAsWideAsTheirTextUpTo500PixelsAndKeepTheirBlanks) {
  Start(false);
  const QFontMetrics metrics(QToolTip::font());
  const QString shortHint = "Min: 1;  Max: 8;";
  const QString longHint = "The module sends a test report to the alarm receiver every so many hours,   so that "
                           "the receiver knows the channel is alive; 0 switches the periodic test off, and the first report "
                           "goes out that many hours after the module starts.";
  const QString twoLines = "First line  here\nSecond   line";
  // More than twice HintMaxWidth of text cannot fit on two lines of that width, so the long case
  // has to wrap into at least three.
  ASSERT_GT(metrics.horizontalAdvance(longHint), 2 * HintMaxWidth);
  struct Case {
    const char* control;
    QString hint;
    int minWidth, maxWidth;
    int lines;
  } cases[] = {
      {"Button1", shortHint, metrics.horizontalAdvance(shortHint), metrics.horizontalAdvance(shortHint) + 20, 1},
      {"Button1", twoLines, metrics.horizontalAdvance("First line  here"),
       metrics.horizontalAdvance("First line  here") + 20, 2},
      {"Button1", longHint, HintMaxWidth, HintMaxWidth + 20, 3},
      {"TntLabel9", longHint, 0, 100000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control + (": " + c.hint.toStdString()));
    auto* control = form->findChild<QWidget*>(c.control);
    ASSERT_NE(control, nullptr);
    control->setToolTip(c.hint);
    const ShownHint shown = ShowHintOf(control);
    // Equal plain text shows that doubled and tripled blanks and the line break survive.
    EXPECT_EQ(shown.plainText, c.hint) << shown.plainText.toStdString();
    if (c.control == std::string("TntLabel9")) {
      EXPECT_EQ(shown.text, c.hint) << "handed on as it is";
    }
    EXPECT_GE(shown.width, c.minWidth);
    EXPECT_LE(shown.width, c.maxWidth);
    if (c.lines > 0) {
      EXPECT_GE(shown.height, c.lines * metrics.lineSpacing()) << shown.height;
    }
    if (c.lines == 1) {
      // A one-line hint must stay below two line spacings, so a short text is not wrapped.
      EXPECT_LT(shown.height, 2 * metrics.lineSpacing()) << shown.height;
    }
  }
  QToolTip::hideText();
}

// A status-bar panel keeps its design width and widens, at once, for a text or a control
// that needs more; a shorter text gives the room back.
TEST_F(LoaderStartup, StatusBarPanelsTakeTheWidthTheirContentsNeed) {
  Start(false);
  TAdvStatusBar& bar = *form->AdvStatusBar1;
  const int designWidths[] = {190, 90, 170, 50};
  Settle(30);
  // After settling, each panel is at least its design width: 190, 90, 170 and 50 pixels.
  for (int i = 0; i < bar.PanelCount(); ++i) EXPECT_GE(bar.Panel(i)->width(), designWidths[i]) << i;

  auto* monitoring = bar.Panel(1)->findChild<QLabel*>("PanelText1");
  ASSERT_NE(monitoring, nullptr);
  bar.SetPanelText(1, QStringLiteral("Monitoring of the module's status"));
  form->TntLabel2->setText(QStringLiteral("RUX6G v.141c SN:0123456789ABCDEF0123456789"));
  Settle(30);
  for (const QLabel* label : std::initializer_list<const QLabel*>{monitoring, form->TntLabel2}) {
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    // Each widened label must fit inside its panel's contents rectangle, not just be wide enough.
    EXPECT_TRUE(label->parentWidget()->contentsRect().contains(label->geometry())) << label->objectName().toStdString();
  }
  EXPECT_GT(bar.Panel(1)->width(), designWidths[1]);

  bar.SetPanelText(1, QStringLiteral("Monitoring"));
  // The layout settles later on a busy machine: wait for it rather than a fixed time.
  WaitUntil([&] { return bar.Panel(1)->width() == designWidths[1]; });
  EXPECT_EQ(bar.Panel(1)->width(), designWidths[1]);
}

TEST_F(LoaderStartup, TranslationTableLoadsAfterStart) {
  // The lower-case value still picks the Eesti entry, and it is saved back as the list shows it.
  WriteSettings("Language=eesti\n");
  Start(false);
  ASSERT_TRUE(WaitUntil([&] { return !form->Timer3->isActive(); }));
  // The test table holds two languages.
  ASSERT_EQ(form->ComboBox6->count(), 2);
  EXPECT_EQ(form->ComboBox6->currentText(), "Eesti");
  EXPECT_EQ(form->windowTitle(), "Laadija v.2.71");
  EXPECT_EQ(form->TntLabel2->text(), "Moodulit pole");
  EXPECT_EQ(Setting("Language"), "Eesti");

  form->ComboBox6->setCurrentIndex(0);
  // Switching back to English retranslates the title and the module label and saves English,
  // without any dialog.
  form->ComboBox6Change(true);
  EXPECT_EQ(form->windowTitle(), "Loader test v.2.71");
  EXPECT_EQ(Setting("Language"), "English");
  EXPECT_EQ(form->TntLabel2->text(), "No module attached");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LoaderStartup, MissingOrDamagedTranslationTableNamesTheFolderSearched) {
  const QString dataFolder = home.filePath("data/RUX6 Loader");
  // With comps.txt gone, the error lists the data folder that was searched, as its third line.
  QFile::remove(home.filePath("data/RUX6 Loader/comps.txt"));
  Start(false);
  ASSERT_TRUE(WaitUntil([&] { return !dialogs.shown.empty(); }));
  EXPECT_EQ(dialogs.shown.front().kind, dlg::Kind::Error);
  const QStringList missing = dialogs.shown.front().text.split('\n');
  ASSERT_GE(missing.size(), 3);
  EXPECT_EQ(missing.mid(0, 3), (QStringList{"Not found comps.txt", "Searched in:", UnbrokenPath(dataFolder + "/")}));
  EXPECT_EQ(missing.back(), "Reinstall the program, or put comps.txt into one of these folders.");
  // The form is dropped before the damaged table is written, so the second Start reads the damaged
  // file.
  form.reset();
  busy.reset();

  dialogs.shown.clear();
  QFile damaged(home.filePath("data/RUX6 Loader/comps.txt"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // A table the loader cannot parse; its error must end with the folder it came from.
  damaged.write(QByteArray("\x93\x01=junk\xff\r\n=Form1\tx\r\n"));
  damaged.close();
  Start(false);
  ASSERT_TRUE(WaitUntil([&] { return !dialogs.shown.empty(); }));
  EXPECT_TRUE(dialogs.shown.front().text.endsWith("\nFolder: " + UnbrokenPath(dataFolder))) << dialogs.shown.front().text.toStdString();
}

// The period logs are saved when either log of the period holds lines.
class RecordingForm : public TForm1 {
 public:
  using TForm1::TForm1;
  // The counter is static, so it counts across form instances; each case sets it to zero before
  // starting.
  static inline int saves = 0;
  // Counts the save calls instead of writing files, and checks that closing never asks to show the
  // saved file.
  void SaveSessionLogs(bool ShowFile) override {
    EXPECT_FALSE(ShowFile);
    ++saves;
  }
};

TEST_F(LoaderStartup, PeriodLogsSavedWhenEitherLogHoldsLines) {
  struct Case {
    size_t usart, live;
    int saves;
  } cases[] = {{0, 0, 0}, {2, 0, 1}, {0, 3, 1}, {1, 1, 1}};
  for (const auto& c : cases) {
    RecordingForm::saves = 0;
    Start<RecordingForm>(false);
    form->UsartLog.assign(c.usart, ">> AT");
    logWindow.liveLines = c.live;
    form->close();
    EXPECT_EQ(RecordingForm::saves, c.saves) << c.usart << "/" << c.live;
    // Closing empties UsartLog in every row, also when nothing was saved.
    EXPECT_TRUE(form->UsartLog.empty());
    busy.reset();
    form.reset();
  }
}

using LoaderReading = MainWindowTest;

TEST_F(LoaderReading, AttachReadsAllBehindTheBusyWindow) {
  // Slower replies keep the read going long enough for the busy window to be seen by the polling
  // below.
  replyDelayMs = 2;
  Start();
  bool busySeen = false;
  QString busyLines;
  // The busy window's lines and the disabled form are taken the first time the window shows; the
  // wait ends only after that has happened and the read has finished.
  ASSERT_TRUE(WaitUntil([&] {
    if (busy->isVisible() && !busySeen) {
      busySeen = true;
      busyLines = busy->Label1->text() + "|" + busy->Label2->text();
      EXPECT_FALSE(form->isEnabled());
    }
    return busySeen && ReadDone();
  }));
  EXPECT_EQ(busyLines, "Reading settings|Wait please");
  EXPECT_FALSE(busy->isVisible());
  EXPECT_FALSE(busy->BusyBar->IsOn());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(form->DeviceLink->FReadAllFailed);
  std::vector<uint8_t> codes = CommandCodes();
  ASSERT_FALSE(codes.empty());
  // A full read begins with command 0x80 and ends with 0x41.
  EXPECT_EQ(codes.front(), 0x80);
  EXPECT_EQ(codes.back(), 0x41);
  EXPECT_EQ(form->TntLabel2->text(), "RUX6G v.141c SN:SIM000001");
  EXPECT_EQ(form->PC1->currentWidget(), form->GprsPage());
  EXPECT_FALSE(form->PC1->isHidden());
  for (QWidget* w : std::initializer_list<QWidget*>{form->Button1, form->Button11, form->TntButton4, form->btn1})
    EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_FALSE(form->img1->isHidden());
  EXPECT_TRUE(logWindow.activeLed);
  EXPECT_TRUE(form->TntLabel8->isHidden());
}

TEST_F(LoaderReading, StalledReadShowsTheFailureOnce) {
  Start(true, DefaultSimulatedProduct, [](SimulatedModule& m) { m.InjectFault(SimFault::DropReply); });
  ASSERT_TRUE(WaitUntil([&] { return !dialogs.shown.empty(); }));
  // Waiting a watchdog period plus 300 ms more gives a second failure box time to appear, so the
  // single message is proved.
  Settle(LinkTiming().WatchdogMs + 300);
  ASSERT_EQ(dialogs.messageTexts(), QStringList{"Reading failed"});
  EXPECT_EQ(dialogs.shown.front().kind, dlg::Kind::Error);
  EXPECT_EQ(dialogs.shown.front().caption, "Error");
  EXPECT_EQ(dialogs.shown.front().buttons, unsigned(dlg::Ok));
  EXPECT_FALSE(busy->isVisible());
  EXPECT_TRUE(form->isEnabled());
  std::vector<uint8_t> codes = CommandCodes();
  // After the dropped reply only the first request and 0x41 go out.
  EXPECT_EQ(codes, (std::vector<uint8_t>{0x80, 0x41}));
  EXPECT_TRUE(form->DeviceLink->FReadAllFailed);
}

TEST_F(LoaderReading, ReadSettingsStartsAgainAndSetMonitoringSends41) {
  Start();
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  // Outputs are cleared before each click, so CommandCodes shows only what that button sent.
  module->ClearOutputs();
  form->LogPage()->Button15->click();
  ASSERT_TRUE(WaitUntil([&] { return !module->Commands().empty(); }));
  // Button15 sends command 0x41 alone.
  EXPECT_EQ(CommandCodes(), std::vector<uint8_t>{0x41});
  module->ClearOutputs();
  form->LogPage()->TntButton7->click();
  ASSERT_TRUE(WaitUntil([&] { return !module->Commands().empty() && ReadDone(); }));
  EXPECT_EQ(CommandCodes().front(), 0x80);
  EXPECT_EQ(CommandCodes().back(), 0x41);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LoaderReading, WithoutAModuleNothingIsSent) {
  Start(false);
  // The form is disabled beforehand to show that TntButton7Click enables it again once Timer2
  // stops, even with no module.
  form->setEnabled(false);
  form->TntButton7Click();
  ASSERT_TRUE(WaitUntil([&] { return !form->Timer2->isActive(); }));
  EXPECT_TRUE(form->isEnabled());
  form->LogPage()->Button15->click();
  Settle(50);
  // Timer4 staying stopped shows that Button15 started nothing without a module.
  EXPECT_FALSE(form->Timer4->isActive());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LoaderReading, DebugModeShowsTheLogPageAndRequestsNothing) {
  WriteSettings("Code=48061\nDEBUG=1\n");
  Start();
  ASSERT_TRUE(WaitUntil([&] { return form->DeviceLink->FConnected; }));
  Settle(100);
  // In debug mode the Log page, index 0, is current; a normal read ends on the GPRS page.
  EXPECT_EQ(form->PC1->currentIndex(), 0);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_TRUE(module->Commands().empty());
  EXPECT_FALSE(busy->isVisible());
}

TEST_F(LoaderReading, PasswordAskedWhileTheModuleWantsIt) {
  // The first answer is refused by the simulated module and the second one is accepted, so exactly
  // two prompts appear.
  dialogs.inputAnswers = {QString("wrong"), QString("1234")};
  Start(true, DefaultSimulatedProduct, [](SimulatedModule& m) { m.SetPasswordRequired(true); });
  ASSERT_TRUE(WaitUntil([&] { return ReadDone() && !form->DeviceLink->FPasswordRequired; }));
  ASSERT_EQ(dialogs.shown.size(), 2u);
  for (const auto& shown : dialogs.shown) {
    EXPECT_EQ(shown.what, ScriptedDialogs::Shown::What::Input);
    EXPECT_EQ(shown.caption, "Enter RUX password");
    EXPECT_TRUE(shown.text.endsWith("Password"));
    EXPECT_TRUE(shown.masked);
  }
  std::vector<tduomenys> logins;
  for (const tduomenys& out : module->Outputs())
    if (out[1] == 0x42) logins.push_back(tduomenys(out.begin() + 2, out.begin() + 18));
  ASSERT_EQ(logins.size(), 2u);
  // "wrong" is padded with 11 blanks to fill the 16 bytes.
  EXPECT_EQ(std::string(logins[0].begin(), logins[0].end()), "wrong" + std::string(11, ' '));
  EXPECT_EQ(std::string(logins[1].begin(), logins[1].begin() + 4), "1234");
  // The read starts only after the last login.
  std::vector<uint8_t> codes = CommandCodes();
  // The reverse iterator's base() minus one gives the forward index of the last 0x42; for codes
  // 42,42,80 that is 1, which is less than the index 2 of the first 0x80.
  auto lastLogin = std::find(codes.rbegin(), codes.rend(), 0x42);
  auto firstRequest = std::find(codes.begin(), codes.end(), 0x80);
  ASSERT_NE(firstRequest, codes.end());
  EXPECT_LT(std::distance(codes.begin(), lastLogin.base()) - 1, std::distance(codes.begin(), firstRequest));
}

using LoaderStatus = MainWindowTest;

TEST_F(LoaderStatus, ReportsDriveLedsLevelCountersAndIcon) {
  Start();
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  struct Case {
    SimStatusFields fields;
    std::vector<const char*> lit;  // Log-page LEDs on; all others of the report off
    int bar, picture, storedIcon;
  } cases[] = {
      {{0x01, 0x40, 0x08, 0x3201, 4, 9}, {"VrUserLed2", "VrUserLed8", "VrUserLed23", "VrUserLed24", "VrUserLed26"}, 3, 4, 4},
      {{0x00, 0x00, 0x00, 0x3000, 0, 0}, {}, 3, 0, 0},
      {{0x7F, 0xFF, 0x00, 0x9223, 12, 250}, {"VrUserLed1", "VrUserLed2", "VrUserLed3", "VrUserLed4", "VrUserLed5",
                                             "VrUserLed6", "VrUserLed7", "VrUserLed8", "VrUserLed10", "VrUserLed12",
                                             "VrUserLed14", "VrUserLed16", "VrUserLed18", "VrUserLed20",
                                             "VrUserLed22", "VrUserLed24", "VrUserLed25", "VrUserLed26",
                                             "VrUserLed27"}, 5, 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields.TCPSR);
    module->SetStatusFields(c.fields);
    module->SendStatusReport();
    // Each row has its own TCPSR, so its arrival marks that the form has taken in this row's
    // report.
    ASSERT_TRUE(WaitUntil([&] { return form->LastStatus.TCPSR == c.fields.TCPSR; }));
    // Every LED the report drives must be lit exactly when it appears in the row's list.
    for (const LedState& s : StatusLedStates({}))
      EXPECT_EQ(form->Led(s.Led)->Active(),
                std::find_if(c.lit.begin(), c.lit.end(), [&](const char* n) { return s.Led == n; }) != c.lit.end())
          << s.Led;
    // The GPRS page's mirror LEDs follow their source LEDs.
    for (const MirrorLed& m : GprsMirrorLeds) EXPECT_EQ(form->Led(m.Mirror)->Active(), form->Led(m.Source)->Active());
    EXPECT_EQ(form->LogPage()->VrLevelBar1->Position(), c.bar);
    EXPECT_EQ(form->GprsPage()->VrLevelBar2->Position(), c.bar);
    // The shown picture and the stored icon index can differ, as in the third row: 0 against 10.
    EXPECT_EQ(form->img1->Picture(), c.picture);
    EXPECT_EQ(ModuleFlags.GsmIconIndex, c.storedIcon);
    EXPECT_EQ(form->LogPage()->Label31->text(), QString::number(c.fields.OutBufMessCount));
    EXPECT_EQ(form->LogPage()->Label33->text(), QString::number(c.fields.SentCounter));
    EXPECT_EQ(form->GprsPage()->Label129->text(), form->LogPage()->Label31->text());
    EXPECT_EQ(form->GprsPage()->Label131->text(), form->LogPage()->Label33->text());
    EXPECT_EQ(form->LastStatus.MC55iFlags, c.fields.MC55iFlags);
    EXPECT_EQ(form->LastStatus.MC55iCR, c.fields.MC55iCR);
    EXPECT_EQ(form->LastStatus.MC55iSR, c.fields.MC55iSR);
  }
}

TEST_F(LoaderStatus, LinkFlagsAndOperatorFollowTheTimer) {
  Start();
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  ASSERT_TRUE(WaitUntil([&] { return form->Led(MonitoringLed)->Active(); }));
  EXPECT_TRUE(form->VrUserLed34->Active());
  module->SetErrorBit(true);
  module->SendStatusReport();
  ASSERT_TRUE(WaitUntil([&] { return form->Led(ErrorLed)->Active(); }));

  ModuleFlags.OperatorName = "Tele2";
  ModuleFlags.AccessTech = "LTE";
  ModuleFlags.OperatorChanged = true;
  // The form's timer picks up the changed operator, clears the flag, and shows the name and the
  // access technology joined by a comma.
  ASSERT_TRUE(WaitUntil([&] { return !ModuleFlags.OperatorChanged; }));
  EXPECT_EQ(form->lbl1->text(), "Tele2, LTE");
}

TEST_F(LoaderStatus, UnplugSwitchesTheLogLedsOff) {
  Start();
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  module->SetStatusFields({0xFF, 0xFF, 0xFF, 0xFFFF, 1, 2});
  module->SendStatusReport();
  ASSERT_TRUE(WaitUntil([&] { return form->Led("VrUserLed1")->Active() && form->Led(MonitoringLed)->Active(); }));
  form->AdvStatusBar1->SetPanelText(2, "busy");
  ASSERT_FALSE(form->AdvStatusBar1->PanelText(3).isEmpty());  // the modem's identity
  module->Unplug();
  ASSERT_TRUE(WaitUntil([&] { return !form->Led("VrUserLed1")->Active(); }, 1000));
  // Two Timer1 periods give the timer-driven reset time to run after the unplug.
  Settle(form->Timings().Timer1 * 2);
  for (int n = 1; n <= 30; ++n) EXPECT_FALSE(form->Led("VrUserLed" + std::to_string(n))->Active()) << n;
  EXPECT_FALSE(form->VrUserLed34->Active());
  // The GPRS mirror LEDs stay lit after an unplug, and the level bar shows 5.
  for (const MirrorLed& m : GprsMirrorLeds) EXPECT_TRUE(form->Led(m.Mirror)->Active()) << m.Mirror;
  EXPECT_EQ(form->GprsPage()->VrLevelBar2->Position(), 5);
  EXPECT_EQ(form->TntLabel2->text(), "No module attached");
  EXPECT_TRUE(form->PC1->isHidden());
  EXPECT_TRUE(form->Button1->isHidden());
  EXPECT_TRUE(form->img1->isHidden());
  EXPECT_TRUE(form->AdvStatusBar1->PanelText(2).isEmpty());
  EXPECT_TRUE(form->AdvStatusBar1->PanelText(3).isEmpty());
  EXPECT_FALSE(logWindow.activeLed);
}

TEST_F(LoaderStatus, LogWindowHandedOverLateShowsTheLinkState) {
  Start();
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  FakeLogWindow late;
  // A log window handed over is given the current link state at once: lit while the module is
  // linked.
  form->SetLogWindow(&late);
  EXPECT_TRUE(late.activeLed);
  module->Unplug();
  ASSERT_TRUE(WaitUntil([&] { return !late.activeLed; }, 1000));
  FakeLogWindow afterUnplug;
  afterUnplug.activeLed = true;
  form->SetLogWindow(&afterUnplug);
  // After an unplug the handover switches a lit LED off.
  EXPECT_FALSE(afterUnplug.activeLed);
  // The fixture's window is handed back, so the form is not left with one of these locals, which
  // end with the test.
  form->SetLogWindow(&logWindow);
}

TEST_F(LoaderStatus, LiveRecordsGoToTheLogWindow) {
  Start();
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  tduomenys record(61);
  // The record holds the 61 bytes 1 to 61, so any reordering or cut would show in the comparison.
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i + 1);
  module->PushLiveRecord(record);
  ASSERT_TRUE(WaitUntil([&] { return !logWindow.decoded.empty(); }));
  EXPECT_EQ(logWindow.decoded.front().Record, record);
  EXPECT_TRUE(logWindow.decoded.front().Live);
  // A live record reaches the log window with no date text.
  EXPECT_TRUE(logWindow.decoded.front().DateText.empty());
}

TEST_F(LoaderStatus, OldFirmwareNotice) {
  struct Case {
    const char* product;
    bool notice;
  } cases[] = {{"RUX v.1134", true}, {"RUX v.2000", false}, {"RUX6 v.1036", false}};
  for (const auto& c : cases) {
    Start(true, c.product);
    ASSERT_TRUE(WaitUntil([&] { return form->DeviceLink->FConnected; }));
    EXPECT_EQ(!form->TntLabel8->isHidden(), c.notice) << c.product;
    busy.reset();
    form.reset();
  }
}

}  // namespace
