// Packed one-bit images of the word-mosaic engine.
//
// Pixel (x, y) is bit (x mod 32) of word d[y * uintsPerRow + x / 32]; bit 0 is the leftmost
// pixel of a word, so moving a pixel right shifts towards the most significant bit. A set bit
// means "taken" or "ink". Every operation except the conversion from a pixel image works on
// whole 32-bit words, which is what lets the placement test 32 pixels with one AND.
#pragma once

#include <cstdint>

struct JTImage;

struct JTBinImage {
  int32_t w;            // width in pixels, at least 1
  int32_t h;            // height in pixels, at least 1
  int32_t uintsPerRow;  // (w + 31) / 32
  uint32_t* d;          // h * uintsPerRow words, row after row, owned by the record
};

// A new record with all bits clear.
JTBinImage* JTBinImageCreate(int32_t w, int32_t h);
// A null pointer does nothing.
void JTBinImageRelease(JTBinImage* bi);

// bi is allowedPadding pixels wider and higher than img. Writes the words holding pixels 0 to
// img->w - 1 of rows 0 to img->h - 1: a bit is set where min <= v(x, y) <= max. v is the
// luminance >> 8 for ARGB32/XRGB32, the byte for Value8, the word for Value32 (range 0..65535).
// Words further right and rows further down are left as they are.
void JTBinImageSetFromRangeWithAllowedPadding(JTBinImage* bi, const JTImage* img, int32_t min,
                                              int32_t max, int32_t allowedPadding);
void JTBinImageSetFromRange(JTBinImage* bi, const JTImage* img, int32_t min, int32_t max);
JTBinImage* JTBinImageCreateFromRange(const JTImage* img, int32_t min, int32_t max);
// The set pixels grown by padding (0 to 100) pixels right, down and diagonally down-right;
// the record is padding pixels wider and higher than img.
JTBinImage* JTBinImageCreateFromRangeAndDilateRightBottom(const JTImage* img, int32_t min,
                                                          int32_t max, int32_t padding);

// Edge mask of a Value32 luminance image, which is changed in place (bulge, blur 1.5,
// gradients, crest filter). hist, when given, receives 256 counters of the edge strengths.
JTBinImage* JTBinImageCreateFromEdgesWithHist(JTImage* img, int32_t edgeThreshold, int32_t* hist);
JTBinImage* JTBinImageCreateFromEdges(JTImage* img, int32_t edgeThreshold);

// A copy shifts (0 to 31) pixels wider, with every pixel moved shifts pixels to the right.
JTBinImage* JTBinImageCreateShiftedCopy(const JTBinImage* bi, int32_t shifts);

// Records of equal size; the first is changed, the second only read.
void JTBinImageSetAllBitsFromBinImage(JTBinImage* bi1, const JTBinImage* bi2);
void JTBinImageClrAllBitsFromBinImage(JTBinImage* bi1, const JTBinImage* bi2);
// Clears the bits set in bi2 and in a checker mask: pattern 2 frees pairs of pixels
// (0x33333333 on even rows), any other value single pixels (0x55555555 on even rows); odd
// rows use the complement.
void JTBinImageClrCheckerBitsFromBinImage(JTBinImage* bi1, const JTBinImage* bi2, int32_t pattern);

// 1 when all words are zero, else 0.
int32_t JTBinImageHasNoSetBit(const JTBinImage* bi);
// One dilation step in place: a pixel becomes set when it or its left, upper or upper-left
// neighbour was set.
void JTBinImageDilateRightBottom(JTBinImage* bi);
