// Images by name from the application's resources, as the screens name them ("bt_highlight",
// "shadow_top.png"). The 2x file "name@2x.png" is taken on a scale-2 screen when it exists
// (an image of scale 2), else "name.png" (scale 1); on a scale-1 screen the other way round.
// The search covers the bundle's resource folders (which include the folder of images
// generated at build time). Found images are cached by name; a missing one gives nullptr.
#pragma once

#include <string>
#include <string_view>

#include "Platform/Graphics/Image.h"

namespace vx {

ImageRef imageNamed(std::string_view name);
// The file imageNamed would load for `name` at `scale`, or empty.
std::string imagePathForName(std::string_view name, float scale);
void clearImageCache();

}  // namespace vx
