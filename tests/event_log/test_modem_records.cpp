/*
 * Checks how the log decoder turns modem-group records into log rows in three modes: live, live
 * with LogFull set, and a reopened saved log. Each case goes through decode, which empties the
 * recording sink, sets the shared flags' LogFull and calls DecodeLogRecord. Data rows are then
 * dropped, so only the group rows are compared, field by field and in order. The helpers build
 * records of exact length, records zero-padded to the live payload size, and register dumps whose
 * bytes name their own positions. Because the decoder holds the fixture's flags, tests can also
 * read the identity and operator fields it writes.
 */
#include "LogDecoder.h"
#include "test_decoder_frame_support.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

// Lower case, so that rows which upper-case a phrase show it.
std::string phraseText(int n) { return "ph" + std::to_string(n); }

// Normal and LiveFull are live records with LogFull off and on; Saved is a reopened record,
// decoded as not live, with LogFull off and a time stamp.
enum class Mode { Normal, LiveFull, Saved };

// Label for SCOPED_TRACE; the return after the switch covers any value outside the three
// enumerators.
const char* modeName(Mode mode) {
  switch (mode) {
    case Mode::Normal: return "live";
    case Mode::LiveFull: return "live LOGFULL";
    case Mode::Saved: return "reopened";
  }
  return "";
}

// Head bytes followed by the text's characters, with no padding, so a record can be cut to any
// length: bytes({54, 1, 0x30}) is exactly three bytes.
tduomenys bytes(std::initializer_list<uint8_t> head, std::string_view text = {}) {
  tduomenys record(head);
  record.insert(record.end(), text.begin(), text.end());
  return record;
}

// Live records are always the whole 61-byte payload, zero-padded here.
tduomenys live(std::initializer_list<uint8_t> head, std::string_view text = {}) {
  // resize pads a shorter record with zeros and would also cut a longer one to 61 bytes.
  tduomenys record = bytes(head, text);
  record.resize(61, 0);
  return record;
}

// Bytes 0..57 each holding its own position: every field shows where it was read.
tduomenys registerDump(uint8_t dump) {
  // Bytes 58..60 stay zero, and bytes 0 and 1 are then overwritten with the type 54 and the dump
  // number. A field read from bytes 2..5 therefore shows as 02030405.
  tduomenys record(61, 0);
  for (size_t i = 0; i < 58; ++i) record[i] = static_cast<uint8_t>(i);
  record[0] = 54;
  record[1] = dump;
  return record;
}

// Hex of the record beginning after its type byte, which a live full-mode START row is expected to
// carry.
std::string liveFullHex(const tduomenys& record) { return BytesToHexRange(record, 1, record.size() - 1); }

// An empty rows list means the record must add no group row in that mode.
struct Case {
  const char* name;
  tduomenys record;
  Mode mode;
  std::vector<TestLogRow> rows;
};

// Every register dump row is expected in this colour.
constexpr TColor RegisterColor = 0x808080;

class ModemRecords : public ::testing::Test {
 protected:
  // Saved mode passes a fixed time stamp and live modes an empty one. Clearing the sink first
  // keeps rows from earlier calls out of the result.
  std::vector<TestLogRow> decode(const tduomenys& record, Mode mode) {
    sink.clear();
    flags.LogFull = mode == Mode::LiveFull;
    decoder.DecodeLogRecord(record, mode != Mode::Saved, mode == Mode::Saved ? "2024-05-01 10:00:00" : "");
    std::vector<TestLogRow> rows;
    for (const RecordedRow& recorded : sink.rows)
      if (recorded.row.Category != DataRowCategory) rows.push_back(recorded.row);
    return rows;
  }

  // ASSERT_EQ returns from this helper, so a row-count mismatch also skips every later case in the
  // list.
  void expectRows(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " (" + modeName(c.mode) + ")");
      std::vector<TestLogRow> rows = decode(c.record, c.mode);
      ASSERT_EQ(rows.size(), c.rows.size());
      for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Short, c.rows[i].Short) << "row " << i;
        EXPECT_EQ(rows[i].Data, c.rows[i].Data) << "row " << i;
        EXPECT_EQ(rows[i].Color, c.rows[i].Color) << "row " << i;
        EXPECT_EQ(rows[i].Category, c.rows[i].Category) << "row " << i;
      }
    }
  }

  // sink and flags are declared before decoder, which is built with references to both, so they
  // exist when it is constructed.
  RecordingSink sink;
  TFlags flags;
  TLogDecoder decoder{sink, phraseText, flags};
};

