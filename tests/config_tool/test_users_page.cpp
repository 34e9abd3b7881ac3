// The Users page against the simulated module: filling from the module's store,
// editing, storing, deleting, and what a write sends.
#include "MainWindowFixture.h"

#include "UsersGridModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <set>

namespace {

// A default SeedUser, an empty number with zero flags, fills every slot past the given list.
struct SeedUser {
  std::string number;
  uint8_t cr = 0, additional = 0;
};

// Layout: index, CR byte, then the number padded with spaces to UserNumberLength; "4444" becomes
// its four digits followed by spaces.
tduomenys UserRecord(uint8_t idx, uint8_t cr, const std::string& number) {
  tduomenys record{idx, cr};
  for (size_t i = 0; i < UserNumberLength; ++i) record.push_back(i < number.size() ? number[i] : ' ');
  return record;
}

// Most significant byte first: 0x80000000 gives {0x80, 0, 0, 0}.
tduomenys Word32(uint32_t w) {
  return {static_cast<uint8_t>(w >> 24), static_cast<uint8_t>(w >> 16), static_cast<uint8_t>(w >> 8),
          static_cast<uint8_t>(w)};
}

// Controls that the gate (0, 2001) takes away from older modules.
constexpr const char* Gated2001[] = {"TntCheckBox4", "TntCheckBox5", "TntCheckBox6",
                                     "TntCheckBox7", "TntCheckBox10", "TntCheckBox11"};

class UsersPage : public MainWindowTest {
 protected:
  // Starts the window on a module holding these users and SMS/PSTN word, and reads all.
  void StartWithUsers(const std::vector<SeedUser>& users, uint32_t word = 0,
                      const std::string& product = DefaultSimulatedProduct) {
    // Record 0x8B gets each user's index, CR and number, 0x96 its additional CR, and 0x8C slot 0
    // the SMS/PSTN word, for all UserPhoneCount users.
    Start(true, product, [&](SimulatedModule& m) {
      for (uint8_t i = 0; i < UserPhoneCount; ++i) {
        const SeedUser u = i < users.size() ? users[i] : SeedUser{};
        m.SetRecord(0x8B, i, UserRecord(i, u.cr, u.number));
        m.SetRecord(0x96, i, {i, u.additional});
      }
      m.SetRecord(0x8C, 0, Word32(word));
    });
    // Waiting for the watchdog too keeps its extra $41 out of later command counts.
    ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
    WaitForTheWatchdog();
    form->PC1->setCurrentWidget(form->UsersPage());
  }

  QCheckBox* Box(std::string_view name) {
    // The name is passed with its length, so a string_view that does not end in a null still finds
    // its box.
    return form->UsersPage()->findChild<QCheckBox*>(QString::fromLatin1(name.data(), name.size()));
  }

  std::set<std::string> CheckedFlagBoxes() {
    std::set<std::string> checked;
    // Only UserFlagBits entries with a negative Item are looked up as check boxes.
    for (const UserFlagBit& bit : UserFlagBits)
      if (bit.Item < 0 && Box(bit.Control)->isChecked()) checked.insert(std::string(bit.Control));
    return checked;
  }

  // A click on the grid row, as the user picks it.
  void PickRow(int row) {
    QTableView* grid = form->UsersPage()->StringGrid1;
    // Clicks the centre of the number cell in column 1, so the grid's own click handling stores
    // the shown user before the new row is shown.
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }

  void ReadAgain() {
    form->TntButton7Click();
    // Waiting first for FReadingAll to turn on keeps the next wait from passing on the previous
    // read's finished state.
    ASSERT_TRUE(WaitUntil([&] { return form->DeviceLink->FReadingAll; }));
    ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
    WaitForTheWatchdog();
  }

  // The read's watchdog sends $41 once more after the read; commands are counted after it.
  void WaitForTheWatchdog() {
    ASSERT_TRUE(WaitUntil([&] { return !form->DeviceLink->FWatchdogTimer->isActive(); }));
    Settle(10);
  }

  // What Save sends for this page.
  void WriteUsersPage() {
    // Stores the shown row first, so edits never stored still go out, then sends every user and
    // the SMS/PSTN word.
    form->UsersPage()->Button6Click();
    form->UsersPage()->SendUserPhones();
    form->DeviceLink->WriteSMSPSTNCR(form->UsersPage()->BuildSMSPSTNCR());
    Settle(20);
  }

