/*
 * Builds running two-dimensional sums of a picture's colour channels and lightness, so that the
 * mean over a rectangle costs at most four table reads per channel, whatever its size. Creation
 * fills row 0, then column 0, then the rest, because each later entry derives from its left, upper
 * and upper-left neighbours. The mean queries only read the finished tables, through one shared
 * rectangle sum and one rounding rule.
 */
#include "JTCore/JTIntImage.h"

#include <cstdlib>

#include "JTCore/JTCheck.h"
#include "JTCore/JTImage.h"

namespace {

// 7-bit lightness of one pixel, 0 to 127.
inline uint32_t lightness7(uint32_t r, uint32_t g, uint32_t b) {
  // The weights add up to 257, so white at 7 bits gives 127 * 257 >> 8 = 32639 >> 8 = 127 and
  // stays within 7 bits.
  return (77 * r + 150 * g + 30 * b) >> 8;
}

inline uint32_t rectSum(const uint32_t* t, int32_t w, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2) {
  auto at = [t, w](int32_t x, int32_t y) {
    return t[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  };
  // Unsigned wrap-around cancels exactly in the four-term difference.
  if (x1 == 0 && y1 == 0) return at(x2, y2);
  // At the left or top edge there is no strip to subtract, and an index of -1 would read outside
  // the row or the table.
  if (x1 == 0) return at(x2, y2) - at(x2, y1 - 1);
  if (y1 == 0) return at(x2, y2) - at(x1 - 1, y2);
  // The upper-left block lies in both subtracted strips, so it is added back once.
  return at(x2, y2) - at(x2, y1 - 1) - at(x1 - 1, y2) + at(x1 - 1, y1 - 1);
}

// Rounded mean on the 8-bit scale: the doubled 7-bit sum, halves rounded up.
inline uint32_t roundedMean(uint32_t sum, uint32_t n) { return (2 * sum + (n + 1) / 2) / n; }

}  // namespace

JTIntImage* JTIntImageCreate(const JTImage* img, JTImage* byProductValue32) {
  JTCheck(img);
  JTCheck(img->type == JTImageTypeARGB32 || img->type == JTImageTypeXRGB32);
  if (byProductValue32) {
    JTCheck(byProductValue32->type == JTImageTypeValue32 && byProductValue32->w == img->w &&
            byProductValue32->h == img->h);
  }
  JTIntImage* ii = static_cast<JTIntImage*>(std::calloc(1, sizeof(JTIntImage)));
  JTCheck(ii);
  const int32_t w = img->w;
  const int32_t h = img->h;
  ii->w = w;
  ii->h = h;
  const size_t n = static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0);
  // The extra byte keeps the request above zero: malloc(0) may return null, which the check below
  // would take for a failure on an empty image.
  ii->dl = static_cast<uint32_t*>(std::malloc(n * sizeof(uint32_t) + 1));
  ii->dr = static_cast<uint32_t*>(std::malloc(n * sizeof(uint32_t) + 1));
  ii->dg = static_cast<uint32_t*>(std::malloc(n * sizeof(uint32_t) + 1));
  ii->db = static_cast<uint32_t*>(std::malloc(n * sizeof(uint32_t) + 1));
  // A failed table allocation would otherwise be a write through a null pointer.
  JTCheck(ii->dl && ii->dr && ii->dg && ii->db);
  if (w <= 0 || h <= 0) return ii;

  uint32_t* dl = ii->dl;
  uint32_t* dr = ii->dr;
  uint32_t* dg = ii->dg;
  uint32_t* db = ii->db;
  auto byProduct = [byProductValue32](int32_t x, int32_t y, uint32_t p) {
    if (!byProductValue32) return;
    // Uses all 8 bits, unlike the tables; white gives 255 * 257 = 65535, which still fits 16 bits.
    JTImageRow32(byProductValue32, y)[x] =
        77 * ((p >> 16) & 0xFF) + 150 * ((p >> 8) & 0xFF) + 30 * (p & 0xFF);
  };

