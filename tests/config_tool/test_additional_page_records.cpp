// The alarm-server record and the control-user record, without a window.
#include "AlarmServerSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds an alarm-server record of AlarmRecordSize bytes, each set to Fill.
tduomenys Record16(uint8_t Fill) { return tduomenys(AlarmRecordSize, Fill); }

// Each case sets one choice on default choices and expects only its bits set in a zeroed record,
// then the same choices read back. The three-bit period fields sit with the most significant bit
// first: TechnicalInfo in bits 7..5 of byte 12, EventLog in bits 4..2, and MotionDetection across
// bits 1..0 of byte 12 and bit 7 of byte 13. So MotionDetection = 3 (binary 011) gives 0x01 in
// byte 12 and 0x80 in byte 13.
TEST(AlarmServerRecord, EachChoiceOwnsItsBits) {
  struct Case {
    const char* name;
    std::function<void(AlarmServerChoices&)> set;
    size_t byte;
    uint8_t value;
    // Because 0 means none, a case cannot name byte 0 as its second byte.
    size_t byte2 = 0;  // a second byte touched, 0 for none
    uint8_t value2 = 0;
  } cases[] = {
      {"technical info every week", [](AlarmServerChoices& c) { c.TechnicalInfo = 4; }, 12, 0x80},
      {"technical info 1 hour", [](AlarmServerChoices& c) { c.TechnicalInfo = 2; }, 12, 0x40},
      {"event log 24 hours", [](AlarmServerChoices& c) { c.EventLog = 3; }, 12, 0x0C},
      {"motion every week", [](AlarmServerChoices& c) { c.MotionDetection = 4; }, 12, 0x02},
      {"motion 24 hours", [](AlarmServerChoices& c) { c.MotionDetection = 3; }, 12, 0x01, 13, 0x80},
      {"control via service", [](AlarmServerChoices& c) { c.ControlViaService = true; }, 13, 0x02},
      {"every event", [](AlarmServerChoices& c) { c.EveryEvent = true; }, 13, 0x40},
      {"user names", [](AlarmServerChoices& c) { c.ReportUserNames = true; }, 7, 0x80},
      {"zone names", [](AlarmServerChoices& c) { c.ReportZoneNames = true; }, 6, 0x01},
      {"save event log", [](AlarmServerChoices& c) { c.SaveEventLog = true; }, 6, 0x02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlarmServerChoices choices;
    c.set(choices);
    tduomenys expected = Record16(0);
    expected[c.byte] = c.value;
    if (c.byte2) expected[c.byte2] = c.value2;
    tduomenys record = Record16(0);
    WriteAlarmServerChoices(record, choices);
    EXPECT_EQ(record, expected);
    EXPECT_EQ(ReadAlarmServerChoices(record), choices);
  }
}

// Codes 0 and 1 both map to list item 0, codes 2–4 map to items 1–3, and codes 5–7 map to -1. In
// the other direction, items -1 and 0 give code 0 and items 1–3 give codes 2–4, so no item gives
// code 1.
TEST(AlarmServerRecord, PeriodCodesAndListItems) {
  const int itemOfCode[] = {0, 0, 1, 2, 3, -1, -1, -1};
  for (int code = 0; code < 8; ++code) EXPECT_EQ(PeriodItemOfCode(code), itemOfCode[code]) << code;
  const int codeOfItem[][2] = {{-1, 0}, {0, 0}, {1, 2}, {2, 3}, {3, 4}};
  for (const auto& [item, code] : codeOfItem) EXPECT_EQ(PeriodCodeOfItem(item), code) << item;
}

// Byte 12 = 0x80 is binary 100 in TechnicalInfo's field, which is 4. Byte 13 = 0x80 is the low bit
// of MotionDetection, which gives 1, and EventLog stays 0.
TEST(AlarmServerRecord, HighBitsOfBytes12And13) {
  tduomenys record = Record16(0);
  record[12] = 0x80;
  record[13] = 0x80;
  const auto c = ReadAlarmServerChoices(record);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->TechnicalInfo, 4);
  EXPECT_EQ(c->EventLog, 0);
  EXPECT_EQ(c->MotionDetection, 1);
}

// Value 4 in each field gives 0x80 | 0x10 | 0x02 = 0x92 in byte 12. The 0x80 set beforehand in
// byte 13 must be cleared, because it is MotionDetection's low bit.
TEST(AlarmServerRecord, EveryWeekThreeTimes) {
  tduomenys record = Record16(0);
  record[13] = 0x80;
  AlarmServerChoices c;
  c.TechnicalInfo = c.EventLog = c.MotionDetection = 4;
  WriteAlarmServerChoices(record, c);
  EXPECT_EQ(record[12], 0x92);
  EXPECT_EQ(record[13] & 0x80, 0);
  EXPECT_EQ(ReadAlarmServerChoices(record), c);
}

