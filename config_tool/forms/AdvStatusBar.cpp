#include "AdvStatusBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

TAdvStatusBar::TAdvStatusBar(std::initializer_list<int> PanelWidths, QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  int index = 0;
  const int last = static_cast<int>(PanelWidths.size()) - 1;
  for (int width : PanelWidths) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel%1").arg(index));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setMinimumWidth(width);
    if (index != last) frame->setFixedWidth(width);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->setSpacing(3);
    auto* text = new QLabel(frame);
    text->setObjectName(QStringLiteral("PanelText%1").arg(index));
    text->hide();  // an empty panel text leaves its room to the child controls
    layout->addWidget(text);
    layout->addStretch(1);
    addPermanentWidget(frame, index == last ? 1 : 0);
    panels_.push_back({frame, layout, text});
    ++index;
  }
}

QString TAdvStatusBar::PanelText(int Index) const {
  return Index >= 0 && Index < PanelCount() ? panels_[Index].text->text() : QString();
}

void TAdvStatusBar::SetPanelText(int Index, const QString& Text) {
  if (Index < 0 || Index >= PanelCount()) return;
  panels_[Index].text->setText(Text);
  panels_[Index].text->setVisible(!Text.isEmpty());
}

void TAdvStatusBar::AddChildControl(int Index, QWidget* Control) {
  if (Index < 0 || Index >= PanelCount()) return;
  PanelParts& panel = panels_[Index];
  panel.layout->insertWidget(panel.layout->indexOf(panel.text), Control);
}

QFrame* TAdvStatusBar::Panel(int Index) const {
  return Index >= 0 && Index < PanelCount() ? panels_[Index].frame : nullptr;
}