  // The channel 1 use list of the GPRS Reporting page; a stand-in while that page has none.
  QComboBox* Channel1Use() {
    // When no ComboBox4 exists, one is made under the GPRS page with two items; later findChild
    // calls then find the same box.
    auto* use = form->findChild<QComboBox*>(QStringLiteral("ComboBox4"));
    if (!use) {
      use = new QComboBox(form->GprsPage());
      use->setObjectName(QStringLiteral("ComboBox4"));
      use->addItems({QStringLiteral("Not used"), QStringLiteral("Used")});
    }
    return use;
  }

  // What the firmware gates do for a module that fails (0, 2001).
  void MarkGated2001() {
    // Each gated box is disabled and tagged 1, and TntPanel2 is hidden and tagged 1, as the gates
    // leave them.
    for (const char* name : Gated2001) {
      Box(name)->setEnabled(false);
      Box(name)->setProperty("Tag", 1);
    }
    form->UsersPage()->TntPanel2->hide();
    form->UsersPage()->TntPanel2->setProperty("Tag", 1);
  }
};

TEST_F(UsersPage, ReadFillsGridRecordAndWord) {
  // User 0 has CR 0x43 and additional CR 0x03; the word holds bit 31, 3 in bits 19-20 and 2 in
  // bits 16-18.
  StartWithUsers({{"37060000001", 0x43, 0x03}, {"37060000002", 0x80, 0x00}, {}, {"4444", 0, 0}, {"55555", 0, 0}},
                 0x80000000u | (3u << 19) | (2u << 16));
  UsersGridModel& grid = *form->UsersPage()->UsersGrid;
  const char* numbers[] = {"37060000001", "37060000002", "", "4444", "55555"};
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(grid.Cell(0, row), QString::number(row + 1));
    EXPECT_EQ(grid.Cell(1, row), numbers[row]);
  }
  EXPECT_EQ(form->UsersPage()->UserPhones[0], (tUserPhone{"37060000001", 0x43, 0x03}));
  EXPECT_EQ(form->UsersPage()->UserPhones[1], (tUserPhone{"37060000002", 0x80, 0x00}));

  EXPECT_EQ(form->UsersPage()->UserGridRow, 0);
  EXPECT_EQ(form->UsersPage()->StringGrid1->currentIndex().row(), 0);
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "37060000001");
  EXPECT_EQ(CheckedFlagBoxes(),
            (std::set<std::string>{"CheckBox5", "CheckBox6", "CheckBox16", "TntCheckBox4", "TntCheckBox5"}));
  EXPECT_EQ(form->UsersPage()->TntComboBox5->currentIndex(), SmartphoneNo);
  for (QWidget* w : std::initializer_list<QWidget*>{form->UsersPage()->StringGrid1, form->UsersPage()->Edit10,
                                                    form->UsersPage()->Button7})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

  // Bit 31, 3 in bits 19-20, 2 in bits 16-18, bit 30 clear.
  EXPECT_TRUE(form->UsersPage()->TntCheckBox2->isChecked());
  // The 2 stored in bits 16-18 shows as 4.
  EXPECT_EQ(form->UsersPage()->SpinEdit1->value(), 4);
  EXPECT_EQ(form->ShortCallDuration(), 3);
  EXPECT_FALSE(form->UsersPage()->CheckBox10->isChecked());
  // Building the word from the page gives back the word read, bit for bit.
  EXPECT_EQ(form->UsersPage()->BuildSMSPSTNCR(), 0x80000000u | (3u << 19) | (2u << 16));
}

TEST_F(UsersPage, PickingARowStoresTheShownOneFirst) {
  StartWithUsers({{"37060000001", 0x01, 0}, {"37060000002", 0x80, 0}});
  form->UsersPage()->Edit10->setText(QStringLiteral("37061111111"));
  Box("CheckBox16")->setChecked(true);

  PickRow(1);
  // Ticking CheckBox16 before the pick adds 0x40 to the stored CR: 0x01 becomes 0x41.
  EXPECT_EQ(form->UsersPage()->UserPhones[0], (tUserPhone{"37061111111", 0x41, 0}));
  EXPECT_EQ(form->UsersPage()->UsersGrid->Cell(1, 0), "37061111111");
  EXPECT_EQ(form->UsersPage()->UserGridRow, 1);
  // EditedUserRow names the row last stored, 0, while UserGridRow follows the pick.
  EXPECT_EQ(form->UsersPage()->EditedUserRow, 0);
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "37060000002");
  EXPECT_EQ(CheckedFlagBoxes(), std::set<std::string>{"CheckBox17"});
  // The number shown is selected, so typing replaces it.
  EXPECT_EQ(form->UsersPage()->Edit10->selectedText(), "37060000002");
  EXPECT_TRUE(form->isEnabled());

  // Emptying the number empties the user, whatever is ticked.
  form->UsersPage()->Edit10->clear();
  // The tick is ignored because the number is empty: the user is stored as an empty tUserPhone.
  Box("CheckBox5")->setChecked(true);
  PickRow(3);
  EXPECT_EQ(form->UsersPage()->UserPhones[1], tUserPhone{});
  EXPECT_EQ(form->UsersPage()->UsersGrid->Cell(1, 1), "");
}

