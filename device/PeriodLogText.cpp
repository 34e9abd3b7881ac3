#include "PeriodLogText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr size_t npos = std::string_view::npos;

enum class TByteClass : uint8_t { Control, Ascii, High };

constexpr TByteClass ClassOfByte(unsigned char c) {
  if (c >= 0x80) return TByteClass::High;
  if (c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) return TByteClass::Ascii;
  return TByteClass::Control;
}

// Looked up, as whole windows of bytes are classed.
constexpr std::array<TByteClass, 256> ByteClasses = [] {
  std::array<TByteClass, 256> classes{};
  for (int c = 0; c < 256; ++c) classes[static_cast<size_t>(c)] = ClassOfByte(static_cast<unsigned char>(c));
  return classes;
}();

TByteClass ClassOf(unsigned char c) { return ByteClasses[c]; }

// Bits of evidence a byte gives that a text is log text rather than random bytes: log2 of
// its chance in text over its chance in random bytes (30 control bytes of 256, 98
// printable ASCII with TAB, CR and LF, 128 high bytes). Text holds control bytes about once
// in 1000 bytes; its letters are ASCII (Latin text: printable bytes three in four) or high
// bytes of a code page (Cyrillic, Greek, Baltic text: high bytes one in two). A text is
// weighed as either, whichever it reads better as, at the cost of a bit.
struct TTextKind {
  double Control, Ascii, High;
};
const TTextKind LatinText = {std::log2((1.0 / 1024) / (30.0 / 256)), std::log2(0.75 / (98.0 / 256)),
                             std::log2(0.249 / (128.0 / 256))};
const TTextKind CodePageText = {LatinText.Control, std::log2(0.499 / (98.0 / 256)), 0};

// The bytes of a stretch by their class.
struct TClassCounts {
  std::array<size_t, 3> Count{};
  void Add(char c) { ++Count[static_cast<size_t>(ClassOf(static_cast<unsigned char>(c)))]; }
  void Add(std::string_view Bytes) {
    for (const char c : Bytes) Add(c);
  }
  void Add(const TClassCounts& Other) {
    for (size_t n = 0; n < Count.size(); ++n) Count[n] += Other.Count[n];
  }
  size_t Of(TByteClass Class) const { return Count[static_cast<size_t>(Class)]; }
  double BitsAs(const TTextKind& Kind) const {
    return static_cast<double>(Of(TByteClass::Control)) * Kind.Control +
           static_cast<double>(Of(TByteClass::Ascii)) * Kind.Ascii + static_cast<double>(Of(TByteClass::High)) * Kind.High;
  }
  double Bits() const { return std::max(BitsAs(LatinText), BitsAs(CodePageText)) - 1; }
};

// A stretch of bytes weighs this much for random bytes when it holds dozens of control
// bytes close together, which random bytes of a few hundred give but text never does;
// printable bytes weigh for text, high bytes nothing.
double ControlWeight(char c) {
  switch (ClassOf(static_cast<unsigned char>(c))) {
    case TByteClass::Control: return LatinText.Control;
    case TByteClass::Ascii: return LatinText.Ascii;
    case TByteClass::High: break;
  }
  return 0;
}

// Random bytes reach it less than once in 2^20.
constexpr double NeededBits = 20;

// Lines of text end with CR LF; in N random bytes a CR LF appears about N / 65536 times,
// so each one found tells about log2(65536 / N) bits, and one that ends the whole text,
// where random bytes put one once in 65536, tells 16.
double LineEndBits(std::string_view Window, bool AtEnd) {
  size_t crLf = 0;
  for (size_t at = Window.find("\r\n"); at != npos; at = Window.find("\r\n", at + 2)) ++crLf;
  const double anywhere = std::log2(static_cast<double>(std::max<size_t>(Window.size(), 1)));
  return static_cast<double>(crLf) * (16 - anywhere) + (AtEnd && Window.ends_with("\r\n") ? anywhere : 0);
}
}  // namespace

bool LooksLikeLogText(std::string_view Window, bool AtEnd) {
  TClassCounts counts;
  counts.Add(Window);
  return LineEndBits(Window, AtEnd) + counts.Bits() >= NeededBits;
}

