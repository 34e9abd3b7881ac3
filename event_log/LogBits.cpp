/*
 * Reads bit fields and length-tag-value fields from record bytes; GetBits and GetByteAtBit wrap
 * ReadBits and turn its failure into -1.
 */
#include "LogBits.h"

// The bit offset is a byte and wraps at 256, as the records were laid out for.
bool ReadBits(const tduomenys& Data, uint8_t StartByte, uint8_t BitOffset, uint8_t Count, uint32_t& Result) {
  Result = 0;
  if (Count > 32) return false;
  uint8_t b = BitOffset;
  // The first bit read lands in bit Count-1 of Result. For example, Data {0xA0} with offset 0 and
  // Count 3 reads the bits 1, 0, 1, which gives 5.
  for (int k = Count - 1; k >= 0; --k) {
    size_t pos = size_t{StartByte} + b / 8;
    if (pos >= Data.size()) return false;
    uint32_t bit = (Data[pos] >> (7 - b % 8)) & 1u;
    Result |= bit << k;
    ++b;
  }
  return true;
}

int32_t GetBits(const tduomenys& Data, uint8_t StartByte, uint8_t BitOffset, uint8_t Count) {
  uint32_t result;
  if (!ReadBits(Data, StartByte, BitOffset, Count, result)) return -1;
  return static_cast<int32_t>(result);
}

uint8_t GetByteAtBit(const tduomenys& Data, uint8_t StartByte, uint8_t BitOffset) {
  return static_cast<uint8_t>(GetBits(Data, StartByte, BitOffset, 8) & 0xFF);
}

// For example, 0x0C has its lowest set bit at index 2, so the result is 3.
uint8_t LowestBitIndex(uint8_t Value) {
  for (uint8_t i = 0; i < 8; ++i)
    if (Value & (1u << i)) return i + 1;
  return 0;
}

tduomenys GetTlvField(const tduomenys& Data, int Start, uint8_t Tag) {
  if (Data.size() < 4 || Start < 0) return {};
  size_t pos = static_cast<size_t>(Start);
  while (pos + 3 < Data.size()) {
    // L counts the tag byte plus the value bytes. For example, 03 00 07 AA BB gives tag 7 and
    // value AA BB.
    size_t length = Data[pos] + 256u * Data[pos + 1];
    pos += 2;
    // A zero length would never move pos forward, so the scan stops here.
    if (length == 0) return {};
    if (Data[pos] == Tag) {
      if (Data.size() < pos + length) return {};
      return tduomenys(Data.begin() + static_cast<ptrdiff_t>(pos + 1),
                       Data.begin() + static_cast<ptrdiff_t>(pos + length));
    }
    pos += length;
  }
  return {};
}
