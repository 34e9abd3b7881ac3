/*
 * Presents the shared TEditorState as two flat tables. Each model maps a view position to a row
 * number through State.VisibleRows, then builds every cell from that row's node in the language of
 * its own side. Only the destination side paints background colours, lets its text cells be edited
 * and stores edits through CommitEdit. Callers use ResetRows when the visible rows change and
 * RefreshAll when only texts or colours change.
 */
#include "LeTreeModel.h"

#include <QColor>
#include <QFont>

// These colours are shared by the destination rows and the legend widgets of the main window.
QColor EditedRowColour() { return QColor(0xFF, 0xE8, 0xFA); }
QColor UntranslatedRowColour() { return QColor(0xFF, 0xFF, 0x00); }
QColor MarkedRowColour() { return QColor(0x00, 0xFF, 0x00); }

TLanguageTreeModel::TLanguageTreeModel(TEditorState& State, Side TreeSide, QObject* Parent)
    : QAbstractTableModel(Parent), State(State), TreeSide(TreeSide) {}

int TLanguageTreeModel::rowCount(const QModelIndex& Parent) const {
  // Only the root has rows, which keeps the model flat.
  return Parent.isValid() ? 0 : static_cast<int>(State.VisibleRows.size());
}

int TLanguageTreeModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : ColumnCount; }

int TLanguageTreeModel::Language() const {
  return TreeSide == Side::Destination ? State.DestLanguage : State.SourceLanguage;
}

int TLanguageTreeModel::RowNumberAt(int Position) const {
  // An out-of-range position gives -1, which data and NodeAt pass to State.Row; data then tests
  // the result for null.
  if (Position < 0 || Position >= static_cast<int>(State.VisibleRows.size())) return -1;
  return State.VisibleRows[static_cast<size_t>(Position)];
}

const tnodeinfo* TLanguageTreeModel::NodeAt(int Position) const { return State.Row(RowNumberAt(Position)); }

QVariant TLanguageTreeModel::data(const QModelIndex& Index, int Role) const {
  const int rowNumber = RowNumberAt(Index.row());
  const tnodeinfo* node = State.Row(rowNumber);
  if (!node) return {};
  const int column = Index.column();
  switch (Role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // The first column shows the row number, not the position, so rows keep their numbers while
      // filtered.
      if (column == ColName) return QString::number(rowNumber);
      if (column == ColStep) return HintPlaceText(*node, State.Table.FileMode);
      return RowCellText(State, rowNumber, Language());
    case Qt::BackgroundRole:
      // The source tree is never coloured.
      return TreeSide == Side::Destination ? Background(rowNumber) : QVariant();
    case Qt::ForegroundRole:
      // When the row holds a hint in this side's language, the hint column is drawn red here and
      // bold below.
      if (column == ColStep && RowHasHintText(State.Table, *node, Language())) return QColor(Qt::red);
      return {};
    case Qt::FontRole:
      if (column == ColStep && RowHasHintText(State.Table, *node, Language())) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::TextAlignmentRole:
      if (column == ColText) return int(Qt::AlignLeft | Qt::AlignVCenter);
      return int(Qt::AlignCenter);
    default: return {};
  }
}

QVariant TLanguageTreeModel::Background(int RowNumber) const {
  // Mark colours are only considered when MarksShown is set, which the window does when a marks
  // file yielded marks.
  switch (RowColour(State, RowNumber, MarksShown)) {
    case TRowColour::Edited: return EditedRowColour();
    case TRowColour::Untranslated: return UntranslatedRowColour();
    case TRowColour::Marked: return MarkedRowColour();
    case TRowColour::None: break;
  }
  return {};
}

Qt::ItemFlags TLanguageTreeModel::flags(const QModelIndex& Index) const {
  if (!Index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Text cells are editable only in the destination tree, and only once a table has loaded.
  if (TreeSide == Side::Destination && Index.column() == ColText && State.Loaded) result |= Qt::ItemIsEditable;
  return result;
}

bool TLanguageTreeModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  // Edits that did not change anything return false, so views get no dataChanged. A failed store
  // raises CommitFailed, which the window shows as an error box.
  if (Role != Qt::EditRole || TreeSide != Side::Destination || Index.column() != ColText) return false;
  switch (CommitEdit(State, RowNumberAt(Index.row()), Value.toString())) {
    case TCommitResult::Unchanged: return false;
    case TCommitResult::Failed: emit CommitFailed(); return false;
    case TCommitResult::Stored: break;
  }
  // The whole row is refreshed because its colour and hint marker can change along with the text.
  emit dataChanged(index(Index.row(), 0), index(Index.row(), ColumnCount - 1));
  return true;
}

void TLanguageTreeModel::ResetRows() {
  // An empty reset pair is enough, since rowCount and data read VisibleRows directly and views
  // query everything again afterwards.
  beginResetModel();
  endResetModel();
}

void TLanguageTreeModel::RefreshAll() {
  // With no rows, index(-1, ...) would be invalid, so nothing is emitted.
  if (rowCount() == 0) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}
