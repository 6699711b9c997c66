/*
 * Checks the recursive blur for Value32 and XRGB32 images. Two-pixel images expose the arithmetic
 * of single steps, further tests cover general properties such as uniform input and symmetry, and
 * random images are compared bit for bit with two reference filters. Each reference runs forward
 * and backward along the rows of the rectangle, then down and up its columns, and carries one
 * running value through both directions. The weight of a step is a fraction of 32768 that shrinks
 * as the amount grows. The references copy the rounding of the blur, so any change to its rounding
 * or pass order must be made in both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "JTCore/JTImageBlur.h"
#include "JTCoreTestUtil.h"

using namespace jtcore_test;

namespace {

// Two pixels [0, 65535] in one row: the forward run lifts the right one, the backward run the
// left one, so the values give away the weight and the rounding of every step.
TEST(JTImageBlurValue32, StepValuesFollowTheWeightOfTheAmount) {
  // clang-format off
  struct {
    // The weights fit 32768 / (1 + amount) cut to a whole number: 32768 / 2.5 = 13107 for 1.5 and
    // 32768 / 101 = 324 for 100.
    float amount;
    // For amount 1 the forward run lifts the right pixel to (16384 * 65535 + 16384) >> 15 = 32768.
    // The backward run starts from that value and moves halfway towards the left pixel's 0, ending
    // at 16384. At the smallest weight, 1, the right pixel gets (65535 + 16384) >> 15 = 2.
    uint32_t left, right;
  } cases[] = {
      {1.0f, 16384, 32768},  // weight 16384
      {1.5f, 15729, 26214},  // 13107
      {3.0f, 12288, 16384},  // 8192
      {100.0f, 642, 648},    // 324
      {1e30f, 2, 2},         // weight clamped to 1
  };
  // clang-format on
  for (const auto& c : cases) {
    // With a single row the column pass has nothing to mix, so the values show the row pass alone.
    ImagePtr img = makeImage(2, 1, JTImageTypeValue32, {0, 65535});
    JTImageBlurValue32(img.get(), c.amount, 0, 0, 2, 1);
    EXPECT_EQ(pixels(img.get()), (std::vector<uint32_t>{c.left, c.right})) << c.amount;
  }
}

TEST(JTImageBlurXRGB32, BackwardRunReadsTheRoundedForwardPixels) {
  // Weight 16384: forward gives [0, 128]; backward re-reads 128 and ends the left pixel at 64.
  ImagePtr img = makeImage(2, 1, JTImageTypeXRGB32, {0xFF000000, 0xFFFFFFFF});
  // The top byte is cleared on the way, from 0xFF to 0.
  JTImageBlurXRGB32(img.get(), 1.0f, 0, 0, 2, 1);
  EXPECT_EQ(pixels(img.get()), (std::vector<uint32_t>{0x00404040, 0x00808080}));
  // The channels are independent.
  ImagePtr mixed = makeImage(2, 1, JTImageTypeXRGB32, {0x0000FF00, 0x00FF00FF});
  // Green runs the other way, from 0xFF on the left to 0 on the right, and ends at 0xBF and 0x80.
  // Red and blue rise from 0 and end at 0x40 and 0x80, as in the first image.
  JTImageBlurXRGB32(mixed.get(), 1.0f, 0, 0, 2, 1);
  EXPECT_EQ(pixels(mixed.get()), (std::vector<uint32_t>{0x0040BF40, 0x00808080}));
}

// When each pixel equals the running value, a step adds (0 + 16384) >> 15 = 0, so a flat image
// holds its level at any weight. In XRGB32 just the top byte changes, from 0xAB to 0.
TEST(JTImageBlur, UniformImagesStayUniform) {
  for (float amount : {0.5f, 1.5f, 60.0f, 480.0f}) {
    ImagePtr x = makeImage(9, 7, JTImageTypeXRGB32, std::vector<uint32_t>(63, 0xAB8040C0));
    JTImageBlurXRGB32(x.get(), amount, 0, 0, 9, 7);
    EXPECT_EQ(pixels(x.get()), std::vector<uint32_t>(63, 0x008040C0)) << amount;
    ImagePtr v = makeImage(9, 7, JTImageTypeValue32, std::vector<uint32_t>(63, 40000));
    JTImageBlurValue32(v.get(), amount, 0, 0, 9, 7);
    EXPECT_EQ(pixels(v.get()), std::vector<uint32_t>(63, 40000)) << amount;
  }
}

// Even the top bytes survive, so the function returns before it writes a pixel. Value32 has no
// such exit: an amount of 0 fails its check in the death test below.
TEST(JTImageBlurXRGB32, NonPositiveAmountChangesNothing) {
  for (float amount : {0.0f, -1.0f}) {
    ImagePtr img = makeImage(3, 1, JTImageTypeXRGB32, {0xFF000000, 0xABFFFFFF, 0x12345678});
    JTImageBlurXRGB32(img.get(), amount, 0, 0, 3, 1);
    EXPECT_EQ(pixels(img.get()), (std::vector<uint32_t>{0xFF000000, 0xABFFFFFF, 0x12345678}));
  }
}

// One bright pixel in the centre shows the shape of the filter. A forward run alone would smear it
// to the right; the backward run evens that out, and the column pass does the same vertically.
TEST(JTImageBlurValue32, BrightPixelSpreadsSymmetricallyAndFurtherWithTheAmount) {
  const int n = 121, c = 60;
  double previousSpread = 0;
  for (float amount : {1.5f, 4.0f, 12.0f}) {
    ImagePtr img = makeImage(n, n, JTImageTypeValue32);
    JTImageRow32(img.get(), c)[c] = 65535;
    JTImageBlurValue32(img.get(), amount, 0, 0, n, n);
    double mass = 0, moment = 0;
    for (int d = 0; d <= c; d++) {
      const int left = static_cast<int>(pixel(img.get(), c - d, c));
      const int right = static_cast<int>(pixel(img.get(), c + d, c));
      const int up = static_cast<int>(pixel(img.get(), c, c - d));
      const int down = static_cast<int>(pixel(img.get(), c, c + d));
      // Each step rounds by up to a half, and those errors add up along the run.
      const int tolerance = 2 + static_cast<int>(amount);
      EXPECT_LE(std::abs(left - right), tolerance) << amount << " d " << d;
      EXPECT_LE(std::abs(up - down), tolerance) << amount << " d " << d;
      EXPECT_LE(std::abs(left - up), tolerance) << amount << " d " << d;
      // At d = 0 left and right are the same pixel, so it is counted once. The moment needs no
      // such care because its factor d * d is 0 there.
      mass += left + (d ? right : 0);
      moment += static_cast<double>(d) * d * (left + right);
    }
    const double spread = moment / mass;  // mean squared distance along the centre row
    EXPECT_GT(spread, previousSpread) << amount;
    previousSpread = spread;
  }
}

// A recursive filter s += (alpha * (x - s) + 16384) >> 15, run forward then backward over each
// row of the rectangle, then down and up each of its columns, starting from the first pixel.
void referenceBlurValue32(std::vector<int64_t>& v, int w, int alpha, int rx, int ry, int rw,
                          int rh) {
  // 32768 stands for a weight of 1, and the added 16384 is half of it, so the shift rounds to the
  // nearest value. The difference may be negative, so the shift has to keep the sign: from 32768
  // towards 0 at weight 16384 the step is -16383.5, rounded down to -16384.
  auto step = [alpha](int64_t s, int64_t x) { return s + ((alpha * (x - s) + 16384) >> 15); };
  auto run = [&](int64_t* first, int count, int stride) {
    // Starting at the first pixel makes the first step a no-op, so the edge is not pulled towards
    // 0. The running value is not reset before the backward run.
    int64_t s = first[0];
    for (int i = 0; i < count; i++) first[i * stride] = s = step(s, first[i * stride]);
    for (int i = count - 1; i >= 0; i--) first[i * stride] = s = step(s, first[i * stride]);
  };
  for (int y = ry; y < ry + rh; y++) run(&v[static_cast<size_t>(y * w + rx)], rw, 1);
  // The columns read what the row pass wrote. Swapping the passes would change the rounding and
  // break the exact comparison.
  for (int x = rx; x < rx + rw; x++) run(&v[static_cast<size_t>(ry * w + x)], rh, w);
}

// The table pairs each amount with its weight. A rectangle one pixel wide or one pixel high leaves
// just one of the two passes with any work to do. The whole image is compared, so a write outside
// the rectangle fails too.
TEST(JTImageBlurValue32, MatchesRowThenColumnPassesOnARectangle) {
  const int w = 41, h = 23;
  // clang-format off
  struct {
    float amount;
    int alpha;
    int rx, ry, rw, rh;
  } cases[] = {
      {1.5f, 13107, 0, 0, w, h},
      {3.0f, 8192, 3, 2, 35, 19},
      {100.0f, 324, 17, 5, 1, 9},
      {1.0f, 16384, 5, 0, 17, 1},
  };
  // clang-format on
  Lcg rng(11);
  for (const auto& c : cases) {
    std::vector<uint32_t> values;
    // The shift keeps the values within 0 to 65535.
    for (int i = 0; i < w * h; i++) values.push_back(rng.next() >> 16);
    ImagePtr img = makeImage(w, h, JTImageTypeValue32, values);
    std::vector<int64_t> expected(values.begin(), values.end());
    referenceBlurValue32(expected, w, c.alpha, c.rx, c.ry, c.rw, c.rh);
    JTImageBlurValue32(img.get(), c.amount, c.rx, c.ry, c.rw, c.rh);
    EXPECT_EQ(pixels(img.get()), std::vector<uint32_t>(expected.begin(), expected.end()))
        << c.amount << " rect " << c.rx << "," << c.ry << " " << c.rw << "x" << c.rh;
  }
}

// The XRGB32 passes per channel, with 8 fraction bits and the written pixel re-read.
void referenceBlurXRGB32(std::vector<uint32_t>& v, int w, int alpha, int rx, int ry, int rw,
                         int rh) {
  auto run = [&](uint32_t* first, int count, int stride) {
    // Red, green and blue are filtered one after another. The byte at shift 24 is no channel and
    // is cleared by put.
    for (int shift = 0; shift < 24; shift += 8) {
      // A channel is scaled by 256 to make room for the 8 fraction bits, so 255 becomes 65280.
      auto get = [&](int i) { return static_cast<int>((first[i * stride] >> shift) & 0xFF) * 256; };
      auto put = [&](int i, int s) {
        uint32_t& p = first[i * stride];
        // Adding 128 rounds to the nearest byte. The largest running value, 65280, gives 65408 >>
        // 8 = 255, so no carry can reach the next channel.
        p = (p & ~(0xFFu << shift) & 0x00FFFFFFu) | static_cast<uint32_t>((s + 128) >> 8) << shift;
      };
      int s = get(0);
      // put stores the rounded byte while s keeps its fraction, so the backward run meets slightly
      // different values. White after black at weight 16384 leaves s at 32640 and the byte at 128,
      // which is read back as 32768.
      for (int i = 0; i < count; i++) put(i, s = s + ((alpha * (get(i) - s) + 16384) >> 15));
      for (int i = count - 1; i >= 0; i--) put(i, s = s + ((alpha * (get(i) - s) + 16384) >> 15));
    }
  };
  for (int y = ry; y < ry + rh; y++) run(&v[static_cast<size_t>(y * w + rx)], rw, 1);
  for (int x = rx; x < rx + rw; x++) run(&v[static_cast<size_t>(ry * w + x)], rh, w);
}

TEST(JTImageBlurXRGB32, MatchesRowThenColumnPassesPerChannel) {
  const int w = 45, h = 14;
  // clang-format off
  struct {
    float amount;
    int alpha;
    int rx, ry, rw, rh;
  } cases[] = {
      {1.5f, 13107, 0, 0, w, h},
      {3.0f, 8192, 3, 2, 37, 11},
      {100.0f, 324, 17, 5, 1, 9},
      {1.0f, 16384, 5, 0, 33, 1},
  };
  // clang-format on
  Lcg rng(13);
  for (const auto& c : cases) {
    std::vector<uint32_t> values;
    for (int i = 0; i < w * h; i++) values.push_back(rng.next());
    ImagePtr img = makeImage(w, h, JTImageTypeXRGB32, values);
    std::vector<uint32_t> expected = values;
    referenceBlurXRGB32(expected, w, c.alpha, c.rx, c.ry, c.rw, c.rh);
    JTImageBlurXRGB32(img.get(), c.amount, c.rx, c.ry, c.rw, c.rh);
    EXPECT_EQ(pixels(img.get()), expected)
        << c.amount << " rect " << c.rx << "," << c.ry << " " << c.rw << "x" << c.rh;
  }
}

// The edge of the rectangle has to act like the edge of an image. If pixels from outside leaked
// in, the result would differ from the blur of the cropped copy, which has no such neighbours.
TEST(JTImageBlurXRGB32, RectangleBlursLikeACroppedCopyAndLeavesTheRestAlone) {
  const int w = 40, h = 12, rx = 5, ry = 2, rw = 21, rh = 7;
  Lcg rng(5);
  std::vector<uint32_t> values;
  for (int i = 0; i < w * h; i++) values.push_back(rng.next());
  ImagePtr img = makeImage(w, h, JTImageTypeXRGB32, values);
  ImagePtr crop = makeImage(rw, rh, JTImageTypeXRGB32);
  // The crop must be taken before the image is blurred, so that both blurs start from the same
  // pixels.
  JTImageDrawImage(crop.get(), 0, 0, img.get(), rx, ry, rw, rh);
  JTImageBlurXRGB32(img.get(), 6.0f, rx, ry, rw, rh);
  JTImageBlurXRGB32(crop.get(), 6.0f, 0, 0, rw, rh);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const bool inside = x >= rx && x < rx + rw && y >= ry && y < ry + rh;
      const uint32_t expected =
          inside ? pixel(crop.get(), x - rx, y - ry) : values[static_cast<size_t>(y * w + x)];
      ASSERT_EQ(pixel(img.get(), x, y), expected) << x << "," << y;
    }
}

using JTImageBlurDeathTest = DeathTestBase;

TEST_F(JTImageBlurDeathTest, Checks) {
  ImagePtr x = makeImage(4, 4, JTImageTypeXRGB32);
  ImagePtr v = makeImage(4, 4, JTImageTypeValue32);
  const char* rect = "rx >= 0 && rx+rw <= img->w && ry >= 0 && ry+rh <= img->h";
  auto xrgb = [](const char* c) {
    return checkFailure("JTImageBlurXRGB32", "JTCore/JTImageBlur", c);
  };
  auto v32 = [](const char* c) {
    return checkFailure("JTImageBlurValue32", "JTCore/JTImageBlur", c);
  };
  // NaN is neither positive nor less than or equal to 0, so it gets past the early exit for such
  // amounts and has to be stopped by the check.
  EXPECT_DEATH(JTImageBlurXRGB32(x.get(), std::nanf(""), 0, 0, 4, 4), xrgb("amount > 0.0f"));
  EXPECT_DEATH(JTImageBlurXRGB32(nullptr, 1.0f, 0, 0, 4, 4), xrgb("img"));
  EXPECT_DEATH(JTImageBlurXRGB32(v.get(), 1.0f, 0, 0, 4, 4),
               xrgb("img->type == JTImageTypeXRGB32"));
  // The rectangle starts at 1 and is 4 wide, so it ends at 5 in an image of width 4.
  EXPECT_DEATH(JTImageBlurXRGB32(x.get(), 1.0f, 1, 0, 4, 4), xrgb(rect));
  EXPECT_DEATH(JTImageBlurValue32(v.get(), 0.0f, 0, 0, 4, 4), v32("amount > 0.0f"));
  EXPECT_DEATH(JTImageBlurValue32(x.get(), 1.0f, 0, 0, 4, 4),
               v32("img->type == JTImageTypeValue32"));
  EXPECT_DEATH(JTImageBlurValue32(v.get(), 1.0f, 0, 1, 4, 4), v32(rect));
}

}  // namespace
