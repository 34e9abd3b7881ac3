#include "EncryptedStrings.h"

#include "Dialogs.h"
#include "Rc4.h"
#include "SafeSave.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace {
// Far beyond any period log; a larger file is refused rather than read into memory.
constexpr qint64 MaxLogFileBytes = qint64(1) << 30;

constexpr size_t npos = std::string_view::npos;

// Named as a box shows a path: whole, wrapped only after a separator.
QString Shown(const QString& FileName) { return UnbrokenPath(FileName); }

std::span<uint8_t> Bytes(QByteArray& Data) {
  return {reinterpret_cast<uint8_t*>(Data.data()), static_cast<size_t>(Data.size())};
}

void Wipe(QByteArray& Data) {
  volatile char* bytes = Data.data();
  for (qsizetype n = 0; n < Data.size(); ++n) bytes[n] = 0;
}

std::string_view View(const QByteArray& Data) { return {Data.constData(), static_cast<size_t>(Data.size())}; }

TLoadedStrings Refused(TLoadStatus Status, const QString& Reason = {}) {
  TLoadedStrings loaded;
  loaded.Status = Status;
  loaded.Reason = Reason;
  return loaded;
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

TLoadedStrings StringsFromText(const QByteArray& Text) {
  const std::string_view text = View(Text);
  if (text.empty()) return Refused(TLoadStatus::Empty);
  const std::string_view start = text.substr(0, LogTextDecisionBytes);
  const size_t textAt = FindLogText(start, start.size() == text.size());
  if (textAt == npos) return Refused(TLoadStatus::WrongPassphrase);
  return ReadLogLines(text, LogTextFacts(start, textAt), {}).Loaded;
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

// Where the first enciphered byte of the file lies: Size when there is none (AnyData:
// though the file holds data, not only holes), -1 when the file could not be read. Filler
// is looked through in large steps, holes skipped. Bytes between filler too few to hold a
// line of text (the line ends between runs of a plain text, say) are taken for filler
// too: what they decipher to tells nothing.
constexpr qint64 FillerSearchStepBytes = 1 << 20;
constexpr qint64 FewestEncipheredBytes = 16;

// The first place at or after From where FewestEncipheredBytes or more bytes follow that
// no stretch holds (or the data ends); End when there is none.
qint64 FirstEncipheredRun(const std::vector<TByteStretch>& Filler, qint64 From, qint64 DataEnd, qint64 End) {
  for (qint64 at = FirstOutside(Filler, From); at < End; at = FirstOutside(Filler, at)) {
    const qint64 to = NextStretchFrom(Filler, at, DataEnd);
    if (to - at >= FewestEncipheredBytes || (at == 0 && to == DataEnd)) return at;  // or a file that short
    at = to;
  }
  return End;
}

qint64 FirstEnciphered(const TRawSource& Source, bool& AnyData) {
  AnyData = false;
  qint64 step = LogTextWindowBytes;
  for (qint64 at = 0;; at += step, step = step == LogTextWindowBytes ? LogTextDecisionBytes : FillerSearchStepBytes) {
    const qint64 data = Source.NextData(at);
    if (data >= Source.Size) return Source.Size;
    AnyData = true;
    at = ChunkStart(std::max(at, data));
    // A window before and what windows pool after, so the stretches at the edges are judged
    // whole.
    const qint64 from = std::max<qint64>(0, at - FillerChunkBytes);
    const std::optional<QByteArray> raw = Source.Read(from, at + step + FillerPoolBytes - from);
    if (!raw) return -1;
    const qint64 end = std::min(at + step, Source.Size);
    const qint64 found = FirstEncipheredRun(FillerStretches(View(*raw), from), at, from + raw->size(), end);
    if (found < end) return found;
  }
}

// The enciphered bytes of a stretch of the file, deciphered, joined.
struct TEncipheredText {
  std::string Bytes;
  qint64 LastPlace = -1;              // where the last of them lies in the file
  std::vector<size_t> AfterFiller{};  // where pieces that follow filler begin in Bytes
  TByteSpread Raw;                    // how their raw bytes spread
};

// Appends the bytes of Text (lying at TextAt) from From on that no filler stretch holds,
// up to Most bytes in all; and the same bytes of Raw, before they were deciphered, to the
// spread of raw bytes.
void AppendEnciphered(TEncipheredText& Into, std::string_view Text, qint64 TextAt,
                      const std::vector<TByteStretch>& Filler, qint64 From, size_t Most, std::string_view Raw = {}) {
  const qint64 end = TextAt + static_cast<qint64>(Text.size());
  for (qint64 at = FirstOutside(Filler, From); at < end && Into.Bytes.size() < Most; at = FirstOutside(Filler, at)) {
    const qint64 to = std::min(NextStretchFrom(Filler, at, end), at + static_cast<qint64>(Most - Into.Bytes.size()));
    if (at > From) Into.AfterFiller.push_back(Into.Bytes.size());
    Into.Bytes.append(Text.substr(static_cast<size_t>(at - TextAt), static_cast<size_t>(to - at)));
    if (!Raw.empty()) Into.Raw.Add(Raw.substr(static_cast<size_t>(at - TextAt), static_cast<size_t>(to - at)));
    Into.LastPlace = to - 1;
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

// The repeating stretches and the other data of Raw (lying at At), its edges found with the
// same bytes deciphered and the text in general.
std::vector<TByteStretch> WithOtherData(std::vector<TByteStretch> Repeating, std::string_view Raw,
                                        std::string_view Deciphered, qint64 At) {
  const std::vector<TByteStretch> other =
      RefinedOtherData(Raw, Deciphered, At, OtherDataStretches(Raw, At, Repeating), Repeating, TTextByteOdds());
  Repeating.insert(Repeating.end(), other.begin(), other.end());
  return Repeating;
}

// The first LogTextDecisionBytes enciphered bytes from First on (fewer at the file's end),
// deciphered. Filler between them is looked through: repeating stretches, and with
// OtherData other data too; a sparse file's holes are skipped.
std::optional<TEncipheredText> FirstEncipheredText(const TRawSource& Source, qint64 First, const std::string& Passphrase,
                                                   bool OtherData) {
  constexpr qint64 Step = LogTextDecisionBytes;  // whole blocks
  constexpr auto Most = static_cast<size_t>(LogTextDecisionBytes);
  const auto block = static_cast<qint64>(Rc4LogBlockSize);
  TEncipheredText text;
  TForwardDecipherer decipherer(Passphrase);
  for (qint64 at = First - First % block; at < Source.Size && text.Bytes.size() < Most; at += Step) {
    const qint64 data = Source.NextData(at);
    if (data >= Source.Size) break;
    at = std::max(at, data - data % block);
    // A window before and what windows pool after, so the stretches at the edges are judged
    // whole.
    const qint64 from = std::max<qint64>(0, at - FillerChunkBytes);
    const std::optional<QByteArray> raw = Source.Read(from, at + Step + FillerPoolBytes - from);
    if (!raw) return std::nullopt;
    std::vector<TByteStretch> filler = RepeatingStretches(View(*raw), from);
    QByteArray part = raw->mid(at - from, Step);
    decipherer.Decipher(part, at);
    if (OtherData) filler = JoinStretches(WithOtherData(std::move(filler), View(*raw).substr(static_cast<size_t>(at - from)), View(part), at));
    AppendEnciphered(text, View(part), at, filler, std::max(First, at), Most, View(*raw).substr(static_cast<size_t>(at - from)));
  }
  return text;
}

// What the first enciphered bytes of a file tell: whether it is a log of this passphrase,
// and what its text is like.
struct TJudged {
  TLoadStatus Status = TLoadStatus::Ok;
  TLogTextFacts Facts;
};

TJudged JudgedAs(TLoadStatus Status) {
  TJudged judged;
  judged.Status = Status;
  return judged;
}

TJudged Judged(const TEncipheredText& Text, qint64 Size) {
  const size_t textAt = FindLogText(Text.Bytes, Text.LastPlace + 1 == Size, Text.AfterFiller);
  if (textAt == npos) return JudgedAs(TLoadStatus::WrongPassphrase);
  TJudged judged;
  judged.Facts = LogTextFacts(Text.Bytes, textAt);
  return judged;
}

// Judges the file by its first enciphered bytes, read and deciphered for the purpose.
TJudged JudgedFromItsStart(const TRawSource& Source, const std::string& Passphrase) {
  bool anyData = false;
  const qint64 first = FirstEnciphered(Source, anyData);
  if (first < 0) return JudgedAs(TLoadStatus::CannotOpen);
  if (!anyData) return JudgedAs(TLoadStatus::NotPeriodLog);
  // Other data is found first by windows, which may take in a window of enciphered bytes
  // beside it: from a window before where they end (or before the file's end, when they
  // seemed to fill it), it is looked at with its edges found to the byte.
  const qint64 nearFirst = std::max<qint64>(0, std::min(first, Source.Size) - FillerPoolBytes);
  if (first >= Source.Size) {
    const std::optional<TEncipheredText> tail = FirstEncipheredText(Source, nearFirst, Passphrase, true);
    if (!tail) return JudgedAs(TLoadStatus::CannotOpen);
    const TJudged judged = Judged(*tail, Source.Size);
    return judged.Status == TLoadStatus::Ok ? judged : JudgedAs(TLoadStatus::NotPeriodLog);
  }
  // Other data among the bytes judged is looked for only when they do not read as text and
  // do not spread as random bytes: most often the text is found at once, and a file of
  // another passphrase is refused without looking.
  std::optional<TEncipheredText> text = FirstEncipheredText(Source, first, Passphrase, false);
  if (!text) return JudgedAs(TLoadStatus::CannotOpen);
  TJudged judged = Judged(*text, Source.Size);
  if (judged.Status != TLoadStatus::WrongPassphrase || text->Raw.LooksRandom()) return judged;
  text = FirstEncipheredText(Source, nearFirst, Passphrase, true);
  if (!text) return JudgedAs(TLoadStatus::CannotOpen);
  return Judged(*text, Source.Size);
}

// A whole file deciphered at once is judged by its first window of bytes outside the
// repeating stretches, which reads as text for every log that begins whole (its facts are
// learned from as many of those bytes as they need); nullopt when it does not, and the
// file's start is judged as a larger file's.
std::optional<TLogTextFacts> FactsOfAWholeStart(std::string_view Text, const std::vector<TByteStretch>& Repeating,
                                                qint64 Size) {
  TEncipheredText start;
  AppendEnciphered(start, Text, 0, Repeating, 0, static_cast<size_t>(LogTextDecisionBytes));
  const std::string_view window = std::string_view(start.Bytes).substr(0, LogTextWindowBytes);
  const bool wholeText = window.size() == start.Bytes.size() && start.LastPlace + 1 == Size;
  if (window.empty() || !LooksLikeLogText(window, wholeText)) return std::nullopt;
  return LogTextFacts(start.Bytes, 0);
}

// A short repeating stretch that is no run of one byte repeats by chance in enciphered
// bytes once in 2^32 to 2^56 places: one whose bytes decipher to bytes that the log's
// text is made of, none of them a control byte, is its text. A stretch of filler
// deciphers to random bytes, which are all such bytes seldom.
constexpr qint64 SureRepeatingBytes = 12;

std::vector<TByteStretch> ShortPatterns(std::string_view Raw, const std::vector<TByteStretch>& Repeating) {
  std::vector<TByteStretch> short_;
  for (const TByteStretch& s : Repeating) {
    if (s.To - s.From >= SureRepeatingBytes) continue;
    const std::string_view bytes = Raw.substr(static_cast<size_t>(s.From), static_cast<size_t>(s.To - s.From));
    if (bytes.find_first_not_of(bytes.front()) != npos) short_.push_back(s);
  }
  return short_;
}

void DropRepeatsByChance(std::vector<TByteStretch>& Repeating, const std::vector<TByteStretch>& ShortOnes,
                         std::string_view Text, const TTextByteOdds& Odds) {
  const auto byChance = [&](const TByteStretch& s) {
    if (!std::binary_search(ShortOnes.begin(), ShortOnes.end(), s,
                            [](const TByteStretch& a, const TByteStretch& b) { return a.From < b.From; }))
      return false;
    const std::string_view bytes = Text.substr(static_cast<size_t>(s.From), static_cast<size_t>(s.To - s.From));
    return std::all_of(bytes.begin(), bytes.end(), [&](char c) {
      const auto u = static_cast<unsigned char>(c);
      return Odds.Seen(u) && (u >= 0x20 || u == '\t') && u != 0x7F;
    });
  };
  std::erase_if(Repeating, byChance);
}

// Other data in the raw bytes around the suspect stretches, its edges found with the
// deciphered text. A run of text-like raw bytes may take in a few enciphered bytes beside
// it that happen to be printable (each one in three or so), never more than these.
constexpr qint64 RunEdgeSlack = 4;

std::vector<TByteStretch> OtherDataAround(const TRawSource& Source, std::string_view Text,
                                          const std::vector<TByteStretch>& Suspect,
                                          const std::vector<TByteStretch>& Repeating, const TTextByteOdds& Odds) {
  std::vector<TByteStretch> found;
  for (const TByteStretch& stretch : Suspect) {
    const std::optional<QByteArray> raw = Source.Read(stretch.From, stretch.To - stretch.From);
    if (!raw) continue;
    const std::string_view deciphered = Text.substr(static_cast<size_t>(stretch.From), static_cast<size_t>(raw->size()));
    const std::vector<TByteStretch> other = OtherDataStretches(View(*raw), stretch.From, Repeating);
    const std::vector<TByteStretch> refined = RefinedOtherData(View(*raw), deciphered, stretch.From, other, Repeating, Odds);
    const std::vector<TByteStretch> runs =
        RefinedOtherData(View(*raw), deciphered, stretch.From, ShortOtherData(View(*raw), deciphered, stretch.From, Repeating, Odds),
                         Repeating, Odds, 0, RunEdgeSlack);
    found.insert(found.end(), refined.begin(), refined.end());
    found.insert(found.end(), runs.begin(), runs.end());
  }
  return JoinStretches(std::move(found));
}

// A file whose data is followed by a hole ends inside a damaged line.
void EndInHole(TLoadedStrings& Loaded, qint64 DataEnd, qint64 Size) {
  if (Loaded.LeftOut.empty() || Loaded.LeftOut.back().To != DataEnd) Loaded.LeftOut.push_back({DataEnd, Size});
  Loaded.LeftOut.back().To = Size;
  Loaded.EndsInsideLine = true;
  Loaded.Status = TLoadStatus::Damaged;
}

// Files up to this size are read and deciphered whole at once, and judged from that; a
// larger one is judged from its first enciphered bytes before it is read whole.
constexpr qint64 ReadAtOnceBytes = 4 << 20;

TLoadedStrings ReadPeriodLog(const TRawSource& Source, const std::string& Passphrase) {
  if (Source.Size == 0) return Refused(TLoadStatus::Empty);
  std::optional<TLogTextFacts> facts;
  if (Source.Size > ReadAtOnceBytes) {
    TJudged judged = JudgedFromItsStart(Source, Passphrase);
    if (judged.Status != TLoadStatus::Ok) return Refused(judged.Status);
    facts = std::move(judged.Facts);
  }
  const qint64 dataEnd = Source.DataEnd ? Source.DataEnd() : Source.Size;
  std::optional<QByteArray> whole = Source.Read(0, dataEnd);
  if (!whole) return Refused(TLoadStatus::CannotOpen);
  TLogDamage damage;
  damage.Repeating = RepeatingStretches(View(*whole), 0);
  const std::vector<TByteStretch> shortPatterns = ShortPatterns(View(*whole), damage.Repeating);
  ApplyCipher(*whole, Passphrase);
  const std::string_view text = View(*whole);
  if (!facts) facts = FactsOfAWholeStart(text, damage.Repeating, Source.Size);
  if (!facts) {
    TJudged judged = JudgedFromItsStart(Source, Passphrase);
    if (judged.Status != TLoadStatus::Ok) return Refused(judged.Status);
    facts = std::move(judged.Facts);
  }
  DropRepeatsByChance(damage.Repeating, shortPatterns, text, facts->Odds);
  TLogLines lines = ReadLogLines(text, *facts, damage);
  if (!lines.Suspect.empty()) {
    damage.OtherData = OtherDataAround(Source, text, lines.Suspect, damage.Repeating, facts->Odds);
    if (!damage.OtherData.empty()) lines = ReadLogLines(text, *facts, damage);
  }
  if (dataEnd < Source.Size) EndInHole(lines.Loaded, dataEnd, Source.Size);
  return std::move(lines.Loaded);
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
