/*
 * Maps the language table onto flat editor rows, and reads and writes the entry behind each row.
 * BuildLanguageTree lists one row for each form caption, each component with a text or hint, each
 * non-empty combo-box item and each non-empty phrase. Every accessor resolves a row against any
 * language through bounds-checked lookups, which yield null or nullopt instead of failing.
 * Combo-box items are TAB-separated fields of the component text, and a phrase's hint is the part
 * after its first backslash, so reads and writes split and rejoin those strings.
 */
#include "LeRows.h"

#include "asciiTOunicode.h"

#include <algorithm>

namespace {
bool IsTabSheetClass(const std::string& ClassName) {
  const std::string lower = LowerAscii(ClassName);
  // The class name is compared lowercased, so either tab-sheet name matches in any letter case.
  return lower == "ttnttabsheet" || lower == "ttabsheet";
}

bool ValidIndex(int Index, size_t Size) { return Index >= 0 && static_cast<size_t>(Index) < Size; }

const tkalba* LanguageAt(const TLanguageTable& Table, int L) {
  return ValidIndex(L, Table.Languages.size()) ? &Table.Languages[static_cast<size_t>(L)] : nullptr;
}

// These templates serve const and non-const languages alike, and the returned pointer keeps the
// constness of the language passed in.
template <typename Language>
auto* FormOf(Language* Lang, int FormIndex) {
  using Form = std::remove_reference_t<decltype(Lang->Forms[0])>;
  if (!Lang || !ValidIndex(FormIndex, Lang->Forms.size())) return static_cast<Form*>(nullptr);
  return &Lang->Forms[static_cast<size_t>(FormIndex)];
}

template <typename Language>
auto* ComponentOf(Language* Lang, int FormIndex, int EntryIndex) {
  // A null language or a bad form index makes form null, and that is tested before any component
  // is touched.
  auto* form = FormOf(Lang, FormIndex);
  using Component = std::remove_reference_t<decltype(form->Components[0])>;
  if (!form || !ValidIndex(EntryIndex, form->Components.size())) return static_cast<Component*>(nullptr);
  return &form->Components[static_cast<size_t>(EntryIndex)];
}

template <typename Language>
auto* PhraseOf(Language* Lang, int EntryIndex) {
  using Phrase = std::remove_reference_t<decltype(Lang->Phrases[0])>;
  if (!Lang || !ValidIndex(EntryIndex, Lang->Phrases.size())) return static_cast<Phrase*>(nullptr);
  return &Lang->Phrases[static_cast<size_t>(EntryIndex)];
}

tkalba* MutableLanguageAt(TLanguageTable& Table, int L) {
  return ValidIndex(L, Table.Languages.size()) ? &Table.Languages[static_cast<size_t>(L)] : nullptr;
}

void AddComponentRows(std::vector<tnodeinfo>& Rows, int FormIndex, int EntryIndex, const tkomponentas& Component) {
  if (IsComboBoxClass(Component.ClassName)) {
    // Each non-empty item gets a row numbered by its field position, so empty fields leave gaps:
    // the fields 'a', '', 'b' give items 0 and 2. Combo-item rows never have a hint.
    const auto items = SplitTabFields(Component.Text);
    for (size_t n = 0; n < items.size(); ++n)
      if (!items[n].empty()) Rows.push_back({nkComboItem, FormIndex, EntryIndex, static_cast<int>(n), false});
    return;
  }
  // A component with only a hint still gets its row, so the hint can be edited.
  if (Component.Text.empty() && Component.Extra.empty()) return;
  // Tab-sheet components are the only component rows without a hint.
  Rows.push_back({nkComponent, FormIndex, EntryIndex, 0, !IsTabSheetClass(Component.ClassName)});
}
}  // namespace

