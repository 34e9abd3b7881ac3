// Damaged copies of period logs: filler of every length at the start and in the middle
// of logs of several sizes. Every line the file gives was written, and every line the
// filler does not overlap comes back.
#include "EncryptedStrings.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
const std::string Passphrase = "TQW5Miren";

// A "_comm" line: its time stamp and a record naming the line, RecordDigits long.
std::string RecordLine(int Number, size_t RecordDigits) {
  char head[40];
  std::snprintf(head, sizeof head, "05.03.2024 %02d:%02d:%02d\t%08X", 9 + Number / 3600, Number / 60 % 60, Number % 60,
                static_cast<unsigned>(Number));
  std::string line = head;
  while (line.size() < 20 + RecordDigits) line += "0123456789ABCDEF"[(line.size() * 7 + static_cast<size_t>(Number)) % 16];
  return line;
}

struct Log {
  const char* name;
  Lines lines;
  QByteArray cipher;
};

Log MakeLog(const char* Name, int Count, size_t (*Digits)(int)) {
  Log log{Name, {}, {}};
  for (int n = 0; n < Count; ++n) log.lines.push_back(RecordLine(n, Digits(n)));
  Rc4EncryptStream(StringsToText(log.lines), log.cipher, Passphrase);
  return log;
}

size_t LiveRecord(int) { return 122; }  // 61 bytes: lines of 144 bytes with their CR LF
size_t MixedRecords(int Number) { return 8 + static_cast<size_t>(Number * 37 % 181); }
size_t ShortRecords(int) { return 74; }

// The lines whose bytes, their CR included, lie wholly outside every stretch.
Lines LinesClearOf(const Lines& All, const std::vector<TByteStretch>& Stretches) {
  Lines kept;
  qsizetype start = 0;
  for (const std::string& line : All) {
    const qsizetype end = start + static_cast<qsizetype>(line.size()) + 2;
    bool clear = true;
    for (const TByteStretch& s : Stretches) clear = clear && (end - 1 <= s.From || start >= s.To);
    if (clear) kept.push_back(line);
    start = end;
  }
  return kept;
}

Lines LinesClearOf(const Lines& All, qsizetype From, qsizetype To) { return LinesClearOf(All, {{From, To}}); }

bool IsInOrderAmong(const Lines& Some, const Lines& All) {
  size_t at = 0;
  for (const std::string& line : Some) {
    while (at < All.size() && All[at] != line) ++at;
    if (at == All.size()) return false;
    ++at;
  }
  return true;
}

// The first line of Expected missing from Got, with its place in the file.
std::string FirstMissing(const Lines& All, const Lines& Expected, const Lines& Got) {
  size_t at = 0;
  while (at < Got.size() && at < Expected.size() && Got[at] == Expected[at]) ++at;
  if (at == Expected.size()) return "nothing, but gave more";
  qsizetype start = 0;
  for (const std::string& line : All) {
    if (line == Expected[at]) break;
    start += static_cast<qsizetype>(line.size()) + 2;
  }
  return "the line at " + std::to_string(start) + " of " + std::to_string(Expected[at].size() + 2) + " bytes";
}

struct Damage {
  qsizetype from, to;
  QByteArray filler;  // repeated over [from, to)
};

QByteArray Damaged(const QByteArray& Cipher, const Damage& D) {
  QByteArray bytes = Cipher;
  char* data = bytes.data();
  const char* filler = D.filler.constData();
  for (qsizetype n = D.from; n < D.to; ++n) data[n] = filler[(n - D.from) % D.filler.size()];
  return bytes;
}

std::string Describe(const Log& L, const Damage& D) {
  return std::string(L.name) + " [" + std::to_string(D.from) + ", " + std::to_string(D.to) + ") of " +
         std::to_string(L.cipher.size()) + " filled with " + D.filler.left(2).toHex().toStdString();
}

// What is wrong with the lines read from a damaged copy; empty when nothing is. Margin:
// how far from the filler a line may be lost (0: filler found to the byte).
std::string Faults(const Log& L, const Damage& D, const TLoadedStrings& Loaded, qsizetype Margin = 0) {
  if (Loaded.Status != TLoadStatus::Damaged) return "not told damaged";
  if (!IsInOrderAmong(Loaded.Lines, L.lines)) return "gave a line never written";
  const Lines clear = LinesClearOf(L.lines, D.from - Margin, D.to + Margin);
  if (Margin == 0 && Loaded.Lines != clear) return "lost " + FirstMissing(L.lines, clear, Loaded.Lines);
  if (!IsInOrderAmong(clear, Loaded.Lines)) return "lost lines beyond the margin";
  const bool atStart = LoadedStringsMessage("a", Loaded).contains("damaged at its start");
  if (atStart != (Loaded.LeftOut.front().From == 0)) return "says the start wrongly";
  return {};
}

