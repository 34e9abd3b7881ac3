// Adding a language: the checks in their order, and what the new language holds.
#include "LeFixtures.h"

#include <gtest/gtest.h>

namespace {

// Each case fails exactly one check, and the expected message shows which check wins. An empty
// name is reported even when a charset is chosen. A duplicate name is reported even without a
// charset. Only a fresh name with charset index -1 reaches "Select CharSet".
TEST(NewLanguage, ChecksInOrder) {
  TEditorState state = LoadedState(ThreeLanguageLines());
  struct Case {
    std::string name;
    int charsetIndex;
    const char* error;
  } cases[] = {
      {"", -1, "Enter language name"},
      {"", 3, "Enter language name"},
      {"English", -1, "Language already exsists"},
      {"English", 3, "Language already exsists"},
      {"Latvian", -1, "Select CharSet"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(AddLanguage(state.Table, c.name, 0, c.charsetIndex, 0, error));
    EXPECT_EQ(error, c.error) << c.name << " " << c.charsetIndex;
  }
  // A rejected language leaves the table as loaded, still with its three languages.
  EXPECT_EQ(state.Table.Languages.size(), 3u);
}

// CharsetFromIndex maps the eight list positions to their charsets and gives 0 for any index
// outside 0..7. DeviceCodePageName gives an empty name past index 11.
TEST(NewLanguage, CharsetChoices) {
  const int charsets[] = {255, 238, 186, 204, 0, 161, 162, 163};
  for (int i = 0; i < CharsetChoiceCount; ++i) EXPECT_EQ(CharsetFromIndex(i), charsets[i]);
  EXPECT_EQ(CharsetFromIndex(-1), 0);
  EXPECT_EQ(CharsetFromIndex(8), 0);
  EXPECT_STREQ(CharsetChoiceText(1), "(238) Easteurope ");
  EXPECT_EQ(DeviceCodePageName(0), "English");
  EXPECT_EQ(DeviceCodePageName(11), "Turkish");
  EXPECT_EQ(DeviceCodePageName(12), "");
}

// The new language takes its charset from the list position: index 3 gives 204. It takes its forms
// and phrases from language 0, so it has the same 112 phrases and the first phrase "Connected".
TEST(NewLanguage, CopiesTheReferenceTexts) {
  TEditorState state = LoadedState(ThreeLanguageLines());
  QString error;
  ASSERT_TRUE(AddLanguage(state.Table, "english", 0, 3, 2, error));  // case differs: a new language
  const tkalba& added = state.Table.Languages.back();
  EXPECT_EQ(added.Charset, 204);
  EXPECT_EQ(added.CodePageRow, 2);
  // The module code page is 0 here, and its name "English" is the one DeviceCodePageName gives for
  // 0.
  EXPECT_EQ(added.ModuleCodePage, 0);
  EXPECT_EQ(added.ModuleCodePageName, "English");
  EXPECT_EQ(added.Forms.size(), state.Table.Languages[0].Forms.size());
  EXPECT_EQ(added.Forms[0].Components[0].Text, "Save");  // language 0's, not the source's
  EXPECT_EQ(added.Phrases.size(), 112u);
  EXPECT_EQ(added.Phrases[0].Text, "Connected");

  // CodePageRow follows the charset: 204 gave row 2 above, and charset 0 from index 4 gives row 1.
  ASSERT_TRUE(AddLanguage(state.Table, "Ansi", 0, 4, 0, error));
  EXPECT_EQ(state.Table.Languages.back().Charset, 0);
  EXPECT_EQ(state.Table.Languages.back().CodePageRow, 1);

  const QByteArray saved = CompsFileBytes(state.Table);
  // A language is written as "%", the name, a TAB, the charset, a TAB and the module code page,
  // between CRLF line ends.
  EXPECT_TRUE(saved.contains("\r\n%english\t204\t0\r\n"));
}

TEST(NewLanguage, LongNamesAreCut) {
  TEditorState state = LoadedState(ThreeLanguageLines());
  const std::string longName(35, 'L');
  QString error;
  // The 35-character name is accepted and stored as its first 30 characters.
  ASSERT_TRUE(AddLanguage(state.Table, longName, 0, 4, 0, error));
  EXPECT_EQ(state.Table.Languages.back().Name, longName.substr(0, 30));
  EXPECT_FALSE(LanguageExists(state.Table, longName));  // a longer name never matches
  EXPECT_TRUE(LanguageExists(state.Table, longName.substr(0, 30)));
}

// Language A has one form with one component and one phrase. Language B has a second form "Zwei"
// and a second phrase "zwei". Copying with source 1 takes every position A has from A, and only
// the positions beyond A's from B.
TEST(NewLanguage, FormsTakeLanguage0sComponentsAndPositionsBeyondItComeFromTheSource) {
  TEditorState state = LoadedState({"%A\t0\t0", "=F\tCap", "&B\tTButton\tOK\t", "$1", "%B\t0\t0", "=F\tKap",
                                    "&B\tTButton\tJa\t", "&C\tTButton\tMehr\t", "=G\tZwei", "$eins", "$zwei"});
  QString error;
  ASSERT_TRUE(AddLanguage(state.Table, "C", 0, 4, 1, error));
  const tkalba& added = state.Table.Languages.back();
  ASSERT_EQ(added.Forms.size(), 2u);
  EXPECT_EQ(added.Forms[0].Caption, "Cap");
  // As many components as language 0's form 0, not the source's larger count.
  ASSERT_EQ(added.Forms[0].Components.size(), 1u);
  EXPECT_EQ(added.Forms[0].Components[0].Text, "OK");
  EXPECT_EQ(added.Forms[1].Caption, "Zwei");
  ASSERT_EQ(added.Phrases.size(), 2u);
  // Phrase 0 is A's "1", not B's "eins": a position language 0 has is never taken from the source.
  EXPECT_EQ(added.Phrases[0].Text, "1");
  EXPECT_EQ(added.Phrases[1].Text, "zwei");
}

}  // namespace
