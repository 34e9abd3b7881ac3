/*
 * Shows a saved file to the user. A folder is opened directly, and a file is highlighted in the
 * desktop file manager through an asynchronous ShowItems call over D-Bus. When the bus is not
 * connected, or the call returns an error, the FolderOpener opens the file's folder instead.
 */
#include "FileManager.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

SavedFileShower::SavedFileShower(QDBusConnection Bus, FolderOpener OpenFolder)
    : bus_(std::move(Bus)), openFolder_(std::move(OpenFolder)) {}

void SavedFileShower::Show(const QString& Path) const {
  const QFileInfo info(Path);
  if (info.isDir()) {
    openFolder_(info.absoluteFilePath());
    return;
  }
  const QString folder = info.absolutePath();
  if (!bus_.isConnected()) {
    openFolder_(folder);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(FileManagerService), QString::fromLatin1(FileManagerPath),
                                                     QString::fromLatin1(FileManagerInterface), QStringLiteral("ShowItems"));
  // ShowItems takes a list of file URLs and a startup id; here the id is empty.
  call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
  // Owned by the application too, so that a reply that never comes is freed at the end.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), QCoreApplication::instance());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [watcher, folder, open = openFolder_] {
                     if (watcher->isError()) open(folder);
                     watcher->deleteLater();
                   });
}
