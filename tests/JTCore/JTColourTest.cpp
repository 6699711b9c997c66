/*
 * Checks the RGB, HSV and HSB colour conversions, the limits put on HSB colours, an in-place sort
 * of unsigned words and two gradient fills. The conversion tests run tables of literal values or
 * send a colour through both directions. The gradient tests draw into a small image from makeImage
 * and read it back with pixel or pixels, so they cover the rectangle and the rounding as well as
 * the colours. Packed colours are 0xRRGGBB words, while float channels run from 0 to 1. Random
 * input comes from an Lcg with a fixed seed, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "JTCore/JTCore.h"
#include "JTCore/JTImage.h"
#include "JTCoreTestUtil.h"
#include "JTCore/JtColorHsb.h"

using namespace jtcore_test;

namespace {

struct Rgb {
  float r, g, b;
};
// Hue is a fraction of a full turn, not degrees: 0 is red, 1/3 green and 2/3 blue.
struct Hsv {
  float h, s, v;
};

// Grays have no hue and black has no saturation either, so the table pins these undefined values
// to 0. In the last row the largest channel is 0.5 and the smallest 0.25, which gives saturation
// (0.5 - 0.25) / 0.5 = 0.5 and value 0.5.
TEST(JTCoreRGBToHSV, PrimaryAndGrayColours) {
  // clang-format off
  struct {
    Rgb in;
    Hsv out;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 1}},
      {{0, 1, 0}, {1.0f / 3, 1, 1}},
      {{0, 0, 1}, {2.0f / 3, 1, 1}},
      {{1, 0, 1}, {5.0f / 6, 1, 1}},
      {{1, 1, 0}, {1.0f / 6, 1, 1}},
      {{0, 1, 1}, {0.5f, 1, 1}},
      {{0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
      {{0, 0, 0}, {0, 0, 0}},
      {{0.5f, 0.25f, 0.25f}, {0, 0.5f, 0.5f}},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The expected values lie between 0 and 1, so an output left unwritten at -1 fails the
    // comparison.
    Hsv out{-1, -1, -1};
    JTCoreRGBToHSV(c.in.r, c.in.g, c.in.b, &out.h, &out.s, &out.v);
    SCOPED_TRACE(testing::Message() << c.in.r << "," << c.in.g << "," << c.in.b);
    EXPECT_NEAR(out.h, c.out.h, 1e-6f);
    EXPECT_NEAR(out.s, c.out.s, 1e-6f);
    EXPECT_NEAR(out.v, c.out.v, 1e-6f);
  }
}

TEST(JTCoreHSVToRGB, HueWrapsAndEndsAreRed) {
  // clang-format off
  struct {
    Hsv in;
    Rgb out;
  } cases[] = {
      {{0, 1, 1}, {1, 0, 0}},
      {{1, 1, 1}, {1, 0, 0}},
      {{-0.25f, 1, 1}, {0.5f, 0, 1}},
      {{0.75f, 1, 1}, {0.5f, 0, 1}},
      {{1.75f, 1, 1}, {0.5f, 0, 1}},
      {{1.0f / 3, 1, 1}, {0, 1, 0}},
      {{0.3f, 0, 0.25f}, {0.25f, 0.25f, 0.25f}},
      {{0.5f, 0.5f, 0.8f}, {0.4f, 0.8f, 0.8f}},
  };
  // clang-format on
  for (const auto& c : cases) {
    Rgb out{-1, -1, -1};
    JTCoreHSVToRGB(c.in.h, c.in.s, c.in.v, &out.r, &out.g, &out.b);
    SCOPED_TRACE(testing::Message() << c.in.h << "," << c.in.s << "," << c.in.v);
    EXPECT_NEAR(out.r, c.out.r, 1e-6f);
    EXPECT_NEAR(out.g, c.out.g, 1e-6f);
    EXPECT_NEAR(out.b, c.out.b, 1e-6f);
  }
}

TEST(JtColorHsb, PackedColoursSurviveTheRoundTrip) {
  // Steps of 15 reach both 0 and 255, which makes 18 levels per channel and 5832 colours. The
  // float form must be precise enough for each of them to round back to the same word.
  for (uint32_t r = 0; r < 256; r += 15)
    for (uint32_t g = 0; g < 256; g += 15)
      for (uint32_t b = 0; b < 256; b += 15) {
        const uint32_t rgb = r << 16 | g << 8 | b;
        ASSERT_EQ(JtColorHsbToRgb(JtColorHsbMakeFromRgbInt(rgb)), rgb) << std::hex << rgb;
      }
}

TEST(JtColorHsb, MakeAndConvert) {
  EXPECT_EQ(JtColorHsbToRgb(JtColorHsbMake(0, 0, 1)), 0xFFFFFFu);
  // Half brightness must give 0x80, so 0.5 * 255 = 127.5 may not be cut down to 127.
  EXPECT_EQ(JtColorHsbToRgb(JtColorHsbMake(2.0f / 3, 1, 0.5f)), 0x000080u);
  const JtColorHsb green = JtColorHsbMakeFromRgbInt(0x00FF00);
  EXPECT_NEAR(green.hue, 1.0f / 3, 1e-6f);
  EXPECT_FLOAT_EQ(green.saturation, 1);
  EXPECT_FLOAT_EQ(green.brightness, 1);
  const JtColorHsb fromFloats = JtColorHsbMakeFromRgb(0, 0, 0.5f);
  EXPECT_NEAR(fromFloats.hue, 2.0f / 3, 1e-6f);
  EXPECT_FLOAT_EQ(fromFloats.brightness, 0.5f);
}

TEST(JtColorHsb, ConstraintsRaiseThenLower) {
  // The limits come in pairs, minimum then maximum, for hue, saturation and brightness.
  const JtColorHsbConstraints limits = JtColorHsbConstraintsMake(0, 1, 0, 1, 0.2f, 0.4f);
  EXPECT_FLOAT_EQ(JtColorHSBApplyConstraints(JtColorHsbMake(0.5f, 0.5f, 0.9f), limits).brightness,
                  0.4f);
  EXPECT_FLOAT_EQ(JtColorHSBApplyConstraints(JtColorHsbMake(0.5f, 0.5f, 0.1f), limits).brightness,
                  0.2f);
  const JtColorHsb kept = JtColorHSBApplyConstraints(JtColorHsbMake(0.5f, 0.6f, 0.3f), limits);
  EXPECT_FLOAT_EQ(kept.hue, 0.5f);
  EXPECT_FLOAT_EQ(kept.saturation, 0.6f);
  EXPECT_FLOAT_EQ(kept.brightness, 0.3f);
  // A minimum above the maximum: the maximum wins.
  const JtColorHsbConstraints crossed = JtColorHsbConstraintsMake(0.7f, 0.2f, -1, 2, 1.5f, -0.5f);
  // Hue 0.5 is raised to 0.7, then lowered to 0.2; the opposite order would end at 0.7. Brightness
  // goes 0.5, 1.5, -0.5 in the same way. Saturation 3 stops at 2, so the limits themselves are not
  // cut to the range 0 to 1.
  const JtColorHsb c = JtColorHSBApplyConstraints(JtColorHsbMake(0.5f, 3, 0.5f), crossed);
  EXPECT_FLOAT_EQ(c.hue, 0.2f);
  EXPECT_FLOAT_EQ(c.saturation, 2);
  EXPECT_FLOAT_EQ(c.brightness, -0.5f);
}

TEST(JTCoreQSortUint, SortsUnsignedInPlace) {
  std::vector<uint32_t> small = {3, 0xFFFFFFFF, 1};
  // Both bounds are inclusive indices, so three elements are 0 to 2. Compared as signed numbers,
  // 0xFFFFFFFF would be -1 and would sort first.
  JTCoreQSortUint(small.data(), 0, 2);
  EXPECT_EQ(small, (std::vector<uint32_t>{1, 3, 0xFFFFFFFF}));

  Lcg rng(3);
  for (int n : {1, 2, 3, 17, 1000}) {
    std::vector<uint32_t> v;
    for (int i = 0; i < n; i++) v.push_back(rng.next());
    std::vector<uint32_t> expected = v;
    std::sort(expected.begin(), expected.end());
    JTCoreQSortUint(v.data(), 0, n - 1);
    EXPECT_EQ(v, expected) << n;
  }
  // Sorted, reversed and repeated keys, and a sub-range that leaves its neighbours alone.
  std::vector<uint32_t> reversed, repeated;
  for (uint32_t i = 0; i < 300; i++) reversed.push_back(300 - i), repeated.push_back(i % 3);
  for (std::vector<uint32_t>* v : {&reversed, &repeated}) {
    std::vector<uint32_t> expected = *v;
    std::sort(expected.begin() + 10, expected.end() - 10);
    // The last index sorted is 300 - 11 = 289, which matches the exclusive end of 290 given to
    // std::sort above.
    JTCoreQSortUint(v->data(), 10, static_cast<int>(v->size()) - 11);
    EXPECT_EQ(*v, expected);
  }
}

TEST(JTImageDrawRGBGradient, GrayRampFillsEveryRowOfTheRectangle) {
  ImagePtr img = makeImage(260, 4, JTImageTypeXRGB32);
  JTImageSetAllPixels(img.get(), 0xAB000000);
  // The ramp is 256 columns wide, so column x - 2 has exactly the gray level x - 2, and 255 falls
  // on the last column, x = 257. The 0xAB top byte of the background shows which pixels were
  // written, because the gradient stores 0 there.
  JTImageDrawRGBGradient(img.get(), 0, 0, 0, 1, 1, 1, 2, 1, 256, 2);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 260; x++) {
      const bool inside = x >= 2 && x < 258 && y >= 1 && y < 3;
      const uint32_t gray = static_cast<uint32_t>(x - 2);
      EXPECT_EQ(pixel(img.get(), x, y), inside ? gray * 0x010101u : 0xAB000000u) << x << "," << y;
    }
}

TEST(JTImageDrawRGBGradient, EndsAndSingleColumn) {
  ImagePtr img = makeImage(3, 1, JTImageTypeXRGB32);
  // The first and last columns take the exact end colours. The middle one is the mean, 0.5 in each
  // channel, stored as 0x80.
  JTImageDrawRGBGradient(img.get(), 1, 0, 0.5f, 0, 1, 0.5f, 0, 0, 3, 1);
  EXPECT_EQ(pixels(img.get()), (std::vector<uint32_t>{0xFF0080, 0x808080, 0x00FF80}));
  // One column: the start colour.
  JTImageDrawRGBGradient(img.get(), 0, 0, 1, 1, 0, 0, 1, 0, 1, 1);
  EXPECT_EQ(pixel(img.get(), 1, 0), 0x0000FFu);
}

TEST(JTImageDrawHSVGradient, HueRunsThroughTheWheelWithoutWrapping) {
  ImagePtr img = makeImage(7, 2, JTImageTypeXRGB32);
  // Seven columns from hue 0 to 1 are 1/6 apart, so each lands on a pure colour. Both ends are red
  // because hue 1 is the same as hue 0.
  JTImageDrawHSVGradient(img.get(), 0, 1, 1, 1, 1, 1, 0, 0, 7, 2);
  const std::vector<uint32_t> wheel = {0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                       0x0000FF, 0xFF00FF, 0xFF0000};
  std::vector<uint32_t> expected = wheel;
  expected.insert(expected.end(), wheel.begin(), wheel.end());
  EXPECT_EQ(pixels(img.get()), expected);
  // From 5/6 down to 1/6 the hue goes back through blue and green, not across red.
  ImagePtr back = makeImage(3, 1, JTImageTypeXRGB32);
  // The middle column has hue (5/6 + 1/6) / 2 = 1/2, cyan, and value (1 + 0.6) / 2 = 0.8, which is
  // 204 or 0xCC. The last one is yellow at 0.6, which is 153 or 0x99.
  JTImageDrawHSVGradient(back.get(), 5.0f / 6, 1, 1, 1.0f / 6, 1, 0.6f, 0, 0, 3, 1);
  EXPECT_EQ(pixels(back.get()), (std::vector<uint32_t>{0xFF00FF, 0x00CCCC, 0x999900}));
}

}  // namespace
