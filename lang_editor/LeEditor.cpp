/*
 * Sits between the window and the language table. It reads mark sets, opens comps.txt into a
 * TEditorState, picks row colours, commits typed texts and hints into the destination language,
 * and rebuilds the visible-row list for each filter. Rows are built once from language 0's tree,
 * and every language's cell is read through those same rows. Typed text is converted to bytes
 * through the destination's code-page row and compared with the stored entry before anything is
 * written. New languages are assembled from language 0 and a chosen source language.
 */
#include "LeEditor.h"

#include "ShippedFiles.h"
#include "UnitEil.h"
#include "asciiTOunicode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
template <typename Visit>
void ForEachMarksLine(const QByteArray& Bytes, Visit&& visit) {
  // Splitting on LF and then on CR turns a CRLF pair into a line followed by an empty line. A
  // visitor that returns false stops the walk over all remaining lines.
  for (const QByteArray& piece : Bytes.split('\n'))
    for (const QByteArray& line : piece.split('\r'))
      if (!visit(line.toStdString())) return;
}

int ReadIntOrZero(const std::string& Text) {
  try {
    return StrToIntOrZero(Text);
  } catch (const EConvertError&) {
    return 0;
  }
}

int DestRow(const TEditorState& State) {
  const auto& languages = State.Table.Languages;
  // An out-of-range destination falls back to the code-page row of charset 0.
  if (State.DestLanguage < 0 || static_cast<size_t>(State.DestLanguage) >= languages.size()) return CharsetToRow(0);
  return languages[static_cast<size_t>(State.DestLanguage)].CodePageRow;
}

// A typed text leaves an entry as it is when it shows the same text or gives the same bytes.
bool IsUntouched(const std::string& Stored, const QString& Typed, const std::string& TypedBytes, int Row) {
  // The second test keeps the stored bytes whenever the displayed text was left as it was, even if
  // re-encoding that text would give other bytes.
  return TypedBytes == Stored || Typed == AnsiToWideByRow(Stored, Row);
}

void SetVisibleWhere(TEditorState& State, auto&& Visible) {
  // Row numbers are visited in ascending order, which keeps VisibleRows sorted for the binary
  // search in VisiblePosition.
  State.VisibleRows.clear();
  for (int r = 0; r < State.RowCount(); ++r)
    if (Visible(r)) State.VisibleRows.push_back(r);
}

struct CharsetChoice {
  const char* text;
  int charset;
};
// Each choice pairs its label with its charset number; CharsetFromIndex(4) gives 0, and
// CharsetChoiceText(4) gives that choice's label.
constexpr std::array<CharsetChoice, CharsetChoiceCount> kCharsetChoices = {{
    {"(255) OEM", 255},
    {"(238) Easteurope ", 238},
    {"(186) Baltic", 186},
    {"(204) Cyrilic", 204},
    {"(0)Ansi", 0},
    {"(161)Greek", 161},
    {"(162)Turkish", 162},
    {"(163)Vietnamese", 163},
}};

constexpr std::array<const char*, 12> kDeviceCodePageNames = {
    "English", "Russian", "Lithuanian", "Finnish", "Polish", "Latvian",
    "Portuguese", "Greek", "Hungarian", "Slovak", "Czech", "Turkish",
};

bool ValidIndex(int Index, size_t Size) { return Index >= 0 && static_cast<size_t>(Index) < Size; }

// Position i of the new language: language 0's entry, or the source language's where language 0 has none.
template <typename Entry>
const Entry& ReferenceOrSource(const std::vector<Entry>& Reference, const std::vector<Entry>& Source, size_t i) {
  return i < Reference.size() ? Reference[i] : Source[i];
}
}  // namespace

std::vector<TMark> ParseMarks(const QByteArray& Bytes) {
  std::vector<TMark> marks;
  ForEachMarksLine(Bytes, [&](const std::string& line) {
    if (line.empty()) return true;
    if (line[0] == '$') {
      if (!marks.empty()) return false;
      marks.push_back({line.substr(1), {}});
    } else if (line[0] == '#' && !marks.empty()) {
      marks.back().Numbers.push_back(ReadIntOrZero(line.substr(1)));
    }
    return true;
  });
  return marks;
}

std::vector<TMark> LoadMarksFile(const QString& Folder) {
  QFile file(QDir(Folder).filePath("LEMarks.txt"));
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return {};
  return ParseMarks(file.readAll());
}

