// Compact module log: descriptor tables, event decoders, packets and the decoding of
// all events into lines.
#include "RUXx_LogDecompressor.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Tabs(int n) { return std::string(size_t(n), '\t'); }

// Formats the date with the default locale's short format, so the expected texts follow whatever
// locale the tests run under instead of one fixed spelling.
std::string ShortDate(int Year, int Month, int Day) {
  return QLocale().toString(QDate(Year, Month, Day), QLocale::ShortFormat).toStdString();
}

// One table row: a label printed on failure, the event id, its data bytes and the exact text
// DecodeEvent must give.
struct DecodeCase {
  const char* what;
  uint8_t id;
  tduomenys data;
  std::string text;
};

// The cases cover in-range timestamps, out-of-range ones that give "Invalid", masks with every bit
// set, known and unknown commands, an id with no data decoder, and data cut short. Cut-short data
// gives "Short data" followed by the hex of the bytes that did arrive, or nothing after it when no
// bytes arrived.
std::vector<DecodeCase> DecodeCases() {
  return {
      {"timestamp", 1, {0x18, 0x53, 0x2A, 0x6D},
       "Timestamp\t" + Tabs(12) + ShortDate(2024, 3, 10) + " 13:05:11"},
      {"timestamp with day 0", 1, {0x18, 0x53, 0x00, 0x6D}, "Timestamp\tInvalid"},
      {"timestamp with month 13", 1, {0x18, 0x5D, 0x2A, 0x6D}, "Timestamp\tInvalid"},
      {"timestamp on 31 April", 1, {0x18, 0x04, 0x1F, 0x0D}, "Timestamp\tInvalid"},
      {"timestamp at hour 24", 1, {0x18, 0x53, 0x2A, 0x18}, "Timestamp\tInvalid"},
      {"timestamp at minute 60", 1, {0xD8, 0xC3, 0x2A, 0x0D}, "Timestamp\tInvalid"},
      {"timestamp at 23:59:59", 1, {0xD8, 0xB3, 0xEA, 0x77},
       "Timestamp\t" + Tabs(12) + ShortDate(2024, 3, 10) + " 23:59:59"},
      {"modem status", 4, {0x09, 0x00, 0x0F}, "Modem Status\tSignal:15\tpresent\tTCP connected\t"},
      {"modem status, every bit", 4, {0xFF, 0xFF, 0x00},
       "Modem Status\tSignal:0\tpresent\tattached\tconfigured\tTCP connected\tTCP connecting\tmaking call\t"
       "incoming call\tcall in progress\toutgoing call\tunread message\tSIM absent\t"},
      {"TCP send of an NXBUS command", 10, {0x01, 0x3D, 0x19, 0x20, 0x01},
       "TCP send \t1 OK\t\tLength:  288\tProtocol: NXB\tCommand: PING"},
      {"TCP send of an unknown NXBUS command", 10, {0x02, 0x3E, 0x0D, 0x05, 0x00},
       "TCP send \t2 ERROR\t\tLength:  5\tProtocol: NXB\tunknown command"},
      {"TCP send, SIA has no command", 10, {0x00, 0x13, 0x19, 0xFF, 0xFF},
       "TCP send \t3 \tLength:  65535\tProtocol: SIA"},
      {"TCP send, unknown protocol", 10, {0x01, 0x24, 0x00, 0x01, 0x00}, "TCP send \t0 OK\t\tLength:  1\tProtocol: "},
      {"no decoder", 5, {}, "Modem soft restart\t"},
      {"result, every flag", 6, {0xFF}, "Making call\tOK\tERROR\tBUSY\tNO CARIER\t"},
      {"result, none", 12, {0x00}, "SMS send   \t"},
      {"number and result", 8, {0x02, 0x03}, "TCP connect\t3 ERROR\t"},
      {"setup steps", 2, {0x01, 0x00, 0x00, 0x01, 0x80, 0x00, 0x00, 0x01},
       "Modem setup\t\r\nGPIOLED\t\tOK\r\nAPN\t\tERROR\r\nCSGT\t\tOK\r\nCSGT\t\tERROR\r\n"},
      {"setup steps, bits without a name", 2, {0x00, 0x00, 0x00, 0xFE, 0, 0, 0, 0}, "Modem setup\t\r\n"},
      {"query flags", 3, {0x04, 0x02, 0x01, 0x00},
       "Get flags\t\t\r\nCREG\t\tERROR\r\nUSORD_U_Quer\tOK\r\nUSORD_U_Quer1\tOK\r\n"},
      {"compressor version", 32, {0x01, 0xAB}, "Compressor version\t01 AB "},
      {"modem identity", 33, {'S', 'A', 'R', 'A'}, "Modem       \tSARA"},
      {"module name, wide", 34, {' ', 0, ' ', 0, 'R', 0, 'U', 0, 'X', 0, ' ', 0},
       "Module      \tRUX "},
      {"serial number, odd length", 35, {'1', 0, '2'}, "Serial number\t12"},
      {"modem status cut short", 4, {0x09, 0x00}, "Modem Status\tShort data: 09 00"},
      {"TCP send cut short", 10, {0x01, 0x3D, 0x19, 0x20}, "TCP send \tShort data: 01 3D 19 20"},
      {"result without data", 6, {}, "Making call\tShort data"},
      {"setup steps cut short", 2, {1, 2, 3, 4, 5, 6, 7}, "Modem setup\tShort data: 01 02 03 04 05 06 07"},
      {"timestamp cut short", 1, {0x18, 0x53, 0x2A}, "Timestamp\tShort data: 18 53 2A"},
  };
}

