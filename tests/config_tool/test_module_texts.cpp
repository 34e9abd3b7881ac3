// The module's texts on the settings pages go through the machine's code page, whatever
// the UI language, and a text the user left alone goes back to the module as it came.
#include "LanguageSwitchFixture.h"
#include "SystemCodePage.h"
#include "TranslatableWidgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {
// A text field as the module keeps it: padded with blanks to Width.
tduomenys Padded(const std::string& Text, size_t Width) { return StrToBytes(Text + std::string(Width - Text.size(), ' ')); }
}  // namespace

using ModuleTexts = ModuleTextsTest;

TEST_F(ModuleTexts, EditedFieldsAreSentThroughTheSystemCodePageInAnyLanguage) {
  WriteSettings("SystemCodePage=1251\n");
  StartRead({});
  ASSERT_EQ(SystemCodePage(), 1251);
  Choose(1);  // a Baltic language, whose row has no Cyrillic letters
  form->GprsPage()->Edit2->setText(QString::fromUtf8("интернет.ru"));
  form->AdditionalPage()->Edit8->setText(QString::fromUtf8("Ёлка Ą"));  // Ą has no byte in 1251
  Save();
  EXPECT_EQ(module->Record(0x81, 0), Padded("\xE8\xED\xF2\xE5\xF0\xED\xE5\xF2.ru", 50));
  EXPECT_EQ(module->Record(0x89, 0), Padded("\xA8\xEB\xEA\xE0 ?", 16));
  // Read back, the page shows the Cyrillic letters again.
  EXPECT_EQ(form->GprsPage()->Edit2->text(), QString::fromUtf8("интернет.ru"));
}

namespace {
// Count bytes from First upwards, back to 0x80 after Last.
std::string HighBytes(size_t Count, uint8_t First, uint8_t Last = 0xFF) {
  std::string bytes;
  for (size_t i = 0; i < Count; ++i) bytes += static_cast<char>(0x80 + (First - 0x80 + i) % (Last - 0x80 + 1));
  return bytes;
}

tduomenys Indexed(uint8_t Idx, const std::string& Rest) { return StrToBytes(std::string(1, static_cast<char>(Idx)) + Rest); }

// Text settings with their widths: every one of them is written by Save.
const std::pair<uint8_t, size_t> TextFields[] = {{0x80, 50}, {0x81, 50}, {0x82, 32}, {0x83, 32}, {0x85, 50},
                                                 {0x86, 50}, {0x87, 16}, {0x88, 4},  {0x89, 16}, {0x94, 8}};

// A remote-server settings record, enabled, whose line prefix account is Account.
tduomenys RemoteSettings(const std::string& Account) {
  tduomenys record(32, 0);
  record[0] = 0x01;
  record[8] = 10;
  std::copy(Account.begin(), Account.end(), record.begin() + 10);
  return record;
}

tduomenys RemoteAddress(const std::string& Text) {
  tduomenys record = StrToBytes(Text);
  record.resize(50, 0);
  return record;
}

// Every module text holds bytes of the upper half; the remote address keeps below 0xFF,
// which like 0 fills an unused field there.
void SeedHighBytes(SimulatedModule& m) {
  uint8_t first = 0x80;
  for (const auto& [code, width] : TextFields) m.SetRecordText(code, 0, HighBytes(width, first += 7));
  for (uint8_t i = 0; i < 5; ++i) m.SetRecord(0x8B, i, Indexed(i, "\x01" + HighBytes(15, 0x80 + 20 * i)));
  for (uint8_t i = 0; i < 25; ++i) m.SetRecord(0x8D, i, Indexed(i, HighBytes(16, 0x80 + 5 * i)));
  for (uint8_t k = 0; k < 2; ++k) m.SetRecord(0x90, k, Indexed(k, HighBytes(50, 0xA0 + k)));
  m.SetRecord(0xA5, 0, RemoteSettings(HighBytes(6, 0xF8)));
  m.SetRecord(0xA6, 0, RemoteAddress(HighBytes(49, 0xB0, 0xFE)));
}
}  // namespace

TEST_F(ModuleTexts, UneditedTextsReachTheModuleByteForByteAfterLanguageSwitches) {
  WriteSettings("SystemCodePage=1257\n");
  StartRead(SeedHighBytes);
  std::map<std::pair<uint8_t, uint8_t>, tduomenys> read;
  for (const auto& [code, width] : TextFields) read[{code, 0}] = module->Record(code, 0);
  for (uint8_t i = 0; i < 5; ++i) read[{0x8B, i}] = module->Record(0x8B, i);
  for (uint8_t i = 0; i < 25; ++i) read[{0x8D, i}] = module->Record(0x8D, i);
  for (uint8_t k = 0; k < 2; ++k) read[{0x90, k}] = module->Record(0x90, k);
  read[{0xA6, 0}] = module->Record(0xA6, 0);
  auto accountOf = [](const tduomenys& Record) { return tduomenys(Record.begin() + 10, Record.begin() + 16); };
  const tduomenys account = accountOf(module->Record(0xA5, 0));

  Choose(1);  // Baltic letters, module character set 2
  Choose(2);  // Cyrillic letters, module character set 1
  Save();

  const std::vector<uint8_t> sent = CommandCodes();
  for (const auto& [where, record] : read) {
    SCOPED_TRACE(testing::Message() << std::hex << int(where.first) << " " << int(where.second));
    EXPECT_NE(std::find(sent.begin(), sent.end(), where.first - 0x80), sent.end());
    EXPECT_EQ(module->Record(where.first, where.second), record);
  }
  EXPECT_EQ(accountOf(module->Record(0xA5, 0)), account);
}

TEST_F(ModuleTexts, RemoteAddressKeepsItsWholeHostPartPastTheTypingLimit) {
  const std::string host = "very-long-remote-server-name.example.comxyz";  // 43 + 3 characters
  ASSERT_EQ((host + "xyz:80").size(), 49u);
  StartRead([&](SimulatedModule& m) {
    m.SetRecord(0xA5, 0, RemoteSettings("1"));
    m.SetRecord(0xA6, 0, RemoteAddress(host + "xyz:80"));
  });
  EXPECT_EQ(form->RemotePage()->Edit28->text().toStdString(), host + "xyz");
  EXPECT_EQ(form->RemotePage()->TntEdit15->text(), "80");
  Save();
  EXPECT_EQ(module->Record(0xA6, 0), RemoteAddress(host + "xyz:80"));

  // Typed text keeps to the field's 43 characters.
  form->RemotePage()->Edit28->clear();
  form->RemotePage()->Edit28->setFocus();
  QTest::keyClicks(form->RemotePage()->Edit28, QString::fromStdString(host + "xyz"));
  EXPECT_EQ(form->RemotePage()->Edit28->text().toStdString(), host.substr(0, 43));
}