namespace {
// The offset of the first window of Start, from its N-th on, that reads as text. Windows
// follow each other; the last one is moved back to end where Start ends, so that only a
// text shorter than a window is judged from fewer bytes.
size_t LogTextWindowFrom(std::string_view Start, bool Whole, size_t N) {
  const size_t size = Start.size();
  const auto window = static_cast<size_t>(LogTextWindowBytes);
  for (size_t from = N * window; from < std::max<size_t>(size, 1); from += window) {
    const size_t begin = size > window ? std::min(from, size - window) : 0;
    const std::string_view part = Start.substr(begin, window);
    if (LooksLikeLogText(part, Whole && begin + part.size() == size)) return begin;
  }
  return npos;
}

// Lines between line ends (or from the start of the bytes) that hold no control byte:
// random bytes put a CR LF at a place once in 65536 and a control byte in about one byte
// of eight, so they give such lines of some length almost never. Each line's CR LF and
// bytes weigh as in a window; lines that follow each other weigh together, and those that
// random bytes give less than once in a million starts tell the text.
constexpr double CrLfBits = 16;
constexpr double WholeLinesBits = 30;
// Damage before a line may take the line end before it too: the line's end after its last
// control byte (or CR or LF) may then be a whole line. Its start is where its bytes weigh
// most, and its CR LF is what chose it, so it must weigh more: random bytes end such a
// tail with a CR LF about once in 64 KiB and weigh this much less than once in 2^21.
constexpr double LineTailBits = 36;

bool IsControlOrLineEnd(char c) { return c == '\r' || c == '\n' || ClassOf(static_cast<unsigned char>(c)) == TByteClass::Control; }

// Where the bytes of Line after its last control byte (or CR or LF) begin; 0 when it holds
// none.
size_t CleanTailFrom(std::string_view Line) {
  const auto last = std::find_if(Line.rbegin(), Line.rend(), IsControlOrLineEnd);
  return static_cast<size_t>(Line.rend() - last);
}

// The suffix of a clean Tail whose bytes weigh most as text.
size_t HeaviestSuffixFrom(std::string_view Tail) {
  TClassCounts suffix;
  size_t best = Tail.size();
  double bestBits = -1e300;
  for (size_t at = Tail.size(); at-- > 0;) {
    suffix.Add(Tail[at]);
    if (const double bits = suffix.Bits(); bits > bestBits) {
      bestBits = bits;
      best = at;
    }
  }
  return best;
}

// Lines that follow each other from a start, weighed together.
struct TLineRun {
  size_t Start = 0;
  TClassCounts Bytes;
  double Ends = 0;
  double Needed = WholeLinesBits;

  void Restart(size_t At, double NeededBits = WholeLinesBits) { *this = {At, {}, 0, NeededBits}; }
  bool AddLine(std::string_view Line) {
    Bytes.Add(Line);
    Ends += CrLfBits;
    return Ends + Bytes.Bits() >= Needed;
  }
};

size_t FirstWholeTextLines(std::string_view Start, const std::vector<size_t>& LineStarts) {
  TLineRun run, tail;
  bool inTail = false;
  auto piece = LineStarts.begin();
  for (size_t lineStart = 0, end = Start.find("\r\n"); end != npos; lineStart = end + 2, end = Start.find("\r\n", lineStart)) {
    // A line begins where a piece begins, after filler that may have taken its line end.
    bool afterFiller = false;
    for (; piece != LineStarts.end() && *piece <= end; ++piece)
      if (*piece >= lineStart) {
        lineStart = *piece + (Start[*piece] == '\n' ? 1 : 0);
        afterFiller = true;
      }
    const std::string_view line = Start.substr(lineStart, end - lineStart);
    if (afterFiller) {
      run.Restart(lineStart);
      inTail = false;
    }
    if (const size_t clean = CleanTailFrom(line); clean > 0) {
      const size_t from = clean + HeaviestSuffixFrom(line.substr(clean));
      tail.Restart(lineStart + from, LineTailBits);
      inTail = true;
      run.Restart(end + 2);
      if (tail.AddLine(line.substr(from))) return tail.Start;
      continue;
    }
    if (inTail && tail.AddLine(line)) return tail.Start;
    if (run.AddLine(line)) return run.Start;
  }
  return npos;
}
}  // namespace

