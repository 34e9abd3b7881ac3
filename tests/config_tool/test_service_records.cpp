// The service tools' files without the window: the SN/IMEI list, the production test
// numbers, the modem identity text and the debug command history.
#include "DebugCommands.h"
#include "ServiceTools.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

namespace {
using Lines = std::vector<std::string>;
// The header line that a new list file starts with. Its text, as written to disk, is checked byte
// for byte in CreatedWithItsHeaderThenAppendedTo.
const std::string Header(SnImeiHeader);

TEST(TextLines, SplitAtEveryKindOfLineBreak) {
  struct Case {
    const char* name;
    std::string text;
    Lines lines;
  } cases[] = {
      {"empty", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"no closing break", "a\r\nb", {"a", "b"}},
      {"LF only", "a\nb\n", {"a", "b"}},
      {"CR only", "a\rb", {"a", "b"}},
      {"empty lines kept", "\r\n\r\nc\r\n", {"", "", "c"}},
      {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
  };
  // CR LF counts as one break, while LF then CR counts as two. A break at the very end adds no
  // empty last line, and empty text gives no lines.
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.name;
  // Every joined line ends in CR LF, the last one too.
  EXPECT_EQ(JoinTextLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(SnImeiList, RecordLinesSplitAtTabs) {
  struct Case {
    const char* name;
    std::string line;
    tIMEIFile module;
  } cases[] = {
      {"as the tool writes it", "RUX6G v.141c\tSN1\t356000000000001\t", {"RUX6G v.141c", "SN1", "356000000000001"}},
      {"no closing TAB", "RUX\tSN1\tIMEI", {"RUX", "SN1", "IMEI"}},
      {"two fields, one TAB", "RUX\tSN1", {"RUX", "SN1", ""}},
      {"one field", "RUX", {"RUX", "", ""}},
      {"empty fields", "\t\t\t", {"", "", ""}},
      {"more fields than three", "RUX\tSN1\tIMEI\tnote\tmore", {"RUX", "SN1", "IMEI"}},
      {"blanks stay", " RUX \t SN1 \t", {" RUX ", " SN1 ", ""}},
  };
  // A line is split at TABs into at most three fields. Missing fields are empty, extra fields are
  // dropped, and blanks are kept as they are.
  for (const Case& c : cases) EXPECT_EQ(ParseSnImeiLine(c.line), c.module) << c.name;
}

TEST(SnImeiList, OnlyLinesThatAreNotEmptyAndNotCommentsAreRecords) {
  // The header starts with '/' and so is a comment, not a record.
  EXPECT_TRUE(ParseSnImeiList({Header}).empty());
  // Empty lines and lines starting with '/' are skipped, and even a lone "/" is skipped. Every
  // other line is a record, including one with only two fields.
  const tIMEIFiles modules = ParseSnImeiList({Header, "", "// old list", "/", "A\tSN1\tI1\t", "B\tSN2"});
  ASSERT_EQ(modules.size(), 2u);
  EXPECT_EQ(modules[0], (tIMEIFile{"A", "SN1", "I1"}));
  EXPECT_EQ(modules[1], (tIMEIFile{"B", "SN2", ""}));
}

TEST(SnImeiList, ImeiValidity) {
  // An IMEI is valid when it is not empty and holds no NUL byte, so a single blank passes.
  EXPECT_TRUE(ImeiIsValid("356000000000001"));
  EXPECT_TRUE(ImeiIsValid(" "));
  EXPECT_FALSE(ImeiIsValid(""));
  // The seven-byte text holds a NUL at index 4 and is refused.
  EXPECT_FALSE(ImeiIsValid(std::string("3560\0" "01", 7)));
}

TEST(SnImeiList, AddingKeepsEveryLineAndAddsAtMostOne) {
  const Lines before = {Header, "", "// bench 2", "A\tSN1\tI1\t", "odd line without tabs"};
  struct Case {
    const char* name;
    tIMEIFile module;
    SnImeiOutcome outcome;
    Lines added;
  } cases[] = {
      {"new module, valid IMEI", {"RUX6G", "SN9", "359"}, SnImeiOutcome::Added, {"RUX6G\tSN9\t359\t"}},
      {"listed serial number", {"RUX6G", "SN1", "999"}, SnImeiOutcome::AlreadyListed, {}},
      {"listed serial number, no IMEI", {"RUX6G", "SN1", ""}, SnImeiOutcome::AlreadyListed, {}},
      {"new module, empty IMEI", {"RUX6G", "SN9", ""}, SnImeiOutcome::NotAdded, {}},
      {"new module, IMEI with #0", {"RUX6G", "SN9", std::string("35\0" "9", 4)}, SnImeiOutcome::NotAdded, {}},
      {"serial number of a line without tabs", {"X", "", "1"}, SnImeiOutcome::AlreadyListed, {}},
      {"fields with TAB and line breaks", {"RUX\t6G", "SN\r\n9", "35\t9"}, SnImeiOutcome::Added,
       {"RUX 6G\tSN  9\t35 9\t"}},
  };
  // The serial number is looked up first, over all record lines of the list, and a match gives
  // AlreadyListed whatever the IMEI is. Only a new serial number with a valid IMEI is appended. In
  // the appended line, each TAB, CR or LF inside a field becomes one space, and the line ends with
  // a TAB.
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so lines added by one case cannot turn a later case into
    // AlreadyListed.
    Lines lines = before;
    EXPECT_EQ(AddSnImeiRecord(lines, c.module), c.outcome) << c.name;
    // On any outcome but Added the lines must equal the originals exactly. On Added the only
    // change is the new line at the end.
    Lines expected = before;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(lines, expected) << c.name;
  }
}

TEST(SnImeiList, SerialNumberWithControlCharactersIsFoundAgain) {
  Lines lines = {Header};
  const tIMEIFile module{"RUX", "SN\t1", "359"};
  // The TAB in "SN\t1" is stored as a space. The second add finds that stored line, so the search
  // must compare the serial number after the same replacement.
  EXPECT_EQ(AddSnImeiRecord(lines, module), SnImeiOutcome::Added);
  EXPECT_EQ(AddSnImeiRecord(lines, module), SnImeiOutcome::AlreadyListed);
  // Two lines remain: the header and the single record.
  EXPECT_EQ(lines.size(), 2u);
}

class SnImeiFile : public ::testing::Test {
 protected:
  // dir is declared before path, so the folder already exists when path is built from it.
  QTemporaryDir dir;
  QString path = dir.filePath("list.txt");
};

TEST_F(SnImeiFile, CreatedWithItsHeaderThenAppendedTo) {
  TSaveFailure failure;
  // On failure, Reason carries the text shown in the assertion message.
  ASSERT_TRUE(EnsureSnImeiFile(path, &failure)) << failure.Reason.toStdString();
  EXPECT_EQ(ReadFileBytes(path), "/* Name\t\t\tSN\t\tIMEI */\r\n");

  // Added and saved: the record is appended after the header with a closing TAB and CR LF.
  SnImeiFileResult first = AddToSnImeiFile(path, {"RUX6G v.141c", "SIM000001", "356000000000001"});
  EXPECT_EQ(first.What, SnImeiFileResult::Status::Saved);
  EXPECT_EQ(first.Outcome, SnImeiOutcome::Added);
  // Same serial number but a new IMEI: nothing is added and the file keeps its first IMEI.
  SnImeiFileResult again = AddToSnImeiFile(path, {"RUX6G v.141c", "SIM000001", "356000000000002"});
  EXPECT_EQ(again.Outcome, SnImeiOutcome::AlreadyListed);
  EXPECT_EQ(ReadFileBytes(path), "/* Name\t\t\tSN\t\tIMEI */\r\nRUX6G v.141c\tSIM000001\t356000000000001\t\r\n");
}

TEST_F(SnImeiFile, ExistingFileIsNotReplacedByTheHeader) {
  WriteFileBytes(path, "A\tSN1\tI1\t\r\n");
  // A null failure pointer is accepted. An existing file is left as it is, even without a header.
  ASSERT_TRUE(EnsureSnImeiFile(path, nullptr));
  EXPECT_EQ(ReadFileBytes(path), "A\tSN1\tI1\t\r\n");
}

TEST_F(SnImeiFile, ListEditedElsewhereLosesNoLine) {
  // LF line ends, no closing line break, comments and a blank line.
  WriteFileBytes(path, "/* Name\t\t\tSN\t\tIMEI */\n\n// bench 2\nA\tSN1\tI1\t\nB\tSN2");
  // When a line is added, the whole list is written back with CR LF after every line. Comments,
  // the blank line and the record without a closing TAB all survive.
  EXPECT_EQ(AddToSnImeiFile(path, {"C", "SN3", "I3"}).Outcome, SnImeiOutcome::Added);
  EXPECT_EQ(ReadFileBytes(path),
            "/* Name\t\t\tSN\t\tIMEI */\r\n\r\n// bench 2\r\nA\tSN1\tI1\t\r\nB\tSN2\r\nC\tSN3\tI3\t\r\n");
}

TEST_F(SnImeiFile, UnchangedListIsNotRewritten) {
  // LF line ends are written here so that any rewrite would show up as CR LF.
  WriteFileBytes(path, "A\tSN1\tI1\t\n");
  EXPECT_EQ(AddToSnImeiFile(path, {"A", "SN1", "I1"}).Outcome, SnImeiOutcome::AlreadyListed);
  // Both an AlreadyListed and a NotAdded outcome leave the file's bytes untouched, LF line ends
  // included.
  EXPECT_EQ(AddToSnImeiFile(path, {"A", "SN2", ""}).Outcome, SnImeiOutcome::NotAdded);
  EXPECT_EQ(ReadFileBytes(path), "A\tSN1\tI1\t\n");
}

TEST_F(SnImeiFile, BinaryFileIsReportedAndLeftAlone) {
  // The 14 bytes include a NUL and two other control bytes. That content makes the list count as
  // Malformed.
  const QByteArray binary("A\tSN1\0\x01\x02\tI1\t\r\n", 14);
  WriteFileBytes(path, binary);
  const SnImeiFileResult result = AddToSnImeiFile(path, {"C", "SN3", "I3"});
  EXPECT_EQ(result.What, SnImeiFileResult::Status::Malformed);
  // A malformed list is reported but never rewritten.
  EXPECT_EQ(ReadFileBytes(path), binary);
}

TEST_F(SnImeiFile, FileThatCannotBeMadeOrReadIsReported) {
  const QString inMissingFolder = dir.filePath("no such folder/list.txt");
  TSaveFailure failure;
  EXPECT_FALSE(EnsureSnImeiFile(inMissingFolder, &failure));
  // The failure names the path in the platform's native separators and gives a reason that is not
  // empty.
  EXPECT_EQ(failure.Path, QDir::toNativeSeparators(inMissingFolder));
  EXPECT_FALSE(failure.Reason.isEmpty());
  const SnImeiFileResult result = AddToSnImeiFile(inMissingFolder, {"C", "SN3", "I3"});
  // Adding to a file that cannot be opened reports ReadFailed with its own reason rather than
  // trying to create the file.
  EXPECT_EQ(result.What, SnImeiFileResult::Status::ReadFailed);
  EXPECT_FALSE(result.ReadReason.isEmpty());
}

TEST(ProductionNumbers, OnlyTextsOfElevenCharactersAreListed) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> ini;
    Lines numbers;
  } cases[] = {
      {"none", {}, {}},
      {"first of ten, second of eleven", {{"PhoneNumber1", "3706000000"}, {"PhoneNumber2", "37060000001"}},
       {"37060000001"}},
      {"all three in key order",
       {{"PhoneNumber3", "37060000003"}, {"PhoneNumber1", "37060000001"}, {"PhoneNumber2", "+3706000002"}},
       {"37060000001", "+3706000002", "37060000003"}},
      {"twelve characters", {{"PhoneNumber1", "370600000012"}}, {}},
      {"a fourth key is not read", {{"PhoneNumber4", "37060000004"}}, {}},
  };
  for (const Case& c : cases) {
    auto read = [&](const std::string& key) {
      auto it = c.ini.find(key);
      return it == c.ini.end() ? std::string() : it->second;
    };
    // Only PhoneNumber1 to PhoneNumber3 are read, through the callback, and only values of exactly
    // eleven characters are kept, a leading '+' included. They come out in key order, and an
    // absent key reads as an empty string.
    EXPECT_EQ(ReadProductionNumbers(read), c.numbers) << c.name;
  }
}

TEST(ProductionNumbers, FirstThreeItemsOfElevenCharactersAreWritten) {
  using Writes = std::vector<std::pair<std::string, std::string>>;
  // An empty list gives no writes, so keys already in the settings are left alone.
  EXPECT_EQ(ProductionNumbersToWrite({}), Writes{});
  // Item n goes to PhoneNumbern for the first three items only. The empty item and the
  // four-character item are skipped, and the fourth item is never written even though it has
  // eleven characters.
  EXPECT_EQ(ProductionNumbersToWrite({"37060000001", "", "3706", "37060000004"}),
            (Writes{{"PhoneNumber1", "37060000001"}}));
  // An empty first item leaves PhoneNumber1 unwritten, while the later items keep their own key
  // numbers.
  EXPECT_EQ(ProductionNumbersToWrite({"", "37060000002", "37060000003"}),
            (Writes{{"PhoneNumber2", "37060000002"}, {"PhoneNumber3", "37060000003"}}));
}

TEST(ModemText, BlanksAndControlCharactersCutOffBothEnds) {
  struct Case {
    std::string text, trimmed;
  } cases[] = {
      {"356000000000001", "356000000000001"},
      {"  \r\n356000000000001\r\n\0\0", "356000000000001"},
      {std::string("\0IMEI 35 6\t\0", 12), "IMEI 35 6"},
      {" \t\r\n", ""},
      {"", ""},
      {"\xFF" "A\xFF", "\xFF" "A\xFF"},
  };
  // Blanks and control bytes, NUL among them, are cut from both ends only; the TAB and blanks
  // inside stay. Bytes of 0xFF are not cut, so bytes above 0x7F count as text.
  for (const Case& c : cases) EXPECT_EQ(TrimModemText(c.text), c.trimmed) << c.text;
}

Lines HistoryLines(const TDebugCommandHistory& History, size_t Count) {
  // Copies the first Count rows of the history. Count must not exceed the number of rows
  // Commands() holds.
  return Lines(History.Commands().begin(), History.Commands().begin() + static_cast<ptrdiff_t>(Count));
}

TEST(DebugHistory, MostRecentFirstWithoutRepeats) {
  TDebugCommandHistory history;
  // Loaded lines take the top rows in file order.
  history.Load({"OLD1", "OLD2"});
  for (const char* command : {"AT", "AT", "ATI"}) history.Remember(command);
  // Each remembered command goes to row 0. The repeated "AT" is kept once, and the loaded rows
  // shift down, with empty rows after them.
  EXPECT_EQ(HistoryLines(history, 5), (Lines{"ATI", "AT", "OLD1", "OLD2", ""}));

  // A command that is already listed moves to the top instead of being added a second time.
  history.Remember("OLD1");
  EXPECT_EQ(HistoryLines(history, 5), (Lines{"OLD1", "ATI", "AT", "OLD2", ""}));
  // An empty command is refused and the rows do not change.
  EXPECT_FALSE(history.Remember(""));
  EXPECT_EQ(history.Row(0), "OLD1");
}

TEST(DebugHistory, ThirtyFirstCommandDropsTheOldest) {
  TDebugCommandHistory history;
  // The history holds DebugCommandRows rows, thirty here, so remembering a thirty-first command
  // pushes CMD1 out of the last row.
  for (int n = 1; n <= 31; ++n) history.Remember("CMD" + std::to_string(n));
  EXPECT_EQ(history.Row(0), "CMD31");
  EXPECT_EQ(history.Row(DebugCommandRows - 1), "CMD2");
  // A command that is already there moves up from its row; nothing drops out.
  history.Remember("CMD10");
  EXPECT_EQ(HistoryLines(history, 3), (Lines{"CMD10", "CMD31", "CMD30"}));
  EXPECT_EQ(history.Row(DebugCommandRows - 1), "CMD2");
}

TEST(DebugHistory, LoadFillsRowsFromTheTop) {
  TDebugCommandHistory history;
  for (int n = 1; n <= 30; ++n) history.Remember("KEEP" + std::to_string(n));
  // Load overwrites only as many rows from the top as it is given; an empty line overwrites a row
  // too. Row 3 keeps what it held before: KEEP27, since KEEP30 was at row 0.
  history.Load({"A", "", "C"});
  EXPECT_EQ(HistoryLines(history, 4), (Lines{"A", "", "C", "KEEP27"}));

  Lines forty;
  for (int n = 0; n < 40; ++n) forty.push_back("L" + std::to_string(n));
  // Of forty lines only the first thirty fit, and L30 to L39 are dropped.
  history.Load(forty);
  EXPECT_EQ(history.Row(0), "L0");
  EXPECT_EQ(history.Row(DebugCommandRows - 1), "L29");
}

TEST(DebugHistory, FileAlwaysHoldsThirtyLines) {
  TDebugCommandHistory history;
  history.Remember("AT+CSQ");
  history.Remember("A\r\nB");
  // The file text always has one line per row, empty rows included. The CR and LF inside a command
  // each become a space, which is why "A\r\nB" is read back as "A  B".
  const Lines lines = SplitTextLines(history.FileText());
  ASSERT_EQ(lines.size(), DebugCommandRows);
  EXPECT_EQ(lines[0], "A  B");
  EXPECT_EQ(lines[1], "AT+CSQ");
  EXPECT_EQ(lines[29], "");
  // The first 18 characters are "A  B" plus CR LF (6), "AT+CSQ" plus CR LF (8), and two empty rows
  // (4).
  EXPECT_EQ(history.FileText().substr(0, 18), "A  B\r\nAT+CSQ\r\n\r\n\r\n");
}

TEST(DebugHistory, FileRoundTripAndMissingFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(DebugCommandFileName);
  TDebugCommandHistory history;
  history.Remember("ATI");
  QString error;
  // Loading a file that does not exist succeeds and leaves the history as it was, so row 0 still
  // holds ATI.
  ASSERT_TRUE(LoadDebugCommandFile(path, history, &error));
  EXPECT_EQ(history.Row(0), "ATI");

  TSaveFailure failure;
  ASSERT_TRUE(SaveDebugCommandFile(path, history, &failure)) << failure.Reason.toStdString();
  TDebugCommandHistory loaded;
  ASSERT_TRUE(LoadDebugCommandFile(path, loaded, &error));
  // Save then load gives back every row, empty ones included.
  EXPECT_EQ(loaded.Commands(), history.Commands());
}
}  // namespace
