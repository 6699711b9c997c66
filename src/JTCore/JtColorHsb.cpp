/*
 * Carries colours between RGB, packed or as 0 to 1 floats, and hue, saturation and brightness, and
 * limits them per component. The packed conversions only scale and pack; the image core does the
 * colour mathematics.
 */
#include "JTCore/JtColorHsb.h"

#include "JTCore/JTCore.h"

JtColorHsb JtColorHsbMake(float hue, float saturation, float brightness) {
  return {hue, saturation, brightness};
}

JtColorHsbConstraints JtColorHsbConstraintsMake(float hueMin, float hueMax, float saturationMin,
                                                float saturationMax, float brightnessMin,
                                                float brightnessMax) {
  return {hueMin, hueMax, saturationMin, saturationMax, brightnessMin, brightnessMax};
}

namespace {

// Raised to the minimum first, then lowered to the maximum: the maximum wins a crossed pair.
inline float limit(float v, float lo, float hi) {
  // A NaN fails both comparisons and passes through unchanged.
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

// Expects 0 to 1: 0.5 becomes 128 and 1 becomes 255 after truncation, while 1.01 would give 258
// and spill into the next channel.
inline uint32_t component(float c) {
  return static_cast<uint32_t>(0.5 + static_cast<double>(c) * 255.0);
}

}  // namespace

JtColorHsb JtColorHSBApplyConstraints(JtColorHsb colorHsb, JtColorHsbConstraints constraints) {
  // Hue is limited as a plain number, not around the colour circle: 0.95 held to 0 to 0.1 becomes
  // 0.1, although 0 is nearer on the circle.
  return {limit(colorHsb.hue, constraints.hueMin, constraints.hueMax),
          limit(colorHsb.saturation, constraints.saturationMin, constraints.saturationMax),
          limit(colorHsb.brightness, constraints.brightnessMin, constraints.brightnessMax)};
}

JtColorHsb JtColorHsbMakeFromRgb(float r, float g, float b) {
  JtColorHsb c;
  JTCoreRGBToHSV(r, g, b, &c.hue, &c.saturation, &c.brightness);
  return c;
}

JtColorHsb JtColorHsbMakeFromRgbInt(uint32_t rgb) {
  const double r = static_cast<double>((rgb >> 16) & 0xFF) / 255.0;
  const double g = static_cast<double>((rgb >> 8) & 0xFF) / 255.0;
  const double b = static_cast<double>(rgb & 0xFF) / 255.0;
  return JtColorHsbMakeFromRgb(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

uint32_t JtColorHsbToRgb(JtColorHsb colorHsb) {
  float r, g, b;
  JTCoreHSVToRGB(colorHsb.hue, colorHsb.saturation, colorHsb.brightness, &r, &g, &b);
  return component(r) << 16 | component(g) << 8 | component(b);
}
