// "Save", "Set default" and "Testing" against the simulated module: the commands sent,
// what the module stores, and the read-back that follows.
#include "AlarmServerSettings.h"
#include "GsmNetworks.h"
#include "MessagesGsmFixture.h"
#include "RemoteServerRecords.h"
#include "SmsPhrases.h"
#include "TranslatableWidgets.h"
#include "UsersGridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr uint8_t Monitoring = 0x41;
const std::vector<uint8_t> SettingsHead = {0x00, 0x05, 0x01, 0x02, 0x03, 0x06, 0x07, 0x08, 0x09, 0x04, 0x0A, 0x14};

// $0D for each phrase and accessory message, $10 for each additional text, then $41.
std::vector<uint8_t> SmsTail(bool GatedAccessories) {
  std::vector<uint8_t> codes;
  for (const SmsWriteStep& step : SmsWriteOrder(GatedAccessories))
    codes.push_back(step.What == SmsWriteStep::Kind::Phrase ? 0x0D : 0x10);
  codes.push_back(Monitoring);
  return codes;
}

tduomenys Indexed(uint8_t Idx, const tduomenys& Rest) {
  tduomenys record{Idx};
  record.insert(record.end(), Rest.begin(), Rest.end());
  return record;
}

// A user record as the module keeps it: index, flags, number padded with blanks.
tduomenys UserRecord(uint8_t Idx, uint8_t Flags, const std::string& Number) {
  return Indexed(Idx, Indexed(Flags, StrToBytes(Number + std::string(15 - Number.size(), ' '))));
}

// Three networks to choose from, none chosen.
void SeedNetworks(SimulatedModule& m) {
  m.SetRecord(0x46, 0, NetworkEntryRecord(0, '1', "One", "24601"));
  m.SetRecord(0x46, 1, NetworkEntryRecord(1, '1', "Two", "24602"));
  m.SetRecord(0x46, 2, NetworkEntryRecord(2, '1', "Three", "24603"));
  for (uint8_t i = 3; i <= 7; ++i) m.SetRecord(0x46, i, NetworkEntryRecord(i, 0, "", ""));
  for (uint8_t i = 0; i <= 4; ++i) m.SetRecord(0xA3, i, CodeRecord(i, ""));
  m.SetRecord(0xA1, 0, CodeRecord(0, ""));
}

// What the settings pages show, control by control, with the user and network records.
using PageState = std::map<std::string, std::string>;
}  // namespace

class WriteAll : public MessagesGsmTest {
 protected:
  void SetUp() override {
    MessagesGsmTest::SetUp();
    // A read-back slow enough for the read monitor to see it running, as with a module.
    replyDelayMs = 1;
  }

  // Command codes from the last ClearOutputs up to and including the first $41.
  std::vector<uint8_t> WriteCodes() const {
    std::vector<uint8_t> codes;
    for (const auto& [code, arg] : module->Commands()) {
      codes.push_back(code);
      if (code == Monitoring) break;
    }
    return codes;
  }

  void ReadBackDone() {
    ASSERT_TRUE(WaitUntil([this] { return ReadDone() && !form->TestPrepBusy; }));
  }

  PageState Pages() const {
    PageState state;
    TForm1& f = *form;
    for (QWidget* page : std::initializer_list<QWidget*>{f.GprsPage(), f.UsersPage(), f.AdditionalPage(), f.MessagesPage(), f.GsmPage(), f.RemotePage()}) {
      auto key = [](QObject* o) { return o->objectName().toStdString(); };
      for (auto* w : page->findChildren<QLineEdit*>())
        if (!w->objectName().startsWith("qt_")) state[key(w)] = w->text().toStdString();
      for (auto* w : page->findChildren<QPlainTextEdit*>()) state[key(w)] = w->toPlainText().toStdString();
      for (auto* w : page->findChildren<QCheckBox*>()) state[key(w)] = w->isChecked() ? "checked" : "";
      for (auto* w : page->findChildren<QRadioButton*>()) state[key(w)] = w->isChecked() ? "checked" : "";
      for (auto* w : page->findChildren<QComboBox*>()) state[key(w)] = std::to_string(w->currentIndex());
      for (auto* w : page->findChildren<QSpinBox*>()) state[key(w)] = std::to_string(w->value());
    }
    for (int i = 0; i < UserPhoneCount; ++i) {
      const tUserPhone& u = f.UsersPage()->UserPhones[static_cast<size_t>(i)];
      state["user " + std::to_string(i)] = u.Number + " " + std::to_string(u.CR) + " " + std::to_string(u.AdditionalCR);
    }
    for (int n = 0; n < 5; ++n) state["network " + std::to_string(n)] = f.GsmPage()->GetSelectedNetworkCode(n);
    return state;
  }