bool NodeInMark(const std::vector<TMark>& Marks, int SetIndex, const tnodeinfo* Data) {
  if (!Data || !ValidIndex(SetIndex, Marks.size()) || Data->Kind != nkPhrase) return false;
  const auto& numbers = Marks[static_cast<size_t>(SetIndex)].Numbers;
  // Only phrase rows can belong to a set, because the set's numbers are matched against the row's
  // EntryIndex.
  return std::find(numbers.begin(), numbers.end(), Data->EntryIndex) != numbers.end();
}

const tnodeinfo* TEditorState::Row(int RowNumber) const {
  return ValidIndex(RowNumber, Rows.size()) ? &Rows[static_cast<size_t>(RowNumber)] : nullptr;
}

int TEditorState::VisiblePosition(int RowNumber) const {
  // This is a binary search over the sorted VisibleRows. With {2, 5, 9}, row 5 gives position 1
  // and row 6 gives -1.
  auto it = std::lower_bound(VisibleRows.begin(), VisibleRows.end(), RowNumber);
  if (it == VisibleRows.end() || *it != RowNumber) return -1;
  return static_cast<int>(it - VisibleRows.begin());
}

bool OpenEditorTable(TEditorState& State, const QString& CompsPath, QString& ErrorText) {
  State.Table.Prognust.Modified = false;
  State.Table.Prognust.CompsPath = CompsPath;
  State.Loaded = LoadCompsFile(State.Table, CompsPath, ErrorText);
  if (!State.Loaded) return false;
  PadLanguagesToFirst(State.Table);
  const int count = static_cast<int>(State.Table.Languages.size());
  // With one language, source and destination are both 0; with no languages, both are -1.
  State.SourceLanguage = count > 0 ? 0 : -1;
  State.DestLanguage = count - 1;
  BuildRowSkeleton(State);
  return true;
}

void BuildRowSkeleton(TEditorState& State) {
  // Only language 0's tree is built. Other languages' cells are read through these same rows, so
  // the two trees stay aligned row for row.
  State.Rows = BuildLanguageTree(State.Table, 0);
  ShowAllRows(State);
}

QString RowCellText(const TEditorState& State, int RowNumber, int L) {
  return GetNodeDisplayText(State.Table, State.Row(RowNumber), L);
}

bool IsUntranslated(const TEditorState& State, int RowNumber) {
  // A row counts as untranslated when the destination shows the same text as language 0. This also
  // holds when the destination is language 0 itself, or when both texts are empty.
  return RowCellText(State, RowNumber, State.DestLanguage) == RowCellText(State, RowNumber, 0);
}

TRowColour RowColour(const TEditorState& State, int RowNumber, bool MarksShown) {
  // Precedence is Edited, then Marked, then Untranslated. Only mark set 0 colours rows, and edited
  // rows lose their colour once Modified is cleared.
  if (State.Modified() && State.EditedRows.count(RowNumber)) return TRowColour::Edited;
  if (MarksShown && NodeInMark(State.Marks, 0, State.Row(RowNumber))) return TRowColour::Marked;
  if (IsUntranslated(State, RowNumber)) return TRowColour::Untranslated;
  return TRowColour::None;
}

TCommitResult CommitEdit(TEditorState& State, int RowNumber, const QString& Typed) {
  const tnodeinfo* node = State.Row(RowNumber);
  if (!node) return TCommitResult::Failed;
  const auto current = NodeEntryText(State.Table, *node, State.DestLanguage);
  // Line breaks and TABs in the typed text become spaces, so an edit cannot add lines or split a
  // combo item into more fields.
  const std::string text = FlattenTypedText(WideToAnsiByRow(Typed, DestRow(State)), false);
  // When the entry does not exist, the comparison is skipped and StoreNodeText decides the result.
  if (current && IsUntouched(*current, Typed, text, DestRow(State))) return TCommitResult::Unchanged;
  if (!StoreNodeText(State.Table, *node, State.DestLanguage, text)) return TCommitResult::Failed;
  State.Table.Prognust.Modified = true;
  State.EditedRows.insert(RowNumber);
  return TCommitResult::Stored;
}

TCommitResult CommitHint(TEditorState& State, int Kind, int FormIndex, int EntryIndex, const QString& Typed) {
  const int L = State.DestLanguage;
  const auto current = NodeHint(State.Table, Kind, FormIndex, EntryIndex, L);
  if (!current) return TCommitResult::Failed;
  // Item-list hints keep their TABs; all other hints have them turned into spaces.
  const bool keepTabs = HintIsItemList(State.Table, Kind, FormIndex, EntryIndex, L);
  const std::string hint = FlattenTypedText(WideToAnsiByRow(Typed, DestRow(State)), keepTabs);
  if (IsUntouched(*current, Typed, hint, DestRow(State))) return TCommitResult::Unchanged;
  // SetNodeHint sets Modified itself. Hints are not added to EditedRows, so a stored hint does not
  // colour its row.
  if (!SetNodeHint(State.Table, Kind, FormIndex, EntryIndex, L, hint)) return TCommitResult::Failed;
  return TCommitResult::Stored;
}

