// Lines of the live-record log: writing them, reading them back, and decoding a file
// of them where some lines are damaged.
#include "SavedLogLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {
// Fixed clock value handed to TCommLog so every stamp is known in advance.
const QDateTime Moment(QDate(2024, 3, 12), QTime(9, 5, 7));

tduomenys bytes(std::initializer_list<uint8_t> list) { return tduomenys(list); }
}  // namespace

TEST(SavedLogLines, DateTimeIsTheShortDateAndTwentyFourHourTime) {
  const std::string text = LogDateTimeText(Moment);
  // The date follows the system locale's short format, so the expectation is built from QLocale;
  // the time is 24-hour with two digits each.
  const std::string date = QLocale::system().toString(Moment.date(), QLocale::ShortFormat).toStdString();
  EXPECT_EQ(text, date + " 09:05:07");
}

TEST(SavedLogLines, LiveRecordsBecomeTimeStampTabHex) {
  TCommLog log([] { return Moment; });
  // A line is the stamp, a tab, and the record as uppercase hex, two digits a byte.
  log.Add(true, bytes({0x0C, 0x1F, 0xA0}));
  log.Add(false, bytes({0x03, 0x01}));  // reopened records are not recorded again
  // Logged text becomes a record: 46 followed by the three space bytes 20 20 20.
  log.AddText("   ");
  const std::string stamp = LogDateTimeText(Moment);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{stamp + "\t0C1FA0", stamp + "\t46202020"}));

  tduomenys full(61, 0xAB);
  log.Clear();
  log.Add(true, full);
  ASSERT_EQ(log.Size(), 1u);
  // A 61-byte record gives 122 hex digits after the stamp and its one tab, nothing cut.
  EXPECT_EQ(log.Lines()[0].size(), stamp.size() + 1 + 122);
}

TEST(SavedLogLines, ParseTakesEveryFieldButTheLastAsTheTimeStamp) {
  struct Case {
    const char* line;
    std::optional<std::string> dateText;  // nullopt: the line is rejected
    tduomenys record;
    std::string error;
  };
  // The line is split on tabs: the last field is the hex record, and earlier non-empty fields join
  // with ':' into DateText, so "a\tb\t0C" gives "a:b". A line with no tab is all record. A failing
  // line reports "Ne HEX" plus the two characters where reading stopped, so "0C 1F" gives " 1". An
  // empty record or a lone digit fails with no text.
  const Case cases[] = {
      {"12.03.2024 09:05:07\t0C1FA0", "12.03.2024 09:05:07", bytes({0x0C, 0x1F, 0xA0}), ""},
      {"a\tb\t0C", "a:b", bytes({0x0C}), ""},
      {"0C1FA0", "", bytes({0x0C, 0x1F, 0xA0}), ""},
      {"t\t0c1fa0", "t", bytes({0x0C, 0x1F, 0xA0}), ""},
      {"t\t0C1", "t", bytes({0x0C}), ""},  // the odd last digit is dropped
      {"t\t46202020\r", "t", bytes({0x46, 0x20, 0x20, 0x20}), ""},
      {"\t\t03", "", bytes({0x03}), ""},  // empty fields add no ":" while the stamp is empty
      {"t\t0G", std::nullopt, {}, "Ne HEX 0G"},
      {"t\t0C 1F", std::nullopt, {}, "Ne HEX  1"},
      {"t\t", std::nullopt, {}, ""},  // no record
      {"t\tA", std::nullopt, {}, ""},
      {"only text, no tab", std::nullopt, {}, "Ne HEX on"},
  };
  for (const Case& c : cases) {
    TSavedLogLine parsed;
    std::string error;
    const bool ok = ParseSavedLogLine(c.line, parsed, error);
    EXPECT_EQ(ok, c.dateText.has_value()) << c.line;
    if (ok) {
      EXPECT_EQ(parsed.DateText, *c.dateText) << c.line;
      EXPECT_EQ(parsed.Record, c.record) << c.line;
    } else {
      EXPECT_EQ(error, c.error) << c.line;
    }
  }
}

