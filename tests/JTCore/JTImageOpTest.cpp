/*
 * Checks the in-place image operations: the mid-tone lift, gradients, the neighbour filter and the
 * 8-bit stretch. Small cases carry hand-worked results, while random images are compared with slow
 * reference versions that apply the same rules pixel by pixel. The references read from an
 * unchanged copy of the input, whereas the tested operations overwrite their image. The death
 * tests cover null images and wrong pixel types.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "JTCore/JTImageOp.h"
#include "JTCoreTestUtil.h"

using namespace jtcore_test;

namespace {

TEST(JTImageOpGammaCenterBulgeValue32, LiftsMiddleTonesAndKeepsTheEnds) {
  const std::vector<uint32_t> in = {0, 1, 256, 16384, 32768, 49152, 65280, 65535};
  // The lift is not symmetric: 16384 gains 10672, 32768 gains 12160 and 49152 gains 7536, while 0,
  // 1, 65280 and 65535 map to themselves.
  const std::vector<uint32_t> out = {0, 1, 509, 27056, 44928, 56688, 65280, 65535};
  ImagePtr img = makeImage(4, 2, JTImageTypeValue32, in);
  JTImageOpGammaCenterBulgeValue32(img.get());
  EXPECT_EQ(pixels(img.get()), out);
}

// The neighbourhood rules with coordinates clamped to the image, straight from their wording.
template <typename F>
std::vector<uint32_t> referenceNeighbourhood(const std::vector<uint32_t>& v, int w, int h, F f) {
  // Returns a signed int because the callers subtract two readings, which would wrap around in
  // uint32_t. Coordinates outside the image read the nearest border pixel, so at(-1, 0) is column
  // 0.
  auto at = [&](int x, int y) {
    x = x < 0 ? 0 : (x >= w ? w - 1 : x);
    y = y < 0 ? 0 : (y >= h ? h - 1 : y);
    return static_cast<int>(v[static_cast<size_t>(y * w + x)]);
  };
  // Results go to a separate vector, so that each neighbour read still sees the original value and
  // not one already replaced.
  std::vector<uint32_t> out;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) out.push_back(f(at, x, y));
  return out;
}

// Adds the absolute differences of the four opposite neighbour pairs and divides by 4. The sum is
// at most 4 * 65535 = 262140, so the result stays within 16 bits.
uint32_t referenceGradient(auto at, int x, int y) {
  const int g = std::abs(at(x, y - 1) - at(x, y + 1)) + std::abs(at(x - 1, y) - at(x + 1, y)) +
                std::abs(at(x - 1, y - 1) - at(x + 1, y + 1)) +
                std::abs(at(x - 1, y + 1) - at(x + 1, y - 1));
  return static_cast<uint32_t>(g >> 2);
}

// Keeps a pixel when at least six of its eight neighbours are strictly smaller. At a corner three
// of the eight clamp back to the pixel itself, which is never smaller, so at most five count and
// the corner is cleared.
uint32_t referenceFilter6(auto at, int x, int y) {
  int smaller = 0;
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++)
      if ((dx || dy) && at(x + dx, y + dy) < at(x, y)) smaller++;
  return smaller >= 6 ? static_cast<uint32_t>(at(x, y)) : 0;
}

// Beside the vertical step the horizontal pair and both diagonal pairs differ by 65535, giving 3 *
// 65535 >> 2 = 49151. Around the single 4000 each border pixel has one differing pair, giving 4000
// >> 2 = 1000.
TEST(JTImageOpGradientsValue32, KnownImages) {
  // clang-format off
  struct {
    int w, h;
    std::vector<uint32_t> in, out;
  } cases[] = {
      // A vertical step shows on the two columns beside it.
      {6, 3, {0, 0, 0, 65535, 65535, 65535, 0, 0, 0, 65535, 65535, 65535, 0, 0, 0, 65535, 65535, 65535}, {0, 0, 49151, 49151, 0, 0, 0, 0, 49151, 49151, 0, 0, 0, 0, 49151, 49151, 0, 0}},
      {3, 2, std::vector<uint32_t>(6, 1234), std::vector<uint32_t>(6, 0)},
      // Clamped neighbours: the border sees the middle pixel once, the middle sees nothing.
      {3, 3, {0, 0, 0, 0, 4000, 0, 0, 0, 0}, {1000, 1000, 1000, 1000, 0, 1000, 1000, 1000, 1000}},
  };
  // clang-format on
  for (const auto& c : cases) {
    ImagePtr img = makeImage(c.w, c.h, JTImageTypeValue32, c.in);
    JTImageOpGradientsValue32(img.get());
    EXPECT_EQ(pixels(img.get()), c.out) << c.w << "x" << c.h;
  }
}

TEST(JTImageOpFilterBiggestNeighbours, KeepsCrestsOnly) {
  // clang-format off
  struct {
    // minSmaller is the lowest count that keeps a pixel. The 9 in the middle of the top row has
    // seven smaller neighbours, as the one above clamps to itself, so 7 keeps it and 8 clears it.
    int w, h, minSmaller;
    std::vector<uint32_t> in, out;
  } cases[] = {
      {3, 3, 6, {5, 5, 5, 5, 10, 5, 5, 5, 5}, {0, 0, 0, 0, 10, 0, 0, 0, 0}},  // A corner counts at most 5 smaller neighbours, a non-corner edge pixel at most 7.
      {3, 3, 6, {9, 1, 9, 1, 1, 1, 9, 1, 9}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {3, 3, 5, {9, 1, 9, 1, 1, 1, 9, 1, 9}, {9, 0, 9, 0, 0, 0, 9, 0, 9}},
      {3, 3, 7, {1, 9, 1, 1, 1, 1, 1, 1, 1}, {0, 9, 0, 0, 0, 0, 0, 0, 0}},
      {3, 3, 8, {1, 9, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},    // Equal neighbours are not smaller.
      {3, 3, 1, std::vector<uint32_t>(9, 7), std::vector<uint32_t>(9, 0)},
  };
  // clang-format on
  for (const auto& c : cases) {
    ImagePtr img = makeImage(c.w, c.h, JTImageTypeValue32, c.in);
    JTImageOpFilterBiggestNeighbours(img.get(), c.minSmaller);
    EXPECT_EQ(pixels(img.get()), c.out) << "min " << c.minSmaller;
  }
}

TEST(JTImageOpNeighbourhood, MatchesTheRulesOnRandomImages) {
  // clang-format off
  struct {
    // Widths and heights of 2 have no interior pixels, and with 1 the neighbours on both sides
    // clamp to the same pixel, so border handling alone decides those results.
    int w, h;
  } sizes[] = {
      {2, 2},
      {2, 5},
      {7, 2},
      {9, 7},
      {33, 17},
      {1, 4},
      {5, 1},
  };
  // clang-format on
  Lcg rng(9);
  for (const auto& s : sizes) {
    std::vector<uint32_t> v;
    // Few distinct values, so that ties and equal neighbours occur.
    for (int i = 0; i < s.w * s.h; i++) v.push_back((rng.next() >> 29) * 9362);
    // Each operation gets its own image built from v, because it overwrites the pixels and the
    // reference still needs the input.
    ImagePtr grad = makeImage(s.w, s.h, JTImageTypeValue32, v);
    JTImageOpGradientsValue32(grad.get());
    EXPECT_EQ(pixels(grad.get()),
              referenceNeighbourhood(
                  v, s.w, s.h, [](auto at, int x, int y) { return referenceGradient(at, x, y); }))
        << s.w << "x" << s.h;
    ImagePtr filt = makeImage(s.w, s.h, JTImageTypeValue32, v);
    JTImageOpFilterBiggestNeighbours(filt.get(), 6);
    EXPECT_EQ(pixels(filt.get()),
              referenceNeighbourhood(
                  v, s.w, s.h, [](auto at, int x, int y) { return referenceFilter6(at, x, y); }))
        << s.w << "x" << s.h;
  }
}

TEST(JTImageOpFilterBiggestNeighbours, CornersAlwaysClearedWithSix) {
  Lcg rng(4);
  std::vector<uint32_t> v;
  for (int i = 0; i < 8 * 6; i++) v.push_back(rng.next() >> 16);
  // These are the four corners of an 8 x 6 image, set to the largest 16-bit value so that only the
  // neighbour count can clear them.
  v[0] = v[7] = v[40] = v[47] = 65535;
  ImagePtr img = makeImage(8, 6, JTImageTypeValue32, v);
  JTImageOpFilterBiggestNeighbours(img.get(), 6);
  for (auto [x, y] : {std::pair{0, 0}, {7, 0}, {0, 5}, {7, 5}})
    EXPECT_EQ(pixel(img.get(), x, y), 0u);
}

TEST(JTImageOpStretchValue8, StretchesToTheFullRange) {
  // clang-format off
  struct {
    // The range from smallest to largest value is mapped to 0..255 with rounding: 100 between 50
    // and 150 gives 50 * 255 / 100 = 127.5, so 128. A flat image has no range to divide by; 7s
    // become 255 and 0s stay 0.
    std::vector<uint32_t> in, out;
  } cases[] = {
      {{50, 100, 150}, {0, 128, 255}},  // a 3-wide row: the zero padding byte is not looked at
      {{0, 1, 2, 3}, {0, 85, 170, 255}},
      {{7, 7, 7}, {255, 255, 255}},
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {{255, 254}, {255, 0}},
  };
  // clang-format on
  for (const auto& c : cases) {
    const int w = static_cast<int>(c.in.size());
    ImagePtr img = makeImage(w, 1, JTImageTypeValue8, c.in);
    JTImageOpStretchValue8(img.get());
    EXPECT_EQ(pixels(img.get()), c.out);
  }
}

using JTImageOpDeathTest = DeathTestBase;

TEST_F(JTImageOpDeathTest, Checks) {
  ImagePtr v8 = makeImage(3, 3, JTImageTypeValue8);
  ImagePtr v32 = makeImage(3, 3, JTImageTypeValue32);
  const char* isV32 = "img->type == JTImageTypeValue32";
  auto text = [](const char* f, const char* c) { return checkFailure(f, "JTCore/JTImageOp", c); };
  EXPECT_DEATH(JTImageOpGammaCenterBulgeValue32(nullptr),
               text("JTImageOpGammaCenterBulgeValue32", "img"));
  EXPECT_DEATH(JTImageOpGammaCenterBulgeValue32(v8.get()),
               text("JTImageOpGammaCenterBulgeValue32", isV32));
  EXPECT_DEATH(JTImageOpGradientsValue32(v8.get()), text("JTImageOpGradientsValue32", isV32));
  EXPECT_DEATH(JTImageOpFilterBiggestNeighbours(nullptr, 6),
               text("JTImageOpFilterBiggestNeighbours", "img"));
  EXPECT_DEATH(JTImageOpFilterBiggestNeighbours(v8.get(), 6),
               text("JTImageOpFilterBiggestNeighbours", isV32));
  EXPECT_DEATH(JTImageOpStretchValue8(v32.get()),
               text("JTImageOpStretchValue8", "img->type == JTImageTypeValue8"));
}

}  // namespace
