#pragma once
// The editor's working state behind the main window: the table, the one row skeleton both
// trees show, which rows are visible (always the same in both trees, so twins stay paired),
// the rows edited since the last Save, the mark sets, and the filters over them.
#include "LeRows.h"
#include "LeTable.h"

#include <QByteArray>
#include <QString>

#include <set>
#include <string>
#include <vector>

struct TMark {
  std::string Caption;
  std::vector<int> Numbers;  // 0-based phrase positions
};

std::vector<TMark> ParseMarks(const QByteArray& Bytes);
// LEMarks.txt in Folder; no sets when it is missing or unreadable.
std::vector<TMark> LoadMarksFile(const QString& Folder);
bool NodeInMark(const std::vector<TMark>& Marks, int SetIndex, const tnodeinfo* Data);

enum class TRowColour { None, Edited, Untranslated, Marked };

struct TEditorState {
  TLanguageTable Table;
  std::vector<tnodeinfo> Rows;   // row number = index
  std::vector<int> VisibleRows;  // ascending row numbers
  std::set<int> EditedRows;      // committed since the last Save
  std::vector<TMark> Marks;
  bool Loaded = false;           // the whole table was read; Save and New.. need it
  int SourceLanguage = -1;
  int DestLanguage = -1;

  bool Modified() const { return Table.Prognust.Modified; }
  int RowCount() const { return static_cast<int>(Rows.size()); }
  const tnodeinfo* Row(int RowNumber) const;
  // Visible position of a row number; -1 when hidden or out of range.
  int VisiblePosition(int RowNumber) const;
};

// Loads comps.txt into a fresh table, pads it, builds the row skeleton from the reference
// language and picks the first language as source and the last as destination.
bool OpenEditorTable(TEditorState& State, const QString& CompsPath, QString& ErrorText);
void BuildRowSkeleton(TEditorState& State);

QString RowCellText(const TEditorState& State, int RowNumber, int L);
bool IsUntranslated(const TEditorState& State, int RowNumber);
TRowColour RowColour(const TEditorState& State, int RowNumber, bool MarksShown);

// Stores a typed text in the destination language through its code-page row. A text equal to
// the one shown, or to the stored bytes, stores nothing, so an untouched text keeps its bytes.
// Failed only when the entry cannot hold it.
enum class TCommitResult { Stored, Unchanged, Failed };
TCommitResult CommitEdit(TEditorState& State, int RowNumber, const QString& Typed);
// The hint as typed, stored in the destination language, by the same rule; a stored hint sets Modified.
TCommitResult CommitHint(TEditorState& State, int Kind, int FormIndex, int EntryIndex, const QString& Typed);

// Filters: each sets the visibility of every row anew.
void ShowAllRows(TEditorState& State);
void FilterTreePair(TEditorState& State, int TreeLanguage, const QString& FilterText);
void ApplyUntranslatedFilter(TEditorState& State, bool Checked);
void ApplyMarkFilter(TEditorState& State, int SetIndex, bool Checked);

// New language.
constexpr int CharsetChoiceCount = 8;
int CharsetFromIndex(int Index);
const char* CharsetChoiceText(int Index);
std::string DeviceCodePageName(int Index);
bool LanguageExists(const TLanguageTable& Table, const std::string& Name);
bool AddLanguage(TLanguageTable& Table, const std::string& Name, int ModuleCodePage, int CharsetIndex,
                 int SourceLanguage, QString& ErrorText);

// The folder of comps.txt and LEMarks.txt: RUX6_HOME when set, else the program's own folder
// when it runs in place and is writable, else the per-user config folder (ChooseProgramFolder).
QString LeProgramFolder();

// Height of a row being edited whose wrapped text is TextHeight pixels high: 18 px steps.
int EditedRowHeight(int TextHeight);