// Each case gets a fresh decompressor, and the text starts as "stale", so a decoder that appended
// instead of replacing would fail. DecodeEvent returns true even for cut-short data; only the text
// reports it.
TEST(CompactLogDecoder, EventTextsByCase) {
  for (const DecodeCase& c : DecodeCases()) {
    tLogDecompressor log;
    std::string text = "stale";
    EXPECT_TRUE(log.DecodeEvent(c.id, c.data, text)) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
}

// Ids 1 to 35 each decode eight zero bytes, and their text must start with the table name at index
// id - 1. rfind with position 0 can only match at the start, so it acts as a prefix test.
TEST(CompactLogDecoder, EveryKindHasItsName) {
  tLogDecompressor log;
  std::string text;
  for (uint8_t id = 1; id <= 35; ++id) {
    ASSERT_TRUE(log.DecodeEvent(id, tduomenys(8, 0), text)) << int(id);
    EXPECT_EQ(text.rfind(MlcEventTable[0][id - 1].Name, 0), 0u) << int(id);
  }
  // Before this loop, text still holds the last valid id's line. The empty result shows that a
  // refused id also clears the output.
  for (uint8_t id : {0, 36, 255}) {
    EXPECT_FALSE(log.DecodeEvent(id, {1, 2}, text)) << int(id);
    EXPECT_EQ(text, "");
  }
}

// DecodeAll appends to Lines after what is already there, one line per event in order. Ids outside
// 1 to 35 become "Unknown event" and the id, for 0 as well as 36.
TEST(CompactLogDecoder, DecodeAllGivesOneLinePerEventAndNamesUnknownIds) {
  tLogDecompressor log;
  log.Events = {{36, {}}, {5, {}}, {3, {0x01, 0x00, 0x00, 0x00}}, {0, {7}}};
  // Kept equal to the size of Events, as AddRecord leaves it.
  log.EventCount = 4;
  log.Lines = {"kept"};
  log.DecodeAll();
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"kept", "Unknown event\t36", "Modem soft restart\t",
                                                 "Get flags\t\t\r\nCREG\t\tOK\r\n", "Unknown event\t0"}));
}

// Version starts at 1. Neither a compressor-version event nor SetVersion moves it. An event 32
// with no data still decodes, as the bare name and a tab.
TEST(CompactLogDecoder, VersionStaysOneWhateverTheEventsSay) {
  tLogDecompressor log;
  std::string text;
  log.DecodeEvent(32, {0x02}, text);
  EXPECT_EQ(log.Version, 1);
  log.SetVersion(7);
  EXPECT_EQ(log.Version, 1);
  log.DecodeEvent(32, {}, text);  // no data: nothing to set
  EXPECT_EQ(text, "Compressor version\t");
  EXPECT_EQ(log.Version, 1);
}

// The scan covers indexes 0 to HighIndex. Values 6 and 7 both name "ContactID", and value 13 has
// no entry. On a miss the output keeps its old value.
TEST(CompactLogDecoder, FindValueNameScansTheWholeRangeAndTheLastMatchWins) {
  std::string name = "untouched";
  const auto& commands = CommandTypeNames[0];
  const int high = int(std::size(commands)) - 1;
  EXPECT_TRUE(tLogDecompressor::FindValueName(commands, high, 6, name));
  EXPECT_EQ(name, "ContactID");
  name.clear();
  EXPECT_TRUE(tLogDecompressor::FindValueName(commands, high, 7, name));
  EXPECT_EQ(name, "ContactID");
  name = "untouched";
  EXPECT_FALSE(tLogDecompressor::FindValueName(commands, high, 13, name));
  EXPECT_EQ(name, "untouched");
  EXPECT_TRUE(tLogDecompressor::FindValueName(commands, high, 32, name));
  EXPECT_EQ(name, "CompressedLog");
  // The range ends at HighIndex, and never past the table.
  EXPECT_FALSE(tLogDecompressor::FindValueName(commands, 0, 7, name));
  EXPECT_FALSE(tLogDecompressor::FindValueName(commands, -1, 6, name));
  EXPECT_TRUE(tLogDecompressor::FindValueName(commands, 1000, 31, name));
  EXPECT_EQ(name, "Signatures");

  // Value 5 is at indexes 0 and 2. The result "last" shows that the scan runs to the end and keeps
  // the later match.
  const tValuesDescriptor repeats[] = {{5, "first"}, {9, "other"}, {5, "last"}};
  EXPECT_TRUE(tLogDecompressor::FindValueName(repeats, 2, 5, name));
  EXPECT_EQ(name, "last");
}

