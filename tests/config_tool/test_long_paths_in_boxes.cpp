// The boxes of the main window, shown as real message boxes, show the path of a long data
// or program folder whole.
#include "DebugCommands.h"
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "RealMessageBoxes.h"
#include "TestFiles.h"
#include "TranslatableWidgets.h"

#include <QCheckBox>

namespace {

// A desktop where no folder opens, so that a box says where the logs went.
class NoFolderOpenerForm : public TForm1 {
 public:
  using TForm1::TForm1;
  // Returning false for every path is the only change; the rest of TForm1 runs as it is, so the
  // saved-logs test can capture the box that names the folder.
  bool OpenFolder(const QString&) override { return false; }
};

// Each test moves XDG_DATA_HOME to a long folder under the test's home and then restarts the form,
// so the boxes it captures name paths beneath that folder.
class LongPathBoxes : public MainWindowTest {
 protected:
  // The folder the program keeps its data in: XDG_DATA_HOME under the test's home.
  QString dataHome;

  // The boxes say what the shipped table says.
  void UseDataHome(const QString& Name) {
    // The folder is taken from the home folder, so dataHome differs for each entry of
    // LongDataFolders.
    dataHome = home.filePath(Name);
    // RUX6 Loader has to exist before comps.txt is copied into it; without a table the form would
    // show its missing-table error instead of the box under test.
    ASSERT_TRUE(QDir().mkpath(dataHome + "/RUX6 Loader"));
    QFile shipped(QStringLiteral(RUX_SHIPPED_COMPS));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    WriteFileBytes(dataHome + "/RUX6 Loader/comps.txt", shipped.readAll());
    // This is set last, and each test resets and starts the form after calling this, so only the
    // next form sees the new folder.
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
  }

  // Built with forward slashes; the tests pass it through QDir::toNativeSeparators before
  // comparing it with a box's text.
  QString LogsFolder() const { return dataHome + "/RUX6 Loader/Logs"; }
};

TEST_F(LongPathBoxes, ClosingWithoutAPlaceForTheLogsNamesTheWholePath) {
  struct Case {
    const char* name;
    bool logsPlainFile;  // else a full disk
    const char* said;    // before the path
  } cases[] = {{"Logs a plain file", true, "Could not create the folder "},
               {"a full disk", false, "Could not write the file "}};
  for (const QString& folder : LongDataFolders) {
    UseDataHome(folder);
    // A folder name without a blank cannot wrap at a space, so it is handed to
    // ExpectPathShownWhole to check it stays in one piece; a name with blanks must instead make
    // the path at least 115 characters.
    const bool singleName = !folder.contains(u' ');
    if (!singleName) {
      ASSERT_GE(dataHome.size(), 115);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + (singleName ? std::string(", a single long name") : ""));
      // Each case needs a fresh form, so that it starts from the data home and leaves no Logs
      // state from the case before.
      busy.reset();
      form.reset();
      Start(false);
      // Timer3 running means start-up is still going on; the logs folder is prepared only once it
      // has stopped.
      ASSERT_TRUE(WaitUntil([&] { return !form->Timer3->isActive(); }));
      QDir(LogsFolder()).removeRecursively();
      // With a plain file standing at the Logs path, the folder cannot be created and the box
      // reports that.
      if (c.logsPlainFile) WriteFileBytes(LogsFolder(), "not a folder");
      // 60 lines of 36 characters come to more than 2000 bytes, well beyond the 1024-byte file
      // size limit of the full-disk case, so that write has to fail.
      form->UsartLog.assign(60, "05.03.2024 09:07:01 <<+CSQ: 17,0 OK ");
      logWindow.commLog = {"05.03.2024 09:07:01\t0C1FA0"};
      MessageBoxLayout box;
      {
        RealBoxes real(dialogs);
        // RLIM_INFINITY leaves the plain-file case without a cap, so only the blocked folder can
        // cause its failure.
        FileSizeLimit limit(c.logsPlainFile ? RLIM_INFINITY : 1024);
        // The real boxes and the size limit live only in this scope, so both are gone before the
        // cleanup and the checks below.
        box = BoxShownBy([&] { form->close(); });
      }
      // The plain file is removed so that it does not block the next data folder's case.
      QFile::remove(LogsFolder());
      const QStringList lines = box.plainText.split(u'\n');
      // The box has three lines: the failure with the path, the platform's reason, and the closing
      // notice.
      ASSERT_EQ(lines.size(), 3) << box.plainText.toStdString();
      EXPECT_EQ(lines[2], "The program is closing: the log lines of this period are not saved.");
      ASSERT_TRUE(lines[0].startsWith(c.said + QDir::toNativeSeparators(LogsFolder()))) << lines[0].toStdString();
      // The path starts right after the case's text, in native separators, as the box shows it.
      const QString path = lines[0].mid(qsizetype(strlen(c.said)));
      ExpectPathShownWhole(box, path, singleName ? folder : QString());
    }
  }
}

