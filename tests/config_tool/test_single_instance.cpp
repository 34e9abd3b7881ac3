/*
 * Tests SingleInstance: the first object made for a key is primary, a second with the same key is
 * not, and its ActivateRunning makes the first emit Activated. A different key is independent, and
 * destroying the primary frees its key. Each test uses a fresh UUID key, so runs never meet.
 */
#include "SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QUuid>

namespace {

TEST(LoaderSingleInstance, SecondStartRaisesTheFirst) {
  const QString key = "/opt/rux-test/" + QUuid::createUuid().toString();
  SingleInstance first(key);
  ASSERT_TRUE(first.IsPrimary());
  QSignalSpy activated(&first, &SingleInstance::Activated);

  SingleInstance second(key);
  EXPECT_FALSE(second.IsPrimary());
  EXPECT_TRUE(second.ActivateRunning());
  // QSignalSpy::wait runs the event loop for up to 2000 ms, which the signal needs in order to
  // arrive.
  EXPECT_TRUE(activated.wait(2000));
  EXPECT_EQ(activated.count(), 1);

  SingleInstance elsewhere(key + "-other-folder");
  // The same key with a suffix counts as another instance.
  EXPECT_TRUE(elsewhere.IsPrimary());
}

TEST(LoaderSingleInstance, FreedOnceTheFirstEnds) {
  const QString key = "/opt/rux-test/" + QUuid::createUuid().toString();
  {
    SingleInstance first(key);
    ASSERT_TRUE(first.IsPrimary());
  }
  SingleInstance next(key);
  EXPECT_TRUE(next.IsPrimary());
}

}  // namespace
