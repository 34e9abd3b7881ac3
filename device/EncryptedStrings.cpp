#include "EncryptedStrings.h"

#include "Rc4.h"
#include "SafeSave.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <string_view>

namespace {
// Far beyond any period log; a larger file is refused rather than read into memory.
constexpr qint64 MaxLogFileBytes = qint64(1) << 30;

QString Shown(const QString& FileName) { return QDir::toNativeSeparators(FileName); }

std::span<uint8_t> Bytes(QByteArray& Data) {
  return {reinterpret_cast<uint8_t*>(Data.data()), static_cast<size_t>(Data.size())};
}

void Wipe(QByteArray& Data) {
  volatile char* bytes = Data.data();
  for (qsizetype n = 0; n < Data.size(); ++n) bytes[n] = 0;
}

// Bits of evidence a byte gives that a text is log text rather than the random bytes of
// another passphrase: log2 of its chance in text over its chance in random bytes. Text:
// control bytes about 1 in 1000, printable ASCII (TAB, CR, LF too) three in four, the
// rest high bytes (code-page letters). Random: 30, 98 and 128 of 256.
enum class TByteClass : uint8_t { Control, Ascii, High };

TByteClass ClassOf(unsigned char c) {
  if (c >= 0x80) return TByteClass::High;
  if (c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) return TByteClass::Ascii;
  return TByteClass::Control;
}

double EvidenceBits(TByteClass Class) {
  static const double bits[] = {std::log2((1.0 / 1024) / (30.0 / 256)), std::log2(0.75 / (98.0 / 256)),
                                std::log2(0.249 / (128.0 / 256))};
  return bits[static_cast<size_t>(Class)];
}

// Random bytes reach it less than once in 2^20.
constexpr double NeededBits = 20;

// Lines of text end with CR LF; in N random bytes a CR LF appears about N / 65536 times,
// so each one found tells about log2(65536 / N) bits, and one that ends the whole text,
// where random bytes put one once in 65536, tells 16.
double LineEndBits(std::string_view Window, bool AtEnd) {
  size_t crLf = 0;
  for (size_t at = Window.find("\r\n"); at != std::string_view::npos; at = Window.find("\r\n", at + 2)) ++crLf;
  const double anywhere = std::log2(static_cast<double>(std::max<size_t>(Window.size(), 1)));
  return static_cast<double>(crLf) * (16 - anywhere) + (AtEnd && Window.ends_with("\r\n") ? anywhere : 0);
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

bool LooksLikeLogText(std::string_view Window, bool AtEnd) {
  double bits = LineEndBits(Window, AtEnd);
  for (const char c : Window) bits += EvidenceBits(ClassOf(static_cast<unsigned char>(c)));
  return bits >= NeededBits;
}

size_t FirstLogTextWindow(std::string_view Start, bool Whole) {
  const size_t size = Start.size();
  const size_t window = LogTextWindowBytes;
  for (size_t from = 0; from < size; from += window) {
    const size_t begin = size > window ? std::min(from, size - window) : 0;
    const std::string_view part = Start.substr(begin, window);
    if (LooksLikeLogText(part, Whole && begin + part.size() == size)) return begin;
  }
  return std::string_view::npos;
}

namespace {
// Lone CR or LF ends are the rule when they outnumber CR LF ends in a stretch of text.
bool LoneEndsRule(std::string_view Text) {
  size_t crLf = 0, lone = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') {
      ++crLf;
      ++i;
    } else if (Text[i] == '\r' || Text[i] == '\n') {
      ++lone;
    }
  }
  return lone > crLf;
}

// The first NUL, CR or LF in [From, To); one pass, where find_first_of searches its set
// of characters once for every byte.
size_t FindBreak(std::string_view Text, size_t From, size_t To) {
  for (size_t i = From; i < To; ++i)
    if (Text[i] == '\r' || Text[i] == '\n' || Text[i] == '\0') return i;
  return std::string_view::npos;
}

constexpr size_t npos = std::string_view::npos;

// One line of a deciphered text as found between its line ends.
struct TLineSpan {
  size_t Start = 0;
  size_t Stop = npos;  // npos: the text ends inside the line
  size_t Next = npos;
  bool Damaged = false;
  // The end of the last damaged stretch of the file the line runs through, when it runs
  // through one.
  size_t FillerTo = npos;
};

// Splits a deciphered text into lines. Bytes inside the damaged stretches (sorted, apart)
// end no line: a line running through one is damaged. In a CR LF text a CR right before
// a stretch still ends its line, and an LF right after one: only the other half was lost.
class TLineSplitter {
 public:
  TLineSplitter(std::string_view Text, const std::vector<TByteStretch>& Damage, bool LoneEnds)
      : text_(Text), damage_(Damage), loneEnds_(LoneEnds) {}