std::vector<tnodeinfo> BuildLanguageTree(const TLanguageTable& Table, int LanguageIndex) {
  std::vector<tnodeinfo> rows;
  const tkalba* language = LanguageAt(Table, LanguageIndex);
  if (!language) return rows;
  for (size_t f = 0; f < language->Forms.size(); ++f) {
    const tforma& form = language->Forms[f];
    const int formIndex = static_cast<int>(f);
    // Rows follow table order: each form's caption, then that form's components, and after all the
    // forms, the phrases.
    if (!form.Caption.empty()) rows.push_back({nkCaption, formIndex, 0, 0, false});
    for (size_t c = 0; c < form.Components.size(); ++c)
      AddComponentRows(rows, formIndex, static_cast<int>(c), form.Components[c]);
  }
  for (size_t p = 0; p < language->Phrases.size(); ++p) {
    if (language->Phrases[p].Text.empty()) continue;
    const int position = static_cast<int>(p);
    // Phrase rows carry FormIndex 0 and hold their position in EntryIndex. Only positions from
    // FirstHintPhrase to LastHintPhrase are marked as having a hint.
    rows.push_back({nkPhrase, 0, position, 0, position >= FirstHintPhrase && position <= LastHintPhrase});
  }
  return rows;
}

std::vector<std::string> SplitTabFields(const std::string& Text) {
  std::vector<std::string> fields;
  // 'a' TAB 'b' gives a and b. 'a' TAB TAB 'b' gives a, an empty field and b. 'a' TAB gives only
  // a. An empty text gives no field at all.
  if (Text.empty()) return fields;
  size_t start = 0;
  while (true) {
    size_t tab = Text.find('\t', start);
    if (tab == std::string::npos) {
      fields.push_back(Text.substr(start));
      break;
    }
    fields.push_back(Text.substr(start, tab - start));
    start = tab + 1;
    if (start == Text.size()) break;  // a closing TAB opens no field
  }
  return fields;
}

void ReplaceTabField(std::string& Text, int N, const std::string& NewText) {
  N = std::max(N, 0);
  const auto fields = SplitTabFields(Text);
  std::string result;
  // Fields before N are copied and padded with empty fields when the text is shorter. 'a' with N 2
  // and NewText 'X' becomes a, an empty field and X. 'a' TAB 'b' TAB 'c' with N 1 becomes a TAB X
  // TAB c.
  for (int i = 0; i < N; ++i) {
    if (ValidIndex(i, fields.size())) result += fields[static_cast<size_t>(i)];
    result += '\t';
  }
  result += NewText;
  for (size_t i = static_cast<size_t>(N) + 1; i < fields.size(); ++i) {
    result += '\t';
    result += fields[i];
  }
  Text = std::move(result);
}

std::optional<std::string> NodeEntryText(const TLanguageTable& Table, const tnodeinfo& Node, int L) {
  const tkalba* language = LanguageAt(Table, L);
  switch (Node.Kind) {
    case nkCaption:
      if (const auto* form = FormOf(language, Node.FormIndex)) return form->Caption;
      break;
    case nkPhrase:
      if (const auto* phrase = PhraseOf(language, Node.EntryIndex)) return phrase->Text;
      break;
    case nkComponent:
      if (const auto* component = ComponentOf(language, Node.FormIndex, Node.EntryIndex)) return component->Text;
      break;
    case nkComboItem:
      if (const auto* component = ComponentOf(language, Node.FormIndex, Node.EntryIndex)) {
        const auto items = SplitTabFields(component->Text);
        // An item number past the last field yields an empty string rather than nullopt, so the
        // row reads as empty.
        return ValidIndex(Node.ItemNumber, items.size()) ? items[static_cast<size_t>(Node.ItemNumber)] : std::string();
      }
      break;
    default: break;
  }
  return std::nullopt;
}

QString GetNodeDisplayText(const TLanguageTable& Table, const tnodeinfo* Node, int L) {
  if (!Node) return {};
  const auto entry = NodeEntryText(Table, *Node, L);
  if (!entry) return {};
  // An entry is found only when L is a valid language index, so indexing Languages here stays in
  // range.
  return AnsiToWideByRow(*entry, Table.Languages[static_cast<size_t>(L)].CodePageRow);
}

