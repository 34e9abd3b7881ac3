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

TByteClass ClassOf(unsigned char c) {
  if (c >= 0x80) return TByteClass::High;
  if (c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) return TByteClass::Ascii;
  return TByteClass::Control;
}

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
  double Control = 0, Ascii = 0, High = 0;
  void Add(char c) {
    switch (ClassOf(static_cast<unsigned char>(c))) {
      case TByteClass::Control: ++Control; break;
      case TByteClass::Ascii: ++Ascii; break;
      case TByteClass::High: ++High; break;
    }
  }
  double BitsAs(const TTextKind& Kind) const { return Control * Kind.Control + Ascii * Kind.Ascii + High * Kind.High; }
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
  for (const char c : Window) counts.Add(c);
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

size_t FirstWholeTextLines(std::string_view Start) {
  size_t runStart = 0;
  TClassCounts run, line;
  double runEnds = 0;
  bool clean = true;
  for (size_t n = 0; n < Start.size(); ++n) {
    const char c = Start[n];
    if (c == '\r' && n + 1 < Start.size() && Start[n + 1] == '\n') {
      if (clean) {
        run.Control += line.Control;
        run.Ascii += line.Ascii;
        run.High += line.High;
        runEnds += CrLfBits;
        if (runEnds + run.Bits() >= WholeLinesBits) return runStart;
      } else {
        run = {};
        runEnds = 0;
        runStart = n + 2;
      }
      line = {};
      clean = true;
      ++n;
      continue;
    }
    if (c == '\r' || c == '\n' || ClassOf(static_cast<unsigned char>(c)) == TByteClass::Control) clean = false;
    line.Add(c);
  }
  return npos;
}
}  // namespace

size_t FindLogText(std::string_view Start, bool Whole) {
  if (Start.empty()) return npos;
  const std::string_view first = Start.substr(0, LogTextWindowBytes);
  if (LooksLikeLogText(first, Whole && first.size() == Start.size())) return 0;
  if (const size_t lines = FirstWholeTextLines(Start); lines != npos) return lines;
  return LogTextWindowFrom(Start, Whole, 1);
}

namespace {
// The lines of Window that hold no control byte (nor NUL, nor a CR or LF inside), each
// with its line end; the line ends they were told by counted as CR LF or lone.
struct TCleanLines {
  std::string Bytes;
  size_t CrLfEnds = 0, LoneEnds = 0;
  size_t WithHighBytes = 0;
};

TCleanLines CleanLinesOf(std::string_view Window) {
  TCleanLines clean;
  size_t lineStart = 0;
  bool controls = false;
  for (size_t n = 0; n < Window.size(); ++n) {
    const char c = Window[n];
    if (c != '\r' && c != '\n') {
      controls = controls || ClassOf(static_cast<unsigned char>(c)) == TByteClass::Control;
      continue;
    }
    const bool crLf = c == '\r' && n + 1 < Window.size() && Window[n + 1] == '\n';
    const size_t next = n + (crLf ? 2 : 1);
    if (!controls) {
      ++(crLf ? clean.CrLfEnds : clean.LoneEnds);
      const std::string_view line = Window.substr(lineStart, next - lineStart);
      clean.WithHighBytes += std::any_of(line.begin(), line.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
      clean.Bytes.append(line);
    }
    lineStart = next;
    n = next - 1;
    controls = false;
  }
  return clean;
}
}  // namespace

TLogTextFacts LogTextFacts(std::string_view Start, size_t TextAt) {
  const TCleanLines clean = CleanLinesOf(Start.substr(std::min(TextAt, Start.size()), LogTextWindowBytes));
  TLogTextFacts facts;
  facts.LoneEnds = clean.LoneEnds > clean.CrLfEnds;
  facts.Ascii = clean.WithHighBytes * 8 <= clean.CrLfEnds + clean.LoneEnds;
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
  int High = 0;             // bytes of 0x80 or more, counted where looked for
  size_t LastTab = npos;
  bool HexAfterTab = false;  // only upper-case hexadecimal digits after the last TAB
};

// Splits a deciphered text into lines. Bytes inside the damaged stretches (sorted, apart)
// end no line: a line running through one is damaged. In a CR LF text a CR right before
// a stretch still ends its line, and an LF right after one: only the other half was lost.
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
      const bool hex = line.LastTab != npos && line.HexAfterTab;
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
        if (EndsLine(found, limit, found == line.FillerTo)) {
          const bool crLf = c == '\r' && found + 1 < limit && text_[found + 1] == '\n';
          line.Stop = found;
          line.Next = found + (crLf ? 2 : 1);
          return line;
        }
        line.LastBreak = found;
      } else if (c == '\t') {
        line.LastTab = found;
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
  // AfterFiller: At is the first byte after a damaged stretch, which may have taken a CR.
  bool EndsLine(size_t At, size_t Limit, bool AfterFiller) const {
    if (loneEnds_) return true;
    if (text_[At] == '\n') return AfterFiller;
    return At + 1 < Limit ? text_[At + 1] == '\n' : Limit < text_.size();
  }

  std::string_view text_;
  const std::vector<TDamagedStretch>& damage_;
  bool loneEnds_, lookAtHigh_;
  size_t stretch_ = 0;
};

