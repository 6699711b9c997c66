#include "Platform/UI/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace vx {

struct Clock::Impl {
  struct Timer {
    double due = 0;
    std::function<void()> fn;
    std::function<bool(double)> frames;
  };

  bool manual = false;
  double manualNow = 0;
  double base = 0;  // reading when the real timer was last (re)started
  QElapsedTimer elapsed;
  std::map<TimerId, Timer> timers;
  TimerId nextId = 1;
  std::unique_ptr<QTimer> driver;

  double now() const {
    if (manual) return manualNow;
    return base + (elapsed.isValid() ? elapsed.nsecsElapsed() * 1e-9 : 0.0);
  }

  // Keeps a Qt timer running in real-time mode while anything is scheduled.
  void updateDriver(Clock* clock) {
    bool wanted = !manual && !timers.empty() && QCoreApplication::instance();
    if (wanted && !driver) {
      driver = std::make_unique<QTimer>();
      driver->setTimerType(Qt::PreciseTimer);
      QObject::connect(driver.get(), &QTimer::timeout, [clock] { clock->tick(); });
    }
    if (!driver) return;
    if (wanted && !driver->isActive()) driver->start(16);
    if (!wanted && driver->isActive()) driver->stop();
  }

  // The earliest one-shot timer due at or before `limit`, or 0.
  TimerId nextDue(double limit) const {
    TimerId best = 0;
    double bestDue = 0;
    for (const auto& [id, t] : timers) {
      if (t.frames || t.due > limit) continue;
      if (best == 0 || t.due < bestDue) best = id, bestDue = t.due;
    }
    return best;
  }

  void runFrames(double t) {
    std::vector<TimerId> ids;
    for (const auto& [id, timer] : timers)
      if (timer.frames) ids.push_back(id);
    for (TimerId id : ids) {
      auto it = timers.find(id);
      if (it == timers.end()) continue;
      auto fn = it->second.frames;  // a copy: the callback may cancel itself
      if (!fn(t)) timers.erase(id);
    }
  }
};

Clock& Clock::shared() {
  static Clock* clock = new Clock();  // lives for the process; timers may outlive statics
  return *clock;
}

Clock::Clock() : d(new Impl) { d->elapsed.start(); }
Clock::~Clock() { delete d; }

double Clock::now() const { return d->now(); }

void Clock::setManual(bool manual) {
  if (manual == d->manual) return;
  double t = d->now();
  d->manual = manual;
  if (manual) {
    d->manualNow = t;
  } else {
    d->base = t;
    d->elapsed.restart();
  }
  d->updateDriver(this);
}

bool Clock::isManual() const { return d->manual; }

void Clock::advance(double seconds) {
  if (!d->manual || !(seconds >= 0)) return;
  double target = d->manualNow + seconds;
  // Sums of decimal steps miss exact due times by rounding; a nanosecond of slack absorbs it.
  while (TimerId id = d->nextDue(target + 1e-9)) {
    auto node = d->timers.extract(id);
    if (node.mapped().due > d->manualNow) d->manualNow = std::min(node.mapped().due, target);
    node.mapped().fn();
  }
  d->manualNow = target;
  d->runFrames(target);
}

Clock::TimerId Clock::schedule(double delay, std::function<void()> fn) {
  TimerId id = d->nextId++;
  d->timers[id] = Impl::Timer{d->now() + (delay > 0 ? delay : 0), std::move(fn), {}};
  d->updateDriver(this);
  return id;
}

Clock::TimerId Clock::scheduleFrames(std::function<bool(double now)> fn) {
  TimerId id = d->nextId++;
  d->timers[id] = Impl::Timer{0, {}, std::move(fn)};
  d->updateDriver(this);
  return id;
}

void Clock::cancel(TimerId id) {
  d->timers.erase(id);
  d->updateDriver(this);
}

bool Clock::hasPending() const { return !d->timers.empty(); }

void Clock::tick() {
  double t = d->now();
  // Only what is due now; timers scheduled by these calls wait for the next tick.
  std::vector<TimerId> due;
  for (const auto& [id, timer] : d->timers)
    if (!timer.frames && timer.due <= t) due.push_back(id);
  for (TimerId id : due) {
    auto node = d->timers.extract(id);
    if (!node.empty()) node.mapped().fn();
  }
  d->runFrames(t);
  d->updateDriver(this);
}

}  // namespace vx
