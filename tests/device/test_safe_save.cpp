/*
 * Checks the save helpers against real scratch folders: SaveBytesAtomically either replaces a
 * file's whole contents or, on failure, leaves the old bytes and fills a TSaveFailure with step,
 * native path and reason; CreateFolderPath makes nested folders, succeeds again when they exist,
 * and reports a CreateFolder failure otherwise.
 */
#include "FileSizeLimit.h"
#include "SafeSave.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SaveBytesAtomically, ReplacesTheFileWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.txt");
  ASSERT_TRUE(SaveBytesAtomically(path, "old"));
  TSaveFailure failure;
  ASSERT_TRUE(SaveBytesAtomically(path, QByteArray(5000, 'n'), &failure)) << failure.Reason.toStdString();
  EXPECT_EQ(ReadFileBytes(path), QByteArray(5000, 'n'));
}

// A failure gives its step, the path and the platform's reason alone: the windows word it.
TEST(SaveBytesAtomically, AShortWriteKeepsTheOldFileAndSaysWhy) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.txt");
  ASSERT_TRUE(SaveBytesAtomically(path, "the old contents"));
  TSaveFailure failure;
  {
    FileSizeLimit limit(64);
    EXPECT_FALSE(SaveBytesAtomically(path, QByteArray(1000, 'n'), &failure));
  }
  EXPECT_EQ(ReadFileBytes(path), QByteArray("the old contents"));
  EXPECT_EQ(failure.Step, TSaveStep::Write);
  // The reported path is the one asked for, in the platform's separators.
  EXPECT_EQ(failure.Path, QDir::toNativeSeparators(path));
  EXPECT_EQ(failure.Reason, "File too large");
}

TEST(SaveBytesAtomically, AMissingFolderFails) {
  QTemporaryDir dir;
  TSaveFailure failure;
  EXPECT_FALSE(SaveBytesAtomically(dir.filePath("no/such/folder/a.txt"), "x", &failure));
  EXPECT_EQ(failure.Step, TSaveStep::Write);
  EXPECT_FALSE(failure.Reason.isEmpty());
}

TEST(CreateFolderPath, MakesEveryMissingFolderOrSaysWhyNot) {
  QTemporaryDir dir;
  EXPECT_TRUE(CreateFolderPath(dir.filePath("a/b/c")));
  EXPECT_TRUE(QFileInfo(dir.filePath("a/b/c")).isDir());
  EXPECT_TRUE(CreateFolderPath(dir.filePath("a/b/c")));  // already there
  WriteFileBytes(dir.filePath("file"), "x");
  // Both the existing plain file and a path beneath it must fail, each reporting its own path.
  for (const char* folder : {"file", "file/below"}) {
    TSaveFailure failure;
    EXPECT_FALSE(CreateFolderPath(dir.filePath(folder), &failure)) << folder;
    EXPECT_EQ(failure.Step, TSaveStep::CreateFolder) << folder;
    EXPECT_EQ(failure.Path, QDir::toNativeSeparators(dir.filePath(folder))) << folder;
    EXPECT_FALSE(failure.Reason.isEmpty()) << folder;
  }
}

}  // namespace
