// The main window when a module leaves or comes back at an awkward moment: unplugged
// during a read, gone during Save and back before or after it has ended, and locked while
// saying nothing until it is asked.
#include "MessagesGsmFixture.h"
#include "TranslatableWidgets.h"
#include "WriteAllOrder.h"

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <set>

namespace {

constexpr int LongWaitMs = 20000;

std::string Phrase(int N) { return ShippedOwnMessagePhrases().at(N); }

tduomenys Padded(const std::string& Text, size_t Width) {
  return StrToBytes(Text + std::string(Width - Text.size(), ' '));
}

// A Messages slot as the module keeps it: its index, then the text padded with blanks.
tduomenys SlotRecord(uint8_t Slot, const std::string& Text) {
  return StrToBytes(std::string(1, static_cast<char>(Slot)) + Text + std::string(16 - Text.size(), ' '));
}

class AttachFlow : public MessagesGsmTest {
 protected:
  std::vector<QString> Prompts() const {
    std::vector<QString> prompts;
    for (const auto& shown : dialogs.shown)
      if (shown.what == ScriptedDialogs::Shown::What::Input) prompts.push_back(shown.text);
    return prompts;
  }
  bool Shows(const QString& Text, int N) const { return Text.contains(QString::fromStdString(Phrase(N))); }
  bool ReadOfUnlockedModuleDone() {
    return WaitUntil([this] { return ReadDone() && !form->DeviceLink->FPasswordRequired && module->Monitoring(); },
                     LongWaitMs);
  }
};

// The read cannot finish without the module: that is said as soon as it leaves, not as a
// read failure once the watchdog has run out, and over a window that stays enabled; plugged
// in again, it is read again.
TEST_F(AttachFlow, UnpluggingDuringAReadIsSaidAtOnce) {
  LinkTiming().WatchdogMs = 3000;
  replyDelayMs = 5;
  Start();
  ASSERT_TRUE(WaitUntil([this] { return busy->isVisible(); }));
  QElapsedTimer sinceUnplug;
  sinceUnplug.start();
  std::vector<bool> enabledUnderBox;
  dialogs.whileOpen = [&] { enabledUnderBox.push_back(form->isEnabled()); };
  module->Unplug();
  ASSERT_TRUE(WaitUntil([this] { return !dialogs.shown.empty(); }));
  EXPECT_LT(sinceUnplug.elapsed(), LinkTiming().WatchdogMs / 2);
  ASSERT_EQ(dialogs.messageTexts(), QStringList{QString::fromStdString(Phrase(321))});
  EXPECT_EQ(dialogs.shown.front().kind, dlg::Kind::Error);
  EXPECT_EQ(enabledUnderBox, std::vector<bool>{true});
  EXPECT_FALSE(busy->isVisible());
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(form->Timer4->isActive());

  Settle(LinkTiming().WatchdogMs + 200);  // the link's watchdog runs out: nothing more is said
  EXPECT_EQ(dialogs.shown.size(), 1u);
  module->Plug();
  ASSERT_TRUE(ReadOfUnlockedModuleDone());
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

// A read error is an unplug that the link's next look undoes: the module is found again
// and read from the start, and nothing is said, wherever in the read the error comes.
TEST_F(AttachFlow, AReadErrorTheLinkRecoversFromSaysNothing) {
  replyDelayMs = 5;
  for (int replies : {1, 5, 20, 30, 40, 70}) {
    SCOPED_TRACE(std::to_string(replies) + " replies before the error");
    dialogs.shown.clear();
    Start(true, DefaultSimulatedProduct, [replies](SimulatedModule& m) { m.FailReadAfterReplies(replies); });
    int disconnects = 0;
    auto disconnected = form->DeviceLink->OnDisconnect;
    form->DeviceLink->OnDisconnect = [&](QObject* sender) {
      ++disconnects;
      disconnected(sender);
    };
    ASSERT_TRUE(WaitUntil([&] { return disconnects == 1 && ReadDone() && module->Monitoring(); }, LongWaitMs));
    Settle(50);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.messageTexts().join('|').toStdString();
    const std::vector<uint8_t> codes = CommandCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x80), 2);  // read again from its first request
    EXPECT_EQ(form->TntLabel2->text(), "RUX6G v.141c SN:SIM000001");
    EXPECT_FALSE(form->PC1->isHidden());
    EXPECT_FALSE(busy->isVisible());
    busy.reset();
    form.reset();
  }
}

