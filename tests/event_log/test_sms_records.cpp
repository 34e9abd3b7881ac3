/*
 * Drives TLogDecoder with SMS, command, call and information records, and checks the rows it hands
 * to a RecordingSink. Phrase numbers render as "P<n>", so expected data such as "P129: ..." shows
 * which phrase was looked up. SMS header records store a coding scheme, length and
 * user-data-header flag for their direction in TFlags, and later text records decode with those
 * values. Live and saved records keep separate header state, and StartSavedLog starts a saved file
 * with none. Information records of type 0x22 pick their row by the sub-code in byte 1, and a
 * log-buffer error also opens a message box through ScriptedDialogs.
 */
#include "LogDecoder.h"
#include "ScriptedDialogs.h"
#include "test_decoder_frame_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string phraseText(int n) { return "P" + std::to_string(n); }

// Hexadecimal bytes, then a text as it stands.
tduomenys bytes(const std::string& hex, const std::string& text = "") {
  // There is no padding here, so a record can end right after its last field and take the
  // decoder's cut-record paths; for example bytes("11", "ABC") is 4 bytes.
  tduomenys record = HexToBytes(hex);
  record.insert(record.end(), text.begin(), text.end());
  return record;
}

// A live record is always 61 bytes; the module leaves zeros after the last field.
tduomenys live61(const std::string& hex, const std::string& text = "") {
  tduomenys record = bytes(hex, text);
  // resize also cuts a longer record back to 61 bytes.
  record.resize(61, 0);
  return record;
}

constexpr TColor SmsIn = 0xDF9700, SmsOut = 0xDF8700, Cmd = 0xFFB720, CallIn = 0x808000, CallOut = 0x807000;

// Members are built in declaration order: the sink takes the dialogs so each row can note how many
// boxes came before it, and the decoder takes the sink and flags. Moving a member above what it
// uses would hand it an unbuilt object.
class SmsCallRecords : public ::testing::Test {
 protected:
  ScriptedDialogs dialogs;
  RecordingSink sink{&dialogs};
  TFlags flags;
  TLogDecoder decoder{sink, phraseText, flags};

  // The rows the record's group adds, without the "DATA" row.
  std::vector<TestLogRow> decode(const tduomenys& record, bool live) {
    // The sink keeps rows across calls, so the count before decoding marks where this record's
    // rows begin.
    size_t before = sink.rows.size();
    // Saved records get a fixed time stamp, and live records get an empty one.
    decoder.DecodeLogRecord(record, live, live ? "" : "01.02.2024 10:00:00");
    std::vector<TestLogRow> rows;
    for (size_t i = before; i < sink.rows.size(); ++i)
      if (sink.rows[i].row.Short != "DATA") rows.push_back(sink.rows[i].row);
    return rows;
  }
  std::vector<TestLogRow> live(const tduomenys& record) { return decode(record, true); }
  std::vector<TestLogRow> saved(const tduomenys& record) { return decode(record, false); }

  // The Data of the only row of a record.
  std::string text(const std::vector<TestLogRow>& rows) {
    // EXPECT rather than ASSERT lets a wrong count be reported, and the placeholder keeps an empty
    // result from being indexed.
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? "<no row>" : rows[0].Data;
  }
};

// ASSERT on the count returns before rows[0] is read when no row came.
void expectRow(const std::vector<TestLogRow>& rows, const std::string& shortText, const std::string& data, TColor color,
               uint16_t category) {
  ASSERT_EQ(rows.size(), 1u) << shortText << " " << data;
  EXPECT_EQ(rows[0].Short, shortText);
  EXPECT_EQ(rows[0].Data, data);
  EXPECT_EQ(rows[0].Color, color) << std::hex << rows[0].Color;
  EXPECT_EQ(rows[0].Category, category);
}

// ---- SMS headers ----

