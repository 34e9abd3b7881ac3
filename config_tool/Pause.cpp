/*
 * Runs a nested event loop until a single-shot timer fires; negative waits count as zero.
 */
#include "Pause.h"

#include <QEventLoop>
#include <QTimer>

void Pause(int Ms) {
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(Ms < 0 ? 0 : Ms);
  loop.exec();
}