// Plugged in again while the box that said it left is still open: the box stays in reach,
// and the read waits until it is closed rather than put its busy window over it.
TEST_F(AttachFlow, AModuleBackUnderAnOpenBoxIsReadOnceTheBoxIsClosed) {
  replyDelayMs = 5;
  Start();
  ASSERT_TRUE(WaitUntil([this] { return busy->isVisible(); }));
  module->Unplug();
  ASSERT_TRUE(WaitUntil([this] { return !dialogs.shown.empty(); }));
  QDialog stillOpen(form.get());
  stillOpen.setModal(true);
  stillOpen.show();
  module->Plug();
  ASSERT_TRUE(WaitUntil([this] { return form->DeviceLink->FConnected; }));
  Settle(200);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_TRUE(stillOpen.isEnabled());
  EXPECT_FALSE(form->DeviceLink->FReadingAll);
  EXPECT_FALSE(busy->isVisible());
  stillOpen.close();
  ASSERT_TRUE(ReadOfUnlockedModuleDone());
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

// What the window asks or says as the program starts is in the language saved last time,
// even when the module is there before the translation table has been loaded.
TEST_F(AttachFlow, StartUpPromptsSpeakTheSavedLanguage) {
  struct Case {
    const char* name;
    std::function<void(SimulatedModule&)> prepare;
    const char* expectedStart;  // of the prompt's caption or the message
  } cases[] = {
      {"a locked module", [](SimulatedModule& m) { m.Lock("1234"); }, "Fi Default 311"},
      {"a module this user may not open", [](SimulatedModule& m) { m.SetOpenable(false); }, "Fi Default 326"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings("Language=Suomi\n");
    dialogs.shown.clear();
    Start(true, DefaultSimulatedProduct, c.prepare);
    ASSERT_TRUE(WaitUntil([this] { return !dialogs.shown.empty(); }));
    const auto& shown = dialogs.shown.front();
    const QString said = shown.what == ScriptedDialogs::Shown::What::Input ? shown.caption : shown.text;
    EXPECT_TRUE(said.startsWith(c.expectedStart)) << said.toStdString();
    busy.reset();
    form.reset();
  }
}

// A locked module that sends nothing until it is asked ignores the read's requests; the
// report that follows the failed read shows its lock, and the password is asked for once.
class SilentLockedModule : public AttachFlow, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    AttachFlow::SetUp();
    replyDelayMs = GetParam();
  }
  void StartLocked() {
    Start(true, DefaultSimulatedProduct, [](SimulatedModule& m) {
      m.SetSilentOnAttach(true);
      m.Lock("1234");
    });
  }
  bool AskedAndAnswered() {
    return WaitUntil([this] { return !Prompts().empty() && form->isEnabled() && !form->Timer2->isActive() &&
                                     !form->Timer4->isActive(); },
                     LongWaitMs);
  }
};

TEST_P(SilentLockedModule, IsAskedForThePasswordOnceAndThenRead) {
  dialogs.inputAnswers = {QString("1234")};
  StartLocked();
  ASSERT_TRUE(ReadOfUnlockedModuleDone());
  Settle(form->Timings().PasswordStateWaitMs + 100);
  EXPECT_EQ(Prompts(), std::vector<QString>{"Password"});
  EXPECT_EQ(dialogs.shown.front().caption.toStdString(), Phrase(311));
  EXPECT_EQ(dialogs.shown.front().buttonTexts.value(dlg::Cancel), "Default 40");  // as a message box's Cancel
  EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join('|').toStdString();
  EXPECT_FALSE(form->LockedNotice->isVisible());
  EXPECT_FALSE(form->Button1->isHidden());
}

