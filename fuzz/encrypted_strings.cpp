// Arbitrary bytes as a saved period-log file, read with the default log passphrase,
// in memory and from a file. Whatever lines it gives must save and read back whole
// (unless they are too few to tell from random bytes, or no text at all once the
// damaged lines that carried the file are gone); a file read as another passphrase's
// gives none.
#include "EncryptedStrings.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {
const std::string Passphrase = "TQW5Miren";

void CheckRoundTrip(const std::vector<std::string>& Lines) {
  const QByteArray text = StringsToText(Lines);
  const std::string_view start(text.constData(), static_cast<size_t>(std::min(text.size(), LogTextProbeBytes)));
  if (!LooksLikeLogText(start, start.size() == static_cast<size_t>(text.size()))) return;
  QByteArray again;
  Rc4EncryptStream(text, again, Passphrase);
  const TLoadedStrings back = StringsFromEncryptedBytes(again, Passphrase);
  if (back.Status != TLoadStatus::Ok || back.Lines != Lines) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  const TLoadedStrings parsed = StringsFromEncryptedBytes(bytes, Passphrase);
  if (parsed.Status == TLoadStatus::WrongPassphrase && !parsed.Lines.empty()) std::abort();
  if (parsed.Status == TLoadStatus::CannotOpen || parsed.Reason.isEmpty() != (parsed.Status == TLoadStatus::Ok))
    std::abort();
  if (!parsed.Lines.empty()) CheckRoundTrip(parsed.Lines);

  const QString path = dir.filePath(QStringLiteral("input.rxl"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return 0;
  file.write(bytes);
  file.close();
  const TLoadedStrings loaded = LoadEncryptedStrings(path, Passphrase);
  if (loaded.Status != parsed.Status || loaded.Lines != parsed.Lines) std::abort();
  return 0;
}
