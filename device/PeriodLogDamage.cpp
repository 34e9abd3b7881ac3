#include "PeriodLogDamage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
const uint8_t* BytesOf(std::string_view Raw) { return reinterpret_cast<const uint8_t*>(Raw.data()); }

// The longest stretch holding [At, At + 2) that repeats with a period of up to
// LongestFillerPeriod, when it is long enough to be filler; empty when none is.
TByteStretch RepeatingStretchAt(const uint8_t* Bytes, size_t Size, size_t At) {
  TByteStretch longest;
  for (size_t period = 1; period <= static_cast<size_t>(LongestFillerPeriod); ++period) {
    if (At + period >= Size || Bytes[At] != Bytes[At + period]) continue;
    size_t left = At, right = At;
    while (left > 0 && Bytes[left - 1] == Bytes[left - 1 + period]) --left;
    while (right + period < Size && Bytes[right] == Bytes[right + period]) ++right;
    const TByteStretch stretch{static_cast<qint64>(left), static_cast<qint64>(right + period)};
    if (stretch.To - stretch.From < FillerRunBytes) continue;
    longest = longest.To == longest.From ? stretch
                                         : TByteStretch{std::min(longest.From, stretch.From), std::max(longest.To, stretch.To)};
    // A run of one byte repeats with every period alike; a pair, with period 4 alike.
    if (period == 1) break;
    if (period == 2) ++period;
  }
  return longest;
}

// Every pattern of period 1, 2 or 4 repeats with period 4 as well, and one of 8 bytes or
// more holds two neighbouring bytes each equal to the byte 4 on; one of period 3 likewise
// with the byte 3 on. Random bytes hold such a pair once in 2^15 places.
bool PairRepeatsAt(const uint8_t* Bytes, size_t Size, size_t At) {
  const bool three = At + 4 < Size && Bytes[At] == Bytes[At + 3] && Bytes[At + 1] == Bytes[At + 4];
  const bool four = At + 5 < Size && Bytes[At] == Bytes[At + 4] && Bytes[At + 1] == Bytes[At + 5];
  return three || four;
}

#if defined(__SSE2__)
// PairRepeatsAt for the 16 places from At, as bits; the bytes up to At + 21 must exist.
unsigned PairsRepeatingAt(const uint8_t* Bytes) {
  const auto load = [Bytes](size_t n) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes + n)); };
  const __m128i b0 = load(0), b1 = load(1), b3 = load(3), b4 = load(4), b5 = load(5);
  const __m128i three = _mm_and_si128(_mm_cmpeq_epi8(b0, b3), _mm_cmpeq_epi8(b1, b4));
  const __m128i four = _mm_and_si128(_mm_cmpeq_epi8(b0, b4), _mm_cmpeq_epi8(b1, b5));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(three, four)));
}
#endif
}  // namespace

std::vector<TByteStretch> RepeatingStretches(std::string_view Raw, qint64 Offset) {
  std::vector<TByteStretch> found;
  const uint8_t* bytes = BytesOf(Raw);
  const size_t size = Raw.size();
  size_t covered = 0;  // places before this lie in a stretch found
  const auto look = [&](size_t At) {
    if (At < covered) return;
    const TByteStretch stretch = RepeatingStretchAt(bytes, size, At);
    if (stretch.To == stretch.From) return;
    if (!found.empty() && found.back().To >= Offset + stretch.From)
      found.back().To = std::max(found.back().To, Offset + stretch.To);
    else
      found.push_back({Offset + stretch.From, Offset + stretch.To});
    covered = static_cast<size_t>(stretch.To);
  };
  size_t at = 0;
#if defined(__SSE2__)
  for (; at + 21 <= size; at = std::max(at + 16, covered))
    for (unsigned pairs = PairsRepeatingAt(bytes + at); pairs != 0; pairs &= pairs - 1)
      look(at + static_cast<size_t>(std::countr_zero(pairs)));
#endif
  for (at = std::max(at, covered); at + 1 < size; ++at)
    if (PairRepeatsAt(bytes, size, at)) look(at);
  return found;
}

