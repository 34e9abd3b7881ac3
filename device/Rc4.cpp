/*
 * Implements the block-restarting RC4 described in the header. The constructor runs the key
 * schedule into s_. ApplyBlock draws key stream with i and j starting at 0 on each call, while s_
 * keeps the swaps of every earlier call. ApplyBlocks cuts a buffer into such calls, and SkipBlocks
 * performs the same swaps without touching data. Blocks must therefore be processed in file order,
 * since each one changes s_ for the next.
 */
#include "Rc4.h"

#include <algorithm>
#include <utility>

Rc4::Rc4(std::span<const uint8_t> Key) {
  static constexpr uint8_t ZeroKey[1] = {0};
  if (Key.empty()) Key = ZeroKey;
  // Only the first 256 key bytes can take part, since n in the schedule below runs only to 255.
  Key = Key.first(std::min<size_t>(Key.size(), s_.size()));
  for (size_t n = 0; n < s_.size(); ++n) s_[n] = static_cast<uint8_t>(n);
  uint8_t j = 0;
  for (size_t n = 0; n < s_.size(); ++n) {
    j = static_cast<uint8_t>(j + s_[n] + Key[n % Key.size()]);
    std::swap(s_[n], s_[j]);
  }
}

Rc4::~Rc4() {
  // The permutation gives away the key stream: wipe it.
  volatile uint8_t* state = s_.data();
  for (size_t n = 0; n < s_.size(); ++n) state[n] = 0;
}

void Rc4::ApplyBlock(std::span<uint8_t> Data) {
  uint8_t i = 0;
  uint8_t j = 0;
  for (uint8_t& byte : Data) {
    i = static_cast<uint8_t>(i + 1);
    j = static_cast<uint8_t>(j + s_[i]);
    std::swap(s_[i], s_[j]);
    byte ^= s_[static_cast<uint8_t>(s_[i] + s_[j])];
  }
}

void Rc4::ApplyBlocks(std::span<uint8_t> Data, size_t BlockSize) {
  if (BlockSize == 0) BlockSize = Data.size();
  for (size_t from = 0; from < Data.size(); from += BlockSize)
    ApplyBlock(Data.subspan(from, std::min(BlockSize, Data.size() - from)));
}

void Rc4::SkipBlocks(size_t Count, size_t BlockSize) {
  for (size_t block = 0; block < Count; ++block) {
    uint8_t i = 0;
    uint8_t j = 0;
    for (size_t n = 0; n < BlockSize; ++n) {
      i = static_cast<uint8_t>(i + 1);
      j = static_cast<uint8_t>(j + s_[i]);
      std::swap(s_[i], s_[j]);
    }
  }
}
