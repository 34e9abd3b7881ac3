/*
 * Checks the log decoder's frame: how a record's first bytes give its type and group, when a
 * record ends with a "DATA" row of its hex bytes, and how each record reaches the sink's comm log.
 * Each test drives DecodeLogRecord and reads back a RecordingSink: its rows with their date texts
 * and the dialogs shown before them, and its comm-log entries. DecoderWithGroup injects one of
 * this file's group functions for every type, so row order, too-short records, exceptions,
 * messages and SMS state are checked apart from the library's groups. A final sweep runs each
 * listed type at each length against the library's own groups.
 */
#include "LogDecoder.h"
#include "ScriptedDialogs.h"
#include "test_decoder_frame_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

namespace {

// Phrase n becomes "Pn", so a row or message showing phrase 90 reads "P90".
std::string phraseText(int n) { return "P" + std::to_string(n); }

// Live tests use 61-byte records, zero past the given head; under LogFull such a record's data row
// is 122 hex digits.
tduomenys liveRecord(std::initializer_list<uint8_t> head) {
  tduomenys record(61, 0);
  std::copy(head.begin(), head.end(), record.begin());
  return record;
}

// ---- type and group table ----

TEST(RecordType, OneOrTwoTypeBytes) {
  // A first byte below 0x59 is a whole one-byte type with H 1; from 0x59 up the type takes two
  // bytes, and a lone such byte gives first<<8, H 2, not complete, as {0x59} gives 0x5900. An
  // empty record gives type 0, H 1, not complete.
  struct Case {
    tduomenys record;
    uint16_t type;
    uint8_t h;
    bool complete;
  } cases[] = {
      {{0x00}, 0, 1, true},         {{0x58, 0x09}, 88, 1, true},    {{0x59, 0x09}, 0x5909, 2, true},
      {{0x5A, 0x00}, 0x5A00, 2, true}, {{0xFF, 0xFF, 1}, 0xFFFF, 2, true}, {{0x59}, 0x5900, 2, false},
      {{0xC3}, 0xC300, 2, false},   {{}, 0, 1, false},
  };
  for (const auto& c : cases) {
    TRecordType t = RecordTypeOf(c.record);
    EXPECT_EQ(t.Type, c.type) << BytesToHex(c.record);
    EXPECT_EQ(t.H, c.h) << BytesToHex(c.record);
    EXPECT_EQ(t.Complete, c.complete) << BytesToHex(c.record);
  }
}

TEST(RecordGroups, EveryTypeBelongsToItsGroupAndNoOtherTypeHasOne) {
  using G = TRecordGroup;
  std::map<uint16_t, G> expected;
  auto add = [&](G g, std::initializer_list<uint16_t> types) {
    for (uint16_t t : types) expected[t] = g;
  };
  auto addRange = [&](G g, uint16_t first, uint16_t last) {
    for (uint32_t t = first; t <= last; ++t) expected[static_cast<uint16_t>(t)] = g;
  };
  add(G::AlarmPanel, {3, 8, 9, 10, 11, 38, 39, 40, 41, 42, 44, 46, 47, 48, 71, 72, 0x5909, 0x590E, 0x590F});
  addRange(G::AlarmPanel, 58, 67);
  add(G::Channel, {4, 5, 6, 7, 88, 49, 51, 52, 53, 56, 57, 73, 74, 75, 76, 0x5900, 0x5901});
  addRange(G::Channel, 18, 33);
  add(G::SmsCall, {12, 15, 16, 17, 34, 35, 36, 37, 68, 0x5908});
  add(G::Modem, {54, 55, 70, 0x5902, 0x5903, 0x590A, 0x590C, 0x590D});
  addRange(G::Modem, 77, 87);
  addRange(G::Modem, 0x5912, 0x5917);

  // The counter is uint32_t, as in addRange, because a uint16_t would wrap from 0xFFFF to 0 and
  // the loop would never end.
  for (uint32_t t = 0; t <= 0xFFFF; ++t) {
    auto it = expected.find(static_cast<uint16_t>(t));
    G want = it == expected.end() ? G::None : it->second;
    ASSERT_EQ(RecordGroupOf(static_cast<uint16_t>(t)), want) << std::hex << t;
    ASSERT_EQ(FindGroupDecoder(static_cast<uint16_t>(t)) == nullptr, want == G::None) << std::hex << t;
  }
  for (uint16_t t : {0, 1, 2, 13, 14, 43, 45, 50, 69, 0x5904, 0x5907, 0x590B, 0x5910, 0x5911, 0x5918, 0x5A00})
    EXPECT_EQ(RecordGroupOf(t), G::None) << t;
}

// ---- the frame: full mode, "DATA" row, hand-over ----

class DecoderFrame : public ::testing::Test {
 protected:
  ScriptedDialogs dialogs;
  RecordingSink sink{&dialogs};
  TFlags flags;
  // The tests change flags after construction and the decoder sees it, so sink and flags are
  // declared, and built, before the decoder.
  TLogDecoder decoder{sink, phraseText, flags};
};

TEST_F(DecoderFrame, SavedRecordEndsWithItsDataRowAndIsNotRecorded) {
  // A saved record ends with one DATA row of its whole hex after any group rows; every row carries
  // the saved date text, and the comm log gets the record once, marked not live.
  tduomenys record{0x0C, 0x1F, 0xA0};
  decoder.DecodeLogRecord(record, false, "01.02.2024 10:00:00");
  ASSERT_FALSE(sink.rows.empty());
  const RecordedRow& last = sink.rows.back();
  EXPECT_EQ(last.row.Short, "DATA");
  EXPECT_EQ(last.row.Data, "0C1FA0");
  EXPECT_EQ(last.row.Color, DataRowColor);
  EXPECT_EQ(last.row.Category, DataRowCategory);
  for (const auto& r : sink.rows) EXPECT_EQ(r.dateText, "01.02.2024 10:00:00");
  ASSERT_EQ(sink.commLog.size(), 1u);
  EXPECT_FALSE(sink.commLog[0].live);
  EXPECT_EQ(sink.commLog[0].record, record);
}

TEST_F(DecoderFrame, LiveRecordWithoutGroupAddsNoRowButIsRecorded) {
  // Type 1 has no group, and a live record without LogFull gets no DATA row, so no row shows, yet
  // the comm log still gets it.
  tduomenys record = liveRecord({0x01});
  decoder.DecodeLogRecord(record, true, "");
  EXPECT_TRUE(sink.rows.empty());
  ASSERT_EQ(sink.commLog.size(), 1u);
  EXPECT_TRUE(sink.commLog[0].live);
  EXPECT_EQ(sink.commLog[0].record, record);
}

TEST_F(DecoderFrame, LogFullGivesLiveRecordsTheirDataRowOfAllBytes) {
  // Type 0x5A00 has no group, so its only row is the DATA row of all 61 bytes, with the empty live
  // date text.
  flags.LogFull = true;
  tduomenys record = liveRecord({0x5A, 0x00, 0x7F});
  decoder.DecodeLogRecord(record, true, "");
  ASSERT_EQ(sink.rows.size(), 1u);
  EXPECT_EQ(sink.rows[0].row.Data.size(), 122u);
  EXPECT_EQ(sink.rows[0].row.Data.substr(0, 8), "5A007F00");
  EXPECT_EQ(sink.rows[0].dateText, "");
}

TEST_F(DecoderFrame, EmptySavedRecordIsSkipped) {
  decoder.DecodeLogRecord({}, false, "x");
  decoder.DecodeLogRecord({}, true, "");
  EXPECT_TRUE(sink.rows.empty());
  EXPECT_TRUE(sink.commLog.empty());
}

// ---- the frame with groups of the test's own ----

struct GroupCall {
  uint16_t type;
  uint8_t h;
  bool live, full;
  size_t length;
};
std::vector<GroupCall> g_calls;

// The group functions are plain functions, so they report through the global g_calls, which use()
// clears.
void recordCall(TLogRecordContext& ctx) {
  g_calls.push_back({ctx.Type(), ctx.H(), ctx.Live(), ctx.Full(), ctx.Length()});
}
void twoRows(TLogRecordContext& ctx) {
  // Three-argument AddRow leaves the category to the record type; the fourth argument sets it.
  ctx.AddRow("FIRST", ctx.Hex(1, 1), 0x123456);
  ctx.AddRow("SECOND", ctx.Phrase(90), TechColor, 34);
}
void readsByteTen(TLogRecordContext& ctx) {
  // With fewer than 11 bytes Byte(10) marks the record too short, and then even EARLY, added
  // before the read, is dropped.
  ctx.AddRow("EARLY", "", 1);
  ctx.AddRow("TENTH", std::to_string(ctx.Byte(10)), 2);
}
void throwsAfterOneRow(TLogRecordContext& ctx) {
  ctx.AddRow("BEFORE", "", 1);
  throw std::runtime_error("group failed");
}
void rowsAroundMessage(TLogRecordContext& ctx) {
  // ShowMessage passes the rows added so far to the sink before the dialog, which dialogsBefore
  // shows.
  ctx.AddRow("ONE", "", 1);
  ctx.ShowMessage(dlg::Kind::Warning, "caption", "text " + ctx.Phrase(298));
  ctx.AddRow("TWO", "", 1);
}
void keepsSmsCoding(TLogRecordContext& ctx) {
  // A zero byte 1 keeps the stored coding of the record's mode and only shows it.
  if (ctx.Byte(1) != 0) ctx.Sms().SmsInDcs = ctx.Byte(1);
  ctx.AddRow("DCS", std::to_string(ctx.Sms().SmsInDcs), 0);
}

class DecoderWithGroup : public ::testing::Test {
 protected:
  // The lookup returns the given group for every type, including types the library leaves without
  // one.
  void use(TGroupDecoder group) {
    g_calls.clear();
    decoder = std::make_unique<TLogDecoder>(sink, phraseText, flags,
                                            [group](uint16_t) { return group; });
  }
  std::vector<std::string> shorts() const {
    std::vector<std::string> out;
    for (const auto& r : sink.rows) out.push_back(r.row.Short);
    return out;
  }

