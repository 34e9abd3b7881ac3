// Qt's own texts follow the language of the table: a standard button, the edit boxes' menu
// and the file dialog read in the chosen language where Qt ships a translation for it, and
// in English where it ships none; a switch replaces the translation put before.
#include "ApplyLanguage.h"
#include "LanguageFixtures.h"
#include "QtTranslation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace {

tkalba Named(const std::string& Name, int Charset) {
  tkalba language;
  language.Name = Name;
  language.Charset = Charset;
  return language;
}

TEST(QtLanguageOf, ATableLanguageStandsForTheQtLanguageItsNameNames) {
  const struct Case {
    const char* name;  // in the code page of the charset
    int charset;
    QLocale::Language expected;
  } cases[] = {
      {"English", 0, QLocale::English},
      {"Lietuvi\xF8", 186, QLocale::Lithuanian},  // native name, in its own letters
      {"\xD0\xF3\xF1\xF1\xEA\xE8\xE9", 204, QLocale::Russian},
      {"LIETUVIU", 186, QLocale::Lithuanian},  // without the accent, in capitals
      {"Lithuanian", 0, QLocale::Lithuanian},  // the English name
      {" Latvie\xF0u ", 186, QLocale::Latvian},
      {"Esperanto", 0, QLocale::Esperanto},
      {"Our own dialect", 0, QLocale::AnyLanguage},
      {"", 0, QLocale::AnyLanguage},
  };
  for (const Case& c : cases) EXPECT_EQ(QtLanguageOf(Named(c.name, c.charset)), c.expected) << c.name;
}

const std::string kTable =
    "%English\t0\t0\r\n"
    "%Lietuvi\xF8\t186\t2\r\n"
    "%\xD0\xF3\xF1\xF1\xEA\xE8\xE9\t204\t1\r\n"
    "%Esperanto\t0\t0\r\n"
    "%Our own dialect\t0\t0\r\n"
    "%Arabic\t0\t0\r\n";

class QtTranslation : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLanguages();
    // Qt ships its translations in this folder (qt6-translations-l10n on Debian).
    ASSERT_TRUE(QFileInfo::exists(QtTranslationsFolder() + "/qtbase_ru.qm")) << QtTranslationsFolder().toStdString();
    ASSERT_TRUE(QFileInfo::exists(QtTranslationsFolder() + "/qt_lt.qm"));
  }
  void TearDown() override {
    UseQtTranslationFor(nullptr);
    ResetLanguages();
  }
};

// What Qt itself shows: a button box made before the switch, and the menu of an edit box
// made after it.
struct QtTexts {
  QString cancel;
  QStringList menu;
};

QtTexts TextsShown(const QDialogButtonBox& Buttons) {
  QCoreApplication::processEvents();  // the switch reaches shown widgets as an event
  QLineEdit edit;
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QtTexts texts{Buttons.button(QDialogButtonBox::Cancel)->text(), {}};
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) texts.menu << action->text().section(u'\t', 0, 0);  // without the shortcut
  return texts;
}

TEST_F(QtTranslation, EachLanguageSwitchPutsQtsOwnTextsInThatLanguageOrInEnglish) {
  LoadedTable t(kTable);
  ASSERT_TRUE(t.ok) << t.error;
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  const QtTexts english{"Cancel", {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}};
  const QtTexts lithuanian{"Atsisakyti", QString::fromUtf8("&Atšaukti,A&tstatyti,Iški&rpti,&Kopijuoti,Į&dėti,Pašalinti,"
                                                           "Pažymėti viską")
                                             .split(u',')};
  const QtTexts russian{QString::fromUtf8("Отмена"),
                        QString::fromUtf8("&Отменить действие,&Повторить действие,&Вырезать,&Копировать,В&ставить,"
                                          "Удалить,Выделить всё")
                            .split(u',')};
  const struct Step {
    const char* language;
    QtTexts expected;
  } steps[] = {
      {"Lietuvi\xF8", lithuanian},
      {"\xD0\xF3\xF1\xF1\xEA\xE8\xE9", russian},
      {"English", english},
      {"\xD0\xF3\xF1\xF1\xEA\xE8\xE9", russian},
      {"Esperanto", english},  // Qt knows the language but ships no translation for it
      {"Lietuvi\xF8", lithuanian},
      {"Our own dialect", english},  // no language of Qt's
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(SetLanguage(step.language)) << step.language;
    const QtTexts shown = TextsShown(buttons);
    EXPECT_EQ(shown.cancel, step.expected.cancel) << step.language;
    EXPECT_EQ(shown.menu, step.expected.menu) << step.language;
  }
}

TEST_F(QtTranslation, ANameNoLanguageHasKeepsTheTranslationInPlace) {
  LoadedTable t(kTable);
  ASSERT_TRUE(t.ok) << t.error;
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  ASSERT_TRUE(SetLanguage("\xD0\xF3\xF1\xF1\xEA\xE8\xE9"));
  EXPECT_FALSE(SetLanguage("russian"));
  EXPECT_EQ(TextsShown(buttons).cancel, QString::fromUtf8("Отмена"));
}

TEST_F(QtTranslation, ARightToLeftLanguageLeavesTheWindowsLeftToRight) {
  LoadedTable t(kTable);
  ASSERT_TRUE(t.ok) << t.error;
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  ASSERT_TRUE(SetLanguage("Arabic"));
  const QtTexts shown = TextsShown(buttons);
  EXPECT_NE(shown.cancel, "Cancel");  // Qt's Arabic is in place
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(buttons.layoutDirection(), Qt::LeftToRight);
}

TEST_F(QtTranslation, AFolderWithoutQtsTranslationsLeavesQtInEnglish) {
  LoadedTable t(kTable);
  ASSERT_TRUE(t.ok) << t.error;
  QTemporaryDir empty;
  EXPECT_FALSE(UseQtTranslationFor(&Languages[2], empty.path()));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
  EXPECT_TRUE(UseQtTranslationFor(&Languages[2]));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
}

}  // namespace
