#pragma once
// Bit and tag readers for log records. Bit offsets count from the most significant
// bit: offset 0 is the bit of value $80 of the start byte, offset 8 that of the next byte.
#include "mytypes.h"

#include <cstdint>

// False when a bit lies past the end of Data or Count is above 32.
bool ReadBits(const tduomenys& Data, uint8_t StartByte, uint8_t BitOffset, uint8_t Count, uint32_t& Result);
// Count (1..32) bits from StartByte, BitOffset on, first bit read highest.
// -1 when a bit lies past the end of Data or Count is above 32; 0 for Count 0.
int32_t GetBits(const tduomenys& Data, uint8_t StartByte, uint8_t BitOffset, uint8_t Count);
// The 8 bits from that position; $FF when they run past the end.
uint8_t GetByteAtBit(const tduomenys& Data, uint8_t StartByte, uint8_t BitOffset);
// 1-based number of the lowest set bit (value 1 gives 1), 0 when no bit is set.
uint8_t LowestBitIndex(uint8_t Value);
// Fields from Start on: [length L, 16-bit little-endian][tag][L - 1 value bytes].
// The value of the first field with Tag, or empty when none is found whole.
tduomenys GetTlvField(const tduomenys& Data, int Start, uint8_t Tag);
