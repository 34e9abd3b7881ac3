// The main window and its dialogs, driven as a user would, with scripted message boxes.
#include "HForm.h"
#include "LeFixtures.h"
#include "LeTreeModel.h"
#include "LeTreeView.h"
#include "Lvredit.h"
#include "OnScreen.h"
#include "ScriptedDialogs.h"
#include "naujLang.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The question asked on closing while the table is modified.
const QString kCloseQuestion = "Language file has been changed. Do you wish to save changes?";

// Sends only a key press, no release, and returns once the target has handled it.
void Key(QWidget* Target, int KeyCode, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, KeyCode, Modifiers);
  QApplication::sendEvent(Target, &press);
}

// Maps a node to its place among the visible rows, which differs from its row index once a filter
// hides rows.
int PositionOf(const TFRForm& Form, const tnodeinfo& Node) {
  return Form.State.VisiblePosition(FindRow(Form.State, Node));
}

// Commits a text in the destination tree as the in-place editor does.
void CommitText(TFRForm& Form, const tnodeinfo& Node, const QString& Text) {
  // Commits through the model's setData with EditRole, the same path an editor's commit takes.
  const QModelIndex index = Form.DestModel->index(PositionOf(Form, Node), TLanguageTreeModel::ColText);
  ASSERT_TRUE(Form.DestModel->setData(index, Text, Qt::EditRole));
}

// Opens the cell editor of a destination row as Enter does; null when none opened.
QPlainTextEdit* OpenCell(TFRForm& Form, const tnodeinfo& Node) {
  const int position = PositionOf(Form, Node);
  Form.VST1->SelectPosition(position);
  Key(Form.VST1, Qt::Key_Return);
  const QModelIndex index = Form.DestModel->index(position, TLanguageTreeModel::ColText);
  // The editor is the widget set on the text cell. Without one, qobject_cast of null gives null.
  return qobject_cast<QPlainTextEdit*>(Form.VST1->indexWidget(index));
}

// Types into a memo right after the first character Before.
void TypeAfter(QPlainTextEdit* Memo, QChar Before, const QString& Typed) {
  // toRawText, unlike toPlainText, keeps a no-break space as it is, so it can be found.
  const qsizetype at = Memo->document()->toRawText().indexOf(Before);
  ASSERT_GE(at, 0);
  QTextCursor cursor = Memo->textCursor();
  cursor.setPosition(static_cast<int>(at) + 1);
  Memo->setTextCursor(cursor);
  QTest::keyClicks(Memo, Typed);
}

// Opens the hint dialog of a destination row with F1; While runs in the open dialog.
void WithHintDialog(TFRForm& Form, const tnodeinfo& Node, std::function<void(TFormH&)> While) {
  // The zero timer fires only once F1 has opened the dialog and its event loop runs. Key returns
  // after the dialog has closed.
  Form.VST1->SelectPosition(PositionOf(Form, Node));
  QTimer::singleShot(0, [&] { While(*Form.FormH); });
  Key(Form.VST1, Qt::Key_F1);
}

// Every test gets scripted message boxes: answers are queued in advance and the boxes shown are
// recorded.
class EditorWindow : public ::testing::Test {
 protected:
  ScriptedDialogs dialogs;
};