// Cancelled: the window says the module is locked and how to be asked again, in place of
// "Please connect"; "Read settings" is named only where the Log page is shown.
TEST_P(SilentLockedModule, CancelLeavesTheWindowSayingTheModuleIsLocked) {
  struct Case {
    const char* ini;
    int howPhrase;
  } cases[] = {{"", 323}, {"Code=48061\n", 324}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    WriteSettings(c.ini);
    dialogs.shown.clear();
    dialogs.inputAnswers = {std::nullopt};
    StartLocked();
    ASSERT_TRUE(AskedAndAnswered());
    Settle(form->Timings().PasswordStateWaitMs + 100);
    EXPECT_EQ(Prompts().size(), 1u);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    EXPECT_TRUE(form->LockedNotice->isVisible());
    EXPECT_TRUE(Shows(form->LockedNotice->text(), 322)) << form->LockedNotice->text().toStdString();
    EXPECT_TRUE(Shows(form->LockedNotice->text(), c.howPhrase)) << form->LockedNotice->text().toStdString();
    EXPECT_FALSE(form->Label56->isVisible());
    EXPECT_EQ(form->TntLabel2->text(), "RUX6G v.141c SN:SIM000001");
    EXPECT_TRUE(form->Button1->isHidden());
    // The notice speaks the language chosen after it.
    form->ComboBox6->setCurrentIndex(1);
    form->ComboBox6Change(true);
    EXPECT_TRUE(form->LockedNotice->text().startsWith("Fi Default 322")) << form->LockedNotice->text().toStdString();
    form->ComboBox6->setCurrentIndex(0);
    form->ComboBox6Change(true);
    EXPECT_TRUE(Shows(form->LockedNotice->text(), 322));

    // Asked again as the notice says; the right password reads the module.
    dialogs.inputAnswers = {QString("1234")};
    if (c.howPhrase == 324) {
      form->LogPage()->TntButton7->click();
    } else {
      module->Unplug();
      ASSERT_TRUE(WaitUntil([this] { return !form->DeviceLink->FConnected; }));
      EXPECT_FALSE(form->LockedNotice->isVisible());
      module->Plug();
    }
    ASSERT_TRUE(ReadOfUnlockedModuleDone());
    EXPECT_EQ(Prompts().size(), 2u);
    EXPECT_FALSE(form->LockedNotice->isVisible());
    EXPECT_FALSE(form->PC1->isHidden());
    busy.reset();
    form.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(ReplyDelays, SilentLockedModule, ::testing::Values(0, 20),
                         [](const ::testing::TestParamInfo<int>& Info) { return std::to_string(Info.param) + "ms"; });

// Save cut short by unplugging: the settings typed stay for the same module; when it is
// back, the user chooses between writing them and reading the module over them.
class SaveCutShort : public AttachFlow {
 protected:
  void SetUp() override {
    AttachFlow::SetUp();
    replyDelayMs = 1;
  }

  // Reads a module that holds Apn, types a new one, chooses channel 1's second protocol
  // and saves; the module is pulled out after the first command, before the APN goes out.
  // WhenBack: the phrase that tells what happens when the module is plugged in again.
  void SaveUntilUnplugged(const std::string& Apn, const std::string& Serial = DefaultSimulatedSerial,
                          int WhenBack = 316) {
    StartRead(DefaultSimulatedProduct, [&](SimulatedModule& m) {
      if (Serial != m.Info().SerialNumber.toStdString()) {  // the module of that serial in its place
        m.Unplug();
        module = &bus->AddModule(DefaultSimulatedProduct, Serial);
        module->SetReplyDelay(replyDelayMs);
      }
      module->SetRecord(0x81, 0, Padded(Apn, 50));
    });
    ASSERT_EQ(form->GprsPage()->Edit2->text().toStdString(), Apn);
    form->GprsPage()->Edit2->setText("typed.apn");
    ASSERT_NE(form->GprsPage()->ComboBox1->currentIndex(), 1);
    form->GprsPage()->ComboBox1->setCurrentIndex(1);
    SaveUnpluggingAfterCommands();
    ASSERT_FALSE(form->DeviceLink->FConnected);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const QString told = dialogs.shown[0].text;
    EXPECT_TRUE(Shows(told, 314) && Shows(told, WhenBack)) << told.toStdString();  // and what to do next
    dialogs.shown.clear();
  }
};

TEST_F(SaveCutShort, TheSameModuleBackIsAskedAboutTheSettingsNotSaved) {
  struct Case {
    dlg::Button answer;
    const char* apnAfter;  // on the page and in the module once it has been read back
    bool protocolChosenAfter;
  } cases[] = {{dlg::Yes, "typed.apn", true}, {dlg::No, "module.apn", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apnAfter);
    dialogs.shown.clear();
    SaveUntilUnplugged("module.apn");
    dialogs.messageAnswers = {c.answer};
    module->Plug();
    ASSERT_TRUE(ReadOfUnlockedModuleDone());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const auto& asked = dialogs.shown.front();
    EXPECT_EQ(asked.kind, dlg::Kind::Confirmation);
    EXPECT_EQ(asked.buttons, unsigned(dlg::Yes | dlg::No));
    EXPECT_TRUE(Shows(asked.text, 319) && Shows(asked.text, 320)) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("GPRS Reporting")) << asked.text.toStdString();
    EXPECT_EQ(form->GprsPage()->Edit2->text().toStdString(), c.apnAfter);
    EXPECT_EQ(module->Record(0x81, 0), Padded(c.apnAfter, 50));
    // A list that adapting the pages to the module refills keeps the choice for the write.
    EXPECT_EQ(form->GprsPage()->ComboBox1->currentIndex() == 1, c.protocolChosenAfter);

    // Answered once: the next attach of the same module reads without asking.
    module->Unplug();
    ASSERT_TRUE(WaitUntil([this] { return !form->DeviceLink->FConnected; }));
    module->Plug();
    ASSERT_TRUE(ReadOfUnlockedModuleDone());
    EXPECT_EQ(dialogs.shown.size(), 1u);
    busy.reset();
    form.reset();
  }
}

// The module may be back before the user has closed the box that said the Save was cut
// short: the question waits for it rather than open over it.
TEST_F(SaveCutShort, TheQuestionWaitsUntilTheBoxStillOpenIsClosed) {
  SaveUntilUnplugged("module.apn");
  QDialog stillOpen(form.get());
  stillOpen.setModal(true);
  stillOpen.show();
  dialogs.messageAnswers = {dlg::Yes};
  module->Plug();
  ASSERT_TRUE(WaitUntil([this] { return form->DeviceLink->FConnected; }));
  Settle(500);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(stillOpen.isEnabled());  // the user can close it
  EXPECT_FALSE(form->DeviceLink->FReadingAll);  // nor is the module read over the pages meanwhile
  EXPECT_EQ(form->GprsPage()->Edit2->text(), "typed.apn");
  stillOpen.close();
  ASSERT_TRUE(ReadOfUnlockedModuleDone());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown.front().kind, dlg::Kind::Confirmation);
  EXPECT_EQ(module->Record(0x81, 0), Padded("typed.apn", 50));
}