  // A value of its own on every page, set as a user would; the user shown on the Users
  // page (row 3) is left unstored, so the write's own store must take it.
  void EditEveryPage() {
    TForm1& f = *form;
    f.GprsPage()->ComboBox4->setCurrentIndex(1);
    f.GprsPage()->ComboBox4Change();
    f.GprsPage()->ComboBox1->setCurrentIndex(1);
    f.GprsPage()->ComboBox1Change();
    f.GprsPage()->TntEdit4->setText("rt.server.one");
    f.GprsPage()->TntEdit5->setText("7001");
    f.GprsPage()->TntComboBox2->setCurrentIndex(1);
    f.GprsPage()->TntCheckBox12->setChecked(true);
    f.GprsPage()->TntEdit8->setText("00112233445566778899AABBCCDDEEFF");
    f.GprsPage()->ComboBox2->setCurrentIndex(2);
    f.GprsPage()->ComboBox2Change();
    f.GprsPage()->ComboBox3->setCurrentIndex(0);
    f.GprsPage()->ComboBox3Change();
    f.GprsPage()->TntEdit6->setText("rt.server.two");
    f.GprsPage()->TntEdit7->setText("7002");
    f.GprsPage()->TntCheckBox13->setChecked(true);
    f.GprsPage()->TntEdit9->setText("FFEEDDCCBBAA99887766554433221100");
    f.GprsPage()->TntRadioButton2->setChecked(true);
    f.GprsPage()->Edit6->setText("4321");
    f.GprsPage()->Edit2->setText("rt.apn");
    f.GprsPage()->Edit3->setText("rtuser");
    f.GprsPage()->Edit4->setText("rtpass");
    f.GprsPage()->Edit7->setText("rt.project");
    f.GprsPage()->CheckBox13->setChecked(true);
    f.GprsPage()->SpinEdit3->setValue(300);
    f.GprsPage()->TntCheckBox8->setChecked(true);
    f.GprsPage()->TntEdit3->setText("777");
    f.GprsPage()->TntCheckBox9->setChecked(true);
    f.GprsPage()->TntCheckBox1->setChecked(true);
    f.GprsPage()->TntEdit1->setText("9876");
    f.GprsPage()->SpinEdit4->setValue(12);
    f.UsersPage()->TntCheckBox14->setChecked(true);
    f.UsersPage()->TntEdit10->setText("8080");

    f.UsersPage()->StringGrid1SelectCell(0);
    f.UsersPage()->Edit10->setText("37060000001");
    f.UsersPage()->CheckBox16->setChecked(true);
    f.UsersPage()->StringGrid1SelectCell(3);
    f.UsersPage()->Edit10->setText("37060000004");
    f.UsersPage()->CheckBox5->setChecked(true);
    f.UsersPage()->CheckBox10->setChecked(true);
    f.UsersPage()->CheckBox9->setChecked(true);
    f.UsersPage()->SpinEdit1->setValue(2);

    f.AdditionalPage()->Edit8->setText("RT OWNER");
    f.AdditionalPage()->CheckBox4->setChecked(false);
    f.AdditionalPage()->CheckBox3->setChecked(true);
    f.AdditionalPage()->Edit9->setText("5678");
    f.AdditionalPage()->TntComboBox6->setCurrentIndex(1);
    f.AdditionalPage()->TntComboBox7->setCurrentIndex(2);
    f.AdditionalPage()->TntComboBox8->setCurrentIndex(3);
    f.AdditionalPage()->TntCheckBox22->setChecked(false);
    f.AdditionalPage()->TntCheckBox61->setChecked(true);

    f.RemotePage()->TntCheckBox65->setChecked(true);
    f.RemotePage()->Edit28->setText("rt.remote");
    f.RemotePage()->TntEdit15->setText("9000");
    f.RemotePage()->TntCheckBox67->setChecked(true);
    f.RemotePage()->SpinEdit5->setValue(30);
    f.RemotePage()->TntEdit14->setText("77");
    f.RemotePage()->TntCheckBox68->setChecked(true);
    f.RemotePage()->Edit27->setText("0102030405060708090A0B0C0D0E0F10");

    f.MessagesPage()->SMSEdit(3)->setText("Round trip");
    f.MessagesPage()->Memo2->setPlainText("Memo text");

    f.GsmPage()->TntRadioButton4->setChecked(true);
    f.GsmPage()->VSTGSMNodes->SetChecked(f.GsmPage()->VSTGSMNodes->FindCode("24602"), true);
    f.GsmPage()->TntRadioButton18->setChecked(true);
  }

  // The window read a module that holds records of its own, then that module was swapped
  // for one of Product; returns once the second module has been read.
  void SwapModuleAfterRead(const std::string& Product) {
    StartRead(DefaultSimulatedProduct, [this](SimulatedModule& a) {
      a.SetRecord(0x94, 0, StrToBytes(std::string(FirstSimPin) + "    "));
      a.SetRecord(0x97, 0, Indexed(0, FirstKey));
      a.SetRecord(0x97, 1, Indexed(1, FirstKey));
      tduomenys remote(32, 0);
      remote[0] = 0x0F;
      remote[8] = 60;
      a.SetRecord(0xA5, 0, remote);
      a.SetRecord(0xA6, 0, StrToBytes(std::string(FirstAddress) + std::string(50 - FirstAddress.size(), ' ')));
      a.SetRecord(0xA7, 0, FirstKey);
    });
    ASSERT_EQ(form->GprsPage()->TntEdit1->text(), "4791");
    AttachAnotherModule(Product);
  }

  // The module attached now is pulled out, and one of Product with another serial number
  // plugged in; returns once it has been read.
  void AttachAnotherModule(const std::string& Product) {
    module->Unplug();
    ASSERT_TRUE(WaitUntil([this] { return !form->DeviceLink->FConnected; }));
    SimulatedModule& second = bus->AddModule(Product, "SIM000002");
    second.Unplug();
    module = &second;
    second.Plug();
    AttachedModuleRead();
  }

  // The same module pulled out and plugged in again.
  void ReplugModule() {
    module->Unplug();
    ASSERT_TRUE(WaitUntil([this] { return !form->DeviceLink->FConnected; }));
    module->Plug();
    AttachedModuleRead();
  }

  // The same module reopened after reading from it failed.
  void ReopenAfterReadError() {
    module->ClearOutputs();
    module->FailReadAfterReplies(1);
    form->DeviceLink->RequestConnectionString();
    // The request, then the first of the read that follows the reopening.
    ASSERT_TRUE(WaitUntil([this] {
      const std::vector<uint8_t> codes = CommandCodes();
      return std::count(codes.begin(), codes.end(), 0x80) >= 2;
    }));
    AttachedModuleRead();
  }

