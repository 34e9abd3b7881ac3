/*
 * Drives the TCompsEditorForm window through its widgets. cbb1 holds the sections, cbb2 the
 * classes, edt1 the component name, mmo1 and Memo1 the main and Lithuanian texts, and btn1 adds
 * the entry. ScriptedDialogs records each message the form shows, and the fixture counts the
 * reloads the form asks for through its callback. The form lists the table each time it is shown
 * and writes on each click, reporting success, warnings or failures as dialogs.
 */
#include "CompsEditorForm.h"
#include "CompsEntry.h"
#include "CompsFixtures.h"
#include "LanguageFixtures.h"
#include "RealMessageBoxes.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CompsEditorWindow : public ::testing::Test {
 protected:
  // Languages is global, so each test starts and ends with it empty; the phrase test checks that
  // the form leaves it that way.
  CompsEditorWindow() { ResetLanguages(); }
  ~CompsEditorWindow() override { ResetLanguages(); }

  // A window on the folder's table that counts the reloads it asks for.
  std::unique_ptr<TCompsEditorForm> Open(const CompsFolder& folder) {
    // processEvents lets the form finish listing the table after show() before the test reads the
    // lists.
    auto form = std::make_unique<TCompsEditorForm>(folder.Path(), [this] { ++reloads; });
    form->show();
    QApplication::processEvents();
    return form;
  }

  static QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }

  static void Choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to act like a
    // user's choice.
    box->setCurrentIndex(index);
    emit box->activated(index);
  }

  ScriptedDialogs dialogs;
  int reloads = 0;
};

TEST_F(CompsEditorWindow, ShowingItListsTheSectionsAndClassesOfTheTable) {
  CompsFolder folder(TwoLanguageTable());
  auto form = Open(folder);
  // CompsEditorForm is a global pointer that points at the open form; the last test shows it is
  // cleared when the form is destroyed.
  EXPECT_EQ(CompsEditorForm, form.get());
  EXPECT_EQ(form->objectName(), "CompsEditorForm");
  EXPECT_EQ(form->windowTitle(), "CompsEditorForm");
  EXPECT_EQ(Items(form->cbb1), (QStringList{"=Form1", "=LogF", "MESSAGE"}));
  EXPECT_EQ(Items(form->cbb2), (QStringList{"TLabel", "TComboBox"}));
  EXPECT_EQ(form->cbb1->currentText(), "=Form1");
  EXPECT_EQ(form->edt1->text(), "Label");  // proposed from the class, one leading T off
  EXPECT_TRUE(form->edt1->isVisible());

  Choose(form->cbb2, "TComboBox");
  EXPECT_EQ(form->edt1->text(), "ComboBox");
  // MESSAGE entries have no name or class, so choosing it hides both fields, and choosing a form
  // brings them back.
  Choose(form->cbb1, "MESSAGE");
  EXPECT_FALSE(form->edt1->isVisible());
  EXPECT_FALSE(form->cbb2->isVisible());
  Choose(form->cbb1, "=LogF");
  EXPECT_TRUE(form->edt1->isVisible());
  EXPECT_TRUE(form->cbb2->isVisible());

  // A table changed while the window was hidden is listed afresh when it shows again.
  form->hide();
  WriteBytes(folder.Path(), Lines({"%English\t0\t0", "=Form9\tx", "&a\tTButton\tx\t"}));
  form->show();
  QApplication::processEvents();
  EXPECT_EQ(Items(form->cbb1), (QStringList{"=Form9", "MESSAGE"}));
  EXPECT_EQ(form->edt1->text(), "Button");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CompsEditorWindow, AddingAPhraseWritesItReloadsAndChecks) {
  CompsFolder folder(TwoLanguageTable());
  auto form = Open(folder);
  Choose(form->cbb1, "MESSAGE");
  form->mmo1->setPlainText("Four");
  form->Memo1->setPlainText(QString::fromUtf8("Keturi ąžuolai"));
  form->btn1->click();

  // Success shows the phrase index (three phrases existed, so it is 4), then the check result, and
  // asks for one reload.
  EXPECT_EQ(dialogs.messageTexts(), (QStringList{"PhraseIndex: 4", "comps.txt OK"}));
  EXPECT_EQ(reloads, 1);
  const std::string bytes = folder.Bytes();
  EXPECT_NE(bytes.find("$Three\r\n$Four\r\n%Lithuanian"), std::string::npos);
  // The Lithuanian text is written encoded through its block's row, not as UTF-8.
  EXPECT_NE(bytes.find("$Trys\r\n$Keturi \xE0\xFEuolai\r\n"), std::string::npos);
  EXPECT_TRUE(Languages.empty());  // the loaded table is the main window's to reload
}