// ---- register dumps ----

TEST_F(ModemRecords, RegisterDumpsShowEveryFieldAtItsPlaceInFullModeOnly) {
  // The number text fills bytes 2..16 and byte 17 stays zero. The fields then give idx from byte
  // 18, CR from 19-20, trueCR from 21-22, outCR from 23 and customCR from 24-27, as the expected
  // row spells out.
  tduomenys numbers = live({54, 1}, "+37061234567890");
  const std::pair<size_t, uint8_t> fields[] = {{18, 0x05}, {19, 0xAB}, {20, 0xCD}, {21, 0x12}, {22, 0x34},
                                               {23, 0x07}, {24, 0xDE}, {25, 0xAD}, {26, 0xBE}, {27, 0xEF}};
  for (auto [pos, value] : fields) numbers[pos] = value;

  // Dump 0 splits its fields over two rows, and so does dump 2. Reopened dumps show with LogFull
  // off, but a live dump 0 without it shows nothing, and dump 3 gives no row in any mode. A saved
  // dump cut short still prints every label with empty values.
  expectRows({
      {"dump 0", registerDump(0), Mode::Saved,
       {{"REGISTERS 0",
         "RUX2CR:02030405 RUX2Settings:06070809 GlobalRUW2CR:0A0B0C0D GlobalRUW2SR:0E0F1011 "
         "MC55iFlags:12131415 MC55iCR:16171819 MC55iSR:1A1B1C1D ",
         RegisterColor, 54},
        {"REGISTERS 0",
         "MC55iCR2:1E1F2021 MC55iSR2:22232425 TCPCR:26272829 TCPSR:2A2B2C2D TCPCurrentCR:2E2F3031 "
         "SMSSR:32333435 SQTimeout:36373839 ",
         RegisterColor, 54}}},
      {"dump 1, number as text", numbers, Mode::LiveFull,
       {{"REGISTERS 1", "GNumber:+37061234567890 idx:05 CR:ABCD trueCR:1234 outCR:07 customCR:DEADBEEF ",
         RegisterColor, 54}}},
      {"dump 2", registerDump(2), Mode::LiveFull,
       {{"REGISTERS 2",
         "CH1_TCPCR:02030405 CH1_TCPSR:06070809 CH1_MessCnt:0A CH1_DiscCnt:0B CH2_TCPCR:0C0D0E0F "
         "CH2_TCPSR:10111213 CH2_MessCnt:14 CH2_DiscCnt:15 SQ_TCPCR:16171819 SQ_TCPSR:1A1B1C1D "
         "SQ_MessCnt:1E SQ_DiscCnt:1F REM_TCPCR:20212223 REM_TCPSR:24252627 REM_MessCnt:28 REM_DiscCnt:29 ",
         RegisterColor, 54},
        {"REGISTERS 2", "G_REMOTE_SETTINGS_CR:2A2B2C2D ", RegisterColor, 54}}},
      {"dump 3", registerDump(3), Mode::Saved, {}},
      {"dump 0 without full mode", registerDump(0), Mode::Normal, {}},
      {"short saved dump: labels without fields", bytes({54, 1, 0x30}), Mode::Saved,
       {{"REGISTERS 1", "GNumber: idx: CR: trueCR: outCR: customCR: ", RegisterColor, 54}}},
  });
}

// ---- identity and marker ----

TEST_F(ModemRecords, IdentityTextsReachTheFlagsAndOnlyRecord55AddsARow) {
  // Only type 55 adds a row. The \x01 byte and the zero padding are gone from both its row and its
  // flag, and the saved 5903 text loses its trailing CR LF.
  expectRows({
      {"55", live({55}, "RUX6\x01 MODEM"), Mode::Normal, {{"TECH INFO", "ph144: RUX6 MODEM", TechColor, 55}}},
      {"5902", live({0x59, 0x02}, "IMEI 356938035643809"), Mode::Normal, {}},
      {"5903", bytes({0x59, 0x03}, "REV 1.2\r\n"), Mode::Saved, {}},
  });
  // Records 55, 5902 and 5903 fill identity slots 0, 1 and 2 in that order.
  EXPECT_EQ(flags.ModemIdentity0, "RUX6 MODEM");
  EXPECT_EQ(flags.ModemIdentity1, "IMEI 356938035643809");
  EXPECT_EQ(flags.ModemIdentity2, "REV 1.2");
}

