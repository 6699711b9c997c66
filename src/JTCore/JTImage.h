// Reference-counted pixel buffers and the drawing, resampling, measuring and gradient
// operations on them.
//
// An image is a plain record; JTImageCreate hands out one reference, JTImageRetain and
// JTImageRelease share and drop it. Drawing and measuring functions neither retain nor release.
// Colours travel packed as 0x00RRGGBB; written into an XRGB32 image a packed colour is a pixel.
// Every precondition is checked with JTCheck; there are no error returns.
#pragma once

#include <cstdint>

// Values of JTImage::type.
enum : uint32_t {
  JTImageTypeARGB32 = 0,   // 0xAARRGGBB, not premultiplied
  JTImageTypeXRGB32 = 1,   // 0xXXRRGGBB, top byte meaningless
  JTImageTypeValue8 = 3,   // one byte 0..255
  JTImageTypeValue32 = 4,  // one 32-bit word holding 0..65535
};

struct JTImage {
  uint32_t type;
  int32_t w;
  int32_t h;
  uint8_t* d;  // owned pixel memory, zero-filled at creation
  // 4 * w for the 32-bit types; w rounded up to a multiple of 4 for Value8.
  int32_t bytesPerRow;
  int32_t retainCounter;
};

// Row y of a 32-bit image as words, of a Value8 image as bytes.
inline uint32_t* JTImageRow32(const JTImage* img, int y) {
  return reinterpret_cast<uint32_t*>(img->d + static_cast<intptr_t>(y) * img->bytesPerRow);
}
inline uint8_t* JTImageRow8(const JTImage* img, int y) {
  return img->d + static_cast<intptr_t>(y) * img->bytesPerRow;
}

// --- Records, sharing -------------------------------------------------------------------------

JTImage* JTImageCreate(int w, int h, uint32_t type);
// Adds one reference; returns img for convenience.
JTImage* JTImageRetain(JTImage* img);
// Drops one reference; frees at 0. A null pointer is ignored.
void JTImageRelease(JTImage* img);
// Releases the first count entries of the array (null entries ignored); the array stays.
void JTImageReleaseArray(JTImage** images, int count);
// Whole word for the 32-bit types, low byte for Value8; row padding untouched.
void JTImageSetAllPixels(JTImage* img, uint32_t value);
// Luminance 77 R + 150 G + 30 B (0..65535) of an ARGB32 or XRGB32 image.
JTImage* JTImageCreateValue32(const JTImage* img);

// --- Drawing and resampling -------------------------------------------------------------------

// Copies the sw x sh rectangle at (sx, sy) of si to (dx, dy) of di, converting pixel types.
void JTImageDrawImage(JTImage* di, int dx, int dy, const JTImage* si, int sx, int sy, int sw,
                      int sh);
// Stamps a Value8 rectangle onto an XRGB32 image in the flat colour rgb, each byte an opacity.
void JTImageDrawValue8WithRgb(JTImage* di, int dx, int dy, const JTImage* si, uint32_t rgb, int sx,
                              int sy, int sw, int sh);
// src laid over dst, both non-premultiplied 0xAARRGGBB.
uint32_t JTImageAlphaBlendNonPremultARGB32(uint32_t dst, uint32_t src);
// Bilinear resampling of the whole of image onto the whole of self (Value8 or XRGB32).
void JTImageCopyPixelsStretchedToFit(JTImage* self, const JTImage* image);
// New image of half the width and height, each pixel the mean of a 2 x 2 block.
JTImage* JTImageCreate2x2To1x1(const JTImage* img);

// --- Measuring --------------------------------------------------------------------------------

// Counts of whole columns/rows equal to value at each side of a Value8 image.
void JTImageGetMargins(const JTImage* img, int value, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom);
// Smallest rectangle of a Value8 image holding every pixel != bgValue, with a border of 0s.
// An image without such pixels is first filled with 255 in place.
JTImage* JTImageCreateAutoCropped(JTImage* img, int bgValue, int border);
// 256 counters by the high byte of each Value32 value; values above 65535 are skipped.
void JTImageComputeHistogramValue32(const JTImage* img, int32_t* hist);
// Perceived lightness 0..1 of a packed colour.
float JTImagePerceptualRgbToGrayUint(uint32_t rgb);

// --- Gradients (32-bit images; the rectangle lies inside the image) ---------------------------

void JTImageDrawRGBGradient(JTImage* img, float r0, float g0, float b0, float r1, float g1,
                            float b1, int x, int y, int w, int h);
void JTImageDrawHSVGradient(JTImage* img, float hue0, float saturation0, float value0, float hue1,
                            float saturation1, float value1, int x, int y, int w, int h);
