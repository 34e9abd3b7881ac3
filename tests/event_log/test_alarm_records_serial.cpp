// Paradox serial records: information, action, panel events, frames, firmware warning, configuration.
#include "test_alarm_records_support.h"

namespace {

using namespace alarm_test;

// Row colours expected below: Beige for most serial rows, Brown for sub-code 9, Grey for received
// frames and DarkGrey for sent ones.
constexpr TColor Beige = 0x98BFC9;
constexpr TColor Brown = 0x457885;
constexpr TColor Grey = 0x808080;
constexpr TColor DarkGrey = 0x757575;

// ---- information (40) ----

TEST_F(AlarmRecords, SerialInformationBySubCode) {
  // Byte 1 picks the row. Sub-codes 1 to 4 alternate between the plain and the EVO short text,
  // while the phrase steps every two codes (P137, P137, P138, P138). For 5 and 9, byte 2 decides
  // instead: 0 gives the plain text and any other value the EVO one. Sub-code 7 gives a row only
  // when live, 11 gives two rows, and 0 and 12 give none. Texts are "P" plus the phrase number, as
  // the fixture's phrase function builds them.
  expectCases({
      {"1", Live({40, 1}), Mode::Live, {{"SERIAL INFO", "P137", Beige, 40}}},
      {"2", Live({40, 2}), Mode::Live, {{"SERIAL EVO INFO", "P137", Beige, 40}}},
      {"3", Live({40, 3}), Mode::Live, {{"SERIAL INFO", "P138", Beige, 40}}},
      {"4", Live({40, 4}), Mode::Live, {{"SERIAL EVO INFO", "P138", Beige, 40}}},
      {"5, SP panel", Live({40, 5, 0}), Mode::Live, {{"SERIAL INFO", "P139", Beige, 40}}},
      {"5, EVO panel", Live({40, 5, 2}), Mode::Live, {{"SERIAL EVO INFO", "P139", Beige, 40}}},
      {"6", Live({40, 6}), Mode::Saved, {{"SERIAL INFO", "P140", Beige, 40}}},
      {"7 live", Live({40, 7}), Mode::Live, {{"SERIAL EVO INFO", "P140", Beige, 40}}},
      {"7 live, LOGFULL", Live({40, 7}), Mode::LiveFull, {{"SERIAL EVO INFO", "P140", Beige, 40}}},
      {"7 reopened", Live({40, 7}), Mode::Saved, {}},
      {"8", Live({40, 8}), Mode::Live, {{"SERIAL EVO INFO", "P142 [3012]", ErrorColor, 40}}},
      {"9, SP panel", Live({40, 9, 0}), Mode::Live, {{"SERIAL INFO", "P141", Brown, 40}}},
      {"9, EVO panel", Live({40, 9, 1}), Mode::Live, {{"SERIAL EVO INFO", "P141", Brown, 40}}},
      {"10", Live({40, 10, 1}), Mode::Live, {{"SERIAL INFO", "P142 [911]", ErrorColor, 40}}},
      {"11", Live({40, 11}), Mode::Live,
       {{"SERIAL INFO", "P211", ErrorColor, 40}, {"SERIAL INFO", "P212", ErrorColor, 40}}},
      {"0", Live({40, 0}), Mode::Saved, {}},
      {"12", Live({40, 12}), Mode::Saved, {}},
  });
}

// ---- action (41) and panel events (42, 44) ----

TEST_F(AlarmRecords, SerialActionShowsItsBytesInFullModeOnly) {
  // Only bytes 1 and 2 are printed, in upper-case hex, and only in full mode. The zero padding of
  // the 61-byte live record never appears. Normal mode keeps the phrase and colon with nothing
  // after them.
  expectCases({
      {"normal", Live({41, 0x0A, 0xFF}), Mode::Live, {{"SERIAL ACTION", "P143: ", Beige, 41}}},
      {"full", Live({41, 0x0A, 0xFF}), Mode::LiveFull, {{"SERIAL ACTION", "P143: 0AFF", Beige, 41}}},
  });
}

TEST_F(AlarmRecords, SerialEventsShowDateAndTextInFullMode) {
  // Layout traced from the expected text: bytes 2 and 3 (20, 24) make the year 2024, and bytes 4
  // to 7 give 12.31 23:59. Bytes 8 to 10 (1, 5, 0x7F) are printed first as "01057F". With group 1
  // and value 5 the row also carries an event text ending in " - 5".
  const tduomenys event = Live({42, 0, 20, 24, 12, 31, 23, 59, 1, 5, 0x7F});
  // Year byte 5 still prints as 05 after the century 20, but month, day, hour and minute are not
  // padded (3.9 7:4). Group 4 adds no text.
  const tduomenys earlyYear = Live({42, 0, 20, 5, 3, 9, 7, 4, 4, 0, 0});
  // EVO records have no century byte. From byte 6 they carry year, month, day, hour and minute,
  // then three event bytes shown in hex. The year therefore prints as two digits (05, 24), and no
  // event text is added even for group 1, value 5.
  const tduomenys evo = LiveWith(Live({44}), 6, {5, 3, 9, 7, 4, 0x30, 0x04, 0x00});
  const tduomenys evoLate = LiveWith(Live({44}), 6, {24, 12, 31, 23, 59, 1, 5, 0});
  // Normal live mode shows only phrase 90; Saved counts as full, so it gets the same date form as
  // LiveFull.
  expectCases({
      {"normal", event, Mode::Live, {{"SERIAL EVENT", "P90", Beige, 42}}},
      {"full, with event text", event, Mode::LiveFull,
       {{"SERIAL EVENT", "01057F DATE\\TIME: 2024.12.31 23:59 - Zone open - 5", Beige, 42}}},
      {"one-digit year keeps two digits, group without text", earlyYear, Mode::Saved,
       {{"SERIAL EVENT", "040000 DATE\\TIME: 2005.3.9 7:4", Beige, 42}}},
      {"EVO normal", evo, Mode::Live, {{"SERIAL EVO EVENT", "P90", Beige, 44}}},
      {"EVO year 5, no event text", evo, Mode::Saved, {{"SERIAL EVO EVENT", "300400 DATE\\TIME: 05.3.9 7:4", Beige, 44}}},
      {"EVO late", evoLate, Mode::LiveFull, {{"SERIAL EVO EVENT", "010500 DATE\\TIME: 24.12.31 23:59", Beige, 44}}},
  });
}

// ---- frames received (46, 47) and sent (48) ----

// A received frame of type $72 carrying a panel identity (name at frame byte 28).
tduomenys PanelFrame(uint8_t type, const std::string& name, uint8_t major, uint8_t minor, size_t length = 61) {
  // Record byte 0 is the log type, so frame byte N sits at record byte N+1: version major and
  // minor at 10 and 11, serial at 13 to 16, name from 29 on. The parsed row prints them as "v1.20"
  // and "SN:0012AB3C", with the minor padded to two digits.
  tduomenys record(length, 0);
  record[0] = type;
  record[1] = 0x72;
  record[10] = major;
  record[11] = minor;
  const uint8_t serial[] = {0x00, 0x12, 0xAB, 0x3C};
  std::copy(std::begin(serial), std::end(serial), record.begin() + 13);
  // The length must leave room for the name. With length 31 a two-character name fills bytes 29
  // and 30 exactly, and the decoder then gives no parsed row.
  std::copy(name.begin(), name.end(), record.begin() + 29);
  return record;
}

TEST_F(AlarmRecords, ReceivedFramesInFullModeWithTheirPanelIdentity) {
  // A 40-byte frame still holds the six-character name, so a full-mode decode gives both the raw
  // row and the parsed identity row.
  const tduomenys panel = PanelFrame(46, "SP600+", 1, 20, 40);
  const tduomenys otherKind = Live({47, 0x52, 0x01});
  // The raw row is the hex of the whole record with its first two hex digits, the type byte, cut
  // off. Frame type 0x52 instead of 0x72 gives only the raw row, a lone type byte gives an empty
  // one, and normal live mode gives none.
  expectCases({
      {"panel", panel, Mode::Saved,
       {{"SERIAL RECEIVE", BytesToHex(panel).substr(2), Grey, 46},
        {"SERIAL RECEIVE PARSED", "SP600+ v1.20 SN:0012AB3C", Grey, 46}}},
      {"not full", panel, Mode::Live, {}},
      {"frame of another kind", otherKind, Mode::LiveFull, {{"SERIAL RECEIVE", BytesToHex(otherKind).substr(2), Grey, 47}}},
      {"identity frame too short for its name", PanelFrame(47, "SP", 2, 1, 31), Mode::Saved,
       {{"SERIAL RECEIVE", BytesToHex(PanelFrame(47, "SP", 2, 1, 31)).substr(2), Grey, 47}}},
      {"type byte alone", tduomenys{46}, Mode::Saved, {{"SERIAL RECEIVE", "", Grey, 46}}},
  });
}

TEST_F(AlarmRecords, SentFramesInFullModeOnly) {
  // Sent frames print the bytes after type 48 in hex, in full mode only; a lone type byte still
  // gives a row with empty text.
  expectCases({
      {"full", tduomenys{48, 0x40, 0x00, 0x3F}, Mode::Saved, {{"SERIAL SEND", "40003F", DarkGrey, 48}}},
      {"normal", Live({48, 0x40}), Mode::Live, {}},
      {"type byte alone", tduomenys{48}, Mode::Saved, {{"SERIAL SEND", "", DarkGrey, 48}}},
  });
}

// ---- the firmware warning, once per run ----

const QString WarningText = "SP600+ v1.10 SN:0012AB3C\r\nP298\r\nP299";

// The warning names the panel as in the parsed row, then phrases 298 and 299, joined by CRLF,
// under caption P37 with only an OK button.
TEST_F(AlarmRecords, FirstLivePanelIdentityWithOldFirmwareWarnsOnce) {
  const tduomenys warned = PanelFrame(47, "SP600+", 1, 10);
  decode(warned, Mode::Live);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Warning);
  EXPECT_EQ(dialogs.shown[0].caption, "P37");
  EXPECT_EQ(dialogs.shown[0].text, WarningText);
  EXPECT_EQ(dialogs.shown[0].buttons, unsigned{dlg::Ok});
  EXPECT_TRUE(decoder.State().ParadoxWarningShown);

