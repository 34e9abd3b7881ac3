// A period log built from the input, damaged as the input says, read back. The input:
// byte 0 the number of damaged stretches (up to 8), byte 1 the record length of the
// lines, then six bytes a stretch (where it starts and how long it is, each as a share of
// the log, and the byte it is filled with), then the records' bytes. Every line read back
// must be one that was written, in order, and every line the filler leaves whole but the
// one right after a stretch (told only by its shape) must come back.
#include "EncryptedStrings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
const std::string Passphrase = "TQW5Miren";
constexpr size_t MostStretches = 8, StretchBytes = 6;

struct TFill {
  qint64 From, To;
  char Byte;
};

std::vector<std::string> LinesOf(const uint8_t* Records, size_t Size, size_t RecordBytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::vector<std::string> lines;
  for (size_t at = 0, n = 0; at < Size && n < 86400; ++n) {
    const size_t length = std::min(Size - at, RecordBytes + n % 5);
    char head[32];
    std::snprintf(head, sizeof head, "05.03.2024 %02zu:%02zu:%02zu\t", n / 3600, n / 60 % 60, n % 60);
    std::string line = head;
    for (size_t k = 0; k < length; ++k) {
      line += digits[Records[at + k] >> 4];
      line += digits[Records[at + k] & 15];
    }
    lines.push_back(line);
    at += length;
  }
  return lines;
}

unsigned Number(const uint8_t* Bytes, size_t Count) {
  unsigned value = 0;
  for (size_t n = 0; n < Count; ++n) value = value << 8 | Bytes[n];
  return value;
}

// The stretches in order, apart, each of 8 bytes or more inside the log.
std::vector<TFill> FillsOf(const uint8_t* Spec, size_t Count, qint64 Size) {
  std::vector<TFill> fills;
  for (size_t n = 0; n < Count; ++n) {
    const uint8_t* s = Spec + n * StretchBytes;
    const qint64 from = static_cast<qint64>(Number(s, 2)) * Size >> 16;
    const qint64 length = FillerRunBytes + static_cast<qint64>(Number(s + 2, 3)) % std::max<qint64>(Size, 1);
    fills.push_back({from, std::min(Size, from + length), static_cast<char>(s[5])});
  }
  std::sort(fills.begin(), fills.end(), [](const TFill& a, const TFill& b) { return a.From < b.From; });
  std::vector<TFill> apart;
  for (TFill fill : fills) {
    if (!apart.empty()) fill.From = std::max(fill.From, apart.back().To);
    if (fill.To - fill.From >= FillerRunBytes) apart.push_back(fill);
  }
  return apart;
}

bool InOrderAmong(const std::vector<std::string>& Some, const std::vector<std::string>& All) {
  size_t at = 0;
  for (const std::string& line : Some) {
    while (at < All.size() && All[at] != line) ++at;
    if (at == All.size()) return false;
    ++at;
  }
  return true;
}

// The lines no stretch overlaps (a CR before a stretch still ends its line), leaving out
// the line that starts right where a stretch ends.
std::vector<std::string> LinesLeftWhole(const std::vector<std::string>& Lines, const std::vector<TFill>& Fills) {
  std::vector<std::string> whole;
  qint64 start = 0;
  for (const std::string& line : Lines) {
    const qint64 end = start + static_cast<qint64>(line.size()) + 2;
    bool clear = true;
    for (const TFill& fill : Fills) clear = clear && (end - 1 <= fill.From || start > fill.To);
    if (clear) whole.push_back(line);
    start = end;
  }
  return whole;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t stretches = std::min<size_t>(data[0] % (MostStretches + 1), (size - 2) / StretchBytes);
  const size_t recordBytes = 4 + data[1] % 60;
  const size_t recordsAt = 2 + stretches * StretchBytes;
  const std::vector<std::string> lines = LinesOf(data + recordsAt, size - recordsAt, recordBytes);
  QByteArray cipher;
  Rc4EncryptStream(StringsToText(lines), cipher, Passphrase);
  const std::vector<TFill> fills = FillsOf(data + 2, stretches, cipher.size());
  for (const TFill& fill : fills)
    for (qint64 n = fill.From; n < fill.To; ++n) cipher[n] = fill.Byte;

  const TLoadedStrings loaded = StringsFromEncryptedBytes(cipher, Passphrase);
  if (!InOrderAmong(loaded.Lines, lines)) std::abort();  // a line never written
  const std::vector<std::string> whole = LinesLeftWhole(lines, fills);
  if (loaded.Status == TLoadStatus::Damaged || loaded.Status == TLoadStatus::Ok) {
    if (!InOrderAmong(whole, loaded.Lines)) std::abort();  // a whole line lost
    if (fills.empty() != (loaded.Status == TLoadStatus::Ok) && !lines.empty()) std::abort();
  } else if (!whole.empty() && !fills.empty()) {
    // Refused: only when the filler leaves too little text to tell.
    qint64 left = cipher.size();
    for (const TFill& fill : fills) left -= fill.To - fill.From;
    if (left > 256) std::abort();
  }
  return 0;
}
