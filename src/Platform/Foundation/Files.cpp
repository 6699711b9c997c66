#include "Platform/Foundation/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>

#include "Platform/Foundation/ScratchCleanup.h"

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

// Six characters for a temporary name, different in every call and process.
std::string randomSuffix() {
  static std::atomic<unsigned> counter{0};
  static const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  unsigned v = device() ^ (static_cast<unsigned>(::getpid()) << 8) ^ counter++;
  std::string out(6, 'x');
  for (char& c : out) {
    c = letters[v % 62];
    v = v / 62 + device();
  }
  return out;
}

// A replaced file keeps its mode; a new one is private in a private folder (scratch copies of
// the user's settings) and readable by others elsewhere, as pictures and settings are.
mode_t modeFor(const std::string& path, const std::string& dir) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  if (::stat(dir.c_str(), &st) == 0 && (st.st_mode & 077) == 0) return 0600;
  return 0644;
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

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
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
    return false;
  }
  // The temporary name is registered for removal on a stop signal before the file exists, so
  // no moment leaves it behind.
  std::string tmp;
  int slot = -1;
  struct Unregister {
    int& slot;
    ~Unregister() { unregisterScratchPath(slot); }
  } unregister{slot};
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    unregisterScratchPath(slot);
    tmp = path + ".tmp-" + randomSuffix();
    slot = registerScratchPath(tmp);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    setError(error, "Could not create a temporary file beside " + path, errno);
    return false;
  }
  auto fail = [&](const std::string& what, int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    setError(error, what + " " + path, err);
    return false;
  };
  ::fchmod(fd, modeFor(path, dir));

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
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    setError(error, "Could not replace " + path, err);
    return false;
  }
  // Make the rename itself durable; a failure here leaves the new file in place.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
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

namespace vx {

namespace {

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

bool writeNewFileAtomically(const std::string& path, const void* data, std::size_t size,
                            std::string* error, bool* exists) {
  if (exists) *exists = false;
  if (fileExists(path)) {
    if (exists) *exists = true;
    setError(error, "Could not create " + path, EEXIST);
    return false;
  }
  // The whole file is first written, checked and synced under a hidden name of its own, then
  // given its name only if that is still free.
  const std::string dir = parentOf(path);
  if (!makeDirectories(dir)) {
    setError(error, "Could not create the folder " + dir, errno);
    return false;
  }
  std::string staging = (std::filesystem::path(dir) / ".new-XXXXXX").string();
  int fd = ::mkstemp(staging.data());
  if (fd < 0) {
    setError(error, "Could not create a temporary file beside " + path, errno);
    return false;
  }
  ::close(fd);
  std::string why;
  if (!writeFileAtomically(staging, data, size, &why)) {
    ::unlink(staging.c_str());
    if (error) *error = why;
    return false;
  }
  if (renameNoReplace(staging, path) != 0) {
    int err = errno;
    ::unlink(staging.c_str());
    if (exists) *exists = err == EEXIST;
    setError(error, "Could not create " + path, err);
    return false;
  }
  if (error) error->clear();
  return true;
}

}  // namespace vx
