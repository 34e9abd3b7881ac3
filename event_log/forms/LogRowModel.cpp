#include "LogRowModel.h"


QColor ColorFromRef(TColor Color) { return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF); }

QColor TextColorOn(TColor Background) {
  constexpr int LightFrom = 160;  // perceived brightness, 0..255
  const QColor c = ColorFromRef(Background);
  const int brightness = (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
  return brightness >= LightFrom ? QColor(Qt::black) : QColor(Qt::white);
}

TLogRowModel::TLogRowModel(QObject* parent) : QAbstractTableModel(parent) {}

std::optional<size_t> TLogRowModel::Append(TStoredLogRow Row) {
  if (!store_.Filter().RowVisible(Row.Category)) return store_.Append(std::move(Row));
  const int at = static_cast<int>(store_.VisibleCount());
  beginInsertRows({}, at, at);
  std::optional<size_t> pos = store_.Append(std::move(Row));
  endInsertRows();
  return pos;
}

void TLogRowModel::Clear() {
  beginResetModel();
  store_.Clear();
  endResetModel();
}

void TLogRowModel::SetFilter(const TLogFilter& Filter) {
  beginResetModel();
  store_.SetFilter(Filter);
  endResetModel();
}

int TLogRowModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(store_.VisibleCount());
}

int TLogRowModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TLogRowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TStoredLogRow& row = store_.Row(StoreRow(index.row()));
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case DateTimeColumn: return row.DateText;
        case ShortColumn: return row.Short;
        case DataColumn: return row.Data;
        default: return {};
      }
    case Qt::BackgroundRole: return ColorFromRef(row.Color);
    case Qt::ForegroundRole: return TextColorOn(row.Color);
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
  if (role == Qt::DisplayRole) return widen_ ? widen_(group.Name) : QString::fromLatin1(group.Name);
  return {};
}

bool TNxbusLegendModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != IdxColumn || role != Qt::CheckStateRole || index.row() >= rowCount())
    return false;
  const bool on = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
  rules_.SetGroupChecked(static_cast<size_t>(index.row()), on);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  emit GroupChecked(index.row(), on);
  return true;
}

Qt::ItemFlags TNxbusLegendModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags base = Qt::ItemIsEnabled;
  if (index.column() == IdxColumn) base |= Qt::ItemIsUserCheckable;
  return base;
}
