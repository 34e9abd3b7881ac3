/*
 * Filters strings down to printable characters or digits, and compares firmware versions made of a
 * number and a suffix; the functions share no state.
 */
#include "CommonRoutines.h"

std::string PrintableText(const std::string& Text, bool DropOthers) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code <= 254)
      out += c;
    else if (!DropOthers)
      out += '.';
  }
  return out;
}

QString PrintableWide(const QString& Text, bool DropOthers) {
  QString out;
  out.reserve(Text.size());
  for (QChar c : Text) {
    if (c.unicode() != 0 && c.unicode() != 0xFFFF)
      out += c;
    else if (!DropOthers)
      out += u'.';
  }
  return out;
}

std::string DigitsOnly(const std::string& Text) {
  std::string out;
  for (char c : Text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

bool VersionAtLeast(int Version, const std::string& Suffix, int MinVersion, const std::string& MinSuffix) {
  if (MinSuffix.empty()) return Version >= MinVersion;
  // The numbers decide first: 4 "z" against 5 "a" is false, and only equal numbers reach the
  // suffixes, so 5 "b" meets 5 "a".
  if (Version != MinVersion) return Version > MinVersion;
  // std::string compares bytes as unsigned char, a prefix sorting first.
  return Suffix >= MinSuffix;
}