// Entry k has the mask 1 << k, so table order is bit order from 0 to 24; the first and last names
// are pinned as well.
TEST(CompactLogDecoder, SetupStepsNameBitsZeroToTwentyFourInOrder) {
  const auto& steps = SetupStepNames[0];
  ASSERT_EQ(std::size(steps), 25u);
  for (size_t k = 0; k < std::size(steps); ++k) EXPECT_EQ(steps[k].Mask, 1u << k) << k;
  EXPECT_STREQ(steps[0].Name, "GPIOLED\t");
  EXPECT_STREQ(steps[24].Name, "CSGT\t");
}

// A packet as a block reply carries it: status byte, 'K', then length, id and data.
tduomenys Packet(std::initializer_list<uint8_t> FromLength, size_t Size = 63) {
  // Holds the status byte 0 and 'K'. The given bytes follow, and zeros pad the packet to Size (63
  // by default), though it is never cut shorter.
  tduomenys packet{0x00, 'K'};
  packet.insert(packet.end(), FromLength);
  packet.resize(std::max(Size, packet.size()), 0);
  return packet;
}

// The length byte counts the id plus the data. So {4, 4, 09 00 0F EE} stores id 4 with three data
// bytes and drops EE, and {1, 5, EE} stores an empty event. TotalBytes sums the length bytes: 4 +
// 1 + 60 = 65.
TEST(CompactLogDecoder, AddRecordTakesLengthIdAndDataAndCountsTheLengthBytes) {
  tLogDecompressor log;
  EXPECT_TRUE(log.AddRecord(Packet({4, 4, 0x09, 0x00, 0x0F, 0xEE})));
  EXPECT_TRUE(log.AddRecord(Packet({1, 5, 0xEE})));
  tduomenys longest = Packet({60, 33});
  // Each data byte holds its own offset, so taking the data from the wrong place would show.
  // Length 60 fills the 63-byte packet exactly: 2 + 1 + 60.
  for (size_t i = 4; i < longest.size(); ++i) longest[i] = uint8_t(i);
  EXPECT_TRUE(log.AddRecord(longest));
  ASSERT_EQ(log.Events.size(), 3u);
  EXPECT_EQ(log.EventCount, 3u);
  EXPECT_EQ(log.TotalBytes, 4u + 1u + 60u);
  EXPECT_EQ(log.Events[0].Id, 4);
  EXPECT_EQ(log.Events[0].Data, (tduomenys{0x09, 0x00, 0x0F}));
  EXPECT_TRUE(log.Events[1].Data.empty());
  EXPECT_EQ(log.Events[2].Data, tduomenys(longest.begin() + 4, longest.end()));

  log.Clear();
  EXPECT_EQ(log.EventCount, 0u);
  EXPECT_EQ(log.TotalBytes, 0u);
  EXPECT_TRUE(log.Events.empty());
}

// Refused cases: length 0 ends the log; 61 needs 2 + 1 + 61 = 64 bytes, one past 63. For the
// 7-byte packet, 00 'K' 05 04 01 02 00 leaves three bytes after the id where four are needed.
TEST(CompactLogDecoder, AddRecordRefusesPacketsWithoutAWholeEvent) {
  const tduomenys refused[] = {
      {},
      {0x00, 'K', 0x02},               // no id
      Packet({0, 4}),                  // the end marker
      Packet({61, 4}),                 // data past the report
      Packet({5, 4, 1, 2}, 7),         // needs 4 data bytes, 3 there
      Packet({255, 1}),
  };
  // A refused packet leaves no part of itself behind: no event and no counted bytes.
  for (const tduomenys& packet : refused) {
    tLogDecompressor log;
    EXPECT_FALSE(log.AddRecord(packet)) << BytesToHex(packet);
    EXPECT_EQ(log.EventCount, 0u);
    EXPECT_EQ(log.TotalBytes, 0u);
    EXPECT_TRUE(log.Events.empty());
  }
}

TEST(CompactLogDecoder, DoneText) {
  // With two arguments no damaged-block clause is added. The count is printed as it stands, so "1
  // events" keeps its plural.
  EXPECT_EQ(CompactLogDoneText(0, 0), "Done, got 0 events (0 bytes)");
  EXPECT_EQ(CompactLogDoneText(12, 345), "Done, got 12 events (345 bytes)");
  EXPECT_EQ(CompactLogDoneText(1, 3, 2), "Done, got 1 events (3 bytes), 2 damaged blocks left out");
}

}  // namespace
