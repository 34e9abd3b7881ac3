// Contact ID, KeyBus, inputs and outputs and the bitmap commands; short records of every type.
#include "test_alarm_records_support.h"

#include <set>

namespace {

using namespace alarm_test;

constexpr TColor Green = 0x008000;
constexpr TColor KeybusOrange = 0x4080FF;
constexpr TColor KeybusCmd = 0x4070FF;
constexpr TColor Io = 0x001DC1;
constexpr TColor SerialCmd = 0x457885;

// ---- Contact ID ----

TEST_F(AlarmRecords, ContactIdFromTelephoneLineAndSerialInput) {
  const tduomenys pstn = Live({3, 0x01, 0x12, 0x34, 0x13, 0x01, 0x00, 0x05});
  const tduomenys restore = Live({3, 0x07, 0x12, 0x34, 0x13, 0x01, 0x00, 0x05});
  const tduomenys serial = Live({0x59, 0x0F, 0x01, 0x12, 0x34, 0x13, 0x01, 0x00, 0x05});
  const tduomenys wide = Live({3, 0x00, 0xAB, 0xCD, 0xFE, 0xDC, 0xBA, 0x98});
  // Byte 1 gives the qualifier (0x01 gives E, 0x07 gives R, 0x00 also gives E), bytes 4 to 7 give
  // eight nibbles split 3, 2, 3, and bytes 2 to 3 give the account, shown only in the full and
  // saved modes. The wide case gives nibbles F E D C B A 9 8, so "EFED CB A98". The two-byte
  // serial type shifts every field one byte later.
  expectCases({
      {"new event", pstn, Mode::Live, {{"PSTN IN", "E130 10 005", Green, 3}}},
      {"with account", pstn, Mode::LiveFull, {{"PSTN IN", "E130 10 005 ACC:1234", Green, 3}}},
      {"restore", restore, Mode::Live, {{"PSTN IN", "R130 10 005", Green, 3}}},
      {"serial input, one byte later", serial, Mode::Saved, {{"SERIAL IN", "E130 10 005 ACC:1234", Green, 0x590F}}},
      {"every nibble used", wide, Mode::Saved, {{"PSTN IN", "EFED CB A98 ACC:ABCD", Green, 3}}},
  });
}

// ---- KeyBus ----

TEST_F(AlarmRecords, KeybusEventsReadTheirFieldsAcrossByteBoundaries) {
  // Type 8: X from bit 9 (bytes 2-3), Y from bit 49 (bytes 7-8), Z from bit 57 (bytes 8-9).
  const tduomenys eight = Live({8, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x12, 0x81, 0x80, 0x00, 0x00});
  // Type 9: X is 1, Y the low two bits from bit 33 (bytes 5-6), Z from bit 41 (bytes 6-7).
  const tduomenys nine = Live({9, 0x00, 0x00, 0x00, 0x00, 0x01, 0xC1, 0x80, 0x00, 0x00, 0x00, 0x00});
  // A record holding only its type byte has no bit set and reads as X 0.
  const tduomenys noBit = Live({8});
  expectCases({
      {"type 8", eight, Mode::Live, {{"KEYBUS EVENT", "P90 (042503)", KeybusOrange, 8}}},
      {"type 8 with the bus message", eight, Mode::LiveFull,
       {{"KEYBUS EVENT", "0004000000001281800000 P90 (042503)", KeybusOrange, 8}}},
      {"type 9", nine, Mode::Live, {{"KEYBUS EVENT", "P90 (010383)", KeybusOrange, 9}}},
      {"type 9 saved", nine, Mode::Saved, {{"KEYBUS EVENT", "0000000001C18000000000 P90 (010383)", KeybusOrange, 9}}},
      {"no bit set gives X 0", noBit, Mode::Live, {{"KEYBUS EVENT", "P90 (000000)", KeybusOrange, 8}}},
  });
}

TEST_F(AlarmRecords, KeybusContactIdHasNoAccountEvenInFullMode) {
  const tduomenys restore = Live({10, 0x07, 0x40, 0x10, 0x20, 0x03});
  const tduomenys event = Live({11, 0x01, 0x62, 0x70, 0x01, 0x23});
  // The account bytes are never shown, even in saved mode.
  expectCases({
      {"restore", restore, Mode::Live, {{"KEYBUS CID", "R401 02 003", KeybusCmd, 10}}},
      {"full", restore, Mode::Saved, {{"KEYBUS CID", "R401 02 003", KeybusCmd, 10}}},
      {"type 11", event, Mode::Live, {{"KEYBUS CID", "E627 00 123", KeybusCmd, 11}}},
  });
}

// ---- bitmap commands ----

TEST_F(AlarmRecords, BitmapCommandsListTheirSetItems) {
  // Setting bytes 1 to 8 to 0xFF sets all 64 items.
  tduomenys all64 = Live({61});
  for (size_t i = 1; i <= 8; ++i) all64[i] = 0xFF;
  std::string oneTo64;
  for (int n = 1; n <= 64; ++n) oneTo64 += (n > 1 ? ", " : "") + std::to_string(n);
  // Items are numbered from bit 0 of byte 1, eight per byte: 0x05 gives 1 and 3, and type 60's
  // byte 2 bit 0 gives 9. Types 62 and 63 have a code byte at 1 that picks P114 or P115, swapped
  // between them, with the bitmap from byte 2. Type 64 reads 32 zones from bytes 1 to 4 and
  // ignores byte 5; type 66 reads 192 from bytes 1 to 24.
  expectCases({
      {"58 items 1 and 3", Live({58, 0x05}), Mode::Live, {{"KEYBUS CMD", "P114. P22: 1, 3", KeybusCmd, 10}}},
      {"58 nothing set", Live({58, 0x00}), Mode::Live, {{"KEYBUS CMD", "P114. ", KeybusCmd, 10}}},
      {"59 item 8", Live({59, 0x80}), Mode::Saved, {{"KEYBUS CMD", "P115. P22: 8", KeybusCmd, 10}}},
      {"60 item 9", Live({60, 0x00, 0x01}), Mode::Live, {{"KEYBUS CMD", "P116. P19: 9", KeybusCmd, 10}}},
      {"61 first and last", Live({61, 0x01, 0, 0, 0, 0, 0, 0, 0x80}), Mode::Live,
       {{"KEYBUS CMD", "P117. P19: 1, 64", KeybusCmd, 10}}},
      {"61 every item", all64, Mode::Live, {{"KEYBUS CMD", "P117. P19: " + oneTo64, KeybusCmd, 10}}},
      {"61 ignores byte 9", Live({61, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}), Mode::Live, {{"KEYBUS CMD", "P117. ", KeybusCmd, 10}}},
      {"62 code 5", Live({62, 5, 0x03}), Mode::Live, {{"SERIAL CMD", "P115. P22: 1, 2", SerialCmd, 62}}},
      {"62 code 6", Live({62, 6, 0x03}), Mode::Live, {{"SERIAL CMD", "P114. P22: 1, 2", SerialCmd, 62}}},
      {"63 code 5", Live({63, 5, 0x40}), Mode::Live, {{"SERIAL EVO CMD", "P114. P22: 7", SerialCmd, 63}}},
      {"63 code 6", Live({63, 6, 0x40}), Mode::Live, {{"SERIAL EVO CMD", "P115. P22: 7", SerialCmd, 63}}},
      {"64 zone 32", Live({64, 0, 0, 0, 0x80, 0xFF}), Mode::Live, {{"SERIAL CMD", "P116. P19: 32", SerialCmd, 64}}},
      {"65 zones 1 and 17", Live({65, 0x01, 0, 0x01}), Mode::Live, {{"SERIAL EVO CMD", "P116. P19: 1, 17", SerialCmd, 65}}},
      {"66 zone 192", LiveWith(Live({66}), 24, {0x80}), Mode::Live, {{"SERIAL CMD", "P117. P19: 192", SerialCmd, 66}}},
      {"67 nothing set", Live({67}), Mode::Live, {{"SERIAL EVO CMD", "P117. ", SerialCmd, 67}}},
  });
}

// ---- inputs and outputs ----

TEST_F(AlarmRecords, InputsAndOutputsBySubCode) {
  // Byte 2 holds the number less one (0 gives 1, 255 gives 256); sub-codes 3 and 4 append P133 or
  // P136, and sub-codes 0 and 5 give no row.
  expectCases({
      {"input 1", Live({38, 1, 0}), Mode::Live, {{"INPUT EVENT", "P131 1", Io, 38}}},
      {"input 2", Live({38, 2, 1}), Mode::Live, {{"INPUT EVENT", "P132 2", Io, 38}}},
      {"input 3", Live({38, 3, 2}), Mode::Live, {{"INPUT EVENT", "P131 3 P133", Io, 38}}},
      {"input 4", Live({38, 4, 255}), Mode::Saved, {{"INPUT EVENT", "P132 256 P133", Io, 38}}},
      {"output 1", Live({39, 1, 4}), Mode::Live, {{"OUTPUT EVENT", "P134 5", Io, 39}}},
      {"output 2", Live({39, 2, 0}), Mode::Live, {{"OUTPUT EVENT", "P135 1", Io, 39}}},
      {"output 3", Live({39, 3, 0}), Mode::Live, {{"OUTPUT EVENT", "P134 1 P136", Io, 39}}},
      {"output 4", Live({39, 4, 9}), Mode::Live, {{"OUTPUT EVENT", "P135 10 P136", Io, 39}}},
      {"sub-code 0", Live({38, 0, 1}), Mode::Saved, {}},
      {"sub-code 5", Live({39, 5, 1}), Mode::Live, {}},
  });
}

// ---- every type, cut short ----

struct ShortCase {
  tduomenys whole;  // a saved record with every field the type reads
  size_t shortest;  // the shortest prefix that still gives the group's rows
};

// Saved records, so full-mode fields count too.
const ShortCase kShortCases[] = {
    {{3, 1, 0x12, 0x34, 0x13, 0x01, 0x00, 0x05}, 8},
    {{0x59, 0x0F, 1, 0x12, 0x34, 0x13, 0x01, 0x00, 0x05}, 9},
    {{8, 0, 4, 0, 0, 0, 0, 0x12, 0x81, 0x80, 0, 0}, 10},
    {{9, 0, 0, 0, 0, 1, 0xC1, 0x80, 0, 0, 0, 0}, 8},
    {{10, 7, 0x40, 0x10, 0x20, 0x03}, 6},
    {{11, 1, 0x40, 0x10, 0x20, 0x03}, 6},
    {{38, 1, 4}, 3},
    {{39, 4, 4}, 3},
    {{40, 1}, 2},
    {{40, 5, 1}, 3},
    {{41, 0x0A, 0xFF}, 3},
    {{42, 0, 20, 24, 12, 31, 23, 59, 1, 5, 0}, 11},
    {{44, 0, 0, 0, 0, 0, 24, 12, 31, 23, 59, 1, 5, 0}, 14},
    {{46, 0x72, 0x01}, 1},
    {{47, 0x10}, 1},
    {{48, 0x10}, 1},
    {{58, 0x05}, 2},
    {{59, 0x05}, 2},
    {{60, 0, 0, 0, 0, 0, 0, 0, 0x80}, 9},
    {{61, 0, 0, 0, 0, 0, 0, 0, 0x80}, 9},
    {{62, 5, 3}, 3},
    {{63, 6, 3}, 3},
    {{64, 0, 0, 0, 1}, 5},
    {{65, 0, 0, 0, 1}, 5},
    {{66, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 25},
    {{67, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 25},
    {{71, 1, 0, 0, 0x25, 0x80, 0}, 7},
    {{72, 200}, 2},
    {{0x59, 0x09, 0, 0x1F, 0, 0, 0x3C, 0, 0, 0, 0, 0, 0, 0x1F, 0, 0, 0x3D}, 12},
    {{0x59, 0x0E, 0x80, 0x25, 0, 0}, 6},
};

// The counter is uint32_t so the loop can end after 0xFFFF; a uint16_t counter would wrap to 0 and
// never stop.
TEST_F(AlarmRecords, EveryTypeOfTheGroupIsCovered) {
  std::set<uint16_t> group, covered;
  for (uint32_t t = 0; t <= 0xFFFF; ++t)
    if (RecordGroupOf(static_cast<uint16_t>(t)) == TRecordGroup::AlarmPanel) group.insert(static_cast<uint16_t>(t));
  // RecordTypeOf takes the type from the record's first byte, or its first two for the 0x59 types.
  for (const ShortCase& c : kShortCases) covered.insert(RecordTypeOf(c.whole).Type);
  EXPECT_EQ(covered, group);
}

// A record cut inside a field it reads gives no made-up row; whole fields give rows.
TEST_F(AlarmRecords, RecordCutShortGivesNoRowsOfItsGroup) {
  for (const ShortCase& c : kShortCases) {
    // Every prefix, from the type byte alone to the whole record, is decoded.
    for (size_t length = 1; length <= c.whole.size(); ++length) {
      const tduomenys prefix(c.whole.begin(), c.whole.begin() + static_cast<ptrdiff_t>(length));
      Rows rows = decode(prefix, Mode::Saved);
      // Rows of the group must appear exactly from the shortest length on.
      EXPECT_EQ(!rows.empty(), length >= c.shortest) << BytesToHex(prefix);
      // A hex row of the prefix reaches the sink even when decode gives no rows.
      ASSERT_FALSE(sink.rows.empty());
      EXPECT_EQ(sink.rows.back().row.Data, BytesToHex(prefix));
    }
  }
}

TEST_F(AlarmRecords, ShortKeybusEventKeepsItsRowWithoutTheBusMessage) {
  // Bytes 1 to 9 hold every field the bit reads take; the bus message would run to byte 11.
  const tduomenys eight{8, 0, 4, 0, 0, 0, 0, 0x12, 0x81, 0x80, 0};
  // Eight bytes are enough for type 9's bit reads but not its bus message.
  const tduomenys nine{9, 0, 0, 0, 0, 1, 0xC1, 0x80};
  expectCases({
      {"type 8 saved", eight, Mode::Saved, {{"KEYBUS EVENT", " P90 (042503)", KeybusOrange, 8}}},
      {"type 9 saved", nine, Mode::Saved, {{"KEYBUS EVENT", " P90 (010383)", KeybusOrange, 9}}},
      {"type 9 live", nine, Mode::Live, {{"KEYBUS EVENT", "P90 (010383)", KeybusOrange, 9}}},
  });
  // One byte short of the last bit read: no event row, only the record's hex row.
  EXPECT_EQ(decode(tduomenys(eight.begin(), eight.begin() + 9), Mode::Saved), Rows{});
  // The sink holds only the one "DATA" row.
  ASSERT_EQ(sink.rows.size(), 1u);
  EXPECT_EQ(sink.rows[0].row.Short, "DATA");
}

}  // namespace
