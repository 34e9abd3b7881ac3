#include "AdvStatusBar.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

TAdvStatusBar::TAdvStatusBar(std::initializer_list<int> PanelWidths, QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  int index = 0;
  const int last = static_cast<int>(PanelWidths.size()) - 1;
  for (int width : PanelWidths) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel%1").arg(index));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->installEventFilter(this);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->setSpacing(3);
    auto* text = new QLabel(frame);
    text->setObjectName(QStringLiteral("PanelText%1").arg(index));
    text->hide();  // an empty panel text leaves its room to the child controls
    layout->addWidget(text);
    layout->addStretch(1);
    addPermanentWidget(frame, index == last ? 1 : 0);
    panels_.push_back({frame, layout, text, width, index == last});
    FitPanel(panels_.back());
    ++index;
  }
}

// A panel's contents changed: its text or a control's size. Its room is set at once, as
// the status bar does not lay its panels out again by itself when only their hints change.
bool TAdvStatusBar::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::LayoutRequest)
    for (PanelParts& panel : panels_)
      if (panel.frame == Watched) FitPanel(panel);
  return false;
}

void TAdvStatusBar::FitPanel(PanelParts& Panel) {
  const int width = std::max(Panel.designWidth, Panel.frame->sizeHint().width());
  if (Panel.takesTheRest) {
    Panel.frame->setMinimumWidth(width);
  } else {
    Panel.frame->setFixedWidth(width);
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
  FitPanel(panel);
}

QFrame* TAdvStatusBar::Panel(int Index) const {
  return Index >= 0 && Index < PanelCount() ? panels_[Index].frame : nullptr;
}
