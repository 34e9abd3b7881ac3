#pragma once
// Item models of the event-log window. The log table shows only the rows that pass the
// filter boxes and keeps no item per row: every cell is read from the row store when
// painted. New rows go to the store at once and reach the table together, one insert
// for all rows added since the last time (ShowPendingRows). The legend lists the NXBUS
// rule groups with their check marks and colours.
#include "LogRowStore.h"
#include "NxbusRules.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <string>

// 0x00BBGGRR to a Qt colour.
QColor ColorFromRef(TColor Color);
// The text colour of a row or box of that colour (see ReadableTextOn).
QColor TextColorOn(TColor Background);

class TLogRowModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { DateTimeColumn, ShortColumn, DataColumn, ColumnCount };

  explicit TLogRowModel(QObject* parent = nullptr);

  // The row's visible position, or nullopt when the filter hides it. The table learns
  // of it at the next ShowPendingRows.
  std::optional<size_t> Append(QStringView DateText, QStringView Short, QStringView Data, TColor Color,
                               uint16_t Category);
  // One insert for every visible row added since the last call; false when there were none.
  bool ShowPendingRows();
  bool HasPendingRows() const { return shown_ < store_.VisibleCount(); }
  void Clear();
  // Applies the filter; Selected, the selected table rows, becomes the selected rows
  // that stay visible, at their new table rows. Rows the views hold on to (the focused
  // row, the start of a shift-click) keep them, or the nearest shown row when hidden.
  // The views' selections are to be cleared first: they would follow cell by cell.
  std::vector<TRowRange> SetFilter(const TLogFilter& Filter, const std::vector<TRowRange>& Selected = {});
  const TLogRowStore& Store() const { return store_; }
  // Store index of the row shown at a table row.
  size_t StoreRow(int TableRow) const { return store_.RowOfVisible(static_cast<size_t>(TableRow)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  TLogRowStore store_;
  size_t shown_ = 0;  // visible rows the table knows of
};

class TNxbusLegendModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { IdxColumn, NameColumn, ColumnCount };

  using Widener = std::function<QString(const std::string&)>;
  TNxbusLegendModel(TNxbusRules& Rules, Widener Widen, QObject* parent = nullptr);

  // The groups were loaded or changed.
  void Reload();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void GroupChecked(int Group, bool On);

 private:
  TNxbusRules& rules_;
  Widener widen_;
};
