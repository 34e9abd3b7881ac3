/*
 * Converts byte arrays to and from upper-case hex text, narrow strings and big-endian UTF-16
 * strings, and fills or copies them in place. The whole-array forms call their range forms with
 * position 0 and the full size. The range forms check bounds first and return an empty result
 * rather than read past the end.
 */
#include "mytypes.h"

#include "UnitEil.h"

#include <algorithm>

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Written as count <= size - pos so that pos + count cannot overflow: with size 4, pos 3 and count
// 1 pass, pos 4 and count 1 fail. Count 0 also fails, so an empty range gives an empty string.
bool rangeInside(const tduomenys& data, size_t pos, size_t count) {
  return count >= 1 && pos <= data.size() && count <= data.size() - pos;
}

void appendHex(std::string& out, uint8_t byte) {
  // High nibble first, so byte 0x3C appends "3C".
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}
}  // namespace

void FillBytes(tduomenys& Data, uint8_t Value) { std::fill(Data.begin(), Data.end(), Value); }

std::string BytesToHex(const tduomenys& Data) { return BytesToHexRange(Data, 0, Data.size()); }

std::string BytesToHexRange(const tduomenys& Data, size_t Pos, size_t Count) {
  std::string out;
  if (!rangeInside(Data, Pos, Count)) return out;
  out.reserve(Count * 2);
  for (size_t i = Pos; i < Pos + Count; ++i) appendHex(out, Data[i]);
  return out;
}

tduomenys HexToBytes(const std::string& Text) {
  // An odd-length text drops its last character, so "0A1" gives one byte 0x0A. A pair holding a
  // non-hex character throws from HexToInt.
  tduomenys out(Text.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<uint8_t>(HexToInt(Text.substr(2 * i, 2)));
  return out;
}

std::string BytesToStr(const tduomenys& Data) { return BytesToStrRange(Data, 0, Data.size()); }

std::string BytesToStrRange(const tduomenys& Data, size_t Pos, size_t Count) {
  if (!rangeInside(Data, Pos, Count)) return {};
  return std::string(Data.begin() + Pos, Data.begin() + Pos + Count);
}

QString BytesToWideBE(const tduomenys& Data) { return BytesToWideBERange(Data, 0, Data.size()); }

QString BytesToWideBERange(const tduomenys& Data, size_t Index, size_t Count) {
  QString out;
  // Unlike rangeInside, this check lets Count 0 through, and the result is then an empty string.
  if (Index > Data.size() || Count > Data.size() - Index) return out;
  out.reserve(static_cast<qsizetype>(Count / 2));
  // Two bytes make one UTF-16 unit, high byte first, so 0x00 0x41 gives 'A'. An odd Count leaves
  // its last byte unread.
  for (size_t i = 0; i < Count / 2; ++i)
    out += QChar(static_cast<char16_t>(Data[Index + 2 * i] << 8 | Data[Index + 2 * i + 1]));
  return out;
}

std::string BytesToHexSpaced(const tduomenys& Data) {
  std::string out;
  out.reserve(Data.size() * 3);
  // Every byte, the last one included, is followed by a space: {0x0A, 0xFF} gives "0A FF ".
  for (uint8_t byte : Data) {
    appendHex(out, byte);
    out += ' ';
  }
  return out;
}

tduomenys StrToBytes(const std::string& Text) { return tduomenys(Text.begin(), Text.end()); }

tduomenys WideToBytesBE(const QString& Text) {
  tduomenys out;
  out.reserve(static_cast<size_t>(Text.size()) * 2);
  for (QChar c : Text) {
    // High byte then low byte of each UTF-16 unit, the inverse of BytesToWideBE.
    out.push_back(static_cast<uint8_t>(c.unicode() >> 8));
    out.push_back(static_cast<uint8_t>(c.unicode() & 0xFF));
  }
  return out;
}

void CopyBytes(tduomenys& Dest, const tduomenys& Src, size_t DestPos, size_t SrcPos, size_t Count) {
  for (size_t copied = 0; copied < Count && DestPos < Dest.size() && SrcPos < Src.size(); ++copied)
    Dest[DestPos++] = Src[SrcPos++];
}