  void AttachedModuleRead() {
    ASSERT_TRUE(WaitUntil([this] { return ReadDone() && module->Monitoring(); }));
    ASSERT_TRUE(WaitUntil([this] { return !form->DeviceLink->FWatchdogTimer->isActive(); }));
    Settle(20);
  }

  // The write commands of the last Save with this code.
  std::vector<tduomenys> Written(uint8_t Code) const {
    std::vector<tduomenys> found;
    for (const tduomenys& w : WriteReports())
      if (w[1] == Code) found.push_back(w);
    return found;
  }

  void Save() {
    module->ClearOutputs();
    form->Button1->click();
  }

  // The record bytes a write command carries.
  static tduomenys Payload(const tduomenys& Report, size_t Size) {
    return tduomenys(Report.begin() + 2, Report.begin() + 2 + static_cast<std::ptrdiff_t>(Size));
  }

  // The write commands of the last Save, with their payloads.
  std::vector<tduomenys> WriteReports() const {
    std::vector<tduomenys> reports;
    for (const tduomenys& r : module->Outputs()) {
      if (r.size() > 1 && r[1] == Monitoring) break;
      reports.push_back(r);
    }
    return reports;
  }

  static bool Holds(const tduomenys& Report, const tduomenys& Part) {
    return std::search(Report.begin(), Report.end(), Part.begin(), Part.end()) != Report.end();
  }

  static constexpr std::string_view FirstSimPin = "4791";
  static constexpr std::string_view FirstAddress = "first.module.example:7070";
  const tduomenys FirstKey = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18,
                              0x29, 0x3A, 0x4B, 0x5C, 0x6D, 0x7E, 0x8F, 0x90};

  void RoundTrip(const std::string& Product) {
    StartRead(Product, SeedNetworks);
    EditEveryPage();
    const PageState edited = Pages();
    module->ClearOutputs();
    form->Button1->click();
    ReadBackDone();
    const PageState readBack = Pages();
    for (const auto& [control, value] : edited)
      if (control != "user 3") {
        EXPECT_EQ(readBack.at(control), value) << control;
      }
    // The records themselves, as the module keeps them.
    EXPECT_EQ(module->Record(0x81, 0), StrToBytes("rt.apn" + std::string(44, ' ')));
    EXPECT_EQ(module->Record(0x80, 0), StrToBytes("rt.server.one:7001" + std::string(32, ' ')));
    EXPECT_EQ(module->Record(0x8B, 0), UserRecord(0, form->UsersPage()->UserPhones[0].CR, "37060000001"));
    EXPECT_EQ(module->Record(0x8B, 3), UserRecord(3, form->UsersPage()->UserPhones[3].CR, "37060000004"));
    EXPECT_NE(form->UsersPage()->UserPhones[3].CR, 0);
  }
};

