#pragma once
// Where a window goes so that the whole of it lies on its screen.
#include <QMargins>
#include <QRect>

// Frame: the window with its frame, where its placement would put it. Area: the part of
// the screen windows may take. The result keeps Frame's place where it fits; otherwise it
// is moved in, and shrunk to Area where it is larger. An empty Area changes nothing.
QRect FitFrameIntoArea(const QRect& Frame, const QRect& Area);

// The client size that fills Frame once the window's frame Margins are taken off.
inline QSize ClientSizeIn(const QRect& Frame, const QMargins& Margins) {
  return Frame.marginsRemoved(Margins).size();
}
