// Every phrase the windows and the event-log decoder look up is in the shipped table, in every language.
#include "LanguageFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QString shippedTable() {
  return QStringLiteral(RUX_SHIPPED_COMPS);
}

struct PhraseRange {
  int First;
  int Last;
};

// Message boxes, busy window, SMS defaults, GSM page, the log decoder's groups, then the
// texts of ours on controls the table does not translate by name, then the attach, password
// and Save messages, then the file messages, the Log page's texts, the file dialogs' captions
// and filter names and the later Save and log messages.
constexpr PhraseRange UsedPhrases[] = {
    {1, 22},    {26, 27},   {33, 54},   {84, 87},   {90, 144},  {146, 148}, {155, 214},
    {217, 222}, {231, 239}, {241, 241}, {243, 243}, {249, 249}, {251, 254}, {256, 267},
    {269, 269}, {271, 281}, {285, 290}, {292, 295}, {297, 299}, {300, 306}, {311, 328},
    {331, 337}, {341, 344}, {351, 352}, {353, 380},
};

std::vector<int> usedPhraseNumbers() {
  std::vector<int> numbers;
  for (const PhraseRange& range : UsedPhrases)
    for (int n = range.First; n <= range.Last; ++n) numbers.push_back(n);
  return numbers;
}

bool isPlaceholder(const std::string& Text, int N) {
  return Text.empty() || Text == "-" || Text == "[" + std::to_string(N) + "]" || Text.rfind("UF: ", 0) == 0;
}

class ShippedPhrases : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLanguages();
    std::string error;
    ASSERT_TRUE(LoadLanguageFile(shippedTable(), error)) << error;
    ASSERT_GE(Languages.size(), 3u);
  }
  void TearDown() override { ResetLanguages(); }
};

TEST_F(ShippedPhrases, EveryUsedPhraseHasATextInEveryLanguage) {
  for (size_t index = 0; index < Languages.size(); ++index) {
    SCOPED_TRACE(Languages[index].Name);
    ASSERT_TRUE(SelectLanguage(static_cast<int>(index)));
    for (int n : usedPhraseNumbers()) {
      const std::string text = GetPhrase(n);
      EXPECT_FALSE(isPlaceholder(text, n)) << "phrase " << n << ": " << text;
    }
  }
}

TEST_F(ShippedPhrases, EveryLanguageCarriesThePhrasesUpToTheHighestUsed) {
  const int highest = UsedPhrases[std::size(UsedPhrases) - 1].Last;
  for (const tkalba& language : Languages) {
    SCOPED_TRACE(language.Name);
    EXPECT_EQ(language.Phrases.size(), static_cast<size_t>(highest));
    for (const std::string& phrase : language.Phrases) EXPECT_EQ(phrase.find('\\'), std::string::npos) << phrase;
  }
}

TEST_F(ShippedPhrases, TranslationsAreTheLanguagesOwn) {
  // A phrase copied from English untranslated would point at a language left half done.
  ASSERT_TRUE(SelectLanguage(0));
  const std::string englishEvent = GetPhrase(90), englishIncomingCall = GetPhrase(129);
  for (size_t index = 1; index < Languages.size(); ++index) {
    SCOPED_TRACE(Languages[index].Name);
    ASSERT_TRUE(SelectLanguage(static_cast<int>(index)));
    EXPECT_NE(GetPhrase(90), englishEvent);
    EXPECT_NE(GetPhrase(129), englishIncomingCall);
  }
  ASSERT_TRUE(SelectLanguage(2));
  EXPECT_EQ(ToWide(GetPhrase(129)), QString::fromUtf16(u"\u0412\u0445\u043e\u0434\u044f\u0449\u0438\u0439 \u0437\u0432\u043e\u043d\u043e\u043a"));
  ASSERT_TRUE(SelectLanguage(1));
  EXPECT_EQ(ToWide(GetPhrase(156)), QString::fromUtf16(u"U\u017e\u0161ifruota"));
}

// The attach, password and interrupted-save messages, each language in its own letters.
TEST_F(ShippedPhrases, AttachAndPasswordMessagesAreInEveryLanguage) {
  struct Case {
    int language;
    int phrase;
    const char16_t* text;
  } cases[] = {
      {0, 311, u"Enter RUX password"},
      {1, 311, u"\u012eveskite RUX slapta\u017eod\u012f"},
      {2, 311, u"\u0412\u0432\u0435\u0434\u0438\u0442\u0435 \u043f\u0430\u0440\u043e\u043b\u044c RUX"},
      {0, 322, u"The module is locked with a USB password: its settings were not read."},
      {1, 322, u"Modulis u\u017erakintas USB slapta\u017eod\u017eiu: jo nustatymai nenuskaityti."},
      {2, 312, u"\u041f\u0430\u0440\u043e\u043b\u044c"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SelectLanguage(c.language));
    EXPECT_EQ(ToWide(GetPhrase(c.phrase)), QString::fromUtf16(c.text)) << c.language << ", phrase " << c.phrase;
  }
  // A phrase that joins a caption in quotes carries that language's caption.
  ASSERT_TRUE(SelectLanguage(2));
  const QString readSettings = QString::fromUtf16(u"\u00ab\u041f\u0440\u043e\u0447\u0438\u0442\u0430\u0442\u044c "
                                                  u"\u043d\u0430\u0441\u0442\u0440\u043e\u0439\u043a\u0438\u00bb");
  EXPECT_TRUE(ToWide(GetPhrase(324)).contains(readSettings));
}

}  // namespace