  // Row 0: running sums, the lightness divided once from the weighted sums.
  {
    const uint32_t* src = JTImageRow32(img, 0);
    uint32_t sr = 0, sg = 0, sb = 0;
    for (int32_t x = 0; x < w; x++) {
      const uint32_t p = src[x];
      sr += (p >> 17) & 0x7F;
      sg += (p >> 9) & 0x7F;
      sb += (p >> 1) & 0x7F;
      dr[x] = sr;
      dg[x] = sg;
      db[x] = sb;
      // Dividing the total keeps fractions that per-pixel division drops: four pixels of 7-bit red
      // 1 give 4 * 77 >> 8 = 1, but 0 when each is divided first.
      dl[x] = (77 * sr + 150 * sg + 30 * sb) >> 8;
      byProduct(x, 0, p);
    }
  }
  // Column 0 below row 0, the same rule.
  {
    uint32_t sr = dr[0], sg = dg[0], sb = db[0];
    for (int32_t y = 1; y < h; y++) {
      const uint32_t p = JTImageRow32(img, y)[0];
      sr += (p >> 17) & 0x7F;
      sg += (p >> 9) & 0x7F;
      sb += (p >> 1) & 0x7F;
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w);
      dr[i] = sr;
      dg[i] = sg;
      db[i] = sb;
      dl[i] = (77 * sr + 150 * sg + 30 * sb) >> 8;
      byProduct(0, y, p);
    }
  }
  // The rest: the four-term recurrence, lightness divided pixel by pixel.
  for (int32_t y = 1; y < h; y++) {
    const uint32_t* src = JTImageRow32(img, y);
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
    const size_t up = row - static_cast<size_t>(w);
    for (int32_t x = 1; x < w; x++) {
      const uint32_t p = src[x];
      const uint32_t r = (p >> 17) & 0x7F;
      const uint32_t g = (p >> 9) & 0x7F;
      const uint32_t b = (p >> 1) & 0x7F;
      const size_t i = row + static_cast<size_t>(x);
      const size_t j = up + static_cast<size_t>(x);
      // Above plus left counts the upper-left block twice, so it is taken off once. Row y - 1 and
      // entry x - 1 must be final by now.
      dr[i] = dr[j] + dr[i - 1] - dr[j - 1] + r;
      dg[i] = dg[j] + dg[i - 1] - dg[j - 1] + g;
      db[i] = db[j] + db[i - 1] - db[j - 1] + b;
      dl[i] = dl[j] + dl[i - 1] - dl[j - 1] + lightness7(r, g, b);
      byProduct(x, y, p);
    }
  }
  return ii;
}

void JTIntImageRelease(JTIntImage* ii) {
  if (!ii) return;
  // Creation allocates all four tables even for an empty image, so these checks hold for every
  // struct it returns.
  JTCheck(ii->dr);
  JTCheck(ii->dg);
  JTCheck(ii->db);
  JTCheck(ii->dl);
  std::free(ii->dr);
  std::free(ii->dg);
  std::free(ii->db);
  std::free(ii->dl);
  std::free(ii);
}

int32_t JTIntImageGetMeanLightness(const JTIntImage* ii, int32_t x1, int32_t y1, int32_t x2,
                                   int32_t y2) {
  JTCheck(x1 >= 0 && y1 >= 0 && x2 < ii->w && y2 < ii->h);
  // Strict on both axes: the smallest accepted rectangle is 2 x 2 pixels, not a single row or
  // column.
  JTCheck(x2 > x1 && y2 > y1);
  const uint32_t n = static_cast<uint32_t>(x2 - x1 + 1) * static_cast<uint32_t>(y2 - y1 + 1);
  // Four pixels with a lightness sum of 41 give (82 + 2) / 4 = 21: the mean 10.25, doubled to 20.5
  // and rounded up.
  return static_cast<int32_t>(roundedMean(rectSum(ii->dl, ii->w, x1, y1, x2, y2), n));
}

uint32_t JTIntImageGetMeanRgb(const JTIntImage* ii, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2) {
  JTCheck(x1 >= 0 && y1 >= 0 && x2 < ii->w && y2 < ii->h);
  JTCheck(x2 > x1 && y2 > y1);
  const uint32_t n = static_cast<uint32_t>(x2 - x1 + 1) * static_cast<uint32_t>(y2 - y1 + 1);
  const uint32_t r = roundedMean(rectSum(ii->dr, ii->w, x1, y1, x2, y2), n);
  const uint32_t g = roundedMean(rectSum(ii->dg, ii->w, x1, y1, x2, y2), n);
  const uint32_t b = roundedMean(rectSum(ii->db, ii->w, x1, y1, x2, y2), n);
  return (r << 16) | (g << 8) | b;
}
