// Images by name from the application's resources, as the screens name them ("bt_highlight",
// "shadow_top.png"). Each name may exist in sets drawn at 1x ("name.png"), 2x, 3x and 4x
// ("name@3x.png"); the smallest set at or above the scale in use is taken (so nothing is blown
// up), else the largest below it. The search covers the bundle's resource folders (which
// include the folder of images generated at build time). Found images are cached by name and
// scale; a missing one gives nullptr.
#pragma once

#include <string>
#include <string_view>

#include "Platform/Graphics/Image.h"

namespace vx {

// At the screen scale.
ImageRef imageNamed(std::string_view name);
// At any scale (device pixels per point), as the painter asks when the window is enlarged.
ImageRef imageNamedAtScale(std::string_view name, float scale);
// The file imageNamed would load for `name` at `scale`, or empty.
std::string imagePathForName(std::string_view name, float scale);
// A sharper set of an image that imageNamed gave, when one exists for `scale`; else nullptr.
ImageRef sharperNamedImage(const Image& image, float scale);
void clearImageCache();

}  // namespace vx
