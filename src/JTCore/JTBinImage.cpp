/*
 * Builds and combines images of one bit per pixel, packed so that pixel x of a row is bit x % 32
 * of word x / 32, lowest bit first. Images come from testing a JTImage's pixels against a value
 * range, directly or after a chain of edge operations, and can then be dilated, shifted or masked
 * a word at a time. Each row starts on a new word, so its last word may hold spare bits past the
 * width. The create functions return a new image that the caller ends with JTBinImageRelease.
 */
#include "JTCore/JTBinImage.h"

#include <cstdlib>
#include <cstring>

#include "JTCore/JTCheck.h"
#include "JTCore/JTImage.h"
#include "JTCore/JTImageBlur.h"
#include "JTCore/JTImageOp.h"

namespace {

size_t wordCount(const JTBinImage* bi) {
  return static_cast<size_t>(bi->h) * static_cast<size_t>(bi->uintsPerRow);
}

uint32_t* binRow(const JTBinImage* bi, int32_t y) {
  return bi->d + static_cast<size_t>(y) * static_cast<size_t>(bi->uintsPerRow);
}

// Builds the words of one row from a value per pixel; bits beyond width stay clear.
template <typename ValueOf>
void setRowFromRange(uint32_t* out, int32_t width, uint32_t min, uint32_t max, ValueOf valueOf) {
  // A width of 70 gives 3 words, the last with n = 6 pixels. Only words the source width reaches
  // are written; further words of a padded row keep what they held.
  const int32_t words = (width + 31) / 32;
  for (int32_t i = 0; i < words; i++) {
    const int32_t x0 = i * 32;
    const int32_t n = width - x0 < 32 ? width - x0 : 32;
    uint32_t word = 0;
    for (int32_t k = 0; k < n; k++) {
      const uint32_t v = valueOf(x0 + k);
      word |= static_cast<uint32_t>(v >= min && v <= max) << k;
    }
    out[i] = word;
  }
}

}  // namespace

JTBinImage* JTBinImageCreate(int32_t w, int32_t h) {
  JTBinImage* bi = static_cast<JTBinImage*>(std::calloc(1, sizeof(JTBinImage)));
  JTCheck(bi);
  // Widened so that a width near the top of the range cannot overflow.
  bi->uintsPerRow = static_cast<int32_t>((static_cast<int64_t>(w) + 31) / 32);
  JTCheckText(static_cast<int64_t>(bi->uintsPerRow) * 32 >= w && w > 0 && h > 0,
              "bi->uintsPerRow*32 >= w && w > 0 && h > 0");
  bi->w = w;
  bi->h = h;
  // Zeroed memory makes a new image all clear, which the padded create relies on: thresholding
  // does not write the rows below the source.
  bi->d = static_cast<uint32_t*>(std::calloc(wordCount(bi), sizeof(uint32_t)));
  JTCheck(bi->d);
  return bi;
}

void JTBinImageRelease(JTBinImage* bi) {
  if (!bi) return;
  JTCheck(bi->d);
  std::free(bi->d);
  std::free(bi);
}