size_t FindLogText(std::string_view Start, bool Whole, const std::vector<size_t>& LineStarts) {
  if (Start.empty()) return npos;
  const std::string_view first = Start.substr(0, LogTextWindowBytes);
  if (LooksLikeLogText(first, Whole && first.size() == Start.size())) return 0;
  if (const size_t lines = FirstWholeTextLines(Start, LineStarts); lines != npos) return lines;
  return LogTextWindowFrom(Start, Whole, 1);
}

namespace {
// The lines of a text that hold no control byte (nor NUL, nor a CR or LF inside), each
// with its line end; the line ends they were told by counted as CR LF or lone.
struct TCleanLines {
  std::string Bytes;
  size_t CrLfEnds = 0, LoneEnds = 0;
  size_t WithHighBytes = 0, Records = 0;

  size_t Lines() const { return CrLfEnds + LoneEnds; }
  void Add(std::string_view Line, bool CrLf, size_t EndBytes);
};

// A record line: a time stamp, a TAB, a record in upper-case hexadecimal digits.
bool IsRecordText(std::string_view Line) {
  const size_t tab = Line.rfind('\t');
  return tab != std::string_view::npos &&
         Line.find_first_not_of("0123456789ABCDEF", tab + 1) == std::string_view::npos;
}

void TCleanLines::Add(std::string_view Line, bool CrLf, size_t EndBytes) {
  ++(CrLf ? CrLfEnds : LoneEnds);
  WithHighBytes += std::any_of(Line.begin(), Line.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
  Records += IsRecordText(Line.substr(0, Line.size() - EndBytes));
  Bytes.append(Line);
}

// A line of a log weighs this much as text or more: its time stamp alone holds a dozen
// ASCII bytes. The clean lines that random bytes give between their lone CRs and LFs hold
// a few bytes and weigh less; where the text runs into damage, they are not counted.
constexpr double TextLineBits = 4;

// The lines are those of the text's first window, and of the text after it until this many
// weigh as text: the few lines before damage early in a file are not all that it tells.
constexpr size_t FactLines = 16;

TCleanLines CleanLinesOf(std::string_view Text) {
  TCleanLines clean, weighty;
  size_t lineStart = 0;
  bool controls = false;
  const auto window = static_cast<size_t>(LogTextWindowBytes);
  for (size_t n = 0; n < Text.size() && (n < window || weighty.Lines() < FactLines); ++n) {
    const char c = Text[n];
    if (c != '\r' && c != '\n') {
      controls = controls || ClassOf(static_cast<unsigned char>(c)) == TByteClass::Control;
      continue;
    }
    const bool crLf = c == '\r' && n + 1 < Text.size() && Text[n + 1] == '\n';
    const size_t next = n + (crLf ? 2 : 1);
    if (!controls) {
      const std::string_view line = Text.substr(lineStart, next - lineStart);
      clean.Add(line, crLf, next - n);
      TClassCounts bytes;
      bytes.Add(Text.substr(lineStart, n - lineStart));
      if (bytes.Bits() >= TextLineBits) weighty.Add(line, crLf, next - n);
    }
    lineStart = next;
    n = next - 1;
    controls = false;
  }
  return weighty.Lines() > 0 ? weighty : clean;
}
}  // namespace

TLogTextFacts LogTextFacts(std::string_view Start, size_t TextAt) {
  const TCleanLines clean = CleanLinesOf(Start.substr(std::min(TextAt, Start.size())));
  TLogTextFacts facts;
  facts.LoneEnds = clean.LoneEnds > clean.CrLfEnds;
  const size_t lines = clean.Lines();
  facts.Ascii = clean.WithHighBytes <= std::max<size_t>(lines / 8, 1);
  facts.RecordLines = clean.Records > 0 && clean.Records * 10 >= lines * 9;
  facts.Odds = TTextByteOdds(clean.Bytes);
  return facts;
}

namespace {
// Whether a byte needs a closer look while a line is split: a control byte (TAB, CR, LF
// and NUL among them) or DEL, and with High a byte of 0x80 or more; after a TAB, Hex: any
// byte but an upper-case hexadecimal digit.
enum class TLook : uint8_t { Special, SpecialOrHigh, Hex };

template <TLook Look>
bool NeedsLook(unsigned char c) {
  if constexpr (Look == TLook::Hex) return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
  if constexpr (Look == TLook::SpecialOrHigh) return c < 0x20 || c >= 0x7F;
  return c < 0x20 || c == 0x7F;
}

#if defined(__SSE2__)
template <TLook Look>
unsigned LookMask(__m128i v) {
  if constexpr (Look == TLook::Hex) {
    const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0')), letter = _mm_sub_epi8(v, _mm_set1_epi8('A'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter))) & 0xFFFF;
  }
  const __m128i del = _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F));
  const __m128i low = Look == TLook::SpecialOrHigh
                          ? _mm_cmplt_epi8(v, _mm_set1_epi8(0x20))  // signed: 0x80 and more are below
                          : _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, del)));
}
#endif