namespace {
constexpr size_t BlockBytes = static_cast<size_t>(FillerChunkBytes) / 4;
constexpr size_t WindowBlocks = static_cast<size_t>(FillerChunkBytes) / BlockBytes;
// Fewer bytes outside repeating stretches cannot be judged; a window short of them takes
// the blocks after it.
constexpr int FewestJudgedBytes = 48;
constexpr auto MostPooledBytes = static_cast<size_t>(FillerPoolBytes);
// A window holds at most a window of judged bytes, a pooled one at most a block more.
constexpr size_t MostJudgedBytes = static_cast<size_t>(FillerChunkBytes) + BlockBytes;

// What is counted of the bytes of a block or window.
struct TByteCounts {
  uint64_t LowBits = 0;                // the values of the bytes' low six bits
  std::array<uint64_t, 4> Values{};    // the byte values
  int Judged = 0, Printable = 0, High = 0;

  void Add(uint8_t Byte) {
    LowBits |= uint64_t(1) << (Byte & 63);
    Values[Byte >> 6] |= uint64_t(1) << (Byte & 63);
    Printable += (Byte >= 0x20 && Byte < 0x7F) || Byte == '\t' || Byte == '\r' || Byte == '\n';
    High += Byte >> 7;
    ++Judged;
  }
  void Add(const TByteCounts& Other) {
    LowBits |= Other.LowBits;
    for (size_t n = 0; n < Values.size(); ++n) Values[n] |= Other.Values[n];
    Judged += Other.Judged;
    Printable += Other.Printable;
    High += Other.High;
  }
  int Distinct() const {
    int count = 0;
    for (const uint64_t word : Values) count += std::popcount(word);
    return count;
  }
};

// The least counts that N random bytes fall short of less than once in 10^12 (or far
// less): the values of their low six bits (half of the about 64 (1 - (63/64)^N) expected),
// their byte values (from the distribution of distinct values among N), their bytes with
// the high bit set and clear (N / 2 less six and a half times sqrt(N) / 2); and the most
// printable bytes (four in five: text, not enciphered bytes).
struct TRandomLimits {
  std::array<int, MostJudgedBytes + 1> FewestLowBits{}, FewestDistinct{}, FewestHigh{}, MostPrintable{};
};

TRandomLimits MakeRandomLimits() {
  TRandomLimits limits;
  std::array<double, 257> distinct{};  // chance of each count of distinct values so far
  distinct[0] = 1;
  for (size_t n = 1; n <= MostJudgedBytes; ++n) {
    for (size_t k = std::min<size_t>(n, 256); k > 0; --k)
      distinct[k] = distinct[k] * static_cast<double>(k) / 256 + distinct[k - 1] * static_cast<double>(257 - k) / 256;
    distinct[0] = 0;
    double below = 0;
    size_t fewest = 0;
    while (fewest < 256 && below + distinct[fewest] < 1e-12) below += distinct[fewest++];
    const auto count = static_cast<double>(n);
    limits.FewestDistinct[n] = static_cast<int>(fewest);
    limits.FewestLowBits[n] = static_cast<int>(std::ceil(0.5 * 64 * (1 - std::pow(63.0 / 64, count))));
    limits.FewestHigh[n] = static_cast<int>(std::floor(count / 2 - 6.5 * std::sqrt(count) / 2));
    limits.MostPrintable[n] = static_cast<int>(n * 4 / 5);
  }
  return limits;
}

bool LooksRandom(const TByteCounts& Counts) {
  static const TRandomLimits limits = MakeRandomLimits();
  const auto n = static_cast<size_t>(Counts.Judged);
  const int low = Counts.Judged - Counts.High;
  return std::popcount(Counts.LowBits) >= limits.FewestLowBits[n] && Counts.Distinct() >= limits.FewestDistinct[n] &&
         Counts.Printable <= limits.MostPrintable[n] && Counts.High >= limits.FewestHigh[n] &&
         low >= limits.FewestHigh[n];
}

// The counts of each block of Raw, of its bytes outside the repeating stretches.
std::vector<TByteCounts> BlockCounts(std::string_view Raw, qint64 Offset, const std::vector<TByteStretch>& Repeating) {
  std::vector<TByteCounts> blocks((Raw.size() + BlockBytes - 1) / BlockBytes);
  const uint8_t* bytes = BytesOf(Raw);
  auto repeating = std::lower_bound(Repeating.begin(), Repeating.end(), Offset,
                                    [](const TByteStretch& s, qint64 at) { return s.To <= at; });
  for (size_t at = 0; at < Raw.size();) {
    const qint64 place = Offset + static_cast<qint64>(at);
    while (repeating != Repeating.end() && repeating->To <= place) ++repeating;
    if (repeating != Repeating.end() && repeating->From <= place) {
      at = static_cast<size_t>(repeating->To - Offset);
      continue;
    }
    const size_t to = repeating == Repeating.end()
                          ? Raw.size()
                          : std::min(Raw.size(), static_cast<size_t>(repeating->From - Offset));
    for (; at < to; ++at) blocks[at / BlockBytes].Add(bytes[at]);
  }
  return blocks;
}
}  // namespace

