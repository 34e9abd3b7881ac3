// A period log built from the input, damaged as the input says, read back. The input:
// byte 0 the number of damaged stretches (up to 8), byte 1 the record length of the
// lines, then six bytes a stretch (where it starts and how long it is, each as a share of
// the log, and what fills it), then the records' bytes. A stretch is filled with one of
// every kind: a run of one byte, a pattern of two, three or four bytes, random bytes,
// Latin or Cyrillic text, the bytes of a program; from 8 bytes on.
//
// What must hold: every line given was written, in order, but for a line holding fewer
// than 400 bytes of a stretch that can pass for enciphered bytes (random bytes, and other
// data shorter than the reader tells apart) or a few bytes at an edge of other data;
// every line before the first stretch comes
// back, and every line more than 64 bytes from every stretch; where only runs and patterns
// damage the log, every line they do not touch comes back, but for the line that starts
// right where one ends (told only by its shape); a log with a whole line in its first
// 64 KiB is never refused.
#include "EncryptedStrings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {
const std::string Passphrase = "TQW5Miren";
constexpr size_t MostStretches = 8, StretchBytes = 6;
constexpr qint64 MostHeldByALineNeverWritten = 400;
// Other data's edges are found to a byte or two, from what its bytes are like; where its
// first bytes read as enciphered bytes (values the rest of it holds seldom) and decipher
// to a line end, a line may hold them, up to this many.
constexpr qint64 OtherDataEdgeBytes = 8;

enum class TKind { Run, Pattern, Random, LatinText, CyrillicText, Program };

struct TFill {
  qint64 From, To;
  uint8_t Byte;

  TKind Kind() const {
    if (Byte == 0x00 || Byte == 0xFF) return TKind::Run;
    static const TKind kinds[] = {TKind::Run,       TKind::Pattern,      TKind::Pattern, TKind::Pattern,
                                  TKind::Random,    TKind::LatinText,    TKind::CyrillicText, TKind::Program};
    return kinds[Byte & 7];
  }
  bool Repeats() const { return Kind() == TKind::Run || Kind() == TKind::Pattern; }
  // Shorter than this, the reader cannot tell the stretch from enciphered bytes.
  qint64 ShortestFound() const {
    switch (Kind()) {
      case TKind::Run:
      case TKind::Pattern: return FillerRunBytes;
      case TKind::LatinText: return TextRunBytes;
      case TKind::CyrillicText:
      case TKind::Program: return FillerChunkBytes;
      case TKind::Random: break;
    }
    return std::numeric_limits<qint64>::max();
  }
  bool MayPassForEnciphered() const { return To - From < ShortestFound(); }

  QByteArray Bytes() const {
    const qint64 length = To - From;
    QByteArray unit;
    switch (Kind()) {
      case TKind::Run: unit = QByteArray(1, static_cast<char>(Byte)); break;
      case TKind::Pattern:
        for (int n = 0; n < 1 + (Byte & 3); ++n) unit += static_cast<char>(Byte * (n + 3) + n);
        break;
      case TKind::Random: Rc4EncryptStream(QByteArray(length, static_cast<char>(Byte)), unit, "another passphrase"); break;
      case TKind::LatinText: unit = "Lorem ipsum dolor sit amet, consectetur adipiscing elit. "; break;
      case TKind::CyrillicText: unit = "\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0, \xfd\xf2\xee \xf2\xe5\xf1\xf2. "; break;
      case TKind::Program: unit = ProgramBytes(length); break;
    }
    QByteArray bytes;
    while (bytes.size() < length) bytes += unit;
    return bytes.left(length);
  }

  static QByteArray ProgramBytes(qint64 Length) {  // zeros, small numbers, a few common opcodes
    static const char opcodes[] = "\x48\x89\x8b\xe8\x0f\x83\xc4\x24\xff\x01";
    QByteArray bytes;
    uint32_t state = 12345;
    for (qint64 n = 0; n < Length; ++n) {
      state = state * 1103515245 + 12345;
      const uint32_t pick = state >> 16;
      bytes += pick % 10 < 3 ? '\0' : pick % 10 < 6 ? opcodes[pick % 10] : static_cast<char>(pick % 10 < 8 ? pick % 32 : pick >> 4);
    }
    return bytes;
  }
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
    fills.push_back({from, std::min(Size, from + length), s[5]});
  }
  std::sort(fills.begin(), fills.end(), [](const TFill& a, const TFill& b) { return a.From < b.From; });
  std::vector<TFill> apart;
  for (TFill fill : fills) {
    if (!apart.empty()) fill.From = std::max(fill.From, apart.back().To);
    if (fill.To - fill.From >= FillerRunBytes) apart.push_back(fill);
  }
  return apart;
}

