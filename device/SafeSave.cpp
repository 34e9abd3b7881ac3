#include "SafeSave.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace {
QString PlatformReason(std::errc Code) { return QString::fromLocal8Bit(std::make_error_code(Code).message()); }

bool Fail(TSaveFailure* Failure, TSaveStep Step, const QString& Path, const QString& Reason) {
  if (Failure) *Failure = {Step, QDir::toNativeSeparators(Path), Reason};
  return false;
}
}  // namespace

bool SaveBytesAtomically(const QString& Path, const QByteArray& Bytes, TSaveFailure* Failure) {
  // Unbuffered: a buffered QSaveFile (Qt 6.4) commits a file cut short by a full disk or a
  // size limit as if all went well, so the count of each write must be seen. A short
  // write is followed by another, whose failure gives the platform's reason.
  QSaveFile file(Path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return Fail(Failure, TSaveStep::Write, Path, file.errorString());
  for (qint64 done = 0; done < Bytes.size();) {
    const qint64 written = file.write(Bytes.constData() + done, Bytes.size() - done);
    if (written <= 0) {
      // Nothing written without an error: the platform's words for a full disk.
      const QString reason = written < 0 ? file.errorString() : PlatformReason(std::errc::no_space_on_device);
      file.cancelWriting();
      return Fail(Failure, TSaveStep::Write, Path, reason);
    }
    done += written;
  }
  if (!file.commit()) return Fail(Failure, TSaveStep::Write, Path, file.errorString());
  return true;
}

bool CreateFolderPath(const QString& Folder, TSaveFailure* Failure) {
  std::error_code failure;
  const std::filesystem::path path = QFile::encodeName(QDir::cleanPath(Folder)).toStdString();
  std::filesystem::create_directories(path, failure);
  if (!failure && std::filesystem::is_directory(path, failure)) return true;
  const QString reason =
      failure ? QString::fromLocal8Bit(failure.message()) : PlatformReason(std::errc::not_a_directory);
  return Fail(Failure, TSaveStep::CreateFolder, Folder, reason);
}

QString SaveFailureLogText(const TSaveFailure& Failure) {
  const QLatin1String what(Failure.Step == TSaveStep::CreateFolder ? "Cannot create the folder" : "Cannot write");
  return QStringLiteral("%1 %2: %3").arg(what, Failure.Path, Failure.Reason);
}
