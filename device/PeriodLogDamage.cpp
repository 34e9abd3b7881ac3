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

int PrintableOf(const TChunkCounts& Counts) { return Counts.Weights & 255; }
int HighOf(const TChunkCounts& Counts) { return Counts.Weights >> 8; }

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
    for (; at < runFrom; ++at) Counts.Add(bytes[at - ChunkAt]);
  }
}

bool LooksEnciphered(const TChunkCounts& Counts) {
  static const TChunkLimits limits = MakeChunkLimits();
  const auto n = static_cast<size_t>(Counts.Judged);
  const int high = HighOf(Counts), low = Counts.Judged - high;
  return std::popcount(Counts.LowBits) >= limits.FewestLowBits[n] && PrintableOf(Counts) <= limits.MostPrintable[n] &&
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

TFillerSearch::TFillerSearch(std::string_view Raw, qint64 Offset)
    : offset_(Offset),
      end_(Offset + static_cast<qint64>(Raw.size())),
      runs_(RepeatedByteRuns(Raw, Offset)),
      counts_((Raw.size() + FillerChunkBytes - 1) / FillerChunkBytes),
      counted_(counts_.size(), false) {
  size_t run = 0;
  for (const TByteStretch& touching : runs_) {
    const auto first = static_cast<size_t>((touching.From - Offset) / FillerChunkBytes);
    const auto last = static_cast<size_t>((touching.To - 1 - Offset) / FillerChunkBytes);
    for (size_t n = first; n <= last; ++n) {
      if (counted_[n]) continue;
      const size_t from = n * FillerChunkBytes;
      CountOutsideRuns(Raw.substr(from, FillerChunkBytes), Offset + static_cast<qint64>(from), runs_, run, counts_[n]);
      counted_[n] = true;
    }
  }
}

// Chunks with too few bytes outside the runs to judge (text with runs of one character in
// it) are judged together with the chunks after them; those left at the end take the
// verdict of the ones before.
std::vector<TByteStretch> TFillerSearch::Stretches() const {
  std::vector<TByteStretch> stretches = runs_;
  TChunkCounts pooled;
  qint64 pooledFrom = offset_;
  bool lastWasFiller = false;
  for (size_t n = 0; n < counts_.size(); ++n) {
    const qint64 at = offset_ + static_cast<qint64>(n) * FillerChunkBytes;
    if (pooled.Judged == 0) pooledFrom = at;
    pooled.Add(counts_[n]);
    if (pooled.Judged < FewestJudgedChunkBytes) continue;
    lastWasFiller = !LooksEnciphered(pooled);
    if (lastWasFiller)
      stretches.push_back({std::max(offset_, pooledFrom - FillerChunkBytes), std::min(end_, at + 2 * FillerChunkBytes)});
    pooled = {};
  }
  if (pooled.Judged > 0 && lastWasFiller) stretches.push_back({std::max(offset_, pooledFrom - FillerChunkBytes), end_});
  return JoinStretches(std::move(stretches));
}

std::vector<TByteStretch> FillerStretches(std::string_view Raw, qint64 Offset) {
  TFillerSearch search(Raw, Offset);
  const auto* bytes = reinterpret_cast<const unsigned char*>(Raw.data());
  for (size_t n = 0; n * FillerChunkBytes < Raw.size(); ++n) {
    if (!search.NeedsCounts(n)) continue;
    TChunkCounts counts;
    const size_t from = n * FillerChunkBytes, to = std::min(Raw.size(), from + static_cast<size_t>(FillerChunkBytes));
    for (size_t at = from; at < to; ++at) counts.Add(bytes[at]);
    search.SetCounts(n, counts);
  }
  return search.Stretches();
}