std::vector<TByteStretch> OtherDataStretches(std::string_view Raw, qint64 Offset,
                                             const std::vector<TByteStretch>& Repeating) {
  const std::vector<TByteCounts> blocks = BlockCounts(Raw, Offset, Repeating);
  std::vector<TByteStretch> found;
  const auto end = static_cast<qint64>(Raw.size());
  for (size_t first = 0; first < blocks.size(); ++first) {
    TByteCounts window;
    size_t last = first;
    for (; last < blocks.size() && (last < first + WindowBlocks || window.Judged < FewestJudgedBytes) &&
           (last - first) * BlockBytes < MostPooledBytes;
         ++last)
      window.Add(blocks[last]);
    if (window.Judged < FewestJudgedBytes || LooksRandom(window)) continue;
    const auto from = static_cast<qint64>(first * BlockBytes), to = std::min(end, static_cast<qint64>(last * BlockBytes));
    if (!found.empty() && found.back().To >= Offset + from)
      found.back().To = std::max(found.back().To, Offset + to);
    else
      found.push_back({Offset + from, Offset + to});
  }
  return found;
}

std::vector<TByteStretch> FillerStretches(std::string_view Raw, qint64 Offset) {
  std::vector<TByteStretch> stretches = RepeatingStretches(Raw, Offset);
  std::vector<TByteStretch> other = OtherDataStretches(Raw, Offset, stretches);
  stretches.insert(stretches.end(), other.begin(), other.end());
  return JoinStretches(std::move(stretches));
}

void TByteSpread::Add(std::string_view Bytes) {
  for (const char c : Bytes) ++counts_[static_cast<unsigned char>(c)];
  total_ += Bytes.size();
}

bool TByteSpread::LooksRandom() const {
  constexpr uint64_t FewestToTell = 16 * 1024;
  if (total_ < FewestToTell) return false;
  const double expected = static_cast<double>(total_) / 256;
  double chiSquare = 0;
  for (const uint64_t count : counts_) chiSquare += (static_cast<double>(count) - expected) * (static_cast<double>(count) - expected);
  chiSquare /= expected;
  const double freedom = 255;
  return chiSquare <= freedom + 10 * std::sqrt(2 * freedom);
}

namespace {
enum class TByteKind : uint8_t { Control, Printable, High };

TByteKind KindOf(unsigned char c) {
  if (c >= 0x80) return TByteKind::High;
  if (c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) return TByteKind::Printable;
  return TByteKind::Control;
}

// Text in general: printable bytes three in four, control bytes one in a thousand, the
// rest high bytes (letters of a code page).
double GeneralTextChance(unsigned char Byte) {
  switch (KindOf(Byte)) {
    case TByteKind::Printable: return 0.75 / 98;
    case TByteKind::High: return 0.249 / 128;
    case TByteKind::Control: break;
  }
  return 0.001 / 30;
}
}  // namespace

TTextByteOdds::TTextByteOdds() {
  for (int b = 0; b < 256; ++b) bits_[static_cast<size_t>(b)] = std::log2(256 * GeneralTextChance(static_cast<unsigned char>(b)));
}

// A byte is weighed as text in general weighs its class (printable bytes for text, control
// bytes against it, high bytes, letters of whatever code page, neither), and within its
// class by how often the text learned from showed it: half as learned, half evenly spread,
// so that a letter the text did not show counts but a bit against.
TTextByteOdds::TTextByteOdds(std::string_view Text) {
  std::array<double, 256> counts{};
  for (const char c : Text) ++counts[static_cast<unsigned char>(c)];
  std::array<double, 3> inClass{}, valuesInClass{};
  for (int b = 0; b < 256; ++b) {
    const auto kind = static_cast<size_t>(KindOf(static_cast<unsigned char>(b)));
    inClass[kind] += counts[static_cast<size_t>(b)];
    ++valuesInClass[kind];
  }
  static const std::array<double, 3> classBits = {std::log2((1.0 / 1024) / (30.0 / 256)), std::log2(0.75 / (98.0 / 256)), 0};
  for (size_t b = 0; b < 256; ++b) {
    seen_[b] = counts[b] > 1;
    const auto kind = static_cast<size_t>(KindOf(static_cast<unsigned char>(b)));
    const double share = 0.5 * counts[b] / std::max(inClass[kind], 1.0) + 0.5 / valuesInClass[kind];
    bits_[b] = classBits[kind] + std::log2(share * valuesInClass[kind]);
  }
}