// With three languages, the source starts at language 0 and the destination at the last one.
// Column 0 holds the row number and column 2 the text.
TEST_F(EditorWindow, StartsWithBothLanguagesSideBySide) {
  ProgramFolderFixture folder(ThreeLanguageTable());
  TFRForm form(folder.Folder());
  EXPECT_EQ(form.objectName(), "FRForm");
  EXPECT_EQ(form.windowTitle(), "Language editor v1.41");
  EXPECT_EQ(form.NLForm->objectName(), "NLForm");
  EXPECT_EQ(form.FormH->objectName(), "FormH");
  EXPECT_TRUE(dialogs.shown.empty());
  ASSERT_EQ(form.ComboBox1->count(), 3);
  EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form.ComboBox3->currentIndex(), 2);
  EXPECT_EQ(form.ComboBox3->currentText(), QString::fromUtf8("Русский"));
  EXPECT_EQ(form.SourceModel->rowCount(), form.State.RowCount());
  EXPECT_EQ(form.DestModel->rowCount(), form.State.RowCount());
  const QModelIndex save = form.DestModel->index(PositionOf(form, {nkComponent, 0, 0, 0, true}), 2);
  EXPECT_EQ(save.data().toString(), QString::fromUtf8("Сохранить"));
  EXPECT_EQ(form.SourceModel->index(save.row(), 2).data().toString(), "Save");
  EXPECT_EQ(form.DestModel->index(0, 0).data().toString(), "0");
  EXPECT_TRUE(form.btn1->isEnabled());
  EXPECT_TRUE(form.Button1->isEnabled());
  // The mark-set box stays hidden when the folder has no mark set.
  EXPECT_TRUE(form.CheckBox2->isHidden());
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EditorWindow, FailedLoadOffersNothingToSave) {
  struct Case {
    QByteArray comps;
    const char* message;
  } cases[] = {
      {QByteArray(), "Not found comps.txt"},
      {CrLfLines({"@FileVersion\t2.00", "%E\t0\t0", "", "%Bad\tx\t0"}), "comps.txt: error in line 4"},
      {CrLfLines({"=F\tCaption"}), "Not found comps.txt"},
  };
  for (const auto& c : cases) {
    ScriptedDialogs local;
    ProgramFolderFixture folder(c.comps);
    TFRForm form(folder.Folder());
    // The message names the folder in which comps.txt was looked for.
    const QString searched = UnbrokenPath(QDir(folder.Folder()).absolutePath());
    // The load message adds the folder searched, in the same unbroken form UnbrokenPath gives.
    EXPECT_EQ(local.messageTexts(), QStringList{c.message + QStringLiteral("\nFolder: ") + searched});
    EXPECT_FALSE(form.btn1->isEnabled());
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_EQ(form.ComboBox3->count(), 0);
    EXPECT_EQ(form.DestModel->rowCount(), 0);
    // With nothing loaded, saving refuses, closing asks nothing, and the file bytes stay as given.
    EXPECT_FALSE(form.btn1Click());
    EXPECT_TRUE(form.close());
    EXPECT_EQ(folder.CompsBytes(), c.comps);
  }
}

TEST_F(EditorWindow, PaddingMakesCloseAsk) {
  std::vector<std::string> lines = ThreeLanguageLines();
  lines.pop_back();  // the Russian language lacks its last phrase
  ProgramFolderFixture folder(CrLfLines(lines));
  TFRForm form(folder.Folder());
  // Padding the short language at load already marks the table modified, so closing asks.
  EXPECT_TRUE(form.State.Modified());
  dialogs.messageAnswers = {dlg::No};
  EXPECT_TRUE(form.close());
  EXPECT_EQ(dialogs.messageTexts(), QStringList{kCloseQuestion});
  // Answering No closes without writing the padded table.
  EXPECT_EQ(folder.CompsBytes(), CrLfLines(lines));
}

// Yes saves and closes, No closes unsaved, and Cancel keeps the window. Each answer is tried with
// the text committed by Enter and with the editor still open.
TEST_F(EditorWindow, CloseQuestionAnswers) {
  struct Case {
    dlg::Button answer;
    bool closes;
    bool saved;
  } cases[] = {{dlg::Yes, true, true}, {dlg::No, true, false}, {dlg::Cancel, false, false}};
  const tnodeinfo save{nkComponent, 0, 0, 0, true};
  // The text was committed with Enter, or is still being typed in the open editor.
  for (const bool stillTyping : {false, true}) {
    for (const auto& c : cases) {
      ScriptedDialogs local;
      ProgramFolderFixture folder(ThreeLanguageTable());
      TFRForm form(folder.Folder());
      form.show();
      QPlainTextEdit* editor = OpenCell(form, save);
      ASSERT_NE(editor, nullptr);
      QTest::keyClicks(editor, " ALL");
      if (!stillTyping) Key(editor, Qt::Key_Return);
      local.messageAnswers = {c.answer};
      EXPECT_EQ(form.close(), c.closes);
      ASSERT_EQ(local.messageTexts(), QStringList{kCloseQuestion});
      // The question offers exactly Yes, No and Cancel.
      EXPECT_EQ(local.shown[0].buttons, unsigned(dlg::Yes | dlg::No | dlg::Cancel));
      // The button's text is followed by its TAB and hint field in the file.
      EXPECT_EQ(folder.CompsBytes().contains((Bytes("Сохранить", 2) + " ALL\t").c_str()), c.saved);
      EXPECT_EQ(form.State.Modified(), !c.saved);
      // Even when the editor was still open, the typed text reaches the table before the question,
      // whatever the answer.
      EXPECT_EQ(form.State.Table.Languages[2].Forms[0].Components[0].Text, Bytes("Сохранить", 2) + " ALL");
      EXPECT_FALSE(form.VST1->IsEditing());
    }
  }
}

