// The main window's side of the event-log window: holding it and "Show log".
#include "LogWindowLink.h"
#include "Main.h"
#include "RUX2_SDK.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>

void TForm1::SetLogWindow(LogWindowLink* Window) {
  LogF = Window;
  // A module may have been attached before the window was handed over.
  if (LogF) LogF->SetActiveLed(DeviceLink && DeviceLink->FConnected);
  connect(btn1, &QPushButton::clicked, this, &TForm1::btn1Click, Qt::UniqueConnection);
}

void TForm1::LogWindowGone(LogWindowLink* Window) {
  if (LogF == Window) SetLogWindow(nullptr);
}

void TForm1::WhenTextsLoaded(std::function<void()> Show) {
  // Connected after the table's own load, so it runs once the language is applied.
  if (Timer3->isActive())
    connect(Timer3, &QTimer::timeout, this, std::move(Show), Qt::SingleShotConnection);
  else
    Show();
}

void TForm1::btn1Click() {
  // The event-log window is a widget as well as the link; stand-ins may not be.
  auto* window = dynamic_cast<QWidget*>(LogF);
  if (!window) return;
  window->show();
  window->raise();
  window->activateWindow();
}
