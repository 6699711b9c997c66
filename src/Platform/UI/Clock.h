// The user interface's clock: animations, timers of gesture recognisers and the spinner all read
// time from here, so a test can stop it and advance it by hand.
//
// In the running application the clock follows real time and a Qt timer drives it while
// something is scheduled. In manual mode time only moves in advance(); timers due within the
// advanced span fire in time order, each seeing now() equal to its own due time.
#pragma once

#include <cstdint>
#include <functional>

namespace vx {

class Clock {
 public:
  using TimerId = std::uint64_t;

  static Clock& shared();

  // Seconds since the clock started (manual mode: the sum of all advances).
  double now() const;

  // Manual mode stops real time; switching back resumes from the current reading.
  void setManual(bool manual);
  bool isManual() const;
  // Moves manual time forward by `seconds` (>= 0), firing due timers in order.
  void advance(double seconds);

  // Calls `fn` once after `delay` seconds (0 = at the next tick). Returns an id for cancel().
  TimerId schedule(double delay, std::function<void()> fn);
  // Calls `fn(now)` at every tick (about 60 per second, every advance() step in manual mode)
  // until it returns false.
  TimerId scheduleFrames(std::function<bool(double now)> fn);
  void cancel(TimerId id);
  bool hasPending() const;

  // Fires whatever is due at the current time; the real-time driver and advance() call it.
  void tick();

  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

 private:
  Clock();
  ~Clock();
  struct Impl;
  Impl* d;
};

}  // namespace vx
