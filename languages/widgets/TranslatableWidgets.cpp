/*
 * Behaviour of the three widget kinds. The radio group keeps its buttons in a QButtonGroup whose
 * ids are the item indices and lays them out column by column. The labelled edit moves, shows and
 * enables a label held in its parent as the edit changes. The panel paints its caption over its
 * frame.
 */
#include "TranslatableWidgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QRadioButton>

RuxRadioGroup::RuxRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
  group_->setExclusive(true);
  new QGridLayout(this);
  // idClicked comes from user clicks only, so setItemIndex emits the signal itself.
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { emit itemIndexChanged(id); });
}

void RuxRadioGroup::setItems(const QStringList& items) {
  for (QAbstractButton* b : group_->buttons()) {
    group_->removeButton(b);
    delete b;
  }
  // Ids restart at 0 for the new list, which items() and button() rely on.
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    group_->addButton(button, i);
    button->show();  // at once, also while the group is on screen
  }
  arrangeButtons();
}

QStringList RuxRadioGroup::items() const {
  QStringList texts;
  for (int i = 0; i < count(); ++i) texts << group_->button(i)->text();
  return texts;
}

int RuxRadioGroup::count() const { return static_cast<int>(group_->buttons().size()); }

int RuxRadioGroup::itemIndex() const { return group_->checkedId(); }

void RuxRadioGroup::setItemIndex(int index) {
  // An unchanged choice emits nothing.
  if (index == itemIndex()) return;
  if (QAbstractButton* b = group_->button(index)) {
    b->setChecked(true);
  } else if (QAbstractButton* checked = group_->checkedButton()) {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the moment; an index with no button thus clears the choice.
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
  }
  emit itemIndexChanged(itemIndex());
}

void RuxRadioGroup::setColumns(int columns) {
  columns_ = columns < 1 ? 1 : columns;
  arrangeButtons();
}

QAbstractButton* RuxRadioGroup::button(int index) const { return group_->button(index); }

// Items run down the columns, as in the original control.
void RuxRadioGroup::arrangeButtons() {
  auto* grid = static_cast<QGridLayout*>(layout());
  const int n = count();
  // Rows are rounded up: 5 items in 2 columns give 3 rows, so item 3 lands in row 0, column 1.
  const int rows = (n + columns_ - 1) / columns_;
  for (int i = 0; i < n; ++i) grid->addWidget(group_->button(i), i % rows, i / rows);
}

RuxLabeledEdit::RuxLabeledEdit(QWidget* parent) : QLineEdit(parent), label_(new QLabel(parent)) {
  label_->setBuddy(this);
}

// QPointer turns to null if the parent has already destroyed the label, so this delete then does
// nothing.
RuxLabeledEdit::~RuxLabeledEdit() { delete label_; }

void RuxLabeledEdit::setLabelSpacing(int pixels) {
  spacing_ = pixels;
  placeLabel();
}

bool RuxLabeledEdit::event(QEvent* e) {
  const bool result = QLineEdit::event(e);
  if (!label_) return result;
  switch (e->type()) {
    case QEvent::ParentChange:
      // Reparenting leaves the label hidden, so it takes the edit's shown state again.
      label_->setParent(parentWidget());
      if (parentWidget()) label_->setVisible(!isHidden());
      placeLabel();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      placeLabel();
      break;
    case QEvent::EnabledChange:
      label_->setEnabled(isEnabled());
      break;
    default:
      break;
  }
  return result;
}

void RuxLabeledEdit::setVisible(bool visible) {
  QLineEdit::setVisible(visible);
  if (label_ && label_->parentWidget()) label_->setVisible(visible);
}

void RuxLabeledEdit::setLabelText(const QString& text) {
  label_->setText(text);
  placeLabel();
}

void RuxLabeledEdit::placeLabel() {
  label_->adjustSize();
  // For an edit at y 50, a 13-pixel label and spacing 3, the label sits at y 34.
  label_->move(x(), y() - label_->height() - spacing_);
}

RuxPanel::RuxPanel(QWidget* parent) : QFrame(parent) { setBevelRaised(true); }

void RuxPanel::setCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void RuxPanel::setBevelRaised(bool raised) {
  setFrameStyle(raised ? (QFrame::Panel | QFrame::Raised) : QFrame::NoFrame);
}

void RuxPanel::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}
