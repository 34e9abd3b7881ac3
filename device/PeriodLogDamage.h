#pragma once
// Where a period-log file was damaged, told from its raw bytes. Enciphered bytes are
// random: every byte value about as likely, a byte repeated eight times in a row less
// than once in 2^56. Whatever overwrote a stretch of the file (zeros, 0xFF, the bytes of
// another file) is not random, and is found where it lies.
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// Bytes [From, To) of a file, counted from 0.
struct TByteStretch {
  qint64 From = 0;
  qint64 To = 0;
  bool operator==(const TByteStretch&) const = default;
};

// A run of this many equal bytes or more is filler, to the byte.
inline constexpr qint64 FillerRunBytes = 8;
// Other filler (text, the bytes of another file) is told chunk by chunk, aligned to the
// file's start; its edges may lie anywhere in the chunks beside a chunk found, so a
// chunk's neighbours are taken with it.
inline constexpr qint64 FillerChunkBytes = 64;

// The stretches of Raw (the file's bytes from Offset on, Offset a multiple of
// FillerChunkBytes) that hold no enciphered bytes, in order, apart from each other.
std::vector<TByteStretch> FillerStretches(std::string_view Raw, qint64 Offset);

// The same search in two steps, for a caller that sees every byte anyway (deciphering
// it): first the runs and the chunks they touch, then the counts of the other chunks'
// bytes, made by the caller.
// Per byte value: 1 when printable (TAB, CR and LF too), plus 256 when its high bit is set,
// so one sum counts both.
inline constexpr std::array<uint16_t, 256> FillerByteWeights = [] {
  std::array<uint16_t, 256> weights{};
  for (int c = 0; c < 256; ++c) {
    const bool printable = (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n';
    weights[static_cast<size_t>(c)] = static_cast<uint16_t>((printable ? 1 : 0) + (c >= 0x80 ? 256 : 0));
  }
  return weights;
}();

struct TChunkCounts {
  uint64_t LowBits = 0;  // the values of the bytes' low six bits
  int Judged = 0;
  int Weights = 0;  // the bytes' FillerByteWeights

  void Add(unsigned char Byte) {
    LowBits |= uint64_t(1) << (Byte & 63);
    Weights += FillerByteWeights[Byte];
    ++Judged;
  }
  void Add(const TChunkCounts& Other) {
    LowBits |= Other.LowBits;
    Judged += Other.Judged;
    Weights += Other.Weights;
  }
};

class TFillerSearch {
 public:
  // Finds the runs of Raw (as FillerStretches takes it) and counts the bytes outside them
  // of each chunk they touch.
  TFillerSearch(std::string_view Raw, qint64 Offset);
  // Whether the counts of chunk N (from Offset) are still to be given.
  bool NeedsCounts(size_t N) const { return !counted_[N]; }
  void SetCounts(size_t N, const TChunkCounts& Counts) { counts_[N] = Counts; }
  std::vector<TByteStretch> Stretches() const;

 private:
  qint64 offset_, end_;
  std::vector<TByteStretch> runs_;
  std::vector<TChunkCounts> counts_;
  std::vector<bool> counted_;
};

// The stretches of both lists, joined where they overlap or meet, in order.
std::vector<TByteStretch> JoinStretches(std::vector<TByteStretch> Stretches);
