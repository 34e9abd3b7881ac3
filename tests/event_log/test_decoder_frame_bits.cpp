/*
 * Tests the bit and field readers of a record: GetBits, GetByteAtBit, LowestBitIndex, GetTlvField,
 * and TLogRecordContext, a group decoder's view of one record. The context's fixed-width readers
 * return a fallback and mark the record too short when they leave it; its range readers give empty
 * texts without marking. Rows pending while the record is too short never reach the sink, and
 * phrases, MatchNxbusRule and modem identities go to the hooks in TLogDecoderServices, with
 * fallbacks when a hook is not given.
 */
#include "LogBits.h"
#include "LogRecordContext.h"
#include "test_decoder_frame_support.h"

#include <gtest/gtest.h>

namespace {

TEST(GetBits, ReadsMostSignificantBitFirst) {
  const tduomenys data{0xA5, 0x0F, 0x80, 0x01};
  // offset counts from the top bit of data[start]: {0,4,8} takes the low nibble of 0xA5 and the
  // high nibble of 0x0F, 0x50. A read past the last byte, a start past the end or a count over 32
  // gives -1.
  struct Case {
    uint8_t start, offset, count;
    int32_t want;
  } cases[] = {
      {0, 4, 8, 0x50},  {0, 0, 1, 1},       {0, 1, 1, 0},       {0, 0, 16, 0xA50F},
      {1, 4, 4, 0xF},   {2, 0, 9, 0x100},   {3, 7, 1, 1},       {0, 0, 0, 0},
      {0, 0, 32, static_cast<int32_t>(0xA50F8001u)},  // all 32 bits may come out negative
      {3, 7, 2, -1},    {4, 0, 1, -1},      {0, 0, 33, -1},     {0, 25, 8, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetBits(data, c.start, c.offset, c.count), c.want)
        << int(c.start) << "," << int(c.offset) << "," << int(c.count);
}

TEST(GetBits, BitOffsetWrapsAtOneByte) {
  tduomenys data(33, 0);
  data[0] = 0x80;  // bit offset 256 comes back to here
  data[31] = 0x01;
  // Bit 255 is the low bit of data[31], a 1; the next comes from data[0]'s top bit, not the zero
  // data[32], giving 0b11 rather than 0b10.
  EXPECT_EQ(GetBits(data, 0, 255, 2), 0b11);
}

TEST(GetByteAtBit, TakesEightBitsAcrossBytes) {
  tduomenys r{0x00, 0x11, 0xC3, 0x80, 0x00};
  // Bit 9 after byte 1 starts one bit into r[2], so the byte is r[2]'s low seven bits and r[3]'s
  // top bit.
  EXPECT_EQ(GetByteAtBit(r, 1, 9), static_cast<uint8_t>((r[2] << 1) | (r[3] >> 7)));
  EXPECT_EQ(GetByteAtBit(r, 1, 8), 0xC3);
  EXPECT_EQ(GetByteAtBit(r, 4, 1), 0xFF);  // past the end
}

TEST(LowestBitIndex, CountsFromTheLeastSignificantBit) {
  struct Case {
    uint8_t value, want;
  } cases[] = {{0x00, 0}, {0x01, 1}, {0x06, 2}, {0x80, 8}, {0xFF, 1}, {0x40, 7}};
  for (const auto& c : cases) EXPECT_EQ(LowestBitIndex(c.value), c.want) << int(c.value);
}

TEST(GetTlvField, FindsTheFirstWholeFieldWithTheTag) {
  struct Case {
    tduomenys data;
    int start;
    uint8_t tag;
    // Here a field is a length L, a zero byte, a tag and L-1 value bytes, so the next one starts
    // L+2 bytes on: in the second-field case 01 00 05 is skipped and 02 00 07 09 gives {0x09}.
    tduomenys want;
  } cases[] = {
      {{0x03, 0x00, 0x00, 0x41, 0x42}, 0, 0, {0x41, 0x42}},
      {{0x03, 0x00, 0x00, 0x41, 0x42}, 0, 1, {}},
      {{0x03, 0x00, 0x00}, 0, 0, {}},                                       // fewer than 4 bytes
      {{0x01, 0x00, 0x05, 0x02, 0x00, 0x07, 0x09, 0x00}, 0, 7, {0x09}},  // second field
      {{0x01, 0x00, 0x05, 0xEE}, 0, 5, {}},                               // L = 1: empty value
      {{0x04, 0x00, 0x02, 0x41, 0x42}, 0, 2, {}},                         // runs past the end
      {{0x00, 0x00, 0x02, 0x41}, 0, 2, {}},                               // L = 0 ends the search
      {{0xFF, 0x02, 0x00, 0x41, 0x42, 0x43}, 1, 0x41, {0x42}},            // from a later start
      {{0x02, 0x00, 0x02, 0x41}, -1, 2, {}},
      {{0x02, 0x00, 0x02, 0x41}, 100, 2, {}},
      {{0xFF, 0xFF, 0x01, 0x02, 0x03}, 0, 9, {}},                          // a huge length jumps out
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetTlvField(c.data, c.start, c.tag), c.want) << BytesToHex(c.data) << " tag " << int(c.tag);
}

// The readers of one record, as a group decoder uses them.
class RecordContext : public ::testing::Test {
 protected:
  TLogRecordContext make(const tduomenys& record) {
    // A live, not full context whose type is record[0]; its rows wait in the fixture's rows until
    // flushed.
    return TLogRecordContext(record, record.empty() ? 0 : record[0], 1, true, false, dateText, flags, flags, state,
                             services, sink, rows);
  }
  std::string dateText;
  TFlags flags;
  TDecoderState state;
  TLogDecoderServices services;
  RecordingSink sink;
  std::vector<TLogRow> rows;
};

TEST_F(RecordContext, ReadsInsideTheRecordLeaveItWhole) {
  tduomenys record{0x03, 0x12, 0x34, 0x56, 0x78, 0x9A};
  auto ctx = make(record);
  EXPECT_EQ(ctx.Byte(5), 0x9A);
  EXPECT_EQ(ctx.LittleEndian(1, 2), 0x3412u);
  EXPECT_EQ(ctx.BigEndian(1, 3), 0x123456u);
  // (start, width): bytes 34 56 78 9A read little-endian give 0x9A785634.
  EXPECT_EQ(ctx.LittleEndian(2, 4), 0x9A785634u);
  EXPECT_EQ(ctx.Bits(1, 4, 8), 0x23);
  EXPECT_EQ(ctx.ByteAtBit(1, 9), static_cast<uint8_t>((0x34 << 1) | (0x56 >> 7)));
  EXPECT_EQ(ctx.Hex(4, 2), "789A");
  EXPECT_EQ(ctx.TextFrom(4), std::string("\x78\x9A"));
  EXPECT_EQ(ctx.BytesFrom(5), tduomenys{0x9A});
  EXPECT_TRUE(ctx.Has(0, 6));
  EXPECT_FALSE(ctx.Has(1, 6));
  EXPECT_FALSE(ctx.TooShort());
}

TEST_F(RecordContext, RangeReadsPastTheEndGiveEmptyTextsWithoutMarking) {
  tduomenys record{0x4A, 0x41};
  auto ctx = make(record);
  EXPECT_EQ(ctx.TextFrom(2), "");
  EXPECT_EQ(ctx.TextFrom(9), "");
  EXPECT_TRUE(ctx.BytesFrom(2).empty());
  // A range that does not fit gives an empty text, not a partial one.
  EXPECT_EQ(ctx.Text(1, 2), "");
  EXPECT_EQ(ctx.Hex(1, 5), "");
  EXPECT_FALSE(ctx.TooShort());
}

TEST_F(RecordContext, EachReaderPastTheEndMarksTheRecordTooShort) {
  tduomenys record{0x03, 0x12, 0x34};
  using Read = std::function<int64_t(TLogRecordContext&)>;
  struct Case {
    const char* name;
    Read read;
    int64_t fallback;
  } cases[] = {
      {"Byte", [](TLogRecordContext& c) { return c.Byte(3); }, 0},
      {"LittleEndian", [](TLogRecordContext& c) { return c.LittleEndian(1, 3); }, 0},
      {"BigEndian", [](TLogRecordContext& c) { return c.BigEndian(2, 2); }, 0},
      {"width 5", [](TLogRecordContext& c) { return c.BigEndian(0, 5); }, 0},
      {"Bits", [](TLogRecordContext& c) { return c.Bits(1, 9, 8); }, -1},
      {"ByteAtBit", [](TLogRecordContext& c) { return c.ByteAtBit(2, 1); }, 0xFF},
  };
  for (const auto& c : cases) {
    // A fresh context per case keeps one reader's mark out of the next.
    auto ctx = make(record);
    EXPECT_EQ(c.read(ctx), c.fallback) << c.name;
    EXPECT_TRUE(ctx.TooShort()) << c.name;
  }
}

TEST_F(RecordContext, RowsOfATooShortRecordNeverReachTheSink) {
  tduomenys record{0x03};
  auto ctx = make(record);
  ctx.AddRow("A", "", 0);
  // A is flushed before the out-of-range Byte(1) and reaches the sink; B is pending when the mark
  // is set and is dropped.
  ctx.FlushRows();
  ctx.AddRow("B", "", 0);
  ctx.Byte(1);
  ctx.FlushRows();
  ASSERT_EQ(sink.rows.size(), 1u);
  EXPECT_EQ(sink.rows[0].row.Short, "A");
  EXPECT_TRUE(rows.empty());
}

TEST_F(RecordContext, ServicesFallBackWhenNotGiven) {
  tduomenys record{0x37};
  auto ctx = make(record);
  EXPECT_EQ(ctx.Phrase(144), "");
  std::string name = "kept", group;
  TColor color = 7;
  EXPECT_FALSE(ctx.MatchNxbusRule(tduomenys(10, 0), name, group, color));
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(color, 7u);
  ctx.SetModemIdentity(0, "MODEM");
  ctx.SetModemIdentity(2, "IMEI");
  // Kind 3 changes none of the three fields.
  ctx.SetModemIdentity(3, "ignored");
  EXPECT_EQ(flags.ModemIdentity0, "MODEM");
  EXPECT_EQ(flags.ModemIdentity1, "");
  EXPECT_EQ(flags.ModemIdentity2, "IMEI");
}

TEST_F(RecordContext, ServicesGoToTheirHooks) {
  std::vector<std::pair<int, std::string>> identities;
  services.GetPhraseSafe = [](int n) { return "phrase " + std::to_string(n); };
  services.SetModemIdentity = [&](int kind, const std::string& text) { identities.emplace_back(kind, text); };
  services.MatchNxbusRule = [](const tduomenys& frame, std::string& name, std::string& group, TColor& color) {
    if (frame[0] != 0) return false;
    name = "Door";
    group = "Doors";
    color = 0x0000FF;
    return true;
  };
  tduomenys record{0x37};
  auto ctx = make(record);
  EXPECT_EQ(ctx.Phrase(12), "phrase 12");
  EXPECT_EQ(ctx.Phrases()(13), "phrase 13");
  ctx.SetModemIdentity(1, "X");
  EXPECT_EQ(identities, (std::vector<std::pair<int, std::string>>{{1, "X"}}));
  // With a hook given, the identity goes only to it, not into flags.
  EXPECT_EQ(flags.ModemIdentity1, "");
  std::string name, group;
  TColor color = 0;
  EXPECT_TRUE(ctx.MatchNxbusRule(tduomenys(10, 0), name, group, color));
  EXPECT_EQ(name + "/" + group, "Door/Doors");
  EXPECT_EQ(color, 0x0000FFu);
}

}  // namespace
