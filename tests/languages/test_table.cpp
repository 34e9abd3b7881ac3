/*
 * Drives the language-table loader, through LoadedTable (which takes raw table bytes and reports
 * ok and error) and through the single-line parsers, and checks the records left in the shared
 * Languages list. The first sign of each line sets its kind: % starts a language, = a form, & a
 * component and $ a phrase, while #, @ and other signs are skipped. Records attach to the latest
 * language and form, so a form, phrase or component with no parent fails with "Not found
 * comps.txt". Other bad lines fail with their 1-based line number followed by "bloga eilute
 * QZTcomps.txt".
 */
#include "LanguageFixtures.h"

#include <gtest/gtest.h>

namespace {

class TableFile : public ::testing::Test {
 protected:
  void SetUp() override { ResetLanguages(); }
  void TearDown() override { ResetLanguages(); }
};

// Numbers may carry one leading sign, as in "-1" and "+2", but two signs of any kind are a bad
// line. A bad language line empties the list, even of languages read before it, while a bad form,
// component or phrase line keeps what was read.
TEST_F(TableFile, LoadResultsAndErrorTexts) {
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    std::string error;
    size_t languages;
  } cases[] = {
      {"version line only", "@FileVersion\t2.00\r\n", true, "", 0},
      {"empty file", "", true, "", 0},
      {"language without module code page", "@FileVersion\t2.00\r\n\r\n%English\t0\r\n", false,
       "3 bloga eilute QZTcomps.txt", 0},
      {"empty lines are counted", "\r\n\r\n%English\t0\t0\r\n$\r\n", false, "4 bloga eilute QZTcomps.txt", 1},
      {"charset not a number", "%English\tx\t0\r\n", false, "1 bloga eilute QZTcomps.txt", 0},
      {"charset with two signs", "%English\t+-5\t0\r\n", false, "1 bloga eilute QZTcomps.txt", 0},
      {"module code page with two signs", "%English\t0\t-+5\r\n", false, "1 bloga eilute QZTcomps.txt", 0},
      {"module code page with two plus signs", "%English\t0\t++5\r\n", false, "1 bloga eilute QZTcomps.txt", 0},
      {"bad number empties the table", "%A\t0\t0\r\n$one\r\n%B\t0\t\r\n", false, "3 bloga eilute QZTcomps.txt", 0},
      {"form without a name", "%A\t0\t0\n=\tCaption\n", false, "2 bloga eilute QZTcomps.txt", 1},
      {"component without a class", "%A\t0\t0\n=Form1\tC\n&Button1\n", false, "3 bloga eilute QZTcomps.txt", 1},
      {"empty phrase text", "%A\t0\t0\n$\tonly a note\n", false, "2 bloga eilute QZTcomps.txt", 1},
      {"form before any language", "=Form1\tCaption\r\n", false, "Not found comps.txt", 0},
      {"phrase before any language", "#note\n$Hello\n", false, "Not found comps.txt", 0},
      {"component before any form", "%A\t0\t0\n&Button1\tTButton\tOK\n", false, "Not found comps.txt", 1},
      {"other kinds are skipped", "#comment\n@FileVersion\t3.00\n!x\n%A\t-1\t+2\n", true, "", 1},
  };
  // Each case starts from an empty list, because a failed load can leave languages behind, and the
  // expected count checks that.
  for (const auto& c : cases) {
    ResetLanguages();
    LoadedTable t(c.bytes);
    EXPECT_EQ(t.ok, c.ok) << c.name;
    EXPECT_EQ(t.error, c.error) << c.name;
    EXPECT_EQ(Languages.size(), c.languages) << c.name;
  }
}