class PeriodLogDamage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    logs_ = new std::vector<Log>{MakeLog("700 live records", 700, LiveRecord),
                                 MakeLog("2000 live records", 2000, LiveRecord),
                                 MakeLog("1200 mixed records", 1200, MixedRecords)};
  }
  static void TearDownTestSuite() {
    delete logs_;
    logs_ = nullptr;
  }
  static const std::vector<Log>& Logs() { return *logs_; }

  // Reads each damaged copy from memory, and every eighth from a file too, and lists the
  // copies that read wrongly.
  std::vector<std::string> ReadEach(const Log& L, const std::vector<Damage>& Cases, qsizetype Margin = 0) {
    std::vector<std::string> wrong;
    for (size_t n = 0; n < Cases.size(); ++n) {
      const QByteArray bytes = Damaged(L.cipher, Cases[n]);
      const TLoadedStrings loaded = StringsFromEncryptedBytes(bytes, Passphrase);
      std::string fault = Faults(L, Cases[n], loaded, Margin);
      if (fault.empty() && n % 8 == 0) {
        WriteFileBytes(dir_.filePath("copy_comm.rxl"), bytes);
        const TLoadedStrings fromFile = LoadEncryptedStrings(dir_.filePath("copy_comm.rxl"), Passphrase);
        if (fromFile.Lines != loaded.Lines || fromFile.LeftOut != loaded.LeftOut) fault = "read otherwise from a file";
      }
      if (!fault.empty()) wrong.push_back(Describe(L, Cases[n]) + ": " + fault);
    }
    return wrong;
  }

  QTemporaryDir dir_;
  static std::vector<Log>* logs_;
};
std::vector<Log>* PeriodLogDamage::logs_ = nullptr;

const QByteArray Zeros(1, '\0'), Ones(1, '\xff');

// The start zeroed or filled with 0xFF, 512 bytes more each time, up to the last lines.
TEST_F(PeriodLogDamage, EveryLineAfterAFilledStartComesBack) {
  for (const Log& log : Logs()) {
    std::vector<Damage> cases;
    for (qsizetype length = 512; length < log.cipher.size(); length += 512)
      cases.push_back({0, length, length / 512 % 2 ? Zeros : Ones});
    EXPECT_EQ(ReadEach(log, cases), std::vector<std::string>{});
  }
}

// Blocks of 8 bytes to 70 000 filled in the middle, at places that move with the length.
TEST_F(PeriodLogDamage, EveryLineAroundAFilledBlockComesBack) {
  for (const Log& log : Logs()) {
    std::vector<Damage> cases;
    std::vector<qsizetype> lengths = {8, 9, 15, 100, 143, 144, 145, 511};
    for (qsizetype length = 512; length <= 70000; length += 512) lengths.push_back(length);
    for (const qsizetype length : lengths) {
      const qsizetype room = log.cipher.size() - length - 200;
      if (room <= 0) continue;
      const qsizetype from = 100 + length * 7919 % room;
      cases.push_back({from, from + length, length % 2 ? Zeros : Ones});
    }
    EXPECT_EQ(ReadEach(log, cases), std::vector<std::string>{});
  }
}

// Two filled blocks, and a block running to the end of the file.
TEST_F(PeriodLogDamage, SeveralFilledBlocksCostOnlyTheirLines) {
  const Log& log = Logs()[1];
  const qsizetype size = log.cipher.size();
  for (const qsizetype length : {qsizetype(8), qsizetype(1000), qsizetype(40000)}) {
    SCOPED_TRACE(length);
    QByteArray bytes = Damaged(Damaged(log.cipher, {5000, 5000 + length, Zeros}), {200000, 200000 + length, Ones});
    TLoadedStrings loaded = StringsFromEncryptedBytes(bytes, Passphrase);
    const Lines clear = LinesClearOf(log.lines, {{5000, 5000 + length}, {200000, 200000 + length}});
    EXPECT_EQ(loaded.Lines.size(), clear.size()) << FirstMissing(log.lines, clear, loaded.Lines);
    EXPECT_TRUE(loaded.Lines == clear);
    EXPECT_EQ(loaded.LeftOut.size(), 2u);
    bytes = Damaged(log.cipher, {size - length, size, Zeros});
    loaded = StringsFromEncryptedBytes(bytes, Passphrase);
    const Lines head = LinesClearOf(log.lines, size - length, size);
    EXPECT_EQ(loaded.Lines.size(), head.size()) << FirstMissing(log.lines, head, loaded.Lines);
    EXPECT_TRUE(loaded.Lines == head);
    EXPECT_EQ(loaded.LeftOut.back().To, size);
  }
}

