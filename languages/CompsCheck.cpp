#include "CompsCheck.h"

#include <utility>
#include <vector>

namespace {
const std::string kLineEnd = "\r\n";

// A reference count; 0 until the first language that has something sets it.
class Reference {
 public:
  // False when Count differs from a reference already set.
  bool Matches(size_t Count) {
    if (value_ == 0) {
      value_ = Count;
      return true;
    }
    return Count == value_;
  }
  size_t Value() const { return value_; }

 private:
  size_t value_ = 0;
};
}  // namespace

std::string ValidateLanguages(const TKalbos& Table) {
  std::string report;
  Reference forms;
  Reference phrases;
  std::vector<Reference> components;  // one per form position, as many as any language has
  for (const tkalba& language : Table) {
    if (!forms.Matches(language.Forms.size())) report += language.Name + " turi skirtinga kieki formu" + kLineEnd;
    if (components.size() < language.Forms.size()) components.resize(language.Forms.size());
    for (size_t j = 0; j < language.Forms.size(); ++j) {
      const tforma& form = language.Forms[j];
      const size_t count = form.Components.size();
      if (components[j].Matches(count)) continue;
      report += form.Name + " turi skirtinga kieki komponentu " + language.Name + " (yra:" +
                std::to_string(components[j].Value()) + " turi buti:" + std::to_string(count) + kLineEnd;
    }
    if (!phrases.Matches(language.Phrases.size()))
      report += language.Name + " turi skirtinga kieki zinuciu" + kLineEnd;
  }
  return report;
}

void ValidateLanguages(std::string& Report) { Report = ValidateLanguages(Languages); }

bool ReadLanguageTable(const QString& Path, TKalbos& Table, std::string& ErrorText) {
  // The loader fills the global table; lend it and put the loaded one back.
  TKalbos loaded = std::exchange(Languages, {});
  const bool ok = LoadLanguageFile(Path, ErrorText);
  Table = std::exchange(Languages, std::move(loaded));
  return ok;
}