// The first byte in [From, To) that needs a look, npos when none does.
template <TLook Look>
size_t FindLook(std::string_view Text, size_t From, size_t To) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(Text.data());
  size_t at = From;
#if defined(__SSE2__)
  for (; at + 16 <= To; at += 16)
    if (const unsigned mask = LookMask<Look>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at))))
      return at + static_cast<size_t>(__builtin_ctz(mask));
#endif
  for (; at < To; ++at)
    if (NeedsLook<Look>(bytes[at])) return at;
  return npos;
}

// A damaged stretch of the text; Exact: its edges are known to the byte.
struct TDamagedStretch {
  size_t From = 0, To = 0;
  bool Exact = true;
};

std::vector<TDamagedStretch> DamagedStretches(const TLogDamage& Damage, size_t Size) {
  std::vector<TDamagedStretch> all;
  const auto add = [&](const std::vector<TByteStretch>& Stretches, bool Exact) {
    for (const TByteStretch& s : Stretches)
      if (s.From < static_cast<qint64>(Size) && s.To > s.From)
        all.push_back({static_cast<size_t>(s.From), std::min(Size, static_cast<size_t>(s.To)), Exact});
  };
  add(Damage.Repeating, true);
  add(Damage.OtherData, false);
  std::sort(all.begin(), all.end(), [](const TDamagedStretch& a, const TDamagedStretch& b) { return a.From < b.From; });
  std::vector<TDamagedStretch> joined;
  for (const TDamagedStretch& s : all) {
    if (!joined.empty() && s.From <= joined.back().To) {
      joined.back().To = std::max(joined.back().To, s.To);
      joined.back().Exact = joined.back().Exact && s.Exact;
    } else {
      joined.push_back(s);
    }
  }
  return joined;
}

// One line of a deciphered text as found between its line ends.
struct TLineSpan {
  size_t Start = 0;
  size_t Stop = npos;  // npos: the text ends inside the line
  size_t Next = npos;
  // The end of the last damaged stretch the line runs through, and whether that one ends
  // to the byte.
  size_t FillerTo = npos;
  bool ExactFiller = true;
  size_t LastBreak = npos;  // the last NUL, or CR or LF that ends no line
  int Controls = 0;         // other control bytes and DEL
  int High = 0;             // bytes of 0x80 or more, counted where looked for (after a TAB always)
  size_t LastTab = npos;
  int Tabs = 0;
  bool HexAfterTab = false;  // only upper-case hexadecimal digits after the last TAB
};

// Splits a deciphered text into lines. Bytes inside the damaged stretches (sorted, apart)
// end no line: a line running through one is damaged. In a CR LF text a CR right before
// a stretch that begins to the byte still ends its line, and an LF right after one that
// ends to the byte: only the other half was lost.
class TLineSplitter {
 public:
  TLineSplitter(std::string_view Text, const std::vector<TDamagedStretch>& Damage, bool LoneEnds, bool LookAtHigh)
      : text_(Text), damage_(Damage), loneEnds_(LoneEnds), lookAtHigh_(LookAtHigh) {}