TEST_F(ModemRecords, IdentityGoesToTheWindowServiceWhenOneIsSet) {
  std::vector<std::pair<int, std::string>> calls;
  // Once this service is set, it receives the slot number and the text for every identity record.
  decoder.Services().SetModemIdentity = [&](int kind, const std::string& text) { calls.emplace_back(kind, text); };

  // One call for each of the three identity kinds, each with a one-letter text.
  decode(live({55}, "A"), Mode::Normal);
  decode(live({0x59, 0x02}, "B"), Mode::Normal);
  decode(live({0x59, 0x03}, "C"), Mode::Normal);

  EXPECT_EQ(calls, (std::vector<std::pair<int, std::string>>{{0, "A"}, {1, "B"}, {2, "C"}}));
  EXPECT_TRUE(flags.ModemIdentity0.empty());  // the service owns the flags then
}

TEST_F(ModemRecords, MarkerRecordShowsInFullModeOnly) {
  // The reopened marker keeps its three spaces untrimmed. A live marker without LogFull gives no
  // row.
  expectRows({
      {"closing marker of a saved log", bytes({70}, "   "), Mode::Saved, {{"TECH INFO", "   ", TechColor, 70}}},
      {"live", live({70}, "MARK"), Mode::Normal, {}},
  });
}

// ---- modem errors and answers ----

TEST_F(ModemRecords, ModemErrorsAreLookedUpByTheirDigits) {
  // The digits after the error prefix select the text. LiveFull and Saved add the "CME ERROR: " or
  // "CMS ERROR: " prefix and use ErrorColor, while Normal shows the bare text in TechColor. No
  // digits, or a number too large for 32 bits, shows 65535.
  expectRows({
      {"CME, full", live({77}, "  +CME ERROR: 10  "), Mode::LiveFull,
       {{"TECH INFO", "CME ERROR: SIM not inserted", ErrorColor, 34}}},
      {"CME, normal", live({77}, "  +CME ERROR: 10  "), Mode::Normal,
       {{"TECH INFO", "SIM not inserted", TechColor, 34}}},
      {"CMS, reopened", bytes({78}, "+CMS ERROR: 300\r\n"), Mode::Saved,
       {{"TECH INFO", "CMS ERROR: ME failure", ErrorColor, 34}}},
      {"no digits", live({77}, "ERROR"), Mode::Normal, {{"TECH INFO", "65535", TechColor, 34}}},
      {"beyond 32 bits", live({78}, "+CMS ERROR: 99999999999"), Mode::Normal,
       {{"TECH INFO", "65535", TechColor, 34}}},
  });
}

TEST_F(ModemRecords, ModemAnswersLoseTheirQuotesUnlessLogFullIsSet) {
  // Types 79, 80 and 81 take phrases 217, 218 and 219. The text loses its leading space and
  // trailing CR LF, and its quotes go only while LogFull is off.
  expectRows({
      {"79, live", live({79}, " +COPS: 0,0,\"Telia LT\"\r\n"), Mode::Normal,
       {{"TECH INFO", "ph217: +COPS: 0,0,Telia LT", TechColor, 34}}},
      {"80, reopened with LOGFULL off", bytes({80}, "\"Bite\""), Mode::Saved,
       {{"TECH INFO", "ph218: Bite", TechColor, 34}}},
      {"81, LOGFULL on", live({81}, "\"Tele2\""), Mode::LiveFull,
       {{"TECH INFO", "ph219: \"Tele2\"", TechColor, 34}}},
  });
}

// ---- firmware upgrade ----

TEST_F(ModemRecords, UpgradeStatesBySubCode) {
  // Sub-code 3 carries a step in byte 2: step 0 gives ph233 and step 5 ph238. Steps are shown only
  // in LiveFull or Saved mode, and step 6 gives none. Sub-code 5 upper-cases its phrase.
  expectRows({
      {"1", live({82, 1}), Mode::Normal, {{"UPGRADE INFO", "ph231", TechColor, 34}}},
      {"2", live({82, 2}), Mode::Normal, {{"UPGRADE INFO", "ph232", TechColor, 34}}},
      {"4", live({82, 4}), Mode::Normal, {{"UPGRADE INFO", "ph239", TechColor, 34}}},
      {"5 in upper case", live({82, 5}), Mode::Normal, {{"UPGRADE INFO", "PH254", TechColor, 34}}},
      {"3, first step", live({82, 3, 0}), Mode::LiveFull, {{"UPGRADE INFO", "ph233", TechColor, 34}}},
      {"3, last step", live({82, 3, 5}), Mode::Saved, {{"UPGRADE INFO", "ph238", TechColor, 34}}},
      {"3, unknown step", live({82, 3, 6}), Mode::LiveFull, {}},
      {"3 without full mode", live({82, 3, 0}), Mode::Normal, {}},
      {"unknown sub-code", live({82, 9}), Mode::LiveFull, {}},
  });
}

