#pragma once
// One language tree: a flat, gridded table of wrapped texts with 36 px rows, the keys of the
// editor, and an in-place editor for the text column that commits on Enter.
#include <QStyledItemDelegate>
#include <QTableView>

class TTextCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;
  void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                            const QModelIndex& Index) const override;

 signals:
  void EditorTextChanged(const QString& Text) const;

 protected:
  bool eventFilter(QObject* Object, QEvent* Event) override;
};

class TLanguageView : public QTableView {
  Q_OBJECT
 public:
  static constexpr int DefaultRowHeight = 36;

  explicit TLanguageView(QWidget* Parent = nullptr);
  using QTableView::edit;
  bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
  // The first selected row's position, -1 when none.
  int SelectedPosition() const;
  void SelectPosition(int Position);
  void FitNumberColumn(int LargestRowNumber);
  // Resizes a row; an open editor follows it and stays in view.
  void SetRowHeightKeepingEditor(int Position, int Height);
  // Edits the text column of the selected row.
  void EditSelected();
  // Stores what the open editor holds, as Enter does, and closes it; nothing when none is open.
  void CommitOpenEditor();

 signals:
  void EditStarted(int Position);
  void EditEnded();
  void CopyRequested();
  void HintRequested();

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
  void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;

 private:
  QPersistentModelIndex EditedIndex;
};
