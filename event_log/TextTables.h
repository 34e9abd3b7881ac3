#pragma once
// Support for the event log's constant code tables: order check, lookup, hex texts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

struct CodeText {
  uint32_t Code;
  const char* Text;
};

// Strictly increasing codes: binary search needs the order, and a repeat would hide an entry.
template <typename Table>
constexpr bool SortedByCode(const Table& Entries) {
  auto it = std::begin(Entries);
  if (it == std::end(Entries)) return true;
  for (auto next = std::next(it); next != std::end(Entries); it = next++)
    if (!(it->Code < next->Code)) return false;
  return true;
}

// The entry with Code, or nullptr.
template <typename Table>
auto FindByCode(const Table& Entries, uint32_t Code) -> decltype(&*std::begin(Entries)) {
  auto it = std::lower_bound(std::begin(Entries), std::end(Entries), Code,
                             [](const auto& e, uint32_t c) { return e.Code < c; });
  return it != std::end(Entries) && it->Code == Code ? &*it : nullptr;
}

// Upper-case hex with at least MinDigits digits (a zero shows as one digit at the least).
inline std::string HexText(uint32_t Value, int MinDigits = 1) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char buf[8];
  int n = 0;
  do {
    buf[n++] = kDigits[Value & 0x0F];
    Value >>= 4;
  } while (Value != 0);
  std::string out(static_cast<size_t>(std::max(MinDigits - n, 0)), '0');
  while (n > 0) out += buf[--n];
  return out;
}
