// Per-user key-value settings, kept in one file.
//
// Reads and writes work on memory; synchronize() stores the whole set atomically (a failed
// write keeps the previous file). A file that cannot be read or parsed is reported once on
// standard error, moved aside as "<file>.unreadable-<time>" and the settings start empty.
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

  // Stores the settings now. False (with a line on standard error) when the file could not be
  // written; the previous file is then unchanged and the changes stay pending.
  [[nodiscard]] bool synchronize();
  // Why the last synchronize failed, empty after a success.
  std::string lastError() const;

 private:
  void loadLocked();
  bool writeLocked();

  mutable std::mutex mutex_;
  std::string path_;
  Value::Dictionary values_;
  bool dirty_ = false;
  std::string lastError_;
};

}  // namespace vx
