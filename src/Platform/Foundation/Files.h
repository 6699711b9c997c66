// File access with atomic replacement.
//
// writeFileAtomically writes a temporary file beside the target, checks the byte count of every
// write, flushes and syncs it, then renames it over the target. When any step fails the
// temporary file is removed and the old target is left exactly as it was; a stop by SIGINT,
// SIGTERM or SIGHUP removes it as well once installScratchCleanupOnSignals has run. A replaced
// file keeps its mode; a new one gets 0600 in an owner-only folder and 0644 elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

using Bytes = std::vector<std::uint8_t>;

// error (optional) receives a message naming the file and the failed step.
[[nodiscard]] bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                                       std::string* error = nullptr);
[[nodiscard]] inline bool writeFileAtomically(const std::string& path, const Bytes& bytes,
                                              std::string* error = nullptr) {
  return writeFileAtomically(path, bytes.data(), bytes.size(), error);
}
[[nodiscard]] inline bool writeFileAtomically(const std::string& path, std::string_view text,
                                              std::string* error = nullptr) {
  return writeFileAtomically(path, text.data(), text.size(), error);
}

// As writeFileAtomically, but never replaces a file: when path exists nothing is written,
// false is returned and exists (optional) is set.
bool writeNewFileAtomically(const std::string& path, const void* data, std::size_t size,
                            std::string* error = nullptr, bool* exists = nullptr);

// The whole file, or nothing (error set) when it cannot be read.
std::optional<Bytes> readFile(const std::string& path, std::string* error = nullptr);
bool fileExists(const std::string& path);
// True when the file is gone afterwards (also when it never existed).
bool removeFile(const std::string& path);
// Creates the directory and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& path);

// The system calls behind writeFileAtomically, replaceable so that tests can simulate a full
// disk or a failing sync. write returns the number of bytes written or -1, like ::write.
struct FileWriteOps {
  std::function<long(int fd, const void* data, std::size_t size)> write;
  std::function<int(int fd)> sync;
};

// Installs ops for its lifetime (process-wide); empty members keep the real call.
class ScopedFileWriteOps {
 public:
  explicit ScopedFileWriteOps(FileWriteOps ops);
  ~ScopedFileWriteOps();
  ScopedFileWriteOps(const ScopedFileWriteOps&) = delete;
  ScopedFileWriteOps& operator=(const ScopedFileWriteOps&) = delete;

 private:
  FileWriteOps previous_;
};

}  // namespace vx
