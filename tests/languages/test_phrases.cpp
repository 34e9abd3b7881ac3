/*
 * Exercises phrase lookup on the globally loaded language table. Phrase numbers count from 1, and
 * a number outside the current language's list gives UF: followed by the number. With no table, or
 * with a current index past the table's end, every query gives empty text or zero. The fixture
 * resets the global state before and after each test, so one test's selections never reach the
 * next.
 */
#include "LanguageFixtures.h"

#include <gtest/gtest.h>

namespace {

class Phrases : public ::testing::Test {
 protected:
  void SetUp() override { ResetLanguages(); }
  void TearDown() override { ResetLanguages(); }
};

TEST_F(Phrases, NumbersOutsideTheListGiveTheMissingMark) {
  LoadedTable t("%A\t0\t3\n$one\n$two\n$three\n%B\t204\t1\n$\xCF\xF0\xE8\n");
  ASSERT_TRUE(t.ok) << t.error;
  struct Case {
    int n;
    std::string text;
  } cases[] = {{1, "one"}, {3, "three"}, {4, "UF: 4"}, {0, "UF: 0"}, {-7, "UF: -7"}};
  // A has three phrases, so 4, 0 and -7 all miss.
  for (const auto& c : cases) EXPECT_EQ(GetPhrase(c.n), c.text) << c.n;
  EXPECT_EQ(CurrentModuleCodePage(), 3);

  ASSERT_TRUE(SelectLanguage(1));
  EXPECT_EQ(GetPhrase(1), "\xCF\xF0\xE8");
  EXPECT_EQ(ToWide(GetPhrase(1)), QString::fromUtf16(u"\u041F\u0440\u0438"));
  EXPECT_EQ(GetPhrase(2), "UF: 2");
  EXPECT_EQ(CurrentCodePageRow, 2);
  EXPECT_EQ(CurrentCharset(), 204);
}

TEST_F(Phrases, NoTableOrAVanishedLanguageGivesEmptyText) {
  EXPECT_EQ(GetPhrase(1), "");
  EXPECT_EQ(CurrentModuleCodePage(), 0);

  LoadedTable three("%A\t0\t0\n$a\n%B\t0\t0\n$b\n%C\t204\t1\n$c\n");
  ASSERT_TRUE(SelectLanguage(2));
  EXPECT_EQ(GetPhrase(1), "c");
  // A reload that stops early leaves the current index beyond the table.
  LoadedTable shorter("%A\t0\t0\n$a\n%B\t0\n");
  EXPECT_FALSE(shorter.ok);
  EXPECT_EQ(CurrentLanguage, 2);
  EXPECT_EQ(CurrentLanguageRecord(), nullptr);
  EXPECT_EQ(GetPhrase(1), "");
  EXPECT_EQ(CurrentModuleCodePage(), 0);
  EXPECT_FALSE(SelectLanguage(2));
  EXPECT_EQ(CurrentCodePageRow, 2);  // kept from the last applied language
}

TEST_F(Phrases, LanguagesAreFoundByExactName) {
  // Two languages share the name English.
  LoadedTable t("%English\t0\t0\n%Russian\t204\t1\n%English\t186\t2\n");
  EXPECT_EQ(FindLanguage("English"), 0);  // the first of two equal names
  EXPECT_EQ(FindLanguage("Russian"), 1);
  EXPECT_EQ(FindLanguage("english"), -1);
  EXPECT_EQ(FindLanguage(""), -1);
}

}  // namespace
