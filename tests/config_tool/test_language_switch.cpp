// The language list of the main window: loading the table, switching, what the switch
// writes and refreshes, the channel-1 use items, and the translated message boxes.
#include "LanguageSwitchFixture.h"

#include "MessageBox.h"
#include "QtTranslation.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <memory>

namespace {

using LanguageList = LanguageSwitchTest;

TEST_F(LanguageList, NamesShowInTheirOwnLettersAndTheSavedOneIsApplied) {
  WriteSettings(InRow("Language=рУССКИЙ\n", CyrillicRow));  // letter case ignored, in Cyrillic too
  StartLoaded();
  EXPECT_EQ(ItemsOf(form->ComboBox6),
            QStringList({"English", QString::fromUtf8("Lietuvių"), QString::fromUtf8("Русский"), "Suomi"}));
  EXPECT_EQ(form->ComboBox6->currentIndex(), 2);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Загрузчик v.2.71"));
  EXPECT_EQ(form->UsersPage()->CheckBox9->text(), QString::fromUtf8("Периодический тест"));
  EXPECT_EQ(form->TntLabel2->text(), QString::fromUtf8("Нет модуля"));
  // The setting is rewritten in the list's spelling and case, not in the saved letters.
  EXPECT_EQ(Setting("Language"), InRow("Русский", CyrillicRow));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LanguageList, SwitchTranslatesCaptionsAndKeepsEachListsChoice) {
  StartLoaded();
  ASSERT_EQ(form->ComboBox6->currentIndex(), 0);
  form->GprsPage()->ComboBox4->setCurrentIndex(1);
  Choose(1);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Įkroviklis v.2.71"));
  EXPECT_EQ(form->UsersPage()->CheckBox9->text(), QString::fromUtf8("Periodinis testas kas tiek dienų"));
  EXPECT_EQ(form->UsersPage()->TntLabel34->text(), QString::fromUtf8("Išmanusis telefonas:"));
  // The chosen item of the list is kept by index while its text is translated.
  EXPECT_EQ(form->GprsPage()->ComboBox4->currentIndex(), 1);
  EXPECT_EQ(form->GprsPage()->ComboBox4->currentText(), "Naudojamas");
  EXPECT_EQ(form->TntLabel2->text(), QString::fromUtf8("Nėra modulio"));
  EXPECT_EQ(Setting("Language"), InRow("Lietuvių", BalticRow));

  Choose(2);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Загрузчик v.2.71"));
  EXPECT_EQ(form->GprsPage()->ComboBox4->currentText(), QString::fromUtf8("Используется"));
  // Russian has no record for the key box: it keeps the last language's text.
  EXPECT_EQ(form->GprsPage()->TntCheckBox12->text(), QString::fromUtf8("Naudoti šifravimo raktą ilgu pavadinimu"));
}

TEST_F(LanguageList, ChoosingTheCurrentLanguageChangesAndWritesNothing) {
  StartLoaded();
  Choose(2);
  // The setting and a caption are changed between the two identical choices. This shows that the
  // second Choose wrote and translated nothing.
  WriteSettings("Language=Other\n");
  form->UsersPage()->CheckBox9->setText("changed");
  Choose(2);
  EXPECT_EQ(Setting("Language"), "Other");
  EXPECT_EQ(form->UsersPage()->CheckBox9->text(), "changed");
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Загрузчик v.2.71"));
}

TEST_F(LanguageList, UnknownSavedLanguageSelectsNothingAndIsForgotten) {
  WriteSettings("Language=Klingon\n");
  StartLoaded();
  EXPECT_EQ(form->ComboBox6->count(), 4);
  // No item is selected, the window keeps its built-in English texts and the unknown name is
  // removed from the setting.
  EXPECT_EQ(form->ComboBox6->currentIndex(), -1);
  EXPECT_EQ(form->UsersPage()->CheckBox9->text(), "Periodic test");  // the window's own text
  EXPECT_EQ(form->windowTitle(), "RUX6 Loader v.2.71");
  EXPECT_EQ(Setting("Language"), "");
}

TEST_F(LanguageList, AfterAFailedLoadTheListKeepsItsItemsAndAChoiceIsRemembered) {
  UseTable("%Broken\tno charset\t0\r\n");
  StartLoaded();
  // The broken table row gives exactly one error box, whose text names the table file and the data
  // folder, and only "English" is listed.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Error);
  EXPECT_EQ(dialogs.shown[0].text, "1 bloga eilute QZTcomps.txt\nFolder: " +
                                       UnbrokenPath(home.filePath("data/RUX6 Loader")));
  EXPECT_EQ(ItemsOf(form->ComboBox6), QStringList({"English"}));
  EXPECT_EQ(form->TntLabel2->text(), "No Module");

  // Loading a table without languages keeps the saved choice; the user's own choice is written.
  EXPECT_EQ(Setting("Language"), "<no file>");
  // Choosing an item writes it even though the table loaded no languages.
  Choose(0);
  EXPECT_EQ(Setting("Language"), "English");
  EXPECT_EQ(form->TntLabel2->text(), "No Module");  // no phrase to show in its place
  EXPECT_EQ(form->windowTitle(), "RUX6 Loader v.2.71");
}

TEST_F(LanguageList, SwitchShowsTheModuleTextsAgainInTheNewCharacterSet) {
  StartLoaded(true);
  form->MessagesPage()->SmsPhrases[0] = "\x8C";  // the letter Ä in module character set 3
  form->MessagesPage()->SMSEdit(1)->setText("stale");
  // With a module, switching decodes the stored phrase bytes again in the new language's character
  // set and replaces the stale edit text.
  Choose(3);
  EXPECT_EQ(form->MessagesPage()->SMSEdit(1)->text(), QString::fromUtf8("Ä"));
  EXPECT_EQ(form->TntLabel2->text().left(5), "RUX6G");
}

TEST_F(LanguageList, ModuleTextsStayWhileAReadRunsOrWithoutAModule) {
  StartLoaded();
  form->MessagesPage()->SMSEdit(1)->setText("stale");
  Choose(3);
  // Without a module, the switch leaves the edit untouched.
  EXPECT_EQ(form->MessagesPage()->SMSEdit(1)->text(), "stale");

  form.reset();
  StartLoaded(true);
  form->MessagesPage()->SMSEdit(1)->setText("stale");
  // FReadingAll is set only around the switch. It shows that a running read blocks the refresh
  // just as a missing module does.
  form->DeviceLink->FReadingAll = true;
  Choose(3);
  form->DeviceLink->FReadingAll = false;
  EXPECT_EQ(form->MessagesPage()->SMSEdit(1)->text(), "stale");
}

// The third channel-1 use item exists only for modules from firmware (0, 2040).
TEST_F(LanguageList, ChannelUseItemsAreRememberedAndTheThirdIsDroppedForOldModules) {
  Start(false);  // before the table is loaded: the window's own texts
  EXPECT_EQ(form->ChannelUseItems, (std::array<QString, 3>{"Not used", "Used", "Used, PSTN backup"}));
  // The Finnish table has no third item, so only two remain in every case. In English, RUX2 v.2010
  // drops the third item, while v.2040 and no module keep all three.
  struct Case {
    bool module;
    const char* product;
    int language;
    std::array<QString, 3> remembered;
    int itemsLeft;
  } cases[] = {
      {false, "", 0, {"Not used", "Used", "Used, PSTN backup"}, 3},
      {false, "", 3, {"Ei", QString::fromUtf8("Kyllä"), ""}, 2},
      {true, "RUX2 v.2010", 0, {"Not used", "Used", "Used, PSTN backup"}, 2},
      {true, "RUX2 v.2040", 0, {"Not used", "Used", "Used, PSTN backup"}, 3},
      {true, "RUX2 v.2010", 3, {"Ei", QString::fromUtf8("Kyllä"), ""}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.product) + " language " + std::to_string(c.language));
    form.reset();
    WriteSettings("Language=Suomi\n");
    // Without a module, DefaultSimulatedProduct is still passed, but no module is started.
    StartLoaded(c.module, c.module ? c.product : DefaultSimulatedProduct);
    Choose(c.language);
    EXPECT_EQ(form->ChannelUseItems, c.remembered);
    EXPECT_EQ(form->GprsPage()->ComboBox4->count(), c.itemsLeft);
  }
}

