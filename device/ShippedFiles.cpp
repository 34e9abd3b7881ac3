/*
 * Finds the data files shipped with the programs and chooses where a program keeps its own files.
 * LocateShippedFile prefers the user's own copy, then searches ShippedDataFolders in their order.
 * CopyShippedFileIfMissing uses LocateShippedFile to seed a program folder through the atomic
 * save. RunsInstalled checks whether the prefix's data folder holds comps.txt, and
 * ChooseProgramFolder uses that answer to decide whether the binary's folder may hold the
 * program's files.
 */
#include "ShippedFiles.h"

#include "SafeSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString ShippedTable = QStringLiteral("comps.txt");

// The install's shipped-data folder seen from its binary folder ("../share"), set by the build.
QString PrefixDataFolder(const QString& BinFolder) {
  // An empty binary folder yields no folder: RunsInstalled then answers false, and
  // ShippedDataFolders drops the entry.
  if (BinFolder.isEmpty()) return {};
  return QDir::cleanPath(BinFolder + QStringLiteral("/" RUX_DATA_FROM_BINDIR "/") + QLatin1String(ShippedDataSubfolder)) +
         u'/';
}

QString UsersOwnFile(const QString& Name) {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) return {};
  const QString own = data + u'/' + QLatin1String(UserDataSubfolder) + Name;
  // A path that is not a regular file, such as a folder of that name, counts as no own copy.
  return QFileInfo(own).isFile() ? own : QString();
}
}  // namespace

QStringList ShippedDataFolders() {
  QStringList folders;
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << data + u'/' + QLatin1String(ShippedDataSubfolder);
  folders << PrefixDataFolder(QCoreApplication::applicationDirPath());
  // This drops the empty entry PrefixDataFolder gives for an empty binary folder. removeDuplicates
  // keeps the first of equal folders, so the search order holds.
  folders.removeAll(QString());
  folders.removeDuplicates();
  return folders;
}

QString LocateShippedFile(const QString& Name) {
  const QString own = UsersOwnFile(Name);
  if (!own.isEmpty()) return own;
  for (const QString& folder : ShippedDataFolders())
    if (QFileInfo(folder + Name).isFile()) return folder + Name;
  return {};
}

bool CopyShippedFileIfMissing(const QString& Folder, const QString& Name, QString* ErrorText) {
  const QString target = QDir(Folder).filePath(Name);
  // Any existing entry counts as present and is never overwritten, even a folder of that name.
  if (QFileInfo::exists(target)) return true;
  const QString shipped = LocateShippedFile(Name);
  QFile source(shipped);
  if (shipped.isEmpty() || !source.open(QIODevice::ReadOnly)) {
    if (ErrorText) *ErrorText = QStringLiteral("No shipped %1 to copy to %2").arg(Name, QDir::toNativeSeparators(Folder));
    return false;
  }
  const QByteArray bytes = source.readAll();
  if (source.error() != QFileDevice::NoError) {
    if (ErrorText) *ErrorText = QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(shipped), source.errorString());
    return false;
  }
  TSaveFailure failure;
  // The folder is created first. One failure record serves both steps, so the log text names
  // whichever step failed.
  if (CreateFolderPath(Folder, &failure) && SaveBytesAtomically(target, bytes, &failure)) return true;
  if (ErrorText) *ErrorText = SaveFailureLogText(failure);
  return false;
}

bool RunsInstalled(const QString& BinFolder) {
  const QString folder = PrefixDataFolder(BinFolder);
  return !folder.isEmpty() && QFileInfo(folder + ShippedTable).isFile();
}

QString ChooseProgramFolder(const QString& Home, const QString& BinFolder, const QString& ConfigFolder) {
  if (!Home.isEmpty()) return Home;
  if (!BinFolder.isEmpty() && QFileInfo(BinFolder).isWritable() && !RunsInstalled(BinFolder)) return BinFolder;
  QDir().mkpath(ConfigFolder);  // the first save needs it
  return ConfigFolder;
}

QString ProgramFolderOfThisProgram() {
  return ChooseProgramFolder(qEnvironmentVariable("RUX6_HOME"), QCoreApplication::applicationDirPath(),
                             QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}