TEST_F(SmsCallRecords, HeadersShowTheNumberAndLeaveTheCodingOfTheirDirection) {
  // dcs, udl and udh are the values the header should leave in the flags of its own direction.
  struct Case {
    const char* what;
    tduomenys record;
    std::string number;
    uint8_t dcs, udl;
    bool udh;
  } cases[] = {
      {"deliver without service centre, odd digit count",
       bytes("0C" "00" "04" "0B91" "0605040302F1" "00" "04" "00000000000000" "08"), "60504030201", 0x04, 0x08, false},
      {"deliver with service centre and UDHI",
       bytes("0C" "07917386000000F0" "44" "0481" "2143" "00" "08" "11111111111111" "0C"), "1234", 0x08, 0x0C, true},
      {"deliver, alphanumeric sender read as digits", bytes("0C" "00" "00" "04D0" "C1A2" "00" "00" "00000000000000" "03"),
       "112210", 0x00, 0x03, false},
      {"submit", bytes("0F" "00" "11" "00" "0B91" "0605040302F1" "00" "00" "AA" "05"), "60504030201", 0x00, 0x05, false},
      {"submit with UDHI", bytes("0F" "00" "51" "07" "0691" "214365" "00" "08" "AA" "8C"), "123456", 0x08, 0x8C, true},
      // Corrupt or cut records: digits stop at the end, fields past it count as 0.
      {"deliver whose service-centre length points past the record", live61("0C" "F0" "04" "0B91" "0605"), "", 0, 0,
       false},
      {"deliver cut inside the number", bytes("0C" "00" "04" "0B91" "0605"), "6050", 0, 0, false},
      {"deliver cut inside the time stamp", bytes("0C" "00" "04" "0391" "21F3" "00" "04" "1111"), "123", 0x04, 0, false},
      {"submit whose digit count runs past the record", live61("0F" "00" "11" "00" "FF91" "2143"),
       "1234" + std::string(106, '0'), 0, 0, false},
      {"deliver of its type byte only", bytes("0C"), "", 0, 0, false},
      {"submit of its type byte only", bytes("0F"), "", 0, 0, false},
  };
  // Trace of the first case: type 0C is incoming, service-centre length 00 skips nothing, and 0B91
  // asks for 11 digits. The semi-octets 06 05 04 03 02 F1 read low nibble first give 60504030201
  // and leave the filler unread. PID 00 is skipped, then DCS 04, the 7-octet time stamp and UDL
  // 08. The alphanumeric case reads C1 A2 as nibbles 1, 12, 2, 10, which gives "112210".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool incoming = c.record[0] == 12;
    // Seeding values no case expects shows that each header writes all three fields, and that cut
    // fields become 0 rather than keeping the seed.
    flags.SmsInDcs = flags.SmsOutDcs = 0x55;
    flags.SmsInUdl = flags.SmsOutUdl = 0x66;
    flags.SmsInUdh = flags.SmsOutUdh = false;

    std::vector<TestLogRow> rows = live(c.record);
    if (incoming)
      expectRow(rows, "SMS IN NR", c.number, SmsIn, 12);
    else
      expectRow(rows, "SMS OUT NR", c.number, SmsOut, 15);
    EXPECT_EQ(incoming ? flags.SmsInDcs : flags.SmsOutDcs, c.dcs);
    EXPECT_EQ(incoming ? flags.SmsInUdl : flags.SmsOutUdl, c.udl);
    EXPECT_EQ(incoming ? flags.SmsInUdh : flags.SmsOutUdh, c.udh);
    // The other direction is left alone.
    EXPECT_EQ(incoming ? flags.SmsOutDcs : flags.SmsInDcs, 0x55);
  }
}

// First octet 04 has no UDHI bit, yet the earlier true survives: a header only ever sets the flag.
TEST_F(SmsCallRecords, HeaderWithoutUdhiLeavesAnEarlierFlagSet) {
  flags.SmsInUdh = true;
  live(bytes("0C" "00" "04" "0191" "F1" "00" "04" "00000000000000" "08"));
  EXPECT_TRUE(flags.SmsInUdh);
}

// ---- SMS texts ----

const tduomenys OutHeader7Bit = bytes("0F" "00" "11" "00" "0391" "21F3" "00" "00" "AA" "05");  // "hello"
// Type 0x11 is an outgoing text, here "hello" packed as septets.
const tduomenys OutText7Bit = bytes("11" "E8329BFD06");
// Incoming header with DCS 04 (8-bit) and a length of 8 octets.
const tduomenys InHeader8Bit = bytes("0C" "00" "04" "0391" "21F3" "00" "04" "00000000000000" "08");
// First octet 0x44 sets UDHI, so the next text loses its first three characters.
const tduomenys InHeader8BitUdh = bytes("0C" "00" "44" "0391" "21F3" "00" "04" "00000000000000" "08");
// A record of another type, used to break a run of incoming texts.
const tduomenys OtherRecord = bytes("01");