// A module that leaves during Save has left, however soon it is back: as a read error the
// link recovers from at once, or a loose cable. The Save stops there, nothing is read while
// it runs, and once it has ended the user is told and then asked whether to write what was
// typed; Yes writes it.
TEST_F(SaveCutShort, AModuleBackBeforeTheSaveEndsIsToldAndAskedAboutWhatWasTyped) {
  constexpr int ReadError = -1;  // in place of a time: reading fails, found again at the first look
  const std::string typed = "ABC";
  for (int writes : {10, 30, 45}) {  // 45: inside the Messages page, after slot 1 went out
    for (int backAfterMs : {ReadError, 0, 1, 5, 2000}) {
      SCOPED_TRACE(std::to_string(writes) + " writes, back after " + std::to_string(backAfterMs) + " ms");
      dialogs.shown.clear();
      StartRead(DefaultSimulatedProduct, [](SimulatedModule& m) { m.SetRecord(0x8D, 0, SlotRecord(0, "OLD")); });
      form->MessagesPage()->SMSEdit(1)->setText(QString::fromStdString(typed));
      module->ClearOutputs();
      if (backAfterMs == ReadError)
        module->FailReadAfterWrites(writes);
      else
        module->ReplugAfterWrites(writes, backAfterMs);
      std::vector<uint8_t> codesWhenAsked;
      bool backWhenTold = false;
      dialogs.whileOpen = [&] {
        if (dialogs.shown.back().kind == dlg::Kind::Confirmation)
          codesWhenAsked = CommandCodes();
        else
          backWhenTold = form->DeviceLink->FConnected;
      };
      dialogs.messageAnswers = {dlg::Ok, dlg::Yes};
      form->Button1->click();
      ASSERT_TRUE(WaitUntil([this] { return dialogs.shown.size() >= 2 && ReadDone() && module->Monitoring(); },
                            LongWaitMs));
      Settle(50);
      const QStringList said = dialogs.messageTexts();
      ASSERT_EQ(said.size(), 2) << said.join('|').toStdString();
      // Back already when told, it is said to be back; else to be plugged in again.
      if (backAfterMs <= 0) {
        EXPECT_TRUE(backWhenTold);
      }
      if (backAfterMs == 2000) {
        EXPECT_FALSE(backWhenTold);
      }
      EXPECT_TRUE(Shows(said[0], 314) && Shows(said[0], backWhenTold ? 373 : 316)) << said[0].toStdString();
      EXPECT_EQ(dialogs.shown[1].kind, dlg::Kind::Confirmation);
      EXPECT_TRUE(Shows(said[1], 319)) << said[1].toStdString();
      EXPECT_TRUE(said[1].contains("Messages")) << said[1].toStdString();
      // Up to the question only the Save's write commands went out: no read request.
      EXPECT_FALSE(codesWhenAsked.empty());
      EXPECT_TRUE(std::none_of(codesWhenAsked.begin(), codesWhenAsked.end(), [](uint8_t c) { return c >= 0x80; }));
      EXPECT_EQ(module->Record(0x8D, 0), SlotRecord(0, typed));
      EXPECT_EQ(form->MessagesPage()->SMSEdit(1)->text().toStdString(), typed);
      dialogs.whileOpen = {};
      busy.reset();
      form.reset();
    }
  }
}

