#include "EncryptedStrings.h"

#include "Rc4.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <span>

namespace {
// Far beyond any period log; a larger file is refused rather than read into memory.
constexpr qint64 MaxLogFileBytes = qint64(1) << 30;

void SetError(QString* ErrorText, const QString& Text) {
  if (ErrorText) *ErrorText = Text;
}

QString Shown(const QString& FileName) { return QDir::toNativeSeparators(FileName); }

std::span<uint8_t> Bytes(QByteArray& Data) {
  return {reinterpret_cast<uint8_t*>(Data.data()), static_cast<size_t>(Data.size())};
}

void Wipe(QByteArray& Data) {
  volatile char* bytes = Data.data();
  for (qsizetype n = 0; n < Data.size(); ++n) bytes[n] = 0;
}

bool LooksLikeSavedText(const QByteArray& Text) {
  if (Text.isEmpty()) return true;
  return Text.endsWith("\r\n") && !Text.contains('\0');
}
}  // namespace

QByteArray LogKeyFromPassphrase(const std::string& Passphrase) {
  return QCryptographicHash::hash(QByteArrayView(Passphrase.data(), static_cast<qsizetype>(Passphrase.size())),
                                  QCryptographicHash::Sha1);
}

QByteArray StringsToText(const std::vector<std::string>& Lines) {
  QByteArray text;
  qsizetype size = 0;
  for (const std::string& line : Lines) size += static_cast<qsizetype>(line.size()) + 2;
  text.reserve(size);
  for (const std::string& line : Lines) {
    text.append(line.data(), static_cast<qsizetype>(line.size()));
    text.append("\r\n", 2);
  }
  return text;
}

std::vector<std::string> TextToStrings(const QByteArray& Text) {
  std::vector<std::string> lines;
  const char* p = Text.constData();
  const char* end = p + Text.size();
  while (p < end) {
    const char* start = p;
    while (p < end && *p != '\r' && *p != '\n') ++p;
    lines.emplace_back(start, p);
    if (p == end) break;
    if (*p++ == '\r' && p < end && *p == '\n') ++p;
  }
  return lines;
}

bool Rc4EncryptStream(const QByteArray& Source, QByteArray& Destination, const std::string& Passphrase) {
  QByteArray key = LogKeyFromPassphrase(Passphrase);
  Destination = Source;
  Destination.detach();
  {
    Rc4 cipher(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key.constData()),
                                        static_cast<size_t>(key.size())));
    cipher.ApplyBlocks(Bytes(Destination));
  }
  Wipe(key);
  return true;
}

bool DecryptLogStream(const QByteArray& Source, QByteArray& Destination, const std::string& Passphrase) {
  return Rc4EncryptStream(Source, Destination, Passphrase);
}

bool StringsFromEncryptedBytes(const QByteArray& Cipher, const std::string& Passphrase,
                               std::vector<std::string>& Lines, QString* ErrorText) {
  QByteArray text;
  DecryptLogStream(Cipher, text, Passphrase);
  if (!LooksLikeSavedText(text)) {
    SetError(ErrorText, QStringLiteral("The log could not be deciphered: it was saved with another log passphrase, "
                                       "or the file is damaged."));
    return false;
  }
  Lines = TextToStrings(text);
  return true;
}

bool SaveEncryptedStrings(const QString& FileName, const std::string& Passphrase,
                          const std::vector<std::string>& Lines, QString* ErrorText) {
  const QString folder = QFileInfo(FileName).absolutePath();
  if (!QDir().mkpath(folder)) {
    SetError(ErrorText, QStringLiteral("Could not create the folder %1.").arg(Shown(folder)));
    return false;
  }
  QByteArray cipher;
  Rc4EncryptStream(StringsToText(Lines), cipher, Passphrase);
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(cipher) != cipher.size() || !file.commit()) {
    SetError(ErrorText, QStringLiteral("Could not write %1: %2").arg(Shown(FileName), file.errorString()));
    return false;
  }
  return true;
}

bool LoadEncryptedStrings(const QString& FileName, const std::string& Passphrase, std::vector<std::string>& Lines,
                          QString* ErrorText) {
  QFile file(FileName);
  if (!file.exists()) {
    SetError(ErrorText, QStringLiteral("The file %1 does not exist.").arg(Shown(FileName)));
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(ErrorText, QStringLiteral("Could not read %1: %2").arg(Shown(FileName), file.errorString()));
    return false;
  }
  if (file.size() > MaxLogFileBytes) {
    SetError(ErrorText, QStringLiteral("%1 is too large to be a saved log.").arg(Shown(FileName)));
    return false;
  }
  const QByteArray cipher = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    SetError(ErrorText, QStringLiteral("Could not read %1: %2").arg(Shown(FileName), file.errorString()));
    return false;
  }
  QString error;
  if (!StringsFromEncryptedBytes(cipher, Passphrase, Lines, &error)) {
    SetError(ErrorText, QStringLiteral("%1: %2").arg(Shown(FileName), error));
    return false;
  }
  return true;
}
