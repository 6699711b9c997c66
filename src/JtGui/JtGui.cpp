#include "JtGui/JtGui.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "JtGui/ColorSelector.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/Screen.h"

namespace vx {

namespace {

// A transparent canvas of `size` points at `scale`, large enough for fractional sizes.
vx::Painter canvas(vx::Size size, float scale) {
  return vx::Painter(static_cast<int>(std::ceil(size.w * scale - 1e-3f)),
                     static_cast<int>(std::ceil(size.h * scale - 1e-3f)), scale);
}

// The same pixels in a fresh image. Masks read from "@2x" files arrive with a device pixel
// ratio from the toolkit's image reader that the mask fill draws at half size; a plain copy
// draws the same from every file.
vx::ImageRef plainCopy(const vx::Image& image) {
  const int w = image.pixelWidth(), h = image.pixelHeight();
  std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) pixels[static_cast<std::size_t>(y) * w + x] = image.pixel(x, y);
  return vx::Image::createWithPixels(w, h, vx::PixelFormat::ARGB32, pixels.data(), w * 4,
                                     image.scale(), image.orientation());
}

}  // namespace

float JtGui::mainScreenScale() { return vx::Screen::scale(); }

std::shared_ptr<vx::Label> JtGui::labelWithText(const std::string& text, const vx::Font& font,
                                                vx::Color color, float shadowOffset,
                                                vx::Color shadowColor) {
  auto label = std::make_shared<vx::Label>();
  label->setBackgroundColor(std::nullopt);
  label->setText(text);
  label->setFont(font);
  label->setTextColor(color);
  label->setShadowColor(shadowColor);
  label->setShadowOffset({0, shadowOffset});
  vx::Size size = font.sizeWithText(text);
  label->setFrame({0, 0, size.w, size.h});
  return label;
}

vx::ImageRef JtGui::iconWithText(const std::string& text, const vx::Font& font, vx::Color color,
                                 float shadowOffset, vx::Color shadowColor) {
  auto label = labelWithText(text, font, color, shadowOffset, shadowColor);
  float scale = mainScreenScale();
  vx::Size size = label->bounds().size();
  if (size.w <= 0 || size.h <= 0) return nullptr;
  vx::Painter painter = canvas(size, scale);
  label->renderInto(painter);
  vx::ImageRef image = painter.image();
  return image ? image->withScaleAndOrientation(scale, vx::ImageOrientation::Up) : nullptr;
}

vx::ImageRef JtGui::iconWithAlphaMask(const vx::Image& mask, vx::Color color, float shadowOffset,
                                      vx::Color shadowColor) {
  const vx::Size size = mask.size();
  const float d = shadowOffset;
  // k: how far the icon moves down so that a shadow above it fits; o: the shadow's top.
  float k = 0, o = d;
  if (d < 0) {
    k = std::ceil(-d);
    o = d + k;
  }
  const float height = k + size.h + std::ceil(o);
  float scale = mainScreenScale();
  vx::Painter painter = canvas({size.w, height}, scale);
  vx::ImageRef shape = plainCopy(mask);
  if (!shape) return nullptr;
  if (d != 0) painter.fillImageMask(*shape, {0, o, size.w, size.h}, shadowColor);
  painter.fillImageMask(*shape, {0, k, size.w, size.h}, color);
  vx::ImageRef image = painter.image();
  return image ? image->withScaleAndOrientation(scale, vx::ImageOrientation::Up) : nullptr;
}

std::shared_ptr<ColorSelector> JtGui::colorSelectorWithFrame(vx::Rect frame, JtColorHsb colorHsb) {
  auto selector = std::make_shared<ColorSelector>(frame);
  selector->overlayView()->setImage(vx::imageNamed("slider_overlay_x8y8"));
  auto highlight = selector->highlightView();
  highlight->setImage(vx::imageNamed("bt_highlight"));
  if (highlight->image()) {
    vx::Size s = highlight->image()->size();
    highlight->setFrame({0, 0, s.w, s.h});
  }
  selector->setColorHsb(colorHsb);
  return selector;
}

}  // namespace vx