// A repeating stretch reaches as far as the bytes beside it go on with its pattern, as
// enciphered bytes do now and then by chance.
TFill AsFound(TFill Fill, const QByteArray& Cipher) {
  const qint64 period = Fill.Kind() == TKind::Run ? 1 : 1 + (Fill.Byte & 3);
  while (Fill.From > 0 && Cipher[Fill.From - 1] == Cipher[Fill.From - 1 + period]) --Fill.From;
  while (Fill.To < Cipher.size() && Cipher[Fill.To] == Cipher[Fill.To - period]) ++Fill.To;
  return Fill;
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

// The lines for which Keep(start, end) holds, end past the line's CR LF.
template <class Predicate>
std::vector<std::string> LinesWhere(const std::vector<std::string>& Lines, Predicate&& Keep) {
  std::vector<std::string> kept;
  qint64 start = 0;
  for (const std::string& line : Lines) {
    const qint64 end = start + static_cast<qint64>(line.size()) + 2;
    if (Keep(start, end)) kept.push_back(line);
    start = end;
  }
  return kept;
}

// Whether every line given that was never written holds fewer than 400 bytes of stretches
// that may pass for enciphered bytes, and none of any other; found in the damaged copy
// deciphered, in order.
bool LinesNeverWrittenMayBe(const std::vector<std::string>& Given, const std::vector<std::string>& Written,
                            const std::vector<TFill>& Fills, const QByteArray& Damaged) {
  QByteArray text;
  Rc4EncryptStream(Damaged, text, Passphrase);
  qsizetype from = 0;
  auto written = Written.begin();
  for (const std::string& line : Given) {
    const QByteArray bytes = QByteArray::fromStdString(line);
    const qsizetype at = text.indexOf(bytes, from);
    if (at < 0) return false;
    from = at + bytes.size();
    if (const auto found = std::find(written, Written.end(), line); found != Written.end()) {
      written = found + 1;
      continue;
    }
    for (const TFill& fill : Fills) {
      const qint64 held = std::min<qint64>(from, fill.To) - std::max<qint64>(at, fill.From);
      const qint64 most = fill.MayPassForEnciphered() ? MostHeldByALineNeverWritten - 1 : fill.Repeats() ? 0 : OtherDataEdgeBytes;
      if (held > most) return false;
    }
  }
  return true;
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
  std::vector<TFill> fills = FillsOf(data + 2, stretches, cipher.size());
  for (const TFill& fill : fills) cipher.replace(fill.From, fill.To - fill.From, fill.Bytes());
  for (TFill& fill : fills)
    if (fill.Repeats()) fill = AsFound(fill, cipher);

  const TLoadedStrings loaded = StringsFromEncryptedBytes(cipher, Passphrase);
  const bool refused = loaded.Status == TLoadStatus::WrongPassphrase || loaded.Status == TLoadStatus::NotPeriodLog;
  const auto touched = [&](qint64 Start, qint64 End, qint64 Margin) {
    return std::any_of(fills.begin(), fills.end(), [&](const TFill& f) { return End + Margin > f.From && Start < f.To + Margin; });
  };
  if (refused) {
    // Only when no whole line lies in the first 64 KiB, repeating stretches not counted.
    qint64 repeating = 0, firstWholeEnd = -1;
    LinesWhere(lines, [&](qint64 Start, qint64 End) {
      if (firstWholeEnd < 0 && !touched(Start, End, 0)) firstWholeEnd = End;
      return false;
    });
    for (const TFill& fill : fills)
      if (fill.Repeats() && fill.To <= firstWholeEnd) repeating += fill.To - fill.From;
    if (firstWholeEnd >= 0 && firstWholeEnd - repeating <= LogTextDecisionBytes - LogTextWindowBytes) std::abort();
    return 0;
  }
  if (!LinesNeverWrittenMayBe(loaded.Lines, lines, fills, cipher)) std::abort();  // a line never written
  const qint64 firstFrom = fills.empty() ? std::numeric_limits<qint64>::max() : fills.front().From;
  if (!InOrderAmong(LinesWhere(lines, [&](qint64, qint64 End) { return End <= firstFrom; }), loaded.Lines))
    std::abort();  // a line before the damage lost
  if (!InOrderAmong(LinesWhere(lines, [&](qint64 Start, qint64 End) { return !touched(Start, End, FillerChunkBytes); }),
                    loaded.Lines))
    std::abort();  // a line far from the damage lost
  const bool onlyRepeating = std::all_of(fills.begin(), fills.end(), [](const TFill& f) { return f.Repeats(); });
  if (onlyRepeating) {
    // A CR right before a stretch still ends its line; the line starting right where one
    // ends is told by its shape alone.
    const auto clear = [&](qint64 Start, qint64 End) {
      return std::all_of(fills.begin(), fills.end(), [&](const TFill& f) { return End - 1 <= f.From || Start > f.To; });
    };
    if (!InOrderAmong(LinesWhere(lines, clear), loaded.Lines)) std::abort();  // a line the filler left whole lost
  }
  const bool surelyFound = std::any_of(fills.begin(), fills.end(), [](const TFill& f) { return !f.MayPassForEnciphered(); });
  if (surelyFound && loaded.Status != TLoadStatus::Damaged && !lines.empty()) std::abort();
  return 0;
}
