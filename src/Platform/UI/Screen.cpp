/*
 * Settles the scale on first use and keeps it for the whole process; any value but exactly "1", an
 * unset variable included, gives 2. A setScale before that leaves the environment unread.
 */
#include "Platform/UI/Screen.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vx {
namespace {

float gScale = 0;  // 0 until read from the environment

float scaleFromEnvironment() {
  const char* v = std::getenv(Screen::kScaleEnvironmentVariable);
  if (v && std::string(v) == "1") return 1;
  return 2;
}

}  // namespace

float Screen::scale() {
  if (gScale == 0) gScale = scaleFromEnvironment();
  return gScale;
}

void Screen::setScale(float scale) { gScale = scale == 1 ? 1 : 2; }

int Screen::pixelWidth() { return int(std::lround(kWidth * scale())); }
int Screen::pixelHeight() { return int(std::lround(kHeight * scale())); }

}  // namespace vx
