/*
 * Copies the user's settings file into a scratch folder and points the shared UserDefaults at the
 * copy. An empty path_ marks a failed setup, and the destructor then leaves UserDefaults alone.
 */
#include "PrivateSettings.h"

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"

namespace vx::render_tool {

PrivateSettings::PrivateSettings(std::string* error) {
  folder_ = ScratchFolder::create("verbalux-render", error);
  if (!folder_) return;
  path_ = folder_->fileNamed("settings.json");
  // When the settings file cannot be read nothing is copied, and the store is opened on a path
  // this code has not written.
  if (auto bytes = readFile(paths::settingsFile())) {
    std::string writeError;
    if (!writeFileAtomically(path_, *bytes, &writeError)) {
      *error = "could not make a private copy of the settings: " + writeError;
      folder_.reset();
      path_.clear();
      return;
    }
  }
  UserDefaults::standard().reopen(path_);
}

PrivateSettings::~PrivateSettings() {
  if (path_.empty()) return;
  UserDefaults::standard().reopen(path_);  // drops pending changes: nothing left to store
}

}  // namespace vx::render_tool