TEST_F(EditorWindow, AltSSavesTheTextOfTheOpenEditor) {
  ProgramFolderFixture folder(ThreeLanguageTable());
  TFRForm form(folder.Folder());
  form.show();
  QApplication::setActiveWindow(&form);
  // Phrase 1 of the destination language still holds the English "Disconnected".
  QPlainTextEdit* editor = OpenCell(form, {nkPhrase, 0, 1, 0, false});
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  QTest::keyClicks(editor, " now");
  // The button's shortcut presses it and clicks it when the press has shown.
  QSignalSpy clicked(form.btn1, &QPushButton::clicked);
  QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
  // The shortcut's click may already have come or may still be pending, so the test waits for it
  // when needed.
  ASSERT_TRUE(clicked.count() == 1 || clicked.wait());
  EXPECT_TRUE(folder.CompsBytes().contains("\r\n$Disconnected now\r\n"));
  EXPECT_FALSE(form.VST1->IsEditing());
  // Saving with Alt+S commits the open editor first, writes the file and clears Modified.
  EXPECT_FALSE(form.State.Modified());
  EXPECT_EQ(form.State.Table.Languages[2].Phrases[1].Text, "Disconnected now");
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EditorWindow, SaveButtonEndsTheEditedColour) {
  ProgramFolderFixture folder(ThreeLanguageTable());
  TFRForm form(folder.Folder());
  const tnodeinfo disconnected{nkPhrase, 0, 1, 0, false};
  const QModelIndex index = form.DestModel->index(PositionOf(form, disconnected), 1);
  // The untranslated colour marks phrase 1 before the edit, and the edited colour after it.
  EXPECT_EQ(index.data(Qt::BackgroundRole).value<QColor>(), UntranslatedRowColour());
  CommitText(form, disconnected, QString::fromUtf8("Отключено"));
  EXPECT_EQ(index.data(Qt::BackgroundRole).value<QColor>(), EditedRowColour());
  EXPECT_TRUE(form.State.Modified());

  form.btn1->click();
  EXPECT_FALSE(form.State.Modified());
  EXPECT_TRUE(form.State.EditedRows.empty());
  // Saving clears the edited rows, so the row loses any background colour.
  EXPECT_FALSE(index.data(Qt::BackgroundRole).isValid());
  EXPECT_TRUE(folder.CompsBytes().contains(("$" + Bytes("Отключено", 2) + "\r\n").c_str()));
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EditorWindow, FailedSaveKeepsTheFileWholeAndTheEditsPending) {
  QTemporaryDir root;
  const QString home = QDir(root.path()).filePath("home");
  const QString moved = QDir(root.path()).filePath("moved");
  QDir().mkpath(home);
  WriteFileBytes(QDir(home).filePath("comps.txt"), ThreeLanguageTable());
  TFRForm form(home);
  const tnodeinfo save{nkComponent, 0, 0, 0, true};
  CommitText(form, save, "Zapisat");
  const int row = FindRow(form.State, save);

  // The folder vanishes and a file takes its name: nothing can be written there.
  ASSERT_TRUE(QDir().rename(home, moved));
  // A file now stands at the folder's name, so comps.txt cannot be created.
  WriteFileBytes(home, "blocker");
  form.btn1->click();
  ASSERT_EQ(dialogs.messageTexts().size(), 1);
  const QString failure = dialogs.messageTexts()[0];
  const QString path = UnbrokenPath(QDir(home).filePath("comps.txt"));
  EXPECT_TRUE(failure.startsWith("Cannot create file \"" + path + "\". ")) << failure.toStdString();
  EXPECT_EQ(failure.count(path), 1) << failure.toStdString();
  // Text follows the quoted path: the reason the file could not be created.
  EXPECT_GT(failure.size(), QString("Cannot create file \"" + path + "\". ").size());  // and the reason
  EXPECT_TRUE(form.State.Modified());
  // After the failure, the edits stay pending and the row stays marked as edited.
  EXPECT_EQ(form.State.EditedRows, std::set<int>{row});

  dialogs.messageAnswers = {dlg::Yes};
  EXPECT_FALSE(form.close());  // the save failed again: the window stays
  // Three boxes in all: the first failure, the close question, and the failure of the save that
  // Yes started.
  EXPECT_EQ(dialogs.messageTexts().size(), 3);
  // The original file in the moved folder is never touched.
  EXPECT_EQ(ReadFileBytes(QDir(moved).filePath("comps.txt")), ThreeLanguageTable());

  ASSERT_TRUE(QFile::remove(home));
  ASSERT_TRUE(QDir().rename(moved, home));
  // Once the folder is back, the pending edit is saved.
  EXPECT_TRUE(form.btn1Click());
  EXPECT_TRUE(ReadFileBytes(QDir(home).filePath("comps.txt")).contains("&Button1\tTButton\tZapisat\t"));
  EXPECT_TRUE(form.close());
}

