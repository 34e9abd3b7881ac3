// Reads period-log files from disk: a whole "_comm" log of 16 000 live records (2.3 MB),
// the same with its first 70 000 bytes zeroed, and two files that are no log of ours,
// which must be refused within milliseconds: a sparse file of 1 GiB of zeros and 50 MB of
// random bytes. Each figure is the time of one read, file opened to lines given.
#include "EncryptedStrings.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {
const std::string Passphrase = "TQW5Miren";

std::vector<std::string> LiveRecordLines(int Count) {
  std::vector<std::string> lines;
  for (int n = 0; n < Count; ++n) {
    char head[32];
    std::snprintf(head, sizeof head, "05.03.2024 %02d:%02d:%02d\t", 9 + n / 3600, n / 60 % 60, n % 60);
    std::string line = head;
    while (line.size() < 20 + 122) line += "0123456789ABCDEF"[(line.size() * 7 + static_cast<size_t>(n)) % 16];
    lines.push_back(line);
  }
  return lines;
}

bool Write(const QString& Path, const QByteArray& Bytes, qint64 Size = -1) {
  QFile file(Path);
  if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size()) return false;
  return Size < 0 || file.resize(Size);
}

struct TFiles {
  QTemporaryDir dir;
  QString whole = dir.filePath("whole_comm.rxl"), damaged = dir.filePath("damaged_comm.rxl"),
          zeros = dir.filePath("zeros.rxl"), random = dir.filePath("random.rxl");
  bool made = false;

  TFiles() {
    QByteArray cipher;
    Rc4EncryptStream(StringsToText(LiveRecordLines(16000)), cipher, Passphrase);
    QByteArray start = cipher;
    start.replace(0, 70000, QByteArray(70000, '\0'));
    QByteArray noise(50 * 1000 * 1000, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    made = Write(whole, cipher) && Write(damaged, start) && Write(zeros, {}, qint64(1) << 30) && Write(random, noise);
  }
};

const TFiles& Files() {
  static const TFiles files;
  return files;
}

void Read(benchmark::State& State, const QString& Path, size_t ExpectedLines) {
  if (!Files().made) {
    State.SkipWithError("the files could not be written");
    return;
  }
  size_t lines = 0;
  for (auto _ : State) {
    const TLoadedStrings loaded = LoadEncryptedStrings(Path, Passphrase);
    lines = loaded.Lines.size();
    benchmark::DoNotOptimize(lines);
  }
  if (ExpectedLines != SIZE_MAX && lines != ExpectedLines) State.SkipWithError("another number of lines");
  State.counters["lines"] = static_cast<double>(lines);
}

void BM_ReadWholeLog(benchmark::State& State) { Read(State, Files().whole, 16000); }
void BM_ReadLogZeroedAtItsStart(benchmark::State& State) { Read(State, Files().damaged, SIZE_MAX); }
void BM_RefuseSparseGiBOfZeros(benchmark::State& State) { Read(State, Files().zeros, 0); }
void BM_RefuseRandom50MB(benchmark::State& State) { Read(State, Files().random, 0); }
}  // namespace

BENCHMARK(BM_ReadWholeLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLogZeroedAtItsStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseSparseGiBOfZeros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseRandom50MB)->Unit(benchmark::kMillisecond);