  // The fixture keeps one decoder for the whole test and decode clears only the sink, so the
  // dialog count carries over. The flag set above stops any further warning, live or full.
  decode(warned, Mode::Live);
  decode(warned, Mode::LiveFull);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(AlarmRecords, WarningInFullModeComesBeforeTheFrameRows) {
  // Minor version 5 prints as 05 in the warning, as in the parsed row.
  decode(PanelFrame(46, "SP600+", 1, 5), Mode::LiveFull);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "SP600+ v1.05 SN:0012AB3C\r\nP298\r\nP299");
  // sink.rows keeps the DATA row that decode drops from its result. Every row having seen one
  // dialog already proves the warning is raised before any row is added.
  ASSERT_EQ(sink.rows.size(), 3u);  // received, parsed, DATA
  for (const RecordedRow& row : sink.rows) EXPECT_EQ(row.dialogsBefore, 1u);
}

TEST_F(AlarmRecords, OnlyTheFirstLivePanelIdentityOfTheRunIsChecked) {
  // The steps share one decoder, so each checks the state left by the ones before it.
  struct Step {
    const char* name;
    tduomenys record;
    Mode mode;
    size_t dialogsAfter;
    bool checkedAfter;
  };
  // The check is skipped for reopened records, for frames not of type 0x72 and for identities with
  // an empty name. The first live identity with a name ends the check even when its firmware gives
  // no warning, so the old firmware after it is never warned about.
  const Step steps[] = {
      {"reopened records never warn", PanelFrame(46, "SP600+", 1, 10), Mode::Saved, 0, false},
      {"frame without identity", Live({46, 0x52}), Mode::Live, 0, false},
      {"identity frame without a name", PanelFrame(46, "", 1, 10), Mode::Live, 0, false},
      {"first identity: another firmware ends the check", PanelFrame(46, "SP600+", 1, 20), Mode::Live, 0, true},
      {"a later old firmware gives no warning", PanelFrame(47, "SP600+", 1, 10), Mode::Live, 0, true},
  };
  for (const Step& step : steps) {
    decode(step.record, step.mode);
    EXPECT_EQ(dialogs.shown.size(), step.dialogsAfter) << step.name;
    EXPECT_EQ(decoder.State().ParadoxWarningShown, step.checkedAfter) << step.name;
  }
}

