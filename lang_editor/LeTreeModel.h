#pragma once
// The rows of one language tree as a virtual table: three columns (row number, hint place,
// text) over the editor state's visible rows. No object per row; every cell is produced on
// demand, so filtering a large table only swaps the list of visible row numbers.
#include "LeEditor.h"

#include <QAbstractTableModel>

class TLanguageTreeModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum class Side { Source, Destination };
  enum Column { ColName = 0, ColStep = 1, ColText = 2, ColumnCount = 3 };

  TLanguageTreeModel(TEditorState& State, Side TreeSide, QObject* Parent = nullptr);

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;

  int Language() const;
  int RowNumberAt(int Position) const;
  const tnodeinfo* NodeAt(int Position) const;
  void SetMarksShown(bool Shown) { MarksShown = Shown; }

  // After the visible rows changed.
  void ResetRows();
  // After texts or colours changed.
  void RefreshAll();

 signals:
  void CommitFailed();

 private:
  QVariant Background(int RowNumber) const;

  TEditorState& State;
  Side TreeSide;
  bool MarksShown = false;
};

// Colours of the destination rows, also used by the legends of the main window.
QColor EditedRowColour();
QColor UntranslatedRowColour();
QColor MarkedRowColour();