TEST_F(WriteAll, CommandsFollowKindAndFirmware) {
  const std::vector<uint8_t> noNetwork;
  const std::vector<uint8_t> priorityList = {0x23, 0x23, 0x23, 0x23, 0x23};
  struct Case {
    const char* Product;
    bool UserExtras;  // $16 after each $0B, $15, and the two gated accessory messages
    std::vector<uint8_t> Security, Remote, Network, Radio;
  } cases[] = {
      {"RUX2 v.2000", false, {}, {}, noNetwork, {}},
      {"RUX2 v.2001", true, {}, {}, noNetwork, {}},
      // This kind never reads its keys and alarm-server record back: they stay as the module holds them.
      {"RUX2 v.2020", true, {0x0F}, {}, noNetwork, {}},
      {"RUX6 v.2015", true, {0x17, 0x17, 0x0F, 0x18}, {}, priorityList, {}},
      {"RUX6 v.3001", true, {0x17, 0x17, 0x0F, 0x18}, {0x25, 0x26, 0x27}, priorityList, {}},
      {"RUX6G v.141b", true, {0x17, 0x17, 0x0F, 0x18}, {0x25, 0x26, 0x27}, {0x21}, {}},
      {"RUX6G v.141c", true, {0x17, 0x17, 0x0F, 0x18}, {0x25, 0x26, 0x27}, {0x21}, {0x28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Product);
    StartRead(c.Product);
    module->ClearOutputs();
    form->Button1->click();

    std::vector<uint8_t> expected = SettingsHead;
    for (int i = 0; i < UserPhoneCount; ++i) {
      expected.push_back(0x0B);
      if (c.UserExtras) expected.push_back(0x16);
    }
    expected.push_back(0x0C);
    if (c.UserExtras) expected.push_back(0x15);
    for (const auto* part : {&c.Security, &c.Remote, &c.Network, &c.Radio})
      expected.insert(expected.end(), part->begin(), part->end());
    const std::vector<uint8_t> tail = SmsTail(c.UserExtras);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(WriteCodes(), expected);

    // Then everything is read back, ending with the monitoring command again.
    ReadBackDone();
    const std::vector<uint8_t> all = CommandCodes();
    ASSERT_GT(all.size(), expected.size());
    EXPECT_EQ(all[expected.size()], 0x80);
    EXPECT_EQ(all.back(), Monitoring);
    form.reset();
    busy.reset();
  }
}

// Every record the write sends is one the attached module gave when read; the first
// module's never reach it.
TEST_F(WriteAll, RecordsAnotherModuleLeftOnThePagesAreNotWritten) {
  struct Case {
    const char* Product;
    std::vector<uint8_t> Held;  // passes its gate, but the module never gives it back
  } cases[] = {
      {"RUX2 v.1133", {0x14}},
      {"RUX2 v.1134", {0x14}},
      {"RUX2 v.1135", {}},
      {"RUX2 v.2020", {0x17, 0x18}},
      {"RUX6 v.2016", {0x25, 0x26, 0x27}},
      {"RUX6 v.3000", {0x25, 0x26, 0x27}},
      {"RUX6 v.3001", {}},
      {"RUX6G v.141b", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Product);
    SwapModuleAfterRead(c.Product);
    std::set<uint8_t> given;
    for (const auto& [code, arg] : module->Commands()) given.insert(code);
    module->ClearOutputs();
    form->Button1->click();

    const std::vector<tduomenys> writes = WriteReports();
    ASSERT_FALSE(writes.empty());
    for (const tduomenys& w : writes) {
      const uint8_t code = w[1];
      EXPECT_TRUE(given.count(code | 0x80)) << "sent $" << std::hex << int(code);
      EXPECT_FALSE(Holds(w, StrToBytes(std::string(FirstSimPin)))) << std::hex << int(code);
      EXPECT_FALSE(Holds(w, FirstKey)) << std::hex << int(code);
      EXPECT_FALSE(Holds(w, StrToBytes("first.module"))) << std::hex << int(code);
    }
    for (uint8_t held : c.Held)
      EXPECT_TRUE(std::none_of(writes.begin(), writes.end(), [held](const tduomenys& w) { return w[1] == held; }));
    ReadBackDone();
    form.reset();
    busy.reset();
  }
}

// What the user sets on the page is the user's: it goes out, and the defaults go out
// after "Set default", in place of the first module's records.
TEST_F(WriteAll, RecordsSetOnThePageSinceTheAttachAreWritten) {
  struct Case {
    const char* Product;
    std::function<void(TForm1&)> Type;
    std::vector<uint8_t> Sent, Held;
  } cases[] = {
      {"RUX2 v.1133",
       [](TForm1& f) {
         if (!f.GprsPage()->TntCheckBox1->isChecked()) f.GprsPage()->TntCheckBox1->click();
         f.GprsPage()->TntEdit1->clear();
         QTest::keyClicks(f.GprsPage()->TntEdit1, "2580");
       },
       {0x14}, {}},
      {"RUX2 v.2020",
       [](TForm1& f) {
         f.GprsPage()->ComboBox4->setCurrentIndex(1);
         f.GprsPage()->ComboBox4Change();
         f.GprsPage()->Edit2->setText("apn");
         if (!f.GprsPage()->TntCheckBox12->isChecked()) f.GprsPage()->TntCheckBox12->click();
         f.GprsPage()->TntEdit8->clear();
         QTest::keyClicks(f.GprsPage()->TntEdit8, "00112233445566778899AABBCCDDEEFF");
       },
       {0x17}, {}},  // the first key only: the second is not the user's
      // The remote server page goes out whole, whichever of its controls was changed.
      {"RUX6 v.2016", [](TForm1& f) { QTest::keyClicks(f.RemotePage()->TntEdit15, "1"); }, {0x25, 0x26, 0x27}, {}},
      {"RUX6 v.2016", [](TForm1& f) { f.RemotePage()->TntCheckBox67->click(); }, {0x25, 0x26, 0x27}, {}},
  };
  auto count = [](const std::vector<tduomenys>& Writes, uint8_t Code) {
    return std::count_if(Writes.begin(), Writes.end(), [Code](const tduomenys& w) { return w[1] == Code; });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Product);
    SwapModuleAfterRead(c.Product);
    c.Type(*form);
    module->ClearOutputs();
    form->Button1->click();
    const std::vector<tduomenys> writes = WriteReports();
    for (uint8_t code : c.Sent) EXPECT_EQ(count(writes, code), 1) << std::hex << int(code);
    for (uint8_t code : c.Held) EXPECT_EQ(count(writes, code), 0) << std::hex << int(code);
    ReadBackDone();
    form.reset();
    busy.reset();
  }

  SwapModuleAfterRead("RUX6 v.2016");
  dialogs.messageAnswers.push_back(dlg::Yes);
  module->ClearOutputs();
  form->Button11->click();
  std::vector<tduomenys> writes;
  for (const tduomenys& w : module->Outputs())
    if (w[1] >= 0x25 && w[1] <= 0x27) writes.push_back(w);
  ASSERT_EQ(writes.size(), 3u);
  for (const tduomenys& w : writes) {
    EXPECT_FALSE(Holds(w, FirstKey));
    EXPECT_FALSE(Holds(w, StrToBytes("first.module")));
  }
  EXPECT_EQ(form->RemotePage()->Edit28->text(), "");
  ReadBackDone();
}

