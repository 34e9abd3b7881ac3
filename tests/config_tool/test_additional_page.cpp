// The Additional settings page against the simulated module.
#include "MainWindowFixture.h"
#include "SystemCodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using AdditionalPage = MainWindowTest;

// Builds a 59-byte control-user reply. Byte 0 is the row index, and the text goes in as big-endian
// wide bytes by CopyBytes with 9, 0 and 28. Byte 37 is 1 only when InUse, and every other byte
// stays zero. The test that cuts this record to 37 bytes relies on the flag being the last byte it
// needs.
tduomenys ControlUser(uint8_t Index, const QString& Text, bool InUse) {
  tduomenys r(59, 0);
  r[0] = Index;
  CopyBytes(r, WideToBytesBE(Text), 9, 0, 28);
  r[37] = InUse ? 0x01 : 0x00;
  return r;
}

// A record whose bits around the page's own are all different.
tduomenys AlarmRecord() {
  // Every byte starts as 0x10 plus its index, so byte 3 is 0x13. A save that touched a bit outside
  // the page's fields would then differ from this pattern in a byte the test does not expect to
  // change.
  tduomenys r(16);
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint8_t>(0x10 + i);
  r[6] = 0xA5;  // zone names on, save event log off
  r[7] = 0x83;  // user names on
  r[12] = 0x6A;  // technical info 3, event log 2, motion high bits 2
  r[13] = 0xC3;  // motion low bit, every event, control via service
  return r;
}

// One column's text from each top-level row, top to bottom; an empty tree gives an empty list.
QStringList RowTexts(QTreeWidget* Tree, int Column) {
  QStringList texts;
  for (int row = 0; row < Tree->topLevelItemCount(); ++row) texts << Tree->topLevelItem(row)->text(Column);
  return texts;
}

