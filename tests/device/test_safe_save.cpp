#include "FileSizeLimit.h"
#include "SafeSave.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SaveBytesAtomically, ReplacesTheFileWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.txt");
  ASSERT_TRUE(SaveBytesAtomically(path, "old"));
  QString error;
  ASSERT_TRUE(SaveBytesAtomically(path, QByteArray(5000, 'n'), &error)) << error.toStdString();
  EXPECT_EQ(ReadFileBytes(path), QByteArray(5000, 'n'));
  EXPECT_TRUE(error.isEmpty());
}

TEST(SaveBytesAtomically, AShortWriteKeepsTheOldFileAndSaysWhy) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.txt");
  ASSERT_TRUE(SaveBytesAtomically(path, "the old contents"));
  QString error;
  {
    FileSizeLimit limit(64);
    EXPECT_FALSE(SaveBytesAtomically(path, QByteArray(1000, 'n'), &error));
  }
  EXPECT_EQ(ReadFileBytes(path), QByteArray("the old contents"));
  EXPECT_TRUE(error.contains("a.txt")) << error.toStdString();
  EXPECT_TRUE(error.contains("File too large")) << error.toStdString();  // the platform's reason
}

TEST(SaveBytesAtomically, AMissingFolderFails) {
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(SaveBytesAtomically(dir.filePath("no/such/folder/a.txt"), "x", &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
