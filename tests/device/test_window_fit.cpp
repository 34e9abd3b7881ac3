// Windows moved, and shrunk where needed, into the part of the screen they may take.
#include "WindowFit.h"

#include <gtest/gtest.h>

namespace {

// A frame is moved inside the area first and shrunk only along a side that is larger than the
// area. For example {797, 351, 838, 800} on the laptop: the width 838 fits, so x = 1366 - 838 =
// 528; the height 800 exceeds 728, so it becomes 728 at y 0.
TEST(WindowFit, FrameEndsWhollyInsideTheArea) {
  const QRect laptop(0, 0, 1366, 728);        // 1366x768 less a 40-pixel panel
  const QRect right(1920, 24, 1600, 976);     // a second monitor beside a 1920-pixel one
  struct Case {
    const char* name;
    QRect frame, area, want;
  } cases[] = {
      {"fits: kept", {100, 50, 830, 600}, laptop, {100, 50, 830, 600}},
      {"design place past the bottom right", {797, 351, 838, 800}, laptop, {528, 0, 838, 728}},
      {"left of the area", {-80, 200, 700, 400}, laptop, {0, 200, 700, 400}},
      {"above the area", {300, -500, 400, 300}, right, {1920, 24, 400, 300}},
      {"past the bottom only", {10, 600, 400, 300}, laptop, {10, 428, 400, 300}},
      {"wider and taller than the area", {797, 351, 32767, 92000}, laptop, {0, 0, 1366, 728}},
      {"saved on a larger monitor", {2200, 900, 1200, 800}, laptop, {166, 0, 1200, 728}},
      {"area with an offset", {0, 0, 800, 600}, right, {1920, 24, 800, 600}},
      {"exactly the area", laptop, laptop, laptop},
      {"empty area: unchanged", {-80, 5000, 10, 10}, QRect(), {-80, 5000, 10, 10}},
  };
  for (const Case& c : cases) {
    const QRect got = FitFrameIntoArea(c.frame, c.area);
    EXPECT_EQ(got, c.want) << c.name;
    // For an empty area the frame comes back unchanged, so the containment check is skipped.
    if (!c.area.isEmpty()) {
      EXPECT_TRUE(c.area.contains(got)) << c.name;
    }
  }
}

TEST(WindowFit, ClientSizeLeavesTheFrameOut) {
  // 1366 - 4 - 4 = 1358 wide and 728 - 30 - 4 = 694 high.
  EXPECT_EQ(ClientSizeIn({0, 0, 1366, 728}, QMargins(4, 30, 4, 4)), QSize(1358, 694));
  EXPECT_EQ(ClientSizeIn({5, 5, 800, 600}, QMargins()), QSize(800, 600));
}

}  // namespace
