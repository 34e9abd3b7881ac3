// The period logs' boxes, shown as real message boxes, show the path of a long data folder
// whole.
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "MessageBoxLayout.h"
#include "QtDialogs.h"
#include "TestFiles.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A desktop where no folder opens, so that a box says where the logs went.
class NoFolderOpenerForm : public TForm1 {
 public:
  using TForm1::TForm1;
  bool OpenFolder(const QString&) override { return false; }
};

// The boxes go to Qt's message boxes while one lives.
class RealBoxes {
 public:
  explicit RealBoxes(Dialogs& Scripted) : scripted_(Scripted) { SetAppDialogs(&real_); }
  ~RealBoxes() { SetAppDialogs(&scripted_); }
  RealBoxes(const RealBoxes&) = delete;
  RealBoxes& operator=(const RealBoxes&) = delete;

 private:
  Dialogs& scripted_;
  QtDialogs real_;
};

// What the box the action brings up shows; the box is answered with OK. The action may
// pump events before its box comes: the box is waited for.
MessageBoxLayout BoxShownBy(const std::function<void()>& Action) {
  MessageBoxLayout laidOut;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!shown) return;
    watch.stop();
    laidOut = LayoutOf(*shown);
    shown->button(QMessageBox::Ok)->click();
  });
  watch.start(5);
  Action();
  return laidOut;
}

class LongPathBoxes : public MainWindowTest {
 protected:
  // The folder the program keeps its data in: XDG_DATA_HOME under the test's home.
  QString dataHome;

  // The boxes say what the shipped table says.
  void UseDataHome(const QString& Name) {
    dataHome = home.filePath(Name);
    ASSERT_TRUE(QDir().mkpath(dataHome + "/RUX6 Loader"));
    QFile shipped(QStringLiteral(RUX_SHIPPED_COMPS));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    WriteFileBytes(dataHome + "/RUX6 Loader/comps.txt", shipped.readAll());
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
  }

  QString LogsFolder() const { return dataHome + "/RUX6 Loader/Logs"; }
};

// A data folder of 115 characters, with blanks and hyphens in its name; one single name
// wider than any box.
const QString LongDataFolders[] = {
    QStringLiteral("users' data - RUX6 Loader and other alarm communicator tools - kept on the second disk"),
    QStringLiteral("data_folder_whose_single_name_is_wider_than_any_message_box_").repeated(3),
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
    const bool singleName = !folder.contains(u' ');
    if (!singleName) {
      ASSERT_GE(dataHome.size(), 115);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + (singleName ? std::string(", a single long name") : ""));
      busy.reset();
      form.reset();
      Start(false);
      ASSERT_TRUE(WaitUntil([&] { return !form->Timer3->isActive(); }));
      QDir(LogsFolder()).removeRecursively();
      if (c.logsPlainFile) WriteFileBytes(LogsFolder(), "not a folder");
      form->UsartLog.assign(60, "05.03.2024 09:07:01 <<+CSQ: 17,0 OK ");
      logWindow.commLog = {"05.03.2024 09:07:01\t0C1FA0"};
      MessageBoxLayout box;
      {
        RealBoxes real(dialogs);
        FileSizeLimit limit(c.logsPlainFile ? RLIM_INFINITY : 1024);
        box = BoxShownBy([&] { form->close(); });
      }
      QFile::remove(LogsFolder());
      const QStringList lines = box.plainText.split(u'\n');
      ASSERT_EQ(lines.size(), 3) << box.plainText.toStdString();
      EXPECT_EQ(lines[2], "The program is closing: the log lines of this period are not saved.");
      ASSERT_TRUE(lines[0].startsWith(c.said + QDir::toNativeSeparators(LogsFolder()))) << lines[0].toStdString();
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
    EXPECT_EQ(box.plainText, "The log was saved to:\n" + QDir::toNativeSeparators(LogsFolder() + "/"));
    ExpectPathShownWhole(box, LogsFolder() + "/", singleName ? folder : QString());
  }
}

}  // namespace