  TLineSpan Next(size_t Start) {
    TLineSpan line;
    line.Start = Start;
    for (size_t at = Start; at < text_.size();) {
      while (stretch_ < damage_.size() && damage_[stretch_].To <= at) ++stretch_;
      if (stretch_ < damage_.size() && damage_[stretch_].From <= at) {
        line.FillerTo = at = damage_[stretch_].To;
        line.ExactFiller = damage_[stretch_].Exact;
        line.LastTab = npos;
        continue;
      }
      const size_t limit = stretch_ < damage_.size() ? damage_[stretch_].From : text_.size();
      const bool hex = line.LastTab != npos;
      const size_t found = hex          ? FindLook<TLook::Hex>(text_, at, limit)
                           : lookAtHigh_ ? FindLook<TLook::SpecialOrHigh>(text_, at, limit)
                                         : FindLook<TLook::Special>(text_, at, limit);
      if (found == npos) {
        at = limit;
        continue;
      }
      at = found + 1;
      const auto c = static_cast<unsigned char>(text_[found]);
      if (c == '\r' || c == '\n') {
        if (EndsLine(found, limit, found == line.FillerTo && line.ExactFiller)) {
          const bool crLf = c == '\r' && found + 1 < limit && text_[found + 1] == '\n';
          line.Stop = found;
          line.Next = found + (crLf ? 2 : 1);
          return line;
        }
        line.LastBreak = found;
      } else if (c == '\t') {
        line.LastTab = found;
        ++line.Tabs;
        line.HexAfterTab = true;
        continue;
      } else if (c == '\0') {
        line.LastBreak = found;
      } else if (c >= 0x80) {
        ++line.High;
      } else if (c < 0x20 || c == 0x7F) {
        ++line.Controls;
      }
      if (hex) line.HexAfterTab = false;  // a byte after the TAB that is no hexadecimal digit
    }
    return line;
  }

 private:
  // AfterFiller: At is the first byte after a damaged stretch ending to the byte, which
  // may have taken a CR. A CR at the Limit of a stretch beginning to the byte may have lost
  // its LF to it. (Where a stretch's edge is told only from the odds of its bytes, a CR or
  // LF beside it may be one of its own.)
  bool EndsLine(size_t At, size_t Limit, bool AfterFiller) const {
    if (loneEnds_) return true;
    if (text_[At] == '\n') return AfterFiller;
    if (At + 1 < Limit) return text_[At + 1] == '\n';
    return Limit < text_.size() && damage_[stretch_].Exact;
  }

  std::string_view text_;
  const std::vector<TDamagedStretch>& damage_;
  bool loneEnds_, lookAtHigh_;
  size_t stretch_ = 0;
};

bool IsRecordLine(const TLineSpan& Line) { return Line.LastTab != npos && Line.HexAfterTab; }

// In a log of record lines (one TAB each), a line that is none, or holds two records run
// together, and holds a byte text holds seldom (a control byte; a high byte after a TAB,
// or anywhere among ASCII lines, as the splitter counts them) was damaged: a line that is
// none but printable is left for the reader of the records to tell of.
bool IsDamagedRecordLine(const TLineSpan& Line) {
  return (!IsRecordLine(Line) || Line.Tabs > 1) && (Line.Controls > 0 || Line.High > 0);
}

constexpr double RandomStretchBits = 60;

bool HoldsRandomBytes(std::string_view Line) {
  double sum = 0;
  for (const char c : Line) {
    sum = std::min(0.0, sum + ControlWeight(c));
    if (sum <= -RandomStretchBits) return true;
  }
  return false;
}

// Shapes of a line's start: digits, letters and high bytes by their kind, the rest as
// they are; each as a number, the FNV-1a hash of the shape's bytes.
using TShapeKey = uint64_t;

char KindOf(unsigned char c) {
  if (c >= 0x80) return 'h';
  if (c >= '0' && c <= '9') return '9';
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return 'a';
  return 0;
}

struct TShapeHash {
  TShapeKey Key = 14695981039346656037ull;
  void Add(char c) { Key = (Key ^ static_cast<unsigned char>(c)) * 1099511628211ull; }
};

// The first ShapeBytes bytes by their kind. A period's lines all begin with a time stamp
// of one locale, so a line that starts right after a stretch ending to the byte is told
// from the tail of a damaged line by it.
constexpr size_t ShapeBytes = 16;

TShapeKey ShapeOf(std::string_view Line) {
  TShapeHash hash;
  for (const char c : Line.substr(0, ShapeBytes)) {
    const char kind = KindOf(static_cast<unsigned char>(c));
    hash.Add(kind ? kind : c);
  }
  return hash.Key;
}

