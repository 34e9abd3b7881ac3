#pragma once
// The busy window ("Please wait..."): a small borderless window over the main window
// while a long exchange with the module runs. Its caller sets the first line.
#include <QWidget>

class QLabel;
class TBusyBar;

class TForm5 : public QWidget {
  Q_OBJECT
 public:
  // Window: the main window to centre on and to disable while showing.
  explicit TForm5(QWidget* Window = nullptr, int BusyBarStepMs = 70);
  ~TForm5() override;

  void SetMainWindow(QWidget* Window) { mainWindow_ = Window; }

  QLabel* Label1;  // first line, set by the caller before showing
  QLabel* Label2;  // second line, "Please wait..."
  TBusyBar* BusyBar;

  void FormShow();
  void FormClose();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void CentreOnMainWindow();
  QWidget* mainWindow_;
  int stepMs_;
};

// The program's one busy window, set while it exists.
extern TForm5* Form5;
