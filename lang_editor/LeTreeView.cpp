/*
 * Sets up a tree's view and its in-place text editor. The delegate edits the text column in a
 * borderless, wrapping QPlainTextEdit, reports every change of text so the window can resize the
 * row, and turns Enter into store-and-close. The view switches off Qt's own edit triggers, so
 * editing starts only through Enter, EditSelected or edit. The view remembers the edited index,
 * emits EditStarted on entering the editing state and emits EditEnded after every closed editor.
 * Copy and F1 are passed on as signals.
 */
#include "LeTreeView.h"

#include "MemoText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {
constexpr int HintColumnWidth = 25;
// Must equal the model's ColText, where the delegate is installed.
constexpr int TextColumn = 2;
constexpr int ScrollStep = 18;

bool IsEnterKey(const QKeyEvent* Key) { return Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter; }
}  // namespace

QWidget* TTextCellDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* editor = new QPlainTextEdit(Parent);
  editor->setObjectName("TextCellEditor");
  editor->setFrameShape(QFrame::NoFrame);
  editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // TAB moves focus instead of being typed, and with no scroll bar the window grows the row to fit
  // the text instead.
  editor->setTabChangesFocus(true);
  editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor->document()->setDocumentMargin(1);
  // Each created editor reports its text through MemoText, the same text setModelData stores.
  connect(editor, &QPlainTextEdit::textChanged, this,
          [this, editor] { emit EditorTextChanged(MemoText(editor)); });
  return editor;
}

void TTextCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
  auto* edit = static_cast<QPlainTextEdit*>(Editor);
  edit->setPlainText(Index.data(Qt::EditRole).toString());
  // The caret starts after the existing text.
  edit->moveCursor(QTextCursor::End);
}

void TTextCellDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const {
  // The model decides whether anything is stored; a rejected or unchanged text leaves the cell as
  // it was.
  Model->setData(Index, MemoText(static_cast<QPlainTextEdit*>(Editor)), Qt::EditRole);
}

void TTextCellDelegate::updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                                             const QModelIndex&) const {
  // The editor covers the cell exactly, so updateEditorGeometries moves it along after a row
  // height change.
  Editor->setGeometry(Option.rect);
}

bool TTextCellDelegate::eventFilter(QObject* Object, QEvent* Event) {
  auto* editor = qobject_cast<QPlainTextEdit*>(Object);
  // Return and keypad Enter both store the text and close the editor and are swallowed, so Enter
  // never types a line break. All other keys go to the base filter.
  if (editor && Event->type() == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent*>(Event))) {
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
  }
  return QStyledItemDelegate::eventFilter(Object, Event);
}

TLanguageView::TLanguageView(QWidget* Parent) : QTableView(Parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  // Rows are fixed at 36 px. A minimum of 1 lets setRowHeight set any height the window computes.
  verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setMinimumSectionSize(1);
  setShowGrid(true);
  setWordWrap(true);
  setTextElideMode(Qt::ElideNone);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // With no triggers, only the edit calls made by this class and the window open an editor.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Per-pixel scrolling lets the two trees, whose scroll bars are linked by value, stay aligned to
  // the pixel.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalScrollBar()->setSingleStep(ScrollStep);
  setTabKeyNavigation(false);
  // The view is the delegate's parent.
  setItemDelegateForColumn(TextColumn, new TTextCellDelegate(this));
}

void TLanguageView::FitNumberColumn(int LargestRowNumber) {
  // At least three digits are measured, so 42 rows still get the width of "999" plus 10 px.
  const int width = fontMetrics().horizontalAdvance(QString::number(std::max(LargestRowNumber, 999))) + 10;
  setColumnWidth(0, width);
  setColumnWidth(1, HintColumnWidth);
}

int TLanguageView::SelectedPosition() const {
  // With whole-row selection, a selected row appears here; no selection model or no selection
  // gives -1.
  const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TLanguageView::SelectPosition(int Position) {
  if (!model() || Position < 0 || Position >= model()->rowCount()) return;
  // Moving the current index raises currentRowChanged, which the window uses to select the same
  // position in the other tree.
  selectionModel()->setCurrentIndex(model()->index(Position, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TLanguageView::SetRowHeightKeepingEditor(int Position, int Height) {
  setRowHeight(Position, Height);
  // The open editor is resized along with its row and then scrolled back into view.
  updateEditorGeometries();
  if (IsEditing()) scrollTo(model()->index(Position, TextColumn));
}

void TLanguageView::EditSelected() {
  const int position = SelectedPosition();
  if (position < 0) return;
  const QModelIndex index = model()->index(position, TextColumn);
  // The current index is set first so the editor opens on the selected row's text cell.
  setCurrentIndex(index);
  edit(index);
}

void TLanguageView::keyPressEvent(QKeyEvent* Event) {
  // Enter opens the editor only when none is open; inside an editor the delegate's filter handles
  // Enter.
  if (IsEnterKey(Event) && !IsEditing()) {
    EditSelected();
    return;
  }
  if (Event->matches(QKeySequence::Copy)) {
    emit CopyRequested();
    return;
  }
  if (Event->key() == Qt::Key_F1) {
    emit HintRequested();
    return;
  }
  // F2 is swallowed before the base class sees it.
  if (Event->key() == Qt::Key_F2) return;  // never starts editing
  QTableView::keyPressEvent(Event);
}

bool TLanguageView::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) {
  const bool wasEditing = IsEditing();
  const bool started = QTableView::edit(Index, Trigger, Event);
  // EditedIndex is kept for CommitOpenEditor, and EditStarted fires only on the change from not
  // editing to editing.
  if (started && IsEditing()) EditedIndex = Index;
  if (started && !wasEditing && IsEditing()) emit EditStarted(Index.row());
  return started;
}

void TLanguageView::CommitOpenEditor() {
  if (!IsEditing()) return;
  // After a model reset the persistent index is invalid, no widget is found, and nothing is
  // stored.
  QWidget* editor = indexWidget(EditedIndex);
  if (!editor) return;
  // Same order as Enter in the delegate: store first, then close.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TLanguageView::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
  QTableView::closeEditor(Editor, Hint);
  // This fires after every close, Escape included, so the window can restore the row heights.
  emit EditEnded();
}