TEST_F(ModemRecords, UpgradeErrorsInUpperCase) {
  // Bytes 1..3 form a little-endian code, so {0x07, 0x66, 0x00} is 0x006607. Codes 0x6600..0x6606
  // map to PH256..PH262, an unknown code prints as six hex digits, and the whole row is
  // upper-cased. A nonzero third byte turns 0x6600 into the unknown 0x016600.
  expectRows({
      {"fixed text", live({83, 0x07, 0x66, 0x00}), Mode::Normal,
       {{"UPGRADE INFO", "PH253: REQUESTED IMAGE NOT FOUND", ErrorColor, 34}}},
      {"unknown", live({83, 0x34, 0x12, 0x00}), Mode::Normal,
       {{"UPGRADE INFO", "PH253: UNKWNOWN ERROR 001234", ErrorColor, 34}}},
      {"first of the run", live({83, 0x00, 0x66, 0x00}), Mode::Normal,
       {{"UPGRADE INFO", "PH253: PH256", ErrorColor, 34}}},
      {"last of the run", live({83, 0x06, 0x66, 0x00}), Mode::Normal,
       {{"UPGRADE INFO", "PH253: PH262", ErrorColor, 34}}},
      {"6612", live({83, 0x12, 0x66, 0x00}), Mode::Normal, {{"UPGRADE INFO", "PH253: PH265", ErrorColor, 34}}},
      {"6666", live({83, 0x66, 0x66, 0x00}), Mode::Normal, {{"UPGRADE INFO", "PH253: PH266", ErrorColor, 34}}},
      {"third byte counts", live({83, 0x00, 0x66, 0x01}), Mode::Normal,
       {{"UPGRADE INFO", "PH253: UNKWNOWN ERROR 016600", ErrorColor, 34}}},
  });
}

TEST_F(ModemRecords, UpgradeVersionStartAndServerAnswer) {
  tduomenys start = live({85, 0x05, 0x00, 0x00}, "ABCD");
  // The version is kept to its first five characters and upper-cased: "1.4a7tail" becomes
  // "v1.4A7". An "ERR" answer shows its three following bytes in hex. Other answers are trimmed
  // and upper-cased, and all three rows need LogFull or a saved log.
  expectRows({
      {"version", live({84}, "1.4a7tail"), Mode::Normal, {{"UPGRADE INFO", "PH267: v1.4A7", TechColor, 34}}},
      {"start, live", start, Mode::LiveFull, {{"UPGRADE INFO", "START: " + liveFullHex(start), TechColor, 34}}},
      {"start, reopened", bytes({85, 0x01, 0x02, 0x03}), Mode::Saved,
       {{"UPGRADE INFO", "START: 010203", TechColor, 34}}},
      {"start without full mode", start, Mode::Normal, {}},
      {"server error code", live({86, 'E', 'R', 'R', 0x01, 0x02, 0x03}), Mode::LiveFull,
       {{"UPGRADE INFO", "SNTQ ACK: ERR010203", TechColor, 34}}},
      {"server answer", live({86}, "ok\r"), Mode::Saved, {{"UPGRADE INFO", "SNTQ ACK: OK", TechColor, 34}}},
      {"server answer without full mode", live({86}, "OK"), Mode::Normal, {}},
  });
}

// ---- PIN check, command errors, network ----