  ScriptedDialogs dialogs;
  RecordingSink sink{&dialogs};
  TFlags flags;
  std::unique_ptr<TLogDecoder> decoder;
};

TEST_F(DecoderWithGroup, GroupSeesTypeHeaderAndMode) {
  use(recordCall);
  struct Case {
    tduomenys record;
    bool live, logFull;
    GroupCall want;
  } cases[] = {
      {{0x03, 1, 2}, true, false, {3, 1, true, false, 3}},
      {{0x03, 1, 2}, true, true, {3, 1, true, true, 3}},
      {{0x03}, false, false, {3, 1, false, true, 1}},
      {{0x59, 0x0F, 7}, false, true, {0x590F, 2, false, true, 3}},
  };
  for (const auto& c : cases) {
    g_calls.clear();
    flags.LogFull = c.logFull;
    decoder->DecodeLogRecord(c.record, c.live, "");
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].type, c.want.type);
    EXPECT_EQ(g_calls[0].h, c.want.h);
    EXPECT_EQ(g_calls[0].live, c.want.live);
    EXPECT_EQ(g_calls[0].full, c.want.full);
    EXPECT_EQ(g_calls[0].length, c.want.length);
  }
}

TEST_F(DecoderWithGroup, OneByteRecordFromTwoByteRangeReachesNoGroup) {
  use(recordCall);
  // Each byte 0x59..0xFF alone is an incomplete two-byte type, so no group runs even though the
  // lookup would give one.
  for (int first = 0x59; first <= 0xFF; ++first) {
    sink.clear();
    decoder->DecodeLogRecord({static_cast<uint8_t>(first)}, false, "");
    ASSERT_EQ(sink.rows.size(), 1u);
    EXPECT_EQ(sink.rows[0].row.Short, "DATA");
    EXPECT_EQ(sink.commLog.size(), 1u);
  }
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(DecoderWithGroup, GroupRowsComeBeforeDataRowWithDateTextAndCategory) {
  use(twoRows);
  // 0x2A is type 42, the category FIRST gets by default. The live copy below, without LogFull,
  // loses only the DATA row.
  decoder->DecodeLogRecord({0x2A, 0xBC}, false, "saved time");
  ASSERT_EQ(shorts(), (std::vector<std::string>{"FIRST", "SECOND", "DATA"}));
  EXPECT_EQ(sink.rows[0].row.Data, "BC");
  EXPECT_EQ(sink.rows[0].row.Color, 0x123456u);
  EXPECT_EQ(sink.rows[0].row.Category, 42);  // the record type unless the group says
  EXPECT_EQ(sink.rows[1].row.Data, "P90");
  EXPECT_EQ(sink.rows[1].row.Category, 34);
  for (const auto& r : sink.rows) EXPECT_EQ(r.dateText, "saved time");

  sink.clear();
  decoder->DecodeLogRecord(liveRecord({0x2A, 0xBC}), true, "");
  EXPECT_EQ(shorts(), (std::vector<std::string>{"FIRST", "SECOND"}));
}

TEST_F(DecoderWithGroup, RecordTooShortForItsGroupGivesOnlyItsDataRow) {
  use(readsByteTen);
  // Lengths 1 to 10 leave Byte(10) out of range, so only DATA shows; 11 and 12 show all three
  // rows.
  for (size_t length = 1; length <= 12; ++length) {
    sink.clear();
    tduomenys record(length, 0x07);
    record[0] = 0x03;
    decoder->DecodeLogRecord(record, false, "");
    std::vector<std::string> want{"DATA"};
    if (length > 10) want = {"EARLY", "TENTH", "DATA"};
    EXPECT_EQ(shorts(), want) << length;
    EXPECT_EQ(sink.rows.back().row.Data, BytesToHex(record));
    EXPECT_EQ(sink.commLog.size(), 1u);
  }
}

TEST_F(DecoderWithGroup, FailingGroupKeepsItsRowsAndTheRecordIsStillRecorded) {
  use(throwsAfterOneRow);
  tduomenys record = liveRecord({0x03});
  decoder->DecodeLogRecord(record, true, "");
  EXPECT_EQ(shorts(), (std::vector<std::string>{"BEFORE"}));
  ASSERT_EQ(sink.commLog.size(), 1u);
  EXPECT_EQ(sink.commLog[0].record, record);

  sink.clear();
  // Saved, the DATA row still follows the row the failed group left.
  decoder->DecodeLogRecord(record, false, "");
  EXPECT_EQ(shorts(), (std::vector<std::string>{"BEFORE", "DATA"}));
}

TEST_F(DecoderWithGroup, RowsBeforeAMessageAreShownBeforeIt) {
  use(rowsAroundMessage);
  decoder->DecodeLogRecord({0x03}, false, "");
  ASSERT_EQ(shorts(), (std::vector<std::string>{"ONE", "TWO", "DATA"}));
  EXPECT_EQ(sink.rows[0].dialogsBefore, 0u);
  EXPECT_EQ(sink.rows[1].dialogsBefore, 1u);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Warning);
  EXPECT_EQ(dialogs.shown[0].text, "text P298");
  EXPECT_EQ(dialogs.shown[0].buttons, unsigned{dlg::Ok});
}

