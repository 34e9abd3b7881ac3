// Reading and writing comps.txt: the round trip, the reader's rules and messages, padding, saving.
#include "Dialogs.h"
#include "LeFixtures.h"
#include "LeTable.h"
#include "WriterUnderSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

namespace {

// For both file versions, loading then writing gives back the exact bytes. The version line
// chooses RUX2 or RUX3.
TEST(CompsFile, CanonicalTableRoundTripsByteForByte) {
  for (const std::string version : {"2.00", "3.00"}) {
    const QByteArray original = ThreeLanguageTable(version);
    TLanguageTable table;
    QString error;
    ASSERT_TRUE(LoadCompsBytes(table, original, "comps.txt", error)) << error.toStdString();
    EXPECT_EQ(table.Languages.size(), 3u);
    EXPECT_EQ(table.FileMode, version == "3.00" ? TCompsMode::RUX3 : TCompsMode::RUX2);
    EXPECT_EQ(CompsFileBytes(table), original) << version;
  }
}

TEST(CompsFile, ReaderFillsRecordsByClass) {
  TLanguageTable table;
  QString error;
  ASSERT_TRUE(LoadCompsBytes(table, ThreeLanguageTable(), "comps.txt", error));
  // Language 2 has charset 204, module code page 1 and code-page row 2, while language 1 has row
  // 0.
  const tkalba& ru = table.Languages[2];
  EXPECT_EQ(ru.Charset, 204);
  EXPECT_EQ(ru.ModuleCodePage, 1);
  EXPECT_EQ(ru.CodePageRow, 2);
  EXPECT_EQ(table.Languages[1].CodePageRow, 0);
  const auto& components = table.Languages[0].Forms[0].Components;
  EXPECT_EQ(components[0].Text, "Save");
  EXPECT_EQ(components[0].Extra, "Stores the settings");
  EXPECT_EQ(components[1].Text, "Auto\tManual\t");  // combo box: the whole rest, trailing TAB kept
  EXPECT_EQ(components[1].Extra, "");
  EXPECT_EQ(components[2].Text, "Mode");
  // The third component keeps its whole item list, TAB included, in Extra.
  EXPECT_EQ(components[2].Extra, "GPRS\tSMS");
  EXPECT_EQ(table.Languages[0].Phrases.size(), 112u);
  // A phrase keeps its backslash and hint inside Text. The split happens only when shown.
  EXPECT_EQ(table.Languages[0].Phrases[109].Text, "Save\\Stores the table");
}

// One table line (or a few) per case: what loads, what is saved, and the message of a failure.
struct ReadCase {
  const char* what;
  std::vector<std::string> lines;
  bool ok;
  const char* error;
  std::vector<std::string> saved;  // expected lines after the version line; empty: not checked
  // Runs on whatever the reader left in the table, whether or not loading succeeded.
  std::function<void(const TLanguageTable&)> check;
};

// The cases show where the reader is lenient. A bad module code page becomes 0, while a bad
// charset is an error. Line numbers count blank lines. A form, component or phrase with no
// language or form above it gives "Not found comps.txt" rather than a line error.
TEST(CompsFile, ReaderEdgeCases) {
  const std::string longName(35, 'N');
  const ReadCase cases[] = {
      {"version 3", {"@FileVersion\t3.00", "%English\t0\t0"}, true, "", {},
       [](const TLanguageTable& t) { EXPECT_EQ(t.FileMode, TCompsMode::RUX3); }},
      {"version 23 is RUX3", {"@FileVersion\t23"}, true, "", {},
       [](const TLanguageTable& t) { EXPECT_EQ(t.FileMode, TCompsMode::RUX3); }},
      {"the last @ line decides", {"@FileVersion\t3.00", "@FileVersion\t2.00"}, true, "", {},
       [](const TLanguageTable& t) { EXPECT_EQ(t.FileMode, TCompsMode::RUX2); }},
      {"version 4.0 is a bad line", {"#comment", "@FileVersion\t4.0"}, false, "comps.txt: error in line 2", {}, {}},
      {"@ without value", {"@FileVersion"}, false, "comps.txt: error in line 1", {}, {}},
      {"missing module code page", {"%English\t204"}, true, "", {"%English\t204\t0"},
       [](const TLanguageTable& t) { EXPECT_EQ(t.Languages[0].ModuleCodePage, 0); }},
      {"module code page not a number", {"%English\t0\tx"}, true, "", {"%English\t0\t0"}, {}},
      {"charset abc", {"%English\tabc\t0"}, false, "comps.txt: error in line 1", {}, {}},
      {"charset with two signs", {"%English\t+-5\t0"}, false, "comps.txt: error in line 1", {}, {}},
      {"module code page with two signs: as any other non-number", {"%English\t0\t++5"}, true, "",
       {"%English\t0\t0"}, {}},
      {"charset missing", {"", "%English"}, false, "comps.txt: error in line 2", {}, {}},
      {"empty language name", {"%\t0\t0"}, true, "", {"%\t0\t0"}, {}},
      {"name cut to 30", {"%" + longName + "\t0\t0"}, true, "", {"%" + longName.substr(0, 30) + "\t0\t0"}, {}},
      {"text without hint gains its TAB", {"%E\t0\t0", "=F\tCap", "&Button1\tTButton\tOK"}, true, "",
       {"%E\t0\t0", "=F\tCap", "&Button1\tTButton\tOK\t"}, {}},
      {"fields after the hint dropped", {"%E\t0\t0", "=F\tCap\tx", "&B\tTButton\tOK\tHint\tmore"}, true, "",
       {"%E\t0\t0", "=F\tCap", "&B\tTButton\tOK\tHint"}, {}},
      {"flat combo keeps its items", {"%E\t0\t0", "=F\t", "&C\tTFlatComboBox\tA\tB"}, true, "",
       {"%E\t0\t0", "=F\t", "&C\tTFlatComboBox\tA\tB"}, {}},
      {"radio group in any case", {"%E\t0\t0", "=F\t", "&RadioGroup1\ttradiogroup\tMode\tA\tB"}, true, "",
       {"%E\t0\t0", "=F\t", "&RadioGroup1\ttradiogroup\tMode\tA\tB"},
       [](const TLanguageTable& t) {
         // Even in lower case, the class is read as a radio group: the caption goes to Text and
         // the items to Extra.
         EXPECT_EQ(t.Languages[0].Forms[0].Components[0].Text, "Mode");
         EXPECT_EQ(t.Languages[0].Forms[0].Components[0].Extra, "A\tB");
       }},
      {"tnt radio group", {"%E\t0\t0", "=F\t", "&R\tTTntRadioGroup\tMode\tA\tB"}, true, "",
       {"%E\t0\t0", "=F\t", "&R\tTTntRadioGroup\tMode\tA\tB"}, {}},
      {"empty phrase and phrase up to TAB", {"%E\t0\t0", "$", "$Hello\tx"}, true, "", {"%E\t0\t0", "$", "$Hello"}, {}},
      {"comments and empty lines vanish", {"%E\t0\t0", "", "#note", "x other", "$A"}, true, "", {"%E\t0\t0", "$A"}, {}},
      {"empty lines count", {"", "", "%E\t0\t0", "=\tNo name"}, false, "comps.txt: error in line 4", {}, {}},
      {"empty class name", {"%E\t0\t0", "=F\t", "&Button1\t\tOK"}, false, "comps.txt: error in line 3", {}, {}},
      {"component before any form", {"%E\t0\t0", "&Button1\tTButton\tOK"}, false, "Not found comps.txt", {}, {}},
      {"form before any language", {"=F\tCap"}, false, "Not found comps.txt", {}, {}},
      {"phrase before any language", {"$A"}, false, "Not found comps.txt", {}, {}},
      {"no @ line: saved with version 2", {"%E\t0\t0"}, true, "", {"%E\t0\t0"},
       [](const TLanguageTable& t) { EXPECT_EQ(t.FileMode, TCompsMode::RUX2); }},
      {"empty file", {}, true, "", {}, [](const TLanguageTable& t) { EXPECT_TRUE(t.Languages.empty()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TLanguageTable table;
    QString error;
    EXPECT_EQ(LoadCompsBytes(table, CrLfLines(c.lines), "comps.txt", error), c.ok);
    EXPECT_EQ(error.toStdString(), c.error);
    if (c.check) c.check(table);
    if (!c.saved.empty()) {
      // The version line always comes first on saving. It is 2.00 unless the table was read as
      // RUX3, so a file without an @ line gains "@FileVersion\t2.00".
      std::vector<std::string> expected = {"@FileVersion\t2.00"};
      expected.insert(expected.end(), c.saved.begin(), c.saved.end());
      if (table.FileMode == TCompsMode::RUX3) expected[0] = "@FileVersion\t3.00";
      EXPECT_EQ(CompsFileBytes(table), CrLfLines(expected));
    }
  }
}

// CR, LF and CRLF each end one line, even mixed in one file. A final line end adds no extra
// phrase: each file gives exactly the two phrases A and B.
TEST(CompsFile, AnyLineEndIsAccepted) {
  for (const QByteArray& bytes : {QByteArray("%E\t0\t0\r$A\r$B"), QByteArray("%E\t0\t0\n$A\n$B\n"),
                                  QByteArray("%E\t0\t0\r\n$A\n$B\r")}) {
    TLanguageTable table;
    QString error;
    ASSERT_TRUE(LoadCompsBytes(table, bytes, "comps.txt", error));
    ASSERT_EQ(table.Languages[0].Phrases.size(), 2u);
    EXPECT_EQ(table.Languages[0].Phrases[1].Text, "B");
  }
}

TEST(CompsFile, LineNumbersCountEveryLineEnd) {
  TLanguageTable table;
  QString error;
  EXPECT_FALSE(LoadCompsBytes(table, QByteArray("\n\r\n%E\t0\t0\r=\t\n"), "comps.txt", error));
  EXPECT_EQ(error, "comps.txt: error in line 4");
  EXPECT_EQ(table.Languages.size(), 1u);  // what was read before stays
}

TEST(CompsFile, MissingFileIsNotFound) {
  QTemporaryDir dir;
  TLanguageTable table;
  QString error;
  EXPECT_FALSE(LoadCompsFile(table, QDir(dir.path()).filePath("comps.txt"), error));
  EXPECT_EQ(error, "Not found comps.txt");
  EXPECT_FALSE(LoadCompsFile(table, dir.path(), error));  // a folder cannot be read as a table
}

// A has two forms, with F1 holding two buttons, and three phrases. B lacks form F2, button B2 and
// phrase 3. C is longer everywhere.
TEST(CompsFile, PaddingCopiesTheReferenceByPosition) {
  TLanguageTable table;
  QString error;
  ASSERT_TRUE(LoadCompsBytes(table,
                             CrLfLines({"%A\t0\t0", "=F1\tOne", "&B1\tTButton\tOK\tH", "&B2\tTButton\tGo\t", "=F2\tTwo",
                                        "$1", "$2", "$3",  //
                                        "%B\t0\t0", "=F1\tUno", "&B1\tTButton\tSi\t", "$uno", "$dos",  //
                                        "%C\t0\t0", "=F1\tX", "&B1\tTButton\tX\t", "&B2\tTButton\tX\t", "&B3\tT\tX\t",
                                        "=F2\tX", "=F3\tX", "$a", "$b", "$c", "$d"}),
                             "comps.txt", error));
  // Padding copies A's entry at each position B is missing, keeps B's own ones, and marks the
  // table modified.
  PadLanguagesToFirst(table);
  EXPECT_TRUE(table.Prognust.Modified);
  const tkalba& b = table.Languages[1];
  ASSERT_EQ(b.Forms.size(), 2u);
  EXPECT_EQ(b.Forms[1].Caption, "Two");
  ASSERT_EQ(b.Forms[0].Components.size(), 2u);
  EXPECT_EQ(b.Forms[0].Components[0].Text, "Si");
  EXPECT_EQ(b.Forms[0].Components[1].Text, "Go");
  ASSERT_EQ(b.Phrases.size(), 3u);
  EXPECT_EQ(b.Phrases[2].Text, "3");
  const tkalba& c = table.Languages[2];  // longer languages keep everything
  EXPECT_EQ(c.Forms.size(), 3u);
  EXPECT_EQ(c.Forms[0].Components.size(), 3u);
  EXPECT_EQ(c.Phrases.size(), 4u);

  table.Languages[1].Phrases[2].Text = "tres";  // a copy is independent
  EXPECT_EQ(table.Languages[0].Phrases[2].Text, "3");
}

// The three languages are already even, so padding changes nothing and Modified stays false.
TEST(CompsFile, EvenTableNeedsNoPadding) {
  TLanguageTable table;
  QString error;
  ASSERT_TRUE(LoadCompsBytes(table, ThreeLanguageTable(), "comps.txt", error));
  PadLanguagesToFirst(table);
  EXPECT_FALSE(table.Prognust.Modified);
}

TEST(CompsFile, SaveWritesAndClearsModified) {
  // The folder's old comps.txt bytes are replaced whole by the table.
  ProgramFolderFixture folder(QByteArray("old"));
  TLanguageTable table;
  QString error;
  ASSERT_TRUE(LoadCompsBytes(table, ThreeLanguageTable(), "comps.txt", error));
  table.Prognust.Modified = true;
  ASSERT_TRUE(SaveCompsFile(table, folder.CompsPath(), error));
  EXPECT_FALSE(table.Prognust.Modified);
  EXPECT_EQ(folder.CompsBytes(), ThreeLanguageTable());
}

// The save path runs through a regular file, so the file cannot be created. Modified stays set.
// The message quotes the path once, and the blocking file is left as it was.
TEST(CompsFile, FailedSaveKeepsModifiedAndSaysWhy) {
  QTemporaryDir dir;
  WriteFileBytes(QDir(dir.path()).filePath("blocker"), "a file, not a folder");
  const QString path = QDir(dir.path()).filePath("blocker/comps.txt");
  TLanguageTable table;
  QString error;
  ASSERT_TRUE(LoadCompsBytes(table, ThreeLanguageTable(), "comps.txt", error));
  table.Prognust.Modified = true;
  EXPECT_FALSE(SaveCompsFile(table, path, error));
  EXPECT_TRUE(table.Prognust.Modified);
  EXPECT_TRUE(error.startsWith("Cannot create file \"" + UnbrokenPath(path) + "\".")) << error.toStdString();
  EXPECT_EQ(error.count(UnbrokenPath(path)), 1) << error.toStdString();
  EXPECT_EQ(ReadFileBytes(QDir(dir.path()).filePath("blocker")), "a file, not a folder");
}

// A full disk (a file-size limit) while saving: the old table stays whole and the
// failure is reported, as for every writer of RUX6Loader.
TEST(CompsFile, SaveUnderASizeLimitIsWholeOrReported) {
  // The table written carries an extra 1200-byte phrase. Against a limit of the old size plus 64
  // bytes, the new file cannot fit.
  const QByteArray old = ThreeLanguageTable();
  const FileWriterCase writer = {"comps.txt", old, [&](const QString& path, QString& error) {
                                   TLanguageTable table;
                                   if (!LoadCompsBytes(table, old, "comps.txt", error)) return false;
                                   table.Languages[0].Phrases.push_back({std::string(1200, 'x')});
                                   return SaveCompsFile(table, path, error);
                                 }};
  // The helper accepts either the old file left whole or a reported failure.
  ExpectWholeFileOrReportedFailure(writer, static_cast<rlim_t>(old.size() + 64));
}

}  // namespace
