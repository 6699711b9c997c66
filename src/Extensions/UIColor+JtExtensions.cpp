/*
 * Converts colours between float components, HSB and packed integers, and makes random ones.
 * Packing goes through rgb(), which clamps and rounds the components and drops alpha; bgr() and
 * toHexString() rework its result. The random colours draw on the C library's shared rand()
 * sequence.
 */
#include <cstdio>
#include <cstdlib>

#include "Extensions/UIColor+JtExtensions.h"
#include "JTCore/JTCore.h"

namespace vx {

namespace {

// rand() covers 0 .. 2^31 - 1, so this gives 0 <= v < 1.
float randomUnit() { return static_cast<float>(std::rand()) * (1.0f / 2147483648.0f); }

// Components outside 0..1 would overflow into the neighbouring byte (or be undefined when
// negative), so they are held to the range first.
uint32_t component8(float c) {
  // Negated so that NaN, which fails the comparison, also ends here and never reaches the cast.
  if (!(c > 0)) return 0;
  if (c > 1) c = 1;
  return static_cast<uint32_t>(0.5f + c * 255.0f);
}

}  // namespace

namespace JtColor {

vx::Color colorWithColorHsb(JtColorHsb hsb) {
  float r, g, b;
  JTCoreHSVToRGB(hsb.hue, hsb.saturation, hsb.brightness, &r, &g, &b);
  return vx::Color::rgb(r, g, b, 1);
}

vx::Color colorWithRGB(uint32_t rgb) {
  return vx::Color::rgb(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f,
                        (rgb & 255) / 255.0f, 1);
}

vx::Color random() { return colorWithColorHsb(JtColorHsbMake(randomUnit(), 0.8f, 0.8f)); }

vx::Color randomWithBrightness(float brightness) {
  // Separate statements fix the order of the two rand() calls; as function arguments their order
  // would be unspecified.
  float hue = randomUnit();
  float saturation = randomUnit();
  return colorWithColorHsb(JtColorHsbMake(hue, saturation, brightness));
}

}  // namespace JtColor

JtColorHsb colorHsb(const vx::Color& color) {
  return JtColorHsbMakeFromRgb(color.r, color.g, color.b);
}

void red(const vx::Color& color, float* red, float* green, float* blue) {
  *red = color.r;
  *green = color.g;
  *blue = color.b;
}

uint32_t rgb(const vx::Color& color) {
  return component8(color.r) << 16 | component8(color.g) << 8 | component8(color.b);
}

uint32_t bgr(const vx::Color& color) {
  uint32_t v = rgb(color);
  // Green stays put while the outer bytes trade places: 0x112233 becomes 0x332211.
  return (v & 0x0000FF) << 16 | (v & 0x00FF00) | (v & 0xFF0000) >> 16;
}

std::string toHexString(const vx::Color& color) {
  // Six digits and the terminator fit, since rgb() never exceeds 0xFFFFFF.
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb(color)));
  return text;
}

}  // namespace vx