TEST_F(ModemRecords, PinCheckSpellsOutEachByte) {
  // Byte 1 maps 0, 1, 2 and 255 to WRONG, GOOD, TIMEOUT and N/A, and any other value to no text.
  // Bytes 2 and 3 read YES when nonzero, so 7 gives YES.
  expectRows({
      {"good", live({87, 1, 0, 1}), Mode::LiveFull,
       {{"TECH INFO", "ENC PIN - GOOD; REG BEFORE - NO; SERVICE - YES; ", TechColor, 34}}},
      {"wrong", live({87, 0, 7, 0}), Mode::Saved,
       {{"TECH INFO", "ENC PIN - WRONG; REG BEFORE - YES; SERVICE - NO; ", TechColor, 34}}},
      {"timeout", live({87, 2, 0, 0}), Mode::Saved,
       {{"TECH INFO", "ENC PIN - TIMEOUT; REG BEFORE - NO; SERVICE - NO; ", TechColor, 34}}},
      {"not applicable", live({87, 255, 1, 1}), Mode::Saved,
       {{"TECH INFO", "ENC PIN - N/A; REG BEFORE - YES; SERVICE - YES; ", TechColor, 34}}},
      {"unknown result", live({87, 3, 0, 0}), Mode::Saved,
       {{"TECH INFO", "ENC PIN - REG BEFORE - NO; SERVICE - NO; ", TechColor, 34}}},
      {"without full mode", live({87, 1, 0, 1}), Mode::Normal, {}},
  });
}

TEST_F(ModemRecords, CommandErrorsByTheirLittleEndianCode) {
  // Bytes 2..5 are read little-endian: 2C 01 00 00 is 0x12C, printed "012C". 0x00010101 has a
  // fixed text and 0x00010100 phrase 207.
  expectRows({
      {"unknown code in hex", live({0x59, 0x0A, 0x2C, 0x01, 0x00, 0x00}), Mode::Normal,
       {{"CMD ERROR", "012C", ErrorColor, 34}}},
      {"fixed text", live({0x59, 0x0A, 0x01, 0x01, 0x01, 0x00}), Mode::Normal,
       {{"CMD ERROR", "WRONG CMD STRUCT", ErrorColor, 34}}},
      {"phrase", live({0x59, 0x0A, 0x00, 0x01, 0x01, 0x00}), Mode::Normal, {{"CMD ERROR", "ph207", ErrorColor, 34}}},
      {"all four bytes", live({0x59, 0x0A, 0x78, 0x56, 0x34, 0x12}), Mode::Normal,
       {{"CMD ERROR", "12345678", ErrorColor, 34}}},
  });
}

TEST_F(ModemRecords, NetworkRowsNameOperatorAndTechnology) {
  // The digit in byte 2 picks the technology: '7' is 4G CAT1, '0' 2G and '9' CAT.NB, while '2'
  // leaves ACT empty. The operator text is trimmed, and the row's category is the two-byte type.
  expectRows({
      {"LTE cat 1", live({0x59, 0x0C, '7'}, "  Telia LT \r"), Mode::Normal,
       {{"TECH INFO", "ph294:Telia LT ACT:4G CAT1", TechColor, 0x590C}}},
      {"2G", live({0x59, 0x0D, '0'}, "Bite"), Mode::Normal, {{"TECH INFO", "ph295:Bite ACT:2G", TechColor, 0x590D}}},
      {"NB-IoT", bytes({0x59, 0x0C, '9'}, "Tele2"), Mode::Saved,
       {{"TECH INFO", "ph294:Tele2 ACT:CAT.NB", TechColor, 0x590C}}},
      {"unknown technology", live({0x59, 0x0C, '2'}, "Bite"), Mode::Normal,
       {{"TECH INFO", "ph294:Bite ACT:", TechColor, 0x590C}}},
  });
}

TEST_F(ModemRecords, NetworkRowsLeaveTheOperatorFlagsToTheModemLineParser) {
  // Preset values show that decoding a network row neither overwrites nor marks the operator
  // fields.
  flags.OperatorName = "Bite";
  flags.AccessTech = "LTE";
  decode(live({0x59, 0x0C, '0'}, "Telia LT"), Mode::Normal);
  EXPECT_EQ(flags.OperatorName, "Bite");
  EXPECT_EQ(flags.AccessTech, "LTE");
  EXPECT_FALSE(flags.OperatorChanged);
}

// ---- voice files ----