  TLineSpan Next(size_t Start) {
    TLineSpan line;
    line.Start = Start;
    for (size_t at = Start; at < text_.size();) {
      while (stretch_ < damage_.size() && static_cast<size_t>(damage_[stretch_].To) <= at) ++stretch_;
      if (stretch_ < damage_.size() && static_cast<size_t>(damage_[stretch_].From) <= at) {
        line.Damaged = true;
        line.FillerTo = at = static_cast<size_t>(damage_[stretch_].To);
        continue;
      }
      const size_t limit = stretch_ < damage_.size() ? static_cast<size_t>(damage_[stretch_].From) : text_.size();
      const size_t found = FindBreak(text_, at, limit);
      if (found == npos) {
        at = limit;
        continue;
      }
      if (EndsLine(found, limit, found == line.FillerTo)) {
        const bool crLf = text_[found] == '\r' && found + 1 < limit && text_[found + 1] == '\n';
        line.Stop = found;
        line.Next = found + (crLf ? 2 : 1);
        return line;
      }
      line.Damaged = true;
      at = found + 1;
    }
    return line;
  }

 private:
  // AfterFiller: At is the first byte after damaged filler, which may have taken a CR.
  bool EndsLine(size_t At, size_t Limit, bool AfterFiller) const {
    const char c = text_[At];
    if (c == '\0') return false;
    if (loneEnds_) return true;
    if (c == '\n') return AfterFiller;
    return At + 1 < Limit ? text_[At + 1] == '\n' : Limit < text_.size();
  }

  std::string_view text_;
  const std::vector<TByteStretch>& damage_;
  bool loneEnds_;
  size_t stretch_ = 0;
};

// The shape of a line's start: digits, letters and high bytes by their kind, the rest as
// they are. A period's lines all begin with a time stamp of one locale, so a line that
// starts right after a damaged stretch is told from the tail of a damaged line by it.
constexpr size_t ShapeBytes = 16;

std::string ShapeOf(std::string_view Line) {
  std::string shape(Line.substr(0, ShapeBytes));
  for (char& c : shape) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) c = 'h';
    else if (u >= '0' && u <= '9') c = '9';
    else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) c = 'a';
  }
  return shape;
}

bool IsWhole(const TLineSpan& Line) { return !Line.Damaged && Line.Stop != npos; }

class TLineShapes {
 public:
  TLineShapes(std::string_view Text, const std::vector<TLineSpan>& Lines) : text_(Text) {
    for (const TLineSpan& line : Lines)
      if (IsWhole(line) && line.Stop - line.Start >= ShapeBytes) ++shapes_[ShapeOf(LineText(line.Start, line.Stop))];
  }

  // Whether a whole line of the file begins unlike every other whole line, when others
  // are shaped alike.
  bool IsShapedUnlikeTheOthers(std::string_view Line) const {
    const bool othersAlike = std::any_of(shapes_.begin(), shapes_.end(), [](const auto& s) { return s.second > 1; });
    if (!othersAlike) return false;
    if (Line.size() < ShapeBytes) return true;
    const auto found = shapes_.find(ShapeOf(Line));
    return found == shapes_.end() || found->second < 2;
  }

  // Where a whole line starts inside the damaged line: right where the filler it runs
  // through ends, when what follows has its own line end and the shape of a whole line
  // of the file; npos when it does not. (A line is never looked for inside the filler:
  // its bytes there decipher to random bytes, which match a shape now and then.)
  size_t WholeLineStart(const TLineSpan& Line) const {
    if (Line.FillerTo == npos || Line.Stop == npos || Line.FillerTo <= Line.Start) return npos;
    const std::string_view text = LineText(Line.FillerTo, Line.Stop);
    const bool whole = text.size() >= ShapeBytes && FindBreak(text, 0, text.size()) == npos &&
                       shapes_.contains(ShapeOf(text));
    return whole ? Line.FillerTo : npos;
  }

