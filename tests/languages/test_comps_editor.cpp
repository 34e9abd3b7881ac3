/*
 * Tests the editing of the comps.txt translation table. It covers listing sections and component
 * classes, checking a new entry, inserting it into every language block, and writing the result to
 * disk. Phrase and Component build CompsEntry values. InsertEntry turns table bytes into new bytes
 * plus a phrase index or a problem text. AddEntry wraps it with reading the file, refusing bad
 * entries and saving. The last tests check that a refusal, a failed save or a missing file leaves
 * the disk as it was.
 */
#include "CompsEntry.h"
#include "CompsFixtures.h"
#include "Dialogs.h"
#include "LanguageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A phrase goes in the MESSAGE section with no name or class. ltText is the Lithuanian text; if it
// is left empty, the insertion writes the main text in its place, as the second insertion case
// shows.
CompsEntry Phrase(const char* text, const char* ltText = "") {
  return {std::string(MESSAGE), "", "", QString::fromUtf8(text), QString::fromUtf8(ltText)};
}

// A component names its section head, such as "=Form1", the component name, its class and its
// text; its Lithuanian text is always empty.
CompsEntry Component(const char* section, const char* name, const char* className, const char* text) {
  return {section, QString::fromUtf8(name), className, QString::fromUtf8(text), ""};
}

// Sections are the form heads in order of first appearance, cut at the TAB, with MESSAGE always
// added last, even for an empty table. Class names ignore letter case, so "tlabel" is dropped
// after "TLabel" while "TTntLabel" from the second language is kept. The second language's
// "=FORM1" adds nothing.
TEST(CompsSections, FormHeadsThenMessageAndEveryClassOnceIgnoringCase) {
  const CompsSections sections = ReadCompsSections(Lines({"%English\t0\t0", "=Form1\tRUX6 Loader", "&a\tTLabel\tx\t",
                                                         "&b\tTComboBox\tA", "=LogF\tLog", "&c\ttlabel\ty\t",
                                                         "%Polski\t238\t0", "=FORM1\tRUX6", "&a\tTTntLabel\tx\t"}));
  EXPECT_EQ(sections.Sections, (std::vector<std::string>{"=Form1", "=LogF", "MESSAGE"}));
  EXPECT_EQ(sections.ClassNames, (std::vector<std::string>{"TLabel", "TComboBox", "TTntLabel"}));
  EXPECT_EQ(ReadCompsSections("").Sections, std::vector<std::string>{"MESSAGE"});
}

// Holds one insertion case: the input table, the entry, the expected bytes and the expected phrase
// index, where 0 means the index is not checked.
struct InsertCase {
  const char* what;
  std::string table;
  CompsEntry entry;
  std::string written;
  int phraseIndex;
};
// Lets gtest name a failing case by its description instead of dumping the struct.
void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.what; }

class EntryInsertion : public ::testing::TestWithParam<InsertCase> {};

TEST_P(EntryInsertion, LandsAfterTheLastLineOfItsRunInEveryLanguage) {
  const InsertCase& c = GetParam();
  const InsertedEntry inserted = InsertEntry(c.table, c.entry);
  EXPECT_TRUE(inserted.Problem.isEmpty()) << inserted.Problem.toStdString();
  EXPECT_EQ(inserted.Bytes, c.written);
  // For example, English holding $a, $b and $c in the first case makes "Hello" phrase 4. In the
  // Polski case the index comes from the last run, Lithuanian's $x, so it is 2.
  if (c.phraseIndex) {
    EXPECT_EQ(inserted.PhraseIndex, c.phraseIndex);
  }
}

const std::string kEnglishHead = "%English\t0\t0";
const std::string kLithuanianHead = "%Lithuanian\t186\t1";

