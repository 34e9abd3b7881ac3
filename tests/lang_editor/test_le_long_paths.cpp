// The editor's boxes that name its table's folder or file, shown as real message boxes,
// name it whole however long the program folder: "RUX6 Loader" and "my-tools 2024" never
// split.
#include "LeFixtures.h"
#include "Lvredit.h"
#include "RealMessageBoxes.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

namespace {

// Opens the editor on Folder.
void OpenTable(const QString& Folder) { TFRForm form(Folder); }

// Saves the table of Folder while a file stands in the folder's place.
void SaveTableWithoutItsFolder(const QString& Folder) {
  TFRForm form(Folder);
  const QString away = Folder + " (away)";
  ASSERT_TRUE(QDir().rename(Folder, away));
  WriteFileBytes(Folder, "a file, not a folder");
  form.btn1->click();
  ASSERT_TRUE(QFile::remove(Folder));
  ASSERT_TRUE(QDir().rename(away, Folder));
}

TEST(EditorLongPaths, BoxesNameTheWholeFolderOrFile) {
  ScriptedDialogs dialogs;
  QTemporaryDir root;
  struct Case {
    const char* name;
    bool withTable;
    std::function<void(const QString&)> action;
    const char* before;  // the path
    const char* file;    // of the path, in the folder; empty: the folder itself
    const char* after;
  } cases[] = {
      {"a table not found", false, OpenTable, "Not found comps.txt\nFolder: ", "", ""},
      {"a table that cannot be saved", true, SaveTableWithoutItsFolder, "Cannot create file \"", "/comps.txt",
       "\". "},
  };
  for (const QString& longFolder : LongDataFolders) {
    const QString folder = QDir(root.path()).filePath(longFolder) + "/RUX6 Loader/my-tools 2024";
    ASSERT_GE(folder.size(), 115);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + std::string(NameWiderThanABox(longFolder).isEmpty() ? "" : ", a single long name"));
      ASSERT_TRUE(QDir().mkpath(folder));
      if (c.withTable) WriteFileBytes(folder + "/comps.txt", ThreeLanguageTable());
      MessageBoxLayout box;
      {
        RealBoxes real(dialogs);
        box = BoxShownBy([&] { c.action(folder); });
      }
      ASSERT_TRUE(QDir(folder).removeRecursively());
      const QString path = folder + QString::fromLatin1(c.file);
      EXPECT_TRUE(box.plainText.startsWith(c.before + QDir::toNativeSeparators(path) + c.after))
          << box.plainText.toStdString();
      ExpectPathShownWhole(box, path, NameWiderThanABox(longFolder));
    }
  }
}

}  // namespace
