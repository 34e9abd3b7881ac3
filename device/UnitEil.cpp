/*
 * Text-to-number conversions, NUL removal and splitting of text at a separator. Both hex entry
 * points run through one parser. Failures are reported by throwing RuxError or its subclass
 * EConvertError.
 */
#include "UnitEil.h"

#include <charconv>

namespace {
int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Each digit multiplies the total by 16 and adds itself, so "1F" gives 1*16+15 = 31. Empty text
// gives 0 without an error.
template <typename UInt>
UInt parseHex(const std::string& text) {
  UInt result = 0;
  for (char c : text) {
    int digit = hexDigitValue(c);
    if (digit < 0) throw RuxError("Ne HEX " + text);
    result = static_cast<UInt>(result * 16u + static_cast<UInt>(digit));
  }
  return result;
}
}  // namespace

QString RemoveNulChars(const QString& Text) {
  QString out = Text;
  out.remove(QChar(u'\0'));
  return out;
}

int32_t StrToIntOrZero(const std::string& Text) {
  // Empty text is the one case that yields zero; text of spaces only is an error.
  if (Text.empty()) return 0;
  // Leading spaces are skipped. Trailing ones are left for from_chars and make end differ from
  // last, so "  42" gives 42 but "42 " throws.
  size_t start = Text.find_first_not_of(' ');
  if (start == std::string::npos) throw EConvertError("'" + Text + "' is not a valid integer value");
  const char* first = Text.data() + start;
  const char* last = Text.data() + Text.size();
  if (*first == '+') ++first;
  // One sign at most: from_chars takes a '-' of its own, so "+-5" must not reach it.
  const bool signAfterPlus = first != Text.data() + start && first != last && *first == '-';
  int32_t value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  // Covers int32_t overflow (from_chars reports out of range), stray characters after the digits,
  // and a lone "+" that leaves nothing to parse.
  if (signAfterPlus || error != std::errc() || end != last || first == last)
    throw EConvertError("'" + Text + "' is not a valid integer value");
  return value;
}

int32_t HexToInt(const std::string& Text) { return static_cast<int32_t>(parseHex<uint32_t>(Text)); }

int64_t HexToInt64(const std::string& Text) { return static_cast<int64_t>(parseHex<uint64_t>(Text)); }

void SplitHead(std::string& S, const std::string& Sep, std::string& Head) {
  size_t p = Sep.empty() ? std::string::npos : S.find(Sep);
  if (p == std::string::npos) {
    Head = S;
    S.clear();
    return;
  }
  Head = S.substr(0, p);
  // Only p + 1 characters go, so S "ab,cd" with Sep "," gives Head "ab" and S "cd"; a longer Sep
  // leaves its tail at the front of S.
  S.erase(0, p + 1);
}
