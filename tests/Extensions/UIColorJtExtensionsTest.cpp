/*
 * Checks the conversions between float colours, packed 24-bit integers, hex strings and hue,
 * saturation and brightness. Packed values and full components are compared exactly, while results
 * that went through HSB get a small tolerance. The random colours draw on the C library's
 * generator, so seeding it makes them predictable.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Extensions/UIColor+JtExtensions.h"

using namespace vx;

// Each component is held to 0..1, multiplied by 255 and rounded: 0.2 gives 51, which is 0x33, and
// 0.3 gives 76.5, rounded up to 77, which is 0x4D. The bgr form holds the same bytes in reverse
// order.
TEST(UIColorJtExtensions, PackedFormsOfColours) {
  // clang-format off
  struct Case {
    vx::Color color;
    uint32_t rgb, bgr;
    const char* hex;
  } cases[] = {
      {vx::Color::rgb(1, 0, 0), 0xFF0000, 0x0000FF, "FF0000"},
      {vx::Color::rgb(0, 0, 1), 0x0000FF, 0xFF0000, "0000FF"},
      {vx::Color::white(0.5f), 0x808080, 0x808080, "808080"},                  // 0.5 + 127.5 rounds up
      {vx::Color::rgb(0.1f, 0.2f, 0.3f, 0.4f), 0x1A334D, 0x4D331A, "1A334D"},  // alpha ignored
      {vx::Color::rgb(-0.5f, 1.5f, 0), 0x00FF00, 0x00FF00, "00FF00"},          // held to 0..1
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(rgb(c.color), c.rgb) << c.hex;
    EXPECT_EQ(bgr(c.color), c.bgr) << c.hex;
    EXPECT_EQ(toHexString(c.color), c.hex);
  }
}

TEST(UIColorJtExtensions, ComponentsAndPackedRoundTrip) {
  float r, g, b;
  // A gray spreads its one level over all three components, and the alpha of 0.5 is not multiplied
  // in.
  red(vx::Color::white(0.25f, 0.5f), &r, &g, &b);
  EXPECT_EQ(r, 0.25f);
  EXPECT_EQ(g, 0.25f);
  EXPECT_EQ(b, 0.25f);

  vx::Color c = JtColor::colorWithRGB(0x12AB7F);
  EXPECT_FLOAT_EQ(c.r, 0x12 / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0x7F / 255.0f);
  EXPECT_EQ(c.a, 1);
  EXPECT_EQ(rgb(c), 0x12AB7Fu);
}

TEST(UIColorJtExtensions, HsbConversions) {
  JtColorHsb green = colorHsb(JtColor::colorWithRGB(0x00FF00));
  // Hue is a fraction of the full circle, so green at 120 degrees is one third.
  EXPECT_FLOAT_EQ(green.hue, 1.0f / 3);
  EXPECT_EQ(green.saturation, 1);
  EXPECT_EQ(green.brightness, 1);

  // With saturation 0 the hue has no effect, and full brightness gives white.
  EXPECT_EQ(rgb(JtColor::colorWithColorHsb(JtColorHsbMake(0, 0, 1))), 0xFFFFFFu);
  EXPECT_EQ(rgb(JtColor::colorWithColorHsb(JtColorHsbMake(2.0f / 3, 1, 1))), 0x0000FFu);
  EXPECT_EQ(JtColor::colorWithColorHsb(JtColorHsbMake(0.3f, 0.9f, 0.5f)).a, 1);

  // Through RGB and back keeps the colour.
  JtColorHsb hsb = JtColorHsbMake(0.3f, 0.9f, 0.5f);
  JtColorHsb back = colorHsb(JtColor::colorWithColorHsb(hsb));
  EXPECT_NEAR(back.hue, hsb.hue, 1e-5);
  EXPECT_NEAR(back.saturation, hsb.saturation, 1e-5);
  EXPECT_NEAR(back.brightness, hsb.brightness, 1e-5);
}

TEST(UIColorJtExtensions, RandomColoursUseTheCGenerator) {
  std::srand(7);
  // Dividing by 2 to the power of 31 maps the generator's value onto 0..1. The hue has to come
  // from the first number drawn after seeding, so an extra draw before it in random() would break
  // this check.
  float expectedHue = std::rand() * (1.0f / 2147483648.0f);
  // Seeding again restarts the same sequence, because the line above has already used up its first
  // number.
  std::srand(7);
  JtColorHsb c = colorHsb(JtColor::random());
  EXPECT_NEAR(c.hue, expectedHue, 1e-5);
  EXPECT_NEAR(c.saturation, 0.8f, 1e-5);
  EXPECT_NEAR(c.brightness, 0.8f, 1e-5);

  // Repeated draws vary the colour, while the brightness asked for has to hold in each of them.
  for (int i = 0; i < 20; i++) {
    vx::Color dim = JtColor::randomWithBrightness(0.3f);
    EXPECT_NEAR(colorHsb(dim).brightness, 0.3f, 1e-5);
    EXPECT_EQ(dim.a, 1);
  }
}