// A module without a serial number back during Save cannot be told from another: the box
// says so, and it is read without being asked, as when it is back after the Save.
TEST_F(SaveCutShort, AModuleWithoutSerialNumberBackBeforeTheSaveEndsIsReadWithoutBeingAsked) {
  StartRead(DefaultSimulatedProduct, [&](SimulatedModule& m) {
    m.Unplug();
    module = &bus->AddModule(DefaultSimulatedProduct, "");
    module->SetReplyDelay(replyDelayMs);
    module->SetRecord(0x8D, 0, SlotRecord(0, "OLD"));
  });
  form->MessagesPage()->SMSEdit(1)->setText("ABC");
  module->ReplugAfterWrites(10, 0);
  form->Button1->click();
  ASSERT_TRUE(WaitUntil([this] { return !dialogs.shown.empty() && ReadDone() && module->Monitoring(); }, LongWaitMs));
  Settle(50);
  ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.messageTexts().join('|').toStdString();
  EXPECT_TRUE(Shows(dialogs.shown[0].text, 314) && Shows(dialogs.shown[0].text, 362))
      << dialogs.shown[0].text.toStdString();
  EXPECT_EQ(form->MessagesPage()->SMSEdit(1)->text(), "OLD");
  EXPECT_EQ(module->Record(0x8D, 0), SlotRecord(0, "OLD"));
}

// Another module is never offered the settings typed for the first; modules without a
// serial number cannot be told apart, so neither is one of them, and the box that said
// the Save was cut short promised no offer.
TEST_F(SaveCutShort, AnotherModuleIsReadWithoutBeingAsked) {
  struct Case {
    const char *first, *second;
    int whenBack;  // the phrase of the cut-short box on what happens when the module is back
  } cases[] = {{DefaultSimulatedSerial, "SIM000002", 316}, {"", "", 362}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("from '") + c.first + "' to '" + c.second + "'");
    dialogs.shown.clear();
    SaveUntilUnplugged("module.apn", c.first, c.whenBack);
    SimulatedModule& other = bus->AddModule(DefaultSimulatedProduct, c.second);
    other.Unplug();
    other.SetRecord(0x81, 0, Padded("other.apn", 50));
    other.SetReplyDelay(replyDelayMs);
    module = &other;
    other.Plug();
    ASSERT_TRUE(ReadOfUnlockedModuleDone());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.messageTexts().join('|').toStdString();
    EXPECT_EQ(form->GprsPage()->Edit2->text(), "other.apn");
    const std::vector<uint8_t> codes = CommandCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x01), 0);  // the typed APN was not written
    EXPECT_EQ(other.Record(0x81, 0), Padded("other.apn", 50));
    busy.reset();
    form.reset();
  }
}

// The module that leaves during a Save has left for the whole Save: back at once, it takes
// no more of it, and neither does another module plugged in at once. Departures are placed
// after every count of writes that falls inside each step sending several commands, as
// the sequence of a whole Save (or Set default, for the control users it deletes) gives it.
class SaveDeparture : public SaveCutShort {
 protected:
  static constexpr const char* Product = "RUX6 v.3001";  // every step of several commands runs
  static constexpr const char* OtherSerial = "SIM000002";

  struct Step {
    const char* name;
    QPushButton* TForm1::*button;
    std::set<uint8_t> codes;
    WriteAllStep cutShortIn;  // the step whose page, and those after, are left unsent
  };

  static bool IsWrite(uint8_t Code) { return Code < 0x40; }
  static size_t Writes(const SimulatedModule& Module) {
    size_t n = 0;
    for (const auto& [code, arg] : Module.Commands()) n += IsWrite(code);
    return n;
  }

  // Presses Button on a module just read; the answers after Set default's own question.
  void Press(QPushButton* TForm1::*Button, std::deque<dlg::Button> Answers) {
    if (Button == &TForm1::Button11) Answers.push_front(dlg::Yes);
    dialogs.messageAnswers = std::move(Answers);
    (form.get()->*Button)->click();
  }

