// The main window against modules that answer late: attaching, the USB password, reading
// all settings and saving, each with replies and status reports delayed by 0, 5 and 20 ms;
// and a module that this user may not open.
#include "MessagesGsmFixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Upper bound for the waits that cover a whole read or a login exchange, so that the 20 ms runs
// still finish well inside it.
constexpr int LongWaitMs = 20000;
// The second input box repeats the plain "Password" prompt under a line saying the module refused
// the first one.
const QString RefusedPrompt = "The module refused the password.\nPassword";

// Each TEST_P below runs once for every delay listed in INSTANTIATE_TEST_SUITE_P, which means
// three times.
class ModuleTiming : public MessagesGsmTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    // The base setup runs first; only then does the parameter overwrite the delays. Replies and
    // status reports get the same value.
    MessagesGsmTest::SetUp();
    replyDelayMs = statusDelayMs = GetParam();
  }

  // The USB logins the module received, as the 16 bytes typed.
  std::vector<std::string> Logins() const {
    std::vector<std::string> logins;
    // In each 0x42 output, bytes 2 to 17 hold the typed password padded to 16 characters. For
    // example, "1234" arrives as "1234" followed by 12 blanks.
    for (const tduomenys& out : Sent(0x42)) logins.emplace_back(out.begin() + 2, out.begin() + 18);
    return logins;
  }
  // Only input dialogs count as prompts, in the order they were shown. Message boxes such as a
  // read failure are left out.
  std::vector<QString> Prompts() const {
    std::vector<QString> prompts;
    for (const auto& shown : dialogs.shown)
      if (shown.what == ScriptedDialogs::Shown::What::Input) prompts.push_back(shown.text);
    return prompts;
  }
  // A locked module that also reports its status every few milliseconds, so reports
  // sent before a login are still on their way after it.
  std::function<void(SimulatedModule&)> Locked() {
    // The lambda captures this so it can reach bus. With a 4 ms status interval, reports overlap
    // the 5 and 20 ms delays.
    return [this](SimulatedModule& m) {
      m.Lock("1234");
      bus->SetStatusInterval(4);
    };
  }
  // Both conditions must hold, so a read that ends while a password is still required does not
  // count as finished.
  bool ReadFinished() { return WaitUntil([this] { return ReadDone() && !form->DeviceLink->FPasswordRequired; }, LongWaitMs); }
};

TEST_P(ModuleTiming, AttachReadsAllWhetherOrNotTheModuleSpeaksFirst) {
  // One pass with a module that reports on attach, one with a silent one. Both must end in the
  // same read.
  for (bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "reporting");
    Start(true, DefaultSimulatedProduct, [silent](SimulatedModule& m) { m.SetSilentOnAttach(silent); });
    // Waiting for a non-empty command list keeps front() and back() below from reading an empty
    // vector.
    ASSERT_TRUE(WaitUntil([this] { return ReadDone() && !CommandCodes().empty(); }, LongWaitMs));
    EXPECT_EQ(CommandCodes().front(), 0x80);
    EXPECT_EQ(CommandCodes().back(), 0x41);
    EXPECT_TRUE(dialogs.shown.empty());  // no read failure
    // Both are dropped so the next pass's Start builds a new window.
    busy.reset();
    form.reset();
  }
}

TEST_P(ModuleTiming, TheRightPasswordIsAskedForOnce) {
  dialogs.inputAnswers = {QString("1234")};
  Start(true, DefaultSimulatedProduct, Locked());
  ASSERT_TRUE(ReadFinished());
  // A single prompt proves the right answer ended the asking.
  EXPECT_EQ(Prompts(), std::vector<QString>{"Password"});
  EXPECT_EQ(dialogs.shown.front().caption, "Enter RUX password");
  EXPECT_TRUE(dialogs.shown.front().masked);
  EXPECT_EQ(Logins(), std::vector<std::string>{"1234" + std::string(12, ' ')});
  const std::vector<uint8_t> codes = CommandCodes();
  const auto read = std::find(codes.begin(), codes.end(), 0x80);
  ASSERT_NE(read, codes.end());
  // Searching for 0x42 only from the first 0x80 onward shows that no login is sent once the read
  // has begun.
  EXPECT_EQ(std::find(read, codes.end(), 0x42), codes.end());  // the read starts after the login
  EXPECT_TRUE(dialogs.messageTexts().isEmpty());  // no read failure
}

