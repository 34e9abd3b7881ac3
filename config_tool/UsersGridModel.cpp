/*
 * Keeps a fixed five-row, two-column table of strings for a Qt view. The view reads display text
 * through data, and the page writes through SetCell, which signals the view only when a cell's
 * text really changes.
 */
#include "UsersGridModel.h"

namespace {
// Cell and SetCell both use this check, so column 2 or row 5 reads as an empty string and writes
// nothing.
bool Inside(int Column, int Row) {
  return Column >= 0 && Column < UsersGridModel::ColumnCount && Row >= 0 && Row < UsersGridModel::RowCount;
}
}  // namespace

int UsersGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount; }

int UsersGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant UsersGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return Cell(index.column(), index.row());
}

Qt::ItemFlags UsersGridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString UsersGridModel::Cell(int Column, int Row) const {
  return Inside(Column, Row) ? cells_[static_cast<size_t>(Row)][static_cast<size_t>(Column)] : QString();
}

void UsersGridModel::SetCell(int Column, int Row, const QString& Text) {
  if (!Inside(Column, Row)) return;
  QString& cell = cells_[static_cast<size_t>(Row)][static_cast<size_t>(Column)];
  // Equal text sends no dataChanged, so ClearColumn on an already empty column repaints nothing.
  if (cell == Text) return;
  cell = Text;
  const QModelIndex at = index(Row, Column);
  emit dataChanged(at, at, {Qt::DisplayRole});
}

void UsersGridModel::ClearColumn(int Column) {
  for (int row = 0; row < RowCount; ++row) SetCell(Column, row, QString());
}