 private:
  std::string_view LineText(size_t From, size_t To) const { return text_.substr(From, To - From); }

  std::string_view text_;
  std::unordered_map<std::string, int> shapes_;  // shape, whole lines of it
};

// Adjoining damaged lines make one stretch.
void LeaveOut(std::vector<TByteStretch>& LeftOut, size_t From, size_t To) {
  if (!LeftOut.empty() && LeftOut.back().To == static_cast<qint64>(From))
    LeftOut.back().To = static_cast<qint64>(To);
  else
    LeftOut.push_back({static_cast<qint64>(From), static_cast<qint64>(To)});
}

// Random bytes are control or high bytes, all but one in six of eight; log lines hold few.
bool HoldsControlOrHighByte(std::string_view Line) {
  return std::any_of(Line.begin(), Line.end(),
                     [](char c) { return ClassOf(static_cast<unsigned char>(c)) != TByteClass::Ascii; });
}

// The lines of a text with no damage known, straight: the common case of a whole file;
// nullopt when its first line is in doubt and is judged by the shapes of the others.
std::optional<TLoadedStrings> LinesOfWholeText(std::string_view Text, bool LoneEnds, bool FirstLineInDoubt) {
  TLoadedStrings loaded;
  const std::vector<TByteStretch> none;
  TLineSplitter splitter(Text, none, LoneEnds);
  for (size_t at = 0; at < Text.size();) {
    const TLineSpan line = splitter.Next(at);
    if (at == 0 && FirstLineInDoubt && IsWhole(line) && HoldsControlOrHighByte(Text.substr(0, line.Stop)))
      return std::nullopt;
    if (IsWhole(line)) {
      loaded.Lines.emplace_back(Text.substr(line.Start, line.Stop - line.Start));
    } else {
      loaded.EndsInsideLine = line.Stop == npos;
      LeaveOut(loaded.LeftOut, line.Start, line.Stop == npos ? Text.size() : line.Next);
    }
    if (line.Stop == npos) break;
    at = line.Next;
  }
  if (!loaded.LeftOut.empty()) loaded.Status = TLoadStatus::Damaged;
  return loaded;
}

// The lines of a deciphered text whose damaged stretches are known. FirstLineInDoubt: a
// first line holding a control or high byte is left out when other whole lines have a
// shape and it has none of them: random bytes too few to tell may have overwritten its
// start.
TLoadedStrings LinesAround(std::string_view Text, const std::vector<TByteStretch>& Damage, bool LoneEnds,
                           bool FirstLineInDoubt = false) {
  if (Damage.empty())
    if (std::optional<TLoadedStrings> loaded = LinesOfWholeText(Text, LoneEnds, FirstLineInDoubt)) return *std::move(loaded);
  std::vector<TLineSpan> spans;
  TLineSplitter splitter(Text, Damage, LoneEnds);
  bool afterFiller = false;
  for (size_t at = 0; at < Text.size();) {
    spans.push_back(splitter.Next(at));
    afterFiller = afterFiller || spans.back().FillerTo != npos;
    if (spans.back().Stop == npos) break;
    at = spans.back().Next;
  }
  const bool doubtFirst = FirstLineInDoubt && IsWhole(spans.front()) &&
                          HoldsControlOrHighByte(Text.substr(0, spans.front().Stop));
  std::optional<TLineShapes> shapes;
  if (afterFiller || doubtFirst) shapes.emplace(Text, spans);
  if (doubtFirst && shapes->IsShapedUnlikeTheOthers(Text.substr(0, spans.front().Stop))) spans.front().Damaged = true;
  TLoadedStrings loaded;
  loaded.Lines.reserve(spans.size());
  for (const TLineSpan& line : spans) {
    if (IsWhole(line)) {
      loaded.Lines.emplace_back(Text.substr(line.Start, line.Stop - line.Start));
      continue;
    }
    const size_t wholeFrom = shapes && line.Damaged ? shapes->WholeLineStart(line) : npos;
    if (wholeFrom != npos) {
      LeaveOut(loaded.LeftOut, line.Start, wholeFrom);
      loaded.Lines.emplace_back(Text.substr(wholeFrom, line.Stop - wholeFrom));
      continue;
    }
    loaded.EndsInsideLine = line.Stop == npos;
    LeaveOut(loaded.LeftOut, line.Start, line.Stop == npos ? Text.size() : line.Next);
  }
  if (!loaded.LeftOut.empty()) loaded.Status = TLoadStatus::Damaged;
  return loaded;
}