TEST_F(WriteAll, IndexedCommandsCountUpAndKeysGoOutBackToBack) {
  StartRead("RUX6G v.141c");
  // Which commands went out between two turns of the event loop, and what the windows showed.
  std::vector<std::vector<std::pair<uint8_t, uint8_t>>> batches;
  std::vector<QString> busyTexts;
  bool mainWindowEnabled = false;
  size_t seen = 0;
  auto takeCommands = [&] {
    const auto commands = module->Commands();
    if (commands.size() > seen) batches.emplace_back(commands.begin() + static_cast<std::ptrdiff_t>(seen), commands.end());
    seen = commands.size();
  };
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    takeCommands();
    if (busy->isVisible() && (busyTexts.empty() || busyTexts.back() != busy->Label1->text()))
      busyTexts.push_back(busy->Label1->text());
    mainWindowEnabled = mainWindowEnabled || form->isEnabled();
  });
  module->ClearOutputs();
  watch.start();
  ASSERT_TRUE(form->WriteAllSettings());
  watch.stop();
  takeCommands();

  EXPECT_EQ(busyTexts, std::vector<QString>{"Default 47"});
  EXPECT_FALSE(mainWindowEnabled);
  EXPECT_FALSE(busy->isVisible());
  EXPECT_TRUE(form->isEnabled());

  std::vector<std::vector<uint8_t>> together;
  std::vector<std::pair<uint8_t, uint8_t>> indexed;
  for (const auto& batch : batches) {
    std::vector<uint8_t> codes;
    for (const auto& command : batch) {
      codes.push_back(command.first);
      if (command.first == 0x0B || command.first == 0x16 || command.first == 0x17) indexed.push_back(command);
    }
    if (codes.size() > 1) together.push_back(codes);
  }
  // No pause between the two keys nor after $28: what follows each goes out with it.
  EXPECT_EQ(together, (std::vector<std::vector<uint8_t>>{{0x17, 0x17, 0x0F}, {0x28, 0x0D}}));
  using Commands = std::vector<std::pair<uint8_t, uint8_t>>;
  EXPECT_EQ(indexed, (Commands{{0x0B, 0}, {0x16, 0}, {0x0B, 1}, {0x16, 1}, {0x0B, 2}, {0x16, 2}, {0x0B, 3}, {0x16, 3},
                               {0x0B, 4}, {0x16, 4}, {0x17, 0}, {0x17, 1}}));
}

TEST_F(WriteAll, ModuleStoresWhatEveryPageShowsOnAKindOneModule) { RoundTrip("RUX6 v.3001"); }

TEST_F(WriteAll, ModuleStoresWhatEveryPageShowsOnAKindTwoModule) { RoundTrip("RUX6G v.141c"); }

TEST_F(WriteAll, UsedChannelWithoutApnIsRefused) {
  StartRead("RUX6G v.141c");
  for (int channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    form->GprsPage()->ComboBox4->setCurrentIndex(channel == 0 ? 1 : 0);
    form->GprsPage()->ComboBox2->setCurrentIndex(channel == 1 ? 1 : 0);
    form->GprsPage()->Edit2->clear();
    form->GprsPage()->TntEdit4->setText("typed.server");
    module->ClearOutputs();
    dialogs.shown.clear();
    form->Button1->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Error);
    EXPECT_EQ(dialogs.shown[0].text, "Default 43");
    EXPECT_TRUE(module->Commands().empty());
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->GprsPage()->TntEdit4->text(), "typed.server");
  }

  // With neither channel used an empty APN is written as it is.
  form->GprsPage()->ComboBox4->setCurrentIndex(0);
  form->GprsPage()->ComboBox2->setCurrentIndex(0);
  dialogs.shown.clear();
  form->Button1->click();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(WriteCodes().back(), Monitoring);
  ReadBackDone();
  EXPECT_EQ(module->Record(0x81, 0), tduomenys(50, ' '));
}

TEST_F(WriteAll, KeyThatIsNoHexNumberStopsTheWriteAtItsCommand) {
  struct Case {
    const char* Name;
    std::function<void(TForm1&)> Spoil;
    const char* Error;
    uint8_t LastSent;
  } cases[] = {
      {"channel 1 key", [](TForm1& f) { f.GprsPage()->TntEdit8->setText("00GG"); }, "Ne HEX GG", 0x15},
      {"channel 2 key", [](TForm1& f) { f.GprsPage()->TntEdit9->setText("0011G2"); }, "Ne HEX G2", 0x17},
      {"remote server key", [](TForm1& f) { f.RemotePage()->Edit27->setText("0Z"); }, "Ne HEX 0Z", 0x26},
  };
  StartRead("RUX6G v.141c");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    form->GprsPage()->TntEdit8->clear();
    form->GprsPage()->TntEdit9->clear();
    form->RemotePage()->Edit27->clear();
    c.Spoil(*form);
    module->ClearOutputs();
    dialogs.shown.clear();
    form->Button1->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Error);
    EXPECT_EQ(dialogs.shown[0].text, c.Error);
    const std::vector<uint8_t> sent = CommandCodes();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), c.LastSent);
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_FALSE(busy->isVisible());
    EXPECT_TRUE(form->isEnabled());
    Settle(30);
    EXPECT_EQ(CommandCodes().size(), sent.size()) << "nothing follows, no read-back";
  }
}

TEST_F(WriteAll, NothingHappensWhileAReadRuns) {
  StartRead("RUX6G v.141c");
  form->UsersPage()->StringGrid1SelectCell(2);
  form->UsersPage()->Edit10->setText("37069999999");
  form->DeviceLink->FReadingAll = true;
  module->ClearOutputs();

  EXPECT_FALSE(form->WriteAllSettings());
  form->Button1->click();
  form->Button11->click();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(module->Commands().empty());
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "37069999999");

  // Testing still resets the pages (and deletes the control users) but writes nothing else.
  dialogs.inputAnswers.push_back(QString("37060000000"));
  form->LogPage()->Button14->click();
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "");
  EXPECT_EQ(CommandCodes(), (std::vector<uint8_t>{0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x41}));
  EXPECT_FALSE(form->Timer2->isActive());
  form->DeviceLink->FReadingAll = false;
}

TEST_F(WriteAll, SaveWithoutAModuleSendsNothingAndEnablesTheWindow) {
  Start(false);
  ASSERT_TRUE(form->WriteAllSettings());
  form->Button1->click();
  ASSERT_TRUE(WaitUntil([this] { return !form->Timer2->isActive(); }));
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(busy->isVisible());
}

