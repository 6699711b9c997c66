// Factory of the application's small interface pieces: labels, text drawn as icons, icons
// coloured from alpha masks with a one-pixel shadow, and colour swatches. Sizes are points of
// the 320 x 480 screen; mainScreenScale maps them to device pixels.
#pragma once

#include <memory>
#include <string>

#include "JTCore/JtColorHsb.h"
#include "Platform/Foundation/Geometry.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Label.h"

namespace vx {

class ColorSelector;

class JtGui {
 public:
  // The main screen's scale factor, 1 or 2.
  static float mainScreenScale();

  // A clear label sized exactly to its text, at (0, 0), with a text shadow moved vertically by
  // shadowOffset points.
  static std::shared_ptr<vx::Label> labelWithText(const std::string& text, const vx::Font& font,
                                                  vx::Color color, float shadowOffset,
                                                  vx::Color shadowColor);
  // That label drawn into a transparent image of its size at the screen scale.
  static vx::ImageRef iconWithText(const std::string& text, const vx::Font& font, vx::Color color,
                                   float shadowOffset, vx::Color shadowColor);
  // The mask's shape filled with `color` over a copy in `shadowColor` moved down by
  // shadowOffset points (up when negative). The image grows by the shadow's reach, rounded up
  // to whole points; an offset of 0 gives the icon alone.
  static vx::ImageRef iconWithAlphaMask(const vx::Image& mask, vx::Color color, float shadowOffset,
                                        vx::Color shadowColor);

  // A swatch with the overlay and highlight images of the application's look.
  static std::shared_ptr<ColorSelector> colorSelectorWithFrame(vx::Rect frame, JtColorHsb colorHsb);
};

}  // namespace vx