TEST_F(SmsCallRecords, TextsDecodeWithTheCodingOfTheLastHeaderOfTheirDirection) {
  live(OutHeader7Bit);
  expectRow(live(OutText7Bit), "SMS OUT TEXT", "hello", SmsOut, 17);
  // Type 0x10 is a forward and is decoded with the same outgoing coding.
  expectRow(live(bytes("10" "E8329BFD06")), "SMS OUT FORWARD", "hello", SmsOut, 16);

  // An incoming header does not change the outgoing coding.
  live(InHeader8Bit);
  EXPECT_EQ(text(live(OutText7Bit)), "hello");
  // Saved decoding has its own header state, so the live header from just above does not serve it.
  expectRow(saved(bytes("25", "ABCDEFGH")), "SMS IN TEXT", "", SmsIn, 37);  // a reopened file has no header yet
  // The previous live record was an outgoing text, so without LogFull this text would be masked.
  flags.LogFull = true;
  expectRow(live(bytes("25", "ABCDEFGH")), "SMS IN TEXT", "ABCDEFGH", SmsIn, 37);
}

TEST_F(SmsCallRecords, TextBeforeAnyHeaderIsEmpty) {
  // The flags start with no length from a header, so a text decodes to nothing.
  expectRow(live(live61("25", "ABCDEFGH")), "SMS IN TEXT", "", SmsIn, 37);
  expectRow(live(live61("11", "ABCDEFGH")), "SMS OUT TEXT", "", SmsOut, 17);
}

TEST_F(SmsCallRecords, TextLengthIsCutAtTheEndOfTheRecord) {
  // DCS 04 with UDL FF asks for 255 octets. A live61 text has only 60 bytes after its type, giving
  // "ABC" plus 57 zeros, while the unpadded record gives just "ABC".
  live(bytes("0F" "00" "11" "00" "0191" "F1" "00" "04" "AA" "FF"));  // 8-bit, 255 octets
  EXPECT_EQ(text(live(live61("11", "ABC"))), std::string("ABC") + std::string(57, '\0'));
  EXPECT_EQ(text(live(bytes("11", "ABC"))), "ABC");
}

TEST_F(SmsCallRecords, UserDataHeaderCutsThreeCharactersOfTheNextTextOnly) {
  // Saved records are used so that masking of live incoming texts does not mix with the cut.
  saved(InHeader8BitUdh);
  EXPECT_EQ(text(saved(bytes("25", "xyzABCDE"))), "ABCDE");
  EXPECT_EQ(text(saved(bytes("25", "xyzABCDE"))), "xyzABCDE");

  saved(InHeader8BitUdh);
  // A text of three characters is not cut, yet reading it still clears the flag.
  EXPECT_EQ(text(saved(bytes("25", "xyz"))), "xyz");  // too short to cut, and the flag is spent
  EXPECT_EQ(text(saved(bytes("25", "xyzABCDE"))), "xyzABCDE");
}

TEST_F(SmsCallRecords, UserDataHeaderOfUcs2TextCutsThreeCharacters) {
  // UDHI with UCS2 and 12 octets: the 6-octet header reads as three UCS2 characters (0500, 0301,
  // 0201), and cutting three characters leaves "ABC".
  live(bytes("0F" "00" "51" "00" "0191" "F1" "00" "08" "AA" "0C"));
  EXPECT_EQ(text(live(bytes("11" "050003010201" "004100420043"))), "ABC");
}