bool IsRecordLine(const TLineSpan& Line) { return Line.LastTab != npos && Line.HexAfterTab; }

// Record lines (a time stamp, a TAB, a record in upper-case hexadecimal) make a log of
// them when nine in ten of the lines that hold no control byte are such lines: in such a
// log every line the writer gives is one, and random bytes never make one.
struct TRecordCount {
  size_t Clean = 0, Records = 0;
  void Add(const TLineSpan& Line) {
    ++Clean;
    Records += IsRecordLine(Line);
  }
  bool MakeRecordLog() const { return Records > 0 && Records * 10 >= Clean * 9; }
};

constexpr double RandomStretchBits = 60;

bool HoldsRandomBytes(std::string_view Line) {
  double sum = 0;
  for (const char c : Line) {
    sum = std::min(0.0, sum + ControlWeight(c));
    if (sum <= -RandomStretchBits) return true;
  }
  return false;
}

// The shape of a line's start: digits, letters and high bytes by their kind, the rest as
// they are. A period's lines all begin with a time stamp of one locale, so a line that
// starts right after a stretch ending to the byte is told from the tail of a damaged line
// by it.
constexpr size_t ShapeBytes = 16;

char KindOf(unsigned char c) {
  if (c >= 0x80) return 'h';
  if (c >= '0' && c <= '9') return '9';
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return 'a';
  return 0;
}

std::string ShapeOf(std::string_view Line) {
  std::string shape(Line.substr(0, ShapeBytes));
  for (char& c : shape)
    if (const char kind = KindOf(static_cast<unsigned char>(c))) c = kind;
  return shape;
}

// The shape of a time stamp's start, whatever the count of its digits: the first
// StampTokens runs of digits, letters or high bytes, each as one, and the other bytes as
// they are ("9.9." for 9.03.24 and 10.03.24 alike, "9/9/" for 3/10/2024); a line that ends
// sooner is marked so. Random bytes begin so once in 10^7 or less.
constexpr size_t StampTokens = 4;

// The shape of up to Most runs of Text, marked when it ends sooner.
std::string ShapeOfRuns(std::string_view Text, size_t Most) {
  std::string shape;
  for (size_t n = 0; n < Text.size() && shape.size() < Most;) {
    const char kind = KindOf(static_cast<unsigned char>(Text[n]));
    shape += kind ? kind : Text[n];
    ++n;
    while (kind && n < Text.size() && KindOf(static_cast<unsigned char>(Text[n])) == kind) ++n;
  }
  if (shape.size() < Most) shape += '\n';
  return shape;
}

std::string StampShapeOf(std::string_view Line) { return ShapeOfRuns(Line, StampTokens); }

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
  TRecordCount records;
  for (size_t at = 0; at < Text.size();) {
    const TLineSpan line = splitter.Next(at);
    if (line.Stop == npos || line.LastBreak != npos || line.Controls > 0 || line.High > 0) return std::nullopt;
    records.Add(line);
    loaded.Lines.emplace_back(Text.substr(line.Start, line.Stop - line.Start));
    at = line.Next;
  }
  if (records.MakeRecordLog() && records.Records < records.Clean) return std::nullopt;
  return loaded;
}

// What is made of a line.
struct TLineVerdict {
  bool Whole = false;
  // Damaged, and the damage may reach into the next line: it may begin with random bytes.
  bool Uncertain = false;
  // A line that starts where a stretch ending to the byte ends, when it is whole.
  size_t WholeFrom = npos;
  bool ShapeCounted = false;
};

