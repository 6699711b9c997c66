// Removal of scratch files when the process is stopped by SIGINT, SIGTERM or SIGHUP.
//
// Paths registered here (files first, then the folders that hold them) are removed by the
// signal handler before the process ends as the signal would end it, so a Ctrl-C or a kill
// leaves no private copy and no half-written temporary file behind. Child processes registered
// here get the same signal first. Registration is lock-free and safe from any thread; without
// installScratchCleanupOnSignals the registry is kept but nothing is removed on a signal.
#pragma once

#include <sys/types.h>

#include <string>

namespace vx {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP (once; later calls do nothing).
void installScratchCleanupOnSignals();

// Registers a file or folder for removal on those signals; returns its slot, or -1 when the
// registry is full or the path too long (the path is then not removed on a signal).
int registerScratchPath(const std::string& path);
// Forgets a slot of registerScratchPath (-1 is ignored).
void unregisterScratchPath(int slot);

// A child process to pass the signal on to; returns its slot, or -1.
int registerChildProcess(pid_t pid);
void unregisterChildProcess(int slot);

// Keeps a path registered for its lifetime.
class ScopedScratchPath {
 public:
  explicit ScopedScratchPath(const std::string& path) : slot_(registerScratchPath(path)) {}
  ~ScopedScratchPath() { unregisterScratchPath(slot_); }
  ScopedScratchPath(const ScopedScratchPath&) = delete;
  ScopedScratchPath& operator=(const ScopedScratchPath&) = delete;

 private:
  int slot_;
};

}  // namespace vx
