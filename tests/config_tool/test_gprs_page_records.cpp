// The GPRS Reporting page's settings records, without a window.
#include "GprsSettings.h"
#include "UnitEil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a byte string from int values; each cast to char keeps the bit pattern, so 0xAB stays
// 0xAB.
std::string Bytes(std::initializer_list<int> Values) {
  std::string s;
  for (int v : Values) s += static_cast<char>(v);
  return s;
}

// Each word is read with both lists' item counts, because a protocol code past the end of its list
// falls back to item 0.
TEST(GprsTcpControlWord, ReadsEachFieldIntoThePage) {
  struct Case {
    uint32_t word;
    int items1, items2;
    TcpControlView view;
  } cases[] = {
      {0x00000000, 4, 4, {.Channel2SameAccount = false}},
      {0x00000400, 4, 4, {}},
      {0x00000403, 4, 4, {.Channel1Protocol = 2}},
      {0x00000404, 4, 4, {.Channel1Protocol = 3}},
      {0x00000404, 2, 4, {.Channel1Protocol = 0}},  // above the list: the first protocol
      {0x0000040F, 3, 4, {.Channel1Protocol = 0}},
      {0x00000440, 4, 4, {.Channel2Protocol = 3}},
      {0x00000430, 2, 2, {.Channel2Protocol = 0}},
      {0x00000500, 4, 4, {.Channel2Use = 1}},
      {0x00000600, 4, 4, {.Channel2Use = 2}},
      {0x00000700, 4, 4, {.Channel2Use = 2}},  // both bits: "As reserve"
      {0x00000C00, 4, 4, {.Channel1Use = 1}},
      {0x00001400, 4, 4, {.Channel1Use = 2}},
      {0x00001C00, 4, 4, {.Channel1Use = 2}},  // the third choice wins over bit 11
      {0x00002400, 4, 4, {.TcpServer = true}},
      {0x01000400, 4, 4, {.Channel1Transport = 1}},
      {0x02000400, 4, 4, {.Channel1Encryption = true}},
      {0x10000400, 4, 4, {.Channel2Transport = 1}},
      {0x20000400, 4, 4, {.Channel2Encryption = true}},
      {0xCCFFC400, 4, 4, {}},  // unnamed bits are ignored
  };
  // A default view has Channel2SameAccount true, which is why 0x00000000 must say false and 0x400
  // matches {}.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word << " items " << c.items1);
    // Protocol code c is shown as item c - 1. 0x403 has code 3 and gives item 2; 0x404 with two
    // items gives 0, and so does code 15 of 0x40F with three.
    EXPECT_EQ(ReadTcpControlWord(c.word, c.items1, c.items2), c.view);
  }
}

// gate says whether the module passes (0, 2020). When it does not, encryption and the TCP server
// are dropped, while the transport bits are still written.
TEST(GprsTcpControlWord, WritesThePageBack) {
  struct Case {
    TcpControlView view;
    bool gate;
    uint32_t word;
  } cases[] = {
      {{.Channel2SameAccount = false}, true, 0x00000000},
      {{}, true, 0x00000400},
      {{.Channel1Use = 1, .Channel2SameAccount = false}, true, 0x00000800},
      {{.Channel1Use = 2, .Channel2SameAccount = false}, true, 0x00001800},
      {{.Channel1Use = -1, .Channel2SameAccount = false}, true, 0x00000000},
      {{.Channel1Protocol = -1, .Channel2Protocol = 3, .Channel2SameAccount = false}, true, 0x00000040},
      {{.Channel1Protocol = 2, .Channel2SameAccount = false}, true, 0x00000003},
      {{.Channel2Use = 1, .Channel2SameAccount = false}, true, 0x00000100},
      {{.Channel2Use = 2, .Channel2SameAccount = false}, true, 0x00000300},
      {{.Channel1Transport = 1, .Channel2Transport = 1, .Channel2SameAccount = false}, false, 0x11000000},
      {{.Channel1Encryption = true, .Channel2Encryption = true, .Channel2SameAccount = false, .TcpServer = true},
       true, 0x22002000},
      // Below (0, 2020) the module has none of these options.
      {{.Channel1Encryption = true, .Channel2Encryption = true, .Channel2SameAccount = false, .TcpServer = true},
       false, 0x00000000},
  };
  // A use or protocol of -1, an empty combo, writes no bits. Use 2 writes both bits of its pair:
  // 0x1800 for channel 1 and 0x300 for channel 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    EXPECT_EQ(BuildTcpControlWord(c.view, c.gate), c.word);
  }
}

