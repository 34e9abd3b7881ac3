#include "EncryptedStrings.h"

#include "Rc4.h"
#include "SafeSave.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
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
// Lone CR or LF ends are the rule when they outnumber CR LF ends at the start.
bool LoneEndsRule(std::string_view Start) {
  size_t crLf = 0, lone = 0;
  for (size_t i = 0; i < Start.size(); ++i) {
    if (Start[i] == '\r' && i + 1 < Start.size() && Start[i + 1] == '\n') {
      ++crLf;
      ++i;
    } else if (Start[i] == '\r' || Start[i] == '\n') {
      ++lone;
    }
  }
  return lone > crLf;
}

// The first NUL, CR or LF at or after From; one pass, where find_first_of searches its
// set of characters once for every byte.
size_t FindBreak(std::string_view Text, size_t From) {
  for (size_t i = From; i < Text.size(); ++i)
    if (Text[i] == '\r' || Text[i] == '\n' || Text[i] == '\0') return i;
  return std::string_view::npos;
}

struct TLine {
  size_t Stop = std::string_view::npos;  // npos: the text ends inside the line
  size_t Next = std::string_view::npos;
  bool Damaged = false;
};

TLine NextLine(std::string_view Text, size_t Start, bool LoneEnds) {
  TLine line;
  for (size_t at = FindBreak(Text, Start); at != std::string_view::npos; at = FindBreak(Text, at + 1)) {
    const bool crLf = Text[at] == '\r' && at + 1 < Text.size() && Text[at + 1] == '\n';
    if (crLf || (LoneEnds && Text[at] != '\0')) {
      line.Stop = at;
      line.Next = at + (crLf ? 2 : 1);
      return line;
    }
    line.Damaged = true;
  }
  return line;
}

// Adjoining damaged lines make one stretch.
void LeaveOut(std::vector<TByteStretch>& LeftOut, size_t From, size_t To) {
  if (!LeftOut.empty() && LeftOut.back().To == static_cast<qint64>(From))
    LeftOut.back().To = static_cast<qint64>(To);
  else
    LeftOut.push_back({static_cast<qint64>(From), static_cast<qint64>(To)});
}
}  // namespace

namespace {
// The lines of a deciphered text that reads as text from TextAt on.
TLoadedStrings LinesFromText(std::string_view Text, size_t TextAt) {
  TLoadedStrings loaded;
  const bool loneEnds = LoneEndsRule(Text.substr(TextAt, LogTextWindowBytes));
  for (size_t at = 0; at < Text.size();) {
    const TLine line = NextLine(Text, at, loneEnds);
    if (line.Stop == std::string_view::npos) {
      loaded.EndsInsideLine = true;
      LeaveOut(loaded.LeftOut, at, Text.size());
      break;
    }
    if (line.Damaged)
      LeaveOut(loaded.LeftOut, at, line.Next);
    else
      loaded.Lines.emplace_back(Text.substr(at, line.Stop - at));
    at = line.Next;
  }
  if (!loaded.LeftOut.empty()) loaded.Status = TLoadStatus::Damaged;
  return loaded;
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
  if (textWindow == std::string_view::npos) return Refused(TLoadStatus::WrongPassphrase);
  return LinesFromText(text, textWindow);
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

std::vector<qint64> LogTextSampleOffsets(qint64 FileSize) {
  std::vector<qint64> offsets;
  const qint64 end = std::min(FileSize, LogTextSearchBytes);
  for (qint64 at = LogTextDecisionBytes; at < end; at += std::max<qint64>(LogTextWindowBytes, at / 8))
    offsets.push_back(at);
  return offsets;
}

namespace {
// Enough to judge the bytes of a chunk; a shorter file is too short to tell.
constexpr size_t EncipheredChunkBytes = 512;
constexpr size_t FewestJudgedBytes = 64;
}  // namespace

// N uniform bytes hold about 256 (1 - (255/256)^N) distinct values (221 of 512, with a
// spread of about 5); asking for 60 % of that refuses practically no enciphered chunk.
bool LooksEnciphered(std::string_view Bytes) {
  if (Bytes.size() < FewestJudgedBytes) return false;
  std::bitset<256> seen;
  for (const char c : Bytes) seen.set(static_cast<unsigned char>(c));
  const double expected = 256 * (1 - std::pow(255.0 / 256, static_cast<double>(Bytes.size())));
  return static_cast<double>(seen.count()) >= 0.6 * expected;
}

namespace {
// The offset of the first chunk of Raw that looks enciphered, npos when none does.
size_t FirstEncipheredChunk(std::string_view Raw) {
  for (size_t at = 0; at < Raw.size(); at += EncipheredChunkBytes)
    if (LooksEnciphered(Raw.substr(at, EncipheredChunkBytes))) return at;
  return std::string_view::npos;
}

// Bytes of a file lying at Offset, deciphered: the key stream is run on to them without
// deciphering what lies before.
QByteArray DecipheredAt(QByteArray Raw, qint64 Offset, const std::string& Passphrase) {
  QByteArray key = LogKeyFromPassphrase(Passphrase);
  const auto into = static_cast<qsizetype>(Offset % static_cast<qint64>(Rc4LogBlockSize));
  QByteArray data = QByteArray(into, '\0') + Raw;
  {
    Rc4 cipher(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key.constData()),
                                        static_cast<size_t>(key.size())));
    cipher.SkipBlocks(static_cast<size_t>(Offset / static_cast<qint64>(Rc4LogBlockSize)));
    cipher.ApplyBlocks(Bytes(data));
  }
  Wipe(key);
  return data.mid(into);
}

// Bytes [From, From + Count) of a file, fewer at its end; nullopt when it cannot be read.
using TRawReader = std::function<std::optional<QByteArray>(qint64 From, qsizetype Count)>;

// Where the log text of a file starts, or why there is none.
struct TTextPlace {
  TLoadStatus Status = TLoadStatus::Ok;  // Ok: it reads as text from At on
  size_t At = 0;
};

// For a file whose first bytes (RawStart, as in the file) read as no text. Enciphered
// bytes among them that do not read as text are another passphrase's. Otherwise its start
// is damaged or it holds no enciphered bytes at all: the first enciphered chunk of the
// samples tells which, and is the only one deciphered.
TTextPlace LookPastTheStart(std::string_view RawStart, qint64 FileSize, const TRawReader& ReadRaw,
                            const std::string& Passphrase) {
  if (RawStart.size() < FewestJudgedBytes || FirstEncipheredChunk(RawStart) != std::string_view::npos)
    return {TLoadStatus::WrongPassphrase};
  for (const qint64 offset : LogTextSampleOffsets(FileSize)) {
    const std::optional<QByteArray> raw = ReadRaw(offset, LogTextWindowBytes);
    if (!raw) return {TLoadStatus::CannotOpen};
    const size_t chunk = FirstEncipheredChunk(View(*raw));
    if (chunk == std::string_view::npos) continue;
    const qint64 at = offset + static_cast<qint64>(chunk);
    const QByteArray text = DecipheredAt(raw->mid(static_cast<qsizetype>(chunk)), at, Passphrase);
    if (!LooksLikeLogText(View(text), at + text.size() == FileSize)) return {TLoadStatus::WrongPassphrase};
    return {TLoadStatus::Ok, static_cast<size_t>(at)};
  }
  return {TLoadStatus::NotPeriodLog};
}
}  // namespace