TEST_F(CompsEditorWindow, ANoBreakSpaceTypedIntoTheMemosIsWrittenAsOne) {
  CompsFolder folder(TwoLanguageTable());
  auto form = Open(folder);
  Choose(form->cbb1, "MESSAGE");
  form->mmo1->setPlainText(QString::fromUtf8("Four\u00A0kB"));
  form->Memo1->setPlainText(QString::fromUtf8("Keturi\u00A0kB"));
  form->btn1->click();

  const std::string bytes = folder.Bytes();
  // The no-break space typed into either memo must reach the file as byte 0xA0 in both blocks.
  EXPECT_NE(bytes.find("$Four\xA0kB\r\n%Lithuanian"), std::string::npos);
  EXPECT_NE(bytes.find("$Keturi\xA0kB\r\n"), std::string::npos);
}

TEST_F(CompsEditorWindow, AComponentThatBreaksTheShapeIsReported) {
  // The added Polski block has no =LogF, so the entry lands only in English and Lithuanian.
  CompsFolder folder(TwoLanguageTable() + Lines({"%Polski\t238\t0", "=Form1\tRUX6", "&Label1\tTLabel\tPort\t",
                                                 "&ComboBox1\tTComboBox\tA\tB", "$Raz", "$Dwa", "$Trzy"}));
  auto form = Open(folder);
  Choose(form->cbb1, "=LogF");
  form->edt1->setText("Button7");
  form->mmo1->setPlainText("Go");
  form->btn1->click();

  ASSERT_EQ(dialogs.messageTexts().size(), 1);
  EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Warning);
  EXPECT_EQ(dialogs.messageTexts()[0], "Polski turi skirtinga kieki formu\n");
  EXPECT_EQ(reloads, 1);
  // The file is still written and a reload is asked for, while the check after writing shows one
  // Warning naming Polski. The class written is TLabel because cbb2 still shows its first item.
  EXPECT_NE(folder.Bytes().find("=LogF\tZurnalas\r\n&Button7\tTLabel\tGo\t\r\n$Vienas"), std::string::npos);
}

TEST_F(CompsEditorWindow, RefusalsAndFailuresLeaveTheFileWhole) {
  const std::string table = TwoLanguageTable();
  CompsFolder folder(table);
  auto form = Open(folder);

  form->edt1->setText("label1");  // Form1 already has Label1
  form->btn1->click();
  {
    FileSizeLimit limit(16);
    Choose(form->cbb1, "MESSAGE");
    form->mmo1->setPlainText("Four");
    form->btn1->click();
  }

  const QStringList texts = dialogs.messageTexts();
  ASSERT_EQ(texts.size(), 2);
  // The duplicate name and the failed save each show one message. The failure is an Error naming
  // the file and ending with the reason. Neither asks for a reload, so the file keeps its bytes.
  EXPECT_EQ(texts[0], "The name label1 is already used in =Form1.");
  EXPECT_EQ(dialogs.shown[1].kind, dlg::Kind::Error);
  EXPECT_TRUE(texts[1].startsWith("Could not write the file ")) << texts[1].toStdString();
  EXPECT_TRUE(texts[1].endsWith("\nFile too large")) << texts[1].toStdString();
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(folder.Bytes(), table);
}

// A table that may not be written (a shipped one) is read, and the table with the entry is
// written to the other file, its folder made; the file is asked for at each use.
TEST_F(CompsEditorWindow, ATableWrittenElsewhereIsLeftAsItWas) {
  const std::string table = TwoLanguageTable();
  CompsFolder shipped(table);
  QTemporaryDir user;
  CompsEditFiles files{shipped.Path(), user.filePath("RUX6 Loader/comps.txt")};
  // This constructor takes a function that returns the read and write paths and is called at each
  // use, so assigning files between clicks redirects the next add.
  TCompsEditorForm form([&files] { return files; }, [this] { ++reloads; });
  form.show();
  Choose(form.cbb1, "MESSAGE");
  form.mmo1->setPlainText("Four");
  form.btn1->click();
  EXPECT_EQ(dialogs.messageTexts(), (QStringList{"PhraseIndex: 4", "comps.txt OK"}));
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(shipped.Bytes(), table);
  EXPECT_NE(ReadBytes(files.WriteTo).find("$Three\r\n$Four\r\n%Lithuanian"), std::string::npos);

  // A folder that cannot be made is said, and nothing is written; nowhere to write: nothing.
  dialogs.shown.clear();
  const std::string written = ReadBytes(files.WriteTo);
  // The new write path lies under the shipped table, which is a file, so its folder cannot be
  // made. The read path is now the file written by the first click.
  files = {files.WriteTo, shipped.Path() + "/RUX6 Loader/comps.txt"};
  form.btn1->click();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, dlg::Kind::Error);
  EXPECT_TRUE(dialogs.shown[0].text.contains(UnbrokenPath(shipped.Path() + "/RUX6 Loader")))
      << dialogs.shown[0].text.toStdString();
  // With no write path the click shows nothing, asks for no reload and writes nothing.
  files.WriteTo.clear();
  form.btn1->click();
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(ReadBytes(files.ReadFrom), written);
  EXPECT_EQ(shipped.Bytes(), table);
}

