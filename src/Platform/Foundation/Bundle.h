// The application's resources and static settings.
//
// Resources are looked up, in order, in: the directory named by VERBALUX_RESOURCES (when set),
// "Resources" next to the executable, "../share/verbalux/Resources" from the executable (an
// installed tree), the build tree's "Resources" (files generated at build time) and the source
// tree's "Resources". The first directory holding the file wins.
#pragma once

#include <string>
#include <vector>

#include "Platform/Foundation/Value.h"

namespace vx {

inline constexpr const char* kResourcesEnvironmentVariable = "VERBALUX_RESOURCES";

class Bundle {
 public:
  static Bundle& main();

  // The directories searched, in order (only those that exist).
  std::vector<std::string> resourceDirectories() const;
  // Full path of resource "name.type" (type may be empty or already part of name); empty when
  // no directory holds it.
  std::string pathForResource(const std::string& name, const std::string& type = {}) const;

  // Static settings: "CFBundleVersion" (the project version), "JtPresetDataId" ("VX"),
  // "JtPresetDataVersion" ("1.0"), "JtPresetDataClass" ("VerbaluxPreset").
  Value objectForInfoDictionaryKey(const std::string& key) const;
  std::string infoString(const std::string& key) const;
  Value::Dictionary infoDictionary() const;
  // Replaces one static setting for this process (tests of version upgrades).
  void setInfoValue(const std::string& key, Value value);

  // Searches only this directory from now on (tests); empty restores the default search.
  void setResourceDirectoryOverride(const std::string& dir);

 private:
  Bundle();
  Value::Dictionary info_;
  std::string override_;
};

}  // namespace vx
