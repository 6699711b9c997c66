/*
 * Picks the model from the environment, then a string user setting, then the desktop default; a
 * variable set to empty text still wins.
 */
#include "Platform/Foundation/Device.h"

#include <cstdlib>

#include "Platform/Foundation/UserDefaults.h"

namespace vx {

std::string deviceMachineIdentifier() {
  if (const char* env = std::getenv(kDeviceModelEnvironmentVariable)) return env;
  UserDefaults& defaults = UserDefaults::standard();
  if (defaults.objectForKey(kDeviceModelDefaultsKey).isString())
    return defaults.stringForKey(kDeviceModelDefaultsKey);
  return kDesktopDeviceModel;
}

}  // namespace vx