TEST_F(UsersPage, RecordEdgeCasesShownAndStored) {
  // Row 0 holds 0x14, both 0x10 and 0x04; row 4 holds every CR bit.
  StartWithUsers({{"1", 0x14, 0}, {"2", 0x04, 0}, {"", 0xFF, 0xFF}, {"4", 0x08, 0x40}, {"5", 0xFF, 0}});
  struct Case {
    int row;
    std::set<std::string> checked;
    int smartphone;
    tUserPhone stored;
  } cases[] = {
      // "Call on Alarm" with "MandatoryCall": only "MandatoryCall" shows and is stored.
      {0, {"CheckBox15"}, SmartphoneNo, {"1", 0x10, 0}},
      // Right after it, "Call on Alarm" alone shows.
      {1, {"CheckBox7"}, SmartphoneNo, {"2", 0x04, 0}},
      // No number: nothing ticked, smartphone "No"; stored empty.
      {2, {}, SmartphoneNo, {}},
      // Android and iPhone: iPhone.
      {3, {}, SmartphoneIPhone, {"4", 0x00, 0x40}},
      {4, {"CheckBox5", "CheckBox6", "CheckBox15", "CheckBox9", "CheckBox16", "CheckBox17"}, SmartphoneAndroid,
       {"5", 0xFB, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Showing and then storing each row, so the stored value shows how the display changes the
    // record: 0x14 comes back 0x10 and 0xFF comes back 0xFB.
    form->UsersPage()->ShowUserRecord(c.row);
    EXPECT_EQ(CheckedFlagBoxes(), c.checked);
    EXPECT_EQ(form->UsersPage()->TntComboBox5->currentIndex(), c.smartphone);
    form->UsersPage()->Button6Click();
    EXPECT_EQ(form->UsersPage()->UserPhones[static_cast<size_t>(c.row)], c.stored);
    EXPECT_EQ(form->UsersPage()->EditedUserRow, c.row);
  }
}

TEST_F(UsersPage, CallOnAlarmGivesWayToMandatoryCall) {
  StartWithUsers({{"1", 0x04, 0}});
  EXPECT_TRUE(Box("CheckBox7")->isChecked());
  // Ticking CheckBox15 unticks CheckBox7, and a click on CheckBox7 does nothing until CheckBox15
  // is cleared.
  Box("CheckBox15")->setChecked(true);
  EXPECT_FALSE(Box("CheckBox7")->isChecked());
  Box("CheckBox7")->click();
  EXPECT_FALSE(Box("CheckBox7")->isChecked());
  Box("CheckBox15")->setChecked(false);
  Box("CheckBox7")->click();
  EXPECT_TRUE(Box("CheckBox7")->isChecked());
}

TEST_F(UsersPage, SmsBackupByHandHidesWhatABackupNumberCannotUse) {
  // CR 0x24 and additional CR 0x0C; ticking TntCheckBox10 hides and clears the options a backup
  // number cannot use.
  StartWithUsers({{"37060000001", 0x24, 0x0C}});  // Call on Alarm, Periodic test, Forward, Change arm
  Box("TntCheckBox10")->click();

  for (const char* name : {"CheckBox7", "CheckBox15", "CheckBox9", "TntCheckBox6", "TntCheckBox7"}) {
    EXPECT_TRUE(Box(name)->isHidden()) << name;
    EXPECT_FALSE(Box(name)->isChecked()) << name;
  }
  EXPECT_TRUE(form->UsersPage()->SpinEdit1->isHidden());
  EXPECT_TRUE(form->UsersPage()->Label53->isHidden());
  EXPECT_TRUE(form->UsersPage()->TntPanel2->isHidden());
  EXPECT_EQ(form->UsersPage()->TntComboBox5->currentIndex(), SmartphoneAndroid);
  EXPECT_FALSE(Box("TntCheckBox11")->isHidden());

  form->UsersPage()->Button6Click();
  // Traced: CR 0x24 becomes 0x08 and additional 0x0C becomes 0x10; the 0x08 is what shows as
  // Android.
  EXPECT_EQ(form->UsersPage()->UserPhones[0], (tUserPhone{"37060000001", 0x08, 0x10}));
  EXPECT_EQ(form->UsersPage()->TntComboBox5->currentIndex(), SmartphoneAndroid);  // shown again as stored
  EXPECT_TRUE(form->UsersPage()->TntPanel2->isHidden());

  Box("TntCheckBox11")->setChecked(true);
  // Unticking SMS backup brings the options back and both hides and clears TntCheckBox11, which
  // only applies to a backup number.
  Box("TntCheckBox10")->click();
  for (const char* name : {"CheckBox7", "CheckBox15", "CheckBox9", "TntCheckBox6", "TntCheckBox7"})
    EXPECT_FALSE(Box(name)->isHidden()) << name;
  EXPECT_FALSE(form->UsersPage()->SpinEdit1->isHidden());
  EXPECT_FALSE(form->UsersPage()->Label53->isHidden());
  EXPECT_FALSE(form->UsersPage()->TntPanel2->isHidden());
  EXPECT_TRUE(Box("TntCheckBox11")->isHidden());
  EXPECT_FALSE(Box("TntCheckBox11")->isChecked());
  EXPECT_TRUE(form->UsersPage()->TntLabel25->isHidden());
}

TEST_F(UsersPage, WarningWhenTheBackupNumberBacksUpNothing) {
  StartWithUsers({{"37060000001", 0, 0}});
  QComboBox* use = Channel1Use();
  // Channel 1 in use with SMS backup ticked and no report option: the warning label shows.
  use->setCurrentIndex(1);
  Box("TntCheckBox10")->click();
  EXPECT_FALSE(form->UsersPage()->TntLabel25->isHidden());
  EXPECT_TRUE(form->UsersPage()->SmsBackupWarningNeeded());

  Box("CheckBox16")->click();
  EXPECT_TRUE(form->UsersPage()->TntLabel25->isHidden());

  use->setCurrentIndex(0);
  // With channel 1 unused the warning is needed even while CheckBox16 is ticked; the label follows
  // after RefreshSmsBackupWarning.
  EXPECT_TRUE(form->UsersPage()->SmsBackupWarningNeeded());
  form->UsersPage()->RefreshSmsBackupWarning();
  EXPECT_FALSE(form->UsersPage()->TntLabel25->isHidden());

  use->setCurrentIndex(1);
  Box("CheckBox16")->click();
  Box("TntCheckBox4")->click();  // any of the report options will do
  EXPECT_TRUE(form->UsersPage()->TntLabel25->isHidden());
  // Ticking CheckBox6 alone does not clear the warning; after TntCheckBox4 is unticked it shows
  // again.
  Box("CheckBox6")->click();  // "Disarming SMS" is none of them
  Box("TntCheckBox4")->click();
  EXPECT_FALSE(form->UsersPage()->TntLabel25->isHidden());
}

TEST_F(UsersPage, BackupNumbersListFollowsTheStoredRecords) {
  // Users 111 and 333 carry 0x10 in their additional CR, so they form the backup list.
  StartWithUsers({{"111", 0, 0x10}, {"222", 0, 0}, {"333", 0, 0x10}});
  auto* list = form->findChild<QLabel*>(QStringLiteral("TntLabel24"));
  auto* panel = form->findChild<QWidget*>(QStringLiteral("CH1_Panel4"));
  if (!list || !panel) {
    // Stand-ins while the GPRS Reporting page has none.
    panel = new QFrame(form->GprsPage());
    panel->setObjectName(QStringLiteral("CH1_Panel4"));
    list = new QLabel(panel);
    list->setObjectName(QStringLiteral("TntLabel24"));
  }
  Channel1Use()->setCurrentIndex(1);
  form->UsersPage()->RefreshSmsBackupNumbers();
  EXPECT_EQ(list->text(), "111, 333");
  EXPECT_FALSE(panel->isHidden());

  // Unstored ticks do not count; stored ones do.
  PickRow(1);
  // A tick that was never stored leaves the list as it was; picking another row stores row 1 and
  // adds 222.
  Box("TntCheckBox10")->click();
  EXPECT_EQ(list->text(), "111, 333");
  PickRow(0);
  EXPECT_EQ(list->text(), "111, 222, 333");

  for (int row : {0, 1, 2}) {
    PickRow(row);
    // Deleting every backup user empties the list and hides the panel.
    form->UsersPage()->Button7Click();
  }
  EXPECT_EQ(list->text(), "");
  EXPECT_TRUE(panel->isHidden());
}

TEST_F(UsersPage, SmartphoneChoiceAndPush) {
  // Additional CR 0x80 shows as the ticked push option and CR 0x08 as Android.
  StartWithUsers({{"1", 0x08, 0x80}});
  EXPECT_EQ(form->UsersPage()->TntComboBox5->currentIndex(), SmartphoneAndroid);
  EXPECT_FALSE(form->UsersPage()->TntCheckBox19->isHidden());
  EXPECT_TRUE(form->UsersPage()->TntCheckBox19->isChecked());

  form->UsersPage()->TntComboBox5->setCurrentIndex(SmartphoneIPhone);
  form->UsersPage()->TntComboBox5Change();
  EXPECT_FALSE(form->UsersPage()->TntCheckBox19->isHidden());
  EXPECT_TRUE(form->UsersPage()->TntCheckBox19->isChecked());
  form->UsersPage()->Button6Click();
  // Changing to iPhone keeps push and stores CR 0x00 with additional 0xC0, 0x80 for push and 0x40
  // for iPhone.
  EXPECT_EQ(form->UsersPage()->UserPhones[0], (tUserPhone{"1", 0x00, 0xC0}));

  form->UsersPage()->TntComboBox5->setCurrentIndex(SmartphoneNo);
  form->UsersPage()->TntComboBox5Change();
  // Choosing No hides the push option and clears it.
  EXPECT_TRUE(form->UsersPage()->TntCheckBox19->isHidden());
  EXPECT_FALSE(form->UsersPage()->TntCheckBox19->isChecked());
}

TEST_F(UsersPage, PeriodicTestEnablesItsPeriod) {
  StartWithUsers({{"1", 0x20, 0}});
  EXPECT_TRUE(form->UsersPage()->SpinEdit1->isEnabled());
  const QColor window = form->UsersPage()->SpinEdit1->palette().color(QPalette::Base);
  // Unticking CheckBox9, CR 0x20, disables the period and changes its background; ticking it again
  // gives back both.
  Box("CheckBox9")->click();
  EXPECT_FALSE(form->UsersPage()->SpinEdit1->isEnabled());
  EXPECT_NE(form->UsersPage()->SpinEdit1->palette().color(QPalette::Base), window);
  Box("CheckBox9")->click();
  EXPECT_TRUE(form->UsersPage()->SpinEdit1->isEnabled());
  EXPECT_EQ(form->UsersPage()->SpinEdit1->palette().color(QPalette::Base), window);
}

TEST_F(UsersPage, LimitedTroubleSmsFollowsTroubleSmsUnlessUnsupported) {
  StartWithUsers({{"1", 0x80, 0}});
  EXPECT_TRUE(form->UsersPage()->TntCheckBox2->isEnabled());
  // TntCheckBox2 is enabled only while CheckBox17, CR 0x80, is ticked.
  Box("CheckBox17")->click();
  EXPECT_FALSE(form->UsersPage()->TntCheckBox2->isEnabled());

  // With Tag 1 set, toggling CheckBox17 no longer changes TntCheckBox2's enabled state.
  form->UsersPage()->TntCheckBox2->setProperty("Tag", 1);
  form->UsersPage()->TntCheckBox2->setEnabled(true);
  Box("CheckBox17")->click();
  Box("CheckBox17")->click();
  EXPECT_TRUE(form->UsersPage()->TntCheckBox2->isEnabled());
}

TEST_F(UsersPage, SaveSendsEveryUserAndTheWordAndReadsThemBack) {
  StartWithUsers({{"37060000001", 0x43, 0x01}, {"37060000002", 0x80, 0x10}, {}, {}, {"5", 0x01, 0x00}},
                 0x80000000u | (1u << 19) | (4u << 16));
  // Edits of the shown row that were never stored go out too.
  form->UsersPage()->Edit10->setText(QStringLiteral("1234567890123456789"));
  Box("CheckBox9")->setChecked(true);
  form->UsersPage()->SpinEdit1->setValue(2);
  form->UsersPage()->CheckBox10->setChecked(true);
  form->UsersPage()->TntCheckBox2->setChecked(false);
  module->ClearOutputs();
  WriteUsersPage();

  std::vector<uint8_t> expected;
  // Each of the five users gets 0x0B then 0x16, and the word's 0x0C goes last.
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {0x0B, 0x16});
  expected.push_back(0x0C);
  EXPECT_EQ(CommandCodes(), expected);
  // The 19 digits are cut to 15, and CheckBox9 adds 0x20: 0x43 becomes 0x63.
  EXPECT_EQ(module->Record(0x8B, 0), UserRecord(0, 0x63, "123456789012345"));
  EXPECT_EQ(module->Record(0x96, 0), (tduomenys{0, 0x01}));
  EXPECT_EQ(module->Record(0x8B, 1), UserRecord(1, 0x80, "37060000002"));
  EXPECT_EQ(module->Record(0x96, 1), (tduomenys{1, 0x10}));
  EXPECT_EQ(module->Record(0x8B, 2), UserRecord(2, 0, ""));
  // Bit 31 is cleared by unticking TntCheckBox2, bit 30 is set by CheckBox10, and the other fields
  // are sent as they were.
  EXPECT_EQ(module->Record(0x8C, 0), Word32(0x40000000u | (1u << 19) | (4u << 16)));

  const TUserPhones written = form->UsersPage()->UserPhones;
  // Cleared before the read, so matching afterwards proves the values came from the module.
  form->UsersPage()->UserPhones = {};
  ReadAgain();
  EXPECT_EQ(form->UsersPage()->UserPhones, written);
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "123456789012345");
  EXPECT_EQ(form->UsersPage()->SpinEdit1->value(), 2);
  EXPECT_TRUE(form->UsersPage()->CheckBox10->isChecked());
  EXPECT_FALSE(form->UsersPage()->TntCheckBox2->isChecked());
}