void JTBinImageSetFromRangeWithAllowedPadding(JTBinImage* bi, const JTImage* img, int32_t min,
                                              int32_t max, int32_t allowedPadding) {
  JTCheck(bi);
  JTCheck(img);
  // The target must exceed the source by exactly the padding in both directions; the additional
  // columns lie at the right and the rows at the bottom.
  JTCheck(bi->w == img->w + allowedPadding && bi->h == img->h + allowedPadding);
  switch (img->type) {
    case JTImageTypeARGB32:
    case JTImageTypeXRGB32:
      JTCheck(min >= 0 && max <= 255 && min <= max);
      for (int32_t y = 0; y < img->h; y++) {
        const uint32_t* src = JTImageRow32(img, y);
        setRowFromRange(
            binRow(bi, y), img->w, static_cast<uint32_t>(min), static_cast<uint32_t>(max),
            [src](int32_t x) {
              const uint32_t p = src[x];
              // Integer brightness: the weights add up to 257, so white gives 257 * 255 >> 8 = 255
              // and the result stays within the range checked above.
              return (77 * ((p >> 16) & 0xFF) + 150 * ((p >> 8) & 0xFF) + 30 * (p & 0xFF)) >> 8;
            });
      }
      break;
    case JTImageTypeValue8:
      JTCheck(min >= 0 && max <= 255 && min <= max);
      for (int32_t y = 0; y < img->h; y++) {
        const uint8_t* src = JTImageRow8(img, y);
        setRowFromRange(binRow(bi, y), img->w, static_cast<uint32_t>(min),
                        static_cast<uint32_t>(max),
                        [src](int32_t x) { return static_cast<uint32_t>(src[x]); });
      }
      break;
    case JTImageTypeValue32:
      // Pixels are compared as full 32-bit values, so one above 65535 lies outside every range
      // accepted here.
      JTCheck(min >= 0 && max <= 65535 && min <= max);
      for (int32_t y = 0; y < img->h; y++) {
        const uint32_t* src = JTImageRow32(img, y);
        setRowFromRange(binRow(bi, y), img->w, static_cast<uint32_t>(min),
                        static_cast<uint32_t>(max), [src](int32_t x) { return src[x]; });
      }
      break;
    default:
      JTCheck(0);
  }
}

void JTBinImageSetFromRange(JTBinImage* bi, const JTImage* img, int32_t min, int32_t max) {
  JTBinImageSetFromRangeWithAllowedPadding(bi, img, min, max, 0);
}

JTBinImage* JTBinImageCreateFromRange(const JTImage* img, int32_t min, int32_t max) {
  JTCheck(img);
  JTCheck(img->w > 0 && img->h > 0);
  JTBinImage* bi = JTBinImageCreate(img->w, img->h);
  JTBinImageSetFromRange(bi, img, min, max);
  return bi;
}

JTBinImage* JTBinImageCreateFromRangeAndDilateRightBottom(const JTImage* img, int32_t min,
                                                          int32_t max, int32_t padding) {
  JTCheck(img);
  JTCheck(img->w > 0 && img->h > 0);
  JTCheck(padding >= 0 && padding <= 100);
  // Enlarged before dilating, because each pass spreads set pixels by one to the right and down;
  // after `padding` passes they still end inside the image.
  JTBinImage* bi = JTBinImageCreate(img->w + padding, img->h + padding);
  JTBinImageSetFromRangeWithAllowedPadding(bi, img, min, max, padding);
  for (int32_t i = 0; i < padding; i++) JTBinImageDilateRightBottom(bi);
  return bi;
}

// Runs the edge operations on img itself, so the caller's pixel values are replaced. Their order
// matters: the blur comes before the gradients, which would otherwise respond to fine noise, and
// the histogram is taken last so that it describes the same values the threshold is applied to.
// hist may be null.
JTBinImage* JTBinImageCreateFromEdgesWithHist(JTImage* img, int32_t edgeThreshold, int32_t* hist) {
  JTCheck(img);
  JTCheck(img->type == JTImageTypeValue32);
  JTCheck(edgeThreshold >= 0 && edgeThreshold <= 65536);
  JTImageOpGammaCenterBulgeValue32(img);
  JTImageBlurValue32(img, 1.5f, 0, 0, img->w, img->h);
  JTImageOpGradientsValue32(img);
  JTImageOpFilterBiggestNeighbours(img, 6);
  if (hist) JTImageComputeHistogramValue32(img, hist);
  return JTBinImageCreateFromRange(img, edgeThreshold, 65535);
}

JTBinImage* JTBinImageCreateFromEdges(JTImage* img, int32_t edgeThreshold) {
  return JTBinImageCreateFromEdgesWithHist(img, edgeThreshold, nullptr);
}