// Fillers of every kind a file may be overwritten with. Repeating patterns are found to
// the byte like runs of one byte. Other data (text, a program, a picture) is found from as
// many bytes as ShortestFound on, when it cannot be enciphered bytes; shorter, and random
// bytes (another passphrase's, a compressed file) of any length, look enciphered and are
// told only by what they decipher to: a line holding fewer than 400 of them may come back.
struct FillerKind {
  const char* name;
  QByteArray unit;  // repeated over the stretch, or taken from its start when long enough
  bool repeating;
  qsizetype shortestFound;
};

QByteArray ProgramBytes() {  // code and data: zeros, small numbers, a few common opcodes
  static const char opcodes[] = "\x48\x89\x8b\xe8\x0f\x83\xc4\x24\xff\x01";
  QByteArray bytes;
  uint32_t state = 12345;
  for (int n = 0; n < 96 * 1024; ++n) {
    state = state * 1103515245 + 12345;
    const uint32_t pick = state >> 16;
    bytes += pick % 10 < 3 ? '\0' : pick % 10 < 6 ? opcodes[pick % 10] : static_cast<char>(pick % 10 < 8 ? pick % 32 : pick >> 4);
  }
  return bytes;
}

QByteArray PictureBytes() {  // rows of a colour gradient, three bytes a pixel
  QByteArray bytes;
  for (int n = 0; n < 96 * 1024; ++n) bytes += static_cast<char>((n / 3 % 200) * (n % 3 + 1) / 3);
  return bytes;
}

QByteArray RandomBytes() {
  QByteArray bytes;
  Rc4EncryptStream(QByteArray(96 * 1024, 'x'), bytes, "another passphrase");
  return bytes;
}

