// The comps editor against the main window: the entry it adds is in the window once the
// window has loaded its table again, wherever the table is kept.
#include "MainWindowFixture.h"

#include "CompsEditorForm.h"
#include "TestFiles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <ostream>

namespace {

// The folders of one set-up: the per-user data folder, an install's data folder, the
// program file's folder.
const QStringList Places{"own", "install", "bin"};

QString PlaceFolder(const QTemporaryDir& Root, const QString& Place) {
  static const std::map<QString, QString> folders{
      {"own", "data/RUX6 Loader"}, {"install", "install/share/rux6-loader"}, {"bin", "bin"}};
  return Root.filePath(folders.at(Place)) + u'/';
}

CompsTableFolders FoldersIn(const QTemporaryDir& Root) {
  return {PlaceFolder(Root, "own"), {PlaceFolder(Root, "install")}, PlaceFolder(Root, "bin")};
}

// A table whose main-window caption names where it lies.
QByteArray TableIn(const QString& Place) {
  return QByteArray("%English\t0\t0\r\n=Form1\tTable in ") + Place.toLatin1() +
         "\r\n&Button1\tTButton\tSave\t\r\n$One\r\n$Two\r\n"
         "%Lithuanian\t186\t1\r\n=Form1\tLentele\r\n&Button1\tTButton\tIrasyti\t\r\n$Vienas\r\n$Du\r\n";
}

void Choose(QComboBox* Box, const QString& Text) {
  const int index = Box->findText(Text);
  ASSERT_GE(index, 0) << Text.toStdString();
  Box->setCurrentIndex(index);
  emit Box->activated(index);
}

TEST(CompsTableRule, TheEditorWritesTheTableReadUnlessItIsShipped) {
  QTemporaryDir root;
  struct Case {
    const char* name;
    QStringList holding;  // places that hold a comps.txt
    bool dataFolder;      // the platform knows a per-user data folder
    const char* read;     // place of the table read
    const char* edited;   // place of the file written; empty: none
  } cases[] = {
      {"no table anywhere", {}, true, "own", "own"},
      {"run in place", {"bin"}, true, "bin", "bin"},
      {"run in place beside an install", {"install", "bin"}, true, "install", "own"},
      {"installed, the user's own table", {"own", "install"}, true, "own", "own"},
      {"installed, no data folder", {"install"}, false, "install", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& place : Places) {
      QFile::remove(PlaceFolder(root, place) + "comps.txt");
      if (!c.holding.contains(place)) continue;
      QDir().mkpath(PlaceFolder(root, place));
      WriteFileBytes(PlaceFolder(root, place) + "comps.txt", TableIn(place));
    }
    CompsTableFolders folders = FoldersIn(root);
    if (!c.dataFolder) folders.UsersOwn.clear();
    const QString edited = *c.edited ? PlaceFolder(root, c.edited) + "comps.txt" : QString();
    EXPECT_EQ(folders.TableToRead(), PlaceFolder(root, c.read) + "comps.txt");
    EXPECT_EQ(folders.TableToEdit(), edited);
  }
}

// Where the table is kept: run in place (the build's copy beside the program), installed
// (the shipped table under the prefix), each with or without a table of the user's own.
struct TableSetup {
  const char* name;
  QStringList holding;  // places that hold a comps.txt at start
  QString edited;       // the place whose table takes the entries
};
void PrintTo(const TableSetup& Setup, std::ostream* Out) { *Out << Setup.name; }

class CompsEditorReload : public MainWindowTest, public ::testing::WithParamInterface<TableSetup> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    QFile::remove(PlaceFolder(home, "own") + "comps.txt");
    for (const QString& place : GetParam().holding) {
      ASSERT_TRUE(QDir().mkpath(PlaceFolder(home, place)));
      WriteFileBytes(PlaceFolder(home, place) + "comps.txt", TableIn(place));
    }
    compsFolders = FoldersIn(home);
  }

  QByteArray TableBytes(const QString& Place) const { return ReadFileBytes(PlaceFolder(home, Place) + "comps.txt"); }
};

TEST_P(CompsEditorReload, EachEntryAddedIsInTheWindowAfterItsReload) {
  std::map<QString, QByteArray> before;
  for (const QString& place : Places) before[place] = TableBytes(place);
  Start(false);
  ASSERT_TRUE(WaitUntil([this] { return form->windowTitle().startsWith("Table in "); }));
  const QString caption = form->windowTitle();

  // Wired as the program wires them.
  TCompsEditorForm editor([this] { return form->CompsEditorFiles(); }, [this] { form->Timer3->start(); });
  editor.show();
  Choose(editor.cbb1, "MESSAGE");
  editor.mmo1->setPlainText("Three");
  editor.Memo1->setPlainText("Trys");
  editor.btn1->click();
  EXPECT_TRUE(WaitUntil([] { return GetPhrase(3) == "Three"; })) << GetPhrase(3);

  // Shown again, it lists the table that now has the phrase, and adds to it.
  editor.hide();
  editor.show();
  Choose(editor.cbb1, "=Form1");
  Choose(editor.cbb2, "TButton");
  editor.edt1->setText("Button21");
  editor.mmo1->setPlainText("More texts");
  editor.Memo1->clear();
  editor.btn1->click();
  EXPECT_TRUE(WaitUntil([this] { return form->LogPage()->Button21->text() == "More texts"; }));
  EXPECT_EQ(GetPhrase(3), "Three");
  EXPECT_EQ(form->windowTitle(), caption) << "the same table, with the entries";
  EXPECT_EQ(dialogs.messageTexts(), (QStringList{"PhraseIndex: 3", "comps.txt OK", "comps.txt OK"}));

  // Only the table that took the entries changed; a shipped one is never written.
  for (const QString& place : Places) {
    SCOPED_TRACE(place.toStdString());
    const QByteArray after = TableBytes(place);
    if (place != GetParam().edited) {
      EXPECT_EQ(after, before.at(place));
      continue;
    }
    EXPECT_TRUE(after.contains("$Two\r\n$Three\r\n%Lithuanian")) << after.toStdString();
    EXPECT_TRUE(after.contains("$Du\r\n$Trys\r\n")) << after.toStdString();
    EXPECT_TRUE(after.contains("&Button1\tTButton\tSave\t\r\n&Button21\tTButton\tMore texts\t\r\n$One"))
        << after.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Setups, CompsEditorReload,
    ::testing::Values(TableSetup{"RunInPlace", {"bin"}, "bin"}, TableSetup{"RunInPlaceWithOwnTable", {"own", "bin"}, "own"},
                      TableSetup{"Installed", {"install"}, "own"},
                      TableSetup{"InstalledWithOwnTable", {"own", "install"}, "own"},
                      TableSetup{"RunInPlaceBesideAnInstall", {"install", "bin"}, "own"}),
    [](const ::testing::TestParamInfo<TableSetup>& Info) { return std::string(Info.param.name); });

}  // namespace