  // The write counts, 1-based, after which a write of Codes has just gone out in a whole
  // run of Button.
  std::vector<size_t> CountsInside(QPushButton* TForm1::*Button, const std::set<uint8_t>& Codes) {
    StartRead(Product);
    module->ClearOutputs();
    Press(Button, {});
    EXPECT_TRUE(WaitUntil([this] { return ReadDone() && !form->TestPrepBusy; }, LongWaitMs));
    std::vector<size_t> counts;
    size_t n = 0;
    for (const auto& [code, arg] : module->Commands()) {
      if (!IsWrite(code)) continue;
      ++n;
      if (Codes.count(code)) counts.push_back(n);
    }
    busy.reset();
    form.reset();
    return counts;
  }

  std::vector<Step> Steps() const {
    return {{"users", &TForm1::Button1, {0x0B, 0x16}, WriteAllStep::UserPhones},
            {"remote server", &TForm1::Button1, {0x25, 0x26, 0x27}, WriteAllStep::RemoteServSettings},
            {"networks", &TForm1::Button1, {0x23}, WriteAllStep::NetworkChoice},
            {"messages", &TForm1::Button1, {0x0D, 0x10}, WriteAllStep::SmsPhrases},
            {"control users of Set default", &TForm1::Button11, {0x22}, WriteAllStep::ConnectionString}};
  }

  QString PageOf(WriteAllStep Step) const {
    return form->PC1->tabText(WriteAllStepPage[static_cast<size_t>(Step)]);
  }
};

TEST_F(SaveDeparture, TheSameModuleBackAtOnceTakesNoWriteAfterItLeftAndIsOfferedTheWholeStep) {
  for (const Step& step : Steps()) {
    const std::vector<size_t> counts = CountsInside(step.button, step.codes);
    ASSERT_GE(counts.size(), 3u) << step.name;
    for (size_t writes : counts) {
      SCOPED_TRACE(std::string(step.name) + ", back after write " + std::to_string(writes));
      dialogs.shown.clear();
      StartRead(Product);
      module->ClearOutputs();
      module->ReplugAfterWrites(static_cast<int>(writes), 0);
      std::vector<size_t> writesWhileOpen;
      dialogs.whileOpen = [&] {
        Settle(20);  // the user reads the box; the window runs meanwhile
        writesWhileOpen.push_back(Writes(*module));
      };
      Press(step.button, {dlg::Ok, dlg::No});
      const size_t boxes = step.button == &TForm1::Button11 ? 3 : 2;  // Set default asks first
      ASSERT_TRUE(WaitUntil([&] { return dialogs.shown.size() >= boxes && ReadDone() && module->Monitoring(); },
                            LongWaitMs));
      dialogs.whileOpen = {};
      ASSERT_EQ(dialogs.shown.size(), boxes) << dialogs.messageTexts().join('|').toStdString();
      EXPECT_TRUE(Shows(dialogs.shown[boxes - 2].text, 373)) << "told it is back";
      const ScriptedDialogs::Shown& asked = dialogs.shown.back();
      EXPECT_EQ(asked.kind, dlg::Kind::Confirmation);
      EXPECT_TRUE(Shows(asked.text, 319)) << asked.text.toStdString();
      EXPECT_TRUE(asked.text.contains(PageOf(step.cutShortIn))) << asked.text.toStdString();
      // While the box and the question are open, and after No (which reads the module), it
      // holds no write of the rest.
      EXPECT_EQ(writesWhileOpen[boxes - 2], writes);
      EXPECT_EQ(writesWhileOpen[boxes - 1], writes);
      EXPECT_EQ(Writes(*module), writes);
      busy.reset();
      form.reset();
    }
  }
}