// The shape of up to Most runs of Text, each run of digits, letters or high bytes as one,
// the other bytes as they are, marked when the text ends sooner: a time stamp's shape
// whatever the count of its digits ("9.9.9 h. 9:9:9" for 9.03.24 and 10.03.24 alike).
TShapeKey ShapeOfRuns(std::string_view Text, size_t Most) {
  TShapeHash hash;
  size_t runs = 0;
  for (size_t n = 0; n < Text.size() && runs < Most; ++runs) {
    const char kind = KindOf(static_cast<unsigned char>(Text[n]));
    hash.Add(kind ? kind : Text[n]);
    ++n;
    while (kind && n < Text.size() && KindOf(static_cast<unsigned char>(Text[n])) == kind) ++n;
  }
  if (runs < Most) hash.Add('\n');
  return hash.Key;
}

// A line's start as a stamp's: its first runs ("9.9." for 9.03.24 and 10.03.24, "9/9/"
// for 3/10/2024). Random bytes begin so once in 10^7 or less.
constexpr size_t StampTokens = 4;

TShapeKey StampShapeOf(std::string_view Line) { return ShapeOfRuns(Line, StampTokens); }

// Adjoining damaged lines make one stretch.
void LeaveOut(std::vector<TByteStretch>& LeftOut, size_t From, size_t To) {
  if (!LeftOut.empty() && LeftOut.back().To == static_cast<qint64>(From))
    LeftOut.back().To = static_cast<qint64>(To);
  else
    LeftOut.push_back({static_cast<qint64>(From), static_cast<qint64>(To)});
}

// The lines of a text with no damage known, straight: the common case of a whole file;
// nullopt when a line needs a closer look.
std::optional<TLoadedStrings> LinesOfWholeText(std::string_view Text, const TLogTextFacts& Facts) {
  TLoadedStrings loaded;
  const std::vector<TDamagedStretch> none;
  TLineSplitter splitter(Text, none, Facts.LoneEnds, Facts.Ascii);
  for (size_t at = 0; at < Text.size();) {
    const TLineSpan line = splitter.Next(at);
    if (line.Stop == npos || line.LastBreak != npos || line.Controls > 0 || line.High > 0) return std::nullopt;
    if (Facts.RecordLines && !IsRecordLine(line)) return std::nullopt;
    loaded.Lines.emplace_back(Text.substr(line.Start, line.Stop - line.Start));
    at = line.Next;
  }
  return loaded;
}

// What is made of a line.
struct TLineVerdict {
  bool Whole = false;
  // Damaged, and the damage may reach into the next line: it may begin with random bytes.
  bool Uncertain = false;
  // A line that starts where a stretch ending to the byte ends, when it is whole.
  size_t WholeFrom = npos;
};

const TLineVerdict DamageMayRunOn{false, true, npos};

// Reads a text around its damage line by line, in one pass; what needs the whole text (the
// shapes of its lines) is gathered in a pass of its own when first wanted.
class TDamagedTextReader {
 public:
  TDamagedTextReader(std::string_view Text, const TLogTextFacts& Facts, const std::vector<TDamagedStretch>& Damage)
      : text_(Text), damage_(Damage), loneEnds_(Facts.LoneEnds), ascii_(Facts.Ascii), recordLog_(Facts.RecordLines) {}

  TLogLines Read() {
    TLogLines read;
    TLineSplitter splitter = Splitter();
    TLineVerdict previous{true, false, npos};
    bool previousOwnUncertain = false;
    for (size_t at = 0, n = 0; at < text_.size(); ++n) {
      const TLineSpan line = splitter.Next(at);
      TLineVerdict verdict = OwnVerdict(line);
      const bool shapeCounted = verdict.Whole && !previousOwnUncertain;
      previousOwnUncertain = verdict.Uncertain;
      if (verdict.Whole && (n == 0 ? FirstLineInDoubt(line) : previous.Uncertain) && !StampShapeKnown(line, shapeCounted))
        verdict = DamageMayRunOn;
      if (verdict.WholeFrom != npos && !WholeAfterRepeatingStretch(line, verdict.WholeFrom, read.Loaded.Lines))
        verdict.WholeFrom = npos;
      Gather(line, verdict, read);
      previous = verdict;
      if (line.Stop == npos) break;
      at = line.Next;
    }
    for (TByteStretch& suspect : read.Suspect) {
      suspect.From = std::max<qint64>(0, suspect.From);
      suspect.To = std::min(static_cast<qint64>(text_.size()), suspect.To);
    }
    read.Suspect = JoinStretches(std::move(read.Suspect));
    if (!read.Loaded.LeftOut.empty()) read.Loaded.Status = TLoadStatus::Damaged;
    return read;
  }