// The expected bytes show these rules. The entry follows the last line of its run in each language
// block. Only a block named Lithuanian, in any letter case, gets the Lithuanian text. Each text is
// encoded through its block's row, so English (charset 0) writes the Russian phrase as question
// marks. A block without the section gets nothing, and an exact-case section mismatch changes
// nothing. Comment lines are skipped, empty lines dropped, and all other bytes kept, with CR LF
// line ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryInsertion,
    ::testing::Values(
        InsertCase{"phrase with a Lithuanian text",
                   Lines({kEnglishHead, "$a", "$b", "$c", kLithuanianHead, "$x", "$y", "$z"}), Phrase("Hello", "Labas"),
                   Lines({kEnglishHead, "$a", "$b", "$c", "$Hello", kLithuanianHead, "$x", "$y", "$z", "$Labas"}), 4},
        InsertCase{"an empty Lithuanian text gives the default",
                   Lines({kEnglishHead, "$a", kLithuanianHead, "$x"}), Phrase("Hello"),
                   Lines({kEnglishHead, "$a", "$Hello", kLithuanianHead, "$x", "$Hello"}), 2},
        InsertCase{"the Lithuanian name counts letter case",
                   Lines({kEnglishHead, "$a", "%lithuanian\t186\t1", "$x"}), Phrase("Hello", "Labas"),
                   Lines({kEnglishHead, "$a", "$Hello", "%lithuanian\t186\t1", "$x", "$Hello"}), 2},
        InsertCase{"a language without phrases gets none; the index is the last run's",
                   Lines({kEnglishHead, "$a", "$b", "%Polski\t238\t0", "=Form1\tx", kLithuanianHead, "$x"}),
                   Phrase("Hi"),
                   Lines({kEnglishHead, "$a", "$b", "$Hi", "%Polski\t238\t0", "=Form1\tx", kLithuanianHead, "$x", "$Hi"}),
                   2},
        InsertCase{"component after the form's last component",
                   TwoLanguageTable(), Component("=Form1", "Label99", "TTntLabel", "Hi"),
                   Lines({"@FileVersion\t2.00", kEnglishHead, "=Form1\tRUX6 Loader", "&Label1\tTLabel\tPort\t",
                          "&ComboBox1\tTComboBox\tA\tB", "&Label99\tTTntLabel\tHi\t", "=LogF\tLog", "$One", "$Two",
                          "$Three", kLithuanianHead, "=Form1\tRUX6 Loader", "&Label1\tTLabel\tPortas\t",
                          "&ComboBox1\tTComboBox\tA\tB", "&Label99\tTTntLabel\tHi\t", "=LogF\tZurnalas", "$Vienas",
                          "$Du", "$Trys"}),
                   0},
        InsertCase{"component of a form without components, and of a language without the form",
                   Lines({kEnglishHead, "=Form1\tA", "&L\tTLabel\tx\t", "=LogF\tLog", "$a", "%Polski\t238\t0",
                          "=Form1\tA", "&L\tTLabel\tx\t", "$a", kLithuanianHead, "=LogF\tLog"}),
                   Component("=LogF", "Button1", "TButton", "Go"),
                   Lines({kEnglishHead, "=Form1\tA", "&L\tTLabel\tx\t", "=LogF\tLog", "&Button1\tTButton\tGo\t", "$a",
                          "%Polski\t238\t0", "=Form1\tA", "&L\tTLabel\tx\t", "$a", kLithuanianHead, "=LogF\tLog",
                          "&Button1\tTButton\tGo\t"}),
                   0},
        InsertCase{"the section is matched exactly",
                   Lines({kEnglishHead, "=form1\tA", "&L\tTLabel\tx\t"}), Component("=Form1", "B", "TButton", "Go"),
                   Lines({kEnglishHead, "=form1\tA", "&L\tTLabel\tx\t"}), 0},
        InsertCase{"empty lines go and every line end becomes CR LF",
                   kEnglishHead + "\n\n$a\r$b\r\n\r\n" + kLithuanianHead + "\r\n$x", Phrase("Hi"),
                   Lines({kEnglishHead, "$a", "$b", "$Hi", kLithuanianHead, "$x", "$Hi"}), 2},
        InsertCase{"comment lines neither end nor extend a run",
                   Lines({"@FileVersion\t2.00", kEnglishHead, "$a", "#note", "$b", "#tail", kLithuanianHead, "$x"}),
                   Phrase("Hi"),
                   Lines({"@FileVersion\t2.00", kEnglishHead, "$a", "#note", "$b", "$Hi", "#tail", kLithuanianHead,
                          "$x", "$Hi"}),
                   2},
        InsertCase{"typed texts go through each language's own code page",
                   Lines({kEnglishHead, "$a", "%Russian\t204\t2", "$a", kLithuanianHead, "$a"}),
                   Phrase("Привет", "Ąžuolas"),
                   Lines({kEnglishHead, "$a", "$??????", "%Russian\t204\t2", "$a", "$\xCF\xF0\xE8\xE2\xE5\xF2",
                          kLithuanianHead, "$a", "$\xC0\xFEuolas"}),
                   2},
        InsertCase{"bytes of other lines stay as they are",
                   Lines({"%Russian\t204\t2", "=Form1\t\xCF\xF0", "&L\tTLabel\t\xE8\t\xE2", "$\xE5\tignored"}),
                   Component("=Form1", "Edit1", "TEdit", ""),
                   Lines({"%Russian\t204\t2", "=Form1\t\xCF\xF0", "&L\tTLabel\t\xE8\t\xE2", "&Edit1\tTEdit\t\t",
                          "$\xE5\tignored"}),
                   0}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return "case" + std::to_string(info.index); });

TEST(EntryInsertion, ANameAlreadyUsedInTheSectionIsRefused) {
  // Names are compared without regard to case, but only within one section. "label1" clashes with
  // Label1 in =Form1, while the same name in =LogF is accepted. A refusal returns no bytes.
  const InsertedEntry inserted = InsertEntry(TwoLanguageTable(), Component("=Form1", "label1", "TTntLabel", "Hi"));
  EXPECT_TRUE(inserted.Bytes.empty());
  EXPECT_EQ(inserted.Problem, "The name label1 is already used in =Form1.");
  EXPECT_TRUE(InsertEntry(TwoLanguageTable(), Component("=LogF", "Label1", "TLabel", "")).Problem.isEmpty());
}

struct ProblemCase {
  CompsEntry entry;
  const char* problem;
};