bool StoreNodeText(TLanguageTable& Table, const tnodeinfo& Node, int L, const std::string& Text) {
  tkalba* language = MutableLanguageAt(Table, L);
  switch (Node.Kind) {
    case nkCaption:
      if (auto* form = FormOf(language, Node.FormIndex)) return form->Caption = Text, true;
      break;
    case nkPhrase:
      if (auto* phrase = PhraseOf(language, Node.EntryIndex)) return phrase->Text = Text, true;
      break;
    case nkComponent:
      if (auto* component = ComponentOf(language, Node.FormIndex, Node.EntryIndex)) return component->Text = Text, true;
      break;
    case nkComboItem:
      // A negative item number is refused here, because ReplaceTabField would clamp it to field 0.
      if (Node.ItemNumber < 0) break;
      if (auto* component = ComponentOf(language, Node.FormIndex, Node.EntryIndex)) {
        ReplaceTabField(component->Text, Node.ItemNumber, Text);
        return true;
      }
      break;
    default: break;
  }
  return false;
}

QString HintPlaceText(const tnodeinfo& Node, TCompsMode Mode) {
  if (!Node.HasHint) return {};
  // Phrase hints exist only in RUX3 files, so outside that mode a phrase row gets no '?' place
  // text.
  if (Node.Kind == nkPhrase && Mode != TCompsMode::RUX3) return {};
  return QStringLiteral("?");
}

bool RowHasHintText(const TLanguageTable& Table, const tnodeinfo& Node, int L) {
  if (!Node.HasHint) return false;
  if (Node.Kind == nkPhrase) {
    if (Table.FileMode != TCompsMode::RUX3) return false;
    const auto* phrase = PhraseOf(LanguageAt(Table, L), Node.EntryIndex);
    return phrase && !PhraseHintPart(phrase->Text).empty();
  }
  if (Node.Kind == nkComponent) {
    const auto* component = ComponentOf(LanguageAt(Table, L), Node.FormIndex, Node.EntryIndex);
    return component && !component->Extra.empty();
  }
  return false;
}

// find returns npos when there is no backslash, and substr then keeps the whole phrase.
std::string PhraseVisiblePart(const std::string& Phrase) { return Phrase.substr(0, Phrase.find('\\')); }

std::string PhraseHintPart(const std::string& Phrase) {
  const size_t slash = Phrase.find('\\');
  return slash == std::string::npos ? std::string() : Phrase.substr(slash + 1);
}

std::string JoinPhraseHint(const std::string& Phrase, const std::string& Hint) {
  // The old hint is dropped and the backslash is always written, even for an empty hint:
  // 'Open\old' with 'new' becomes 'Open\new', and 'Open' with '' becomes 'Open\'.
  return PhraseVisiblePart(Phrase) + '\\' + Hint;
}

std::optional<std::string> NodeHint(const TLanguageTable& Table, int Kind, int FormIndex, int EntryIndex, int L) {
  const tkalba* language = LanguageAt(Table, L);
  if (Kind == nkPhrase) {
    if (const auto* phrase = PhraseOf(language, EntryIndex)) return PhraseHintPart(phrase->Text);
  } else if (Kind == nkComponent) {
    if (const auto* component = ComponentOf(language, FormIndex, EntryIndex)) return component->Extra;
  }
  return std::nullopt;
}

bool SetNodeHint(TLanguageTable& Table, int Kind, int FormIndex, int EntryIndex, int L, const std::string& Hint) {
  tkalba* language = MutableLanguageAt(Table, L);
  if (Kind == nkPhrase) {
    auto* phrase = PhraseOf(language, EntryIndex);
    if (!phrase) return false;
    phrase->Text = JoinPhraseHint(phrase->Text, Hint);
  } else if (Kind == nkComponent) {
    auto* component = ComponentOf(language, FormIndex, EntryIndex);
    if (!component) return false;
    component->Extra = Hint;
  } else {
    return false;
  }
  // Both kinds of hint set Modified here, and CommitHint relies on that.
  Table.Prognust.Modified = true;
  return true;
}

bool HintIsItemList(const TLanguageTable& Table, int Kind, int FormIndex, int EntryIndex, int L) {
  if (Kind != nkComponent) return false;
  const auto* component = ComponentOf(LanguageAt(Table, L), FormIndex, EntryIndex);
  // Only radio-group components have item-list hints.
  return component && IsRadioGroupClass(component->ClassName);
}

std::string FlattenTypedText(const std::string& Text, bool KeepTabs) {
  std::string out = Text;
  for (char& c : out)
    if (c == '\r' || c == '\n' || (c == '\t' && !KeepTabs)) c = ' ';
  return out;
}