TEST_F(DecoderWithGroup, SmsMaskIsArmedByEveryRecordButAnIncomingText) {
  use(recordCall);
  struct Step {
    tduomenys record;
    bool armedAfter;
  } steps[] = {{{37}, false}, {{12}, true}, {{37, 1}, false}, {{37}, false},
               {{0x59}, true}, {{37}, false}, {{0x59, 0x08}, true}, {{1}, true}};
  for (const auto& s : steps) {
    decoder->DecodeLogRecord(s.record, true, "");
    EXPECT_EQ(decoder->State().SmsMaskArmed, s.armedAfter) << BytesToHex(s.record);
  }
}

TEST_F(DecoderWithGroup, ReopenedLogsKeepSmsCodingApartFromLiveRecords) {
  use(keepsSmsCoding);
  auto dcsAfter = [&](tduomenys record, bool live) {
    sink.clear();
    decoder->DecodeLogRecord(record, live, "");
    return sink.rows.front().row.Data;
  };
  // Live and saved records keep separate codings: live {12,8} stores 8, also in flags.SmsInDcs;
  // the saved log starts at 0 and takes 4, while a later live record still shows 8. StartSavedLog
  // resets only the saved coding.
  EXPECT_EQ(dcsAfter({12, 8}, true), "8");
  EXPECT_EQ(flags.SmsInDcs, 8);
  EXPECT_EQ(dcsAfter({12, 0}, false), "0");  // a saved log starts fresh
  EXPECT_EQ(dcsAfter({12, 4}, false), "4");
  EXPECT_EQ(dcsAfter({12, 0}, true), "8");
  EXPECT_EQ(dcsAfter({12, 0}, false), "4");
  decoder->StartSavedLog();
  EXPECT_EQ(dcsAfter({12, 0}, false), "0");
  EXPECT_EQ(flags.SmsInDcs, 8);
}