TEST_F(SmsCallRecords, LiveIncomingTextIsMaskedOnlyRightAfterAnotherRecord) {
  live(InHeader8Bit);
  // A live incoming text has its first four characters replaced by '*' when the record before it
  // was of another kind.
  EXPECT_EQ(text(live(bytes("25", "ABCDEFGH"))), "****EFGH");
  EXPECT_EQ(text(live(bytes("25", "ABCDEFGH"))), "ABCDEFGH");  // a second text in a row
  live(OtherRecord);
  EXPECT_EQ(text(live(bytes("25", "ABCD"))), "****");
  live(OtherRecord);
  EXPECT_EQ(text(live(bytes("25", "ABC"))), "ABC");  // three characters are never masked
  live(OtherRecord);
  live(InHeader8BitUdh);
  // The header cut comes first: "xyzABCDE" becomes "ABCDE", and masking then gives "****E".
  EXPECT_EQ(text(live(bytes("25", "xyzABCDE"))), "****E");  // masked after the cut
  live(OutHeader7Bit);
  EXPECT_EQ(text(live(OutText7Bit)), "hello");  // outgoing texts are never masked
}

TEST_F(SmsCallRecords, IncomingTextIsShownWholeInFullModeAndWhenReopened) {
  // Each call puts another record first, so the masking condition holds every time.
  auto firstAfterOtherRecord = [this](bool isLive) {
    live(OtherRecord);
    return text(decode(bytes("25", "ABCDEFGH"), isLive));
  };
  live(InHeader8Bit);
  flags.LogFull = true;
  EXPECT_EQ(firstAfterOtherRecord(true), "ABCDEFGH");
  flags.LogFull = false;
  // The new saved file has no header yet, hence the saved header right after.
  decoder.StartSavedLog();
  saved(InHeader8Bit);
  EXPECT_EQ(firstAfterOtherRecord(false), "ABCDEFGH");
  // Live decoding still uses the header from the start of the test, and masks again now that
  // LogFull is off.
  EXPECT_EQ(firstAfterOtherRecord(true), "****EFGH");
}

TEST_F(SmsCallRecords, IncomingTextBeforeAnyOtherRecordIsShownWhole) {
  // Live texts read their coding straight from the flags, so these values are enough without a
  // header record. With no earlier record, the text is not masked.
  flags.SmsInDcs = 4;
  flags.SmsInUdl = 8;
  EXPECT_EQ(text(live(bytes("25", "ABCDEFGH"))), "ABCDEFGH");
}

TEST_F(SmsCallRecords, ReopenedLogsDecodeWithTheirOwnHeaders) {
  live(InHeader8Bit);
  decoder.StartSavedLog();
  // 7-bit coding with a length of 5 septets, so the packed bytes below read as "hello".
  saved(bytes("0C" "00" "04" "0391" "21F3" "00" "00" "00000000000000" "05"));  // 7-bit in the file
  EXPECT_EQ(text(saved(bytes("25" "E8329BFD06"))), "hello");
  live(OtherRecord);
  EXPECT_EQ(text(live(bytes("25", "ABCDEFGH"))), "****EFGH");  // live keeps its 8-bit header

  decoder.StartSavedLog();  // the next file starts without a header
  // The saved header is cleared, so the text has no length and comes out empty.
  EXPECT_EQ(text(saved(bytes("25" "E8329BFD06"))), "");
}

TEST_F(SmsCallRecords, Ucs2TextIsKeptWholeWhateverTheCodePage) {
  const tduomenys ucs2Text = bytes("11" "0410" "0041" "4E2D" "00E9");  // Cyrillic A, A, a CJK ideograph, e acute
  const QString whole = QString::fromUtf16(u"\u0410A\u4E2D\u00E9");
  for (bool withCodePage : {false, true}) {
    if (withCodePage)
      decoder.Services().Widen = [](const std::string& codes) { return QString(codes.size(), QChar(u'?')); };
    // DCS 08 with UDL 08 gives four UCS2 characters.
    live(bytes("0F" "00" "11" "00" "0191" "F1" "00" "08" "AA" "08"));
    const std::vector<TestLogRow> rows = live(ucs2Text);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].WideData, whole);
  }
}

// ---- commands and calls ----

