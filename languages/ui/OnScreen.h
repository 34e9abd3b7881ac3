#pragma once
// Every window of both programs opens wholly on the screen it appears on.
#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// The part of the screen the window may take: the available geometry of the screen under
// the window's centre (its parent's screen, or the primary one, when none is).
QRect AvailableAreaOf(const QWidget* Window);

// The frame the window manager puts around Window: its own once framed, else what it put
// around another window, else what the common desktops add; none where nothing frames it.
QMargins FrameMarginsOf(const QWidget* Window);

// Moves the window, and shrinks it where it is larger, into Area (by default its
// screen's); a maximised or full-screen window is left to the platform.
void KeepOnScreen(QWidget* Window, const QRect& Area = {});

// Installed on the application: every window is kept on screen as it is shown. Windows
// that place themselves while being shown call KeepOnScreen after placing.
class WindowsStayOnScreen : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Places a dialog in the middle of the window it is raised for, and so that the window
// manager keeps it there (Qt's own centring leaves the final place to it, and it may not
// have placed that window yet). Called as the dialog shows, once it has its final size.
void CentreOnWindow(QWidget* Dialog, const QWidget* Window);

// A window width at which the platform shows a title of this text whole, beside the
// frame's icon and buttons.
int WidthShowingTitle(const QString& Title);
