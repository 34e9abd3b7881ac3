#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// Every test binary runs with a QApplication on the offscreen platform, so
// window-free and window tests alike can use timers, queued calls and widgets.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
