#include "PeriodLogDamage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {
// Random bytes differ from the byte before them 255 times in 256, so the search looks at
// the last byte a run could end at and steps past the first change it finds going back.
std::vector<TByteStretch> RepeatedByteRuns(std::string_view Raw, qint64 Offset) {
  std::vector<TByteStretch> runs;
  const auto* bytes = reinterpret_cast<const unsigned char*>(Raw.data());
  const size_t size = Raw.size(), least = static_cast<size_t>(FillerRunBytes);
  for (size_t from = 0; from + least <= size;) {
    size_t change = from + least - 1;
    while (change > from && bytes[change] == bytes[change - 1]) --change;
    if (change > from) {
      from = change;
      continue;
    }
    size_t to = from + least;
    while (to < size && bytes[to] == bytes[from]) ++to;
    runs.push_back({Offset + static_cast<qint64>(from), Offset + static_cast<qint64>(to)});
    from = to;
  }
  return runs;
}

// Fewer bytes outside the runs cannot be judged.
constexpr int FewestJudgedChunkBytes = 48;

// N random bytes fall into about 64 (1 - (63/64)^N) of the 64 values of their low six
// bits, give or take three; asking for half of that refuses practically no enciphered
// chunk. Printable ASCII is 98 values of 256: four in five of them in a chunk is text, not
// enciphered bytes. Half of random bytes have their high bit set, give or take
// sqrt(N) / 2: six and a half times that off is other data (bytes of a program, of text
// in another encoding).
constexpr size_t MostPooledBytes = FewestJudgedChunkBytes + FillerChunkBytes;

struct TChunkLimits {
  std::array<int, MostPooledBytes> FewestLowBits{};
  std::array<int, MostPooledBytes> MostPrintable{};
  std::array<int, MostPooledBytes> FewestHigh{};
};

TChunkLimits MakeChunkLimits() {
  TChunkLimits limits;
  for (int n = FewestJudgedChunkBytes; n < static_cast<int>(MostPooledBytes); ++n) {
    limits.FewestLowBits[static_cast<size_t>(n)] = static_cast<int>(std::ceil(0.5 * 64 * (1 - std::pow(63.0 / 64, n))));
    limits.MostPrintable[static_cast<size_t>(n)] = n * 4 / 5;
    limits.FewestHigh[static_cast<size_t>(n)] = static_cast<int>(std::floor(n / 2.0 - 6.5 * std::sqrt(n) / 2));
  }
  return limits;
}

// Per byte value: 1 when printable (TAB, CR and LF too), plus 256 when its high bit is set,
// so one sum counts both.
constexpr std::array<uint16_t, 256> ByteWeights = [] {
  std::array<uint16_t, 256> weights{};
  for (int c = 0; c < 256; ++c) {
    const bool printable = (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n';
    weights[static_cast<size_t>(c)] = static_cast<uint16_t>((printable ? 1 : 0) + (c >= 0x80 ? 256 : 0));
  }
  return weights;
}();

struct TChunkCounts {
  uint64_t LowBits = 0;
  int Judged = 0, Weights = 0;

  void Add(const unsigned char* Bytes, size_t Count) {
    for (size_t n = 0; n < Count; ++n) {
      LowBits |= uint64_t(1) << (Bytes[n] & 63);
      Weights += ByteWeights[Bytes[n]];
    }
    Judged += static_cast<int>(Count);
  }
  int Printable() const { return Weights & 255; }
  int High() const { return Weights >> 8; }
};

// Adds the bytes of a chunk outside the runs to Counts.
void CountOutsideRuns(std::string_view Chunk, qint64 ChunkAt, const std::vector<TByteStretch>& Runs, size_t& Run,
                      TChunkCounts& Counts) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(Chunk.data());
  const qint64 chunkEnd = ChunkAt + static_cast<qint64>(Chunk.size());
  for (qint64 at = ChunkAt; at < chunkEnd;) {
    while (Run < Runs.size() && Runs[Run].To <= at) ++Run;
    const qint64 runFrom = Run < Runs.size() ? std::min(Runs[Run].From, chunkEnd) : chunkEnd;
    if (runFrom <= at) {
      at = std::min(Runs[Run].To, chunkEnd);
      continue;
    }
    Counts.Add(bytes + (at - ChunkAt), static_cast<size_t>(runFrom - at));
    at = runFrom;
  }
}

bool LooksEnciphered(const TChunkCounts& Counts) {
  static const TChunkLimits limits = MakeChunkLimits();
  const auto n = static_cast<size_t>(Counts.Judged);
  const int high = Counts.High(), low = Counts.Judged - high;
  return std::popcount(Counts.LowBits) >= limits.FewestLowBits[n] && Counts.Printable() <= limits.MostPrintable[n] &&
         high >= limits.FewestHigh[n] && low >= limits.FewestHigh[n];
}
}  // namespace

std::vector<TByteStretch> JoinStretches(std::vector<TByteStretch> Stretches) {
  std::sort(Stretches.begin(), Stretches.end(),
            [](const TByteStretch& a, const TByteStretch& b) { return a.From < b.From; });
  std::vector<TByteStretch> joined;
  for (const TByteStretch& stretch : Stretches) {
    if (!joined.empty() && stretch.From <= joined.back().To)
      joined.back().To = std::max(joined.back().To, stretch.To);
    else
      joined.push_back(stretch);
  }
  return joined;
}

std::vector<TByteStretch> FillerStretches(std::string_view Raw, qint64 Offset) {
  std::vector<TByteStretch> stretches = RepeatedByteRuns(Raw, Offset);
  const std::vector<TByteStretch> runs = stretches;
  const qint64 end = Offset + static_cast<qint64>(Raw.size());
  size_t run = 0;
  // Chunks with too few bytes outside the runs to judge (text with runs of one character
  // in it) are judged together with the chunks after them; those left at the end take the
  // verdict of the ones before.
  TChunkCounts pooled;
  qint64 pooledFrom = Offset;
  bool lastWasFiller = false;
  for (size_t from = 0; from < Raw.size(); from += FillerChunkBytes) {
    const qint64 at = Offset + static_cast<qint64>(from);
    if (pooled.Judged == 0) pooledFrom = at;
    CountOutsideRuns(Raw.substr(from, FillerChunkBytes), at, runs, run, pooled);
    if (pooled.Judged < FewestJudgedChunkBytes) continue;
    lastWasFiller = !LooksEnciphered(pooled);
    if (lastWasFiller)
      stretches.push_back({std::max(Offset, pooledFrom - FillerChunkBytes), std::min(end, at + 2 * FillerChunkBytes)});
    pooled = {};
  }
  if (pooled.Judged > 0 && lastWasFiller) stretches.push_back({std::max(Offset, pooledFrom - FillerChunkBytes), end});
  return JoinStretches(std::move(stretches));
}