TEST_F(SaveDeparture, AnotherModulePluggedInAtOnceTakesNoWriteAndIsNotOffered) {
  for (const Step& step : Steps()) {
    const std::vector<size_t> counts = CountsInside(step.button, step.codes);
    ASSERT_GE(counts.size(), 3u) << step.name;
    for (size_t writes : {counts.front(), counts[counts.size() / 2], counts.back()}) {
      SCOPED_TRACE(std::string(step.name) + ", another module after write " + std::to_string(writes));
      dialogs.shown.clear();
      StartRead(Product);
      SimulatedModule& first = *module;
      first.ClearOutputs();
      first.ReplugAfterWrites(static_cast<int>(writes), 0, OtherSerial);
      Press(step.button, {dlg::Ok});
      ASSERT_TRUE(WaitUntil([this] { return ReadDone() && form->DeviceLink->FSerialNumber == OtherSerial; },
                            LongWaitMs));
      SimulatedModule& other = *bus->OpenModule();
      ASSERT_NE(&other, &first);
      ASSERT_TRUE(WaitUntil([&] { return other.Monitoring(); }, LongWaitMs));
      Settle(50);
      const QStringList said = dialogs.messageTexts();
      ASSERT_EQ(said.size(), step.button == &TForm1::Button11 ? 2 : 1) << said.join('|').toStdString();
      EXPECT_TRUE(Shows(said.back(), 314) && Shows(said.back(), 378)) << said.back().toStdString();
      EXPECT_EQ(Writes(first), writes);
      EXPECT_EQ(Writes(other), 0u);
      EXPECT_FALSE(other.Commands().empty());  // it was read
      busy.reset();
      form.reset();
    }
  }
}

// As reported: a text typed in the 25th Messages slot, the module gone after 40 writes and
// back at once; answered No, the slot shows what the module held, not the text typed.
TEST_F(SaveDeparture, ATextTypedAfterTheDepartureIsNotWrittenToTheModuleBack) {
  StartRead(DefaultSimulatedProduct, [](SimulatedModule& m) { m.SetRecord(0x8D, 24, SlotRecord(24, "OLD")); });
  form->MessagesPage()->SMSEdit(25)->setText("ZZZ");
  module->ReplugAfterWrites(40, 0);
  Press(&TForm1::Button1, {dlg::Ok, dlg::No});
  ASSERT_TRUE(WaitUntil([this] { return dialogs.shown.size() >= 2 && ReadDone() && module->Monitoring(); },
                        LongWaitMs));
  EXPECT_EQ(module->Record(0x8D, 24), SlotRecord(24, "OLD"));
  EXPECT_EQ(form->MessagesPage()->SMSEdit(25)->text(), "OLD");
}


// As reported: "ZZZ" typed in the 25th Messages slot, and the module gone after 40 writes.
// Whoever is back, at once, while the box that says so is open or after it, the box holds:
// the same module is asked and takes the text on Yes; another module's own settings take
// the pages' place, which the box says (or a second one, if it came while the first was
// open), and the first module plugged in after it is read without being asked.
class SaveBoxPromise : public SaveDeparture {
 protected:
  enum class When { AtOnce, WhileTheBoxIsOpen, AfterTheBox };
  static constexpr int Departure = 40;  // writes, inside the Messages page's step
  static constexpr int NeverMs = 600000;
  static constexpr const char* AnotherSerial = "OTHER0002";
  static constexpr int PlugInAgainAndAnotherFirst = 380;  // with 316 before it

  SimulatedModule* first = nullptr;

