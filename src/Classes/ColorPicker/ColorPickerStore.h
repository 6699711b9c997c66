// How the colour picker keeps colours in the settings: a colour is the dictionary of its hue,
// saturation and brightness. Anything else (a missing component, a value outside 0 to 1, not a
// number) is no colour.
#pragma once

#include <optional>

#include "JTCore/JtColorHsb.h"
#include "Platform/Foundation/Value.h"

namespace vx {

Value ColorPickerStoreValue(JtColorHsb color);
std::optional<JtColorHsb> ColorPickerStoreColor(const Value& value);

}  // namespace vx