TEST_F(UsersPage, DeleteSendsAtOnceAndTheNextReadShowsRowZero) {
  StartWithUsers({{"1", 1, 0}, {"2", 2, 0}, {"3", 3, 0}, {"4", 4, 4}, {"5", 5, 0}});
  PickRow(2);
  form->UsersPage()->Edit10->setText(QStringLiteral("33"));
  PickRow(3);
  // Picking row 3 stored the edit of row 2 in memory only.
  ASSERT_EQ(form->UsersPage()->EditedUserRow, 2);
  module->ClearOutputs();
  // Delete sends at once: 0x0B and 0x16 for row 3, then the $41 that follows.
  form->UsersPage()->Button7->click();

  EXPECT_EQ(form->UsersPage()->UserPhones[3], tUserPhone{});
  EXPECT_EQ(form->UsersPage()->UsersGrid->Cell(1, 3), "");
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "");
  // After a delete the row last stored is 0 again.
  EXPECT_EQ(form->UsersPage()->EditedUserRow, 0);
  EXPECT_TRUE(form->isEnabled());
  Settle(20);
  const auto commands = module->Commands();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0], std::make_pair(uint8_t{0x0B}, uint8_t{3}));
  EXPECT_EQ(commands[1], std::make_pair(uint8_t{0x16}, uint8_t{3}));
  EXPECT_EQ(commands[2].first, 0x41);
  EXPECT_EQ(module->Record(0x8B, 3), UserRecord(3, 0, ""));
  EXPECT_EQ(module->Record(0x96, 3), (tduomenys{3, 0}));
  EXPECT_TRUE(form->UsersPage()->Button7->isEnabled());

  ReadAgain();
  EXPECT_EQ(form->UsersPage()->UserGridRow, 0);
  EXPECT_EQ(form->UsersPage()->StringGrid1->currentIndex().row(), 0);
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "1");
  // Reading back replaces the stored edit "33" with the module's "3", since Delete sent only row
  // 3.
  EXPECT_EQ(form->UsersPage()->UsersGrid->Cell(1, 2), "3");  // the stored edit was never written
}