TEST_P(ModuleTiming, ARefusedPasswordIsSaidInTheNextBox) {
  // The wrong answer comes first, so the second box must carry the refusal line. Each answer still
  // sends its own login.
  dialogs.inputAnswers = {QString("4321"), QString("1234")};
  Start(true, DefaultSimulatedProduct, Locked());
  ASSERT_TRUE(ReadFinished());
  EXPECT_EQ(Prompts(), (std::vector<QString>{"Password", RefusedPrompt}));
  EXPECT_EQ(Logins().size(), 2u);
}

TEST_P(ModuleTiming, CancelStopsAskingUntilReadSettings) {
  struct Case {
    const char* Ini;
    bool PagesShownWhileLocked;
  } cases[] = {{"", false}, {"Code=48061\n", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ini);
    WriteSettings(c.Ini);
    dialogs.shown.clear();
    // std::nullopt plays a cancelled input box.
    dialogs.inputAnswers = {std::nullopt};
    Start(true, DefaultSimulatedProduct, Locked());
    // The password loop is idle once the prompt has appeared, the window is enabled again and
    // Timer2 has stopped.
    ASSERT_TRUE(WaitUntil([this] { return !Prompts().empty() && form->isEnabled() && !form->Timer2->isActive(); },
                          LongWaitMs));
    // Settling past PasswordStateWaitMs gives any re-ask driven by that limit time to appear, so a
    // count of one proves it never came.
    Settle(form->Timings().PasswordStateWaitMs + 100);
    EXPECT_EQ(Prompts().size(), 1u);
    // A cancel still sends a login, made of 16 blanks.
    EXPECT_EQ(Logins(), std::vector<std::string>{std::string(16, ' ')});
    const std::vector<uint8_t> codes = CommandCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x80), 0);
    EXPECT_EQ(!form->PC1->isHidden(), c.PagesShownWhileLocked);
    EXPECT_TRUE(form->Button1->isHidden());
    EXPECT_TRUE(form->Button11->isHidden());
    if (c.PagesShownWhileLocked) {
      EXPECT_EQ(form->PC1->currentWidget(), form->LogPage());
      EXPECT_FALSE(form->PC1->isTabEnabled(form->PC1->indexOf(form->GprsPage())));
    }

    dialogs.inputAnswers = {QString("1234")};
    // The log page's button starts asking again. The queued right answer unlocks the module, and
    // the read completes.
    form->LogPage()->TntButton7->click();
    ASSERT_TRUE(ReadFinished());
    EXPECT_EQ(Prompts().size(), 2u);
    EXPECT_FALSE(form->PC1->isHidden());
    EXPECT_FALSE(form->Button1->isHidden());
    EXPECT_TRUE(form->PC1->isTabEnabled(form->PC1->indexOf(form->GprsPage())));
    busy.reset();
    form.reset();
  }
}

