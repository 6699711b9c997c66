// The phone screen the window shows: 320 x 480 points at a scale of 1 or 2 device pixels per
// point. The scale comes from the environment variable VERBALUX_SCREEN_SCALE ("1" or "2"),
// else 2; setScale changes it for this process (before the window is made).
#pragma once

#include "Platform/Foundation/Geometry.h"

namespace vx {

class Screen {
 public:
  static constexpr const char* kScaleEnvironmentVariable = "VERBALUX_SCREEN_SCALE";
  static constexpr float kWidth = 320, kHeight = 480;

  static float scale();
  static void setScale(float scale);  // 1 or 2
  static Rect bounds() { return {0, 0, kWidth, kHeight}; }
  // The screen in device pixels: 640 x 960 at scale 2.
  static int pixelWidth();
  static int pixelHeight();
};

}  // namespace vx
