// Work queues: one high-priority concurrent background queue and hand-over to the main thread.
//
// The main thread is the thread that runs main(). Work handed to it runs when the main thread
// is in a Qt event loop (QCoreApplication::exec, processEvents) or in runMainLoopUntil, so
// headless programs without a window can use these queues too.
#pragma once

#include <functional>

namespace vx {

using Work = std::function<void()>;

// Runs work on the high-priority global background queue (a pool of worker threads).
void dispatchAsyncBackground(Work work);
// Runs work on the main thread and waits for it; runs it at once when called on the main thread.
void dispatchSyncMain(Work work);
// Queues work for the main thread and returns at once.
void dispatchAsyncMain(Work work);

bool isMainThread();

// On the main thread: runs queued main-thread work and Qt events until condition() is true or
// timeoutSeconds pass. Returns the last value of condition().
bool runMainLoopUntil(const std::function<bool()>& condition, double timeoutSeconds = 30.0);
// Runs the main-thread work queued so far (one pass), without waiting.
void drainMainQueue();

}  // namespace vx