// A file whose data is followed by a hole ends inside a damaged line.
void EndInHole(TLoadedStrings& Loaded, qint64 DataEnd, qint64 Size) {
  if (Loaded.LeftOut.empty() || Loaded.LeftOut.back().To != DataEnd) Loaded.LeftOut.push_back({DataEnd, Size});
  Loaded.LeftOut.back().To = Size;
  Loaded.EndsInsideLine = true;
  Loaded.Status = TLoadStatus::Damaged;
}

TLoadedStrings Refused(TLoadStatus Status, const QString& Reason = {}) {
  TLoadedStrings loaded;
  loaded.Status = Status;
  loaded.Reason = Reason;
  return loaded;
}

std::string_view View(const QByteArray& Data) { return {Data.constData(), static_cast<size_t>(Data.size())}; }
}  // namespace

TLoadedStrings StringsFromText(const QByteArray& Text) {
  const std::string_view text = View(Text);
  if (text.empty()) return Refused(TLoadStatus::Empty);
  const std::string_view start = text.substr(0, LogTextDecisionBytes);
  const size_t textWindow = FirstLogTextWindow(start, start.size() == text.size());
  if (textWindow == npos) return Refused(TLoadStatus::WrongPassphrase);
  return LinesAround(text, {}, LoneEndsRule(text.substr(textWindow, LogTextWindowBytes)));
}

namespace {
// Enciphers or deciphers Data where it lies: a large file is held once, not twice.
void ApplyCipher(QByteArray& Data, const std::string& Passphrase) {
  QByteArray key = LogKeyFromPassphrase(Passphrase);
  {
    Rc4 cipher(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key.constData()),
                                        static_cast<size_t>(key.size())));
    cipher.ApplyBlocks(Bytes(Data));
  }
  Wipe(key);
}
}  // namespace

bool Rc4EncryptStream(const QByteArray& Source, QByteArray& Destination, const std::string& Passphrase) {
  Destination = Source;
  Destination.detach();
  ApplyCipher(Destination, Passphrase);
  return true;
}

bool DecryptLogStream(const QByteArray& Source, QByteArray& Destination, const std::string& Passphrase) {
  return Rc4EncryptStream(Source, Destination, Passphrase);
}

