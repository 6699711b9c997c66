// Background tasks: quitting waits for them, a bounded time, and expires what is left.
#include <gtest/gtest.h>

#include "Platform/Foundation/Notifications.h"
#include "Platform/Foundation/ScratchHome.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BackgroundTasks.h"
#include "Platform/UI/UITestSupport.h"

namespace {

using vx::BackgroundTasks;

TEST(BackgroundTasksTest, BeginAndEnd) {
  // The count belongs to the whole process, so the test compares against its starting value
  // instead of zero.
  const std::size_t before = BackgroundTasks::runningCount();
  auto a = BackgroundTasks::begin("the upload", {});
  // The same description again: the two tasks get different identifiers, yet the message names the
  // upload only once.
  auto b = BackgroundTasks::begin("the upload", {});
  EXPECT_NE(a, vx::kInvalidBackgroundTask);
  EXPECT_NE(a, b);
  EXPECT_EQ(BackgroundTasks::runningCount(), before + 2);
  EXPECT_EQ(BackgroundTasks::waitMessage(), "Waiting for the upload to finish before quitting ...");
  BackgroundTasks::end(a);
  BackgroundTasks::end(a);  // twice is harmless
  BackgroundTasks::end(vx::kInvalidBackgroundTask);
  EXPECT_FALSE(BackgroundTasks::isRunning(a));
  EXPECT_TRUE(BackgroundTasks::isRunning(b));
  BackgroundTasks::end(b);
  EXPECT_EQ(BackgroundTasks::runningCount(), before);
}

TEST(BackgroundTasksTest, QuittingWaitsForATaskThatEnds) {
  vx::test::UIHarness ui;
  int expired = 0;
  auto task = BackgroundTasks::begin("the upload", [&] { ++expired; });
  bool sawAlert = false;
  // The work ends a little later, from the main loop, as a network reply would.
  vx::dispatchAsyncMain([&] {
    sawAlert = !vx::AlertView::visibleAlerts().empty();
    BackgroundTasks::end(task);
  });
  EXPECT_TRUE(BackgroundTasks::waitForRunningTasks(10));
  EXPECT_TRUE(sawAlert) << "the user is told why the program has not quit yet";
  // The task ended by itself, so its expiration handler must not be called.
  EXPECT_EQ(expired, 0);
  EXPECT_TRUE(vx::AlertView::visibleAlerts().empty());
}

TEST(BackgroundTasksTest, TheWaitIsBoundedAndExpiresWhatIsLeft) {
  vx::test::UIHarness ui;
  std::vector<vx::BackgroundTaskIdentifier> expired;
  // Declared before the tasks begin because the handlers capture them by reference and read the
  // identifiers later, when the wait expires.
  vx::BackgroundTaskIdentifier a = 0, b = 0;
  a = BackgroundTasks::begin("the upload", [&] { expired.push_back(a); });
  b = BackgroundTasks::begin("the upload", [&] {
    expired.push_back(b);
    BackgroundTasks::end(a);  // a handler may end other tasks
  });
  // False means that time ran out. Neither handler ends its own task, yet none may be left running
  // afterwards.
  EXPECT_FALSE(BackgroundTasks::waitForRunningTasks(0.2));
  EXPECT_EQ(BackgroundTasks::runningCount(), 0u);
  // If b's handler runs first it ends a, whose own handler may then not run. The test therefore
  // accepts either order and asks only that some handler ran.
  EXPECT_FALSE(expired.empty());
}

TEST(BackgroundTasksTest, TheApplicationQuittingWaits) {
  vx::test::UIHarness ui;
  // Shortens the wait on quitting, which would otherwise hold up the test, since nothing ends this
  // task.
  vx::UserDefaults::standard().setObject(BackgroundTasks::kQuitWaitSecondsKey, 0.2);
  int expired = 0;
  BackgroundTasks::begin("the upload", [&] { ++expired; });
  // The wait takes place inside post(), so by the time it returns the task has expired.
  vx::NotificationCenter::defaultCenter().post(vx::kApplicationWillTerminateNotification);
  EXPECT_EQ(expired, 1);
  EXPECT_EQ(BackgroundTasks::runningCount(), 0u);
  // The standard defaults are shared, so the short wait must not be left behind for other tests.
  vx::UserDefaults::standard().removeObjectForKey(BackgroundTasks::kQuitWaitSecondsKey);
}

}  // namespace
