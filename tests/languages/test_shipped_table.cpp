/*
 * Checks that the shipped language table loads and that every language in it has the same shape:
 * the same phrase count, and the same forms and components by name and class in the same order. A
 * second test spot-checks phrases by number: first in language 0 right after the load, then in
 * languages 2 and 1 after SelectLanguage, along with their Charset values.
 */
#include "LanguageFixtures.h"

#include <gtest/gtest.h>


namespace {

QString shippedTable() {
  return QStringLiteral(RUX_SHIPPED_COMPS);
}

// Clears the shared Languages list before and after each test, so a table loaded by one test
// cannot leak into the next.
class ShippedTable : public ::testing::Test {
 protected:
  void SetUp() override { ResetLanguages(); }
  void TearDown() override { ResetLanguages(); }
};

TEST_F(ShippedTable, LoadsWithEveryLanguageShapedAlike) {
  std::string error;
  ASSERT_TRUE(LoadLanguageFile(shippedTable(), error)) << error;
  ASSERT_GE(Languages.size(), 3u);
  EXPECT_EQ(FindLanguage("English"), 0);  // the language a fresh Settings.ini asks for
  const tkalba& first = Languages[0];
  for (const tkalba& language : Languages) {
    SCOPED_TRACE(language.Name);
    EXPECT_EQ(language.Phrases.size(), first.Phrases.size());
    ASSERT_EQ(language.Forms.size(), first.Forms.size());
    for (size_t f = 0; f < first.Forms.size(); ++f) {
      EXPECT_EQ(language.Forms[f].Name, first.Forms[f].Name);
      ASSERT_EQ(language.Forms[f].Components.size(), first.Forms[f].Components.size());
      for (size_t c = 0; c < first.Forms[f].Components.size(); ++c) {
        EXPECT_EQ(language.Forms[f].Components[c].Name, first.Forms[f].Components[c].Name);
        EXPECT_EQ(language.Forms[f].Components[c].ClassName, first.Forms[f].Components[c].ClassName);
      }
    }
  }
}

TEST_F(ShippedTable, PhrasesOfTheMainWindowAreInPlace) {
  std::string error;
  ASSERT_TRUE(LoadLanguageFile(shippedTable(), error)) << error;
  EXPECT_EQ(GetPhrase(41), "Reading RUX settings");
  EXPECT_EQ(GetPhrase(34), "Error");
  ASSERT_TRUE(SelectLanguage(2));
  EXPECT_EQ(Languages[2].Charset, 204);
  EXPECT_EQ(ToWide(GetPhrase(38)), QString::fromUtf16(u"\u0414\u0430"));
  ASSERT_TRUE(SelectLanguage(1));
  EXPECT_EQ(Languages[1].Charset, 186);
  EXPECT_EQ(ToWide(GetPhrase(40)), QString::fromUtf16(u"At\u0161aukti"));
}

}  // namespace