 private:
  TLineSplitter Splitter() const { return TLineSplitter(text_, damage_, loneEnds_, ascii_); }
  std::string_view LineText(size_t From, size_t To) const { return text_.substr(From, To - From); }
  std::string_view LineText(const TLineSpan& Line) const { return LineText(Line.Start, Line.Stop); }

  // Calls Visit(line, its own verdict, whether the line before was damaged so that its
  // damage may run on) for every line of the text.
  template <class Visitor>
  void EachLine(Visitor&& Visit) {
    TLineSplitter splitter = Splitter();
    bool previousUncertain = false;
    for (size_t at = 0; at < text_.size();) {
      const TLineSpan line = splitter.Next(at);
      const TLineVerdict verdict = OwnVerdict(line);
      Visit(line, verdict, previousUncertain);
      previousUncertain = verdict.Uncertain;
      if (line.Stop == npos) break;
      at = line.Next;
    }
  }

  // What the line's own bytes make of it.
  TLineVerdict OwnVerdict(const TLineSpan& Line) {
    TLineVerdict verdict = VerdictOfItsBytes(Line);
    if (recordLog_ && verdict.Whole && StampedUnlikeTheOthers(Line)) verdict = DamageMayRunOn;
    return verdict;
  }

  TLineVerdict VerdictOfItsBytes(const TLineSpan& Line) const {
    TLineVerdict verdict;
    if (Line.Stop == npos) return verdict;
    if (Line.FillerTo != npos) {
      const bool breaksAfter = Line.LastBreak != npos && Line.LastBreak >= Line.FillerTo;
      verdict.Uncertain = !Line.ExactFiller || breaksAfter;
      if (Line.ExactFiller && !breaksAfter) verdict.WholeFrom = Line.FillerTo;
      return verdict;
    }
    const bool damaged = Line.LastBreak != npos || (Line.Controls > 0 && HoldsRandomBytes(LineText(Line))) ||
                         (recordLog_ && IsDamagedRecordLine(Line));
    verdict.Whole = !damaged;
    verdict.Uncertain = damaged;
    return verdict;
  }

  using TShapeCounts = std::unordered_map<TShapeKey, int>;
  static bool AnyShared(const TShapeCounts& Counts) {
    return std::any_of(Counts.begin(), Counts.end(), [](const auto& shape) { return shape.second > 1; });
  }

  // In a log of record lines every time stamp has the shape of the others: one of its
  // locale, whatever the count of its digits. Where stamps agree, one shaped unlike any
  // other holds bytes that were never written; a line whose stamp could not be made has
  // none. Only lines holding bytes that their text holds seldom are looked at: random
  // bytes over a stamp put such bytes in it.
  bool StampedUnlikeTheOthers(const TLineSpan& Line) {
    if ((Line.Controls == 0 && Line.High == 0) || Line.LastTab == Line.Start) return false;
    const TShapeCounts& stamps = RecordStamps();
    const auto found = stamps.find(StampOf(Line));
    return AnyShared(stamps) && (found == stamps.end() || found->second < 2);
  }

  TShapeKey StampOf(const TLineSpan& Line) const { return ShapeOfRuns(LineText(Line.Start, Line.LastTab), std::string::npos); }

  const TShapeCounts& RecordStamps() {
    if (recordStamps_) return *recordStamps_;
    recordStamps_.emplace();
    TLineSplitter splitter = Splitter();
    for (size_t at = 0; at < text_.size();) {
      const TLineSpan line = splitter.Next(at);
      if (VerdictOfItsBytes(line).Whole && line.LastTab != line.Start) ++(*recordStamps_)[StampOf(line)];
      if (line.Stop == npos) break;
      at = line.Next;
    }
    return *recordStamps_;
  }

  // The stamp shapes of whole lines that do not follow a line whose damage may run on.
  const TShapeCounts& StampShapes() {
    if (stampShapes_) return *stampShapes_;
    TShapeCounts shapes;
    EachLine([&](const TLineSpan& Line, const TLineVerdict& Verdict, bool AfterUncertain) {
      if (Verdict.Whole && !AfterUncertain) ++shapes[StampShapeOf(LineText(Line))];
    });
    stampShapes_ = std::move(shapes);
    return *stampShapes_;
  }