TEST_F(WriteAll, SetDefaultAsksThenResetsEveryPageAndSaves) {
  StartRead("RUX6 v.3001", SeedNetworks);
  EditEveryPage();
  module->ClearOutputs();
  dialogs.messageAnswers.push_back(dlg::No);
  form->Button11->click();
  EXPECT_TRUE(module->Commands().empty());
  EXPECT_EQ(form->GprsPage()->Edit2->text(), "rt.apn");

  dialogs.messageAnswers.push_back(dlg::Yes);
  dialogs.shown.clear();
  form->Button11->click();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Confirmation);
  EXPECT_EQ(dialogs.shown[0].text, "Default 27");
  EXPECT_EQ(dialogs.shown[0].buttons, unsigned(dlg::Yes | dlg::No));

  // The reset deletes the control users and returns to monitoring before the write starts.
  const std::vector<std::pair<uint8_t, uint8_t>> commands = module->Commands();
  ASSERT_GT(commands.size(), 11u);
  for (uint8_t i = 0; i < 10; ++i) EXPECT_EQ(commands[i], std::make_pair(uint8_t{0x22}, i));
  EXPECT_EQ(commands[10].first, Monitoring);
  EXPECT_EQ(commands[11].first, 0x00);
  ReadBackDone();

  TForm1& f = *form;
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{f.GprsPage()->Edit2, f.GprsPage()->Edit3, f.GprsPage()->Edit4, f.GprsPage()->Edit6, f.GprsPage()->Edit7,
                                                          f.AdditionalPage()->Edit8, f.GprsPage()->TntEdit4, f.GprsPage()->TntEdit5,
                                                          f.GprsPage()->TntEdit6, f.GprsPage()->TntEdit7})
    EXPECT_EQ(edit->text(), "") << edit->objectName().toStdString();
  EXPECT_EQ(f.GprsPage()->ComboBox4->currentIndex(), 0);
  EXPECT_EQ(f.GprsPage()->ComboBox2->currentIndex(), 0);
  EXPECT_EQ(f.GprsPage()->TntEdit3->text(), "602");
  EXPECT_FALSE(f.GprsPage()->TntCheckBox8->isChecked());
  EXPECT_EQ(f.GprsPage()->SpinEdit3->value(), 600);
  EXPECT_EQ(f.GprsPage()->SpinEdit4->value(), 6);
  EXPECT_TRUE(f.GprsPage()->TntRadioButton1->isChecked());
  EXPECT_EQ(f.GprsPage()->TntComboBox2->currentText(), "TCP");
  EXPECT_FALSE(f.AdditionalPage()->CheckBox3->isChecked());
  EXPECT_TRUE(f.AdditionalPage()->CheckBox4->isChecked());
  EXPECT_EQ(f.UsersPage()->SpinEdit1->value(), 3);
  EXPECT_TRUE(f.UsersPage()->TntCheckBox2->isChecked());
  EXPECT_FALSE(f.UsersPage()->CheckBox10->isChecked());
  for (const tUserPhone& user : f.UsersPage()->UserPhones) EXPECT_EQ(user.Number, "");
  EXPECT_EQ(f.AdditionalPage()->TntComboBox6->currentIndex(), 0);
  EXPECT_TRUE(f.AdditionalPage()->TntCheckBox22->isChecked());
  EXPECT_FALSE(f.AdditionalPage()->TntCheckBox61->isChecked());
  EXPECT_TRUE(f.GsmPage()->TntRadioButton3->isChecked());
  EXPECT_EQ(f.MessagesPage()->SMSEdit(3)->text().toStdString(), "Default " + std::to_string(SmsSlots[2].DefaultPhrase));
  for (int row = 0; row < TCPUserRows; ++row) EXPECT_EQ(f.AdditionalPage()->VST5Texts[static_cast<size_t>(row)], "");

  // And the module holds the defaults.
  EXPECT_EQ(module->Record(0x81, 0), tduomenys(50, ' '));
  EXPECT_EQ(module->Record(0x94, 0), StrToBytes(std::string(8, ' ')));
  for (uint8_t i = 0; i < UserPhoneCount; ++i) EXPECT_EQ(module->Record(0x8B, i), UserRecord(i, 0, ""));
}

TEST_F(WriteAll, ResetDeletesOnlyFiveControlUsersOnOldKindZeroModules) {
  StartRead("RUX2 v.150");
  module->ClearOutputs();
  form->ResetFormToDefaults();
  EXPECT_EQ(CommandCodes(), (std::vector<uint8_t>{0x22, 0x22, 0x22, 0x22, 0x22, 0x41}));
  EXPECT_TRUE(form->TestPrepBusy) << "the read-back that follows clears it";
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(WriteAll, TestingWritesTheTestNumberAsUserOne) {
  WriteSettings("PhoneNumber=37061234567\n");
  StartRead("RUX6G v.141c");
  struct Case {
    std::optional<QString> Typed;
    std::string Number;  // user 1 in the module afterwards; nothing: no write
    uint8_t Flags;
  } cases[] = {
      {QString("37060000000"), "37060000000", 0x43},
      {QString("3706000000012345678"), "370600000001234", 0x43},
      {QString(""), "", 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Number);
    form->UsersPage()->StringGrid1SelectCell(3);
    form->UsersPage()->Edit10->setText("37069999999");
    dialogs.inputAnswers.push_back(c.Typed);
    dialogs.shown.clear();
    form->LogPage()->Button14->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "Enter testing number");
    EXPECT_EQ(dialogs.shown[0].text, "Number (e.g: 37060000000)");
    EXPECT_TRUE(form->TestPrepBusy);
    ReadBackDone();
    EXPECT_EQ(Setting("PhoneNumber"), c.Typed->toStdString());
    EXPECT_EQ(module->Record(0x8B, 0), UserRecord(0, c.Flags, c.Number));
    EXPECT_EQ(module->Record(0x96, 0), tduomenys({0, 0}));
    EXPECT_EQ(module->Record(0x8B, 3), UserRecord(3, 0, ""));
    EXPECT_EQ(form->UsersPage()->UserPhones[0].Number, c.Number);
  }
}

