// What a user types into the module's texts reaches the module as the edits show it: the
// phrases of the Messages page in the module's character set of the language, whichever
// comes first at start, the read or the language; a zero-padded slot up to its first zero;
// and no edit takes a letter its code page cannot hold.
#include "LanguageSwitchFixture.h"
#include "SystemCodePage.h"
#include "TranslatableWidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <string>
#include <vector>

namespace {
// "Пожар" as the module keeps it in its Russian character set.
const std::string FireInModule = "\xA8\x6F\xB6\x61\x70";

tduomenys SlotRecord(uint8_t Slot, const std::string& Text, char Fill = ' ') {
  std::string text = Text;
  text.resize(16, Fill);
  return StrToBytes(std::string(1, static_cast<char>(Slot)) + text);
}

// Key by key, as a keyboard types.
void Type(QWidget* Edit, const QString& Text) {
  for (QChar c : Text) QTest::sendKeyEvent(QTest::Click, Edit, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c), {});
}

void Paste(QLineEdit* Edit, const QString& Text) {
  QGuiApplication::clipboard()->setText(Text);
  Edit->paste();
}

enum class LanguageComes { AfterTheRead, BeforeTheRead, DuringTheRead };
}  // namespace

class MessageTextsTyped : public ModuleTextsTest {
 protected:
  QLineEdit* Slot(int Number) const { return form->MessagesPage()->SMSEdit(Number); }
};

// Russian saved in Settings.ini; the module's slot 0 holds "Пожар". The translation table
// comes 100 ms after start: after a module that answers at once has been read, before the
// read, or in the middle of it.
TEST_F(MessageTextsTyped, RussianStartShowsAndWritesThePhrasesInTheModulesSetWhicheverComesFirst) {
  for (LanguageComes when : {LanguageComes::AfterTheRead, LanguageComes::BeforeTheRead, LanguageComes::DuringTheRead}) {
    SCOPED_TRACE(static_cast<int>(when));
    // As the program starts: no table yet.
    Languages.clear();
    CurrentLanguage = 0;
    CurrentCodePageRow = 0;
    WriteSettings("Language=" + InRow("Русский", CyrillicRow) + "\n");
    LinkTiming().WatchdogMs = 150;
    replyDelayMs = when == LanguageComes::DuringTheRead ? 3 : 0;
    Start(true, DefaultSimulatedProduct, [](SimulatedModule& m) { m.SetRecord(0x8D, 0, SlotRecord(0, FireInModule)); });
    form->Timer3->stop();
    if (when == LanguageComes::BeforeTheRead) form->Timer3Timer();
    if (when == LanguageComes::DuringTheRead) {
      ASSERT_TRUE(WaitUntil([this] { return !Slot(1)->text().isEmpty(); }));
      form->Timer3Timer();
    }
    ASSERT_TRUE(WaitUntil([this] { return ReadDone(); }));
    if (when == LanguageComes::AfterTheRead) form->Timer3Timer();
    ASSERT_EQ(CurrentLanguageRecord()->Name, InRow("Русский", CyrillicRow));

    EXPECT_EQ(Slot(1)->text(), QString::fromUtf8("Пожар"));
    const tduomenys zeroTail = module->Record(0x8D, 1);
    Slot(1)->end(false);
    Type(Slot(1), QStringLiteral("!"));
    Save();
    EXPECT_EQ(module->Record(0x8D, 0), SlotRecord(0, FireInModule + "!"));
    EXPECT_EQ(module->Record(0x8D, 1), zeroTail);  // unedited: the module's own bytes
    EXPECT_EQ(Slot(1)->text(), QString::fromUtf8("Пожар!"));
    busy.reset();
    form.reset();
  }
}

// The simulated module's slot 1 is "Zero tail" padded with zeros.
TEST_F(MessageTextsTyped, AZeroPaddedSlotEndsAtItsFirstZeroAndTakesTypingAtItsEnd) {
  StartRead();
  QLineEdit* slot = Slot(2);
  const tduomenys asRead = module->Record(0x8D, 1);
  ASSERT_EQ(asRead, SlotRecord(1, "Zero tail", '\0'));
  EXPECT_EQ(slot->text(), "Zero tail");
  Save();
  EXPECT_EQ(module->Record(0x8D, 1), asRead);  // left alone, written with its zeros

  QTest::mouseClick(slot, Qt::LeftButton, {}, QPoint(slot->width() - 4, slot->height() / 2));
  EXPECT_EQ(slot->cursorPosition(), 9);
  Type(slot, QStringLiteral("ABC"));
  EXPECT_EQ(slot->text(), "Zero tailABC");
  Save();
  EXPECT_EQ(module->Record(0x8D, 1), SlotRecord(1, "Zero tailABC"));
}