namespace {
// Bits of each byte value of the raw bytes of other data, over a random byte's: half as
// in the middle of the stretch found, half evenly spread, as its edges may hold any bytes.
std::array<double, 256> OtherDataBits(std::string_view Raw, qint64 Offset, const TByteStretch& Stretch) {
  std::array<double, 256> counts{};
  // The windows at its edges may hold enciphered bytes too: its middle is other data.
  const qint64 trim = std::min(FillerChunkBytes / 2, (Stretch.To - Stretch.From) / 4);
  const auto from = static_cast<size_t>(std::max<qint64>(0, Stretch.From + trim - Offset));
  const auto to = static_cast<size_t>(std::min<qint64>(static_cast<qint64>(Raw.size()), Stretch.To - trim - Offset));
  for (size_t n = from; n < to; ++n) ++counts[static_cast<unsigned char>(Raw[n])];
  const auto total = static_cast<double>(std::max<size_t>(to > from ? to - from : 0, 1));
  std::array<double, 256> bits{};
  for (size_t b = 0; b < 256; ++b) bits[b] = std::log2(256 * (0.5 * counts[b] / total + 0.5 / 256));
  return bits;
}

// The edge of a stretch of other data between Lo and Hi (places in the data), where the
// bytes before it read best as log text and those after it as the stretch's (Rising), or
// the other way round: the place that makes the sum of each byte's bits for its side
// greatest.
struct TEdgeSearch {
  std::string_view Raw, Deciphered;
  const std::array<double, 256>& FillerBits;
  const TTextByteOdds& Text;
  const std::vector<TByteStretch>& Repeating;
  qint64 Offset;

  // Bits that the byte at N is log text rather than other data. A CR LF pair, which random
  // bytes give at a place once in 65536, tells 16 bits more.
  double TextOverFiller(size_t N) const {
    const qint64 place = Offset + static_cast<qint64>(N);
    if (FirstOutside(Repeating, place) != place) return -8;  // repeating: filler for certain
    const bool lineEnd = (Deciphered[N] == '\r' && N + 1 < Deciphered.size() && Deciphered[N + 1] == '\n') ||
                         (Deciphered[N] == '\n' && N > 0 && Deciphered[N - 1] == '\r');
    return Text.Bits(static_cast<unsigned char>(Deciphered[N])) - FillerBits[static_cast<unsigned char>(Raw[N])] +
           (lineEnd ? 8 : 0);
  }

  // With S(K) the sum of the bytes' bits from Lo to K: the K that makes S greatest
  // (TextBefore: log text before the edge, other data after it) or least.
  size_t Edge(size_t Lo, size_t Hi, bool TextBefore) const {
    double sum = 0, best = 0;
    size_t edge = Lo;
    for (size_t n = Lo; n < Hi; ++n) {
      sum += TextOverFiller(n);
      if (TextBefore ? sum > best : sum < best) {
        best = sum;
        edge = n + 1;
      }
    }
    return edge;
  }
};

// Enciphered bytes inside other data that windows found as one stretch (a line between two
// pieces of it, shorter than a window): the run of bytes that reads best as log text parts
// the stretch when it weighs this much, as a dozen bytes of a line do, and neither a
// stretch of other data nor a line end by chance in one ever does.
constexpr double TextInsideBits = 40;

// The stretch [From, To) of other data, parted where log text lies inside it, into Into.
void AddParted(std::vector<TByteStretch>& Into, const TEdgeSearch& Search, size_t From, size_t To) {
  double sum = 0, best = 0;
  size_t start = From, bestFrom = From, bestTo = From;
  for (size_t n = From; n < To; ++n) {
    sum += Search.TextOverFiller(n);
    if (sum <= 0) {
      sum = 0;
      start = n + 1;
    } else if (sum > best) {
      best = sum;
      bestFrom = start;
      bestTo = n + 1;
    }
  }
  if (best < TextInsideBits || bestFrom == From || bestTo == To) {
    Into.push_back({Search.Offset + static_cast<qint64>(From), Search.Offset + static_cast<qint64>(To)});
    return;
  }
  AddParted(Into, Search, From, bestFrom);
  AddParted(Into, Search, bestTo, To);
}
}  // namespace

