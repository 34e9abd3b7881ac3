// Arbitrary bytes as a saved period-log file, read with the default log passphrase,
// in memory and from a file. Whatever reads as lines must save and read back the same;
// whatever does not must leave the list untouched.
#include "EncryptedStrings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
const std::string Passphrase = "TQW5Miren";
const std::vector<std::string> Untouched = {"kept"};

void CheckRoundTrip(const std::vector<std::string>& Lines) {
  QByteArray again;
  Rc4EncryptStream(StringsToText(Lines), again, Passphrase);
  std::vector<std::string> back;
  if (!StringsFromEncryptedBytes(again, Passphrase, back) || back != Lines) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  std::vector<std::string> lines = Untouched;
  const bool parsed = StringsFromEncryptedBytes(bytes, Passphrase, lines);
  if (parsed)
    CheckRoundTrip(lines);
  else if (lines != Untouched)
    std::abort();

  const QString path = dir.filePath(QStringLiteral("input.rxl"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return 0;
  file.write(bytes);
  file.close();
  std::vector<std::string> loaded = Untouched;
  const bool fromFile = LoadEncryptedStrings(path, Passphrase, loaded);
  if (fromFile != parsed || loaded != (parsed ? lines : Untouched)) std::abort();
  return 0;
}
