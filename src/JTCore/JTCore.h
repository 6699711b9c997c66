// Colour model conversions and the unsigned sort used to order stamps.
#pragma once

#include <cstdint>

// Components 0..1 in single precision; hue 0 and 1 are both red.
void JTCoreRGBToHSV(float r, float g, float b, float* hue, float* saturation, float* value);
void JTCoreHSVToRGB(float hue, float saturation, float value, float* r, float* g, float* b);
// Sorts values[first..last] (both included) ascending, in place.
void JTCoreQSortUint(uint32_t* values, int first, int last);