// A table that can no longer be read when an entry is added is named whole in its box,
// shown as a real message box, however long its folder.
TEST_F(CompsEditorWindow, ATableThatCannotBeReadIsNamedWholeInItsBox) {
  CompsFolder readable(TwoLanguageTable());
  QTemporaryDir root;
  CompsEditFiles files{readable.Path(), readable.Path()};
  TCompsEditorForm form([&files] { return files; }, [this] { ++reloads; });
  form.show();
  Choose(form.cbb1, "MESSAGE");
  form.mmo1->setPlainText("Four");
  // Each folder in LongDataFolders is tried, and the box's layout is checked as well as its text,
  // so the whole path must be shown.
  for (const QString& folder : LongDataFolders) {
    SCOPED_TRACE(NameWiderThanABox(folder).isEmpty() ? "a long folder" : "a single long name");
    // A folder where the table should be.
    const QString table = QDir(root.path()).filePath(folder) + "/RUX6 Loader/my-tools 2024/comps.txt";
    ASSERT_GE(table.size(), 115);
    // Making a directory at the table's path makes reading it fail when the entry is added.
    ASSERT_TRUE(QDir().mkpath(table));
    files = {table, table};
    MessageBoxLayout box;
    {
      RealBoxes real(dialogs);
      // Inside the RealBoxes scope the dialog is shown as a real message box, and BoxShownBy
      // returns the layout of the box the click produced.
      box = BoxShownBy([&] { form.btn1->click(); });
    }
    EXPECT_TRUE(box.plainText.startsWith("Cannot read " + QDir::toNativeSeparators(table) + ": "))
        << box.plainText.toStdString();
    ExpectPathShownWhole(box, table, NameWiderThanABox(folder));
  }
  EXPECT_EQ(reloads, 0);
}

TEST_F(CompsEditorWindow, WithoutATableTheListsStayEmptyAndAddDoesNothing) {
  CompsFolder folder("");
  // Only the table file is removed, so the form finds nothing to list and the click adds nothing.
  QFile::remove(folder.Path());
  auto form = Open(folder);
  EXPECT_EQ(form->cbb1->count(), 0);
  EXPECT_EQ(form->cbb2->count(), 0);
  form->mmo1->setPlainText("Hello");
  form->btn1->click();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(reloads, 0);
  EXPECT_FALSE(QFile::exists(folder.Path()));
}

TEST_F(CompsEditorWindow, TheMemosTakeTabsButNoLineBreaks) {
  CompsFolder folder(TwoLanguageTable());
  auto form = Open(folder);
  for (TabTextMemo* memo : {form->mmo1, form->Memo1}) {
    memo->setFocus();
    // Tab is typed into the text while Return and Enter are dropped.
    for (int key : {Qt::Key_A, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_B}) {
      const QString text = key == Qt::Key_Tab ? "\t" : key == Qt::Key_A ? "a" : key == Qt::Key_B ? "b" : "\r";
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
      QApplication::sendEvent(memo, &press);
    }
    QApplication::clipboard()->setText("c\r\nd\ne");
    memo->paste();
    // Pasted line breaks, CR LF or LF alike, become single spaces, giving "a\tbc d e".
    EXPECT_EQ(memo->toPlainText(), "a\tbc d e");
  }
  // Memo1 uses charset 186, the charset in the Lithuanian block's head.
  EXPECT_EQ(form->Memo1->property("fontCharset").toInt(), 186);
  EXPECT_EQ(form->Label1->text(), "LT");
  EXPECT_EQ(form->btn1->text(), "Add");
}

TEST_F(CompsEditorWindow, ShowCompsEditorOpensTheOneWindow) {
  CompsFolder folder(TwoLanguageTable());
  {
    // An empty reload callback is accepted; ShowCompsEditor shows the existing hidden form, which
    // then lists the table's three sections.
    TCompsEditorForm form(folder.Path(), {});
    EXPECT_FALSE(form.isVisible());
    ShowCompsEditor();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.cbb1->count(), 3);
  }
  // Destroying the form clears the global pointer, and ShowCompsEditor with no form must do
  // nothing.
  EXPECT_EQ(CompsEditorForm, nullptr);
  ShowCompsEditor();  // none left: nothing happens
}

// Saves a picture of the window when COMPS_EDITOR_SNAPSHOT names a file.
TEST_F(CompsEditorWindow, Snapshot) {
  CompsFolder folder(TwoLanguageTable());
  auto form = Open(folder);
  Choose(form->cbb2, "TComboBox");
  form->mmo1->setPlainText("First\tSecond\tThird");
  form->Memo1->setPlainText(QString::fromUtf8("Pirmas\tAntras\tTrečias"));
  QApplication::processEvents();
  const QPixmap picture = form->grab();
  EXPECT_FALSE(picture.isNull());
  const QString path = qEnvironmentVariable("COMPS_EDITOR_SNAPSHOT");
  // Without the variable the test only checks that the window can be grabbed.
  if (path.isEmpty()) return;
  picture.save(path);
  Choose(form->cbb1, "MESSAGE");
  QApplication::processEvents();
  // A second picture, taken with the MESSAGE layout, is saved beside the first with "-message"
  // inserted before ".png".
  form->grab().save(QString(path).replace(".png", "-message.png"));
}

}  // namespace
