// Summed-area tables of a 32-bit colour image: red, green, blue and lightness.
//
// Channels are taken at 7 bits (component >> 1). Entry (x, y) of a table is element y * w + x
// and sums every pixel (x', y') with x' <= x and y' <= y. The lightness table sums the
// per-pixel lightness (77 r + 150 g + 30 b) >> 8, except in row 0 and column 0, where it is the
// weighted running sum divided once. Means are rounded to the nearest integer on the 8-bit
// scale (0 to 254) and stay exact for rectangles of up to 16,876,099 pixels.
#pragma once

#include <cstdint>

struct JTImage;

struct JTIntImage {
  int32_t w;
  int32_t h;
  uint32_t* dl;  // lightness
  uint32_t* dr;
  uint32_t* dg;
  uint32_t* db;
};

// img is ARGB32 or XRGB32 (top byte ignored). byProductValue32, when given, is a Value32 image
// of the same size and receives the full 8-bit luminance 77 R + 150 G + 30 B of every pixel.
JTIntImage* JTIntImageCreate(const JTImage* img, JTImage* byProductValue32);
// A null pointer does nothing.
void JTIntImageRelease(JTIntImage* ii);

// Both corners included; 0 <= x1 < x2 < w and 0 <= y1 < y2 < h. Returns 0 to 254.
int32_t JTIntImageGetMeanLightness(const JTIntImage* ii, int32_t x1, int32_t y1, int32_t x2,
                                   int32_t y2);
// The same rectangle rules; returns the packed colour 0x00RRGGBB, components 0 to 254.
uint32_t JTIntImageGetMeanRgb(const JTIntImage* ii, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
