// Points the application's settings at scratch files, so tests never touch a user's settings.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"

namespace vx::testing {

// A scratch home for the whole test process, set before anything reads the settings.
// Removed when the process ends, after the settings have been written for the last time.
inline const std::string& scratchHome() {
  struct Home {
    std::string path;
    Home() {
      path = (std::filesystem::temp_directory_path() / "verbalux-test-XXXXXX").string();
      if (!mkdtemp(path.data())) ADD_FAILURE() << "no scratch directory";
      setenv(vx::paths::kHomeEnvironmentVariable, path.c_str(), 1);
    }
    ~Home() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Home home;
  return home.path;
}

// Each test starts on an empty settings file of its own.
class ScratchSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    file_ = scratchHome() + "/settings-" + std::to_string(::getpid()) + "-" +
            std::to_string(++counter) + ".json";
    std::filesystem::remove(file_);
    defaults().reopen(file_);
  }
  void TearDown() override { std::filesystem::remove(file_); }

  static vx::UserDefaults& defaults() { return vx::UserDefaults::standard(); }
  // What a later process would read from the file.
  vx::Value storedValue(const std::string& key) const {
    return vx::UserDefaults(file_).objectForKey(key);
  }

  std::string file_;
};

// While it lives, every file write fails as on a full disk (and says so on standard error,
// which it swallows).
class FullDisk {
 public:
  FullDisk()
      : ops_({[](int, const void*, std::size_t) {
                errno = ENOSPC;
                return -1L;
              },
              {}}) {
    ::testing::internal::CaptureStderr();
  }
  ~FullDisk() { ::testing::internal::GetCapturedStderr(); }

 private:
  vx::ScopedFileWriteOps ops_;
};

}  // namespace vx::testing