TEST_F(UsersPage, StoreAndDeleteWaitForTheReadOfAllSettings) {
  StartWithUsers({{"1", 1, 0}});
  // While a read of all settings runs, both store and delete do nothing: no record changes and no
  // command goes out.
  form->DeviceLink->FReadingAll = true;
  form->UsersPage()->Edit10->setText(QStringLiteral("99"));
  module->ClearOutputs();
  form->UsersPage()->Button6Click();
  form->UsersPage()->Button7Click();
  form->DeviceLink->FReadingAll = false;
  EXPECT_EQ(form->UsersPage()->UserPhones[0], (tUserPhone{"1", 1, 0}));
  Settle(20);
  EXPECT_TRUE(module->Commands().empty());
}

TEST_F(UsersPage, SameNumberRefusedInRestrictedModeOnly) {
  StartWithUsers({{"37060000001", 1, 0}, {"37060000002", 2, 0}});
  ASSERT_TRUE(form->RestrictedMode);
  const size_t before = dialogs.shown.size();
  form->UsersPage()->Edit10->setText(QStringLiteral("37060000002"));
  // In restricted mode a number already held by another user gives one error box with only OK; the
  // record and the edit keep their values.
  form->UsersPage()->Button6Click();
  ASSERT_EQ(dialogs.shown.size(), before + 1);
  EXPECT_EQ(dialogs.shown.back().kind, dlg::Kind::Error);
  EXPECT_EQ(dialogs.shown.back().buttons, unsigned{dlg::Ok});
  EXPECT_EQ(form->UsersPage()->UserPhones[0].Number, "37060000001");
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "37060000002");
  EXPECT_TRUE(form->isEnabled());

  // Picking another row: refused, and the new row is shown all the same.
  PickRow(2);
  EXPECT_EQ(dialogs.shown.size(), before + 2);
  EXPECT_EQ(form->UsersPage()->UserPhones[0].Number, "37060000001");
  EXPECT_EQ(form->UsersPage()->UserGridRow, 2);
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "");

  // A number longer than a record holds is compared as it would be stored.
  PickRow(0);
  form->UsersPage()->UserPhones[1].Number = "370600000029999";
  // Sixteen digits are cut to the 15 a record holds, which matches user 1's number, so this store
  // is refused too.
  form->UsersPage()->Edit10->setText(QStringLiteral("3706000000299990"));
  form->UsersPage()->Button6Click();
  EXPECT_EQ(dialogs.shown.size(), before + 3);

  // During a write of all settings the window stays disabled.
  form->setEnabled(false);
  form->UsersPage()->Button6Click();
  EXPECT_EQ(dialogs.shown.size(), before + 4);
  EXPECT_FALSE(form->isEnabled());
  form->setEnabled(true);

  // Outside restricted mode the same number is stored.
  form->RestrictedMode = false;
  form->UsersPage()->Edit10->setText(QStringLiteral("37060000002"));
  form->UsersPage()->UserPhones[1].Number = "37060000002";
  form->UsersPage()->Button6Click();
  EXPECT_EQ(dialogs.shown.size(), before + 4);
  EXPECT_EQ(form->UsersPage()->UserPhones[0].Number, "37060000002");
}