const std::vector<FillerKind>& FillerKinds() {
  static const std::vector<FillerKind> kinds = {
      {"an alternating pair", QByteArray::fromHex("a55a"), true, 8},
      {"three bytes", QByteArray::fromHex("010203"), true, 8},
      {"four bytes", QByteArray::fromHex("deadbeef"), true, 8},
      {"Latin text", QByteArray("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod. "), false, 16},
      {"Cyrillic text", QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0, \xfd\xf2\xee \xf2\xe5\xf1\xf2. "), false, 64},
      {"program bytes", ProgramBytes(), false, 64},
      {"a picture", PictureBytes(), false, 64},
      {"random bytes", RandomBytes(), false, std::numeric_limits<qsizetype>::max()},
  };
  return kinds;
}

// The lines that lie wholly before From, their CR LF included.
Lines LinesBefore(const Lines& All, qsizetype From) {
  Lines before;
  qsizetype end = 0;
  for (const std::string& line : All) {
    end += static_cast<qsizetype>(line.size()) + 2;
    if (end > From) break;
    before.push_back(line);
  }
  return before;
}

// The most bytes of the stretch that a line given, but never written, holds (0 for none);
// the line is found in the damaged copy deciphered.
qsizetype MostFillerInALineNeverWritten(const Log& L, const QByteArray& Bytes, const Damage& D, const TLoadedStrings& Loaded) {
  QByteArray text;
  Rc4EncryptStream(Bytes, text, Passphrase);
  qsizetype most = 0;
  for (const std::string& line : Loaded.Lines) {
    if (std::find(L.lines.begin(), L.lines.end(), line) != L.lines.end()) continue;
    const qsizetype at = text.indexOf(QByteArray::fromStdString(line));
    if (at < 0) return std::numeric_limits<qsizetype>::max();
    const qsizetype end = at + static_cast<qsizetype>(line.size());
    most = std::max(most, std::min(end, D.to) - std::max(at, D.from));
  }
  return most;
}

// What is wrong with a copy damaged by a filler of some kind; empty when nothing is.
std::string KindFaults(const Log& L, const FillerKind& Kind, const Damage& D, const QByteArray& Bytes,
                       const TLoadedStrings& Loaded) {
  if (Loaded.Status == TLoadStatus::WrongPassphrase || Loaded.Status == TLoadStatus::NotPeriodLog)
    return D.from > 0 || D.to < LogTextDecisionBytes - 1024 ? "refused" : "";
  if (Kind.repeating) return Faults(L, D, Loaded);
  if (!IsInOrderAmong(LinesBefore(L.lines, D.from), Loaded.Lines)) return "lost a line before the stretch";
  if (!IsInOrderAmong(LinesClearOf(L.lines, D.from - FillerChunkBytes, D.to + FillerChunkBytes), Loaded.Lines))
    return "lost a line more than 64 bytes from the stretch";
  if (!IsInOrderAmong(Loaded.Lines, L.lines)) {
    const qsizetype held = MostFillerInALineNeverWritten(L, Bytes, D, Loaded);
    if (D.to - D.from >= Kind.shortestFound || held >= 400)
      return "gave a line never written, holding " + std::to_string(held) + " bytes of the stretch";
  }
  if (Loaded.Status == TLoadStatus::Damaged) {
    const bool atStart = LoadedStringsMessage("a", Loaded).contains("damaged at its start");
    if (atStart != (Loaded.LeftOut.front().From == 0)) return "says the start wrongly";
  }
  return {};
}

// Every kind of filler, of lengths from 8 bytes to more than 64 KiB, over the start, the
// middle and the end of each log.
TEST_F(PeriodLogDamage, EveryKindOfFillerCostsOnlyTheLinesBesideIt) {
  const std::vector<qsizetype> lengths = {8,   9,   15,  16,   23,   50,   64,   100,   143,   144,  145,
                                          400, 401, 511, 1000, 1787, 4096, 9000, 20000, 54528, 70000};
  std::vector<std::string> wrong;
  for (const Log& log : Logs())
    for (const FillerKind& kind : FillerKinds())
      for (const qsizetype length : lengths) {
        const qsizetype size = log.cipher.size();
        if (length >= size - 1000) continue;
        const qsizetype middle = 500 + length * 7919 % (size - length - 1000);
        for (const qsizetype from : {qsizetype(0), middle, size - length}) {
          const QByteArray unit = kind.unit.size() >= length ? kind.unit.left(length) : kind.unit;
          const Damage damage{from, from + length, unit};
          const QByteArray bytes = Damaged(log.cipher, damage);
          const std::string fault = KindFaults(log, kind, damage, bytes, StringsFromEncryptedBytes(bytes, Passphrase));
          if (!fault.empty()) wrong.push_back(Describe(log, damage) + " (" + kind.name + "): " + fault);
        }
      }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

// The places where earlier readers lost the intact lines before random bytes, or refused a
// file whose first lines were intact.
TEST_F(PeriodLogDamage, TheLinesBeforeRandomBytesComeBack) {
  const Log& log = Logs()[1];
  for (const auto& [from, to] : {std::pair<qsizetype, qsizetype>{1786, 54528}, {576, 72417}, {2000, 2100}}) {
    const Damage damage{from, to, RandomBytes().left(to - from)};
    const TLoadedStrings loaded = StringsFromEncryptedBytes(Damaged(log.cipher, damage), Passphrase);
    ASSERT_EQ(loaded.Status, TLoadStatus::Damaged) << from;
    EXPECT_TRUE(IsInOrderAmong(LinesBefore(log.lines, from), loaded.Lines)) << from;
    EXPECT_TRUE(IsInOrderAmong(loaded.Lines, log.lines)) << from;
    EXPECT_FALSE(LoadedStringsMessage("a", loaded).contains("damaged at its start")) << from;
  }
}

// Random bytes over the start (another passphrase's, or bytes of a compressed file) look
// enciphered and are told only by not reading as text: read past within the first 64 KiB,
// never given as lines, and refused as another passphrase's further on.
TEST_F(PeriodLogDamage, RandomBytesOverTheStartAreNeverGivenAsLines) {
  std::vector<std::string> wrong;
  for (const Log& log : Logs()) {
    QByteArray other;
    Rc4EncryptStream(QByteArray(log.cipher.size(), 'x'), other, "another passphrase");
    std::vector<qsizetype> lengths = {8, 9, 12, 16, 24, 32, 48, 64, 100, 143, 144, 145, 300};
    for (qsizetype length = 512; length < 80 * 1024; length += 1536) lengths.push_back(length);
    for (const qsizetype length : lengths) {
      const Damage damage{0, length, other};  // taken from the start of other: random bytes
      QByteArray bytes = log.cipher;
      bytes.replace(0, length, other.left(length));
      const TLoadedStrings loaded = StringsFromEncryptedBytes(bytes, Passphrase);
      std::string fault;
      if (loaded.Status == TLoadStatus::WrongPassphrase) {
        if (length < LogTextDecisionBytes - LogTextWindowBytes) fault = "refused";
      } else {
        fault = Faults(log, damage, loaded, LogTextWindowBytes);
      }
      if (!fault.empty()) wrong.push_back(Describe(log, damage) + ": " + fault);
    }
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

// A short log overwritten up to its last line, with the line end before it left, half
// left or gone, from its first byte or a few bytes on: the whole line left tells the text,
// so the file is told damaged, never refused. (A line starting right where a repeating
// stretch ends is told by the shapes of the lines near it, which a last line alone lacks;
// so is one where the byte after the stretch goes on with its pattern by chance.)
TEST_F(PeriodLogDamage, AWholeLastLineAfterFillerIsNoOtherPassphrase) {
  std::vector<std::string> wrong;
  for (const int count : {2, 3, 6, 12})
    for (size_t (*digits)(int) : {+[](int) { return size_t{4}; }, ShortRecords, MixedRecords}) {
      const Log log = MakeLog("a short log", count, digits);
      const qsizetype lastStart = log.cipher.size() - static_cast<qsizetype>(log.lines.back().size()) - 2;
      for (const FillerKind& kind : FillerKinds())
        for (const qsizetype from : {qsizetype(0), qsizetype(10)})
          for (const qsizetype kept : {0, 1, 2}) {
            const Damage damage{from, lastStart - kept, kind.unit};
            if (damage.to - damage.from < FillerRunBytes) continue;
            const QByteArray bytes = Damaged(log.cipher, damage);
            const auto period = kind.unit.size();
            if (kind.repeating && (kept == 0 || bytes[damage.to] == bytes[damage.to - period])) continue;
            const std::string fault = KindFaults(log, kind, damage, bytes, StringsFromEncryptedBytes(bytes, Passphrase));
            if (!fault.empty()) wrong.push_back(Describe(log, damage) + " (" + kind.name + "): " + fault);
          }
    }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

// A line with a few bytes either side between two stretches of other data, near a log's
// start and in its middle: found as one stretch by windows, they are parted where the line
// lies, so the file is read and the line comes back.
TEST_F(PeriodLogDamage, ALineBetweenTwoStretchesOfOtherDataComesBack) {
  const Log log = MakeLog("a log of short lines", 400, +[](int) { return size_t{16}; });
  std::vector<qsizetype> starts = {0};
  for (const std::string& line : log.lines) starts.push_back(starts.back() + static_cast<qsizetype>(line.size()) + 2);
  std::vector<std::string> wrong;
  for (const FillerKind& first : FillerKinds())
    for (const FillerKind& second : FillerKinds()) {
      if (first.repeating || second.repeating) continue;
      for (const size_t line : {size_t{6}, size_t{200}})
        for (const qsizetype margin : {4, 12}) {
          const qsizetype gapFrom = starts[line] - margin, gapTo = starts[line + 1] + margin;
          const Damage before{line < 100 ? 30 : gapFrom - 2000, gapFrom, first.unit};
          const Damage after{gapTo, gapTo + 3000, second.unit};
          const QByteArray bytes = Damaged(Damaged(log.cipher, before), after);
          const TLoadedStrings loaded = StringsFromEncryptedBytes(bytes, Passphrase);
          if (std::find(loaded.Lines.begin(), loaded.Lines.end(), log.lines[line]) == loaded.Lines.end())
            wrong.push_back(std::string(first.name) + " then " + second.name + " around line " + std::to_string(line) +
                            ", " + std::to_string(margin) + " bytes apart: lost it");
        }
    }
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

// A long log filled up to its last thousand lines, 4 KiB more each time.
TEST_F(PeriodLogDamage, TheTailOfALongLogComesBack) {
  const Log log = MakeLog("16000 records", 16000, ShortRecords);
  std::vector<Damage> cases;
  for (qsizetype length = 1400 * 1024; length < log.cipher.size(); length += 4096) cases.push_back({0, length, Zeros});
  EXPECT_EQ(ReadEach(log, cases), std::vector<std::string>{});
}

}  // namespace
