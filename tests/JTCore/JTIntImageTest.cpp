/*
 * Tests the summed tables that give the mean colour or lightness of a rectangle. Components are
 * cut to 7 bits before summing, and means are doubled back to the 8-bit scale. Entry (x, y) covers
 * everything from (0, 0) up to and including that pixel, with no extra zero row or column.
 * Rectangle corners are inclusive too, and a rectangle must span at least two pixels each way.
 */
#include <gtest/gtest.h>

#include <random>

#include "JTCore/JTImage.h"
#include "JTCore/JTIntImage.h"
#include "support/CheckPattern.h"
#include "support/EnginePtrs.h"

namespace {

using vxtest::checkPattern;
using vxtest::ImagePtr;
using vxtest::IntImagePtr;

ImagePtr uniform(int w, int h, uint32_t pixel) {
  ImagePtr img(JTImageCreate(w, h, JTImageTypeXRGB32));
  JTImageSetAllPixels(img.get(), pixel);
  return img;
}

// Doubles the 7-bit sum and divides with rounding. For odd n the added half is itself rounded up,
// so 2 over 9 pixels gives (4 + 5) / 9 = 1, although 4 / 9 is below one half. The exact
// comparisons below depend on this form.
uint32_t naiveMean(uint64_t sum7, uint64_t n) {
  return static_cast<uint32_t>((2 * sum7 + (n + 1) / 2) / n);
}

TEST(JTIntImage, WhiteAndBlackSquares) {
  ImagePtr white(uniform(2, 2, 0xFFFFFFFFu));
  IntImagePtr ii(JTIntImageCreate(white.get(), nullptr));
  ASSERT_EQ(ii->w, 2);
  ASSERT_EQ(ii->h, 2);
  // White is 127 at 7 bits, and the entries cover 1, 2, 2 and 4 pixels.
  const uint32_t expect[] = {127, 254, 254, 508};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(ii->dr[i], expect[i]);
    EXPECT_EQ(ii->dg[i], expect[i]);
    EXPECT_EQ(ii->db[i], expect[i]);
  }
  // The lost low bit keeps white at (2 * 508 + 2) / 4 = 254 instead of 255.
  EXPECT_EQ(JTIntImageGetMeanRgb(ii.get(), 0, 0, 1, 1), 0xFEFEFEu);
  EXPECT_EQ(JTIntImageGetMeanLightness(ii.get(), 0, 0, 1, 1), 254);

  ImagePtr black(uniform(2, 2, 0));
  ii.reset(JTIntImageCreate(black.get(), nullptr));
  EXPECT_EQ(JTIntImageGetMeanRgb(ii.get(), 0, 0, 1, 1), 0u);
  EXPECT_EQ(JTIntImageGetMeanLightness(ii.get(), 0, 0, 1, 1), 0);
  JTIntImageRelease(nullptr);
}

// A component of 1 becomes 1 >> 1 = 0, so all four tables stay zero.
TEST(JTIntImage, ComponentsOfOneVanishAtSevenBits) {
  ImagePtr img(uniform(3, 3, 0x00010101u));
  IntImagePtr ii(JTIntImageCreate(img.get(), nullptr));
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(ii->dr[i], 0u);
    EXPECT_EQ(ii->dg[i], 0u);
    EXPECT_EQ(ii->db[i], 0u);
    EXPECT_EQ(ii->dl[i], 0u);
  }
}

TEST(JTIntImage, LightnessOfRowAndColumnZeroIsDividedOnce) {
  // Red 2 is r = 1 at 7 bits: per pixel (77 * 1) >> 8 = 0, but four pixels of row 0 sum to
  // 308 >> 8 = 1 in the running rule; the interior recurrence adds the per-pixel 0.
  ImagePtr img(uniform(4, 4, 0x00020000u));
  IntImagePtr ii(JTIntImageCreate(img.get(), nullptr));
  // The weighted sum is divided after adding up the row: three pixels give 231 >> 8 = 0, and the
  // fourth brings it to 308 >> 8 = 1.
  const uint32_t row0[] = {0, 0, 0, 1};
  for (int x = 0; x < 4; x++) EXPECT_EQ(ii->dl[x], row0[x]) << x;
  for (int y = 0; y < 4; y++) EXPECT_EQ(ii->dl[y * 4], row0[y]) << y;
  // dl(3, 3) = dl(3, 0) + dl(0, 3) - dl(0, 0) + nine interior zeros.
  EXPECT_EQ(ii->dl[15], 2u);
}