// A path that cannot be opened, whether a missing file or a folder, fails with "Not found " plus
// the bare file name and empties the list loaded before.
TEST_F(TableFile, MissingOrUnreadableFileIsNotFound) {
  LoadedTable good("%A\t0\t0\n");
  ASSERT_EQ(Languages.size(), 1u);
  std::string error;
  EXPECT_FALSE(LoadLanguageFile(good.dir.filePath("other.txt"), error));
  EXPECT_EQ(error, "Not found other.txt");
  EXPECT_TRUE(Languages.empty());
  EXPECT_FALSE(LoadLanguageFile(good.dir.path(), error));  // a folder
  EXPECT_EQ(error, "Not found " + QFileInfo(good.dir.path()).fileName().toStdString());
}

// CR, LF and CRLF all end a line, even mixed in one file, and the last line needs no line end at
// all.
TEST_F(TableFile, EveryLineEndIsAccepted) {
  for (const std::string bytes : {"%A\t0\t0\r$one\r$two\r$three", "%A\t0\t0\n$one\n$two\n$three\n",
                                  "%A\t0\t0\r\n$one\r$two\n$three\r\n"}) {
    ResetLanguages();
    LoadedTable t(bytes);
    ASSERT_TRUE(t.ok) << t.error;
    ASSERT_EQ(Languages.size(), 1u);
    EXPECT_EQ(Languages[0].Phrases, (std::vector<std::string>{"one", "two", "three"}));
  }
  ResetLanguages();
  LoadedTable crOnly("\r\r%A\t0\r");  // CR alone ends a line, and empty lines count
  EXPECT_EQ(crOnly.error, "3 bloga eilute QZTcomps.txt");
}

// Fields are TAB separated and extra fields are dropped. The class spelling decides how a
// component splits its rest: TComboBox and ttntcombobox keep all of it as Text, TRadioGroup keeps
// the first field as Text and the rest as Extra, and other classes, lowercase tradiogroup
// included, keep one field each.
TEST_F(TableFile, RecordsHoldTheFieldsOfTheirLines) {
  LoadedTable t(
      "%Lietuvi\xF8\t186\t2\r\n"
      "=Form1\tMain window\r\n"
      "&Button1\tTButton\tOK\tPress it\tignored\r\n"
      "&ComboBox4\tTComboBox\tFirst\tSecond\t\r\n"
      "&ComboBox5\tttntcombobox\tA\t\tB\r\n"
      "&RadioGroup1\tTRadioGroup\tMode\tA\tB\r\n"
      "&RadioGroup2\ttradiogroup\tMode\tA\tB\r\n"
      "&Label1\tTLabel\r\n"
      "=Form5\t\r\n"
      "$Phrase one\tnote\r\n");
  ASSERT_TRUE(t.ok) << t.error;
  ASSERT_EQ(Languages.size(), 1u);
  const tkalba& lt = Languages[0];
  // The name keeps the raw byte from the file, with no conversion on load.
  EXPECT_EQ(lt.Name, "Lietuvi\xF8");
  EXPECT_EQ(lt.Charset, 186);
  EXPECT_EQ(lt.ModuleCodePage, 2);
  ASSERT_EQ(lt.Forms.size(), 2u);
  EXPECT_EQ(lt.Forms[0].Caption, "Main window");
  EXPECT_EQ(lt.Forms[1].Name, "Form5");
  EXPECT_EQ(lt.Forms[1].Caption, "");
  struct Expected {
    const char* name;
    const char* className;
    std::string text, extra;
  } expected[] = {
      {"Button1", "TButton", "OK", "Press it"},
      {"ComboBox4", "TComboBox", "First\tSecond\t", ""},  // the trailing TAB stays
      {"ComboBox5", "ttntcombobox", "A\t\tB", ""},
      {"RadioGroup1", "TRadioGroup", "Mode", "A\tB"},
      {"RadioGroup2", "tradiogroup", "Mode", "A"},  // only the exact spelling keeps the whole list
      {"Label1", "TLabel", "", ""},
  };
  const auto& components = lt.Forms[0].Components;
  ASSERT_EQ(components.size(), std::size(expected));
  for (size_t i = 0; i < components.size(); ++i) {
    EXPECT_EQ(components[i].Name, expected[i].name);
    EXPECT_EQ(components[i].ClassName, expected[i].className);
    EXPECT_EQ(components[i].Text, expected[i].text) << expected[i].name;
    EXPECT_EQ(components[i].Extra, expected[i].extra) << expected[i].name;
  }
  EXPECT_EQ(lt.Phrases, std::vector<std::string>{"Phrase one"});
}