// Captions by kind and Yes, No and Cancel buttons come from the current language.
TEST_F(LanguageList, MessageBoxesAreTranslated) {
  // Lithuanian is chosen first, so captions and button texts come from that language.
  StartLoaded();
  Choose(1);
  struct Case {
    dlg::Kind kind;
    unsigned buttons;
    QString caption;
    dlg::ButtonTexts texts;
  } cases[] = {
      {dlg::Kind::Error, dlg::Yes | dlg::No, "Klaida", {{dlg::Yes, "Taip"}, {dlg::No, "Ne"}}},
      {dlg::Kind::Confirmation, dlg::Yes | dlg::No | dlg::Cancel, "Patvirtinimas",
       {{dlg::Yes, "Taip"}, {dlg::No, "Ne"}, {dlg::Cancel, QString::fromUtf8("Atšaukti")}}},
      {dlg::Kind::Warning, dlg::Ok | dlg::Cancel, QString::fromUtf8("Įspėjimas"),
       {{dlg::Cancel, QString::fromUtf8("Atšaukti")}}},
      {dlg::Kind::Information, dlg::Ok, "Informacija", {}},
      {dlg::Kind::Plain, dlg::Ok, ProgramTitle(), {}},
  };
  for (const Case& c : cases) {
    dialogs.shown.clear();
    // The scripted answer No is what ShowMessageBox must return, whatever buttons are offered.
    dialogs.messageAnswers = {dlg::No};
    EXPECT_EQ(ShowMessageBox(QString::fromUtf8("Tekstas ąčę"), c.kind, c.buttons), dlg::No);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const ScriptedDialogs::Shown& box = dialogs.shown[0];
    EXPECT_EQ(box.text, QString::fromUtf8("Tekstas ąčę"));
    EXPECT_EQ(box.kind, c.kind);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.buttons, c.buttons);
    EXPECT_EQ(box.buttonTexts, c.texts);
  }
}

