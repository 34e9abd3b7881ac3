#include "SafeSave.h"

#include <QDir>
#include <QSaveFile>

namespace {
bool fail(QString* errorText, QString* reasonOut, const QString& path, const QString& reason) {
  if (errorText) *errorText = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
  if (reasonOut) *reasonOut = reason;
  return false;
}
}  // namespace

bool SaveBytesAtomically(const QString& Path, const QByteArray& Bytes, QString* ErrorText, QString* Reason) {
  // Unbuffered: a buffered QSaveFile (Qt 6.4) commits a file cut short by a full disk or a
  // size limit as if all went well, so the count of each write must be seen. A short
  // write is followed by another, whose failure gives the platform's reason.
  QSaveFile file(Path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(ErrorText, Reason, Path, file.errorString());
  for (qint64 done = 0; done < Bytes.size();) {
    const qint64 written = file.write(Bytes.constData() + done, Bytes.size() - done);
    if (written <= 0) {
      const QString reason = written < 0 ? file.errorString() : QStringLiteral("nothing more could be written");
      file.cancelWriting();
      return fail(ErrorText, Reason, Path, reason);
    }
    done += written;
  }
  if (!file.commit()) return fail(ErrorText, Reason, Path, file.errorString());
  return true;
}
