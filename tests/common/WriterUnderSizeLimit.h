#pragma once
// One check for every writer of a file: under a file-size limit smaller than the new file
// it reports failure naming the file and leaves the old file whole, alone in its folder;
// it never reports success for a file it did not write whole.
#include "FileSizeLimit.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

struct FileWriterCase {
  const char* fileName;  // the file the writer replaces
  QByteArray oldBytes;   // what it held before
  // Writes the file at Path; false with Error when it could not.
  std::function<bool(const QString& Path, QString& Error)> write;
};

inline void ExpectWholeFileOrReportedFailure(const FileWriterCase& Case, rlim_t Limit) {
  SCOPED_TRACE(Case.fileName);
  QTemporaryDir freeDir, limitedDir;
  const QString freePath = freeDir.filePath(Case.fileName);
  const QString limitedPath = limitedDir.filePath(Case.fileName);
  WriteFileBytes(freePath, Case.oldBytes);
  WriteFileBytes(limitedPath, Case.oldBytes);

  QString error;
  ASSERT_TRUE(Case.write(freePath, error)) << error.toStdString();
  const QByteArray whole = ReadFileBytes(freePath);
  ASSERT_NE(whole, Case.oldBytes);
  ASSERT_LT(Case.oldBytes.size(), static_cast<qsizetype>(Limit));
  ASSERT_GT(whole.size(), static_cast<qsizetype>(Limit));

  error.clear();
  bool written = false;
  {
    FileSizeLimit limit(Limit);
    written = Case.write(limitedPath, error);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFileBytes(limitedPath), written ? whole : Case.oldBytes);
  EXPECT_TRUE(error.contains(QString::fromLatin1(Case.fileName))) << error.toStdString();
  EXPECT_EQ(QDir(limitedDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{Case.fileName});
}
