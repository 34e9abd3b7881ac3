#pragma once
// Where a period-log file was damaged, told from its raw bytes. Enciphered bytes are
// random: every byte value about as likely, eight bytes repeating a pattern of up to four
// less than once in 2^32. Whatever overwrote a stretch of the file (zeros, 0xFF, a
// repeated pattern, the bytes of another file) is not random, and is found where it lies.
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

// A stretch this long or longer that repeats a pattern of up to LongestFillerPeriod bytes
// (one repeated byte, an alternating pair, ...) is filler, to the byte.
inline constexpr qint64 FillerRunBytes = 8;
inline constexpr qint64 LongestFillerPeriod = 4;
// Other data (text, the bytes of a program) is told by the odds of its bytes in windows of
// this many bytes, which slide by a quarter of their length. A window holding too few
// bytes outside repeating stretches takes those after it, up to FillerPoolBytes in all:
// other data is told only where that many bytes follow it.
inline constexpr qint64 FillerChunkBytes = 64;
inline constexpr qint64 FillerPoolBytes = 4096;

// The stretches of Raw (the file's bytes from Offset on) that repeat a pattern, in order,
// apart from each other.
std::vector<TByteStretch> RepeatingStretches(std::string_view Raw, qint64 Offset);

// The windows of Raw whose bytes outside the Repeating stretches are no random bytes,
// joined. Their edges lie up to a window off the data's edges; RefinedOtherData finds
// these to the byte or so.
std::vector<TByteStretch> OtherDataStretches(std::string_view Raw, qint64 Offset,
                                             const std::vector<TByteStretch>& Repeating);

// Both, joined: every stretch of Raw that holds no enciphered bytes.
std::vector<TByteStretch> FillerStretches(std::string_view Raw, qint64 Offset);

// How the byte values of some raw bytes spread: random bytes spread evenly, give or take
// chance; other data of a kilobyte or so among 64 KiB of them shows.
class TByteSpread {
 public:
  void Add(std::string_view Bytes);
  // Whether the bytes spread as random bytes do (a chi-square ten standard deviations
  // or less above its mean); a few kilobytes cannot tell, and are taken as not.
  bool LooksRandom() const;

 private:
  std::array<uint64_t, 256> counts_{};
  uint64_t total_ = 0;
};

// The odds of each byte value in a log's text, in bits over the odds of a random byte:
// learned from text that reads as the log's own, with room for the bytes it did not show.
class TTextByteOdds {
 public:
  TTextByteOdds();  // the odds of text in general: printable and high bytes, few control bytes
  explicit TTextByteOdds(std::string_view Text);
  double Bits(unsigned char Byte) const { return bits_[Byte]; }
  // Whether the text learned from showed the byte more than once: a byte it shows once may
  // be one of a damaged line that it was learned from, as in a log of a few lines.
  bool Seen(unsigned char Byte) const { return seen_[Byte]; }

 private:
  std::array<double, 256> bits_{};
  std::array<bool, 256> seen_{};
};

// Other-data stretches with their edges moved to where the bytes on either side read
// best: raw bytes like those of the stretch and deciphered bytes like no text inside it,
// raw bytes unlike them and deciphered bytes like the log's text outside. Raw and
// Deciphered are the same bytes of the file from Offset on, before and after deciphering;
// an edge moves at most Outward bytes out of the stretch and Inward bytes into it, never
// past the data given. Log text inside a stretch (a line between two pieces of other data,
// found by windows as one) parts it.
std::vector<TByteStretch> RefinedOtherData(std::string_view Raw, std::string_view Deciphered, qint64 Offset,
                                           const std::vector<TByteStretch>& Found,
                                           const std::vector<TByteStretch>& Repeating, const TTextByteOdds& Text,
                                           qint64 Outward = FillerChunkBytes, qint64 Inward = FillerChunkBytes);

// Stretches of other data too short for windows to tell: runs of TextRunBytes or more raw
// bytes outside the Repeating stretches, all printable ASCII (text) or all of one quarter
// of the byte values (the small numbers of a picture or a table), that random bytes give
// once in 2^22 places or less, and that decipher to at least two bytes no text of the log
// holds (control bytes, bytes Text has not shown more than once), as a stretch of filler
// deciphers to random bytes. Enciphered bytes beside a run may go on with it by chance:
// its edges are to be refined inward.
inline constexpr qint64 TextRunBytes = 16;
std::vector<TByteStretch> ShortOtherData(std::string_view Raw, std::string_view Deciphered, qint64 Offset,
                                         const std::vector<TByteStretch>& Repeating, const TTextByteOdds& Text);

// The stretches, joined where they overlap or meet, in order.
std::vector<TByteStretch> JoinStretches(std::vector<TByteStretch> Stretches);

// The first byte at or after From that no stretch holds (stretches in order and apart).
qint64 FirstOutside(const std::vector<TByteStretch>& Stretches, qint64 From);

// Where the first stretch beginning after At begins (stretches in order); End when none
// does.
qint64 NextStretchFrom(const std::vector<TByteStretch>& Stretches, qint64 At, qint64 End);