TEST(AlarmServerRecord, BitsThePageDoesNotShowComeBackUnchanged) {
  // Each of the three fills gives a different pattern, because byte i is XORed with i * 0x11.
  for (uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x5A}}) {
    SCOPED_TRACE(fill);
    tduomenys record(AlarmRecordSize);
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(fill ^ (i * 0x11));
    const tduomenys before = record;
    // The record has full length, so the read is expected to yield a value, and it is dereferenced
    // without a check.
    AlarmServerChoices flipped = *ReadAlarmServerChoices(record);
    // For values 0–7, 7 - x equals x ^ 7, so all three bits of each period field flip.
    flipped.TechnicalInfo = 7 - flipped.TechnicalInfo;
    flipped.EventLog = 7 - flipped.EventLog;
    flipped.MotionDetection = 7 - flipped.MotionDetection;
    flipped.EveryEvent = !flipped.EveryEvent;
    flipped.ControlViaService = !flipped.ControlViaService;
    flipped.ReportUserNames = !flipped.ReportUserNames;
    flipped.ReportZoneNames = !flipped.ReportZoneNames;
    flipped.SaveEventLog = !flipped.SaveEventLog;
    WriteAlarmServerChoices(record, flipped);
    // Every bit the page owns flipped, nothing else.
    const uint8_t owned[AlarmRecordSize] = {0, 0, 0, 0, 0, 0, 0x03, 0x80, 0, 0, 0, 0, 0xFF, 0xC2, 0, 0};
    // Byte 12 is owned whole by the period fields. Byte 13 owns 0xC2: MotionDetection's low bit,
    // EveryEvent and ControlViaService. Byte 6 owns 0x03 and byte 7 owns 0x80.
    for (size_t i = 0; i < record.size(); ++i) EXPECT_EQ(record[i], before[i] ^ owned[i]) << "byte " << i;
  }
}

// A 15-byte record reads as nothing, and a write leaves it byte for byte as it was. An empty
// record stays empty.
TEST(AlarmServerRecord, ShortRecordShowsNothingAndStaysAsItIs) {
  tduomenys record(15, 0xFF);
  EXPECT_FALSE(ReadAlarmServerChoices(record));
  WriteAlarmServerChoices(record, AlarmServerChoices{});
  EXPECT_EQ(record, tduomenys(15, 0xFF));
  tduomenys empty;
  WriteAlarmServerChoices(empty, AlarmServerChoices{});
  EXPECT_TRUE(empty.empty());
}

// Byte 0 holds the index, and the text is copied from TCPUserTextPos, cut to TCPUserTextBytes. The
// in-use byte is written only when Size reaches it: 0x01 for in use, 0xFE otherwise.
tduomenys ControlUser(uint8_t Index, const QString& Text, bool InUse, size_t Size = 59) {
  tduomenys r(Size, 0);
  r[0] = Index;
  const tduomenys text = WideToBytesBE(Text);
  CopyBytes(r, text, TCPUserTextPos, 0, std::min(text.size(), TCPUserTextBytes));
  if (Size > TCPUserInUseByte) r[TCPUserInUseByte] = InUse ? 0x01 : 0xFE;
  return r;
}

TEST(ControlUserRecord, Parse) {
  tduomenys withMarks = ControlUser(2, QStringLiteral("AB"), true);
  // The 0x00 then 'C' that follow the marks must still be read, so the expected text is "ABC".
  withMarks[9 + 4] = withMarks[9 + 5] = 0xFF;  // a #$FFFF between the text and its zero tail
  withMarks[9 + 6] = 0x00;
  withMarks[9 + 7] = 'C';
  struct Case {
    const char* name;
    tduomenys record;
    bool parsed;
    int row;
    QString text;
  } cases[] = {
      {"in use", ControlUser(0, QStringLiteral("+37060000001"), true), true, 0, QStringLiteral("+37060000001")},
      {"fourteen characters", ControlUser(9, QStringLiteral("ABCDEFGHIJKLMN"), true), true, 9,
       QStringLiteral("ABCDEFGHIJKLMN")},
      {"not in use", ControlUser(3, QStringLiteral("+3706"), false), true, 3, QString()},
      {"#0 and #$FFFF left out", withMarks, true, 2, QStringLiteral("ABC")},
      {"38 bytes", ControlUser(4, QStringLiteral("X"), true, 38), true, 4, QStringLiteral("X")},
      {"37 bytes", ControlUser(4, QStringLiteral("X"), true, 37), false, 0, QString()},
      {"index 10", ControlUser(10, QStringLiteral("X"), true), false, 0, QString()},
      {"erased", tduomenys(59, 0xFF), false, 0, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto entry = ParseTCPUser(c.record);
    // Row and Text are checked only when the record parsed.
    ASSERT_EQ(entry.has_value(), c.parsed);
    if (!entry) continue;
    EXPECT_EQ(entry->Row, c.row);
    EXPECT_EQ(entry->Text, c.text);
  }
}

}  // namespace