// These words use only named bits, so with four items per list and the gate passed, the rebuilt
// word must equal the one read.
TEST(GprsTcpControlWord, EveryShownWordIsWrittenBackUnchanged) {
  for (uint32_t word : {0x00000000u, 0x33002C34u, 0x11000B12u, 0x22001F21u, 0x00000543u}) {
    SCOPED_TRACE(testing::Message() << std::hex << word);
    EXPECT_EQ(BuildTcpControlWord(ReadTcpControlWord(word, 4, 4), true), word);
  }
}

TEST(GprsModuleControlWord, ReadsAndWritesEachField) {
  struct Case {
    uint32_t word;
    ModuleControlView view;
    uint32_t written;  // bit 7 is the module's report and never written
  } cases[] = {
      {0x00000000, {}, 0x00000000},
      {0x00000001, {.UsbPassword = true}, 0x00000001},
      {0x00000002, {.KeybusUpload = true}, 0x00000002},
      {0x00000004, {.HeartBeatCheck = true}, 0x00000004},
      {0x00000038, {.RestartHours = 8}, 0x00000038},
      {0x00000028, {.RestartHours = 6}, 0x00000028},
      {0x00000040, {.UseSimPin = true}, 0x00000040},
      {0x00000080, {.PinRejected = true}, 0x00000000},
      {0x00025800, {.HeartBeatPeriod = 600}, 0x00025800},
      {0x00FDE800, {.HeartBeatPeriod = 65000}, 0x00FDE800},
      {0x01000000, {.TcpStatistics = true}, 0x01000000},
      {0xFE000000, {}, 0x00000000},
  };
  // Restart hours are bits 3-5 plus one, so 0x38 gives 7 + 1 = 8 and 0x28 gives 5 + 1 = 6. The
  // period is bits 8-23, so 0x258 gives 600.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    EXPECT_EQ(ReadModuleControlWord(c.word), c.view);
    EXPECT_EQ(BuildModuleControlWord(c.view), c.written);
  }
}

// Bit 15 is the enabled flag, and the low 12 bits are the identifier, shown as three upper-case
// hex digits.
TEST(GprsHeartBeatWord, IdentifierIsThreeHexDigits) {
  struct Case {
    uint16_t word;
    bool enabled;
    const char* id;
  } cases[] = {
      {0x8602, true, "602"},
      {0x0ABC, false, "ABC"},
      {0x7000, false, "000"},  // bits 12-14 are ignored
      {0xFFFF, true, "FFF"},
  };
  for (const Case& c : cases) {
    HeartBeatEvent e = ReadHeartBeatWord(c.word);
    EXPECT_EQ(e.Enabled, c.enabled) << c.id;
    EXPECT_EQ(e.Id, c.id);
  }
}

// Digits fill from the high nibble and only three are taken, so "60" gives 0x600 and "6021" gives
// 0x602. A non-hex digit counts as zero in its place, so "6G2" also gives 0x602.
TEST(GprsHeartBeatWord, IdentifierWrittenDigitByDigit) {
  struct Case {
    const char* id;
    uint16_t value;
  } cases[] = {
      {"602", 0x602}, {"60", 0x600}, {"", 0x000}, {"abc", 0xABC}, {"6G2", 0x602}, {"6021", 0x602}, {"?", 0x000},
  };
  for (const Case& c : cases) EXPECT_EQ(HeartBeatIdValue(c.id), c.value) << c.id;
}

