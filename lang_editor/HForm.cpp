/*
 * Builds a modal hint editor with two panes side by side in a splitter over a Save/Cancel strip;
 * the destination memo is editable and the source memo is read only. Callers fill it with Prepare
 * before showing it and read the edited hint with DestinationText after it is accepted. Key
 * presses on both memos and both buttons are filtered, so Return or Enter accepts the dialog from
 * any of them instead of adding a line.
 */
#include "HForm.h"

#include "MemoText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
constexpr int TitleStripHeight = 24;
constexpr int SourcePaneWidth = 185;
// 41 px holds a 25 px button plus the strip's 8 px top and bottom margins.
constexpr int ButtonStripHeight = 41;

// A pane: a 24 px title strip (caption and language name) over a borderless memo.
QWidget* MakePane(const QString& Title, QLabel*& NameLabel, QPlainTextEdit*& Memo, const QString& MemoName) {
  // The pane has no parent until the caller puts it in a layout or splitter, which then owns it;
  // the new label and memo go back to the caller through the reference parameters.
  auto* pane = new QWidget;
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* strip = new QWidget;
  strip->setFixedHeight(TitleStripHeight);
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(6, 0, 6, 0);
  auto* caption = new QLabel(Title);
  NameLabel = new QLabel;
  QFont bold = NameLabel->font();
  bold.setBold(true);
  NameLabel->setFont(bold);
  stripLayout->addWidget(caption);
  stripLayout->addWidget(NameLabel, 1);
  Memo = new QPlainTextEdit;
  Memo->setObjectName(MemoName);
  Memo->setFrameShape(QFrame::NoFrame);
  // Tab moves the focus out of the memo instead of typing a TAB character.
  Memo->setTabChangesFocus(true);
  layout->addWidget(strip);
  layout->addWidget(Memo, 1);
  return pane;
}
}  // namespace

TFormH::TFormH(QWidget* Parent) : QDialog(Parent) {
  setObjectName("FormH");
  setWindowTitle("Hint");
  resize(484, 350);
  setMinimumSize(284, 300);

  QWidget* destinationPane = MakePane("Destination:", TntLabel3, TntMemo1, "TntMemo1");
  TntLabel3->setObjectName("TntLabel3");
  TntPanel2 = MakePane("Source:", TntLabel4, TntMemo2, "TntMemo2");
  TntPanel2->setObjectName("TntPanel2");
  TntLabel4->setObjectName("TntLabel4");
  TntMemo2->setReadOnly(true);

  TntSplitter1 = new QSplitter(Qt::Horizontal);
  TntSplitter1->setObjectName("TntSplitter1");
  TntSplitter1->setHandleWidth(5);
  TntSplitter1->setChildrenCollapsible(false);
  TntSplitter1->addWidget(destinationPane);
  TntSplitter1->addWidget(TntPanel2);
  TntSplitter1->setStretchFactor(0, 1);
  TntSplitter1->setStretchFactor(1, 0);
  // The first split matches the 484 px width set above: 299 px for the destination and 185 px for
  // the source. With stretch 1 against 0, any later resizing goes to the destination pane.
  TntSplitter1->setSizes({484 - SourcePaneWidth, SourcePaneWidth});

  TntButton1 = new QPushButton("Save");
  TntButton1->setObjectName("TntButton1");
  TntButton1->setDefault(true);
  TntButton1->setFixedSize(75, 25);
  TntButton2 = new QPushButton("Cancel");
  TntButton2->setObjectName("TntButton2");
  TntButton2->setFixedSize(75, 25);
  connect(TntButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(TntButton2, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QWidget;
  buttons->setFixedHeight(ButtonStripHeight);
  auto* buttonLayout = new QHBoxLayout(buttons);
  buttonLayout->setContentsMargins(32, 8, 8, 8);
  buttonLayout->setSpacing(53);
  buttonLayout->addWidget(TntButton1);
  buttonLayout->addWidget(TntButton2);
  // The trailing stretch keeps both buttons at the left, 32 px in from the edge and 53 px apart.
  buttonLayout->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(TntSplitter1, 1);
  layout->addWidget(buttons);

  // Enter is caught on these four widgets so it saves whichever of them has the focus, Cancel
  // included; a memo would otherwise take it as a new line.
  for (QWidget* widget : {static_cast<QWidget*>(TntMemo1), static_cast<QWidget*>(TntMemo2),
                          static_cast<QWidget*>(TntButton1), static_cast<QWidget*>(TntButton2)})
    widget->installEventFilter(this);
}

void TFormH::Prepare(const QString& DestinationName, const QString& SourceName, const QString& DestinationHint,
                     const QString& SourceHint) {
  TntMemo1->clear();
  TntMemo2->clear();
  TntLabel3->setText(DestinationName);
  TntLabel4->setText(SourceName);
  TntMemo1->setPlainText(DestinationHint);
  TntMemo2->setPlainText(SourceHint);
  // An empty source hint hides the whole source pane, which leaves the destination pane alone in
  // the splitter.
  TntPanel2->setVisible(!SourceHint.isEmpty());
}

QString TFormH::DestinationText() const { return MemoText(TntMemo1); }

void TFormH::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // This runs on every show, so a reused dialog starts with the caret after the last character of
  // the destination hint.
  TntMemo1->setFocus();
  TntMemo1->moveCursor(QTextCursor::End);
}

// Enter saves wherever the focus is and never makes a new line; Esc reaches the dialog and cancels.
bool TFormH::eventFilter(QObject* Object, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Returning true consumes the key, so the memo never receives it.
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(Object, Event);
}
