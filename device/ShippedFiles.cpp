#include "ShippedFiles.h"

#include "SafeSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString DataSubfolder = QStringLiteral("RUX6 Loader/");

const QString ShippedTable = QStringLiteral("comps.txt");

// The install's data folder seen from its binary folder ("../share"), set by the build.
QString PrefixDataFile(const QString& BinFolder, const QString& Name) {
  if (BinFolder.isEmpty()) return {};
  return QDir::cleanPath(BinFolder + QStringLiteral("/" RUX_DATA_FROM_BINDIR "/") + DataSubfolder + Name);
}

QString PrefixDataFile(const QString& Name) { return PrefixDataFile(QCoreApplication::applicationDirPath(), Name); }
}  // namespace

QString LocateShippedFile(const QString& Name) {
  const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, DataSubfolder + Name);
  if (!found.isEmpty()) return found;
  const QString prefixed = PrefixDataFile(Name);
  return !prefixed.isEmpty() && QFileInfo(prefixed).isFile() ? prefixed : QString();
}

bool CopyShippedFileIfMissing(const QString& Folder, const QString& Name, QString* ErrorText) {
  const QString target = QDir(Folder).filePath(Name);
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
  if (CreateFolderPath(Folder, &failure) && SaveBytesAtomically(target, bytes, &failure)) return true;
  if (ErrorText) *ErrorText = SaveFailureLogText(failure);
  return false;
}

bool RunsInstalled(const QString& BinFolder) {
  const QString table = PrefixDataFile(BinFolder, ShippedTable);
  return !table.isEmpty() && QFileInfo(table).isFile();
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