// The address is the text before the first colon. A port must be one to five digits after a single
// colon; otherwise it is dropped.
TEST(GprsConnectionString, SplitsAddressAndPort) {
  struct Case {
    const char* text;
    const char* address;
    const char* port;
  } cases[] = {
      {"server.example:5000", "server.example", "5000"},
      {"server.example:50000", "server.example", "50000"},
      {"server.example:500000", "server.example", ""},
      {"server.example", "server.example", ""},
      {"server.example:", "server.example", ""},
      {"a:1:2", "a", ""},
      {"a:12x", "a", ""},
      {":80", "", "80"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    ServerAddress a = SplitConnectionString(c.text);
    EXPECT_EQ(a.Address, c.address) << c.text;
    EXPECT_EQ(a.Port, c.port) << c.text;
  }
  // Joining leaves the colon out when the port is empty.
  EXPECT_EQ(JoinConnectionString("server.example", "5000"), "server.example:5000");
  EXPECT_EQ(JoinConnectionString("server.example", ""), "server.example");
  EXPECT_EQ(JoinConnectionString("", ""), "");
}

// Keys are shown as 32 upper-case digits: a short key is padded with zero bytes, and the empty key
// gives all zeros.
TEST(GprsChannelKey, ShownAsThirtyTwoUpperCaseDigits) {
  std::string key;
  // The bytes fall from 0xF0 by 0x0F: F0, E1, D2 and on down to 0F, so the expected text uses
  // every hex digit.
  for (int i = 0; i < 16; ++i) key += static_cast<char>(0xF0 - i * 0x0F);
  EXPECT_EQ(KeyToHex(key), "F0E1D2C3B4A5968778695A4B3C2D1E0F");
  EXPECT_EQ(KeyToHex(Bytes({0x01, 0xAB, 0x20})), "01AB2000000000000000000000000000");
  EXPECT_EQ(KeyToHex(""), std::string(32, '0'));
}

// Hex text is read in pairs into 16 bytes. Short text is padded with zero bytes, an odd last digit
// fills a high nibble, and digits after the 32nd are cut.
TEST(GprsChannelKey, DigitsPaddedOrCutToSixteenBytes) {
  EXPECT_EQ(HexKeyToBytes("ABC"), Bytes({0xAB, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(HexKeyToBytes(""), std::string(16, '\0'));
  EXPECT_EQ(HexKeyToBytes(std::string(32, 'F') + "12"), std::string(16, '\xFF'));
  const std::string shown = "00112233445566778899AABBCCDDEEFF";
  EXPECT_EQ(KeyToHex(HexKeyToBytes(shown)), shown);
  // A bad pair raises RuxError naming that pair, here "G1".
  try {
    HexKeyToBytes("00G1");
    FAIL() << "no error";
  } catch (const RuxError& e) {
    EXPECT_STREQ(e.what(), "Ne HEX G1");
  }
}

// Empty, non-numeric or negative text gives 0, and anything above 65535 gives 65535, even a number
// beyond 32 bits.
TEST(GprsTcpServerPort, WrittenAsADecimalWord) {
  struct Case {
    const char* text;
    uint16_t value;
  } cases[] = {
      {"5000", 5000}, {"", 0}, {"abc", 0}, {"65535", 65535}, {"0", 0}, {"-5", 0}, {"70000", 65535}, {"99999999999", 65535},
  };
  for (const Case& c : cases) EXPECT_EQ(TcpServerPortValue(c.text), c.value) << c.text;
}

// A replacement is returned only when the text is a number above 65535. In-range, empty or
// non-numeric text gives nullopt, and the edit is left alone.
TEST(GprsTcpServerPort, TypedNumberAbovePortsIsClamped) {
  EXPECT_EQ(ClampedPortText("65536"), "65535");
  EXPECT_EQ(ClampedPortText("99999"), "65535");
  EXPECT_EQ(ClampedPortText("65535"), std::nullopt);
  EXPECT_EQ(ClampedPortText(""), std::nullopt);
  EXPECT_EQ(ClampedPortText("7x0000"), std::nullopt);  // no number: left as it is
}

// Each filter returns the accepted character, the hex filter in upper case, or 0 to refuse it.
// Backspace passes all three; 0x03 and 0x16 pass only the digit filter, and 0x18 passes none.
TEST(GprsKeyFilters, AcceptTheirCharacterSets) {
  struct Case {
    char typed;
    char digit, hex, account;
  } cases[] = {
      {'0', '0', '0', '0'}, {'9', '9', '9', '9'}, {'A', 0, 'A', 0},   {'a', 0, 'A', 0},     {'B', 0, 'B', 'B'},
      {'f', 0, 'F', 0},     {'F', 0, 'F', 'F'},   {'G', 0, 0, 0},     {' ', 0, 0, 0},       {'-', 0, 0, 0},
      {'\x08', '\x08', '\x08', '\x08'},           {'\x03', '\x03', 0, 0}, {'\x16', '\x16', 0, 0}, {'\x18', 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.typed));
    EXPECT_EQ(DigitKeyFilter(c.typed), c.digit);
    EXPECT_EQ(HexKeyFilter(c.typed), c.hex);
    EXPECT_EQ(AccountKeyFilter(c.typed), c.account);
  }
}

// Item i has protocol code i + 1, matching the code - 1 item mapping of the TCP word. Fibro is
// gated at kind 0, firmware 2020, and SIA at kind 1, firmware 1037.
TEST(GprsProtocols, CodesNamesAndGates) {
  ASSERT_EQ(GprsProtocols.size(), 4u);
  const char* names[] = {"E2", "CSV IP", "Fibro", "SIA"};
  for (size_t i = 0; i < GprsProtocols.size(); ++i) {
    EXPECT_EQ(GprsProtocols[i].Code, i + 1);
    EXPECT_EQ(GprsProtocols[i].Name, names[i]);
  }
  EXPECT_EQ(GprsProtocols[FibroProtocolItem].Name, "Fibro");
  EXPECT_EQ(GprsProtocols[2].GateKind, 0);
  EXPECT_EQ(GprsProtocols[2].GateFirmware, 2020);
  EXPECT_EQ(GprsProtocols[3].GateKind, 1);
  EXPECT_EQ(GprsProtocols[3].GateFirmware, 1037);
}

}  // namespace