class TDamagedTextReader {
 public:
  TDamagedTextReader(std::string_view Text, const TLogTextFacts& Facts, const std::vector<TDamagedStretch>& Damage)
      : text_(Text), ascii_(Facts.Ascii) {
    TLineSplitter splitter(Text, Damage, Facts.LoneEnds, Facts.Ascii);
    for (size_t at = 0; at < Text.size();) {
      spans_.push_back(splitter.Next(at));
      if (spans_.back().Stop == npos) break;
      at = spans_.back().Next;
    }
    TRecordCount records;
    for (const TLineSpan& line : spans_)
      if (line.Stop != npos && line.FillerTo == npos && line.LastBreak == npos && line.Controls == 0) records.Add(line);
    recordLog_ = records.MakeRecordLog();
  }

  TLogLines Read() {
    verdicts_.resize(spans_.size());
    for (size_t n = 0; n < spans_.size(); ++n) verdicts_[n] = OwnVerdict(spans_[n]);
    if (recordLog_) LeaveOutRecordsStampedUnlikeTheOthers();
    CountStampShapes();
    for (size_t n = 0; n < spans_.size(); ++n)
      if (verdicts_[n].Whole && (n == 0 ? FirstLineInDoubt() : verdicts_[n - 1].Uncertain) && !StampShapeKnown(n))
        verdicts_[n] = {false, true, npos, verdicts_[n].ShapeCounted};
    WholeLinesAfterRepeatingStretches();
    return Gathered();
  }

 private:
  std::string_view LineText(size_t From, size_t To) const { return text_.substr(From, To - From); }
  std::string_view LineText(const TLineSpan& Line) const { return LineText(Line.Start, Line.Stop); }

  // What the line's own bytes make of it.
  TLineVerdict OwnVerdict(const TLineSpan& Line) const {
    TLineVerdict verdict;
    if (Line.Stop == npos) return verdict;
    if (Line.FillerTo != npos) {
      const bool breaksAfter = Line.LastBreak != npos && Line.LastBreak >= Line.FillerTo;
      verdict.Uncertain = !Line.ExactFiller || breaksAfter;
      if (Line.ExactFiller && !breaksAfter) verdict.WholeFrom = Line.FillerTo;
      return verdict;
    }
    const bool damaged = Line.LastBreak != npos || (Line.Controls > 0 && HoldsRandomBytes(LineText(Line))) ||
                         (recordLog_ && !IsRecordLine(Line));
    verdict.Whole = !damaged;
    verdict.Uncertain = damaged;
    return verdict;
  }

  // In a log of record lines every time stamp has the shape of the others: one of its
  // locale, whatever the count of its digits. Where stamps agree, one shaped unlike any
  // other holds bytes that were never written; a line whose stamp could not be made has
  // none.
  void LeaveOutRecordsStampedUnlikeTheOthers() {
    std::unordered_map<std::string, int> stamps;
    std::vector<std::string> shapes(spans_.size());
    for (size_t n = 0; n < spans_.size(); ++n) {
      if (!verdicts_[n].Whole || spans_[n].LastTab == spans_[n].Start) continue;
      shapes[n] = ShapeOfRuns(LineText(spans_[n].Start, spans_[n].LastTab), std::string::npos);
      ++stamps[shapes[n]];
    }
    const bool agree = std::any_of(stamps.begin(), stamps.end(), [](const auto& stamp) { return stamp.second > 1; });
    for (size_t n = 0; n < spans_.size() && agree; ++n)
      if (!shapes[n].empty() && stamps[shapes[n]] < 2) verdicts_[n] = {false, true, npos, false};
  }

  // The stamp shapes of whole lines that do not follow a line whose damage may reach
  // into them.
  void CountStampShapes() {
    for (size_t n = 0; n < spans_.size(); ++n) {
      if (!verdicts_[n].Whole || (n > 0 && verdicts_[n - 1].Uncertain)) continue;
      ++stampShapes_[StampShapeOf(LineText(spans_[n]))];
      verdicts_[n].ShapeCounted = true;
    }
  }

