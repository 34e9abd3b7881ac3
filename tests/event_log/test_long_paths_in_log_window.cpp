// The event-log window's boxes about a saved log it reopens, shown as real message boxes,
// name the file whole however long its folder: "RUX6 Loader", "my-logs 2024" and the
// period's "9_5 - 2024_3_12" never split.
#include "test_logwindow_support.h"

#include "AppSettings.h"
#include "EncryptedStrings.h"
#include "RealMessageBoxes.h"
#include "TestFiles.h"

#include <QDir>

#include <optional>
#include <string>
#include <vector>

namespace {

QByteArray Cipher(const std::vector<std::string>& Lines, const std::string& Passphrase) {
  QByteArray cipher;
  Rc4EncryptStream(StringsToText(Lines), cipher, Passphrase);
  return cipher;
}

// Record lines; the one at EmptyLine, from 1, holds no record.
std::vector<std::string> RecordLines(int Count, int EmptyLine = 0) {
  std::vector<std::string> lines;
  for (int n = 1; n <= Count; ++n)
    lines.push_back("12.03.2024 09:05:07\t" + std::string(n == EmptyLine ? "" : "0C1FA0B0C0"));
  return lines;
}

using LongPathLogWindow = LogWindowTest;

TEST_F(LongPathLogWindow, BoxesAboutAReopenedFileNameTheWholeFile) {
  struct Case {
    const char* name;
    std::optional<QByteArray> bytes;  // none: a folder in the file's place
    const char* says;                 // on the lines after the path
  } cases[] = {
      {"a damaged file", Cipher(RecordLines(10), LogPassphrase()).chopped(1),
       "The file is damaged. Whole lines read: 9\n"},
      {"a file read whole with a line that is no record", Cipher(RecordLines(10, 3), LogPassphrase()),
       "Lines that are not log records, skipped: 1\n"},
      {"a file of another passphrase", Cipher(RecordLines(10), "another passphrase"), "another log passphrase"},
      {"a folder in the file's place", std::nullopt, "The file could not be read: "},
  };
  readRealFiles = true;
  Open(true);
  window->show();
  for (const QString& folder : LongDataFolders) {
    const QString logs = MadeLongLogsFolder(home.filePath(folder));
    ASSERT_GE(logs.size(), 115);
    ASSERT_TRUE(QDir(logs).exists());
    const QString file = logs + "/2024_3_12 9_5 - 2024_3_12 9_6_comm.rxl";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + std::string(NameWiderThanABox(folder).isEmpty() ? "" : ", a single long name"));
      if (c.bytes)
        WriteFileBytes(file, *c.bytes);
      else
        ASSERT_TRUE(QDir().mkpath(file));
      chosenFiles = {file};
      MessageBoxLayout box;
      {
        RealBoxes real(dialogs);
        box = BoxShownBy([&] { window->FlatButton1Click(); });
      }
      QDir(file).removeRecursively();
      QFile::remove(file);
      const QString plainFile = QDir::toNativeSeparators(file);
      EXPECT_TRUE(box.plainText.startsWith(plainFile + u'\n')) << box.plainText.toStdString();
      EXPECT_TRUE(box.plainText.mid(plainFile.size()).contains(QString::fromUtf8(c.says)))
          << box.plainText.toStdString();
      ExpectPathShownWhole(box, file, NameWiderThanABox(folder));
    }
  }
}

}  // namespace