TEST_F(UsersPage, RepliesBeyondTheFifthUserAreIgnored) {
  StartWithUsers({{"1", 1, 1}});
  const TUserPhones before = form->UsersPage()->UserPhones;
  // Indexes 5 and 255 lie past the fifth user and change nothing.
  form->UsersPage()->HandlePhoneNumber(nullptr, 5, 0xFF, "999");
  form->UsersPage()->HandlePhoneNumber(nullptr, 255, 0xFF, "999");
  form->UsersPage()->HandlePhoneNumberAdditionalCR(nullptr, 5, 0xFF);
  EXPECT_EQ(form->UsersPage()->UserPhones, before);

  form->UsersPage()->HandlePhoneNumber(nullptr, 2, 0x01, "12345678901234567890");
  // A reply's number is cut to 15 digits.
  EXPECT_EQ(form->UsersPage()->UserPhones[2].Number, "123456789012345");
}

TEST_F(UsersPage, TestingKeepsThePreparedFirstUser) {
  StartWithUsers({{"1", 0xFF, 0xFF}, {"2", 2, 0}});
  // Reset clears every user and gives period 3, short call 3, TntCheckBox2 ticked and CheckBox10
  // clear.
  form->UsersPage()->ResetUsersPageToDefaults();
  EXPECT_EQ(form->UsersPage()->UserPhones, TUserPhones{});
  EXPECT_EQ(form->UsersPage()->SpinEdit1->value(), 3);
  EXPECT_EQ(form->ShortCallDuration(), 3);
  EXPECT_TRUE(form->UsersPage()->TntCheckBox2->isChecked());
  EXPECT_FALSE(form->UsersPage()->CheckBox10->isChecked());

  form->UsersPage()->PrepareTestUser("37069999999");
  // The prepared number is stored with CR 0x43.
  form->UsersPage()->Button6Click();  // row 0 is shown, with the page reset
  EXPECT_EQ(form->UsersPage()->UserPhones[0], (tUserPhone{"37069999999", 0x43, 0}));

  form->UsersPage()->ShowUserRecord(3);
  form->UsersPage()->PrepareTestUser("");
  // Even with row 3 shown, storing after PrepareTestUser writes row 0; an empty number empties it
  // and turns KeepPreparedTestUser off.
  form->UsersPage()->Button6Click();
  EXPECT_EQ(form->UsersPage()->UserPhones[0], tUserPhone{});
  EXPECT_FALSE(form->UsersPage()->KeepPreparedTestUser);
}