namespace {
// The bytes of a period-log file, wherever they are held.
struct TRawSource {
  qint64 Size = 0;
  // Bytes [From, From + Count), fewer at the end; nullopt when they cannot be read.
  std::function<std::optional<QByteArray>(qint64 From, qint64 Count)> Read;
  // The first place at or after From that may hold data: a sparse file's holes are
  // zeros that need no reading. Size when nothing is left.
  std::function<qint64(qint64 From)> NextData = [](qint64 From) { return From; };
  // Where the data ends, when a sparse file may end in a hole.
  std::function<qint64()> DataEnd;
};

qint64 ChunkStart(qint64 At) { return At - At % FillerChunkBytes; }

// The first byte at or after From that no stretch holds (stretches in order and apart,
// as FillerStretches gives them).
qint64 FirstOutside(const std::vector<TByteStretch>& Stretches, qint64 From) {
  const auto holding = std::upper_bound(Stretches.begin(), Stretches.end(), From,
                                        [](qint64 at, const TByteStretch& s) { return at < s.To; });
  return holding != Stretches.end() && holding->From <= From ? holding->To : From;
}

// Where the first enciphered byte of the file lies: Size when there is none, -1 when the
// file could not be read. Filler is looked through in large steps, holes skipped.
constexpr qint64 FillerSearchStepBytes = 1 << 20;

qint64 FirstEnciphered(const TRawSource& Source) {
  qint64 step = LogTextDecisionBytes;
  for (qint64 at = 0;; at += step, step = FillerSearchStepBytes) {
    const qint64 data = Source.NextData(at);
    if (data >= Source.Size) return Source.Size;
    at = ChunkStart(std::max(at, data));
    // A chunk before and after, so the runs and chunks at the edges are judged whole.
    const qint64 from = std::max<qint64>(0, at - FillerChunkBytes);
    const std::optional<QByteArray> raw = Source.Read(from, at + step + FillerChunkBytes - from);
    if (!raw) return -1;
    const qint64 found = FirstOutside(FillerStretches(View(*raw), from), at);
    if (found < std::min(at + step, Source.Size)) return found;
  }
}

// Where the log text starts, or why it does not.
struct TTextStart {
  TLoadStatus Status = TLoadStatus::Ok;
  // Enciphered bytes at the start that do not read as text: damaged, up to where the text
  // starts (a chunk more, as the place is told from the bytes' odds).
  std::optional<TByteStretch> Unreadable;
  bool LoneEnds = false;
  // The file's first line starts its enciphered bytes: random bytes too few to tell may
  // lie before its end.
  bool FirstLineInDoubt = false;
};

TTextStart TextStartFailed(TLoadStatus Status) {
  TTextStart start;
  start.Status = Status;
  return start;
}

// The enciphered bytes of a stretch of the file, deciphered, joined: each piece with its
// place in the file.
struct TEncipheredText {
  std::string Bytes;
  std::vector<std::pair<size_t, qint64>> Pieces;  // where a piece starts in Bytes, and in the file

  qint64 PlaceOf(size_t At) const {
    const auto piece = std::prev(std::upper_bound(Pieces.begin(), Pieces.end(), At,
                                                  [](size_t at, const auto& p) { return at < p.first; }));
    return piece->second + static_cast<qint64>(At - piece->first);
  }
};

// Appends the bytes of Text (lying at TextAt) from From on that no filler stretch holds,
// up to Most bytes in all.
void AppendEnciphered(TEncipheredText& Into, std::string_view Text, qint64 TextAt,
                      const std::vector<TByteStretch>& Filler, qint64 From, size_t Most) {
  const qint64 end = TextAt + static_cast<qint64>(Text.size());
  for (qint64 at = FirstOutside(Filler, From); at < end && Into.Bytes.size() < Most; at = FirstOutside(Filler, at)) {
    const auto next = std::upper_bound(Filler.begin(), Filler.end(), at,
                                       [](qint64 place, const TByteStretch& s) { return place < s.From; });
    const qint64 to = std::min({end, next == Filler.end() ? end : next->From,
                                at + static_cast<qint64>(Most - Into.Bytes.size())});
    Into.Pieces.emplace_back(Into.Bytes.size(), at);
    Into.Bytes.append(Text.substr(static_cast<size_t>(at - TextAt), static_cast<size_t>(to - at)));
    at = to;
  }
}

// Deciphers stretches of a file in order, each starting at a block: the key stream runs
// on from one to the next, never from the start again.
class TForwardDecipherer {
 public:
  explicit TForwardDecipherer(const std::string& Passphrase) : key_(LogKeyFromPassphrase(Passphrase)), cipher_(KeyBytes()) {}
  ~TForwardDecipherer() { Wipe(key_); }

  // Data lies at At, a block's start no earlier than the end of the last stretch.
  void Decipher(QByteArray& Data, qint64 At) {
    const auto block = static_cast<size_t>(At / static_cast<qint64>(Rc4LogBlockSize));
    cipher_.SkipBlocks(block - nextBlock_);
    cipher_.ApplyBlocks(Bytes(Data));
    nextBlock_ = block + (static_cast<size_t>(Data.size()) + Rc4LogBlockSize - 1) / Rc4LogBlockSize;
  }

