// A private folder for a process's temporary files: mode 0700 under $XDG_RUNTIME_DIR (or the
// caches folder when that is not usable or VERBALUX_HOME is set), named PREFIX-PID-RANDOM,
// removed with its files when the object goes and on SIGINT, SIGTERM and SIGHUP once
// installScratchCleanupOnSignals has run. Creating one first removes the folders of the same
// prefix left by processes that no longer run (a crash, a kill -9).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vx {

class ScratchFolder {
 public:
  // Null with error set when no folder could be made.
  static std::unique_ptr<ScratchFolder> create(const std::string& prefix, std::string* error);
  // The folder the scratch folders are made in.
  static std::string baseDirectory();

  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // The path of a file in the folder, registered for removal on a signal. writeFileAtomically
  // creates new files in an owner-only folder with mode 0600.
  std::string fileNamed(const std::string& name);

 private:
  explicit ScratchFolder(std::string path);

  std::string path_;
  int folderSlot_ = -1;
  std::vector<int> fileSlots_;
};

}  // namespace vx
