#include "SmsFields.h"

#include "SystemCodePage.h"

#include <algorithm>

namespace {

enum class TSmsAlphabet : uint8_t { Gsm7Bit, EightBit, Ucs2, NoText };

TSmsAlphabet AlphabetOf(uint8_t dcs) {
  // The coding groups with bit 7 set are not decoded, even those the standard defines.
  if (dcs & 0x80) return TSmsAlphabet::NoText;
  switch (dcs & 0x0C) {
    case 0x00: return TSmsAlphabet::Gsm7Bit;
    case 0x04: return TSmsAlphabet::EightBit;
    case 0x08: return TSmsAlphabet::Ucs2;
    default: return TSmsAlphabet::NoText;
  }
}

// At most Count octets from Start on, cut at the end of Data.
tduomenys UserDataOctets(const tduomenys& data, int count, int start) {
  if (start < 0 || count <= 0 || static_cast<size_t>(start) >= data.size()) return {};
  size_t n = std::min(static_cast<size_t>(count), data.size() - static_cast<size_t>(start));
  auto first = data.begin() + start;
  return tduomenys(first, first + static_cast<ptrdiff_t>(n));
}

// The codes of the single-byte codings; UCS2 and the codings without text give none.
std::string SingleByteCodes(TSmsAlphabet alphabet, const tduomenys& octets, int count) {
  switch (alphabet) {
    case TSmsAlphabet::Gsm7Bit:
      // Count is a number of septets; the octets cut to Count are always enough.
      return BytesToStr(UnpackSeptets(octets, static_cast<uint8_t>(count)));
    case TSmsAlphabet::EightBit: return BytesToStr(octets);
    default: return {};
  }
}

}  // namespace

std::string BcdToDigits(const tduomenys& Data, int Start, int Count) {
  std::string digits;
  if (Start < 0) return digits;
  for (int i = 0; i < Count; ++i) {
    size_t pos = static_cast<size_t>(Start) + static_cast<size_t>(i / 2);
    if (pos >= Data.size()) break;
    uint8_t nibble = i % 2 == 0 ? Data[pos] & 0x0F : Data[pos] >> 4;
    digits += std::to_string(nibble);
  }
  return digits;
}

tduomenys UnpackSeptets(const tduomenys& Data, uint8_t Count) {
  size_t n = std::min<size_t>(Count, Data.size() * 8 / 7);
  tduomenys septets(n);
  for (size_t k = 0; k < n; ++k) {
    size_t j = k / 8;
    unsigned r = k % 8;
    if (r == 0)
      septets[k] = Data[7 * j] & 0x7F;
    else if (r == 7)
      septets[k] = Data[7 * j + 6] >> 1;
    else
      septets[k] = ((Data[7 * j + r] << r) | (Data[7 * j + r - 1] >> (8 - r))) & 0x7F;
  }
  return septets;
}

QString DecodeSmsText(uint8_t Dcs, const tduomenys& Data, int Count, int Start) {
  TSmsAlphabet alphabet = AlphabetOf(Dcs);
  tduomenys octets = UserDataOctets(Data, Count, Start);
  if (alphabet == TSmsAlphabet::Ucs2) return BytesToWideBE(octets);
  // 7-bit and 8-bit codes are taken as characters of the machine's own code page.
  return FromSystemCodePage(SingleByteCodes(alphabet, octets, Count));
}
