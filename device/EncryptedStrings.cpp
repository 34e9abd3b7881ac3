#include "EncryptedStrings.h"

#include "Rc4.h"
#include "SafeSave.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <span>
#include <string_view>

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// H:mm:ss somewhere in the line: the time stamp every period log starts with.
bool HoldsTimeOfDay(std::string_view Line) {
  constexpr std::string_view Shape = "0:00:00";
  for (size_t at = 0; at + Shape.size() <= Line.size(); ++at) {
    bool fits = true;
    for (size_t n = 0; n < Shape.size() && fits; ++n)
      fits = Shape[n] == ':' ? Line[at + n] == ':' : IsDigit(Line[at + n]);
    if (fits) return true;
  }
  return false;
}

QString DamageReason(size_t LineNumber, bool CutShort) {
  return CutShort ? QStringLiteral("it ends inside line %1").arg(LineNumber)
                  : QStringLiteral("it cannot be read from line %1 on").arg(LineNumber);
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

namespace {
// Where the line that starts at Start ends, and where the next one starts; nullopt when
// the text breaks off inside the line.
struct TLineEnd {
  size_t Stop, Next;
};

// The first NUL, CR or LF at or after From; one pass, where find_first_of searches its
// set of characters once for every byte.
size_t FindBreak(std::string_view Text, size_t From) {
  for (size_t i = From; i < Text.size(); ++i)
    if (Text[i] == '\r' || Text[i] == '\n' || Text[i] == '\0') return i;
  return std::string_view::npos;
}

bool CrLfAt(std::string_view Text, size_t At) { return Text.substr(At, 2) == "\r\n"; }

std::optional<TLineEnd> LineEnd(std::string_view Text, size_t Start, bool CrLfOnly) {
  const size_t stop = FindBreak(Text, Start);
  if (stop == std::string_view::npos || Text[stop] == '\0') return std::nullopt;
  if (CrLfAt(Text, stop)) return TLineEnd{stop, stop + 2};
  if (CrLfOnly) return std::nullopt;
  return TLineEnd{stop, stop + 1};
}
}  // namespace

TLoadedStrings StringsFromText(const QByteArray& Text) {
  TLoadedStrings loaded;
  const std::string_view text(Text.constData(), static_cast<size_t>(Text.size()));
  const size_t firstStop = FindBreak(text, 0);
  if (!text.empty() && !HoldsTimeOfDay(text.substr(0, firstStop))) {
    loaded.Status = TLoadStatus::WrongPassphrase;
    loaded.Reason = QStringLiteral("it was saved with another log passphrase, or it is no period log");
    return loaded;
  }
  // This program ends every line with CR LF; a file that does so from its first line on
  // is damaged where a lone CR or LF appears. Other writers' lone CR or LF end lines.
  const bool crLfOnly = firstStop != std::string_view::npos && CrLfAt(text, firstStop);
  size_t start = 0;
  while (start < text.size()) {
    const std::optional<TLineEnd> end = LineEnd(text, start, crLfOnly);
    if (!end) {
      const size_t stop = FindBreak(text, start);
      const bool cutShort = stop == std::string_view::npos || (text[stop] == '\r' && stop + 1 == text.size());
      loaded.Status = TLoadStatus::Damaged;
      loaded.Reason = DamageReason(loaded.Lines.size() + 1, cutShort);
      break;
    }
    loaded.Lines.emplace_back(text.substr(start, end->Stop - start));
    start = end->Next;
  }
  return loaded;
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

TLoadedStrings StringsFromEncryptedBytes(const QByteArray& Cipher, const std::string& Passphrase) {
  QByteArray text;
  DecryptLogStream(Cipher, text, Passphrase);
  return StringsFromText(text);
}

bool SaveEncryptedStrings(const QString& FileName, const std::string& Passphrase,
                          const std::vector<std::string>& Lines, QString* ErrorText) {
  const QString folder = QFileInfo(FileName).absolutePath();
  if (!QDir().mkpath(folder)) {
    SetError(ErrorText, QStringLiteral("Cannot create the folder %1.").arg(Shown(folder)));
    return false;
  }
  QByteArray cipher;
  Rc4EncryptStream(StringsToText(Lines), cipher, Passphrase);
  return SaveBytesAtomically(FileName, cipher, ErrorText);
}

namespace {
TLoadedStrings CannotOpen(const QString& Reason) {
  TLoadedStrings loaded;
  loaded.Status = TLoadStatus::CannotOpen;
  loaded.Reason = Reason;
  return loaded;
}
}  // namespace

TLoadedStrings LoadEncryptedStrings(const QString& FileName, const std::string& Passphrase) {
  QFile file(FileName);
  if (!file.exists()) return CannotOpen(QStringLiteral("the file does not exist"));
  if (!file.open(QIODevice::ReadOnly)) return CannotOpen(file.errorString());
  if (file.size() > MaxLogFileBytes) return CannotOpen(QStringLiteral("it is too large to be a period log"));
  const QByteArray cipher = file.readAll();
  if (file.error() != QFileDevice::NoError) return CannotOpen(file.errorString());
  return StringsFromEncryptedBytes(cipher, Passphrase);
}

QString LoadedStringsMessage(const QString& FileName, const TLoadedStrings& Loaded) {
  const QString shown = Shown(FileName);
  switch (Loaded.Status) {
    case TLoadStatus::Ok:
      return {};
    case TLoadStatus::Damaged:
      return QStringLiteral("%1 is damaged (%2): the %3 whole lines before the damage were read.")
          .arg(shown, Loaded.Reason)
          .arg(Loaded.Lines.size());
    case TLoadStatus::WrongPassphrase:
    case TLoadStatus::CannotOpen:
      break;
  }
  return QStringLiteral("%1 could not be read: %2.").arg(shown, Loaded.Reason);
}