  // Whether the first line may begin with random bytes over the file's start: it holds a
  // byte that the log's text holds seldom (a control byte; a high byte in a text of ASCII
  // letters), and the log's whole lines begin alike, so that it is judged by them.
  bool FirstLineInDoubt(const TLineSpan& Line) {
    return (Line.Controls > 0 || Line.High > 0) && AnyShared(StampShapes());
  }

  // Whether another whole line begins as the line does; Counted: it is counted itself.
  // With fewer than two other whole lines there is nothing to judge it by, and it is.
  bool StampShapeKnown(const TLineSpan& Line, bool Counted) {
    const TShapeCounts& shapes = StampShapes();
    const auto found = shapes.find(StampShapeOf(LineText(Line)));
    const int self = Counted ? 1 : 0;
    if (found != shapes.end() && found->second > self) return true;
    int others = -self;
    for (const auto& shape : shapes) others += shape.second;
    return others < 2;
  }

  // A line that starts right where a repeating stretch ends is whole when what follows has
  // its own line end and the shape of a whole line near it. (A line is never looked for
  // inside a stretch: its bytes there decipher to random bytes, which match a shape now
  // and then.) The lines near a line are its time stamps' neighbours.
  static constexpr size_t NearLines = 256;

  bool WholeAfterRepeatingStretch(const TLineSpan& Line, size_t From, const std::vector<std::string>& Before) {
    const std::string_view rest = LineText(From, Line.Stop);
    if (rest.size() < ShapeBytes || HoldsRandomBytes(rest)) return false;
    if (recordLog_ && (Line.LastTab == npos || Line.LastTab < From || !Line.HexAfterTab)) return false;
    const TShapeKey shape = ShapeOf(rest);
    const size_t earliest = Before.size() - std::min(Before.size(), NearLines);
    for (size_t n = Before.size(); n > earliest; --n)
      if (Before[n - 1].size() >= ShapeBytes && ShapeOf(Before[n - 1]) == shape) return true;
    TLineSplitter splitter = Splitter();
    for (size_t at = Line.Stop == npos ? text_.size() : Line.Next, n = 0; at < text_.size() && n < NearLines; ++n) {
      const TLineSpan next = splitter.Next(at);
      if (VerdictOfItsBytes(next).Whole && next.Stop - next.Start >= ShapeBytes && ShapeOf(LineText(next)) == shape)
        return true;
      if (next.Stop == npos) break;
      at = next.Next;
    }
    return false;
  }

  // Damaged lines, and lines with bytes their text holds seldom, whose raw bytes may hold
  // other data.
  static constexpr qint64 SuspectMargin = 2 * FillerChunkBytes;

  void Gather(const TLineSpan& Line, const TLineVerdict& Verdict, TLogLines& Read) const {
    TLoadedStrings& loaded = Read.Loaded;
    const size_t end = Line.Stop == npos ? text_.size() : Line.Next;
    if (Verdict.Uncertain || Line.Controls > 0 || Line.High > 0)
      Read.Suspect.push_back({static_cast<qint64>(Line.Start) - SuspectMargin, static_cast<qint64>(end) + SuspectMargin});
    if (Verdict.Whole) {
      loaded.Lines.emplace_back(LineText(Line));
    } else if (Verdict.WholeFrom != npos) {
      LeaveOut(loaded.LeftOut, Line.Start, Verdict.WholeFrom);
      loaded.Lines.emplace_back(LineText(Verdict.WholeFrom, Line.Stop));
    } else {
      loaded.EndsInsideLine = Line.Stop == npos;
      LeaveOut(loaded.LeftOut, Line.Start, end);
    }
  }

  std::string_view text_;
  const std::vector<TDamagedStretch>& damage_;
  bool loneEnds_, ascii_, recordLog_;
  std::optional<TShapeCounts> recordStamps_, stampShapes_;
};
}  // namespace

TLogLines ReadLogLines(std::string_view Text, const TLogTextFacts& Facts, const TLogDamage& Damage) {
  const std::vector<TDamagedStretch> damage = DamagedStretches(Damage, Text.size());
  if (damage.empty())
    if (std::optional<TLoadedStrings> loaded = LinesOfWholeText(Text, Facts)) return {*std::move(loaded), {}};
  return TDamagedTextReader(Text, Facts, damage).Read();
}
