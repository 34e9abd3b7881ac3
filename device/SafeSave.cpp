#include "SafeSave.h"

#include <QDir>
#include <QSaveFile>

namespace {
bool fail(QString* errorText, const QString& path, const QString& reason) {
  if (errorText) *errorText = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
  return false;
}
}  // namespace

bool SaveBytesAtomically(const QString& Path, const QByteArray& Bytes, QString* ErrorText) {
  // Unbuffered: a buffered QSaveFile (Qt 6.4) commits a file cut short by a full disk or a
  // size limit as if all went well, so the count of each write must be seen.
  QSaveFile file(Path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(ErrorText, Path, file.errorString());
  const qint64 written = file.write(Bytes);
  if (written != Bytes.size()) {
    file.cancelWriting();
    return fail(ErrorText, Path,
                written < 0 ? file.errorString()
                            : QStringLiteral("only %1 of %2 bytes could be written").arg(written).arg(Bytes.size()));
  }
  if (!file.commit()) return fail(ErrorText, Path, file.errorString());
  return true;
}
