/*
 * Tries the write and, when it fails, shows the defaults' last error in an alert; a static flag
 * shared by all callers remembers that it was shown.
 */
#include "Platform/UI/SettingsSaving.h"

#include <memory>

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertView.h"

namespace vx {

bool synchronizeOrTellUser(UserDefaults& defaults) {
  // One alert per run of failures: every slider step would otherwise raise another.
  static bool told = false;
  if (defaults.synchronize()) {
    told = false;
    return true;
  }
  if (!told) {
    told = true;
    // Trailing dots and newlines go, as the message adds its own: "disk full.\n" becomes ": disk
    // full."
    std::string why = defaults.lastError();
    while (!why.empty() && (why.back() == '.' || why.back() == '\n')) why.pop_back();
    std::make_shared<AlertView>("",
                                "Your settings could not be saved" +
                                    (why.empty() ? std::string(".") : ": " + why + ".") +
                                    " They will be saved with your next change.",
                                nullptr, "Ok")
        ->show();
  }
  return false;
}

}  // namespace vx
