/*
 * Runs closures either on worker threads or on the main thread. Main-thread work collects in one
 * locked deque; posting to it signals a condition variable and also queues a call on the Qt
 * application, so both runMainLoopUntil and a running Qt event loop end up in drainMainQueue.
 * Background work goes through a separate deque whose items start in order but may run side by
 * side. Both queues live on the heap and are never freed, so threads still posting at exit find
 * them there.
 */
#include "Platform/Foundation/WorkQueue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace vx {

namespace {

// Static initialisation runs on the thread that runs main().
const std::thread::id gMainThreadId = std::this_thread::get_id();

struct MainQueue {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<Work> work;
};

MainQueue& mainQueue() {
  static MainQueue* queue = new MainQueue;  // outlives every thread that may still post
  return *queue;
}

// A fixed pool of worker threads; never destroyed, so work still running at exit is not joined.
class BackgroundPool {
 public:
  BackgroundPool() {
    // hardware_concurrency() may return 0 when the count is unknown; the pool then still gets 2
    // workers, while 8 reported threads give 8.
    unsigned n = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i) std::thread([this] { run(); }).detach();
  }
  void submit(Work work) {
    {
      std::lock_guard lock(mutex_);
      work_.push_back(std::move(work));
    }
    arrived_.notify_one();
  }

 private:
  void run() {
    for (;;) {
      Work work;
      {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [this] { return !work_.empty(); });
        work = std::move(work_.front());
        work_.pop_front();
      }
      // Runs with the mutex released, so other workers can take items meanwhile and work may
      // itself call submit().
      work();
    }
  }
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Work> work_;
};

BackgroundPool& backgroundPool() {
  static BackgroundPool* pool = new BackgroundPool;
  return *pool;
}

// Lets a running Qt event loop pick up main-thread work too.
void wakeQtLoop() {
  // Before the application object exists there is no loop to wake; the work stays in the deque
  // until the startup hook looks at it.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app, [] { drainMainQueue(); }, Qt::QueuedConnection);
}

// Work queued before the application object existed runs once its event loop starts.
void drainWhenTheApplicationStarts() {
  bool pending;
  {
    MainQueue& q = mainQueue();
    std::lock_guard lock(q.mutex);
    pending = !q.work.empty();
  }
  if (pending) wakeQtLoop();
}
Q_COREAPP_STARTUP_FUNCTION(drainWhenTheApplicationStarts)

}  // namespace

bool isMainThread() { return std::this_thread::get_id() == gMainThreadId; }

void dispatchAsyncBackground(Work work) {
  if (work) backgroundPool().submit(std::move(work));
}

void dispatchAsyncMain(Work work) {
  if (!work) return;
  MainQueue& q = mainQueue();
  {
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(work));
  }
  q.arrived.notify_all();
  wakeQtLoop();
}

void dispatchSyncMain(Work work) {
  if (!work) return;
  // Waiting here would block the very thread that has to drain the queue.
  if (isMainThread()) {
    work();
    return;
  }
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  // Capturing work by reference is enough, since the caller stays in wait() until it has run.
  dispatchAsyncMain([&work, &done] {
    work();
    done.set_value();
  });
  finished.wait();
}

void drainMainQueue() {
  if (!isMainThread()) return;
  MainQueue& q = mainQueue();
  std::deque<Work> batch;
  {
    std::lock_guard lock(q.mutex);
    // Swapping lets the batch run unlocked, so work may post more without deadlock; what it posts
    // waits for the next pass.
    batch.swap(q.work);
  }
  for (Work& w : batch) w();
}

bool runMainLoopUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  // A negative timeout counts as 0, which still gives one pass over the queue and a test of the
  // condition.
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
  for (;;) {
    drainMainQueue();
    if (isMainThread() && QCoreApplication::instance())
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (condition()) return true;
    if (Clock::now() >= deadline) return condition();
    MainQueue& q = mainQueue();
    std::unique_lock lock(q.mutex);
    // Sleeps 2 ms at most, because neither Qt events nor a change in the condition signals
    // arrived.
    q.arrived.wait_for(lock, std::chrono::milliseconds(2), [&q] { return !q.work.empty(); });
  }
}

}  // namespace vx
