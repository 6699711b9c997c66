// The device model, the equivalent of the phone's hardware model string ("hw.machine").
//
// A desktop computer counts as "i386". The identifier can be chosen with the environment
// variable VERBALUX_DEVICE_MODEL or, when that is unset, the user setting
// "VerbaluxDeviceModel" (for trying the other pixel budgets).
#pragma once

#include <string>

namespace vx {

inline constexpr const char* kDeviceModelEnvironmentVariable = "VERBALUX_DEVICE_MODEL";
inline constexpr const char* kDeviceModelDefaultsKey = "VerbaluxDeviceModel";
inline constexpr const char* kDesktopDeviceModel = "i386";

std::string deviceMachineIdentifier();

}  // namespace vx
