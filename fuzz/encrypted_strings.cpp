// Arbitrary bytes as a saved period-log file, read with the default log passphrase,
// in memory and from a file. The reader judges the first 64 KiB of enciphered bytes: run
// with -max_len=131072 or more (the corpus holds a seed that large, which raises
// libFuzzer's default too). Whatever lines it gives must save and read back (unless they
// are too few to tell from random bytes, or no text at all once the damaged lines that
// carried the file are gone); a file read as another passphrase's, or as no period log,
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

// A line the reader looks at closely: it holds a control byte or a high byte.
bool HoldsByteToLookAt(const std::string& Line) {
  return std::any_of(Line.begin(), Line.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && u != '\t') || u >= 0x7F;
  });
}

// Saved and read again, the lines come back, in order; only lines looked at closely, and
// a line right after one left out (judged by its neighbours), may be left out, as the lines
// around them tell otherwise once the damage is gone.
void CheckRoundTrip(const std::vector<std::string>& Lines) {
  const QByteArray text = StringsToText(Lines);
  const std::string_view start(text.constData(), static_cast<size_t>(std::min(text.size(), LogTextDecisionBytes)));
  if (FindLogText(start, start.size() == static_cast<size_t>(text.size())) == std::string_view::npos) return;
  QByteArray again;
  Rc4EncryptStream(text, again, Passphrase);
  const TLoadedStrings back = StringsFromEncryptedBytes(again, Passphrase);
  if (back.Status == TLoadStatus::Ok && back.Lines == Lines) return;
  if (back.Status != TLoadStatus::Damaged) std::abort();
  size_t at = 0;
  bool previousLeftOut = false;
  for (const std::string& line : Lines) {
    const bool leftOut = !(at < back.Lines.size() && back.Lines[at] == line);
    if (!leftOut)
      ++at;
    else if (!HoldsByteToLookAt(line) && !previousLeftOut)
      std::abort();
    previousLeftOut = leftOut;
  }
  if (at != back.Lines.size()) std::abort();
}
// Left-out stretches are in order, apart from each other and inside the file.
void CheckStretches(const std::vector<TByteStretch>& LeftOut, size_t Size) {
  qint64 after = -1;
  for (const TByteStretch& stretch : LeftOut) {
    if (stretch.From <= after || stretch.To <= stretch.From || stretch.To > static_cast<qint64>(Size)) std::abort();
    after = stretch.To;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  const TLoadedStrings parsed = StringsFromEncryptedBytes(bytes, Passphrase);
  const bool refused = parsed.Status == TLoadStatus::WrongPassphrase || parsed.Status == TLoadStatus::NotPeriodLog;
  if (refused && !parsed.Lines.empty()) std::abort();
  if (parsed.Status == TLoadStatus::CannotOpen || !parsed.Reason.isEmpty()) std::abort();
  if (parsed.LeftOut.empty() == (parsed.Status == TLoadStatus::Damaged)) std::abort();
  CheckStretches(parsed.LeftOut, size);
  if (!parsed.Lines.empty()) CheckRoundTrip(parsed.Lines);

  const QString path = dir.filePath(QStringLiteral("input.rxl"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return 0;
  file.write(bytes);
  file.close();
  const TLoadedStrings loaded = LoadEncryptedStrings(path, Passphrase);
  if (loaded.Status != parsed.Status || loaded.Lines != parsed.Lines || loaded.LeftOut != parsed.LeftOut)
    std::abort();
  return 0;
}