// Each language's code page: English and Suomi 1250 (charset 0), Lietuvių 1257, Русский 1251.
TEST_F(MessageTextsTyped, PhraseEditsRefuseLettersTheLanguagesCodePageCannotHold) {
  StartRead();
  struct Case {
    int language;
    const char* typed;  // UTF-8
    const char* kept;
    const char* refused;
    std::string inModule;
  } cases[] = {
      {0, "Café à", "Café ", "à", "Caf\xE9 "},
      {1, "Ąžuolas ñ", "Ąžuolas ", "ñ", "\x0A\x1Auolas "},
      {2, "Ёжик ą", "Ёжик ", "ą", "\xA2\xB6\xB8\xBA "},
      {3, "Äiti ж", "Äiti ", "ж", "\x8Citi "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Choose(c.language);
    QLineEdit* slot = Slot(3);
    slot->clear();
    Type(slot, QString::fromUtf8(c.typed));
    EXPECT_EQ(slot->text(), QString::fromUtf8(c.kept));
    EXPECT_TRUE(QToolTip::text().endsWith(u' ' + QString::fromUtf8(c.refused))) << QToolTip::text().toStdString();
    QToolTip::hideText();
    Paste(slot, QString::fromUtf8(c.typed));
    EXPECT_EQ(slot->text(), QString::fromUtf8(c.kept));
    EXPECT_TRUE(QToolTip::text().endsWith(QString::fromUtf8(c.refused)));
    Save();
    EXPECT_EQ(module->Record(0x8D, 2), SlotRecord(2, c.inModule));
  }
}

// Typed under Russian, a phrase waits on the page while its module, unplugged during Save,
// is away, and the language is switched to Lithuanian meanwhile. Asked, with the module
// back, to write the pages, Save names the letters Lithuanian cannot send, writes nothing
// with '?' in their place and keeps the phrase on the page.
TEST_F(MessageTextsTyped, APhraseTypedUnderAnotherLanguageIsNeverWrittenWithLettersLost) {
  replyDelayMs = 1;
  StartRead();
  Choose(2);
  QLineEdit* slot = Slot(3);
  slot->clear();
  Type(slot, QString::fromUtf8("Ёжик"));
  SaveUnpluggingAfterCommands();
  ASSERT_FALSE(form->DeviceLink->FConnected);
  Choose(1);
  ASSERT_EQ(slot->text(), QString::fromUtf8("Ёжик"));

  const tduomenys held = module->Record(0x8D, 2);
  dialogs.shown.clear();
  dialogs.messageAnswers = {dlg::Yes};  // write the settings on the pages
  module->Plug();
  ASSERT_TRUE(WaitUntil([this] { return ReadDone() && !dialogs.shown.empty(); }));
  Settle(50);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Confirmation);
  EXPECT_EQ(dialogs.shown[1].kind, dlg::Kind::Error);
  EXPECT_TRUE(dialogs.shown[1].text.endsWith(QString::fromUtf8(" Ёжик"))) << dialogs.shown[1].text.toStdString();
  EXPECT_EQ(module->Record(0x8D, 2), held);
  EXPECT_EQ(slot->text(), QString::fromUtf8("Ёжик"));
}

// Module texts of the other pages go through the system code page, whatever the language.
TEST_F(MessageTextsTyped, ModuleTextsOfTheOtherPagesRefuseLettersTheSystemCodePageCannotHold) {
  WriteSettings("SystemCodePage=1251\n");
  StartRead();
  Choose(1);  // a Baltic language, whose row has no Cyrillic letters
  const std::vector<QLineEdit*> edits{form->AdditionalPage()->Edit8, form->GprsPage()->Edit2, form->GprsPage()->TntEdit4,
                                      form->RemotePage()->Edit28, form->RemotePage()->TntEdit14};
  for (QLineEdit* edit : edits) {
    SCOPED_TRACE(edit->objectName().toStdString());
    edit->setEnabled(true);
    edit->clear();
    Type(edit, QString::fromUtf8("Ёлка ą"));
    EXPECT_EQ(edit->text(), QString::fromUtf8("Ёлка "));
    EXPECT_TRUE(QToolTip::text().endsWith(QString::fromUtf8(" ą")));
    Paste(edit, QString::fromUtf8("ą1"));
    EXPECT_EQ(edit->text(), QString::fromUtf8("Ёлка "));
  }
  Save();
  EXPECT_EQ(module->Record(0x89, 0), StrToBytes(std::string("\xA8\xEB\xEA\xE0 ") + std::string(11, ' ')));
}
