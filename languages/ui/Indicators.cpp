/*
 * Paints the configuration tool's indicator widgets by hand. Each setter stores its value and
 * calls update(), and paintEvent draws from the stored state alone. Some setters skip the repaint
 * when the value is unchanged or invalid. Only the busy bar animates, moving its block on each
 * tick of a timer it owns.
 */
#include "Indicators.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

TVrUserLed::TVrUserLed(QWidget* parent) : QWidget(parent) { setFixedSize(sizeHint()); }

void TVrUserLed::SetActive(bool On) {
  if (active_ == On) return;
  active_ = On;
  update();
}

void TVrUserLed::SetColors(QColor On, QColor Off) {
  on_ = On;
  off_ = Off;
  update();
}

void TVrUserLed::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Inset by 1.5 so the 1-pixel outline falls wholly inside the widget; the highlight sits up and
  // left of centre.
  QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  QColor fill = active_ ? on_ : off_;
  QRadialGradient shine(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() / 1.4);
  shine.setColorAt(0, fill.lighter(active_ ? 170 : 130));
  shine.setColorAt(1, fill);
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
  p.setBrush(shine);
  p.drawEllipse(r);
}

TVrLevelBar::TVrLevelBar(QWidget* parent) : QWidget(parent) { setMinimumSize(60, 12); }

void TVrLevelBar::SetPosition(int Position) {
  // Clamped to 0..max_, so 7 lights all 5 segments and -2 lights none.
  int clamped = std::clamp(Position, 0, max_);
  if (clamped == position_) return;
  position_ = clamped;
  update();
}

void TVrLevelBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int gap = 2;
  // With a width of 90, (90 - 8) / 5 = 16, so segments start at 0, 18, 36, 54 and 72. A narrow
  // widget still gets segments at least 1 pixel wide.
  const int segment = std::max(1, (width() - gap * (max_ - 1)) / max_);
  for (int i = 0; i < max_; ++i) {
    QRect r(i * (segment + gap), 1, segment, height() - 2);
    bool lit = i < position_;
    // Segments 0 and 1 are red, 2 is yellow, and 3 and 4 are green.
    QColor c = i < 2 ? QColor(0xE0, 0x30, 0x20) : i < 3 ? QColor(0xF0, 0xC0, 0x00) : QColor(0x20, 0xC0, 0x20);
    p.fillRect(r, lit ? c : QColor(0x50, 0x50, 0x50));
  }
}

TGsmIcon::TGsmIcon(QWidget* parent) : QWidget(parent) { setFixedSize(sizeHint()); }

void TGsmIcon::DrawPicture(int Index) {
  // An index outside 0..6 keeps the current picture.
  if (Index < 0 || Index >= IconCount) return;
  picture_ = Index;
  update();
}

void TGsmIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (picture_ == 0) {
    // No modem: a crossed-out antenna.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
    p.drawLine(QPointF(4, 2), QPointF(4, 13));
    p.drawLine(QPointF(1, 2), QPointF(7, 2));
    p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2));
    p.drawLine(QPointF(9, 4), QPointF(17, 12));
    p.drawLine(QPointF(17, 4), QPointF(9, 12));
    return;
  }
  // Bar i is lit when i < level: picture 4 lights the first three bars, and picture 1 lights none.
  const int level = picture_ - 1;  // 0..5 bars lit
  for (int i = 0; i < 5; ++i) {
    int h = 3 + i * 2 + 2;
    QRect bar(1 + i * 4, height() - h, 3, h);
    p.fillRect(bar, i < level ? QColor(0x10, 0x60, 0xD0) : QColor(0xC0, 0xC0, 0xC0));
  }
}

TBusyBar::TBusyBar(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  timer_->setInterval(70);
  connect(timer_, &QTimer::timeout, this, [this] {
    // The block wraps after width + width/3 pixels, so it leaves on the right before re-entering
    // on the left; max avoids a modulo by zero when the width is 0.
    offset_ = (offset_ + 4) % std::max(1, width() + width() / 3);
    update();
  });
}

void TBusyBar::SetColors(QColor Foreground, QColor Background) {
  foreground_ = Foreground;
  background_ = Background;
  update();
}

void TBusyBar::SetStepInterval(int Ms) { timer_->setInterval(Ms); }

void TBusyBar::SetOn(bool On) {
  if (On) {
    offset_ = 0;
    timer_->start();
  } else {
    timer_->stop();
  }
  update();
}

bool TBusyBar::IsOn() const { return timer_->isActive(); }

void TBusyBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), background_);
  p.setPen(QColor(0xA0, 0xA0, 0xA0));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!IsOn()) return;
  const int block = width() / 3;
  // The block's right edge sits at offset_, so at offset 0 it starts out of sight; the
  // intersection keeps it inside the border.
  QRect r(offset_ - block, 2, block, height() - 4);
  p.fillRect(r.intersected(rect().adjusted(2, 2, -2, -2)), foreground_);
}
