#pragma once
// Where a period-log file was damaged, told from its raw bytes. Enciphered bytes are
// random: every byte value about as likely, a byte repeated eight times in a row less
// than once in 2^56. Whatever overwrote a stretch of the file (zeros, 0xFF, the bytes of
// another file) is not random, and is found where it lies.
#include <QtGlobal>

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

// The stretches of both lists, joined where they overlap or meet, in order.
std::vector<TByteStretch> JoinStretches(std::vector<TByteStretch> Stretches);