 private:
  std::span<const uint8_t> KeyBytes() const {
    return {reinterpret_cast<const uint8_t*>(key_.constData()), static_cast<size_t>(key_.size())};
  }
  QByteArray key_;
  Rc4 cipher_;
  size_t nextBlock_ = 0;
};

// Where random bytes at the start give way to text: the place after which the bytes
// weigh most for text, when the bytes before it weigh for random bytes beyond doubt; 0
// when they do not. High bytes weigh nothing here: a line of Cyrillic or Baltic letters is
// text too. Random bytes hold a control byte in about one of eight and weigh about -0.44
// bits each; a text falls that low only with three control bytes running.
size_t RandomBytesEnd(std::string_view Bytes) {
  double sum = 0, lowest = 0;
  size_t at = 0;
  for (size_t n = 0; n < Bytes.size(); ++n) {
    const TByteClass kind = ClassOf(static_cast<unsigned char>(Bytes[n]));
    if (kind != TByteClass::High) sum += EvidenceBits(kind);
    if (sum < lowest) {
      lowest = sum;
      at = n + 1;
    }
  }
  return lowest <= -NeededBits ? at : 0;
}

// The first LogTextDecisionBytes enciphered bytes from First on (fewer at the file's end),
// deciphered. Filler between them is looked through; a sparse file's holes are skipped.
std::optional<TEncipheredText> FirstEncipheredText(const TRawSource& Source, qint64 First, const std::string& Passphrase) {
  constexpr qint64 Step = LogTextDecisionBytes;  // whole blocks
  constexpr auto Most = static_cast<size_t>(LogTextDecisionBytes);
  const auto block = static_cast<qint64>(Rc4LogBlockSize);
  TEncipheredText text;
  TForwardDecipherer decipherer(Passphrase);
  for (qint64 at = First - First % block; at < Source.Size && text.Bytes.size() < Most; at += Step) {
    const qint64 data = Source.NextData(at);
    if (data >= Source.Size) break;
    at = std::max(at, data - data % block);
    // A chunk before and after, so the runs and chunks at the edges are judged whole.
    const qint64 from = std::max<qint64>(0, at - FillerChunkBytes);
    const std::optional<QByteArray> raw = Source.Read(from, at + Step + FillerChunkBytes - from);
    if (!raw) return std::nullopt;
    const std::vector<TByteStretch> filler = FillerStretches(View(*raw), from);
    QByteArray part = raw->mid(at - from, Step);
    decipherer.Decipher(part, at);
    AppendEnciphered(text, View(part), at, filler, std::max(First, at), Most);
  }
  return text;
}

// Judges the enciphered bytes from First on, as the first window of them that reads as
// text: none in the first LogTextDecisionBytes is another passphrase's.
TTextStart JudgeEnciphered(const TEncipheredText& Text, qint64 First, qint64 Size) {
  const std::string_view bytes = Text.Bytes;
  const bool whole = !bytes.empty() && Text.PlaceOf(bytes.size() - 1) + 1 == Size;
  const size_t window = FirstLogTextWindow(bytes, whole);
  if (window == npos) return TextStartFailed(TLoadStatus::WrongPassphrase);
  TTextStart start;
  // Random bytes may lie before the text even in a window that reads as text.
  const size_t judged = window - std::min(window, static_cast<size_t>(LogTextWindowBytes));
  const size_t randomEnd = RandomBytesEnd(bytes.substr(judged, window + LogTextWindowBytes - judged));
  const size_t textFrom = randomEnd ? judged + randomEnd : window;
  if (textFrom > 0) {
    const qint64 unreadableTo = textFrom < bytes.size() ? Text.PlaceOf(textFrom) + FillerChunkBytes : Size;
    start.Unreadable = TByteStretch{First, std::min(unreadableTo, Size)};
  }
  start.FirstLineInDoubt = First == 0 && !start.Unreadable;
  start.LoneEnds = LoneEndsRule(bytes.substr(std::min(bytes.size(), textFrom + static_cast<size_t>(FillerChunkBytes)), LogTextWindowBytes));
  return start;
}

// Deciphers Whole where it lies and gives its filler stretches, as FillerStretches of its
// bytes as they were: the chunks' bytes are counted in the deciphering pass itself.
std::vector<TByteStretch> DecipherFindingFiller(QByteArray& Whole, const std::string& Passphrase) {
  static_assert(std::has_single_bit(static_cast<uint64_t>(FillerChunkBytes)));
  TFillerSearch search(View(Whole), 0);
  uint64_t lowBits = 0;
  int weights = 0;
  const auto lastInChunk = static_cast<size_t>(FillerChunkBytes - 1);
  const auto lastByte = static_cast<size_t>(Whole.size()) - 1;
  const auto look = [&](size_t At, uint8_t Byte) {
    lowBits |= uint64_t(1) << (Byte & 63);
    weights += FillerByteWeights[Byte];
    if ((At & lastInChunk) != lastInChunk && At != lastByte) return;
    const size_t chunk = At / static_cast<size_t>(FillerChunkBytes);
    if (search.NeedsCounts(chunk)) search.SetCounts(chunk, {lowBits, static_cast<int>((At & lastInChunk) + 1), weights});
    lowBits = 0;
    weights = 0;
  };
  QByteArray key = LogKeyFromPassphrase(Passphrase);
  {
    Rc4 cipher(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key.constData()),
                                        static_cast<size_t>(key.size())));
    cipher.ApplyBlocksLooking(Bytes(Whole), look);
  }
  Wipe(key);
  return search.Stretches();
}