TEST_F(AdditionalPage, FilledFromTheModule) {
  // Prepare runs before the module is found, so the window's first read of all settings already
  // sees these records. Row 3 is stored with its in-use byte clear.
  Start(true, "RUX6 v.3001", [](SimulatedModule& m) {
    m.SetRecord(0x98, 0, AlarmRecord());
    m.SetRecordText(0x87, 0, "4321");
    m.SetRecordText(0x89, 0, "Owner Name");
    m.SetRecord(0xA2, 0, ControlUser(0, QStringLiteral("+37060000001"), true));
    m.SetRecord(0xA2, 3, ControlUser(3, QStringLiteral("+37060000004"), false));
    m.SetRecord(0xA2, 9, ControlUser(9, QStringLiteral("ABCDEFGHIJKLMN"), true));
  });
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  TAdditionalPage& f = *form->AdditionalPage();
  EXPECT_EQ(f.SentiqSettings.Data, AlarmRecord());
  EXPECT_TRUE(f.AlarmSettingsReadFromModule());
  EXPECT_EQ(f.TntComboBox6->currentText(), "24 hours");
  EXPECT_EQ(f.TntComboBox7->currentText(), "1 hour");
  EXPECT_EQ(f.TntComboBox8->currentIndex(), -1);  // code 5
  EXPECT_TRUE(f.TntCheckBox21->isChecked());
  // The event log period list is disabled because TntCheckBox21 is checked in the record, as the
  // click test below shows.
  EXPECT_FALSE(f.TntComboBox7->isEnabled());
  EXPECT_TRUE(f.TntCheckBox61->isChecked());
  EXPECT_TRUE(f.TntCheckBox22->isChecked());
  EXPECT_TRUE(f.TntCheckBox23->isChecked());
  EXPECT_FALSE(f.TntCheckBox24->isChecked());
  EXPECT_EQ(f.Edit8->text(), "Owner Name");
  EXPECT_TRUE(f.Edit8->isEnabled());
  EXPECT_EQ(f.Edit9->text(), "4321");
  EXPECT_EQ(f.Edit9->echoMode(), QLineEdit::Password);

  // QStringList(10) holds ten empty strings. Only rows 0 and 9 are in use, so only they show a
  // number; row 3's number is not shown.
  QStringList numbers(10);
  numbers[0] = "+37060000001";
  numbers[9] = "ABCDEFGHIJKLMN";
  EXPECT_EQ(RowTexts(f.VST5, 1), numbers);
  // The first column numbers the rows from 1, whether or not a row is in use.
  EXPECT_EQ(RowTexts(f.VST5, 0), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST_F(AdditionalPage, PasswordNotAskedOnConnectLeavesTheEditEmpty) {
  // Control word bit 0 clear: the box keeps its unchecked state, yet the edit is emptied.
  Start(true, "RUX6 v.3001", [](SimulatedModule& m) {
    m.SetRecordText(0x87, 0, "4321");
    m.SetRecord(0x8A, 0, {0x00, 0x00, 0x00, 0x02});
  });
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  EXPECT_FALSE(form->AdditionalPage()->CheckBox3->isChecked());
  EXPECT_TRUE(form->AdditionalPage()->Edit9->text().isEmpty());
  EXPECT_FALSE(form->AdditionalPage()->Edit9->isEnabled());
}

TEST_F(AdditionalPage, ErasedRecordsOfTheModule) {
  Start(true, "RUX6 v.3001", [](SimulatedModule& m) {
    // Erased records are all 0xFF. No list has an entry for those codes, so each shows index -1,
    // and every bit box reads as set.
    m.SetRecord(0x98, 0, tduomenys(16, 0xFF));
    m.SetRecord(0xA2, 2, tduomenys(59, 0xFF));
  });
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  TAdditionalPage& f = *form->AdditionalPage();
  for (QComboBox* list : {f.TntComboBox6, f.TntComboBox7, f.TntComboBox8}) EXPECT_EQ(list->currentIndex(), -1);
  for (QCheckBox* box : {f.TntCheckBox21, f.TntCheckBox22, f.TntCheckBox23, f.TntCheckBox24, f.TntCheckBox61})
    EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
  EXPECT_EQ(RowTexts(f.VST5, 1), QStringList(10));

  // Codes the lists cannot show are written as "No".
  f.BuildSentiqSettings(f.SentiqSettings);
  // Only bytes 12 and 13 change; the other fourteen bytes pass through as 0xFF.
  tduomenys expected(16, 0xFF);
  expected[12] = 0x00;
  expected[13] = 0x7F;
  EXPECT_EQ(f.SentiqSettings.Data, expected);
}

TEST_F(AdditionalPage, SaveChangesOnlyThePagesBits) {
  Start(true, "RUX6 v.3001", [](SimulatedModule& m) { m.SetRecord(0x98, 0, AlarmRecord()); });
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  TAdditionalPage& f = *form->AdditionalPage();
  // Index 3 is chosen in all three lists so each of their codes moves away from AlarmRecord's.
  f.TntComboBox6->setCurrentIndex(3);
  f.TntComboBox7->setCurrentIndex(3);
  f.TntComboBox8->setCurrentIndex(3);
  f.TntCheckBox61->setChecked(false);
  f.TntCheckBox22->setChecked(false);
  f.TntCheckBox23->setChecked(false);
  f.TntCheckBox24->setChecked(true);
  ASSERT_TRUE(f.TntCheckBox21->isChecked());  // the disabled event log list is still written

  f.BuildSentiqSettings(f.SentiqSettings);
  // The record is written straight through the link rather than by the Save button, so only this
  // one write reaches the module. The module's stored record 0x98 is then compared after its first
  // output.
  form->DeviceLink->WriteAlarmSettings(f.SentiqSettings.Data);
  ASSERT_TRUE(WaitUntil([&] { return !module->Outputs().empty(); }));
  // Only bytes 6, 7, 12 and 13 hold the page's bits; the other twelve must keep AlarmRecord's
  // pattern.
  tduomenys expected = AlarmRecord();
  expected[6] = 0xA6;
  expected[7] = 0x03;
  expected[12] = 0x92;
  expected[13] = 0x41;
  EXPECT_EQ(module->Record(0x98, 0), expected);
}

TEST_F(AdditionalPage, FitsTheWindowWithAllTenRowsShown) {
  Start(false);
  // The page's width must fit within 780 pixels, and the tenth row's bottom edge must lie inside
  // the tree's viewport, so no row needs scrolling.
  EXPECT_LE(form->AdditionalPage()->minimumSizeHint().width(), 780);
  const QRect last = form->AdditionalPage()->VST5->visualItemRect(form->AdditionalPage()->VST5->topLevelItem(9));
  EXPECT_LE(last.bottom(), form->AdditionalPage()->VST5->viewport()->height());
}

TEST_F(AdditionalPage, EveryEventDisablesTheEventLogPeriod) {
  Start(false);
  // Two clicks toggle the box back, so the list's enabled state follows the box both ways.
  form->AdditionalPage()->TntCheckBox21->click();
  EXPECT_FALSE(form->AdditionalPage()->TntComboBox7->isEnabled());
  form->AdditionalPage()->TntCheckBox21->click();
  EXPECT_TRUE(form->AdditionalPage()->TntComboBox7->isEnabled());
}

TEST_F(AdditionalPage, ShortRecordIsKeptButShowsNothing) {
  Start(false);
  TAdditionalPage& f = *form->AdditionalPage();
  f.TntComboBox6->setCurrentIndex(2);
  // One byte shorter than the 16-byte record. The page keeps it in SentiqSettings but leaves its
  // widgets alone, so the earlier index 2 stays. It does not count it as read from the module, and
  // building writes it back unchanged.
  const tduomenys shortRecord(15, 0xFF);
  f.HandleAlarmSettings(nullptr, shortRecord);
  EXPECT_EQ(f.SentiqSettings.Data, shortRecord);
  EXPECT_EQ(f.TntComboBox6->currentIndex(), 2);
  EXPECT_FALSE(f.AlarmSettingsReadFromModule());
  f.BuildSentiqSettings(f.SentiqSettings);
  EXPECT_EQ(f.SentiqSettings.Data, shortRecord);
}

TEST_F(AdditionalPage, RecordOfADetachedModuleIsNotForSaving) {
  Start();
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  EXPECT_TRUE(form->AdditionalPage()->AlarmSettingsReadFromModule());
  // After the unplug the 16 bytes stay in SentiqSettings, but the flag turns false so they are not
  // taken as the attached module's record.
  module->Unplug();
  ASSERT_TRUE(WaitUntil([&] { return !form->DeviceLink->FConnected; }));
  EXPECT_EQ(form->AdditionalPage()->SentiqSettings.Data.size(), 16u);
  EXPECT_FALSE(form->AdditionalPage()->AlarmSettingsReadFromModule());
}

TEST_F(AdditionalPage, ControlUserReplyUpdatesItsRow) {
  Start(false);
  TAdditionalPage& f = *form->AdditionalPage();
  f.HandleTCPUser(nullptr, ControlUser(3, QStringLiteral("+37060000004"), true));
  EXPECT_EQ(f.VST5->topLevelItem(3)->text(1), "+37060000004");
  f.HandleTCPUser(nullptr, ControlUser(3, QStringLiteral("+37060000004"), false));
  EXPECT_EQ(f.VST5->topLevelItem(3)->text(0), "4");
  EXPECT_EQ(f.VST5->topLevelItem(3)->text(1), "");
  // Index 12 is past the ten rows, and the 37-byte record lacks the in-use byte 37. Neither
  // changes a row, so all ten numbers end empty.
  f.HandleTCPUser(nullptr, ControlUser(12, QStringLiteral("X"), true));
  tduomenys cut = ControlUser(1, QStringLiteral("X"), true);
  cut.resize(37);
  f.HandleTCPUser(nullptr, cut);
  EXPECT_EQ(RowTexts(f.VST5, 1), QStringList(10));
}

TEST_F(AdditionalPage, DeleteSelected) {
  struct Case {
    const char* product;
    int row;
    bool sent;
  } cases[] = {
      {"RUX2 v.0150", 7, false}, {"RUX2 v.0150", 4, true}, {"RUX2 v.0200", 7, true},
      {"RUX6 v.3001", 9, true},  {"RUX6G v.141c", 7, true},
  };
  // Each case builds its own windows. On RUX2 v.0150, row 7 is cleared only in the window and
  // sends no 0x22, while row 4 is sent. The other products send for the rows given.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.product) + " row " + std::to_string(c.row));
    Start(true, c.product);
    ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
    TAdditionalPage& f = *form->AdditionalPage();
    f.HandleTCPUser(nullptr, ControlUser(static_cast<uint8_t>(c.row), QStringLiteral("+3706"), true));
    f.VST5->setCurrentItem(f.VST5->topLevelItem(c.row));
    // The exact comparison below expects only the delete's commands, so the recorded traffic is
    // cleared first.
    module->ClearOutputs();
    f.TntButton39->click();
    // 0x41 is the last command in both cases, so waiting for it means the delete has finished
    // sending.
    ASSERT_TRUE(WaitUntil([&] { return !module->Commands().empty() && module->Commands().back().first == 0x41; }));
    std::vector<std::pair<uint8_t, uint8_t>> expected;
    if (c.sent) expected.push_back({0x22, static_cast<uint8_t>(c.row)});
    expected.push_back({0x41, 0});
    EXPECT_EQ(module->Commands(), expected);
    if (c.sent) {
      // The name is empty: every byte after the index is zero.
      EXPECT_EQ(tduomenys(module->Outputs()[0].begin() + 3, module->Outputs()[0].end()), tduomenys(61, 0));
    }
    EXPECT_EQ(f.VST5->topLevelItem(c.row)->text(1), "");
    // The busy window goes before the main window, as in TearDown, so the next case's Start builds
    // fresh ones.
    busy.reset();
    form.reset();
  }
}

TEST_F(AdditionalPage, DeleteWithoutAFocusedRowSendsNothing) {
  Start();
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  form->AdditionalPage()->VST5->setCurrentItem(nullptr);
  module->ClearOutputs();
  form->AdditionalPage()->TntButton39->click();
  // With no current row nothing is queued. The 50 ms pause gives a wrong send time to reach the
  // module.
  Settle(50);
  EXPECT_TRUE(module->Commands().empty());
}

TEST_F(AdditionalPage, UsbPasswordFollowsItsCheckBox) {
  Start(false);
  TAdditionalPage& f = *form->AdditionalPage();
  // The edit starts disabled until a password reply arrives; HandleUSBPassword enables and fills
  // it.
  EXPECT_FALSE(f.Edit9->isEnabled());
  f.HandleUSBPassword(nullptr, "4321");
  EXPECT_TRUE(f.Edit9->isEnabled());
  EXPECT_EQ(f.Edit9->text(), "4321");

  f.CheckBox3->setChecked(true);
  EXPECT_TRUE(f.Edit9->isEnabled());
  EXPECT_EQ(f.Edit9->text(), "4321");
  EXPECT_EQ(f.USBPasswordToWrite(), "4321");
  // A module without the password on USB connect leaves the edit empty and disabled.
  f.CheckBox3->setChecked(false);
  EXPECT_FALSE(f.Edit9->isEnabled());
  EXPECT_EQ(f.Edit9->text(), "");
  EXPECT_EQ(f.USBPasswordToWrite(), "");
}

TEST_F(AdditionalPage, TextsGoThroughTheSystemCodePage) {
  Start(false);
  // The expectations are non-fatal, so the code page saved here is put back at the end even when
  // one fails.
  const int before = SystemCodePage();
  SetSystemCodePage(1251);
  form->AdditionalPage()->HandleRUXOwnerName(nullptr, "\xC8\xE2\xE0\xED");
  EXPECT_EQ(form->AdditionalPage()->Edit8->text(), QString::fromUtf8("Иван"));
  EXPECT_EQ(form->AdditionalPage()->OwnerNameToWrite(), "\xC8\xE2\xE0\xED");
  form->AdditionalPage()->HandleTCPUser(nullptr, ControlUser(0, QString::fromUtf8("Иван"), true));
  // VST5Texts keeps the row's text as code-page bytes, while the tree shows it as Unicode.
  EXPECT_EQ(form->AdditionalPage()->VST5Texts[0], "\xC8\xE2\xE0\xED");
  EXPECT_EQ(form->AdditionalPage()->VST5->topLevelItem(0)->text(1), QString::fromUtf8("Иван"));
  SetSystemCodePage(before);
}

}  // namespace

namespace {
// With RUX_PAGE_PICTURES=<folder> the page is saved as a picture to look at.
TEST_F(AdditionalPage, Picture) {
  const QString folder = qEnvironmentVariable("RUX_PAGE_PICTURES");
  // Skipped unless the variable names a folder, so normal runs write no file.
  if (folder.isEmpty()) GTEST_SKIP() << "RUX_PAGE_PICTURES not set";
  Start(true, "RUX6 v.3001", [](SimulatedModule& m) {
    m.SetRecord(0x98, 0, AlarmRecord());
    m.SetRecord(0xA2, 0, ControlUser(0, QStringLiteral("+37060000001"), true));
    m.SetRecord(0xA2, 1, ControlUser(1, QStringLiteral("+37060000002"), true));
  });
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  // Checking the box enables the password edit, so the picture shows it.
  form->AdditionalPage()->CheckBox3->setChecked(true);
  form->PC1->setCurrentWidget(form->AdditionalPage());
  // The pause lets the switched page lay out and paint before grab() captures the window.
  Settle(50);
  EXPECT_TRUE(form->grab().save(folder + "/additional-page.png"));
}
}  // namespace
