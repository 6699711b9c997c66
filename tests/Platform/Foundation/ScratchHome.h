// Test helpers: a scratch VERBALUX_HOME for the whole test program, set before any test runs,
// so no test reads or writes a user's settings, caches or pictures; and scratch folders.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace vxtest {

inline std::string makeScratchDir(const char* tag = "vx-test") {
  std::string pattern = (std::filesystem::temp_directory_path() / tag).string() + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// Removed when the process ends, after the settings (made later, so destroyed earlier) have
// been written for the last time.
inline const std::string& scratchHome() {
  struct Home {
    std::string path = makeScratchDir("vx-home");
    Home() { setenv("VERBALUX_HOME", path.c_str(), 1); }
    ~Home() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Home home;
  return home.path;
}

// A folder removed when the test ends.
struct ScratchDir {
  std::string path = makeScratchDir();
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return path + "/" + name; }
};

namespace {
[[maybe_unused]] const std::string& kScratchHomeSet = scratchHome();
}

}  // namespace vxtest
