// The remote-server records, the key filter and the default key, without a window.
#include "RemoteServerRecords.h"
#include "UnitEil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds a record of Size bytes filled with Fill and copies the text's bytes in from offset 0, so
// Text("host:1", 49) gives "host:1" followed by 43 zero bytes. The text must not be longer than
// Size.
tduomenys Text(const std::string& S, size_t Size, uint8_t Fill = 0) {
  tduomenys r(Size, Fill);
  CopyBytes(r, StrToBytes(S), 0, 0, S.size());
  return r;
}

TEST(RemoteServerSettingsRecord, FlagsPingAndAccountRoundTrip) {
  // Every byte the test does not set is 0xEE. The parse must ignore them, and the build below
  // writes zeros there, which is why the expected record is built from zeros rather than from this
  // one.
  tduomenys record(RemoteSettingsSize, 0xEE);  // whatever the module keeps elsewhere
  // The low four bits of byte 0 carry the four flags. Each one maps to one bool of
  // RemoteServerSettings, in the order the Layout cases show.
  record[0] = 0x0F;
  record[8] = 0x3C;
  record[9] = 0x00;
  // The account takes the six bytes 10 to 15. The two zero bytes after "1234" end the text, so it
  // parses as "1234".
  CopyBytes(record, {'1', '2', '3', '4', 0, 0}, 10, 0, 6);
  // A zero in byte 31 means the record is not erased. Compare ErasedAndShort, where 0x80 there
  // marks it erased.
  record[31] = 0x00;
  const auto parsed = ParseRemoteServSettings(record);
  ASSERT_TRUE(parsed);
  ASSERT_FALSE(parsed->Erased);
  // The ping of 60 comes from byte 8 = 0x3C and byte 9 = 0, read as a little-endian 16-bit value.
  EXPECT_EQ(parsed->Values, (RemoteServerSettings{true, true, true, true, 60, "1234"}));

  tduomenys expected(RemoteSettingsSize, 0);
  expected[0] = 0x0F;
  expected[8] = 0x3C;
  CopyBytes(expected, {'1', '2', '3', '4'}, 10, 0, 4);
  EXPECT_EQ(BuildRemoteServSettings(parsed->Values), expected);
}

