#pragma once
// Item models of the event-log window. The log table shows only the rows that pass the
// filter boxes and keeps no item per row: every cell is read from the row store when
// painted. The legend lists the NXBUS rule groups with their check marks and colours.
#include "LogRowStore.h"
#include "NxbusRules.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <string>

// 0x00BBGGRR to a Qt colour.
QColor ColorFromRef(TColor Color);
// White on dark backgrounds, black on light ones (silver, pink, sky blue), so every
// row stays readable.
QColor TextColorOn(TColor Background);

class TLogRowModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { DateTimeColumn, ShortColumn, DataColumn, ColumnCount };

  explicit TLogRowModel(QObject* parent = nullptr);

  // The row's visible position, or nullopt when the filter hides it.
  std::optional<size_t> Append(TStoredLogRow Row);
  void Clear();
  void SetFilter(const TLogFilter& Filter);
  const TLogRowStore& Store() const { return store_; }
  // Store index of the row shown at a table row.
  size_t StoreRow(int TableRow) const { return store_.RowOfVisible(static_cast<size_t>(TableRow)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  TLogRowStore store_;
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