TEST_F(UsersPage, OlderModuleKeepsItsMissingOptionsAlone) {
  // The product string makes this an older module.
  StartWithUsers({{"1", 0x24, 0}, {"2", 0, 0}}, 0, "RUX2 v.1200");
  MarkGated2001();
  form->UsersPage()->UserPhones[1].AdditionalCR = 0x10;
  form->UsersPage()->ShowUserRecord(1);
  EXPECT_TRUE(Box("TntCheckBox10")->isChecked());
  form->UsersPage()->ShowUserRecord(0);
  form->UsersPage()->UserPhones[0].AdditionalCR = 0x10;
  form->UsersPage()->ShowUserRecord(0);
  // On an older module the backup tick follows the record but leaves CheckBox7, CheckBox9 and the
  // period visible and ticked.
  EXPECT_TRUE(Box("TntCheckBox10")->isChecked());
  for (const char* name : {"CheckBox7", "CheckBox9"}) {
    EXPECT_FALSE(Box(name)->isHidden()) << name;
    EXPECT_TRUE(Box(name)->isChecked()) << name;
  }
  EXPECT_FALSE(form->UsersPage()->SpinEdit1->isHidden());
  EXPECT_TRUE(Box("TntCheckBox11")->isHidden());
  EXPECT_TRUE(form->UsersPage()->TntPanel2->isHidden());
  for (const char* name : Gated2001) EXPECT_FALSE(Box(name)->isEnabled()) << name;

  // Neither Delete nor Save send $16 to it.
  module->ClearOutputs();
  form->UsersPage()->Button7Click();
  Settle(20);
  // Delete sends 0x0B and then $41 only.
  EXPECT_EQ(CommandCodes(), (std::vector<uint8_t>{0x0B, 0x41}));
  module->ClearOutputs();
  WriteUsersPage();
  // Save sends five 0x0B and the word's 0x0C.
  EXPECT_EQ(CommandCodes(), (std::vector<uint8_t>{0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0C}));
}

