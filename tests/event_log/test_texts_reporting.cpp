/*
 * Checks the text builders for the CSV, E2, FIBRO and SIA reporting protocols. Each reads fields
 * from a saved record and renders E or R with the event code, the account as phrase 84 and, where
 * present, a serial or line as phrase 87. The builders place fields over zero bytes at the offsets
 * noted above them. The last test feeds every exact-size prefix of each record to pin the length
 * below which output is empty and to expose reads past the end. PhraseStub makes every phrase
 * render as P<n>.
 */
#include "ReportingTexts.h"
#include "test_texts_support.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* name;
  tduomenys record;
  std::string expected;
};

// CSV: account 3..6, qualifier 10, event code 11..18.
tduomenys csvRecord(size_t size, char qualifier) {
  // At 19 bytes the code at 11..18 fits exactly; the 18-byte case loses its last digit and must
  // give empty.
  return RecordOf(size, {{3, "1234"}, {10, std::string(1, qualifier)}, {11, "13001015"}});
}

TEST(CsvText, QualifierCodeAndAccount) {
  const PhraseLookup phrase = PhraseStub();
  const Case cases[] = {
      {"new event", csvRecord(19, '1'), "E13001015 P84:1234"},
      {"restore", csvRecord(19, '3'), "R13001015 P84:1234"},
      {"live record", csvRecord(61, '1'), "E13001015 P84:1234"},
      {"18 bytes", csvRecord(18, '1'), ""},
      {"empty", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvText(c.record, phrase), c.expected) << c.name;
}

// E2: seq 4, account 5..8, kind 9..10, qualifier 11, code 12..19.
tduomenys e2Record(size_t size, const std::string& kind, const std::string& code) {
  return RecordOf(size, {{4, "\x07"}, {5, "0042"}, {9, kind}, {11, "1"}, {12, code}});
}

TEST(E2Text, EventKindsShowTheCodeWithEveryAAsZero) {
  const PhraseLookup phrase = PhraseStub();
  // Kind "18" renders the event, with every A or a in the code read as 0, so 1A0010A5 shows as
  // 10001005. When the bool is true, SEQ is appended with byte 4 in decimal. A zero kind in a
  // 61-byte record also renders as an event.
  EXPECT_EQ(E2Text(e2Record(21, "18", "1A0010A5"), false, phrase), "E10001005 P84:0042");
  EXPECT_EQ(E2Text(e2Record(21, "18", "1a0010a5"), true, phrase), "E10001005 P84:0042 SEQ:7");
  EXPECT_EQ(E2Text(e2Record(61, std::string(2, '\0'), "13001015"), false, phrase), "E13001015 P84:0042");
  tduomenys restore = e2Record(21, "18", "13001015");
  // Qualifier '3' at byte 11 switches the prefix from E to R.
  restore[11] = '3';
  EXPECT_EQ(E2Text(restore, false, phrase), "R13001015 P84:0042");
}

TEST(E2Text, OtherKindsShowTheEncryptedPhrase) {
  const PhraseLookup phrase = PhraseStub();
  // Kind "17" gives phrase 156 instead of the event, and SEQ is still appended when asked.
  EXPECT_EQ(E2Text(e2Record(21, "17", "13001015"), false, phrase), "P156");
  EXPECT_EQ(E2Text(e2Record(21, "17", "13001015"), true, phrase), "P156 SEQ:7");
  // Twenty bytes hold the whole code at 12..19 yet still give empty, because E2Text needs at least
  // 21.
  EXPECT_EQ(E2Text(e2Record(20, "18", "13001015"), true, phrase), "");
}

// FIBRO: account 4..5, kind 9..10, serial 11..14; event kind 0x0117 adds account 33..36,
// qualifier 39 and code 40..47.
tduomenys fibroRecord(size_t size, uint16_t kind, const std::string& innerAccount = "1234") {
  // The kind goes big-endian into bytes 9 and 10, high byte first.
  const std::string kindBytes{static_cast<char>(kind >> 8), static_cast<char>(kind & 0xFF)};
  // RecordOf drops bytes past size, so a 15-byte record keeps only the account, kind and serial.
  return RecordOf(size, {{4, "\x12\x34"},
                         {9, kindBytes},
                         {11, std::string("\x00\x01\xAB\xCD", 4)},
                         {33, innerAccount},
                         {39, "1"},
                         {40, "13001015"}});
}

struct FibroCase {
  const char* name;
  uint16_t type;
  tduomenys record;
  bool incoming;
  std::string expected;
};

TEST(FibroText, OutgoingAndIncomingKinds) {
  const PhraseLookup phrase = PhraseStub();
  // The account is bytes 4..5 and the serial bytes 11..14, both printed in hex without leading
  // zeros: 00 01 AB CD prints as 1ABCD.
  const std::string both = "P84:1234 P87:1ABCD";
  // With kind 0x0117 and an inner account that differs from the outer one, the inner account shows
  // in brackets with two spaces before the tail. Record types 56 and 57 put phrase 156 first. A
  // record too short for the inner event (48 bytes) or an unlisted kind gives UNKNOWN with the
  // kind as four hex digits. Incoming kinds 1 and 0x0100 add P87; kind 2 does not.
  const FibroCase cases[] = {
      {"event, same account", 54, fibroRecord(61, 0x0117), false, "E13001015 " + both},
      {"event, other account", 54, fibroRecord(61, 0x0117, "5678"), false, "[5678] E13001015  " + both},
      {"event, encrypted type", 56, fibroRecord(49, 0x0117), false, "P156 E13001015 " + both},
      {"event, 48 bytes", 54, fibroRecord(48, 0x0117), false, "UNKNOWN: 0117"},
      {"kind 0", 57, fibroRecord(15, 0), false, "P156 P85 " + both},
      {"kind 2", 54, fibroRecord(15, 2), false, "P86 " + both},
      {"unknown kind without prefix", 56, fibroRecord(61, 5), false, "UNKNOWN: 0005"},
      {"incoming kind 1", 55, fibroRecord(15, 1), true, "P91 P84:1234 P87:1ABCD"},
      {"incoming kind 0x0100", 55, fibroRecord(15, 0x0100), true, "P91 P84:1234 P87:1ABCD"},
      {"incoming kind 2", 55, fibroRecord(15, 2), true, "P91 P84:1234"},
      {"14 bytes", 54, fibroRecord(14, 0), false, ""},
  };
  for (const FibroCase& c : cases) EXPECT_EQ(FibroText(c.type, c.record, c.incoming, phrase), c.expected) << c.name;
}

TEST(FibroText, HexFieldsKeepAtLeastFourDigits) {
  tduomenys record = fibroRecord(15, 0);
  record[4] = 0x00;
  record[5] = 0x0B;
  record[11] = record[12] = record[13] = 0;
  record[14] = 0x0C;
  // Account 0x000B and serial 0x0000000C both print as four hex digits, so four is a minimum and
  // not the field width.
  EXPECT_EQ(FibroText(54, record, false, PhraseStub()), "P85 P84:000B P87:000C");
}

const std::string kSiaOut = "\nC5E2004A\"ADM-CID\"0001L0#1234[#1234|1130 01 015]_12:00:00,01-01-2020\r";

// The frame goes at offset, after a one- or two-byte type; the record is zero-padded or cut to
// size.
tduomenys siaRecord(const std::string& frame, size_t offset = 1, size_t size = 61) {
  return RecordOf(size, {{offset, frame}});
}

struct SiaCase {
  const char* name;
  tduomenys record;
  uint8_t offset;
  std::string expected;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // from must occur in text; otherwise find returns npos and replace throws std::out_of_range.
  // Only the first occurrence is replaced.
  return text.replace(text.find(from), from.size(), to);
}

TEST(SiaText, OutgoingFrames) {
  const PhraseLookup phrase = PhraseStub();
  const std::string tail = " P84:1234 P87:0001";
  // In the bracket, digit '1' before the event gives E and '3' gives R. An inner account that
  // differs from the # account shows in brackets, and an empty one is left out. A * before the
  // token gives phrase 156 instead of the event. With no event digits, only the tail remains,
  // still starting with its space.
  const SiaCase cases[] = {
      {"new event", siaRecord(kSiaOut), 1, "E13001015" + tail},
      {"after a two-byte type", siaRecord(kSiaOut, 2), 2, "E13001015" + tail},
      {"restore", siaRecord(replaced(kSiaOut, "|1130", "|3130")), 1, "R13001015" + tail},
      {"other inner account", siaRecord(replaced(kSiaOut, "#1234|", "#9999|")), 1, "[9999] E13001015" + tail},
      {"no inner account", siaRecord(replaced(kSiaOut, "#1234|", "#|")), 1, "E13001015" + tail},
      {"encrypted token", siaRecord(replaced(kSiaOut, "\"ADM", "\"*ADM")), 1, "P156" + tail},
      {"no event digits", siaRecord(replaced(kSiaOut, "1130 01 015", "Nri")), 1, tail},
  };
  for (const SiaCase& c : cases) EXPECT_EQ(SiaText(c.record, c.offset, false, phrase), c.expected) << c.name;
}

TEST(SiaText, IncomingFrames) {
  const PhraseLookup phrase = PhraseStub();
  const std::string ack = "\n8F9B0028\"ACK\"0001L0#1234[]_12:00:00,01-01-2020\r0123456789";
  // ACK gives phrase 91 with the account and line. NAK and DUH give phrases 157 and 158, followed
  // by the token in quotes.
  const Case cases[] = {
      {"acknowledged", siaRecord(ack), "P91 P84:1234 P87:0001"},
      {"NAK", siaRecord(replaced(ack, "ACK", "NAK")), "P157 \"NAK\""},
      {"DUH", siaRecord(replaced(ack, "ACK", "DUH")), "P158 \"DUH\""},
  };
  for (const Case& c : cases) EXPECT_EQ(SiaText(c.record, 1, true, phrase), c.expected) << c.name;
}

TEST(SiaText, FrameOf48BytesOrLessIsEmpty) {
  const PhraseLookup phrase = PhraseStub();
  // At offset 1, 49 bytes give empty and 50 do not. At offset 2 one more byte is needed, so the
  // limit moves with the offset. An offset beyond the record gives empty.
  EXPECT_EQ(SiaText(siaRecord(kSiaOut, 1, 49), 1, false, phrase), "");
  EXPECT_NE(SiaText(siaRecord(kSiaOut, 1, 50), 1, false, phrase), "");
  EXPECT_EQ(SiaText(siaRecord(kSiaOut, 2, 50), 2, false, phrase), "");
  EXPECT_EQ(SiaText(tduomenys{}, 1, false, phrase), "");
  EXPECT_EQ(SiaText(siaRecord(kSiaOut), 200, false, phrase), "");
}

// Every prefix of the longest-reaching record of each protocol, as an array of its exact size.
TEST(ReportingTexts, ShortRecordsAreNeverReadPastTheirEnd) {
  const PhraseLookup phrase = PhraseStub();
  // Limits found: E2 needs 21 bytes and CSV 19. FIBRO needs 15 in either direction, even where a
  // longer 0x0117 record would print UNKNOWN. SIA at offset 2 needs 51.
  for (const tduomenys& r : EveryPrefix(e2Record(61, "18", "13001015"))) {
    EXPECT_EQ(E2Text(r, true, phrase).empty(), r.size() <= 20) << r.size();
    EXPECT_EQ(CsvText(r, phrase).empty(), r.size() < 19) << r.size();
  }
  for (const tduomenys& r : EveryPrefix(fibroRecord(61, 0x0117))) {
    EXPECT_EQ(FibroText(56, r, false, phrase).empty(), r.size() < 15) << r.size();
    EXPECT_EQ(FibroText(55, r, true, phrase).empty(), r.size() < 15) << r.size();
  }
  for (const tduomenys& r : EveryPrefix(siaRecord(kSiaOut, 2))) {
    EXPECT_EQ(SiaText(r, 2, false, phrase).empty(), r.size() < 51) << r.size();
    EXPECT_EQ(SiaText(r, 2, true, phrase).empty(), r.size() < 51) << r.size();
  }
}

}  // namespace
