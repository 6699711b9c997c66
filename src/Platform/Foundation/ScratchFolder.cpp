#include "Platform/Foundation/ScratchFolder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/ScratchCleanup.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

// $XDG_RUNTIME_DIR only when it is a folder of ours that nobody else can enter.
bool usableRuntimeDir(const char* dir) {
  if (!dir || dir[0] != '/') return false;
  struct stat st {};
  if (::stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// PREFIX-PID-RANDOM of a process that has ended.
bool isStale(const std::string& name, const std::string& prefix) {
  if (name.rfind(prefix + "-", 0) != 0) return false;
  const char* digits = name.c_str() + prefix.size() + 1;
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void removeStale(const std::string& base, const std::string& prefix) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(base, ec)) {
    const std::string name = entry.path().filename().string();
    if (!isStale(name, prefix)) continue;
    struct stat st {};
    // Only our own folders: never follow a link or touch another user's files.
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    if (st.st_uid != ::getuid()) continue;
    fs::remove_all(entry.path(), ec);
  }
}

}  // namespace

std::string ScratchFolder::baseDirectory() {
  if (paths::homeOverride().empty() && usableRuntimeDir(std::getenv("XDG_RUNTIME_DIR"))) {
    return std::getenv("XDG_RUNTIME_DIR");
  }
  return paths::cachesDirectory();
}

std::unique_ptr<ScratchFolder> ScratchFolder::create(const std::string& prefix,
                                                     std::string* error) {
  const std::string base = baseDirectory();
  removeStale(base, prefix);
  std::random_device random;
  int err = EEXIST;
  const std::string stem = paths::join(base, prefix + "-" + std::to_string(::getpid()) + "-");
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Registered before it exists, so that no moment leaves the folder behind on a stop signal.
    std::unique_ptr<ScratchFolder> folder(new ScratchFolder(stem + std::to_string(random())));
    if (::mkdir(folder->path_.c_str(), 0700) == 0) {
      ::chmod(folder->path_.c_str(), 0700);  // whatever the umask
      return folder;
    }
    err = errno;
    folder->path_.clear();  // not ours: nothing to remove
    if (err != EEXIST) break;
  }
  if (error) *error = "could not create a private folder in " + base + ": " + std::strerror(err);
  return nullptr;
}

ScratchFolder::ScratchFolder(std::string path)
    : path_(std::move(path)), folderSlot_(registerScratchPath(path_)) {}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
  for (int slot : fileSlots_) unregisterScratchPath(slot);
  unregisterScratchPath(folderSlot_);
}

std::string ScratchFolder::fileNamed(const std::string& name) {
  const std::string file = paths::join(path_, name);
  fileSlots_.push_back(registerScratchPath(file));
  // The temporary file of an atomic write beside it is registered by the write itself.
  return file;
}

}  // namespace vx
