// Hue, saturation and brightness colour with per-component limits, beside the image core's
// colour conversions it is built on.
#pragma once

#include <cstdint>

struct JtColorHsb {
  float hue;  // 0..1, 0 and 1 are red
  float saturation;
  float brightness;
};

struct JtColorHsbConstraints {
  float hueMin;
  float hueMax;
  float saturationMin;
  float saturationMax;
  float brightnessMin;
  float brightnessMax;
};

JtColorHsb JtColorHsbMake(float hue, float saturation, float brightness);
JtColorHsbConstraints JtColorHsbConstraintsMake(float hueMin, float hueMax, float saturationMin,
                                                float saturationMax, float brightnessMin,
                                                float brightnessMax);
// Each component raised to its minimum, then lowered to its maximum.
JtColorHsb JtColorHSBApplyConstraints(JtColorHsb colorHsb, JtColorHsbConstraints constraints);
JtColorHsb JtColorHsbMakeFromRgb(float r, float g, float b);
// From a packed 0x00RRGGBB colour.
JtColorHsb JtColorHsbMakeFromRgbInt(uint32_t rgb);
// To a packed 0x00RRGGBB colour.
uint32_t JtColorHsbToRgb(JtColorHsb colorHsb);
