/*
 * Serves the log table's cells straight from a TLogRowStore and the legend's rows straight from
 * TNxbusRules, so neither model holds a copy of any row. Rows enter the store through Append, but
 * views learn of them only in ShowPendingRows, which raises shown_ to the store's visible count in
 * one insert. Clear and SetFilter replace the whole content with a reset, after which shown_ again
 * equals the visible count. The legend model reads and writes the groups' check marks and reports
 * each change through GroupChecked.
 */
#include "LogRowModel.h"

#include "RowTextColor.h"


// TColor holds red in the low byte, then green, then blue; e.g. 0x00FF8000 gives red 0x00, green
// 0x80, blue 0xFF.
QColor ColorFromRef(TColor Color) { return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF); }

QColor TextColorOn(TColor Background) { return ColorFromRef(ReadableTextOn(Background)); }

TLogRowModel::TLogRowModel(QObject* parent) : QAbstractTableModel(parent) {}

std::optional<size_t> TLogRowModel::Append(QStringView DateText, QStringView Short, QStringView Data, TColor Color,
                                           uint16_t Category) {
  return store_.Append(DateText, Short, Data, Color, Category);
}

bool TLogRowModel::ShowPendingRows() {
  if (!HasPendingRows()) return false;
  // The new rows run from shown_ to VisibleCount()-1; with shown_ 3 and 5 visible rows the insert
  // covers rows 3 and 4. HasPendingRows keeps this range from being empty.
  beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(store_.VisibleCount() - 1));
  // shown_ changes between begin and end so that rowCount already gives the new size when views
  // react to endInsertRows.
  shown_ = store_.VisibleCount();
  endInsertRows();
  return true;
}

void TLogRowModel::Clear() {
  beginResetModel();
  store_.Clear();
  shown_ = 0;
  endResetModel();
}

// A reset, not a layout change: a reset lets go of every index the views hold at once,
// where a layout change would move (and the selection then free) up to two per selected
// run one by one. The log window puts the focused row and the start of a shift-click
// back itself.
std::vector<TRowRange> TLogRowModel::SetFilter(const TLogFilter& Filter, const std::vector<TRowRange>& Selected) {
  beginResetModel();
  std::vector<TRowRange> kept = store_.SetFilterKeepingSelection(Filter, Selected);
  // Rows still pending when the filter changes are counted in too, since the reset gives views the
  // full new size anyway.
  shown_ = store_.VisibleCount();
  endResetModel();
  return kept;
}

int TLogRowModel::rowCount(const QModelIndex& parent) const {
  // Only shown_ rows are reported, so rows appended since the last ShowPendingRows stay out of the
  // views until that call.
  return parent.isValid() ? 0 : static_cast<int>(shown_);
}

int TLogRowModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TLogRowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // A table row is a position among the visible rows; StoreRow maps it to the store index for
  // every role.
  const size_t row = StoreRow(index.row());
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case DateTimeColumn: return store_.Text(row, TLogColumn::DateText);
        case ShortColumn: return store_.Text(row, TLogColumn::Short);
        case DataColumn: return store_.Text(row, TLogColumn::Data);
        default: return {};
      }
    case Qt::BackgroundRole: return ColorFromRef(store_.Color(row));
    // The text colour follows from the background, so a row stays readable whatever colour it has.
    case Qt::ForegroundRole: return TextColorOn(store_.Color(row));
    default: return {};
  }
}

TNxbusLegendModel::TNxbusLegendModel(TNxbusRules& Rules, Widener Widen, QObject* parent)
    : QAbstractTableModel(parent), rules_(Rules), widen_(std::move(Widen)) {}

void TNxbusLegendModel::Reload() {
  beginResetModel();
  endResetModel();
}

int TNxbusLegendModel::rowCount(const QModelIndex& parent) const {
  // One row per rule group; Reload resets the model because the number of groups may have changed.
  return parent.isValid() ? 0 : static_cast<int>(rules_.Groups().size());
}

int TNxbusLegendModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TNxbusLegendModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const tNxbusFilter& group = rules_.Groups()[static_cast<size_t>(index.row())];
  if (index.column() == IdxColumn) {
    if (role == Qt::CheckStateRole) return group.Checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::BackgroundRole) return ColorFromRef(group.Color);
    return {};
  }
  // Without a widener the group name is read as Latin-1.
  if (role == Qt::DisplayRole) return widen_ ? widen_(group.Name) : QString::fromLatin1(group.Name);
  return {};
}

bool TNxbusLegendModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only the check box column takes edits, and only its check state; anything else returns false
  // and changes nothing.
  if (!index.isValid() || index.column() != IdxColumn || role != Qt::CheckStateRole || index.row() >= rowCount())
    return false;
  const bool on = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
  rules_.SetGroupChecked(static_cast<size_t>(index.row()), on);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  // dataChanged repaints the legend; GroupChecked lets other code react to the new mark.
  emit GroupChecked(index.row(), on);
  return true;
}

Qt::ItemFlags TNxbusLegendModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags base = Qt::ItemIsEnabled;
  if (index.column() == IdxColumn) base |= Qt::ItemIsUserCheckable;
  return base;
}
