/*
 * Shifts the system clock from Unix time to the 2001 reference date, unless a test clock is
 * installed, whose result is returned unshifted.
 */
#include "Platform/Foundation/Date.h"

#include <chrono>
#include <mutex>

namespace vx {

namespace {
// 1 January 2001, 00:00 UTC in Unix time.
constexpr double kReferenceDateUnixSeconds = 978307200.0;

std::mutex& clockMutex() {
  static std::mutex m;
  return m;
}
std::function<double()>& testClock() {
  static std::function<double()> clock;
  return clock;
}
}  // namespace

double timeIntervalSinceReferenceDate() {
  {
    std::lock_guard lock(clockMutex());
    // Called with the lock held, so a test clock must not call either function of this pair.
    if (testClock()) return testClock()();
  }
  auto now = std::chrono::system_clock::now().time_since_epoch();
  double unix = std::chrono::duration<double>(now).count();
  return unix - kReferenceDateUnixSeconds;
}

void setClockForTesting(std::function<double()> clock) {
  std::lock_guard lock(clockMutex());
  testClock() = std::move(clock);
}

}  // namespace vx