TEST_F(WriteAll, TestingOffersTheLastNumberAndCancelChangesNothing) {
  WriteSettings("PhoneNumber=37061234567\n");
  StartRead("RUX6G v.141c");
  form->GprsPage()->Edit2->setText("kept.apn");
  form->UsersPage()->StringGrid1SelectCell(2);
  form->UsersPage()->Edit10->setText("37069999999");
  module->ClearOutputs();
  dialogs.inputAnswers.push_back(std::nullopt);
  form->LogPage()->Button14->click();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].what, ScriptedDialogs::Shown::What::Input);
  EXPECT_FALSE(dialogs.shown[0].masked);
  EXPECT_FALSE(form->TestPrepBusy);
  EXPECT_EQ(form->GprsPage()->Edit2->text(), "kept.apn") << "the pages keep the user's input";
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "37069999999");
  Settle(30);
  EXPECT_TRUE(module->Commands().empty()) << "nothing is sent";
  EXPECT_FALSE(form->Timer2->isActive());
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(Setting("PhoneNumber"), "37061234567");
}

// The module pulled out during Save: the user is told that not all settings were saved
// and which pages were not (or not for certain) sent; nothing is read back and the
// pages keep what the user typed.
TEST_F(WriteAll, UnpluggingDuringSaveSaysWhichPagesWereNotSaved) {
  struct Case {
    size_t commands;     // taken before the module is pulled out
    const char* unsent;  // a page named as not sent
    const char* sent;    // a page sent whole, not named
  } cases[] = {{1, "GPRS Reporting", "Remote server, Remote server"}, {30, "Remote server", "Users"}};
  for (const auto& [commands, unsent, sent] : cases) {
    SCOPED_TRACE(commands);
    StartRead("RUX6G v.141c");
    form->GprsPage()->Edit2->setText("new.apn");
    module->ClearOutputs();
    dialogs.shown.clear();
    SaveUnpluggingAfterCommands(commands);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Error);
    const QString text = dialogs.shown[0].text;
    EXPECT_TRUE(text.contains("not all settings were saved")) << text.toStdString();
    EXPECT_TRUE(text.contains("Messages")) << text.toStdString();  // the last page is never sent
    EXPECT_TRUE(text.contains(unsent)) << text.toStdString();
    EXPECT_FALSE(text.contains(sent)) << text.toStdString();
    EXPECT_FALSE(form->DeviceLink->FConnected);
    const std::vector<uint8_t> codes = CommandCodes();
    EXPECT_TRUE(codes.empty() || codes.back() != Monitoring) << "the closing command never arrived";
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(busy->isVisible());
    EXPECT_EQ(form->GprsPage()->Edit2->text(), "new.apn");
    busy.reset();
    form.reset();
  }
}

TEST_F(WriteAll, TestingInProductionTakesTheListedNumber) {
  StartRead("RUX6G v.141c");
  form->LogPage()->TntComboBox1->clear();
  form->LogPage()->TntComboBox1->addItems({"37060000011", "37060000022"});
  form->LogPage()->TntComboBox1->setCurrentIndex(0);
  form->ProductionMode = true;
  form->LogPage()->Button14->click();
  EXPECT_TRUE(dialogs.shown.empty());
  ReadBackDone();
  EXPECT_EQ(form->UsersPage()->UserPhones[0].Number, "37060000011");
  EXPECT_EQ(form->UsersPage()->UserPhones[0].CR, 0x43);
}

