/*
 * Asks udev whether device events are still queued, and waits by polling until they are done or a
 * time limit passes.
 */
#include "DeviceInstall.h"

#include "LinkTiming.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <libudev.h>

bool InstallQueueIsEmpty() {
  udev* context = udev_new();
  if (!context) return true;
  udev_queue* queue = udev_queue_new(context);
  const bool empty = !queue || udev_queue_get_queue_is_empty(queue) != 0;
  if (queue) udev_queue_unref(queue);
  udev_unref(context);
  return empty;
}

bool WaitForDeviceInstall() {
  QElapsedTimer waited;
  waited.start();
  while (!InstallQueueIsEmpty()) {
    if (waited.elapsed() >= LinkTiming().InstallWaitMaxMs) return false;
    // A local event loop runs for one poll interval, so the program keeps handling events while it
    // waits instead of blocking.
    QEventLoop loop;
    QTimer::singleShot(LinkTiming().InstallPollMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}