JTBinImage* JTBinImageCreateShiftedCopy(const JTBinImage* bi, int32_t shifts) {
  JTCheck(bi);
  JTCheck(shifts >= 0 && shifts < 32);
  JTBinImage* out = JTBinImageCreate(bi->w + shifts, bi->h);
  const int32_t u = bi->uintsPerRow;
  // Needs its own path: the general loop would shift a 32-bit word by 32 - 0 = 32, which is
  // undefined.
  if (shifts == 0) {
    std::memcpy(out->d, bi->d, wordCount(bi) * sizeof(uint32_t));
    return out;
  }
  const int32_t s = shifts;
  // Width 30 shifted by 5 needs 35 bits, two words instead of one, and the carry out of the last
  // source word goes there. Width 20 still fits in one word.
  const bool extraWord = out->uintsPerRow > u;
  for (int32_t y = 0; y < bi->h; y++) {
    const uint32_t* in = binRow(bi, y);
    uint32_t* o = binRow(out, y);
    o[0] = in[0] << s;
    // Shifting left moves pixels to higher x, and the top s bits of the previous word enter at the
    // bottom. With s = 3, pixel 31 leaves word 0 and arrives as bit 2 of word 1, pixel 34.
    for (int32_t i = 1; i < u; i++) o[i] = (in[i] << s) | (in[i - 1] >> (32 - s));
    if (extraWord) o[u] = in[u - 1] >> (32 - s);
  }
  return out;
}

void JTBinImageSetAllBitsFromBinImage(JTBinImage* bi1, const JTBinImage* bi2) {
  JTCheck(bi1 && bi2);
  JTCheck(bi1->w == bi2->w && bi1->h == bi2->h);
  // Replaces bi1 entirely: bits clear in bi2 become clear in bi1 too.
  std::memcpy(bi1->d, bi2->d, wordCount(bi1) * sizeof(uint32_t));
}

void JTBinImageClrAllBitsFromBinImage(JTBinImage* bi1, const JTBinImage* bi2) {
  JTCheck(bi1 && bi2);
  JTCheck(bi1->w == bi2->w && bi1->h == bi2->h);
  const size_t n = wordCount(bi1);
  for (size_t i = 0; i < n; i++) bi1->d[i] &= ~bi2->d[i];
}

void JTBinImageClrCheckerBitsFromBinImage(JTBinImage* bi1, const JTBinImage* bi2, int32_t pattern) {
  JTCheck(bi1 && bi2);
  JTCheck(bi1->w == bi2->w && bi1->h == bi2->h && bi1->uintsPerRow == bi2->uintsPerRow);
  // On even rows pattern 2 selects pixels 0, 1, 4, 5 and so on, any other value 0, 2, 4; odd rows
  // take the complement. Bits of bi1 outside the selection survive even where bi2 is set.
  const uint32_t evenMask = pattern == 2 ? 0x33333333u : 0x55555555u;
  for (int32_t y = 0; y < bi1->h; y++) {
    const uint32_t mask = (y & 1) ? ~evenMask : evenMask;
    uint32_t* a = binRow(bi1, y);
    const uint32_t* b = binRow(bi2, y);
    for (int32_t i = 0; i < bi1->uintsPerRow; i++) a[i] &= ~(mask & b[i]);
  }
}

int32_t JTBinImageHasNoSetBit(const JTBinImage* bi) {
  JTCheck(bi);
  const size_t n = wordCount(bi);
  // Tests whole words, so a set bit past the width would count as well.
  for (size_t i = 0; i < n; i++)
    if (bi->d[i]) return 0;
  return 1;
}

// Each pixel becomes the OR of itself and its left, upper and upper-left neighbours, in place. A
// single pixel at (3, 2) grows into the 2 x 2 block ending at (4, 3).
void JTBinImageDilateRightBottom(JTBinImage* bi) {
  const int32_t u = bi->uintsPerRow;
  // Bottom-up and right-to-left, so each word reads only values not yet changed.
  for (int32_t y = bi->h - 1; y >= 0; y--) {
    uint32_t* row = binRow(bi, y);
    const uint32_t* above = y > 0 ? binRow(bi, y - 1) : nullptr;
    for (int32_t i = u - 1; i >= 0; i--) {
      // The >> 31 carries the last pixel of the previous word into bit 0, so pixel 31 also spreads
      // to pixel 32.
      uint32_t v = row[i] | (row[i] << 1) | (i > 0 ? row[i - 1] >> 31 : 0);
      if (above) v |= above[i] | (above[i] << 1) | (i > 0 ? above[i - 1] >> 31 : 0);
      row[i] = v;
    }
  }
}