TLoadedStrings StringsFromEncryptedBytes(const QByteArray& Cipher, const std::string& Passphrase) {
  QByteArray text;
  DecryptLogStream(Cipher, text, Passphrase);
  const std::string_view whole = View(text);
  if (whole.empty()) return Refused(TLoadStatus::Empty);
  const std::string_view start = whole.substr(0, LogTextDecisionBytes);
  const size_t textWindow = FirstLogTextWindow(start, start.size() == whole.size());
  if (textWindow != std::string_view::npos) return LinesFromText(whole, textWindow);
  const auto readRaw = [&Cipher](qint64 From, qsizetype Count) -> std::optional<QByteArray> {
    return Cipher.mid(static_cast<qsizetype>(From), Count);
  };
  const TTextPlace place = LookPastTheStart(View(Cipher).substr(0, start.size()), Cipher.size(), readRaw, Passphrase);
  if (place.Status != TLoadStatus::Ok) return Refused(place.Status);
  return LinesFromText(whole, place.At);
}

bool SaveEncryptedStrings(const QString& FileName, const std::string& Passphrase,
                          const std::vector<std::string>& Lines, TSaveFailure* Failure) {
  if (!CreateFolderPath(QFileInfo(FileName).absolutePath(), Failure)) return false;
  QByteArray cipher;
  Rc4EncryptStream(StringsToText(Lines), cipher, Passphrase);
  return SaveBytesAtomically(FileName, cipher, Failure);
}

namespace {
TRawReader RawReaderOf(QFile& File) {
  return [&File](qint64 From, qsizetype Count) -> std::optional<QByteArray> {
    if (!File.seek(From)) return std::nullopt;
    QByteArray raw = File.read(Count);
    if (File.error() != QFileDevice::NoError) return std::nullopt;
    return raw;
  };
}
}  // namespace

TLoadedStrings LoadEncryptedStrings(const QString& FileName, const std::string& Passphrase) {
  QFile file(FileName);
  if (!file.exists()) return Refused(TLoadStatus::Missing);
  if (!file.open(QIODevice::ReadOnly)) return Refused(TLoadStatus::CannotOpen, file.errorString());
  if (file.size() > MaxLogFileBytes) return Refused(TLoadStatus::TooLarge);
  // The first bytes decide; a file of another passphrase is never read whole.
  const QByteArray rawStart = file.read(LogTextDecisionBytes);
  if (file.error() != QFileDevice::NoError) return Refused(TLoadStatus::CannotOpen, file.errorString());
  if (rawStart.isEmpty()) return Refused(TLoadStatus::Empty);
  QByteArray text = rawStart;
  ApplyCipher(text, Passphrase);
  size_t textAt = FirstLogTextWindow(View(text), file.atEnd());
  if (textAt == std::string_view::npos) {
    const TTextPlace place = LookPastTheStart(View(rawStart), file.size(), RawReaderOf(file), Passphrase);
    if (place.Status == TLoadStatus::CannotOpen) return Refused(TLoadStatus::CannotOpen, file.errorString());
    if (place.Status != TLoadStatus::Ok) return Refused(place.Status);
    textAt = place.At;
  }
  if (text.size() < file.size()) {
    if (!file.seek(0)) return Refused(TLoadStatus::CannotOpen, file.errorString());
    text = file.readAll();
    if (file.error() != QFileDevice::NoError) return Refused(TLoadStatus::CannotOpen, file.errorString());
    ApplyCipher(text, Passphrase);
  }
  return LinesFromText(View(text), textAt);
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
