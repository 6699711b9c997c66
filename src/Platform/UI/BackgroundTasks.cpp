/*
 * Keeps a table of unfinished work and holds up quitting until it is empty or a time limit passes.
 * begin() adds an entry and, the first time, subscribes to the will-terminate notification; end()
 * removes the entry. On that notification the main loop runs on, so that pending work can reach
 * its end() call, and tasks still left then are removed and their expiration handlers called.
 */
#include "Platform/UI/BackgroundTasks.h"

#include <cstdio>
#include <map>
#include <memory>

#include "Platform/Foundation/Notifications.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Application.h"

namespace vx {

namespace {

struct Task {
  std::string name;
  std::function<void()> expiration;
};

struct Registry {
  // Identifiers rise with each begin(), so the first entry in the map is the oldest running task.
  std::map<BackgroundTaskIdentifier, Task> tasks;
  // Starts at 1 because 0 is kInvalidBackgroundTask.
  BackgroundTaskIdentifier next = 1;
  bool observing = false;
};

Registry& registry() {
  static Registry r;
  return r;
}

double quitWaitSeconds() {
  UserDefaults& defaults = UserDefaults::standard();
  if (!defaults.hasKey(BackgroundTasks::kQuitWaitSecondsKey))
    return BackgroundTasks::kDefaultQuitWaitSeconds;
  double seconds = defaults.doubleForKey(BackgroundTasks::kQuitWaitSecondsKey);
  // A negative setting falls back to the default; 0 is kept.
  return seconds >= 0 ? seconds : BackgroundTasks::kDefaultQuitWaitSeconds;
}

void observeQuitting() {
  if (registry().observing) return;
  registry().observing = true;
  NotificationCenter::defaultCenter().addObserver(
      kApplicationWillTerminateNotification, [](const Notification&) {
        if (BackgroundTasks::runningCount() > 0)
          BackgroundTasks::waitForRunningTasks(quitWaitSeconds());
      });
}

}  // namespace

BackgroundTaskIdentifier BackgroundTasks::begin(const std::string& name,
                                                std::function<void()> expiration) {
  observeQuitting();
  BackgroundTaskIdentifier id = registry().next++;
  registry().tasks[id] = {name, std::move(expiration)};
  return id;
}

void BackgroundTasks::end(BackgroundTaskIdentifier task) { registry().tasks.erase(task); }

bool BackgroundTasks::isRunning(BackgroundTaskIdentifier task) {
  return registry().tasks.count(task) > 0;
}

std::size_t BackgroundTasks::runningCount() { return registry().tasks.size(); }

std::string BackgroundTasks::waitMessage() {
  if (registry().tasks.empty()) return {};
  return "Waiting for " + registry().tasks.begin()->second.name + " to finish before quitting ...";
}

bool BackgroundTasks::waitForRunningTasks(double timeoutSeconds) {
  if (runningCount() == 0) return true;
  const std::string message = waitMessage();
  // Copied now because the task may end, and its entry go, while the loop below runs.
  const std::string name = registry().tasks.begin()->second.name;
  std::fprintf(stderr, "Verbalux: waiting up to %.1f s for %s to finish before quitting\n",
               timeoutSeconds, name.c_str());
  std::shared_ptr<AlertView> alert;
  if (Application::exists() && Application::shared().keyWindow()) {
    alert = std::make_shared<AlertView>(message, "");
    alert->show();
  }
  bool finished = runMainLoopUntil([] { return runningCount() == 0; }, timeoutSeconds);
  if (alert) alert->dismissWithClickedButtonIndex(0, false);
  if (finished) return true;
  std::fprintf(stderr, "Verbalux: quitting before %s finished\n", name.c_str());
  // A handler may end its own task or others; take them one at a time.
  while (!registry().tasks.empty()) {
    auto it = registry().tasks.begin();
    auto expiration = std::move(it->second.expiration);
    // Erasing before the call means the handler sees its own task as ended. If tasks 3 and 5 are
    // left and the handler of 3 ends 5, the loop stops without calling the handler of 5.
    registry().tasks.erase(it);
    if (expiration) expiration();
  }
  return false;
}

}  // namespace vx
