// The Remote server page against the simulated module.
#include "MainWindowFixture.h"
#include "UnitEil.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace {

using RemotePage = MainWindowTest;

// The key the page falls back to when an erased settings record resets it to its defaults. It is
// checked in ErasedRecordsShowTheDefaults.
const char* const BuiltInKey = "3A9C51E7D2B04F68A1C7E5390B2D6F84";

// Copies S into a zero-filled record of Size bytes. For example, "remote.example:8080" is 19 bytes
// followed by 31 zeros in a 50-byte record.
tduomenys Text(const std::string& S, size_t Size) {
  tduomenys r(Size, 0);
  CopyBytes(r, StrToBytes(S), 0, 0, S.size());
  return r;
}

// Record layout used here: flags in byte 0, ping low byte in 8 and high byte in 9, account in
// bytes 10 to 15. The 0xCC filler in the other bytes lets FilledFromTheModule show that the page
// does not carry them back.
tduomenys SettingsRecord(uint8_t Flags, uint16_t Ping, const std::string& Account) {
  tduomenys r(32, 0xCC);  // whatever the module keeps in the bytes the page does not show
  r[0] = Flags;
  r[8] = static_cast<uint8_t>(Ping);
  r[9] = static_cast<uint8_t>(Ping >> 8);
  CopyBytes(r, Text(Account, 6), 10, 0, 6);
  // Byte 31 holds a value other than the 0x80 that ErasedRecordsShowTheDefaults writes there as
  // the erased mark.
  r[31] = 0x4C;
  return r;
}

tduomenys KeyRecord() {
  tduomenys key(16);
  // The bytes run 0x00, 0x11 and so on up to 0xFF, which the key edit shows as
  // "00112233445566778899AABBCCDDEEFF".
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(0x11 * i);
  return key;
}

