// Showing a saved file: the file manager on a bus of the test's own is asked to show the
// file selected; without one answering, the folder is opened.
#include "FileManager.h"
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

// Answers ShowItems as a file manager does, noting what it was asked to show.
class FileManagerStub : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  // Holds the URIs of the latest ShowItems call only, since each call replaces them; the tests
  // wait on calls rising above zero to know a call arrived.
  QStringList shownUris;
  int calls = 0;

 public slots:
  // Exported through ExportAllSlots, so the bus method takes the slot's name on the interface
  // given by Q_CLASSINFO; the second argument is ignored.
  void ShowItems(const QStringList& Uris, const QString&) {
    ++calls;
    shownUris = Uris;
  }
};

// A message bus of the test's own, with nothing on it that could be started on demand.
class FileManagerBus : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QProcess daemon;
  QString address;
  FileManagerStub stub;
  // Folders handed to the fallback opener that Shower gives SavedFileShower, in place of opening a
  // real folder.
  QStringList openedFolders;
  QString file;

  // Skips the test when dbus-daemon is missing, then starts a private session bus that listens on
  // a socket inside the temporary folder and allows every send and name claim.
  void SetUp() override {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty()) GTEST_SKIP() << "no dbus-daemon on this machine";
    QFile config(dir.filePath("bus.conf"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig><type>session</type><listen>unix:dir=" +
                 dir.path().toUtf8() +
                 "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    config.close();
    // --nofork keeps the daemon as this child, so terminate reaches it; --print-address=1 writes
    // its address to standard output, which is read next.
    daemon.start(program, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
    ASSERT_TRUE(daemon.waitForStarted());
    ASSERT_TRUE(WaitUntil([this] { return daemon.canReadLine() || daemon.waitForReadyRead(10); }));
    address = QString::fromUtf8(daemon.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());
    // An empty file whose name holds spaces; its folder, dir.path(), is what the fallback must
    // open.
    file = dir.filePath("2026-12-14 10.00.00 - 2026-12-14 11.00.00.rxl");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  }

  void TearDown() override {
    // The finished calls go first: each holds its connection until deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Both connections are dropped by the names given in connectToBus.
    QDBusConnection::disconnectFromBus(QStringLiteral("file manager"));
    QDBusConnection::disconnectFromBus(QStringLiteral("program"));
    // The daemon may never have started when SetUp skipped.
    if (daemon.state() != QProcess::NotRunning) {
      daemon.terminate();
      daemon.waitForFinished();
    }
  }

  // The stub object is registered before the service name is claimed, so a call that finds the
  // name also finds the object at FileManagerPath.
  void OfferFileManager() {
    QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("file manager"));
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(service.registerObject(QString::fromLatin1(FileManagerPath), &stub, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QString::fromLatin1(FileManagerService)));
  }

  SavedFileShower Shower() {
    const QDBusConnection program = QDBusConnection::connectToBus(address, QStringLiteral("program"));
    // EXPECT rather than ASSERT, since a gtest ASSERT can only stand in a function that returns
    // void.
    EXPECT_TRUE(program.isConnected());
    return SavedFileShower(program, [this](const QString& Folder) { openedFolders << Folder; });
  }
};

TEST_F(FileManagerBus, TheSavedFileIsShownSelectedByTheFileManager) {
  OfferFileManager();
  Shower().Show(file);
  ASSERT_TRUE(WaitUntil([this] { return stub.calls > 0; }));
  EXPECT_EQ(stub.shownUris, QStringList{QUrl::fromLocalFile(file).toString()});
  EXPECT_TRUE(stub.shownUris.front().startsWith("file:///"));
  // Lets any late reply handling run before checking that no fallback folder was opened.
  QCoreApplication::processEvents();
  EXPECT_TRUE(openedFolders.isEmpty());
}

// No connection owns the file manager name and the bus starts nothing on demand, so the call fails
// and the file's folder opens.
TEST_F(FileManagerBus, TheFolderOpensWhenNoFileManagerAnswers) {
  Shower().Show(file);
  ASSERT_TRUE(WaitUntil([this] { return !openedFolders.isEmpty(); }));
  EXPECT_EQ(openedFolders, QStringList{dir.path()});
}

// A connection name never connected gives a disconnected QDBusConnection; Show then opens a folder
// at once, with no waiting: a folder path opens itself and a file path opens its parent.
TEST(FileManager, AFolderOrNoBusOpensTheFolderAtOnce) {
  QTemporaryDir dir;
  QStringList opened;
  const SavedFileShower noBus(QDBusConnection(QStringLiteral("no such connection")),
                              [&opened](const QString& Folder) { opened << Folder; });
  noBus.Show(dir.path());
  noBus.Show(dir.filePath("saved.rxl"));
  EXPECT_EQ(opened, (QStringList{dir.path(), dir.path()}));
}

#include "test_file_manager.moc"
