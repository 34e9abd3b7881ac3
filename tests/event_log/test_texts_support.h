#pragma once
// Shared fixtures of the text-table tests: a phrase stub and record builders.
#include "PhraseLookup.h"
#include "mytypes.h"

#include <string>
#include <utility>
#include <vector>

// Phrase n reads "P<n>", so a text shows which phrase stands where.
inline PhraseLookup PhraseStub() {
  return [](int Number) { return "P" + std::to_string(Number); };
}

// A zero-filled record of Size bytes with texts or bytes placed at their offsets.
inline tduomenys RecordOf(size_t Size, const std::vector<std::pair<size_t, std::string>>& Parts) {
  tduomenys record(Size, 0);
  for (const auto& [pos, text] : Parts)
    for (size_t i = 0; i < text.size() && pos + i < Size; ++i) record[pos + i] = static_cast<uint8_t>(text[i]);
  return record;
}

// Every prefix of Whole as an array of exactly its own size, so a read past the end trips the sanitizer.
inline std::vector<tduomenys> EveryPrefix(const tduomenys& Whole) {
  std::vector<tduomenys> prefixes;
  for (size_t n = 0; n <= Whole.size(); ++n) prefixes.emplace_back(Whole.begin(), Whole.begin() + n);
  return prefixes;
}