TEST_F(LanguageList, MessageBoxWithoutATableKeepsThePlatformsButtons) {
  // With the language table emptied, the caption is empty and no button text is replaced.
  Languages.clear();
  ShowMessageBox("Text", dlg::Kind::Error, dlg::Yes | dlg::No);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, "");
  EXPECT_TRUE(dialogs.shown[0].buttonTexts.isEmpty());
}

TEST_F(LanguageList, PhrasesAreSafeToAskForAtAnyTime) {
  // Phrase 34 reads "Error". An index past the last phrase, or 0, gives "UF: " followed by the
  // number.
  EXPECT_EQ(GetPhraseSafe(34), "Error");
  const int missing = HighestTestPhrase + 1;  // past the table's last phrase
  EXPECT_EQ(GetPhraseSafe(missing), "UF: " + std::to_string(missing));
  EXPECT_EQ(GetPhraseSafe(0), "UF: 0");
  Languages.clear();
  // After the table is cleared, both lookups return an empty string.
  EXPECT_EQ(GetPhraseSafe(34), "");
  EXPECT_EQ(PhraseText(34), "");
}

// Qt's own texts, such as the menu of the window's edit boxes, follow the language chosen at
// start and at every switch.
QStringList EditMenuTexts(QWidget* Window) {
  // Uses the first QLineEdit under the window, and gives an empty list when there is none. The
  // unique_ptr deletes the menu that was created.
  auto* edit = Window->findChild<QLineEdit*>();
  if (!edit) return {};
  std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << action->text().section(u'\t', 0, 0);  // without the shortcut
  return texts;
}

TEST_F(LanguageList, QtsOwnTextsFollowTheStartUpLanguageAndEverySwitch) {
  WriteSettings(InRow("Language=Русский\n", CyrillicRow));
  StartLoaded();
  // The start-up language is applied before any switch, so the Russian paste text is present at
  // once.
  EXPECT_TRUE(EditMenuTexts(form.get()).contains(QString::fromUtf8("В&ставить")));
  const struct {
    int item;
    const char* paste;
  } switches[] = {{1, "Į&dėti"}, {0, "&Paste"}, {3, "&Liitä"}, {2, "В&ставить"}};
  for (const auto& s : switches) {
    Choose(s.item);
    const QStringList texts = EditMenuTexts(form.get());
    EXPECT_TRUE(texts.contains(QString::fromUtf8(s.paste))) << s.item << ": " << texts.join(", ").toStdString();
  }
  UseQtTranslationFor(nullptr);
}

}  // namespace
