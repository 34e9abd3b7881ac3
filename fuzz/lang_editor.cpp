// Any bytes as comps.txt: load, even the languages out, show every row in every
// language and write the table again; a table that loaded must survive its own round trip.
#include "LeRows.h"
#include "LeTable.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLanguageTable table;
  QString error;
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (!LoadCompsBytes(table, bytes, "comps.txt", error)) return 0;
  PadLanguagesToFirst(table);
  if (table.Languages.empty()) return 0;
  auto rows = BuildLanguageTree(table, 0);
  for (const auto& row : rows)
    for (int language = 0; language < static_cast<int>(table.Languages.size()); ++language)
      (void)GetNodeDisplayText(table, &row, language);
  QByteArray saved = CompsFileBytes(table);
  TLanguageTable again;
  if (!LoadCompsBytes(again, saved, "comps.txt", error)) std::abort();
  if (CompsFileBytes(again) != saved) std::abort();
  return 0;
}
