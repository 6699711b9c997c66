#include "JTCore/JTCore.h"

#include <cmath>
#include <utility>

namespace {

// Brings a hue into 0..1 by whole turns (1 itself stays 1). Every float of magnitude 2^24 or
// more is a whole number of turns, and stepping by 1 could not change it: those, and values
// that are not numbers, count as hue 0.
float wrapHue(float hue) {
  if (!(std::fabs(hue) < 16777216.0f)) return 0.0f;
  while (hue < 0.0f) hue += 1.0f;
  while (hue > 1.0f) hue -= 1.0f;
  return hue;
}

}  // namespace

void JTCoreRGBToHSV(float r, float g, float b, float* hue, float* saturation, float* value) {
  const float max = std::fmax(r, std::fmax(g, b));
  const float min = std::fmin(r, std::fmin(g, b));
  const float delta = max - min;
  *value = max;
  if (delta == 0.0f) {
    *hue = 0.0f;
    *saturation = 0.0f;
    return;
  }
  *saturation = delta / max;
  const float dR = ((max - r) / 6.0f + delta / 2.0f) / delta;
  const float dG = ((max - g) / 6.0f + delta / 2.0f) / delta;
  const float dB = ((max - b) / 6.0f + delta / 2.0f) / delta;
  float h;
  if (r == max)
    h = dB - dG;
  else if (g == max)
    h = 1.0f / 3.0f + dR - dB;
  else
    h = 2.0f / 3.0f + dG - dR;
  *hue = wrapHue(h);
}

void JTCoreHSVToRGB(float hue, float saturation, float value, float* r, float* g, float* b) {
  if (saturation == 0.0f) {
    *r = *g = *b = value;
    return;
  }
  const float h = wrapHue(hue) * 6.0f;
  const float p = value * (1.0f - saturation);
  if (h == 6.0f) {
    *r = value, *g = p, *b = p;
    return;
  }
  const int i = static_cast<int>(h);
  const float f = h - static_cast<float>(i);
  const float q = value * (1.0f - saturation * f);
  const float t = value * (1.0f - saturation * (1.0f - f));
  switch (i) {
    case 0:
      *r = value, *g = t, *b = p;
      break;
    case 1:
      *r = q, *g = value, *b = p;
      break;
    case 2:
      *r = p, *g = value, *b = t;
      break;
    case 3:
      *r = p, *g = q, *b = value;
      break;
    case 4:
      *r = t, *g = p, *b = value;
      break;
    default:
      *r = value, *g = p, *b = q;
      break;
  }
}

void JTCoreQSortUint(uint32_t* values, int first, int last) {
  // Hoare partitioning around the middle value; the smaller side is sorted by recursion and the
  // larger one by the loop, which bounds the stack depth and gives the same sorted array.
  while (first < last) {
    const uint32_t pivot = values[first + (last - first) / 2];
    int i = first, j = last;
    while (i <= j) {
      while (values[i] < pivot) i++;
      while (values[j] > pivot) j--;
      if (i <= j) {
        std::swap(values[i], values[j]);
        i++;
        j--;
      }
    }
    if (j - first < last - i) {
      if (first < j) JTCoreQSortUint(values, first, j);
      first = i;
    } else {
      if (i < last) JTCoreQSortUint(values, i, last);
      last = j;
    }
  }
}
