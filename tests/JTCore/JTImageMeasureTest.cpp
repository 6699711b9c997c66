/*
 * Measures tiny hand-made images: margins around ink, auto crop, high-byte histogram and
 * perceptual gray. Ink means any pixel that differs from the given background value, and both the
 * margin scan and the crop depend on it. Expected results are worked out by hand and compared with
 * the pixels read back. The death tests pass unsupported input and match the reported function,
 * file and condition.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "JTCore/JTImage.h"
#include "JTCoreTestUtil.h"

using namespace jtcore_test;

namespace {

// 10 x 5, all 0 except one pixel of 200 at (3, 1).
ImagePtr onePixelImage() {
  ImagePtr img = makeImage(10, 5, JTImageTypeValue8);
  JTImageRow8(img.get(), 1)[3] = 200;
  return img;
}

struct Margins {
  int32_t left, top, right, bottom;
  bool operator==(const Margins&) const = default;
};

// Sets the sides to -1 first, a value no expected result contains, so a side that
// JTImageGetMargins leaves unwritten fails the comparison.
Margins marginsOf(const JTImage* img, int value) {
  Margins m{-1, -1, -1, -1};
  JTImageGetMargins(img, value, &m.left, &m.top, &m.right, &m.bottom);
  return m;
}

TEST(JTImageGetMargins, CountsWholeLinesOfTheValueFromEachSide) {
  ImagePtr one = onePixelImage();
  // Ink at (3, 1) leaves 10 - 1 - 3 = 6 columns to its right and 5 - 1 - 1 = 3 rows below.
  EXPECT_EQ(marginsOf(one.get(), 0), (Margins{3, 1, 6, 3}));
  // Each side is scanned on its own: an image that is the value everywhere counts fully twice.
  ImagePtr empty = makeImage(10, 5, JTImageTypeValue8);
  EXPECT_EQ(marginsOf(empty.get(), 0), (Margins{10, 5, 10, 5}));
  EXPECT_EQ(marginsOf(empty.get(), 7), (Margins{0, 0, 0, 0}));
  // Two ink pixels in different rows: the columns are bounded by both.
  ImagePtr two = makeImage(6, 4, JTImageTypeValue8, {9, 9, 9, 9, 9, 9,  //
                                                     9, 1, 9, 9, 9, 9,  //
                                                     9, 9, 9, 9, 2, 9,  //
                                                     9, 9, 9, 9, 9, 9});
  EXPECT_EQ(marginsOf(two.get(), 9), (Margins{1, 1, 1, 1}));
}

TEST(JTImageGetMargins, IgnoresRowPadding) {
  // A row of five bytes is padded to eight. If the padding were scanned, the 77 would count as ink
  // and row 0 would no longer be a whole line of 0.
  ImagePtr img = makeImage(5, 2, JTImageTypeValue8, std::vector<uint32_t>(10, 0));
  JTImageRow8(img.get(), 0)[5] = 77;  // padding byte of a 5-wide row
  EXPECT_EQ(marginsOf(img.get(), 0), (Margins{5, 2, 5, 2}));
}

TEST(JTImageCreateAutoCropped, CropsToInkWithAZeroBorder) {
  ImagePtr one = onePixelImage();
  // One ink pixel with a border of 2 on each side gives 1 + 2 * 2 = 5 both ways, so the pixel
  // lands at (2, 2), index 2 * 5 + 2 = 12.
  ImagePtr crop(JTImageCreateAutoCropped(one.get(), 0, 2));
  ASSERT_EQ(crop->type, JTImageTypeValue8);
  ASSERT_EQ(crop->w, 5);
  ASSERT_EQ(crop->h, 5);
  std::vector<uint32_t> expected(25, 0);
  expected[12] = 200;
  EXPECT_EQ(pixels(crop.get()), expected);
  EXPECT_EQ(pixel(one.get(), 3, 1), 200u);  // input untouched

  // The border is 0 whatever the background is.
  ImagePtr bg = makeImage(3, 3, JTImageTypeValue8, {9, 9, 9, 9, 4, 5, 9, 9, 9});
  ImagePtr cropBg(JTImageCreateAutoCropped(bg.get(), 9, 1));
  EXPECT_EQ(pixels(cropBg.get()), (std::vector<uint32_t>{0, 0, 0, 0, 0, 4, 5, 0, 0, 0, 0, 0}));
}

TEST(JTImageCreateAutoCropped, ImageWithoutInkBecomesOneBlock) {
  ImagePtr blank = makeImage(7, 3, JTImageTypeValue8);
  ImagePtr crop(JTImageCreateAutoCropped(blank.get(), 0, 2));
  ASSERT_EQ(crop->w, 11);
  ASSERT_EQ(crop->h, 7);
  for (int y = 0; y < 7; y++)
    for (int x = 0; x < 11; x++) {
      const bool inside = x >= 2 && x < 9 && y >= 2 && y < 5;
      EXPECT_EQ(pixel(crop.get(), x, y), inside ? 255u : 0u) << x << "," << y;
    }
  // Unlike an image with ink, a blank one is changed in place: it is filled with 255 before the
  // crop, so a caller must not expect it to stay blank.
  EXPECT_EQ(pixels(blank.get()), std::vector<uint32_t>(21, 255));
}

TEST(JTImageComputeHistogramValue32, BinsByHighByteAndSkipsOutOfRange) {
  ImagePtr img = makeImage(5, 1, JTImageTypeValue32, {0, 255, 256, 65535, 65536});
  int32_t hist[256];
  // The nonzero prefill shows that the function clears the bins itself instead of adding to old
  // contents.
  for (int32_t& h : hist) h = -7;
  testing::internal::CaptureStdout();
  JTImageComputeHistogramValue32(img.get(), hist);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Out of range pixel is ignored in histogram!\n");
  for (int i = 0; i < 256; i++) {
    // After >> 8, 0 and 255 share bin 0, 256 falls in bin 1 and 65535 in bin 255; 65536 would need
    // bin 256, so it is dropped.
    const int expected = i == 0 ? 2 : (i == 1 || i == 255) ? 1 : 0;
    EXPECT_EQ(hist[i], expected) << "bin " << i;
  }
}

TEST(JTImagePerceptualRgbToGrayUint, PerceivedLightness) {
  // clang-format off
  struct {
    uint32_t rgb;
    float lightness;
  } cases[] = {
      {0xFFFFFF, 1.0f},
      {0x000000, 0.0f},
      {0xFF0000, std::sqrt(0.3f)},
      {0x0000FF, std::sqrt(0.11f)},
      {0xFF00FF00, std::sqrt(0.59f)},
  };  // top byte ignored
  // clang-format on
  for (const auto& c : cases)
    EXPECT_NEAR(JTImagePerceptualRgbToGrayUint(c.rgb), c.lightness, 1e-6f) << std::hex << c.rgb;
  EXPECT_NEAR(JTImagePerceptualRgbToGrayUint(0xFF0000), 0.548f, 0.001f);
}

using JTImageMeasureDeathTest = DeathTestBase;

TEST_F(JTImageMeasureDeathTest, Checks) {
  ImagePtr x = makeImage(2, 2, JTImageTypeXRGB32);
  int32_t l, t, r, b;
  EXPECT_DEATH(
      JTImageGetMargins(x.get(), 0, &l, &t, &r, &b),
      checkFailure("JTImageGetMargins", "JTCore/JTImage", "img->type == JTImageTypeValue8"));
  auto crop = [](const char* c) {
    return checkFailure("JTImageCreateAutoCropped", "JTCore/JTImage", c);
  };
  EXPECT_DEATH(JTImageCreateAutoCropped(nullptr, 0, 2), crop("img"));
  // An XRGB32 image is not null but has an unsupported type, which is reported as the bare
  // condition 0.
  EXPECT_DEATH(JTImageCreateAutoCropped(x.get(), 0, 2), crop("0"));
  // Background 255 on an image that is 255 everywhere: after the fill there is still no ink.
  ImagePtr blank = makeImage(3, 3, JTImageTypeValue8, std::vector<uint32_t>(9, 255));
  EXPECT_DEATH(JTImageCreateAutoCropped(blank.get(), 255, 2), crop("maxy >= miny"));
}

}  // namespace