// Judges the enciphered bytes from First on, read and deciphered for the purpose.
TTextStart JudgeText(const TRawSource& Source, qint64 First, const std::string& Passphrase) {
  const std::optional<TEncipheredText> read = FirstEncipheredText(Source, First, Passphrase);
  if (!read) return TextStartFailed(TLoadStatus::CannotOpen);
  return JudgeEnciphered(*read, First, Source.Size);
}

// Files up to this size are read and deciphered whole at once, and judged from that; a
// larger one is judged from its first enciphered bytes before it is read whole.
constexpr qint64 ReadAtOnceBytes = 4 << 20;

TLoadedStrings ReadPeriodLog(const TRawSource& Source, const std::string& Passphrase) {
  if (Source.Size == 0) return Refused(TLoadStatus::Empty);
  const bool atOnce = Source.Size <= ReadAtOnceBytes;
  const qint64 first = atOnce ? 0 : FirstEnciphered(Source);
  if (first < 0) return Refused(TLoadStatus::CannotOpen);
  if (first >= Source.Size) return Refused(TLoadStatus::NotPeriodLog);
  TTextStart start = atOnce ? TTextStart{} : JudgeText(Source, first, Passphrase);
  if (start.Status != TLoadStatus::Ok) return Refused(start.Status);
  const qint64 dataEnd = Source.DataEnd ? Source.DataEnd() : Source.Size;
  std::optional<QByteArray> whole = Source.Read(0, dataEnd);
  if (!whole) return Refused(TLoadStatus::CannotOpen);
  std::vector<TByteStretch> damage = DecipherFindingFiller(*whole, Passphrase);
  if (atOnce) {
    const qint64 firstEnciphered = FirstOutside(damage, 0);
    if (firstEnciphered >= whole->size()) return Refused(TLoadStatus::NotPeriodLog);
    TEncipheredText text;
    AppendEnciphered(text, View(*whole), 0, damage, firstEnciphered, static_cast<size_t>(LogTextDecisionBytes));
    start = JudgeEnciphered(text, firstEnciphered, Source.Size);
    if (start.Status != TLoadStatus::Ok) return Refused(start.Status);
  }
  if (start.Unreadable) {
    damage.push_back(*start.Unreadable);
    damage = JoinStretches(std::move(damage));
  }
  TLoadedStrings loaded = LinesAround(View(*whole), damage, start.LoneEnds, start.FirstLineInDoubt);
  if (dataEnd < Source.Size) EndInHole(loaded, whole->size(), Source.Size);
  return loaded;
}
}  // namespace

TLoadedStrings StringsFromEncryptedBytes(const QByteArray& Cipher, const std::string& Passphrase) {
  TRawSource source;
  source.Size = Cipher.size();
  source.Read = [&Cipher](qint64 From, qint64 Count) -> std::optional<QByteArray> {
    return Cipher.mid(static_cast<qsizetype>(From), static_cast<qsizetype>(Count));
  };
  return ReadPeriodLog(source, Passphrase);
}