TEST_F(SmsCallRecords, CommandsAndCalls) {
  struct Case {
    tduomenys record;
    std::string shortText, data;
    TColor color;
    uint16_t category;
  } cases[] = {
      {bytes("44", "STATUS 1234"), "CMD", "STATUS 1234", Cmd, 12},
      {bytes("44"), "CMD", "", Cmd, 12},
      {bytes("24", "+CLIP: \"+37060012345\",145,,,,0"), "CALL IN", "P129: +37060012345", CallIn, 36},
      {bytes("24", "+CLIP: \"+370\x01" "600\x7F\",145"), "CALL IN", "P129: +370600\x7F", CallIn, 36},
      {bytes("24", "RING"), "CALL IN", "P129: ", CallIn, 36},  // no quotes: no number
      {bytes("24", "+CLIP: \"123"), "CALL IN", "P129: 123", CallIn, 36},
      {bytes("24"), "CALL IN", "P129: ", CallIn, 36},
      {bytes("23", "+37060012345"), "CALL OUT", "P130: +37060012345", CallOut, 35},
  };
  // CALL IN takes the text between the first pair of quotes, or the rest after an unclosed quote.
  // It drops control characters such as 01 but keeps 7F, and with no quote it gives an empty
  // number.
  for (const auto& c : cases) {
    SCOPED_TRACE(BytesToHex(c.record));
    expectRow(saved(c.record), c.shortText, c.data, c.color, c.category);
  }
}

// ---- information messages ----

TEST_F(SmsCallRecords, InformationMessagesBySubCode) {
  // The parameter byte matters only for some sub-codes: 34, 35 and 71 show it as a character, 37
  // adds it only when saved, and 74 picks a mode by it. Sub-codes 65 and 80 give a row only when
  // saved.
  struct Case {
    uint8_t code, parameter;
    bool isLive;
    std::string shortText, data;  // empty Short: no row
    TColor color;
    uint16_t category;
  } cases[] = {
      {1, 0, true, "TECH INFO", "P94", TechColor, 34},
      {2, 0, true, "TECH INFO", "P98", ErrorColor, 34},
      {8, 0, true, "SMS INFO", "P104", ErrorColor, 17},
      {9, 0, true, "CALL INFO", "P105", CallOut, 35},
      {10, 0, true, "CALL INFO", "P106", CallIn, 36},
      {16, 0, true, "SMS CMD", "P114", Cmd, 12},
      {30, 0, true, "SMS CMD", "P128", Cmd, 12},
      {31, 0, true, "SMS INFO", "P112", ErrorColor, 12},
      {34, 0x41, true, "TECH INFO", "P96: A", TechColor, 34},
      {35, 0x42, true, "TECH INFO", "P97: B", TechColor, 34},
      {37, 0x42, true, "CALL INFO", "P159", CallIn, 36},
      {37, 0x42, false, "CALL INFO", "P159: B", CallIn, 36},
      {38, 0, true, "CALL INFO", "P155", CallOut, 36},
      {48, 0, true, "CALL INFO", "P208", CallOut, 36},
      {53, 0, true, "SNTQ INFO", "P93", 0x910091, 4},
      {61, 0, true, "TECH INFO", "ROAMING CARD NO NETWORK DISCONNECT", ErrorColor, 34},
      {63, 0, true, "TECH INFO", "P220", TechColor, 34},
      {64, 0, true, "TECH INFO", "P221", TechColor, 34},
      {65, 0, true, "", "", 0, 0},
      {65, 0, false, "TECH INFO", "P249", TechColor, 34},
      {68, 0, true, "SNTQ IN", "SOCKET BUSY. PARSE LATER", 0x800080, 4},
      {69, 0, true, "CALL INFO", "NO ANSWER", CallOut, 35},
      {71, 0x33, true, "TECH INFO", "P271: 3", TechColor, 34},
      {74, 0, true, "", "", 0, 0},
      {74, 1, true, "TECH INFO", "AUTO MODE: COMMUNICATOR", TechColor, 34},
      {74, 3, true, "TECH INFO", "AUTO MODE: PARADOX", TechColor, 34},
      {74, 4, true, "TECH INFO", "AUTO MODE: DORMALEX", TechColor, 34},
      {74, 5, true, "", "", 0, 0},
      {80, 0, true, "", "", 0, 0},
      {80, 0, false, "TECH INFO", "P297", TechColor, 34},
      {82, 0, true, "CALL INFO", "P206", ErrorColor, 35},
      {0, 0, true, "", "", 0, 0},
      {81, 0, true, "", "", 0, 0},
      {83, 0, true, "", "", 0, 0},
      {255, 0, true, "", "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.isLive ? " live" : " saved"));
    // Byte 1 is the sub-code and byte 2 the parameter, and live61 gives the live path its full
    // length.
    tduomenys record = live61("22");
    record[1] = c.code;
    record[2] = c.parameter;
    std::vector<TestLogRow> rows = decode(record, c.isLive);
    if (c.shortText.empty())
      EXPECT_TRUE(rows.empty());
    else
      expectRow(rows, c.shortText, c.data, c.color, c.category);
  }
  // No sub-code in this table opens a box; 0x3C, the one that does, is tested below.
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SmsCallRecords, InformationOfAShortSavedRecordGivesNoRow) {
  EXPECT_TRUE(saved(bytes("22")).empty());
  // Sub-code 0x22 reads a parameter, and without that byte there is no row. Sub-code 1 reads none,
  // so the next line still gives its row.
  EXPECT_TRUE(saved(bytes("22" "22")).empty());  // needs its parameter byte
  expectRow(saved(bytes("22" "01")), "TECH INFO", "P94", TechColor, 34);
  // The DATA row is still added, after the record's own row.
  EXPECT_EQ(sink.rows.back().row.Short, "DATA");
}

TEST_F(SmsCallRecords, LogBufferErrorAddsThreeRowsThenOneBoxForLiveRecords) {
  std::vector<TestLogRow> rows = live(live61("22" "3C" "05"));
  ASSERT_EQ(rows.size(), 3u);
  for (const TestLogRow& row : rows) {
    EXPECT_EQ(row.Short, "TECH INFO");
    EXPECT_EQ(row.Data, "LOG BUFFER ERROR: 5");
    EXPECT_EQ(row.Color, ErrorColor);
    EXPECT_EQ(row.Category, 34);
  }
  ASSERT_EQ(dialogs.messageTexts(), QStringList{"LOG BUFFER ERROR: 5"});
  EXPECT_EQ(dialogs.shown[0].buttons, unsigned(dlg::Ok));
  // dialogsBefore is 0 for all three rows, so all of them were added before the box.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(sink.rows[i].dialogsBefore, 0u);  // rows first, then the box
  EXPECT_EQ(sink.commLog.size(), 1u);  // decoding went on after the box

  // A saved record with parameter FF shows it in decimal and opens no box.
  rows = saved(live61("22" "3C" "FF"));
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Data, "LOG BUFFER ERROR: 255");
  EXPECT_EQ(dialogs.shown.size(), 1u);  // no box for a reopened record
}

