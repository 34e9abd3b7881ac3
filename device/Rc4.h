#pragma once
// RC4 as the period-log files use it: the standard key schedule, then the text in
// blocks; at the start of every block the counters i and j restart at 0 while the
// permutation carries on from the previous block. Up to one block this is plain RC4.
// Saved period logs depend on this block behaviour: keep it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr size_t Rc4LogBlockSize = 8192;

class Rc4 {
 public:
  // Key: 1 to 256 bytes; an empty key is taken as one zero byte.
  explicit Rc4(std::span<const uint8_t> Key);
  ~Rc4();
  Rc4(const Rc4&) = delete;
  Rc4& operator=(const Rc4&) = delete;

  // XORs Data with the key stream, counters starting at 0. Enciphers and deciphers alike.
  void ApplyBlock(std::span<uint8_t> Data);
  // ApplyBlock over consecutive blocks of BlockSize bytes (the last one holds the rest).
  void ApplyBlocks(std::span<uint8_t> Data, size_t BlockSize = Rc4LogBlockSize);
  // Moves the permutation on as Count whole blocks would, without touching any data: the
  // key stream of a later block without deciphering the ones before it.
  void SkipBlocks(size_t Count, size_t BlockSize = Rc4LogBlockSize);

 private:
  std::array<uint8_t, 256> s_{};
};