// Every line TCommLog writes, a 61-byte record included, parses back to the same stamp and bytes.
TEST(SavedLogLines, WrittenLinesReadBack) {
  TCommLog log([] { return Moment; });
  const tduomenys records[] = {bytes({0x00}), bytes({0x59, 0x09, 0xFF}), tduomenys(61, 0x7E)};
  for (const tduomenys& r : records) log.Add(true, r);
  for (size_t i = 0; i < std::size(records); ++i) {
    TSavedLogLine parsed;
    std::string error;
    ASSERT_TRUE(ParseSavedLogLine(log.Lines()[i], parsed, error)) << error;
    EXPECT_EQ(parsed.DateText, LogDateTimeText(Moment));
    EXPECT_EQ(parsed.Record, records[i]);
  }
}

TEST(SavedLogLines, DamagedLinesAreSkippedAndCountedTheRestDecoded) {
  // "" and "\r" are blank lines and are passed over silently; "t2\tZZ" and "t4\t" are bad.
  const std::vector<std::string> lines = {"t1\t03", "", "t2\tZZ", "t3\t0401", "\r", "t4\t", "t5\t05"};
  std::vector<std::string> decoded;
  int afterLine = 0;
  // The third callback runs once per non-blank line, five times here.
  const TSavedLogReport report = DecodeSavedLog(
      lines, [&](const TSavedLogLine& l) { decoded.push_back(l.DateText + "=" + BytesToHex(l.Record)); },
      [&] { ++afterLine; });
  EXPECT_EQ(decoded, (std::vector<std::string>{"t1=03", "t3=0401", "t5=05"}));
  EXPECT_EQ(report.Decoded, 3u);
  EXPECT_EQ(report.BadLines, 2u);
  // FirstBadLine counts from 1: "t2\tZZ" is the third element.
  EXPECT_EQ(report.FirstBadLine, 3u);
  EXPECT_EQ(report.FirstError, "Ne HEX ZZ");
  EXPECT_EQ(afterLine, 5);  // blank lines are not counted

  // A file read whole names the bad line by its number, which is the file's too; with
  // parts of the file left out, the line is not numbered.
  EXPECT_EQ(SavedLogLinesText(report, lines.size(), true),
            "Lines read: 7\nLines that are not log records, skipped: 2\nThe first of them, at line 3: Ne HEX ZZ");
  // Passing false leaves out the "Lines read" count and the line number.
  EXPECT_EQ(SavedLogLinesText(report, lines.size(), false),
            "Lines that are not log records, skipped: 2\nThe first of them: Ne HEX ZZ");
}

TEST(SavedLogLines, AFileOfNothingButBadLinesHintsAtTheWrongFile) {
  // FAIL() in the callback fails the test if any line decodes. Only when every non-blank line is
  // bad does the text add the wrong-file hint.
  const TSavedLogReport report = DecodeSavedLog({"<<AT+CSQ", "t\t"}, [](const TSavedLogLine&) { FAIL(); });
  EXPECT_EQ(report.BadLines, 2u);
  EXPECT_EQ(SavedLogLinesText(report, 2, true),
            "Lines read: 2\nLines that are not log records, skipped: 2\nNone of them is a log record: the file is "
            "not a saved event log, or it was saved with another log passphrase.\nThe first of them, at line 1: Ne "
            "HEX <<");
  // "t\t" fails with an empty error, so the text puts "The line holds no record." in its place.
  const TSavedLogReport noRecord = DecodeSavedLog({"t\t03", "t\t"}, [](const TSavedLogLine&) {});
  EXPECT_EQ(SavedLogLinesText(noRecord, 2, true),
            "Lines read: 2\nLines that are not log records, skipped: 1\nThe first of them, at line 2: The line "
            "holds no record.");
  // With no bad lines, the text is empty.
  EXPECT_TRUE(SavedLogLinesText(DecodeSavedLog({"t\t03"}, [](const TSavedLogLine&) {}), 1, true).isEmpty());
}