TEST_F(UsersPage, NumberEditTakesDigitsOnly) {
  StartWithUsers({});
  form->UsersPage()->Edit10->setFocus();
  QTest::keyClicks(form->UsersPage()->Edit10, "+370 6a0-1");
  // Only digits are accepted: "+370 6a0-1" becomes "370601".
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "370601");
  QTest::keyClick(form->UsersPage()->Edit10, Qt::Key_Backspace);
  EXPECT_EQ(form->UsersPage()->Edit10->text(), "37060");
}

TEST_F(UsersPage, WarningPointsAtTheReportOptions) {
  StartWithUsers({});
  auto boldBoxes = [&] {
    std::set<std::string> bold;
    for (const UserFlagBit& bit : UserFlagBits)
      if (bit.Item < 0 && Box(bit.Control)->font().bold()) bold.insert(std::string(bit.Control));
    return bold;
  };
  QEvent enter(QEvent::Enter);
  // Entering the warning label makes the six report options bold.
  QCoreApplication::sendEvent(form->UsersPage()->TntLabel25, &enter);
  EXPECT_EQ(boldBoxes(), (std::set<std::string>{"CheckBox16", "CheckBox5", "CheckBox6", "TntCheckBox4",
                                                "TntCheckBox5", "CheckBox17"}));
  const int wide = form->UsersPage()->CheckBox17->width();
  // TntCheckBox2 sits 5 pixels right of CheckBox17.
  EXPECT_EQ(form->UsersPage()->TntCheckBox2->x(), form->UsersPage()->CheckBox17->x() + wide + 5);

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(form->UsersPage()->TntLabel25, &leave);
  EXPECT_TRUE(boldBoxes().empty());
  // Leaving the label makes CheckBox17 11 pixels narrower, and TntCheckBox2 moves to keep the
  // 5-pixel gap.
  EXPECT_EQ(form->UsersPage()->CheckBox17->width(), wide - 11);
  EXPECT_EQ(form->UsersPage()->TntCheckBox2->x(),
            form->UsersPage()->CheckBox17->x() + form->UsersPage()->CheckBox17->width() + 5);
}

}  // namespace
