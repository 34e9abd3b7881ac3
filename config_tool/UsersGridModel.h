#pragma once
// The cells of the users' grid: the user number and the phone number of each of the five
// users, as last written by the page (the grid shows what was put into it, not the
// records as they change).
#include <QAbstractTableModel>
#include <QString>

#include <array>

class UsersGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int RowCount = 5;
  static constexpr int ColumnCount = 2;

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QString Cell(int Column, int Row) const;
  // Out-of-range cells are ignored.
  void SetCell(int Column, int Row, const QString& Text);
  void ClearColumn(int Column);

 private:
  std::array<std::array<QString, ColumnCount>, RowCount> cells_;
};