  // Whether the first line may begin with random bytes over the file's start: it holds a
  // byte that the log's text holds seldom (a control byte; a high byte in a text of ASCII
  // letters), and the log's whole lines begin alike, so that it is judged by them.
  bool FirstLineInDoubt() const {
    const std::string_view first = LineText(spans_.front());
    const bool unusual = spans_.front().Controls > 0 ||
                         (ascii_ && std::any_of(first.begin(), first.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    return unusual &&
           std::any_of(stampShapes_.begin(), stampShapes_.end(), [](const auto& shape) { return shape.second > 1; });
  }

  // Whether another whole line begins as line N does.
  bool StampShapeKnown(size_t N) const {
    const auto found = stampShapes_.find(StampShapeOf(LineText(spans_[N])));
    return found != stampShapes_.end() && found->second > (verdicts_[N].ShapeCounted ? 1 : 0);
  }

  // A line that starts right where a repeating stretch ends is whole when what follows has
  // its own line end and the shape of a whole line of the file. (A line is never looked
  // for inside a stretch: its bytes there decipher to random bytes, which match a shape
  // now and then.)
  void WholeLinesAfterRepeatingStretches() {
    std::unordered_map<std::string, int> shapes;
    bool wanted = false;
    for (size_t n = 0; n < spans_.size(); ++n) {
      wanted = wanted || verdicts_[n].WholeFrom != npos;
      if (verdicts_[n].Whole && spans_[n].Stop - spans_[n].Start >= ShapeBytes) ++shapes[ShapeOf(LineText(spans_[n]))];
    }
    if (!wanted) return;
    for (size_t n = 0; n < spans_.size(); ++n) {
      TLineVerdict& verdict = verdicts_[n];
      if (verdict.WholeFrom == npos) continue;
      const TLineSpan& line = spans_[n];
      const std::string_view rest = LineText(verdict.WholeFrom, line.Stop);
      const bool whole = rest.size() >= ShapeBytes && shapes.contains(ShapeOf(rest)) && !HoldsRandomBytes(rest) &&
                         (!recordLog_ || (line.LastTab != npos && line.LastTab >= verdict.WholeFrom && line.HexAfterTab));
      if (!whole) verdict.WholeFrom = npos;
    }
  }

  // Damaged lines, and lines with many control bytes, whose raw bytes may hold other data.
  static constexpr qint64 SuspectMargin = 2 * FillerChunkBytes;

  TLogLines Gathered() const {
    TLogLines read;
    TLoadedStrings& loaded = read.Loaded;
    loaded.Lines.reserve(spans_.size());
    for (size_t n = 0; n < spans_.size(); ++n) {
      const TLineSpan& line = spans_[n];
      const TLineVerdict& verdict = verdicts_[n];
      const size_t end = line.Stop == npos ? text_.size() : line.Next;
      if (verdict.Uncertain || line.Controls > 0 || line.High > 0)
        read.Suspect.push_back({static_cast<qint64>(line.Start) - SuspectMargin, static_cast<qint64>(end) + SuspectMargin});
      if (verdict.Whole) {
        loaded.Lines.emplace_back(LineText(line));
      } else if (verdict.WholeFrom != npos) {
        LeaveOut(loaded.LeftOut, line.Start, verdict.WholeFrom);
        loaded.Lines.emplace_back(LineText(verdict.WholeFrom, line.Stop));
      } else {
        loaded.EndsInsideLine = line.Stop == npos;
        LeaveOut(loaded.LeftOut, line.Start, end);
      }
    }
    for (TByteStretch& suspect : read.Suspect) {
      suspect.From = std::max<qint64>(0, suspect.From);
      suspect.To = std::min(static_cast<qint64>(text_.size()), suspect.To);
    }
    read.Suspect = JoinStretches(std::move(read.Suspect));
    if (!loaded.LeftOut.empty()) loaded.Status = TLoadStatus::Damaged;
    return read;
  }

  std::string_view text_;
  std::vector<TLineSpan> spans_;
  std::vector<TLineVerdict> verdicts_;
  std::unordered_map<std::string, int> stampShapes_;
  bool ascii_;
  bool recordLog_ = false;
};
}  // namespace

TLogLines ReadLogLines(std::string_view Text, const TLogTextFacts& Facts, const TLogDamage& Damage) {
  const std::vector<TDamagedStretch> damage = DamagedStretches(Damage, Text.size());
  if (damage.empty())
    if (std::optional<TLoadedStrings> loaded = LinesOfWholeText(Text, Facts)) return {*std::move(loaded), {}};
  return TDamagedTextReader(Text, Facts, damage).Read();
}