TEST_P(ModuleTiming, SaveRightAfterAReadEndsWithItsOwnMonitoringCommandOnly) {
  // The watchdog is shortened below the length of the write, so it runs out in the middle of the
  // save.
  LinkTiming().WatchdogMs = 100;  // shorter than the write
  Start(true, DefaultSimulatedProduct);
  ASSERT_TRUE(WaitUntil([this] { return ReadDone() && !form->Timer3->isActive(); }, LongWaitMs));
  module->ClearOutputs();
  // Restarting the watchdog here puts its period back where the read's last request left it.
  form->DeviceLink->RestartWatchdog();  // as the read's last request left it
  QElapsedTimer writing;
  writing.start();
  form->Button1->click();
  // The click returns only after the write, which took longer than the watchdog period.
  EXPECT_GT(writing.elapsed(), LinkTiming().WatchdogMs);
  LinkTiming().WatchdogMs = 5000;  // the read-back is no test of the watchdog
  ASSERT_TRUE(WaitUntil([this] { return ReadDone(); }, LongWaitMs));
  std::vector<uint8_t> written = CommandCodes();
  // Everything from the first 0x80 onward belongs to the read-back that follows the save, so it is
  // cut off.
  written.erase(std::find(written.begin(), written.end(), 0x80), written.end());  // the read-back
  ASSERT_GT(written.size(), 20u);
  // The write holds exactly one 0x41, and it comes last, even though the watchdog ran out during
  // the write.
  EXPECT_EQ(std::count(written.begin(), written.end(), 0x41), 1);
  EXPECT_EQ(written.back(), 0x41);
  EXPECT_FALSE(form->DeviceLink->FReadAllFailed);
}

// The name generator turns the delay values into test name suffixes "0ms", "5ms" and "20ms".
INSTANTIATE_TEST_SUITE_P(Delays, ModuleTiming, ::testing::Values(0, 5, 20),
                         [](const ::testing::TestParamInfo<int>& Info) { return std::to_string(Info.param) + "ms"; });

using ModuleAccess = MainWindowTest;

TEST_F(ModuleAccess, TheWindowClosesWhileThePasswordLoopWaitsForTheModule) {
  dialogs.inputAnswers = {QString("4321")};
  // A wrong answer keeps the loop waiting on the module's status, which arrives 5 ms late.
  statusDelayMs = 5;
  Start(true, DefaultSimulatedProduct, [](SimulatedModule& m) { m.Lock("1234"); });
  // One shown prompt and an active Timer2 mean the loop is waiting for the module's word about the
  // refused password.
  ASSERT_TRUE(WaitUntil([this] { return dialogs.shown.size() == 1 && form->Timer2->isActive(); }));
  form->windowHandle()->close();
  EXPECT_FALSE(form->isVisible());
  // Closing the window drops DeviceLink. The settle below shows that no second prompt follows.
  EXPECT_TRUE(form->DeviceLink.isNull());
  Settle(form->Timings().PasswordStateWaitMs + 100);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(ModuleAccess, AModuleThatCannotBeOpenedIsSaidAndAttachedOnceItCanBe) {
  // A 30 ms retry lets the attach follow soon after the module becomes openable.
  LinkTiming().OpenRetryMs = 30;
  Start(true, DefaultSimulatedProduct, [](SimulatedModule& m) { m.SetOpenable(false); });
  ASSERT_TRUE(WaitUntil([this] { return !dialogs.messageTexts().isEmpty(); }));
  EXPECT_EQ(form->TntLabel2->text(), "Module found, but it cannot be opened: Permission denied");
  const QString message = dialogs.messageTexts().front();
  EXPECT_TRUE(message.contains("Permission denied"));
  EXPECT_TRUE(message.contains("sudo install -m 644 " + UnbrokenPath("packaging/70-rux-module.rules") + ' ' +
                               UnbrokenPath("/etc/udev/rules.d/") + '\n'))
      << message.toStdString();
  EXPECT_TRUE(message.contains("sudo udevadm control --reload-rules && sudo udevadm trigger"));
  Settle(100);
  // While it cannot be opened, the module is never reported as connected.
  EXPECT_FALSE(form->DeviceLink->FConnected);

  module->SetOpenable(true);  // the rule installed; the device list stays as it was
  // Nothing else changes, so the read can only come from the open retry.
  ASSERT_TRUE(WaitUntil([this] { return ReadDone(); }));
  EXPECT_EQ(form->TntLabel2->text(), "RUX6G v.141c SN:SIM000001");
  // Attaching after the failure adds no second message.
  EXPECT_EQ(dialogs.messageTexts().size(), 1);
}

}  // namespace