TEST_F(SmsCallRecords, LogBufferBoxesNeverStack) {
  int opened = 0;
  // While the box is open another such record arrives: its rows come, its box does not.
  dialogs.whileOpen = [&] {
    if (opened++ == 0) live(live61("22" "3C" "06"));
  };
  live(live61("22" "3C" "05"));
  EXPECT_EQ(dialogs.messageTexts(), QStringList{"LOG BUFFER ERROR: 5"});
  EXPECT_EQ(sink.rows.size(), 6u);
  EXPECT_EQ(sink.rows[2].row.Data, "LOG BUFFER ERROR: 5");  // the box came after its own rows
  EXPECT_EQ(sink.rows[3].row.Data, "LOG BUFFER ERROR: 6");
  live(live61("22" "3C" "07"));  // once it is closed, the next one has its box
  EXPECT_EQ(dialogs.messageTexts(), (QStringList{"LOG BUFFER ERROR: 5", "LOG BUFFER ERROR: 7"}));
}

TEST_F(SmsCallRecords, InformationReasons) {
  struct Case {
    tduomenys record;
    std::string data;
  } cases[] = {
      {live61("5908" "01"), "P274: P275"},
      {live61("5908" "07"), "P274: P281"},
      {live61("5908" "00"), "P274: "},
      {live61("5908" "09"), "P274: "},
      {bytes("5908" "04"), "P274: P278"},
  };
  // The checked reasons 1, 4 and 7 give phrase 274 plus the reason, while 0 and 9 leave the reason
  // empty.
  for (const auto& c : cases) expectRow(live(c.record), "TECH INFO", c.data, ErrorColor, 34);
  // A saved record that ends before its reason byte gives no row.
  EXPECT_TRUE(saved(bytes("5908")).empty());
}

}  // namespace