// The network chosen on the page is the one the module keeps: the read-back after Save
// shows it, and a second Save without edits writes it again. Every module here also
// answers for its priority slots, whose first one still names the network it was seeded
// with (24601); a module without a priority list neither uses nor changes them.
TEST_F(WriteAll, ChosenNetworkSurvivesSaveReadBackAndASecondSave) {
  struct Case {
    const char* Product;
    std::vector<std::string> Chosen;  // empty: "Auto"
  } cases[] = {
      {"RUX6 v.1033", {"24602"}},  {"RUX6 v.2012", {"24603"}},          {"RUX6G v.141b", {"24602"}},
      {"RUX6G v.141c", {"24602"}}, {"RUX6G v.141c", {}},                {"RUX6 v.2013", {"24602", "24603"}},
      {"RUX6 v.3001", {"24603"}},  {"RUX6 v.3001", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Product + std::string(c.Chosen.empty() ? " Auto" : " " + c.Chosen[0]));
    StartRead(c.Product);
    TGsmPage& page = *form->GsmPage();
    ASSERT_EQ(page.VSTGSMNodes->CheckedCodes(), std::vector<std::string>{"24601"});
    if (c.Chosen.empty()) {
      page.TntRadioButton3->click();
    } else {
      page.TntRadioButton4->click();
      for (int row = 0; row < page.VSTGSMNodes->rowCount(); ++row) {
        const bool chosen = std::count(c.Chosen.begin(), c.Chosen.end(), page.VSTGSMNodes->Node(row).Code) > 0;
        page.VSTGSMNodes->setData(page.VSTGSMNodes->index(row), chosen ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
      }
    }
    for (int save = 1; save <= 2; ++save) {
      SCOPED_TRACE(save);
      Save();
      std::vector<std::string> sent;
      for (uint8_t code : {0x21, 0x23})
        for (const tduomenys& w : Written(code))
          if (w[3] != 0) sent.push_back(ReportText(w, 3, 5));
      EXPECT_EQ(sent, c.Chosen);
      ReadBackDone();
      EXPECT_EQ(page.VSTGSMNodes->CheckedCodes(), c.Chosen);
      EXPECT_EQ(page.TntRadioButton3->isChecked(), c.Chosen.empty());
    }
    form.reset();
    busy.reset();
  }
}

// What the user typed for a record the module never reads back stays the user's while
// the same module comes and goes (pulled out, or reopened after a read error): the page
// shows it and Save sends it. A module with another serial number is shown the defaults
// in its place, and Save sends nothing for the record.
TEST_F(WriteAll, TypedRecordsStayWithTheSameModuleOnly) {
  struct Case {
    const char* Product;
    QLineEdit* (*Edit)(TForm1&);
    std::function<void(TForm1&)> Unlock;  // makes the edit take typing
    const char* Typed;
    const char* Default;
    uint8_t Command;
    tduomenys Sent;  // the start of the record that carries the typed value
  } cases[] = {
      {"RUX2 v.1133", [](TForm1& f) { return f.GprsPage()->TntEdit1; },
       [](TForm1& f) {
         if (!f.GprsPage()->TntCheckBox1->isChecked()) f.GprsPage()->TntCheckBox1->click();
       },
       "2580", "        ", 0x14, StrToBytes("2580")},
      {"RUX2 v.2020", [](TForm1& f) { return f.GprsPage()->TntEdit8; },
       [](TForm1& f) {
         f.GprsPage()->ComboBox4->setCurrentIndex(1);
         f.GprsPage()->ComboBox4Change();
         f.GprsPage()->Edit2->setText("apn");
       },
       "00112233445566778899AABBCCDDEEFF", "", 0x17,
       {0x00, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
      {"RUX6 v.2016", [](TForm1& f) { return f.RemotePage()->Edit28; }, [](TForm1&) {}, "typed.remote", "", 0x26,
       StrToBytes("typed.remote")},
  };
  for (const Case& c : cases) {
    for (bool readError : {false, true}) {
      SCOPED_TRACE(c.Product + std::string(readError ? ", reopened after a read error" : ", plugged in again"));
      StartRead(c.Product);
      c.Unlock(*form);
      QLineEdit* edit = c.Edit(*form);
      edit->clear();
      QTest::keyClicks(edit, c.Typed);
      if (readError)
        ReopenAfterReadError();
      else
        ReplugModule();
      EXPECT_EQ(edit->text(), c.Typed);
      Save();
      const std::vector<tduomenys> sent = Written(c.Command);
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(Payload(sent[0], c.Sent.size()), c.Sent);
      ReadBackDone();

      AttachAnotherModule(c.Product);
      EXPECT_EQ(edit->text(), c.Default);
      Save();
      EXPECT_TRUE(Written(c.Command).empty());
      ReadBackDone();
      form.reset();
      busy.reset();
    }
  }
}

// The alarm-server record of one module never reaches another. A module that does not
// read it back is shown the defaults and is sent no record until an option is set; then
// the bits no page shows go out as zeros, and keep going out while that module comes back.
TEST_F(WriteAll, AlarmServerRecordStaysWithItsModule) {
  StartRead(DefaultSimulatedProduct);  // its record: bytes 1 to 16
  TAdditionalPage& page = *form->AdditionalPage();
  ASSERT_TRUE(page.TntCheckBox61->isChecked());
  ASSERT_EQ(page.TntComboBox7->currentIndex(), 2);

  AttachAnotherModule("RUX2 v.2020");
  EXPECT_FALSE(page.TntCheckBox61->isChecked());
  EXPECT_EQ(page.TntComboBox7->currentIndex(), 0);
  EXPECT_TRUE(page.TntCheckBox22->isChecked());
  Save();
  EXPECT_TRUE(Written(0x18).empty());
  ReadBackDone();

  page.TntCheckBox61->click();
  tduomenys expected(AlarmRecordSize, 0);
  expected[6] = 0x03;   // zone names, event log saved
  expected[7] = 0x80;   // user names
  expected[13] = 0x02;  // control through the service
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Save();
    const std::vector<tduomenys> sent = Written(0x18);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Payload(sent[0], AlarmRecordSize), expected);
    ReadBackDone();
    ReplugModule();
    EXPECT_TRUE(page.TntCheckBox61->isChecked());
  }
}

// Ticking "Use encryption" for a module that does not read the remote server back sends
// the whole page: the switch, the address shown (none) and the key shown.
TEST_F(WriteAll, RemoteServerPageGoesOutWhole) {
  SwapModuleAfterRead("RUX6 v.3000");
  TRemotePage& page = *form->RemotePage();
  EXPECT_EQ(page.Edit28->text(), "");
  EXPECT_EQ(page.Edit27->text().toStdString(), RemoteServerDefaultKey());
  EXPECT_FALSE(page.TntCheckBox68->isChecked());
  page.TntCheckBox68->click();
  Save();
  const std::vector<tduomenys> settings = Written(0x25), address = Written(0x26), key = Written(0x27);
  ASSERT_EQ(settings.size(), 1u);
  ASSERT_EQ(address.size(), 1u);
  ASSERT_EQ(key.size(), 1u);
  EXPECT_EQ(settings[0][2], 0x0C);  // report events (a default), use encryption
  EXPECT_EQ(Payload(address[0], 50), tduomenys(50, 0));
  EXPECT_EQ(Payload(key[0], 16), HexToBytes(RemoteServerDefaultKey()));
  ReadBackDone();
}
