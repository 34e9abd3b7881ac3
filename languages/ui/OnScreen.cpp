#include "OnScreen.h"

#include "WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// Until the window manager has framed a window its frame is unknown; this is what the
// common desktops add around a client area.
constexpr QMargins TypicalFrame(4, 30, 4, 4);
// Set on a window placed with the frame guessed, until it is placed again with its own.
constexpr char FrameGuessedProperty[] = "ruxFrameGuessed";
// Room the title bar takes beside the title: icon and the three buttons.
constexpr int TitleBarControlsWidth = 130;

bool Framed(const QWidget* Window) {
  if (Window->windowFlags() & Qt::FramelessWindowHint) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QMargins KnownFrame(const QWidget* Window) {
  const QWindow* handle = Window->windowHandle();
  return handle && Window->isVisible() ? handle->frameMargins() : QMargins();
}

bool KeptOnScreen(const QWidget* Window) {
  switch (Window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
      return false;
    default:
      return Window->isWindow();
  }
}
// A window nobody placed would be placed by the window manager, not always on screen:
// it opens in the middle of the screen the user works on.
void CentreOnActiveScreen(QWidget* Window) {
  const QWidget* active = QApplication::activeWindow();
  QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  Window->move(screen->availableGeometry().center() - QPoint(Window->width() / 2, Window->height() / 2));
}
}  // namespace

QMargins FrameMarginsOf(const QWidget* Window) {
  if (!Framed(Window)) return {};
  if (const QMargins own = KnownFrame(Window); !own.isNull()) return own;
  // Another framed window shows what this desktop adds.
  for (const QWidget* other : QApplication::topLevelWidgets())
    if (other != Window && Framed(other))
      if (const QMargins known = KnownFrame(other); !known.isNull()) return known;
  return TypicalFrame;
}

QRect AvailableAreaOf(const QWidget* Window) {
  const QRect frame(Window->pos(), Window->size());
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen && Window->parentWidget()) screen = Window->parentWidget()->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void KeepOnScreen(QWidget* Window, const QRect& Area) {
  if (Window->isMaximized() || Window->isFullScreen()) return;
  const QRect area = Area.isEmpty() ? AvailableAreaOf(Window) : Area;
  const QMargins margins = FrameMarginsOf(Window);
  // A window's position is that of its frame; its size that of its client area.
  const QSize frameExtra(margins.left() + margins.right(), margins.top() + margins.bottom());
  const QRect frame(Window->pos(), Window->size() + frameExtra);
  const QRect fitted = FitFrameIntoArea(frame, area);
  if (fitted == frame) return;
  const QSize client = ClientSizeIn(fitted, margins);
  if (client != Window->size()) Window->resize(client);
  Window->move(fitted.topLeft());
}

bool WindowsStayOnScreen::eventFilter(QObject* Watched, QEvent* Event) {
  if (!Watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(Watched);
  if (Event->type() == QEvent::Show) {
    if (!KeptOnScreen(widget)) return false;
    if (!widget->testAttribute(Qt::WA_Moved)) {
      // A dialog of a window is centred on it as it shows.
      if (widget->parentWidget()) return false;
      CentreOnActiveScreen(widget);
    }
    KeepOnScreen(widget);
    if (Framed(widget) && KnownFrame(widget).isNull()) widget->setProperty(FrameGuessedProperty, true);
  } else if ((Event->type() == QEvent::Move || Event->type() == QEvent::Resize) &&
             widget->property(FrameGuessedProperty).toBool() && !KnownFrame(widget).isNull()) {
    // The window manager has framed it now: fit it again with the frame it really has,
    // once, so that a later move of the user's stays as the user made it.
    widget->setProperty(FrameGuessedProperty, QVariant());
    KeepOnScreen(widget);
  }
  return false;
}

void CentreOnWindow(QWidget* Dialog, const QWidget* Window) {
  if (Window) {
    const QMargins margins = FrameMarginsOf(Dialog);
    const QSize frame = Dialog->size() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    Dialog->move(Window->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
  }
  KeepOnScreen(Dialog);
}

int WidthShowingTitle(const QString& Title) {
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(Title) + TitleBarControlsWidth;
}