TEST_F(RemotePage, FilledFromTheModule) {
  Start(true, "RUX6 v.3001", [](SimulatedModule& m) {
    m.SetRecord(0xA5, 0, SettingsRecord(0x0F, 60, "1234"));
    m.SetRecord(0xA6, 0, Text("remote.example:8080", 50));
    m.SetRecord(0xA7, 0, KeyRecord());
  });
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  TRemotePage& f = *form->RemotePage();
  // Flags 0x0F check all four boxes.
  for (QCheckBox* box : {f.TntCheckBox65, f.TntCheckBox66, f.TntCheckBox67, f.TntCheckBox68})
    EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
  // 267 is the expanded height, taken because box 65 is checked.
  EXPECT_EQ(f.TntGroupBox25->height(), 267);
  EXPECT_EQ(f.SpinEdit5->value(), 60);
  EXPECT_EQ(f.TntEdit14->text(), "1234");
  // The address is split at the colon into host and port.
  EXPECT_EQ(f.Edit28->text(), "remote.example");
  EXPECT_EQ(f.TntEdit15->text(), "8080");
  EXPECT_EQ(f.Edit27->text(), "00112233445566778899AABBCCDDEEFF");
  EXPECT_EQ(f.Edit27->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(f.Edit27->isEnabled());
  EXPECT_TRUE(f.RemoteServerReadFromModule());

  // Written back: the page's bytes, zero elsewhere.
  module->ClearOutputs();
  f.StoreRemoteServSettings();
  f.StoreRemoteServConnString();
  f.StoreRemoteServEncryptionKey();
  ASSERT_TRUE(WaitUntil([&] { return module->Commands().size() == 3; }));
  // The expected record has zeros in place of the 0xCC filler and of byte 31.
  tduomenys settings(32, 0);
  settings[0] = 0x0F;
  settings[8] = 60;
  CopyBytes(settings, StrToBytes("1234"), 10, 0, 4);
  EXPECT_EQ(module->Record(0xA5, 0), settings);
  EXPECT_EQ(module->Record(0xA6, 0), Text("remote.example:8080", 50));
  EXPECT_EQ(module->Record(0xA7, 0), KeyRecord());
}

TEST_F(RemotePage, ErasedRecordsShowTheDefaults) {
  Start(true, "RUX6 v.3001", [](SimulatedModule& m) {
    tduomenys erased = SettingsRecord(0x0B, 60, "99");
    erased[31] = 0x80;
    m.SetRecord(0xA5, 0, erased);
    tduomenys address = Text("remote.example:8080", 50);
    address[49] = 0x80;
    m.SetRecord(0xA6, 0, address);
  });
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  TRemotePage& f = *form->RemotePage();
  EXPECT_TRUE(f.RemoteServerReadFromModule());
  // The key record comes after the settings record and holds no erased mark.
  EXPECT_EQ(f.Edit27->text(), QString::fromStdString(BytesToHex(module->Record(0xA7, 0))));
  // A different text here proves that the defaults replace the key edit's contents.
  f.Edit27->setText("0011");
  // Applying the erased record again resets every control to its default.
  f.ApplyRemoteServSettings(module->Record(0xA5, 0));
  EXPECT_FALSE(f.TntCheckBox65->isChecked());
  EXPECT_EQ(f.TntGroupBox25->height(), 42);
  EXPECT_FALSE(f.TntCheckBox67->isChecked());
  EXPECT_TRUE(f.TntCheckBox66->isChecked());
  EXPECT_FALSE(f.TntCheckBox68->isChecked());
  EXPECT_FALSE(f.Edit27->isEnabled());
  EXPECT_EQ(f.Edit27->text(), BuiltInKey);
  EXPECT_EQ(f.SpinEdit5->value(), 10);
  EXPECT_EQ(f.TntEdit14->text(), "0");
  EXPECT_EQ(f.Edit28->text(), "");
  EXPECT_EQ(f.TntEdit15->text(), "");
}

TEST_F(RemotePage, DefaultKeyComesFromTheSettings) {
  // The key is given in lower case in the settings and shown in upper case.
  WriteSettings("RemoteServerDefaultKey=0102030405060708090a0b0c0d0e0f10\n");
  Start(false);
  form->RemotePage()->SetRemoteServerDefaults();
  EXPECT_EQ(form->RemotePage()->Edit27->text(), "0102030405060708090A0B0C0D0E0F10");
}

TEST_F(RemotePage, PingPeriodHeldInsideItsRange) {
  Start(false);
  TRemotePage& f = *form->RemotePage();
  // The ping is clamped to 1..30240. For example, 0 shows as 1, while 30241 and 0xFFFF show as
  // 30240.
  const std::pair<uint16_t, int> cases[] = {{0, 1}, {1, 1}, {30240, 30240}, {30241, 30240}, {0xFFFF, 30240}};
  for (const auto& [ping, shown] : cases) {
    f.ApplyRemoteServSettings(SettingsRecord(0x01, ping, "0"));
    EXPECT_EQ(f.SpinEdit5->value(), shown) << ping;
  }
}

TEST_F(RemotePage, ShortRecordsChangeNothing) {
  Start(false);
  TRemotePage& f = *form->RemotePage();
  f.TntCheckBox65->setChecked(true);
  f.Edit28->setText("kept");
  f.Edit27->setText("AB");
  // Each record is one byte shorter than its full size of 32, 50 or 16 bytes, so it is ignored
  // whatever its contents.
  f.ApplyRemoteServSettings(tduomenys(31, 0x80));
  f.ApplyRemoteServConnString(tduomenys(49, 0xFF));
  f.ApplyRemoteServEncryptionKey(tduomenys(15, 0));
  EXPECT_TRUE(f.TntCheckBox65->isChecked());
  EXPECT_EQ(f.Edit28->text(), "kept");
  EXPECT_EQ(f.Edit27->text(), "AB");
}

TEST_F(RemotePage, WrittenRecords) {
  Start(true, "RUX6 v.3001");
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  TRemotePage& f = *form->RemotePage();
  f.Edit28->clear();
  f.TntEdit15->clear();
  // With 31 digits, only the first 30 become bytes. The 16th key byte is then written as zero, as
  // the expected record at 600-601 shows.
  f.Edit27->setText("0A192837465564738291A0AFBECDDCE");  // 31 digits
  f.TntCheckBox65->setChecked(false);
  f.TntCheckBox66->setChecked(true);
  f.TntCheckBox67->setChecked(false);
  f.TntCheckBox68->setChecked(false);
  f.SpinEdit5->setValue(300);
  f.TntEdit14->setText("ABC");
  module->ClearOutputs();
  f.StoreRemoteServSettings();
  f.StoreRemoteServConnString();
  f.StoreRemoteServEncryptionKey();
  ASSERT_TRUE(WaitUntil([&] { return module->Commands().size() == 3; }));
  // Each store code is its record code minus 0x80. For example, 0xA5 minus 0x80 gives 0x25.
  EXPECT_EQ(CommandCodes(), (std::vector<uint8_t>{0x25, 0x26, 0x27}));
  tduomenys settings(32, 0);
  // Only box 66 checked gives flags 0x04. The ping 300 splits into 0x2C and 0x01.
  settings[0] = 0x04;
  settings[8] = 0x2C;
  settings[9] = 0x01;
  CopyBytes(settings, StrToBytes("ABC"), 10, 0, 3);
  EXPECT_EQ(module->Record(0xA5, 0), settings);
  // With host and port cleared, 50 zeros are written and no colon.
  EXPECT_EQ(module->Record(0xA6, 0), tduomenys(50, 0));
  tduomenys key = HexToBytes("0A192837465564738291A0AFBECDDC");
  key.push_back(0);
  EXPECT_EQ(module->Record(0xA7, 0), key);
}

TEST_F(RemotePage, KeyThatIsNoHexNumberIsRefusedWhenWritten) {
  Start(true, "RUX6 v.3001");
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  form->RemotePage()->Edit27->setText("12G4");  // pasted
  module->ClearOutputs();
  try {
    form->RemotePage()->StoreRemoteServEncryptionKey();
    ADD_FAILURE() << "no error";
  } catch (const RuxError& e) {
    // The digits are read in pairs. "12" passes, and the message names the first pair that fails,
    // "G4".
    EXPECT_STREQ(e.what(), "Ne HEX G4");
  }
  // Settling gives any queued command time to arrive, so an empty list proves nothing was sent
  // after the error.
  Settle(30);
  EXPECT_TRUE(module->Commands().empty());
}

TEST_F(RemotePage, GroupCollapsesWhileTheServerIsOff) {
  Start(false);
  TRemotePage& f = *form->RemotePage();
  EXPECT_EQ(f.TntGroupBox25->height(), 42);
  f.TntCheckBox65->click();
  EXPECT_EQ(f.TntGroupBox25->height(), 267);
  // The Tag property keeps the expanded height.
  EXPECT_EQ(f.TntGroupBox25->property("Tag").toInt(), 267);
  f.TntCheckBox65->click();
  EXPECT_EQ(f.TntGroupBox25->height(), 42);
  // Resetting to the defaults collapses the group again.
  f.SetRemoteServerDefaults();
  EXPECT_EQ(f.TntGroupBox25->height(), 42);
  f.TntCheckBox65->click();
  EXPECT_EQ(f.TntGroupBox25->height(), 267);
  // Everything but the first box lies below the collapsed height.
  for (QWidget* w : f.TntGroupBox25->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w == f.TntCheckBox65) continue;
    EXPECT_GE(w->y(), 42) << w->objectName().toStdString();
  }
  EXPECT_LE(f.TntCheckBox65->geometry().bottom(), 42);
}

