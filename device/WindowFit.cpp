#include "WindowFit.h"

#include <algorithm>

namespace {
// Start and length of one side, moved (and shortened) into [AreaStart, AreaStart + AreaLength).
std::pair<int, int> FitSpan(int Start, int Length, int AreaStart, int AreaLength) {
  const int length = std::clamp(Length, 0, AreaLength);
  const int start = std::clamp(Start, AreaStart, AreaStart + AreaLength - length);
  return {start, length};
}
}  // namespace

QRect FitFrameIntoArea(const QRect& Frame, const QRect& Area) {
  if (Area.isEmpty()) return Frame;
  const auto [left, width] = FitSpan(Frame.left(), Frame.width(), Area.left(), Area.width());
  const auto [top, height] = FitSpan(Frame.top(), Frame.height(), Area.top(), Area.height());
  return {left, top, width, height};
}
