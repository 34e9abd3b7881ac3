// Loads arbitrary bytes as a translation table, then reads every record back the way
// the windows do: each language made current, its phrases looked up around the ends
// of the list, its texts widened.
#include "Kalbos.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  LoadLanguageBytes(std::string_view(reinterpret_cast<const char*>(data), size), "comps.txt", error);
  for (size_t i = 0; i < Languages.size() && i < 8; ++i) {
    SelectLanguage(static_cast<int>(i));
    const int count = static_cast<int>(Languages[i].Phrases.size());
    for (int n : {-1, 0, 1, count, count + 1}) ToWide(GetPhrase(n));
    for (const tforma& form : Languages[i].Forms) {
      ToWide(form.Caption);
      for (const tkomponentas& c : form.Components) ToWide(c.Text + c.Extra);
    }
  }
  // A later load may leave the current language beyond the table.
  LoadLanguageBytes(std::string_view(reinterpret_cast<const char*>(data), size / 2), "comps.txt", error);
  GetPhrase(1);
  CurrentModuleCodePage();
  return 0;
}