// Every byte a field can hold (all but TAB, LF and CR), as another tool may have written it.
std::string EveryFieldByte() {
  std::string bytes;
  for (int b = 1; b <= 0xFF; ++b)
    if (b != '\t' && b != '\n' && b != '\r') bytes += static_cast<char>(b);
  return bytes;
}

// English and a language of the given charset whose caption, button text, button hint and
// phrase 110 (after "Save\\") hold every field byte.
std::vector<std::string> EveryByteTable(int Charset, const std::string& Caption, const std::string& Text,
                                        const std::string& Hint, const std::string& PhraseHint) {
  std::vector<std::string> lines = {"@FileVersion\t3.00", "%English\t0\t0", "=Form1\tMain",
                                    "&Button1\tTButton\tSave\tStores"};
  for (int p = 1; p <= 109; ++p) lines.push_back("$P" + std::to_string(p));
  lines.push_back("$Save\\Stores");
  lines.insert(lines.end(), {"%Test\t" + std::to_string(Charset) + "\t0", "=Form1\t" + Caption,
                             "&Button1\tTButton\t" + Text + "\t" + Hint});
  for (int p = 1; p <= 109; ++p) lines.push_back("$P" + std::to_string(p));
  lines.push_back("$Save\\" + PhraseHint);
  return lines;
}

