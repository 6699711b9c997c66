/*
 * Finds resource files in a list of candidate directories and keeps a small table of static
 * settings. pathForResource builds the file name and asks resourceDirectories for the places to
 * try. One mutex guards the settings and the override, the only state that changes after
 * construction.
 */
#include "Platform/Foundation/Bundle.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Paths.h"

#ifndef VX_PROJECT_VERSION
#define VX_PROJECT_VERSION "1.0.0"
#endif

namespace vx {

namespace {

std::mutex& bundleMutex() {
  static std::mutex m;
  return m;
}

// Linux links /proc/self/exe to the running program; if the link cannot be read the result is
// empty and both places relative to it are skipped.
std::string executableDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

bool isDirectory(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && std::filesystem::is_directory(dir, ec);
}

}  // namespace

Bundle& Bundle::main() {
  static Bundle bundle;
  return bundle;
}

Bundle::Bundle() {
  info_["CFBundleVersion"] = Value(VX_PROJECT_VERSION);
  info_["JtPresetDataId"] = Value("VX");
  info_["JtPresetDataVersion"] = Value("1.0");
  info_["JtPresetDataClass"] = Value("VerbaluxPreset");
}

std::vector<std::string> Bundle::resourceDirectories() const {
  std::vector<std::string> candidates;
  {
    // The lock covers only the override, not the file system checks below. An override is returned
    // alone and unchecked, so a wrong one finds nothing instead of falling back.
    std::lock_guard lock(bundleMutex());
    if (!override_.empty()) return {override_};
  }
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv(kResourcesEnvironmentVariable); env && *env)
    candidates.push_back(env);
  std::string exeDir = executableDirectory();
  if (!exeDir.empty()) {
    candidates.push_back(paths::join(exeDir, "Resources"));
    candidates.push_back(paths::join(exeDir, "../share/verbalux/Resources"));
  }
#ifdef VX_BUILD_RESOURCES_DIR
  candidates.push_back(VX_BUILD_RESOURCES_DIR);
#endif
#ifdef VX_SOURCE_RESOURCES_DIR
  candidates.push_back(VX_SOURCE_RESOURCES_DIR);
#endif
  std::vector<std::string> dirs;
  for (auto& c : candidates)
    if (isDirectory(c)) dirs.push_back(std::filesystem::path(c).lexically_normal().string());
  return dirs;
}

std::string Bundle::pathForResource(const std::string& name, const std::string& type) const {
  if (name.empty()) return {};
  std::string file = name;
  if (!type.empty()) {
    // "icon" with type "png" or ".png" gives "icon.png", and "icon.png" stays as it is. The
    // comparison is case-sensitive, so "icon.PNG" becomes "icon.PNG.png".
    std::string suffix = type[0] == '.' ? type : "." + type;
    if (file.size() < suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      file += suffix;
  }
  // The list is built anew on each call, so a changed override or a newly created directory counts
  // at once.
  for (const std::string& dir : resourceDirectories()) {
    std::string path = paths::join(dir, file);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

Value Bundle::objectForInfoDictionaryKey(const std::string& key) const {
  std::lock_guard lock(bundleMutex());
  auto it = info_.find(key);
  // Returned by value, so the result stays valid after the lock is released; an unknown key gives
  // a default Value.
  return it == info_.end() ? Value() : it->second;
}

std::string Bundle::infoString(const std::string& key) const {
  return objectForInfoDictionaryKey(key).toString();
}

Value::Dictionary Bundle::infoDictionary() const {
  std::lock_guard lock(bundleMutex());
  return info_;
}

void Bundle::setInfoValue(const std::string& key, Value value) {
  std::lock_guard lock(bundleMutex());
  // A null value removes the key.
  if (value.isNull())
    info_.erase(key);
  else
    info_[key] = std::move(value);
}

void Bundle::setResourceDirectoryOverride(const std::string& dir) {
  std::lock_guard lock(bundleMutex());
  override_ = dir;
}

}  // namespace vx