TEST(JTIntImage, MeansOfEveryRectangleMatchDirectSums) {
  std::mt19937 gen(11);
  const int w = 23, h = 17;
  ImagePtr img(JTImageCreate(w, h, JTImageTypeXRGB32));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) JTImageRow32(img.get(), y)[x] = gen();  // random top byte too
  IntImagePtr ii(JTIntImageCreate(img.get(), nullptr));
  auto px = [&](int x, int y) { return JTImageRow32(img.get(), y)[x]; };
  for (int y1 = 0; y1 < h; y1++) {
    // The second corner starts one past the first because the mean functions abort on a rectangle
    // one pixel wide or high.
    for (int y2 = y1 + 1; y2 < h; y2++) {
      for (int x1 = 0; x1 < w; x1++) {
        for (int x2 = x1 + 1; x2 < w; x2++) {
          uint64_t r = 0, g = 0, b = 0, l = 0;
          for (int y = y1; y <= y2; y++) {
            for (int x = x1; x <= x2; x++) {
              const uint32_t p = px(x, y);
              // The shifts are one more than the byte positions 16, 8 and 0, which drops the
              // lowest bit of each component: 255 becomes 127.
              const uint32_t r7 = (p >> 17) & 127, g7 = (p >> 9) & 127, b7 = (p >> 1) & 127;
              r += r7;
              g += g7;
              b += b7;
              // Divides per pixel before adding, as the interior of the lightness table does;
              // dividing the total instead would give larger sums.
              l += (77 * r7 + 150 * g7 + 30 * b7) >> 8;
            }
          }
          const uint64_t n = static_cast<uint64_t>(x2 - x1 + 1) * (y2 - y1 + 1);
          const uint32_t rgb = naiveMean(r, n) << 16 | naiveMean(g, n) << 8 | naiveMean(b, n);
          ASSERT_EQ(JTIntImageGetMeanRgb(ii.get(), x1, y1, x2, y2), rgb)
              << x1 << "," << y1 << " " << x2 << "," << y2;
          // Away from row 0 and column 0 the lightness is the exact per-pixel sum.
          if (x1 > 0 && y1 > 0) {
            // Row 0 and column 0 follow a different rounding rule, but their share cancels when
            // four table entries are combined for a rectangle that touches neither.
            ASSERT_EQ(JTIntImageGetMeanLightness(ii.get(), x1, y1, x2, y2),
                      static_cast<int32_t>(naiveMean(l, n)))
                << x1 << "," << y1 << " " << x2 << "," << y2;
          }
        }
      }
    }
  }
}

TEST(JTIntImage, ByProductIsFullLuminance) {
  ImagePtr img(JTImageCreate(3, 1, JTImageTypeARGB32));
  JTImageRow32(img.get(), 0)[0] = 0xFFFFFFFFu;
  JTImageRow32(img.get(), 0)[1] = 0x00FF0000u;
  JTImageRow32(img.get(), 0)[2] = 0x12000000u;
  ImagePtr lum(JTImageCreate(3, 1, JTImageTypeValue32));
  // The second argument is an image of the caller that is filled while the tables are built. It
  // takes the full 8-bit components, so white gives 65535 and red 77 * 255 = 19635.
  IntImagePtr ii(JTIntImageCreate(img.get(), lum.get()));
  EXPECT_EQ(JTImageRow32(lum.get(), 0)[0], 65535u);
  EXPECT_EQ(JTImageRow32(lum.get(), 0)[1], 19635u);
  EXPECT_EQ(JTImageRow32(lum.get(), 0)[2], 0u);
}

TEST(JTIntImageDeathTest, Checks) {
  ImagePtr img(uniform(3, 3, 0x808080));
  IntImagePtr ii(JTIntImageCreate(img.get(), nullptr));
  const std::string corner = checkPattern("x1 >= 0 && y1 >= 0 && x2 < ii->w && y2 < ii->h");
  const std::string thin = checkPattern("x2 > x1 && y2 > y1");
  EXPECT_DEATH(JTIntImageGetMeanLightness(ii.get(), 1, 0, 1, 2), thin);
  EXPECT_DEATH(JTIntImageGetMeanLightness(ii.get(), 0, 2, 2, 2), thin);
  EXPECT_DEATH(JTIntImageGetMeanLightness(ii.get(), 0, 0, 3, 2), corner);
  EXPECT_DEATH(JTIntImageGetMeanLightness(ii.get(), -1, 0, 2, 2), corner);
  EXPECT_DEATH(JTIntImageGetMeanRgb(ii.get(), 0, 0, 2, 3), corner);
  EXPECT_DEATH(JTIntImageGetMeanRgb(ii.get(), 2, 0, 2, 2), thin);

  ImagePtr v8(JTImageCreate(3, 3, JTImageTypeValue8));
  EXPECT_DEATH(JTIntImageCreate(v8.get(), nullptr),
               checkPattern("img->type == JTImageTypeARGB32 || img->type == JTImageTypeXRGB32"));
  // The type is right but the width is 2 instead of 3; v8 below has the right size but the wrong
  // type. Together they test both halves of the condition.
  ImagePtr small(JTImageCreate(2, 3, JTImageTypeValue32));
  EXPECT_DEATH(JTIntImageCreate(img.get(), small.get()),
               checkPattern("byProductValue32->type == JTImageTypeValue32 && "
                            "byProductValue32->w == img->w && byProductValue32->h == img->h"));
  EXPECT_DEATH(JTIntImageCreate(img.get(), v8.get()),
               checkPattern("byProductValue32->type == JTImageTypeValue32 && "
                            "byProductValue32->w == img->w && byProductValue32->h == img->h"));
  uint32_t* green = ii->dg;
  ii->dg = nullptr;  // a record that lost its green table
  EXPECT_DEATH(JTIntImageRelease(ii.get()), checkPattern("ii->dg"));
  // The table must be back before ii is destroyed at the end of the test, since JTIntImageRelease
  // aborts when it is null.
  ii->dg = green;
}

}  // namespace
