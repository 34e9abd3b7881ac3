#pragma once
// Small self-painting controls of the configuration tool's windows: status LEDs, the
// signal-level bar, the GSM signal icon and the busy bar.
#include <QColor>
#include <QWidget>

class QTimer;

// A round LED, lit or dark.
class TVrUserLed : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool active READ Active WRITE SetActive)
 public:
  explicit TVrUserLed(QWidget* parent = nullptr);
  bool Active() const { return active_; }
  void SetActive(bool On);
  void SetColors(QColor On, QColor Off);
  QSize sizeHint() const override { return {14, 14}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool active_ = false;
  QColor on_{0x00, 0xE0, 0x00};
  QColor off_{0x1E, 0x50, 0x1E};
};

// A row of segments, Position of them lit out of Max; larger positions clamp.
class TVrLevelBar : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int position READ Position WRITE SetPosition)
 public:
  explicit TVrLevelBar(QWidget* parent = nullptr);
  int Position() const { return position_; }
  void SetPosition(int Position);
  int Max() const { return max_; }
  QSize sizeHint() const override { return {90, 14}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int position_ = 0;
  int max_ = 5;
};

// The status bar's signal icon: picture 0 for no modem, 1..6 for levels 0..5.
class TGsmIcon : public QWidget {
  Q_OBJECT
 public:
  static constexpr int IconCount = 7;
  explicit TGsmIcon(QWidget* parent = nullptr);
  // The picture drawn last; pictures outside the list are never drawn.
  int Picture() const { return picture_; }
  void DrawPicture(int Index);
  QSize sizeHint() const override { return {19, 15}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int picture_ = 0;
};

// A moving block that shows the tool is working; steps while it is on.
class TBusyBar : public QWidget {
  Q_OBJECT
 public:
  explicit TBusyBar(QWidget* parent = nullptr);
  void SetColors(QColor Foreground, QColor Background);
  void SetStepInterval(int Ms);
  void SetOn(bool On);
  bool IsOn() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QTimer* timer_;
  int offset_ = 0;
  QColor foreground_{Qt::blue};
  QColor background_{Qt::white};
};