// Among these, only SP600+ with major 1 and minor 10 or 5 warns; 1.50, other models and major 2 do
// not.
TEST_F(AlarmRecords, WarnedFirmwareNeedsTheModelAndTheVersion) {
  struct Panel {
    const char* name;
    uint8_t major, minor;
    bool warns;
  } panels[] = {
      {"SP600+", 1, 10, true}, {"SP600+", 1, 5, true}, {"SP600+", 1, 50, false},
      {"SP6000", 1, 10, false}, {"MG5050", 1, 5, false}, {"SP600+", 2, 10, false},
  };
  // Each panel gets its own dialogs, sink, flags and decoder, because the once-per-run flag would
  // otherwise end the check after the first panel.
  for (const Panel& p : panels) {
    ScriptedDialogs fresh;
    RecordingSink freshSink(&fresh);
    TFlags freshFlags;
    TLogDecoder run(freshSink, [](int n) { return "P" + std::to_string(n); }, freshFlags);
    // true marks the record as live, and the empty string matches what decode passes for live
    // records. The flag is set afterwards whether or not a warning was shown.
    run.DecodeLogRecord(PanelFrame(46, p.name, p.major, p.minor), true, "");
    EXPECT_EQ(fresh.shown.size(), p.warns ? 1u : 0u) << p.name << " " << int(p.major) << "." << int(p.minor);
    EXPECT_TRUE(run.State().ParadoxWarningShown) << p.name;
  }
}

