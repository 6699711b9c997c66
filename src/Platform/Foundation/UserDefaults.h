// Per-user key-value settings, kept in one file.
//
// Reads and writes work on memory; synchronize() stores the whole set atomically (a failed
// write keeps the previous file). A value of a form that cannot be read counts as absent for
// its key alone; the other keys are used. A file that cannot be read or parsed at all leaves
// the settings empty and is described by loadProblem(); what happens to the file follows the
// process-wide policy: the application moves it aside once as "<file>.unreadable-<time>"
// (and tells the user), a tool leaves it alone and never writes over it.
// All members are safe to call from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Foundation/Value.h"

namespace vx {

class UserDefaults {
 public:
  // The application's settings, in paths::settingsFile(); loaded on first use.
  static UserDefaults& standard();

  // What a load does with a file that cannot be parsed. The default moves it aside.
  enum class UnreadableFilePolicy { moveAside, leaveAlone };
  // Process-wide; set it before the first use of standard().
  static void setUnreadableFilePolicy(UnreadableFilePolicy policy);
  static UnreadableFilePolicy unreadableFilePolicy();

  // Settings kept in the given file (tests, tools). Loads it now.
  explicit UserDefaults(std::string filePath);
  // Unsaved changes are stored on destruction.
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // Drops unsaved changes and loads the given file instead (lets tests point the standard
  // settings at a scratch file).
  void reopen(std::string filePath);
  std::string filePath() const;

  bool hasKey(const std::string& key) const;
  // Null when absent.
  Value objectForKey(const std::string& key) const;
  // Empty, 0, 0.0 or false when absent or of another type (numbers convert among themselves).
  std::string stringForKey(const std::string& key) const;
  std::int64_t integerForKey(const std::string& key) const;
  float floatForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;
  Value::Data dataForKey(const std::string& key) const;
  Value::Array arrayForKey(const std::string& key) const;
  Value::Dictionary dictionaryForKey(const std::string& key) const;

  // A Null value removes the key.
  void setObject(const std::string& key, Value value);
  void removeObjectForKey(const std::string& key);

  // Stores the settings now. False when the file could not be written (with a line on standard
  // error under the moveAside policy; lastError says why); the previous file is then unchanged
  // and the changes stay pending.
  [[nodiscard]] bool synchronize();
  // Why the last synchronize failed, empty after a success.
  std::string lastError() const;

  // One sentence for the user when the last load found a file it could not read (saying where
  // the file went, or that it was left as it is), else empty. The application shows it in an
  // alert; moving aside happens once, so the next start loads cleanly.
  std::string loadProblem() const;
  // True while a file that could not be read is left in place: synchronize then refuses to
  // write over it (false, lastError says why).
  bool isHoldingUnreadableFile() const;

 private:
  void loadLocked();
  void handleUnreadableLocked(const std::string& error);
  bool writeLocked();

  mutable std::mutex mutex_;
  std::string path_;
  Value::Dictionary values_;
  bool dirty_ = false;
  std::string lastError_;
  std::string loadProblem_;
  bool holdingUnreadable_ = false;
};

}  // namespace vx