void ShowAllRows(TEditorState& State) {
  SetVisibleWhere(State, [](int) { return true; });
}

void FilterTreePair(TEditorState& State, int TreeLanguage, const QString& FilterText) {
  if (FilterText.isEmpty()) return ShowAllRows(State);
  const QString wanted = FilterText.toLower();
  // Matching is a case-insensitive substring test on the cell text in TreeLanguage.
  SetVisibleWhere(State, [&](int r) {
    return RowCellText(State, r, TreeLanguage).contains(wanted, Qt::CaseInsensitive);
  });
}

void ApplyUntranslatedFilter(TEditorState& State, bool Checked) {
  if (!Checked) return ShowAllRows(State);
  SetVisibleWhere(State, [&](int r) { return IsUntranslated(State, r); });
}

void ApplyMarkFilter(TEditorState& State, int SetIndex, bool Checked) {
  // An unknown set index leaves the visible rows as they are, even when the box is being
  // unchecked.
  if (!ValidIndex(SetIndex, State.Marks.size())) return;
  if (!Checked) return ShowAllRows(State);
  SetVisibleWhere(State, [&](int r) { return NodeInMark(State.Marks, SetIndex, State.Row(r)); });
}

int CharsetFromIndex(int Index) {
  return ValidIndex(Index, kCharsetChoices.size()) ? kCharsetChoices[static_cast<size_t>(Index)].charset : 0;
}

const char* CharsetChoiceText(int Index) {
  return ValidIndex(Index, kCharsetChoices.size()) ? kCharsetChoices[static_cast<size_t>(Index)].text : "";
}

std::string DeviceCodePageName(int Index) {
  return ValidIndex(Index, kDeviceCodePageNames.size()) ? kDeviceCodePageNames[static_cast<size_t>(Index)]
                                                        : std::string();
}

bool LanguageExists(const TLanguageTable& Table, const std::string& Name) {
  return std::any_of(Table.Languages.begin(), Table.Languages.end(),
                     [&](const tkalba& language) { return language.Name == Name; });
}

bool AddLanguage(TLanguageTable& Table, const std::string& Name, int ModuleCodePage, int CharsetIndex,
                 int SourceLanguage, QString& ErrorText) {
  // The checks run in order and stop at the first failure, which leaves ErrorText set and the
  // table unchanged.
  if (Name.empty()) return ErrorText = "Enter language name", false;
  if (LanguageExists(Table, Name)) return ErrorText = "Language already exsists", false;
  if (CharsetIndex == -1) return ErrorText = "Select CharSet", false;
  if (Table.Languages.empty() || !ValidIndex(SourceLanguage, Table.Languages.size()))
    return ErrorText = "Select CharSet", false;

  const tkalba& reference = Table.Languages[0];
  const tkalba& source = Table.Languages[static_cast<size_t>(SourceLanguage)];
  tkalba language;
  // The name is cut to ShortTextLength and the device code-page name to 12 characters; an unknown
  // ModuleCodePage index gives an empty code-page name.
  language.Name = Name.substr(0, ShortTextLength);
  language.Charset = CharsetFromIndex(CharsetIndex);
  language.ModuleCodePage = ModuleCodePage;
  language.CodePageRow = CharsetToRow(language.Charset);
  language.ModuleCodePageName = DeviceCodePageName(ModuleCodePage).substr(0, 12);
  // Taking the larger count lets the source contribute the forms that language 0 lacks. With 3
  // reference forms and 5 source forms, forms 0-2 come from language 0 and forms 3-4 come from the
  // source.
  const size_t formCount = std::max(source.Forms.size(), reference.Forms.size());
  for (size_t f = 0; f < formCount; ++f) {
    // Form i is a copy of language 0's form i, components and all.
    language.Forms.push_back(ReferenceOrSource(reference.Forms, source.Forms, f));
  }
  const size_t phraseCount = std::max(source.Phrases.size(), reference.Phrases.size());
  for (size_t p = 0; p < phraseCount; ++p)
    language.Phrases.push_back(ReferenceOrSource(reference.Phrases, source.Phrases, p));
  Table.Languages.push_back(std::move(language));
  return true;
}

QString LeProgramFolder() { return ProgramFolderOfThisProgram(); }

int EditedRowHeight(int TextHeight) {
  // Halves round to the even neighbour.
  return 18 * (static_cast<int>(std::nearbyint(TextHeight / 14.0)) + 1);
}
