/*
 * Keeps one running copy per user and program key. The first copy holds a lock file and listens on
 * a local socket with the same name. A later copy finds the lock held, connects to that socket and
 * sends a line, which makes the first copy emit Activated. The constructor decides the role once.
 * ActivateRunning is meant for the copy that is not primary, and the lock stays held for as long
 * as this object lives.
 */
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QWidget>

#include <unistd.h>

namespace {
const QByteArray ActivateMessage = "activate\n";
}

SingleInstance::SingleInstance(const QString& Key, QObject* parent) : QObject(parent) {
  // The name joins the user id with the first 16 hex digits of the key's SHA-1, so different users
  // or different program files get different lock and socket names.
  QByteArray digest = QCryptographicHash::hash(Key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  name_ = QStringLiteral("rux6loader-%1-%2").arg(getuid()).arg(QString::fromLatin1(digest));
  lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(name_ + QStringLiteral(".lock")));
  // A stale time of 0 turns off the test that judges a lock stale by its age.
  lock_->setStaleLockTime(0);
  // tryLock(0) tries once without waiting. On failure another copy holds the lock, and this object
  // stays a client with no server.
  primary_ = lock_->tryLock(0);
  if (!primary_) return;

  // The lock is ours, so a socket left behind by a crashed copy can go.
  QLocalServer::removeServer(ServerName());
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->listen(ServerName());
  connect(server_, &QLocalServer::newConnection, this, [this] {
    // Drains every pending connection. Each socket deletes itself once it is disconnected.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // Any chunk holding the message without its newline counts as a request. The copy is
        // disconnected after its first chunk, whatever that chunk held.
        if (socket->readAll().contains(ActivateMessage.trimmed())) emit Activated();
        socket->disconnectFromServer();
      });
    }
  });
}

SingleInstance::~SingleInstance() {
  // close stops the listening. The lock is released when lock_ is destroyed with this object.
  if (server_) server_->close();
}

QString SingleInstance::ServerName() const { return name_; }

bool SingleInstance::ActivateRunning(int TimeoutMs) {
  QDeadlineTimer deadline(TimeoutMs);
  // The running copy may still be on its way to listening.
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    // Each try waits up to 200 ms to connect and then 50 ms before the next try, so 2000 ms allows
    // about eight tries when every connect times out. The first connection ends the loop, and the
    // result is whether the write finished within 500 ms.
    if (socket.waitForConnected(200)) {
      socket.write(ActivateMessage);
      bool sent = socket.waitForBytesWritten(500);
      socket.disconnectFromServer();
      return sent;
    }
    QThread::msleep(50);
  }
  return false;
}

QString SingleInstance::KeyOfProgram() {
  // Resolving links gives several links to one file the same key. The result is empty when the
  // file cannot be found.
  return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

void RaiseWindow(QWidget* Window) {
  if (!Window) return;
  // A minimised window is restored first, so that it is then raised and given focus in its normal
  // state.
  if (Window->isMinimized()) Window->showNormal();
  Window->show();
  Window->raise();
  Window->activateWindow();
}