TEST_F(LongPathBoxes, SavedLogsBoxNamesTheWholeFolder) {
  for (const QString& folder : LongDataFolders) {
    UseDataHome(folder);
    const bool singleName = !folder.contains(u' ');
    SCOPED_TRACE(singleName ? "a single long name" : "a long data folder");
    busy.reset();
    form.reset();
    Start<NoFolderOpenerForm>(false);
    ASSERT_TRUE(WaitUntil([&] { return !form->Timer3->isActive(); }));
    logWindow.commLog = {"05.03.2024 09:07:01\t0C1FA0"};
    MessageBoxLayout box;
    {
      RealBoxes real(dialogs);
      box = BoxShownBy([&] { form->TntButton4->click(); });
    }
    // The text ends with the folder and a trailing separator.
    EXPECT_EQ(box.plainText, "The log was saved to:\n" + QDir::toNativeSeparators(LogsFolder() + "/"));
    ExpectPathShownWhole(box, LogsFolder() + "/", singleName ? folder : QString());
  }
}

// The Log page's boxes about the SN/IMEI list and the debug commands name a file of the
// program folder whole; the list's own name ("SN-IMEI list 2024") never splits either.
TEST_F(LongPathBoxes, LogPageBoxesNameTheWholeFile) {
  const QString listName = QStringLiteral("SN-IMEI list 2024");
  const auto addToList = [&](TLogPage& Page) {
    Page.TntCheckBox3->setChecked(true);
    Page.TntEdit2->setText(listName);
    Page.SaveSnImeiToFile("RUX6G", "SN1", "356000000000001");
  };
  const auto loadDebugCommands = [](TLogPage& Page) { Page.LoadDebugCommands(); };
  struct Case {
    const char* name;
    QString file;                     // in the program folder
    std::optional<QByteArray> bytes;  // none: a folder in the file's place
    std::function<void(TLogPage&)> action;
    const char* said;  // before the path
    int lines;
  } cases[] = {
      {"a list that is no text", listName + ".txt", QByteArray("RUX6G\tSN0\0\t", 11), addToList,
       "ERROR: while loading ", 1},
      {"a list that cannot be read", listName + ".txt", std::nullopt, addToList, "The file could not be read: ", 2},
      {"debug commands that cannot be read", QString::fromLatin1(DebugCommandFileName), std::nullopt,
       loadDebugCommands, "The file could not be read: ", 2},
  };
  for (const QString& folder : LongDataFolders) {
    UseDataHome(folder);
    const QString programFolder = dataHome + "/RUX6 Loader/my-tools 2024";
    // The program folder path must be at least 115 characters long.
    ASSERT_GE(programFolder.size(), 115);
    ASSERT_TRUE(QDir().mkpath(programFolder));
    // RUX6_HOME makes the started form use this folder as its program folder, where both the list
    // file and the debug commands file are looked up.
    qputenv("RUX6_HOME", programFolder.toUtf8());
    // This is the same code the layout tests use for service mode, so the Log page and its buttons
    // exist.
    WriteFileBytes(programFolder + "/Settings.ini", "[Settings]\nCode=48061\n");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + std::string(NameWiderThanABox(folder).isEmpty() ? "" : ", a single long name"));
      busy.reset();
      form.reset();
      Start(false);
      ASSERT_TRUE(WaitUntil([&] { return !form->Timer3->isActive(); }));
      const QString path = programFolder + u'/' + c.file;
      // Either the file gets the case's bytes, or a folder takes the file's place so that reading
      // it fails.
      if (c.bytes)
        WriteFileBytes(path, *c.bytes);
      else
        ASSERT_TRUE(QDir().mkpath(path));
      MessageBoxLayout box;
      {
        RealBoxes real(dialogs);
        box = BoxShownBy([&] { c.action(*form->LogPage()); });
      }
      // The path holds either a folder or a file, so both removals are needed before the next
      // case.
      QDir(path).removeRecursively();
      QFile::remove(path);
      const QStringList lines = box.plainText.split(u'\n');
      ASSERT_EQ(lines.size(), c.lines) << box.plainText.toStdString();
      EXPECT_EQ(lines[0], c.said + QDir::toNativeSeparators(path));
      ExpectPathShownWhole(box, path, NameWiderThanABox(folder));
    }
  }
}

}  // namespace