  static std::string SlotText(const SimulatedModule& Module, uint8_t Slot) {
    const tduomenys record = Module.Record(0x8D, Slot);
    if (record.size() < 17) return {};
    std::string text(record.begin() + 1, record.begin() + 17);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  bool Attached(const std::string& Serial) {
    return form->DeviceLink->FConnected && form->DeviceLink->FSerialNumber == Serial;
  }

  // The module of Serial plugged in: the first one again, or another one holding "OTH".
  void PlugIn(const std::string& Serial) {
    if (Serial == DefaultSimulatedSerial) {
      first->Plug();
    } else {
      SimulatedModule& other = bus->AddModule(DefaultSimulatedProduct, Serial);
      other.Unplug();  // added plugged in, but unseen until a plug is told
      other.SetReplyDelay(replyDelayMs);
      other.SetRecord(0x8D, 24, SlotRecord(24, "OTH"));
      other.Plug();
    }
    ASSERT_TRUE(WaitUntil([&] { return Attached(Serial); }, LongWaitMs));
  }

  // Types ZZZ, presses Save and has the module of BackAs back When; the box is answered
  // with Answers. Returns once that module has been read (or written and read back).
  void SaveUntilGone(const std::string& BackAs, When Back, std::deque<dlg::Button> Answers) {
    StartRead(DefaultSimulatedProduct, [](SimulatedModule& m) { m.SetRecord(0x8D, 24, SlotRecord(24, "OLD")); });
    first = module;
    form->MessagesPage()->SMSEdit(25)->setText("ZZZ");
    const bool same = BackAs == DefaultSimulatedSerial;
    first->ReplugAfterWrites(Departure, Back == When::AtOnce ? 0 : NeverMs,
                             same ? std::nullopt : std::optional<std::string>(BackAs));
    dialogs.whileOpen = [&, Back] {
      if (Back == When::WhileTheBoxIsOpen && dialogs.shown.size() == 1) PlugIn(BackAs);
    };
    Press(&TForm1::Button1, std::move(Answers));
    dialogs.whileOpen = {};
    if (Back == When::AfterTheBox) PlugIn(BackAs);
    ASSERT_TRUE(WaitUntil([&] { return Attached(BackAs) && ReadDone() && bus->OpenModule()->Monitoring(); },
                          LongWaitMs));
    Settle(50);
  }

  // The box that said the Save was cut short tells Phrase of what becomes of the text.
  void ExpectTold(int Phrase) {
    ASSERT_FALSE(dialogs.shown.empty());
    const QString told = dialogs.shown.front().text;
    EXPECT_TRUE(Shows(told, 314) && Shows(told, Phrase)) << told.toStdString();
    if (Phrase == PlugInAgainAndAnotherFirst) {
      EXPECT_TRUE(Shows(told, 316)) << told.toStdString();
    }
  }

  bool Asked() const {
    return std::any_of(dialogs.shown.begin(), dialogs.shown.end(),
                       [](const auto& Shown) { return Shown.kind == dlg::Kind::Confirmation; });
  }
};

TEST_F(SaveBoxPromise, TheSameModuleBackIsAskedWheneverItComes) {
  const struct {
    const char* name;
    When back;
    int told;
  } cases[] = {{"at once", When::AtOnce, 373},
               {"while the box is open", When::WhileTheBoxIsOpen, PlugInAgainAndAnotherFirst},
               {"after the box", When::AfterTheBox, PlugInAgainAndAnotherFirst}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.shown.clear();
    SaveUntilGone(DefaultSimulatedSerial, c.back, {dlg::Ok, dlg::Yes});
    ASSERT_EQ(dialogs.shown.size(), 2u) << dialogs.messageTexts().join('|').toStdString();
    ExpectTold(c.told);
    EXPECT_EQ(dialogs.shown[1].kind, dlg::Kind::Confirmation);
    EXPECT_TRUE(Shows(dialogs.shown[1].text, 319)) << dialogs.shown[1].text.toStdString();
    EXPECT_EQ(SlotText(*first, 24), "ZZZ");
    EXPECT_EQ(form->MessagesPage()->SMSEdit(25)->text(), "ZZZ");
    busy.reset();
    form.reset();
  }
}

TEST_F(SaveBoxPromise, AnotherModuleBackReplacesThePagesAsTheBoxesSay) {
  const struct {
    const char* name;
    When back;
    int told;
    int then;  // the phrase of a second box, 0: none
  } cases[] = {{"at once", When::AtOnce, 378, 0},
               {"while the box is open", When::WhileTheBoxIsOpen, PlugInAgainAndAnotherFirst, 378},
               {"after the box", When::AfterTheBox, PlugInAgainAndAnotherFirst, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.shown.clear();
    SaveUntilGone(AnotherSerial, c.back, {dlg::Ok, dlg::Ok});
    SimulatedModule& other = *bus->OpenModule();
    ASSERT_NE(&other, first);
    ExpectTold(c.told);
    const QStringList said = dialogs.messageTexts();
    ASSERT_EQ(said.size(), c.then ? 2 : 1) << said.join('|').toStdString();
    if (c.then) {
      EXPECT_EQ(said[1].toStdString(), Phrase(c.then));
      EXPECT_EQ(dialogs.shown[1].kind, dlg::Kind::Warning);
    }
    EXPECT_FALSE(Asked());
    EXPECT_EQ(Writes(other), 0u);
    EXPECT_EQ(form->MessagesPage()->SMSEdit(25)->text().toStdString(), SlotText(other, 24));
    EXPECT_NE(SlotText(other, 24), "ZZZ");

    // As said, the text is not kept: the first module back is read without being asked.
    other.Unplug();
    ASSERT_TRUE(WaitUntil([this] { return !form->DeviceLink->FConnected; }));
    first->Plug();
    ASSERT_TRUE(WaitUntil([&] { return Attached(DefaultSimulatedSerial) && ReadDone() && first->Monitoring(); },
                          LongWaitMs));
    Settle(50);
    EXPECT_EQ(dialogs.messageTexts(), said);
    EXPECT_EQ(SlotText(*first, 24), "OLD");
    EXPECT_EQ(form->MessagesPage()->SMSEdit(25)->text(), "OLD");
    busy.reset();
    form.reset();
  }
}

}  // namespace
