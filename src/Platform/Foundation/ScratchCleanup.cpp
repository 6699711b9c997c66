/*
 * Records scratch paths and child pids in fixed global tables that a signal handler can walk
 * without locking. Registering claims a free slot by compare-exchange and returns its index, which
 * the caller hands back to free it. On a stop signal the handler signals the children, removes the
 * paths that are ready, then lets the default action end the process.
 */
#include "Platform/Foundation/ScratchCleanup.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace vx {

namespace {

// Fixed tables, so that the handler reads them without allocating or locking.
constexpr int kPathSlots = 64;
constexpr int kPathLength = 4096;
constexpr int kChildSlots = 1024;

// A slot goes from kFree to kFilling to kReady. The handler acts on kReady alone, so it does not
// read a path that is still being copied.
enum SlotState : int { kFree = 0, kFilling = 1, kReady = 2 };

struct PathSlot {
  std::atomic<int> state{kFree};
  char path[kPathLength];
};

PathSlot gPaths[kPathSlots];
std::atomic<pid_t> gChildren[kChildSlots];

void removeRegisteredPaths() {
  // Files first, then the folders that are empty once their files are gone.
  for (PathSlot& slot : gPaths) {
    if (slot.state.load() == kReady) ::unlink(slot.path);
  }
  // Walking backwards removes a nested folder before its parent when the parent holds the lower
  // slot. rmdir refuses files and folders that are not empty.
  for (int i = kPathSlots - 1; i >= 0; --i) {
    if (gPaths[i].state.load() == kReady) ::rmdir(gPaths[i].path);
  }
}

void onStopSignal(int sig) {
  const int savedErrno = errno;
  for (std::atomic<pid_t>& child : gChildren) {
    const pid_t pid = child.load();
    // Zero marks a free slot, and kill with 0 or a negative pid would address a whole group of
    // processes.
    if (pid > 0) ::kill(pid, sig);
  }
  removeRegisteredPaths();
  // End as the signal would have ended the process, so the parent sees the real cause.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  // The raised signal stays blocked until the handler returns, so this line still runs before the
  // process ends.
  errno = savedErrno;
}

}  // namespace

void installScratchCleanupOnSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // Blocks all three signals during the handler, so a second one cannot interrupt the cleanup.
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sa.sa_mask, sig);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  });
}

int registerScratchPath(const std::string& path) {
  // The copy includes the final NUL, so 4095 bytes fit and 4096 do not.
  if (path.empty() || path.size() >= static_cast<size_t>(kPathLength)) return -1;
  for (int i = 0; i < kPathSlots; ++i) {
    int expected = kFree;
    if (!gPaths[i].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(gPaths[i].path, path.c_str(), path.size() + 1);
    gPaths[i].state.store(kReady);
    return i;
  }
  return -1;
}

void unregisterScratchPath(int slot) {
  if (slot >= 0 && slot < kPathSlots) gPaths[slot].state.store(kFree);
}

int registerChildProcess(pid_t pid) {
  for (int i = 0; i < kChildSlots; ++i) {
    pid_t expected = 0;
    if (gChildren[i].compare_exchange_strong(expected, pid)) return i;
  }
  return -1;
}

void unregisterChildProcess(int slot) {
  if (slot >= 0 && slot < kChildSlots) gChildren[slot].store(0);
}

}  // namespace vx