TEST(RemoteServerSettingsRecord, Layout) {
  struct Case {
    const char* name;
    RemoteServerSettings settings;
    std::vector<std::pair<size_t, uint8_t>> bytes;  // the bytes that are not zero
  } cases[] = {
      {"enabled", {true, false, false, false, 1, ""}, {{0, 0x01}, {8, 0x01}}},
      {"persistent", {false, true, false, false, 1, ""}, {{0, 0x02}, {8, 0x01}}},
      {"report events", {false, false, true, false, 1, ""}, {{0, 0x04}, {8, 0x01}}},
      {"use encryption", {false, false, false, true, 1, ""}, {{0, 0x08}, {8, 0x01}}},
      {"ping little-endian", {false, false, false, false, 30240, ""}, {{8, 0x20}, {9, 0x76}}},
      {"account cut at six", {false, false, false, false, 256, "ABCDEFGH"},
       {{9, 0x01}, {10, 'A'}, {11, 'B'}, {12, 'C'}, {13, 'D'}, {14, 'E'}, {15, 'F'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tduomenys expected(RemoteSettingsSize, 0);
    // Any byte not listed in the case must be zero in the built record.
    for (const auto& [at, value] : c.bytes) expected[at] = value;
    // Worked case: a ping of 30240 is 0x7620, so byte 8 holds 0x20 and byte 9 holds 0x76. A ping
    // of 256 puts 0x01 in byte 9 only. An eight-letter account keeps only its first six letters.
    EXPECT_EQ(BuildRemoteServSettings(c.settings), expected);
  }
}

TEST(RemoteServerSettingsRecord, ErasedAndShort) {
  tduomenys erased(RemoteSettingsSize, 0);
  erased[0] = 0x0F;
  // Byte 31 = 0x80 makes the record erased even though byte 0 still has all four flags set.
  erased[31] = 0x80;
  const auto parsed = ParseRemoteServSettings(erased);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->Erased);
  // An erased record yields default-constructed settings, not the flags stored in byte 0.
  EXPECT_EQ(parsed->Values, RemoteServerSettings{});
  // A record of all 0xFF bytes also counts as erased.
  EXPECT_TRUE(ParseRemoteServSettings(tduomenys(RemoteSettingsSize, 0xFF))->Erased);
  // A 31-byte record is too short, and the parse returns an empty optional instead of throwing.
  EXPECT_FALSE(ParseRemoteServSettings(tduomenys(31, 0)));
}

TEST(RemoteServerAddressRecord, Parse) {
  // The text is intact, but byte 49 = 0x80 marks the address record erased, so the case below
  // expects empty values.
  tduomenys erased = Text("host.example:8080", RemoteAddressSize);
  erased[49] = 0x80;
  struct Case {
    const char* name;
    tduomenys record;
    bool parsed, erased;
    RemoteServerAddress address;
  } cases[] = {
      {"address and port", Text("host.example:8080", 50), true, false, {"host.example", "8080"}},
      {"address only", Text("10.0.0.1", 50), true, false, {"10.0.0.1", ""}},
      {"port not all digits", Text("host:80a", 50), true, false, {"host", ""}},
      {"port of six digits", Text("host:123456", 50), true, false, {"host", ""}},
      {"second colon", Text("host:80:81", 50), true, false, {"host", ""}},
      {"control characters left out", Text(std::string("ho\x01st\0:1\x1F" "2", 10), 50), true, false, {"host", "12"}},
      {"byte 49 is no text", Text(std::string(49, 'a'), 50, 'b'), true, false, {std::string(49, 'a'), ""}},
      {"erased", erased, true, true, {}},
      {"all 0xFF", tduomenys(50, 0xFF), true, true, {}},
      {"short", Text("host:1", 49), false, false, {}},
  };
  // The parse takes the part before the first colon as the address. It keeps the port only when a
  // single colon is followed by at most five digits and nothing else. Control characters, NUL
  // included, are dropped before the split, and only bytes 0 to 48 can hold text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = ParseRemoteServConnString(c.record);
    ASSERT_EQ(parsed.has_value(), c.parsed);
    // An empty optional has no fields to check, so the "short" case stops after the has_value
    // check.
    if (!parsed) continue;
    EXPECT_EQ(parsed->Erased, c.erased);
    EXPECT_EQ(parsed->Values, c.address);
  }
}

TEST(RemoteServerAddressRecord, Build) {
  // An empty address builds 50 zero bytes.
  EXPECT_EQ(BuildRemoteServConnString({"", ""}), tduomenys(50, 0));
  EXPECT_EQ(BuildRemoteServConnString({"host.example", "8080"}), Text("host.example:8080", 50));
  // With an empty port no colon is written.
  EXPECT_EQ(BuildRemoteServConnString({"host.example", ""}), Text("host.example", 50));
  // The joined text is cut to 49 bytes, so a 60-character address loses its port and byte 49 stays
  // zero.
  EXPECT_EQ(BuildRemoteServConnString({std::string(60, 'x'), "1"}), Text(std::string(49, 'x'), 50));
}

TEST(RemoteServerKeyRecord, ParseAndBuild) {
  tduomenys key(16);
  // Byte i is 0x0F * i + 0x0A, so byte 0 is 0x0A, byte 1 is 0x19 and byte 15 is 0x0F * 15 + 0x0A =
  // 0xEB. The expected text is these 16 bytes as 32 upper-case hex digits.
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(0x0F * i + 0x0A);
  EXPECT_EQ(ParseRemoteServEncryptionKey(key), "0A192837465564738291A0AFBECDDCEB");
  // A key record shorter than 16 bytes does not parse.
  EXPECT_FALSE(ParseRemoteServEncryptionKey(tduomenys(15, 0)));
  EXPECT_EQ(BuildRemoteServEncryptionKey("0A192837465564738291A0AFBECDDCEB"), key);

  tduomenys first15(key.begin(), key.begin() + 15);
  first15.push_back(0);
  // With 31 digits, the unpaired last digit is dropped and byte 15 stays zero.
  EXPECT_EQ(BuildRemoteServEncryptionKey("0A192837465564738291A0AFBECDDCE"), first15);  // 31 digits
  // An empty text builds an all-zero key.
  EXPECT_EQ(BuildRemoteServEncryptionKey(""), tduomenys(16, 0));
  // Digits past the 32nd are ignored, so 34 'F's still give 16 bytes of 0xFF.
  EXPECT_EQ(BuildRemoteServEncryptionKey(std::string(34, 'F')), tduomenys(16, 0xFF));
  try {
    BuildRemoteServEncryptionKey("12G4");
    ADD_FAILURE() << "no error";
  } catch (const RuxError& e) {
    // The error is a RuxError whose text names the pair "G4" that holds the non-hex digit.
    EXPECT_STREQ(e.what(), "Ne HEX G4");
  }
}

TEST(RemoteServerKeyFilter, PassesHexDigitsInUpperCase) {
  // Lower-case hex digits come back in upper case. Other printable characters, CR, 0x18 and 0x80
  // come back as '\0', meaning refused. The control codes 0x03, 0x08 and 0x16 pass unchanged.
  const std::pair<char, char> cases[] = {{'0', '0'},    {'9', '9'},    {'a', 'A'},    {'f', 'F'},   {'A', 'A'},
                                         {'F', 'F'},    {'g', '\0'},   {'G', '\0'},   {' ', '\0'},  {'-', '\0'},
                                         {'\x03', '\x03'}, {'\x08', '\x08'}, {'\x16', '\x16'}, {'\r', '\0'},
                                         {'\x18', '\0'}, {'\x80', '\0'}};
  // The character is also printed as a number, since some of the cases cannot be printed.
  for (const auto& [typed, passed] : cases) EXPECT_EQ(RemoteKeyChar(typed), passed) << int(typed);
}

TEST(RemoteServerDefaultKey, FromSettingsOrBuiltIn) {
  QTemporaryDir home;
  // RUX6_HOME points the settings lookup at the empty temporary folder, so any Settings.ini found
  // there is the one each case writes.
  qputenv("RUX6_HOME", home.path().toUtf8());
  const std::string builtIn = "3A9C51E7D2B04F68A1C7E5390B2D6F84";
  struct Case {
    const char* ini;  // nullptr: no Settings.ini
    std::string key;
  } cases[] = {
      {nullptr, builtIn},
      {"[Settings]\nCode=1\n", builtIn},
      {"[Settings]\nRemoteServerDefaultKey=00112233445566778899aabbccddeeff\n", "00112233445566778899AABBCCDDEEFF"},
      {"[settings]\nremoteserverdefaultkey=0A0B\n", "0A0B"},
      {"[Settings]\nRemoteServerDefaultKey=not a key\n", builtIn},
      {"[Settings]\nRemoteServerDefaultKey=ABC\n", builtIn},
      {"[Settings]\nRemoteServerDefaultKey=00112233445566778899AABBCCDDEEFF00\n", builtIn},
      {"[Settings]\nRemoteServerDefaultKey=\n", builtIn},
  };
  // A valid key is returned in upper case. Section and key names match without regard to case, and
  // a four-digit key is accepted. A text with non-hex characters, three digits, 34 digits or
  // nothing gives the built-in key.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini ? c.ini : "no file");
    // Removing the file first keeps one case's Settings.ini from being read by the next case,
    // above all by the case with no file.
    QFile::remove(home.filePath("Settings.ini"));
    if (c.ini) {
      QFile f(home.filePath("Settings.ini"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.ini);
    }
    EXPECT_EQ(RemoteServerDefaultKey(), c.key);
  }
  // The variable is cleared so later tests in the same process do not read settings from a folder
  // that has been deleted.
  qunsetenv("RUX6_HOME");
}

}  // namespace