std::vector<TByteStretch> RefinedOtherData(std::string_view Raw, std::string_view Deciphered, qint64 Offset,
                                           const std::vector<TByteStretch>& Found,
                                           const std::vector<TByteStretch>& Repeating, const TTextByteOdds& Text,
                                           qint64 Outward, qint64 Inward) {
  std::vector<TByteStretch> refined;
  const auto size = static_cast<qint64>(std::min(Raw.size(), Deciphered.size()));
  const auto local = [Offset, size](qint64 Place) { return static_cast<size_t>(std::clamp(Place - Offset, qint64(0), size)); };
  for (const TByteStretch& stretch : Found) {
    const std::array<double, 256> fillerBits = OtherDataBits(Raw, Offset, stretch);
    const TEdgeSearch search{Raw, Deciphered, fillerBits, Text, Repeating, Offset};
    const size_t from = search.Edge(local(stretch.From - Outward), local(std::min(stretch.To, stretch.From + Inward)), true);
    const size_t to = search.Edge(std::max(from, local(stretch.To - Inward)), local(stretch.To + Outward), false);
    if (to > from) AddParted(refined, search, from, to);
  }
  return JoinStretches(std::move(refined));
}

namespace {
bool IsPrintable(unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n'; }

// The end of the run of bytes from At on that are all printable, or all of the quarter of
// the byte at At.
size_t RunEnd(std::string_view Raw, size_t At) {
  const auto byteAt = [Raw](size_t N) { return static_cast<unsigned char>(Raw[N]); };
  size_t printable = At, quarter = At;
  while (printable < Raw.size() && IsPrintable(byteAt(printable))) ++printable;
  while (quarter < Raw.size() && (byteAt(quarter) >> 6) == (byteAt(At) >> 6)) ++quarter;
  return std::max(printable, quarter);
}

// A byte the log's text holds seldom: a control byte (but TAB, CR and LF), or one it never
// showed.
bool IsStrangeToText(unsigned char c, const TTextByteOdds& Text) {
  const bool control = (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
  return control || !Text.Seen(c);
}
}  // namespace

std::vector<TByteStretch> ShortOtherData(std::string_view Raw, std::string_view Deciphered, qint64 Offset,
                                         const std::vector<TByteStretch>& Repeating, const TTextByteOdds& Text) {
  std::vector<TByteStretch> found;
  const size_t size = std::min(Raw.size(), Deciphered.size());
  for (size_t at = 0; at < size;) {
    // Runs end where a repeating stretch begins: that is filler found already.
    const qint64 place = Offset + static_cast<qint64>(at);
    if (const qint64 outside = FirstOutside(Repeating, place); outside != place) {
      at = static_cast<size_t>(std::min(outside - Offset, static_cast<qint64>(size)));
      continue;
    }
    const auto limit = static_cast<size_t>(NextStretchFrom(Repeating, place, Offset + static_cast<qint64>(size)) - Offset);
    const size_t end = std::min(limit, RunEnd(Raw.substr(0, limit), at));
    if (end - at >= static_cast<size_t>(TextRunBytes)) {
      const std::string_view deciphered = Deciphered.substr(at, end - at);
      const auto strange = std::count_if(deciphered.begin(), deciphered.end(),
                                         [&Text](char c) { return IsStrangeToText(static_cast<unsigned char>(c), Text); });
      if (strange >= 2) found.push_back({Offset + static_cast<qint64>(at), Offset + static_cast<qint64>(end)});
    }
    at = std::max(end, at + 1);
  }
  return found;
}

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

qint64 FirstOutside(const std::vector<TByteStretch>& Stretches, qint64 From) {
  const auto holding = std::upper_bound(Stretches.begin(), Stretches.end(), From,
                                        [](qint64 at, const TByteStretch& s) { return at < s.To; });
  return holding != Stretches.end() && holding->From <= From ? holding->To : From;
}

qint64 NextStretchFrom(const std::vector<TByteStretch>& Stretches, qint64 At, qint64 End) {
  const auto next = std::upper_bound(Stretches.begin(), Stretches.end(), At,
                                     [](qint64 place, const TByteStretch& s) { return place < s.From; });
  return next == Stretches.end() ? End : std::min(End, next->From);
}