// ---- configuration (71, $590E) and $FF count (72) ----

TEST_F(AlarmRecords, SerialConfigurationAndCountsInFullModeOnly) {
  // Byte 1 is the detected panel, bytes 2 to 5 the baud rate high byte first (0x00002580 = 9600),
  // and byte 6 the configured panel. Byte 6 is written after the baud, and the two never overlap.
  auto config = [](uint8_t detected, uint8_t configured, std::initializer_list<uint8_t> baud) {
    tduomenys record = Live({71, detected});
    record = LiveWith(record, 2, baud);
    record[6] = configured;
    return record;
  };
  const std::initializer_list<uint8_t> b9600 = {0x00, 0x00, 0x25, 0x80};
  // With byte 6 at 0 the row says AUTO and names the detected panel: 255 none yet, 1 EVO, 2 SP+,
  // anything else SP. Byte 6 at 1, 2 and 3 gives manual SP, EVO and SP+; other values give AUTO.
  // Baud is read as signed, so 0xFFFFFFFF prints -1. The $590E record reads its baud low byte
  // first from byte 2 (80 25 00 00 = 9600). All these rows carry category 40, and only full mode
  // shows them.
  expectCases({
      {"auto, none yet", config(255, 0, b9600), Mode::Saved,
       {{"SERIAL CONFIG", "AUTO CONFIG: AUTO DETECTED; BAUD: 9600", DataRowColor, 40}}},
      {"auto EVO", config(1, 0, b9600), Mode::LiveFull, {{"SERIAL CONFIG", "AUTO CONFIG: EVO; BAUD: 9600", DataRowColor, 40}}},
      {"auto SP+", config(2, 0, b9600), Mode::Saved, {{"SERIAL CONFIG", "AUTO CONFIG: SP+; BAUD: 9600", DataRowColor, 40}}},
      {"auto other", config(7, 0, {0x00, 0x01, 0xC2, 0x00}), Mode::Saved,
       {{"SERIAL CONFIG", "AUTO CONFIG: SP; BAUD: 115200", DataRowColor, 40}}},
      {"manual SP", config(1, 1, b9600), Mode::Saved, {{"SERIAL CONFIG", "MANUAL CONFIG: SP; BAUD: 9600", DataRowColor, 40}}},
      {"manual EVO", config(0, 2, b9600), Mode::Saved, {{"SERIAL CONFIG", "MANUAL CONFIG: EVO; BAUD: 9600", DataRowColor, 40}}},
      {"manual SP+", config(0, 3, b9600), Mode::Saved, {{"SERIAL CONFIG", "MANUAL CONFIG: SP+; BAUD: 9600", DataRowColor, 40}}},
      {"manual other, signed baud", config(0, 9, {0xFF, 0xFF, 0xFF, 0xFF}), Mode::Saved,
       {{"SERIAL CONFIG", "MANUAL CONFIG: AUTO; BAUD: -1", DataRowColor, 40}}},
      {"not full", config(255, 0, b9600), Mode::Live, {}},
      {"detected baud", Live({0x59, 0x0E, 0x80, 0x25, 0x00, 0x00}), Mode::Saved,
       {{"SERIAL CONFIG", "BAUDRATE DETECTED: 9600", DataRowColor, 40}}},
      {"detected baud, signed", Live({0x59, 0x0E, 0x00, 0x00, 0x00, 0x80}), Mode::LiveFull,
       {{"SERIAL CONFIG", "BAUDRATE DETECTED: -2147483648", DataRowColor, 40}}},
      {"detected baud, not full", Live({0x59, 0x0E, 0x80, 0x25}), Mode::Live, {}},
      {"FF count", Live({72, 200}), Mode::Saved, {{"SERIAL FF", "0xFF COUNT:200", ErrorColor, 40}}},
      {"FF count, not full", Live({72, 200}), Mode::Live, {}},
  });
}

}  // namespace
