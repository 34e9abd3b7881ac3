// Damaged copies of period logs: filler of every length at the start and in the middle
// of logs of several sizes. Every line the file gives was written, and every line the
// filler does not overlap comes back.
#include "EncryptedStrings.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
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

// Other data over the log (plain text, the bytes of a program) is found chunk by chunk:
// every line given was written, and every line a chunk or two away from it comes back.
TEST_F(PeriodLogDamage, OtherDataOverTheLogIsFoundWhereItLies) {
  QByteArray program;
  for (int n = 0; n < 4096; ++n) program += static_cast<char>(n % 7 == 0 ? 0 : (n * 13) % 64);
  const QByteArray plain = StringsToText({"Lorem ipsum dolor sit amet, consectetur adipiscing elit", "sed do eiusmod"});
  for (const Log& log : Logs()) {
    std::vector<Damage> cases;
    for (const qsizetype length : {qsizetype(200), qsizetype(1000), qsizetype(9000)})
      for (const QByteArray& filler : {plain, program}) {
        cases.push_back({0, length, filler});
        cases.push_back({20000 + length, 20000 + 2 * length, filler});
      }
    EXPECT_EQ(ReadEach(log, cases, 3 * FillerChunkBytes), std::vector<std::string>{});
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

// A long log filled up to its last thousand lines, 4 KiB more each time.
TEST_F(PeriodLogDamage, TheTailOfALongLogComesBack) {
  const Log log = MakeLog("16000 records", 16000, ShortRecords);
  std::vector<Damage> cases;
  for (qsizetype length = 1400 * 1024; length < log.cipher.size(); length += 4096) cases.push_back({0, length, Zeros});
  EXPECT_EQ(ReadEach(log, cases), std::vector<std::string>{});
}

}  // namespace
