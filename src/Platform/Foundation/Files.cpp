#include "Platform/Foundation/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace vx {

namespace {

std::mutex& opsMutex() {
  static std::mutex m;
  return m;
}
FileWriteOps& currentOps() {
  static FileWriteOps ops;
  return ops;
}

long realWrite(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int realSync(int fd) { return ::fsync(fd); }

void setError(std::string* error, const std::string& what, int err) {
  if (!error) return;
  *error = what;
  if (err) *error += std::string(": ") + std::strerror(err);
}

std::string parentOf(const std::string& path) {
  std::filesystem::path p(path);
  std::string parent = p.parent_path().string();
  return parent.empty() ? "." : parent;
}

}  // namespace

ScopedFileWriteOps::ScopedFileWriteOps(FileWriteOps ops) {
  std::lock_guard lock(opsMutex());
  previous_ = currentOps();
  currentOps() = std::move(ops);
}

ScopedFileWriteOps::~ScopedFileWriteOps() {
  std::lock_guard lock(opsMutex());
  currentOps() = std::move(previous_);
}

namespace {

// Writes data to a new temporary file beside path, checking every write's byte count, and
// syncs it. Returns the temporary file's name, or empty (error set, nothing left behind).
std::string writeTemporaryBeside(const std::string& path, const void* data, std::size_t size,
                                 std::string* error) {
  FileWriteOps ops;
  {
    std::lock_guard lock(opsMutex());
    ops = currentOps();
  }
  if (!ops.write) ops.write = realWrite;
  if (!ops.sync) ops.sync = realSync;

  const std::string dir = parentOf(path);
  if (!makeDirectories(dir)) {
    setError(error, "Could not create the folder " + dir, errno);
    return {};
  }
  std::string tmp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    setError(error, "Could not create a temporary file beside " + path, errno);
    return {};
  }
  auto fail = [&](const std::string& what, int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    setError(error, what + " " + path, err);
    return std::string();
  };
  ::fchmod(fd, 0644);

  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t left = size;
  while (left > 0) {
    errno = 0;
    long n = ops.write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A short count is legal, but zero progress means the disk is full.
    if (n <= 0 || static_cast<std::size_t>(n) > left)
      return fail("Could not write", n == 0 ? ENOSPC : errno);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  errno = 0;
  if (ops.sync(fd) != 0) return fail("Could not save", errno ? errno : EIO);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    setError(error, "Could not save " + path, err);
    return {};
  }
  return tmp;
}

// Makes the rename itself durable; a failure here leaves the new file in place.
void syncDirectoryOf(const std::string& path) {
  int dfd = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// rename without replacing; file systems without RENAME_NOREPLACE get a hard link instead,
// which fails just the same when the target exists.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* error) {
  const std::string tmp = writeTemporaryBeside(path, data, size, error);
  if (tmp.empty()) return false;
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    setError(error, "Could not replace " + path, err);
    return false;
  }
  syncDirectoryOf(path);
  if (error) error->clear();
  return true;
}

bool writeNewFileAtomically(const std::string& path, const void* data, std::size_t size,
                            std::string* error, bool* exists) {
  if (exists) *exists = false;
  const std::string tmp = writeTemporaryBeside(path, data, size, error);
  if (tmp.empty()) return false;
  if (renameNoReplace(tmp, path) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    if (exists) *exists = err == EEXIST;
    setError(error, "Could not create " + path, err);
    return false;
  }
  syncDirectoryOf(path);
  if (error) error->clear();
  return true;
}

std::optional<Bytes> readFile(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    setError(error, "Could not open " + path, errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = errno;
    ::close(fd);
    setError(error, "Not a readable file: " + path, S_ISDIR(st.st_mode) ? EISDIR : err);
    return std::nullopt;
  }
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      setError(error, "Could not read " + path, err);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  if (error) error->clear();
  return bytes;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

bool makeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

}  // namespace vx