// Cuts are made by byte count: names and class names to 30, captions to 100 and phrases to 200, so
// 120 bytes of 0xE0 become 100.
TEST_F(TableFile, LongFieldsAreCutInBytes) {
  const std::string name40(40, 'n'), caption120(120, '\xE0'), phrase250(250, 'p'), text300(300, 't');
  LoadedTable t("%" + name40 + "\t204\t1\n=" + name40 + "\t" + caption120 + "\n&" + name40 + "\t" + name40 + "\t" +
                text300 + "\t" + text300 + "\n$" + phrase250 + "\n");
  ASSERT_TRUE(t.ok) << t.error;
  const tkalba& l = Languages[0];
  EXPECT_EQ(l.Name, std::string(30, 'n'));
  EXPECT_EQ(l.Forms[0].Name, std::string(30, 'n'));
  EXPECT_EQ(l.Forms[0].Caption, std::string(100, '\xE0'));
  EXPECT_EQ(l.Forms[0].Components[0].Name.size(), 30u);
  EXPECT_EQ(l.Forms[0].Components[0].ClassName.size(), 30u);
  EXPECT_EQ(l.Forms[0].Components[0].Text, text300);  // texts and hints are kept whole
  EXPECT_EQ(l.Forms[0].Components[0].Extra, text300);
  EXPECT_EQ(l.Phrases[0], std::string(200, 'p'));
}

// A failure partway keeps the languages parsed before the bad line, here A and B with B's phrase,
// and drops everything after it. A later load replaces the list rather than appending, so loading
// the same table twice still gives two languages.
TEST_F(TableFile, PartialLoadKeepsWhatWasReadAndReloadReplaces) {
  const std::string table = "%A\t0\t0\n=Form1\tOne\n$first\n%B\t204\t1\n$second\n";
  LoadedTable t(table + "$\n$never\n");
  EXPECT_FALSE(t.ok);
  ASSERT_EQ(Languages.size(), 2u);
  EXPECT_EQ(Languages[1].Phrases, std::vector<std::string>{"second"});

  LoadedTable again(table);
  LoadedTable twice(table);
  EXPECT_TRUE(twice.ok);
  EXPECT_EQ(Languages.size(), 2u);
}

// Each parser can be called alone and adds to the shared list as it goes, so the order matters
// here. The first $x finds no language, the good % line then makes one, and the = and & lines add
// a form and a component for the last $x and the final counts.
TEST_F(TableFile, ParsersReportTheirLine) {
  EXPECT_EQ(ParsePhraseLine("$x"), LineStatus::NoParent);
  EXPECT_EQ(ParseLanguageLine("%"), LineStatus::Bad);
  EXPECT_EQ(ParseLanguageLine("%\t0\t0"), LineStatus::Good);  // an empty name is allowed
  EXPECT_EQ(ParseFormLine("=F\tC"), LineStatus::Good);
  EXPECT_EQ(ParseComponentLine("&B\t"), LineStatus::Bad);
  EXPECT_EQ(ParseComponentLine("&B\tTButton"), LineStatus::Good);
  EXPECT_EQ(ParsePhraseLine("$"), LineStatus::Bad);
  EXPECT_EQ(ParsePhraseLine("$x"), LineStatus::Good);
  ASSERT_EQ(Languages.size(), 1u);
  EXPECT_EQ(Languages[0].Forms[0].Components.size(), 1u);
}

}  // namespace