bool SaveEncryptedStrings(const QString& FileName, const std::string& Passphrase,
                          const std::vector<std::string>& Lines, TSaveFailure* Failure) {
  if (!CreateFolderPath(QFileInfo(FileName).absolutePath(), Failure)) return false;
  QByteArray cipher;
  Rc4EncryptStream(StringsToText(Lines), cipher, Passphrase);
  return SaveBytesAtomically(FileName, cipher, Failure);
}

namespace {
TRawSource RawSourceOf(QFile& File) {
  TRawSource source;
  source.Size = File.size();
  source.Read = [&File](qint64 From, qint64 Count) -> std::optional<QByteArray> {
    if (!File.seek(From)) return std::nullopt;
    QByteArray raw = File.read(Count);
    if (File.error() != QFileDevice::NoError) return std::nullopt;
    return raw;
  };
  source.NextData = [&File, size = source.Size](qint64 From) -> qint64 {
    const off_t data = ::lseek(File.handle(), From, SEEK_DATA);
    if (data >= 0) return data;
    return errno == ENXIO ? size : From;  // ENXIO: only a hole is left
  };
  source.DataEnd = [&File, size = source.Size]() -> qint64 {
    qint64 end = 0;
    for (qint64 at = 0; at < size;) {
      const off_t data = ::lseek(File.handle(), at, SEEK_DATA);
      if (data < 0) return errno == ENXIO ? end : size;
      const off_t hole = ::lseek(File.handle(), data, SEEK_HOLE);
      if (hole < 0) return size;
      end = at = hole;
    }
    return std::min(end, size);
  };
  return source;
}
}  // namespace

TLoadedStrings LoadEncryptedStrings(const QString& FileName, const std::string& Passphrase) {
  QFile file(FileName);
  if (!file.exists()) return Refused(TLoadStatus::Missing);
  if (!file.open(QIODevice::ReadOnly)) return Refused(TLoadStatus::CannotOpen, file.errorString());
  if (file.size() > MaxLogFileBytes) return Refused(TLoadStatus::TooLarge);
  TLoadedStrings loaded = ReadPeriodLog(RawSourceOf(file), Passphrase);
  if (loaded.Status == TLoadStatus::CannotOpen) loaded.Reason = file.errorString();
  return loaded;
}

namespace {
// "1-2560, 30001-30340": the stretches as byte positions from 1, the first few of them.
QString StretchList(const std::vector<TByteStretch>& Stretches) {
  constexpr size_t ShownStretches = 8;
  QStringList shown;
  for (const TByteStretch& stretch : Stretches) {
    if (shown.size() == static_cast<qsizetype>(ShownStretches)) {
      shown << QStringLiteral("...");
      break;
    }
    shown << (stretch.To - stretch.From == 1 ? QString::number(stretch.To)
                                             : QStringLiteral("%1-%2").arg(stretch.From + 1).arg(stretch.To));
  }
  return shown.join(QStringLiteral(", "));
}
}  // namespace

QString LoadedStringsMessage(const QString& FileName, const TLoadedStrings& Loaded, const TLoadMessageTexts& Texts) {
  const QString shown = Shown(FileName) + u'\n';
  switch (Loaded.Status) {
    case TLoadStatus::Ok:
      return {};
    case TLoadStatus::Empty:
      return shown + Texts.HoldsNoLines;
    case TLoadStatus::WrongPassphrase:
      return shown + Texts.OtherPassphrase;
    case TLoadStatus::NotPeriodLog:
      return shown + Texts.NotPeriodLog;
    case TLoadStatus::Missing:
      return shown + Texts.DoesNotExist;
    case TLoadStatus::TooLarge:
      return shown + Texts.TooLarge;
    case TLoadStatus::CannotOpen:
      return shown + Texts.CannotRead + u' ' + Loaded.Reason;
    case TLoadStatus::Damaged:
      break;
  }
  const bool atStart = !Loaded.LeftOut.empty() && Loaded.LeftOut.front().From == 0;
  QString text = shown + (atStart ? Texts.DamagedAtStart : Texts.WholeLinesRead) + u' ' + QString::number(Loaded.Lines.size()) + u'\n' +
                 Texts.LeftOutBytes + u' ' + StretchList(Loaded.LeftOut);
  if (Loaded.EndsInsideLine) text += u'\n' + Texts.EndsInsideLine;
  return text;
}
