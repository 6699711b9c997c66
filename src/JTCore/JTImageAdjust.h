// Colour adjustment (brightness, contrast, saturation, shadow and highlight tint) in fixed point,
// so that the same record gives the same colours on every run.
#pragma once

#include <cstdint>

#include "JTCore/JTImage.h"

// Stored byte for byte inside presets: keep the field order and types.
struct JTImageAdj {
  float brightness;   // 0 neutral
  float contrast;     // 1 neutral
  float saturation;   // 1 neutral, 0 gray
  uint32_t rgbBlack;  // packed colour black moves towards
  uint32_t rgbWhite;  // packed colour white moves towards
};

void JTImageAdjSetToDefault(JTImageAdj* adj);
// Adjusted packed colour, top byte 0; the default record returns rgb unchanged.
uint32_t JTImageAdjustRGB(uint32_t rgb, const JTImageAdj* adj);
// Adjusts the rectangle of srcImg into the same place of dstImg (may be the same image),
// top byte 0xFF. Both ARGB32 or both XRGB32, of equal size.
void JTImageAdjustRect(JTImage* dstImg, const JTImage* srcImg, const JTImageAdj* adj, int x, int y,
                       int w, int h);
// JTImageAdjustRect over the whole of dstImg.
void JTImageAdjust(JTImage* dstImg, const JTImage* srcImg, const JTImageAdj* adj);
