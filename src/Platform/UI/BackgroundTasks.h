// Work that should finish even when the user quits: an upload under way. A task is begun with
// an expiration handler and ended when its work is done.
//
// Quitting (the application's will-terminate notification) waits for running tasks, with a
// bounded time (the setting "VerbaluxQuitWaitSeconds", 30 when unset), and says so on screen
// and on standard error; the expiration handlers of tasks still running afterwards are called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vx {

using BackgroundTaskIdentifier = std::uint64_t;
inline constexpr BackgroundTaskIdentifier kInvalidBackgroundTask = 0;

class BackgroundTasks {
 public:
  static constexpr const char* kQuitWaitSecondsKey = "VerbaluxQuitWaitSeconds";
  static constexpr double kDefaultQuitWaitSeconds = 30;

  // Main thread. name says what is waited for when quitting ("the upload").
  static BackgroundTaskIdentifier begin(const std::string& name, std::function<void()> expiration);
  // Ending an unknown or ended task does nothing.
  static void end(BackgroundTaskIdentifier task);
  static bool isRunning(BackgroundTaskIdentifier task);
  static std::size_t runningCount();

  // Runs the main loop until every task has ended or timeoutSeconds passed, showing why; then
  // expires the tasks left. True when none had to be expired.
  static bool waitForRunningTasks(double timeoutSeconds);
  // The text shown while waiting, for the tasks running now ("" when none).
  static std::string waitMessage();
};

}  // namespace vx
