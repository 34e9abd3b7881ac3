#include "ShippedFiles.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A user data folder and an installed data folder of our own, each holding the shipped
// table when asked to, seen by the program through XDG_DATA_HOME and XDG_DATA_DIRS.
class DataFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHome = qgetenv("XDG_DATA_HOME");
    savedDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", root.filePath("user").toUtf8());
    qputenv("XDG_DATA_DIRS", root.filePath("installed").toUtf8());
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", savedHome);
    Restore("XDG_DATA_DIRS", savedDirs);
  }
  static void Restore(const char* Name, const QByteArray& Value) {
    if (Value.isNull())
      qunsetenv(Name);
    else
      qputenv(Name, Value);
  }
  // Where: "user" or "installed"; Subfolder: the user's own or the shipped files' folder.
  QString Ship(const QString& Where, const QByteArray& Bytes, const char* Subfolder = ShippedDataSubfolder) {
    const QString folder = root.filePath(Where + "/" + Subfolder);
    QDir().mkpath(folder);
    WriteFileBytes(folder + "comps.txt", Bytes);
    return folder + "comps.txt";
  }

  QTemporaryDir root;
  QByteArray savedHome, savedDirs;
};

TEST_F(DataFolders, TheUsersCopyComesBeforeTheInstalledOne) {
  EXPECT_TRUE(LocateShippedFile("comps.txt").isEmpty());
  const QString installed = Ship("installed", "installed");
  EXPECT_EQ(LocateShippedFile("comps.txt"), installed);
  // Installed to ~/.local: the shipped table lands in the user's data folder, beside the
  // folder of the user's own files, not in it.
  const QString installedForUser = Ship("user", "installed for the user");
  EXPECT_EQ(LocateShippedFile("comps.txt"), installedForUser);
  const QString own = Ship("user", "user", UserDataSubfolder);
  EXPECT_EQ(LocateShippedFile("comps.txt"), own);
  EXPECT_TRUE(LocateShippedFile("other.txt").isEmpty());
}

// An install writes the shipped files only under a folder name that the user's own files
// never use, so no prefix reaches them.
TEST_F(DataFolders, TheUsersOwnFolderIsNoShippedDataFolder) {
  EXPECT_NE(QString(UserDataSubfolder).toLower(), QString(ShippedDataSubfolder).toLower());
  Ship("installed", "old install", UserDataSubfolder);
  // Only the per-user data folder holds a table of the user's own.
  EXPECT_TRUE(LocateShippedFile("comps.txt").isEmpty());
  for (const QString& folder : ShippedDataFolders())
    EXPECT_TRUE(folder.endsWith(QString("/") + ShippedDataSubfolder)) << folder.toStdString();
}

TEST_F(DataFolders, AFolderWithoutTheTableGetsACopyAndAnEditedOneIsKept) {
  Ship("installed", "shipped table\r\n");
  struct Case {
    const char* name;
    QByteArray before;  // null: no file; the folder itself is not there yet
    QByteArray after;
  } cases[] = {
      {"fresh folder", QByteArray(), "shipped table\r\n"},
      {"edited table", "edited by the user", "edited by the user"},
  };
  for (const Case& c : cases) {
    const QString folder = root.filePath(QStringLiteral("program/") + c.name);
    if (!c.before.isNull()) {
      QDir().mkpath(folder);
      WriteFileBytes(folder + "/comps.txt", c.before);
    }
    QString error;
    EXPECT_TRUE(CopyShippedFileIfMissing(folder, "comps.txt", &error)) << c.name << ": " << error.toStdString();
    EXPECT_EQ(ReadFileBytes(folder + "/comps.txt"), c.after) << c.name;
  }
}

TEST_F(DataFolders, NothingShippedLeavesTheFolderAloneAndSaysSo) {
  const QString folder = root.filePath("program");
  QString error;
  EXPECT_FALSE(CopyShippedFileIfMissing(folder, "comps.txt", &error));
  EXPECT_TRUE(error.contains("comps.txt")) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(folder));
}

// The folder rule seen from scratch folders: an install to a prefix the user may write (as
// root may write /usr/bin) still keeps its files in the configuration folder.
TEST(ProgramFolderRule, OnlyABuildRunInPlaceKeepsItsFilesBesideItself) {
  QTemporaryDir root;
  const QString build = root.filePath("build/config_tool");
  const QString bin = root.filePath("prefix/bin");
  const QString config = root.filePath("config/RUX6 Loader");
  QDir().mkpath(build);
  QDir().mkpath(bin);
  QDir().mkpath(root.filePath("prefix/share/rux6-loader"));
  WriteFileBytes(root.filePath("prefix/share/rux6-loader/comps.txt"), "shipped");
  struct Case {
    const char* name;
    QString home, binFolder, chosen;
  } cases[] = {
      {"build run in place", "", build, build},
      {"installed under a prefix it may write", "", bin, config},
      {"RUX6_HOME first, installed or not", root.filePath("home"), bin, root.filePath("home")},
  };
  EXPECT_FALSE(RunsInstalled(build));
  EXPECT_TRUE(RunsInstalled(bin));
  for (const Case& c : cases) EXPECT_EQ(ChooseProgramFolder(c.home, c.binFolder, config), c.chosen) << c.name;
  EXPECT_TRUE(QFileInfo(config).isDir()) << "made for the first save";
}

}  // namespace
