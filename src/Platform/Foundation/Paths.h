// Where the application keeps its files.
//
// By default the XDG places: settings in $XDG_CONFIG_HOME/verbalux, caches in
// $XDG_CACHE_HOME/verbalux, the photo library in the user's pictures folder. When the
// environment variable VERBALUX_HOME is set, all three move below it (settings/, caches/,
// pictures/), so tests and parallel runs never touch a user's files. Directories are created on
// request.
#pragma once

#include <string>

namespace vx::paths {

inline constexpr const char* kHomeEnvironmentVariable = "VERBALUX_HOME";

// The value of VERBALUX_HOME, empty when unset.
std::string homeOverride();
std::string settingsDirectory();
// The user settings file (UserDefaults::standard()).
std::string settingsFile();
// The per-user cache folder ("org.jpg" lives here).
std::string cachesDirectory();
// The photo library: pictures are saved here and the picker opens here.
std::string picturesDirectory();
// dir + "/" + name, without doubling the slash.
std::string join(const std::string& dir, const std::string& name);

}  // namespace vx::paths
