// Lists the sections of arbitrary bytes as a translation table, adds an entry to the
// phrase list and to the first few sections, and checks the shape of what it loads.
// No line that is not empty may be lost by an insertion.
#include "CompsCheck.h"
#include "CompsEntry.h"
#include "Kalbos.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
size_t NonEmptyLines(std::string_view bytes) {
  size_t count = 0;
  for (std::string_view line : SplitTableLines(bytes)) count += line.empty() ? 0 : 1;
  return count;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CompsSections sections = ReadCompsSections(bytes);
  const size_t before = NonEmptyLines(bytes);
  for (size_t i = 0; i < sections.Sections.size() && i < 4; ++i) {
    const std::string& section = i == 0 ? sections.Sections.back() : sections.Sections[i - 1];
    const std::string className = sections.ClassNames.empty() ? "TLabel" : sections.ClassNames.front();
    const InsertedEntry inserted =
        InsertEntry(bytes, {section, QStringLiteral("Fuzz1"), className, QStringLiteral("Hi\tthere"),
                            QString::fromUtf8("Labas")});
    if (!inserted.Problem.isEmpty()) continue;
    if (NonEmptyLines(inserted.Bytes) < before) std::abort();
    std::string error;
    LoadLanguageBytes(inserted.Bytes, "comps.txt", error);
    ValidateLanguages(Languages);
  }
  Languages.clear();
  return 0;
}