TEST_F(RemotePage, FitsTheWindow) {
  Start(false);
  EXPECT_LE(form->RemotePage()->minimumSizeHint().width(), 780);
  // The key edit shows all 32 masked characters.
  const QFontMetrics metrics = form->RemotePage()->Edit27->fontMetrics();
  // U+25CF is the bullet used for the width; 32 of them must fit in the key edit.
  EXPECT_GE(form->RemotePage()->Edit27->width(), metrics.horizontalAdvance(QString(32, QChar(0x25CF))));
  EXPECT_LE(form->RemotePage()->Edit27->geometry().right(), form->RemotePage()->TntGroupBox25->width());
}

TEST_F(RemotePage, EncryptionBoxEnablesTheKey) {
  Start(false);
  form->RemotePage()->TntCheckBox68->click();
  EXPECT_TRUE(form->RemotePage()->Edit27->isEnabled());
  form->RemotePage()->TntCheckBox68->click();
  EXPECT_FALSE(form->RemotePage()->Edit27->isEnabled());
}

TEST_F(RemotePage, KeyEditTakesHexDigitsOnly) {
  Start(false);
  QLineEdit* key = form->RemotePage()->Edit27;
  form->RemotePage()->TntCheckBox68->setChecked(true);
  key->setFocus();
  // The filter keeps hex digits only and turns them to upper case. Of "a1 g-Fz9" it keeps "A1F9".
  QTest::keyClicks(key, "a1 g-Fz9");
  EXPECT_EQ(key->text(), "A1F9");
  QTest::keyClick(key, Qt::Key_Backspace);
  EXPECT_EQ(key->text(), "A1F");
  QTest::keyClicks(key, std::string(40, 'b').c_str());
  // Typing stops at 32 characters.
  EXPECT_EQ(key->text().size(), 32);

  // The port edit has no filter.
  QTest::keyClicks(form->RemotePage()->TntEdit15, "8a");
  EXPECT_EQ(form->RemotePage()->TntEdit15->text(), "8a");
}

}  // namespace

namespace {
// With RUX_PAGE_PICTURES=<folder> the page is saved as a picture, open and collapsed.
TEST_F(RemotePage, Picture) {
  const QString folder = qEnvironmentVariable("RUX_PAGE_PICTURES");
  // The test is skipped unless the folder variable is set.
  if (folder.isEmpty()) GTEST_SKIP() << "RUX_PAGE_PICTURES not set";
  Start(true, "RUX6 v.3001", [](SimulatedModule& m) {
    m.SetRecord(0xA5, 0, SettingsRecord(0x0D, 60, "1234"));
    m.SetRecord(0xA6, 0, Text("remote.example:8080", 50));
  });
  ASSERT_TRUE(WaitUntil([&] { return ReadDone(); }));
  form->PC1->setCurrentWidget(form->RemotePage());
  Settle(50);
  EXPECT_TRUE(form->grab().save(folder + "/remote-page.png"));
  // Unchecking box 65 collapses the group for the second picture.
  form->RemotePage()->TntCheckBox65->click();
  Settle(50);
  EXPECT_TRUE(form->grab().save(folder + "/remote-page-off.png"));
}
}  // namespace