TEST_F(EditorWindow, EveryByteSurvivesUntouchedCellsAndHints) {
  const std::string all = EveryFieldByte();
  const tnodeinfo caption{nkCaption, 0, 0, 0, false}, button{nkComponent, 0, 0, 0, true},
      phrase{nkPhrase, 0, 109, 0, true};
  // A no-break space is byte A0 in every code-page row.
  const QChar noBreak(0xA0);
  // The eight charsets CharsetFromIndex offers, in another order.
  for (const int charset : {186, 0, 204, 161, 162, 163, 238, 255}) {
    SCOPED_TRACE(charset);
    const std::vector<std::string> lines = EveryByteTable(charset, all, all, all, all);
    ProgramFolderFixture folder(CrLfLines(lines));
    TFRForm form(folder.Folder());
    form.show();
    for (const tnodeinfo& node : {caption, button, phrase}) {
      QPlainTextEdit* editor = OpenCell(form, node);
      ASSERT_NE(editor, nullptr);
      // Enter on an unchanged editor commits the same text, which must count as no change.
      Key(editor, Qt::Key_Return);
      EXPECT_FALSE(form.VST1->IsEditing());
    }
    for (const tnodeinfo& node : {button, phrase})
      WithHintDialog(form, node, [](TFormH& hint) { hint.TntButton1->click(); });
    EXPECT_FALSE(form.State.Modified());
    EXPECT_TRUE(form.State.EditedRows.empty());
    EXPECT_TRUE(form.btn1Click());
    // Opening and accepting every cell and hint without typing leaves the file byte for byte as it
    // was.
    EXPECT_EQ(folder.CompsBytes(), CrLfLines(lines));

    // Typing beside the no-break space keeps it, and every other byte.
    const size_t afterA0 = all.find('\xA0') + 1;
    // The expected field is the 252 bytes with "x" inserted right after byte A0.
    const std::string typed = std::string(all).insert(afterA0, "x");
    QPlainTextEdit* editor = OpenCell(form, button);
    ASSERT_NE(editor, nullptr);
    TypeAfter(editor, noBreak, "x");
    Key(editor, Qt::Key_Return);
    WithHintDialog(form, phrase, [&](TFormH& hint) {
      TypeAfter(hint.TntMemo1, noBreak, "x");
      hint.TntButton1->click();
    });
    EXPECT_TRUE(form.State.Modified());
    EXPECT_TRUE(form.btn1Click());
    // Only the button text and the phrase hint change. The caption and the button hint keep every
    // byte.
    EXPECT_EQ(folder.CompsBytes(), CrLfLines(EveryByteTable(charset, all, typed, all, typed)));
    EXPECT_TRUE(form.close());
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

// In a version 3.00 file, phrase 109's hint place shows a red "?". The dialog shows the English
// hint, with the source pane visible.
TEST_F(EditorWindow, HintDialogStoresTheHintAndSetsModified) {
  ProgramFolderFixture folder(ThreeLanguageTable("3.00"));
  TFRForm form(folder.Folder());
  form.show();
  const tnodeinfo phrase{nkPhrase, 0, 109, 0, true};
  const int position = PositionOf(form, phrase);
  EXPECT_EQ(form.DestModel->index(position, 1).data().toString(), "?");
  EXPECT_EQ(form.DestModel->index(position, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  form.VST1->SelectPosition(position);

  bool sourceShown = false;
  QString shownHint;
  QTimer::singleShot(0, [&] {
    shownHint = form.FormH->TntMemo1->toPlainText();
    sourceShown = !form.FormH->TntPanel2->isHidden();
    form.FormH->TntMemo1->setPlainText("Writes it");
    form.FormH->TntButton1->click();
  });
  Key(form.VST1, Qt::Key_F1);
  EXPECT_EQ(shownHint, "Stores the table");
  EXPECT_TRUE(sourceShown);
  EXPECT_EQ(form.State.Table.Languages[2].Phrases[109].Text, "Save\\Writes it");
  EXPECT_TRUE(form.State.Modified());
  EXPECT_TRUE(form.State.EditedRows.empty());

  // Cancel keeps the hint; a phrase without a hint hides the source pane.
  const tnodeinfo plain{nkPhrase, 0, 110, 0, true};
  form.VST1->SelectPosition(PositionOf(form, plain));
  QTimer::singleShot(0, [&] {
    sourceShown = !form.FormH->TntPanel2->isHidden();
    form.FormH->TntMemo1->setPlainText("ignored");
    form.FormH->TntButton2->click();
  });
  // A click on the hint column opens the dialog like F1. TntButton2 cancels it, so the phrase
  // keeps its text.
  emit form.VST1->clicked(form.DestModel->index(PositionOf(form, plain), 1));
  EXPECT_FALSE(sourceShown);
  EXPECT_EQ(form.State.Table.Languages[2].Phrases[110].Text, "Phrase 111");

  dialogs.messageAnswers = {dlg::No};
  EXPECT_TRUE(form.close());
  EXPECT_EQ(dialogs.messageTexts(), QStringList{kCloseQuestion});
}

// A tab sheet and a combo item have no hint place, so F1 opens nothing on them. F2 opens no editor
// there either, and nothing is modified.
TEST_F(EditorWindow, HintKeyOnRowsWithoutHintPlaceDoesNothing) {
  ProgramFolderFixture folder(ThreeLanguageTable());
  TFRForm form(folder.Folder());
  form.show();
  form.VST1->SelectPosition(PositionOf(form, {nkComponent, 0, 3, 0, false}));  // a tab sheet
  Key(form.VST1, Qt::Key_F1);
  form.VST1->SelectPosition(PositionOf(form, {nkComboItem, 0, 1, 0, false}));
  Key(form.VST1, Qt::Key_F1);
  Key(form.VST1, Qt::Key_F2);
  EXPECT_FALSE(form.VST1->IsEditing());
  EXPECT_FALSE(form.State.Modified());
}

// The dialog is modal: the main window is disabled and refuses to close. Its checks report in the
// same order as AddLanguage's.
TEST_F(EditorWindow, NewLanguageDialog) {
  ProgramFolderFixture folder(ThreeLanguageTable());
  TFRForm form(folder.Folder());
  form.show();
  form.Button1->click();
  ASSERT_TRUE(form.NLForm->isVisible());
  EXPECT_FALSE(form.isEnabled());
  // The main window takes no input and cannot be closed while the dialog is up.
  EXPECT_EQ(QApplication::activeModalWidget(), form.NLForm.get());
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.NLForm->windowTitle(), "New language section");
  EXPECT_GE(form.NLForm->width(), WidthShowingTitle(form.NLForm->windowTitle()));
  EXPECT_EQ(form.NLForm->ComboBox1->currentIndex(), -1);

  form.NLForm->Button2->click();
  form.NLForm->Edit1->setText("English");
  form.NLForm->Button2->click();
  form.NLForm->Edit1->setText("Latviesu");
  form.NLForm->Button2->click();
  EXPECT_EQ(dialogs.messageTexts(),
            (QStringList{"Enter language name", "Language already exsists", "Select CharSet"}));
  EXPECT_TRUE(form.NLForm->isVisible());
  EXPECT_EQ(form.State.Table.Languages.size(), 3u);

  // List position 2 gives charset 186, as the saved "%Latviesu\t186\t0" shows.
  form.NLForm->ComboBox1->setCurrentIndex(2);
  form.NLForm->Button2->click();
  EXPECT_FALSE(form.NLForm->isVisible());
  EXPECT_TRUE(form.isEnabled());
  ASSERT_EQ(form.ComboBox3->count(), 4);
  // The new language becomes destination language 3, the source stays at 0, and row 0 shows
  // language 0's caption copied in.
  EXPECT_EQ(form.ComboBox3->currentIndex(), 3);
  EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form.State.DestLanguage, 3);
  EXPECT_TRUE(form.State.Modified());
  EXPECT_EQ(form.DestModel->index(0, 2).data().toString(), "RUX6 Loader");

  // Button1 is the dialog's cancel: the language count stays at four.
  form.Button1->click();  // Cancel leaves everything as it was
  form.NLForm->Button1->click();
  EXPECT_TRUE(form.isEnabled());
  EXPECT_EQ(form.State.Table.Languages.size(), 4u);
  EXPECT_TRUE(form.btn1Click());
  EXPECT_TRUE(folder.CompsBytes().contains("\r\n%Latviesu\t186\t0\r\n"));
}

// Phrase 8 opens in a cell editor with its English text.
TEST_F(EditorWindow, InPlaceEditingCommitsOnEnterAndGrowsBothTwins) {
  ProgramFolderFixture folder(ThreeLanguageTable());
  TFRForm form(folder.Folder());
  form.show();
  const tnodeinfo operatorRow{nkPhrase, 0, 8, 0, false};
  const int position = PositionOf(form, operatorRow);
  form.VST1->SelectPosition(position);
  Key(form.VST1, Qt::Key_Return);
  ASSERT_TRUE(form.VST1->IsEditing());
  auto* editor = form.VST1->findChild<QPlainTextEdit*>("TextCellEditor");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->toPlainText(), "Signal level");

  editor->setPlainText(QString::fromUtf8("Уровень сигнала ") + QString(400, QChar(u'ж')));
  // A long text grows the edited row, and the source tree's twin row grows with it.
  EXPECT_GT(form.VST1->rowHeight(position), TLanguageView::DefaultRowHeight);
  EXPECT_EQ(form.VST2->rowHeight(position), form.VST1->rowHeight(position));
  editor->setPlainText(QString::fromUtf8("Уровень сигнала"));
  Key(editor, Qt::Key_Return);
  EXPECT_FALSE(form.VST1->IsEditing());
  EXPECT_EQ(form.State.Table.Languages[2].Phrases[8].Text, Bytes("Уровень сигнала", 2));
  // Committing with Enter shrinks both rows back to the default height.
  EXPECT_EQ(form.VST1->rowHeight(position), TLanguageView::DefaultRowHeight);
  EXPECT_EQ(form.VST2->rowHeight(position), TLanguageView::DefaultRowHeight);
  dialogs.messageAnswers = {dlg::No};
  form.close();
}

// Selection and scroll position in either tree are mirrored in the other.
TEST_F(EditorWindow, TwinsFollowEachOther) {
  ProgramFolderFixture folder(ThreeLanguageTable());
  TFRForm form(folder.Folder());
  form.show();
  form.VST2->SelectPosition(5);
  EXPECT_EQ(form.VST1->SelectedPosition(), 5);
  form.VST1->SelectPosition(9);
  EXPECT_EQ(form.VST2->SelectedPosition(), 9);
  form.VST1->verticalScrollBar()->setValue(180);
  EXPECT_EQ(form.VST2->verticalScrollBar()->value(), 180);
  form.VST2->verticalScrollBar()->setValue(18);
  EXPECT_EQ(form.VST1->verticalScrollBar()->value(), 18);

  // Filtering either tree hides the twins with it.
  form.TntEdit1->setText(QString::fromUtf8("режим"));
  EXPECT_EQ(form.SourceModel->rowCount(), 1);
  EXPECT_EQ(form.SourceModel->index(0, 2).data().toString(), "Mode");
  form.TntEdit1->setText("");
  EXPECT_EQ(form.DestModel->rowCount(), form.State.RowCount());
  form.TntEdit2->setText("MODE");
  EXPECT_EQ(form.DestModel->index(0, 2).data().toString(), QString::fromUtf8("Режим"));
  form.TntEdit2->clear();

  form.VST2->SelectPosition(0);
  // Ctrl+C copies the selected row's text in that tree's own language. VST2 shows the source, VST1
  // the destination.
  Key(form.VST2, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "RUX6 Loader");
  form.VST1->SelectPosition(PositionOf(form, {nkComponent, 0, 3, 0, false}));
  Key(form.VST1, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Журнал"));
}

TEST_F(EditorWindow, UntranslatedFilterFollowsTheDestination) {
  ProgramFolderFixture folder(ThreeLanguageTable());
  TFRForm form(folder.Folder());
  // The untranslated filter shows fewer rows for Russian. With English as the destination, every
  // row equals its source, so all rows show.
  form.chk1->click();
  const int untranslatedRussian = form.DestModel->rowCount();
  EXPECT_LT(untranslatedRussian, form.State.RowCount());
  form.ComboBox3->setCurrentIndex(0);
  form.ComboBox3Change();
  EXPECT_EQ(form.DestModel->rowCount(), form.State.RowCount());  // English equals itself
  form.chk1->click();
  EXPECT_EQ(form.DestModel->rowCount(), form.State.RowCount());
}

TEST_F(EditorWindow, MarkSetShowsItsBox) {
  // The extra file names a mark set "Review" with phrases 3 and 17.
  ProgramFolderFixture folder(ThreeLanguageTable(), "$Review\r\n#3\r\n#17\r\n");
  TFRForm form(folder.Folder());
  EXPECT_FALSE(form.CheckBox2->isHidden());
  EXPECT_EQ(form.CheckBox2->text(), "Review");
  const QModelIndex marked = form.DestModel->index(PositionOf(form, {nkPhrase, 0, 3, 0, false}), 2);
  EXPECT_EQ(marked.data(Qt::BackgroundRole).value<QColor>(), MarkedRowColour());
  form.CheckBox2->click();
  // The box filters the rows down to the two marked phrases. Phrase 17 reads "Phrase 18".
  EXPECT_EQ(form.DestModel->rowCount(), 2);
  EXPECT_EQ(form.SourceModel->index(1, 2).data().toString(), "Phrase 18");
  form.CheckBox2->click();
  EXPECT_EQ(form.DestModel->rowCount(), form.State.RowCount());
}

TEST_F(EditorWindow, OneLanguageShowsOnBothSides) {
  ProgramFolderFixture folder(CrLfLines({"%English\t0\t0", "=Form1\tMain", "$Hello"}));
  TFRForm form(folder.Folder());
  EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
  EXPECT_EQ(form.ComboBox3->currentIndex(), 0);
  // A single language is both source and destination, and its caption and phrase give two rows.
  EXPECT_EQ(form.DestModel->rowCount(), 2);
}

// RUX6_HOME wins when set. Otherwise the folder is the program's own. The variable is restored
// afterwards.
TEST(ProgramFolder, HomeVariableFirstThenTheProgramsOwnFolder) {
  const QByteArray saved = qgetenv("RUX6_HOME");
  qputenv("RUX6_HOME", "/some/home");
  EXPECT_EQ(LeProgramFolder(), "/some/home");
  qunsetenv("RUX6_HOME");
  EXPECT_EQ(LeProgramFolder(), QCoreApplication::applicationDirPath());  // the build folder is writable
  if (!saved.isNull()) qputenv("RUX6_HOME", saved);
}

TEST_F(EditorWindow, HintDialogKeys) {
  TFormH formH;
  formH.Prepare("B", "A", "old", "");
  struct Case {
    QWidget* focus;
    int key;
    int result;
  } cases[] = {{formH.TntMemo1, Qt::Key_Return, QDialog::Accepted},
               {formH.TntButton2, Qt::Key_Enter, QDialog::Accepted},
               {formH.TntMemo1, Qt::Key_Escape, QDialog::Rejected}};
  for (const auto& c : cases) {
    QTimer::singleShot(0, [&] { Key(c.focus, c.key); });
    EXPECT_EQ(formH.exec(), c.result) << c.key;
    EXPECT_EQ(formH.DestinationText(), "old");  // Enter never makes a new line
  }
}

// Saves a picture of the window when LINGVEDIT_SNAPSHOT names a file.
TEST_F(EditorWindow, Snapshot) {
  ProgramFolderFixture folder(ThreeLanguageTable("3.00"), "$Review\r\n#3\r\n#17\r\n");
  TFRForm form(folder.Folder());
  form.show();
  form.VST1->SelectPosition(2);
  CommitText(form, {nkPhrase, 0, 1, 0, false}, QString::fromUtf8("Отключено"));
  QApplication::processEvents();
  const QPixmap picture = form.grab();
  EXPECT_FALSE(picture.isNull());
  const QString path = qEnvironmentVariable("LINGVEDIT_SNAPSHOT");
  if (!path.isEmpty()) {
    picture.save(path);
    form.NLForm->show();
    QApplication::processEvents();
    form.NLForm->grab().save(QString(path).replace(".png", "-new.png"));
    form.NLForm->close();
    form.FormH->Prepare("Russian", "English", "Stores the table", "Stores the table");
    form.FormH->show();
    QApplication::processEvents();
    form.FormH->grab().save(QString(path).replace(".png", "-hint.png"));
    form.FormH->close();
    form.VST1->SelectPosition(PositionOf(form, {nkPhrase, 0, 6, 0, false}));
    form.VST1->EditSelected();
    if (auto* editor = form.VST1->findChild<QPlainTextEdit*>("TextCellEditor"))
      editor->setPlainText(QString::fromUtf8("Модуль не найден. Проверьте кабель USB и попробуйте снова; "
                                             "если модуль так и не найден, перезапустите программу."));
    QApplication::processEvents();
    form.grab().save(QString(path).replace(".png", "-edit.png"));
  }
  // The commit above left the table modified, so closing asks, and No discards the change.
  dialogs.messageAnswers = {dlg::No};
  form.close();
}

}  // namespace