TEST(EntryProblem, RefusesWhatTheLoaderCouldNotReadBack) {
  // A phrase needs a main text, and neither text may hold CR or LF. A component needs a section, a
  // non-empty name without TAB, and a class name. Its text may be empty and may contain a TAB, as
  // the combo box case shows.
  const ProblemCase cases[] = {
      {Phrase("Hello"), ""},
      {Phrase("", "Labas"), "A new phrase needs a text."},
      {Phrase("two\nlines"), "A text of the new entry holds a line break."},
      {Phrase("Hello", "du\reilutes"), "A text of the new entry holds a line break."},
      {Component("=Form1", "Label9", "TLabel", ""), ""},
      {Component("=Form1", "", "TLabel", "x"), "A new component needs a name without TAB."},
      {Component("=Form1", "La\tbel", "TLabel", "x"), "A new component needs a name without TAB."},
      {Component("=Form1", "Label9", "", "x"), "A new component needs a class name."},
      {Component("", "Label9", "TLabel", "x"), "Choose a section."},
      {Component("=Form1", "Label9", "TComboBox", "A\tB"), ""},
  };
  for (const ProblemCase& c : cases)
    EXPECT_EQ(EntryProblem(c.entry), QString::fromUtf8(c.problem)) << c.entry.Name.toStdString();
}

TEST(AddEntryToFile, WritesTheWholeTableAndTellsThePhraseNumber) {
  CompsFolder folder(TwoLanguageTable() + "\r\n");
  // The saved file equals InsertEntry's bytes for the table without its trailing CR LF. Loading it
  // back through the real loader then shows the new phrase last in both languages. ResetLanguages
  // brackets the load because Languages is global.
  const AddEntryResult result = AddEntry(folder.Path(), Phrase("Four", "Keturi"));
  EXPECT_EQ(result.Status, AddEntryStatus::Written);
  EXPECT_EQ(result.PhraseIndex, 4);
  EXPECT_EQ(folder.Bytes(), InsertEntry(TwoLanguageTable(), Phrase("Four", "Keturi")).Bytes);

  ResetLanguages();
  std::string error;
  ASSERT_TRUE(LoadLanguageFile(folder.Path(), error)) << error;
  EXPECT_EQ(Languages[0].Phrases.back(), "Four");
  EXPECT_EQ(Languages[1].Phrases.back(), "Keturi");
  ResetLanguages();
}

// A missing table is not an error: there is no message and no file is created.
TEST(AddEntryToFile, WithoutAFileNothingHappens) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("comps.txt");
  const AddEntryResult result = AddEntry(path, Phrase("Hi"));
  EXPECT_EQ(result.Status, AddEntryStatus::NoFile);
  EXPECT_TRUE(result.Message.isEmpty());
  EXPECT_FALSE(QFile::exists(path));
}

TEST(AddEntryToFile, ARefusedEntryLeavesTheFileAlone) {
  const std::string table = TwoLanguageTable() + "\r\n";
  CompsFolder folder(table);
  // An empty phrase and a duplicate name are both refused before any write, so the bytes stay
  // identical, trailing CR LF included.
  for (const CompsEntry& entry : {Phrase(""), Component("=Form1", "Label1", "TLabel", "")}) {
    const AddEntryResult result = AddEntry(folder.Path(), entry);
    EXPECT_EQ(result.Status, AddEntryStatus::Refused);
    EXPECT_FALSE(result.Message.isEmpty());
    EXPECT_EQ(folder.Bytes(), table);
  }
}

TEST(AddEntryToFile, AFailedWriteKeepsTheOldFileWholeAndSaysWhy) {
  const std::string table = TwoLanguageTable();
  CompsFolder folder(table);
  AddEntryResult result;
  {
    // Within the FileSizeLimit scope the save fails at the write step with "File too large". The
    // result carries the cause in SaveFailure and leaves Message empty. The directory listing
    // shows no leftover file beside comps.txt, and the old bytes are intact.
    FileSizeLimit limit(16);
    result = AddEntry(folder.Path(), Phrase("Four"));
  }
  EXPECT_EQ(result.Status, AddEntryStatus::Failed);
  EXPECT_TRUE(result.Message.isEmpty()) << result.Message.toStdString();
  EXPECT_EQ(result.SaveFailure.Step, TSaveStep::Write);
  EXPECT_EQ(result.SaveFailure.Path, folder.Path());
  EXPECT_EQ(result.SaveFailure.Reason, "File too large");
  EXPECT_EQ(folder.Bytes(), table);
  EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files), QStringList{"comps.txt"});
}

TEST(AddEntryToFile, AnUnreadableFileIsReported) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("comps.txt");
  // A directory cannot be read as the table, so AddEntry fails with a message that starts with the
  // path in unbroken form.
  ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be
  const AddEntryResult result = AddEntry(path, Phrase("Hi"));
  EXPECT_EQ(result.Status, AddEntryStatus::Failed);
  EXPECT_TRUE(result.Message.startsWith("Cannot read " + UnbrokenPath(path))) << result.Message.toStdString();
}

}  // namespace