// ---- every type at every length, with the groups the library holds ----

TEST(DecoderLengthSweep, EveryTypeAtEveryLengthEndsWithItsTrueDataRow) {
  ScriptedDialogs dialogs;
  RecordingSink sink;
  TFlags flags;
  TLogDecoder decoder(sink, phraseText, flags);

  // Types 0..88 reach the last one-byte type, 0x5900..0x5918 cover the grouped two-byte types and
  // their gaps, and 0x5A00, 0xFF00, 0xFFFF have no group.
  std::vector<uint16_t> types;
  for (uint16_t t = 0; t <= 88; ++t) types.push_back(t);
  for (uint16_t t = 0x5900; t <= 0x5918; ++t) types.push_back(t);
  types.insert(types.end(), {0x5A00, 0xFF00, 0xFFFF});

  struct Mode {
    bool live, logFull;
  } modes[] = {{true, false}, {true, true}, {false, false}};
  const uint8_t fills[] = {0x00, 0xFF, 0x37};

  for (const Mode& mode : modes) {
    flags.LogFull = mode.logFull;
    bool full = !mode.live || mode.logFull;
    for (uint16_t type : types) {
      for (uint8_t fill : fills) {
        for (size_t length = 0; length <= 61; ++length) {
          tduomenys record(length, fill);
          // From index 2 each byte counts up from the fill, wrapping at 256; byte 1 of a one-byte
          // type keeps the fill.
          for (size_t i = 2; i < length; ++i) record[i] = static_cast<uint8_t>(fill + i);
          if (type < 0x59) {
            if (length > 0) record[0] = static_cast<uint8_t>(type);
          } else {
            // A one-byte record of a two-byte type holds only the high byte and is incomplete.
            if (length > 0) record[0] = static_cast<uint8_t>(type >> 8);
            if (length > 1) record[1] = static_cast<uint8_t>(type & 0xFF);
          }
          sink.clear();
          decoder.DecodeLogRecord(record, mode.live, mode.live ? "" : "stamp");
          SCOPED_TRACE(testing::Message() << "type " << std::hex << type << " length " << std::dec << length
                                          << " live " << mode.live << " full " << full);
          if (length == 0) {
            ASSERT_TRUE(sink.rows.empty());
            ASSERT_TRUE(sink.commLog.empty());
            continue;
          }
          ASSERT_EQ(sink.commLog.size(), 1u);
          ASSERT_EQ(sink.commLog[0].live, mode.live);
          ASSERT_EQ(sink.commLog[0].record, record);
          size_t dataRows = 0;
          for (const auto& r : sink.rows) {
            ASSERT_EQ(r.dateText, mode.live ? "" : "stamp");
            if (r.row.Category == DataRowCategory) ++dataRows;
          }
          if (full) {
            ASSERT_FALSE(sink.rows.empty());
            const TestLogRow& last = sink.rows.back().row;
            ASSERT_EQ(last.Short, "DATA");
            ASSERT_EQ(last.Data, BytesToHex(record));
            ASSERT_EQ(last.Color, DataRowColor);
            ASSERT_EQ(dataRows, 1u);
          } else {
            ASSERT_EQ(dataRows, 0u);
          }
          TRecordType t = RecordTypeOf(record);
          // An incomplete type or one with no library group leaves the DATA row as the only row of
          // a full decode.
          if (!t.Complete || RecordGroupOf(t.Type) == TRecordGroup::None) {
            ASSERT_EQ(sink.rows.size(), full ? 1u : 0u);
          }
        }
      }
    }
  }
}

}  // namespace