TEST_F(ModemRecords, VoiceFileRecords) {
  // The request text is trimmed. The checksum is bytes 2-3 in hex, and byte 4 chooses OK or BAD CS
  // with ErrorColor. The repeat text stays untrimmed, and repeat and failed rows use ErrorColor.
  expectRows({
      {"request", live({0x59, 0x12}, " 003welcome.amr\r\n"), Mode::Normal,
       {{"TECH INFO", "VOICE GET: 003welcome.amr", TechColor, 0x5912}}},
      {"checksum ok", live({0x59, 0x13, 0x12, 0x34, 0x01}), Mode::Normal,
       {{"TECH INFO", "VOICE FILE OK: 1234", TechColor, 0x5913}}},
      {"checksum bad", live({0x59, 0x13, 0x12, 0x34, 0x00}), Mode::Normal,
       {{"TECH INFO", "VOICE FILE BAD CS: 1234", ErrorColor, 0x5913}}},
      {"start", bytes({0x59, 0x14}, "file 3"), Mode::Saved, {{"TECH INFO", "VOICE DL START: file 3", TechColor, 0x5914}}},
      {"finish", bytes({0x59, 0x15}, "file 3"), Mode::Saved,
       {{"TECH INFO", "VOICE DL FINISH: file 3", TechColor, 0x5915}}},
      {"repeat, untrimmed", bytes({0x59, 0x16}, " 2 "), Mode::Saved,
       {{"TECH INFO", "VOICE DL REPEAT:  2 ", ErrorColor, 0x5916}}},
      {"failed", bytes({0x59, 0x17}, "x"), Mode::Saved, {{"TECH INFO", "VOICE DL FAILED: x", ErrorColor, 0x5917}}},
  });
}

// ---- short records ----

TEST_F(ModemRecords, RecordsTooShortForTheirFieldsGiveNoGroupRows) {
  // decode filters any data row, so these cases check only that no group row appears.
  expectRows({
      {"dump number missing", bytes({54}), Mode::Saved, {}},
      {"upgrade sub-code missing", bytes({82}), Mode::Saved, {}},
      {"upgrade step missing", bytes({82, 3}), Mode::Saved, {}},
      {"upgrade error cut", bytes({83, 0x07, 0x66}), Mode::Saved, {}},
      {"server error code cut", bytes({86, 'E', 'R', 'R', 1, 2}), Mode::Saved, {}},
      {"PIN check cut", bytes({87, 1, 0}), Mode::Saved, {}},
      {"command error cut", bytes({0x59, 0x0A, 0x2C, 0x01, 0x00}), Mode::Saved, {}},
      {"technology missing", bytes({0x59, 0x0C}), Mode::Saved, {}},
      {"checksum flag missing", bytes({0x59, 0x13, 0x12, 0x34}), Mode::Saved, {}},
  });
}

TEST_F(ModemRecords, TextRecordsCutShortKeepTheirRowWithAnEmptyText) {
  // Text records give their row even when the text is missing. A version of "1." shows only "v".
  expectRows({
      {"identity", bytes({55}), Mode::Saved, {{"TECH INFO", "ph144: ", TechColor, 55}}},
      {"answer", bytes({79}), Mode::Saved, {{"TECH INFO", "ph217: ", TechColor, 34}}},
      {"version", bytes({84, '1', '.'}), Mode::Saved, {{"UPGRADE INFO", "PH267: v", TechColor, 34}}},
      {"upgrade start", bytes({85}), Mode::Saved, {{"UPGRADE INFO", "START: ", TechColor, 34}}},
      {"voice step", bytes({0x59, 0x14}), Mode::Saved, {{"TECH INFO", "VOICE DL START: ", TechColor, 0x5914}}},
  });
}

// Every prefix of every record of the group, in every mode: the sanitizers catch a stray read.
TEST_F(ModemRecords, EveryPrefixOfEveryTypeDecodesSafely) {
  // One-byte and two-byte types of the group; two-byte ones are written high byte first.
  const uint16_t types[] = {54,     55,     70,     77,     78,     79,     80,     81,     82,
                            83,     84,     85,     86,     87,     0x5902, 0x5903, 0x590A, 0x590C,
                            0x590D, 0x5912, 0x5913, 0x5914, 0x5915, 0x5916, 0x5917};
  for (uint16_t type : types) {
    // Starting from a dump-3 body gives every field beyond the type nonzero, position-valued
    // bytes.
    tduomenys whole = registerDump(3);
    if (type > 0xFF) {
      // High byte into byte 0 and low byte into byte 1, as the 0x59 records above are laid out.
      whole[0] = static_cast<uint8_t>(type >> 8);
      whole[1] = static_cast<uint8_t>(type);
    } else {
      whole[0] = static_cast<uint8_t>(type);
      whole[1] = 3;  // also upgrade step 3 and the unknown dump 3
    }
    // Every length from 1 byte to the full 61, each decoded in all three modes.
    for (size_t n = 1; n <= whole.size(); ++n)
      for (Mode mode : {Mode::Normal, Mode::LiveFull, Mode::Saved})
        decode(tduomenys(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n)), mode);
  }
}

}  // namespace
