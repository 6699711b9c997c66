/*
 * Checks the helpers that place rectangles on whole device pixels and fit sizes into bounds. Each
 * test runs a table of inputs through one helper and compares the result exactly, which works
 * because the expected coordinates are whole numbers, halves or values passed through unchanged.
 * Most calls are given their scale; the last test covers the forms that read it from the main
 * screen, which is shared state and has to be put back afterwards.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "Extensions/GeometryHelpers.h"
#include "Platform/UI/Screen.h"

using namespace vx;

namespace vx {
// The printers live in namespace vx so that argument-dependent lookup finds them from the tests,
// which stream rectangles and sizes into their failure messages.
static std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
static std::ostream& operator<<(std::ostream& os, const Size& s) {
  return os << "(" << s.w << ", " << s.h << ")";
}
}  // namespace vx

// The origin is multiplied by the scale, rounded and divided again: at scale 2, 10.3 becomes 20.6,
// then 21, then 10.5. The size passes through unrounded, as the 3.3 x 1.1 row shows.
TEST(GeometryHelpers, MovePixelAlignedRoundsOriginToDevicePixels) {
  // clang-format off
  struct Case {
    vx::Rect in;
    float scale;
    vx::Rect out;
  } cases[] = {
      {{10.3f, 5.7f, 4, 4}, 2, {10.5f, 5.5f, 4, 4}},
      {{10.3f, 5.7f, 4, 4}, 1, {10, 6, 4, 4}},
      {{10.25f, 0.75f, 3.3f, 1.1f}, 2, {10.5f, 1, 3.3f, 1.1f}},  // halves round away from 0
      {{-0.3f, -0.7f, 1, 1}, 2, {-0.5f, -0.5f, 1, 1}},
      {{-2.5f, 7.49f, 0, 0}, 1, {-3, 7, 0, 0}},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(CGRectMovePixelAligned(c.in.x, c.in.y, c.in.w, c.in.h, c.scale), c.out)
        << c.in << " at scale " << c.scale;
}

// The offset is added before the rounding, so a small one can tip the result. A height of 10 in 42
// starts at 16, plus 0.3 is 16.3: at scale 2 that is 32.6 pixels, rounded to 33, or 16.5 points;
// at scale 1 it falls back to 16.
TEST(GeometryHelpers, MoveToCenterPixelAlignedCentresThenOffsetsThenAligns) {
  // clang-format off
  struct Case {
    vx::Rect rect;
    vx::Size size;
    vx::Point offset;
    float scale;
    vx::Rect out;
  } cases[] = {
      {{0, 0, 42, 42}, {20, 10}, {0, 0}, 1, {11, 16, 20, 10}},
      {{0, 0, 42, 42}, {20, 10}, {0, 0.3f}, 2, {11, 16.5f, 20, 10}},
      {{0, 0, 42, 42}, {20, 10}, {0, 0.3f}, 1, {11, 16, 20, 10}},
      {{100, 50, 80, 54}, {31, 31}, {0, -7}, 2, {124.5f, 54.5f, 31, 31}},
      {{0, 0, 80, 54}, {33, 13}, {0, 18}, 1, {24, 39, 33, 13}},  // 23.5 and 38.5 round up
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(CGRectMoveSizeToCenterPixelAligned(c.rect, c.size, c.offset, c.scale), c.out)
        << c.rect << " " << c.size << " at scale " << c.scale;
    // The form taking width and height apart must agree with the one taking a size.
    EXPECT_EQ(CGRectMoveWHToCenterPixelAligned(c.rect, c.size.w, c.size.h, c.offset, c.scale),
              c.out);
  }
}

// The aspect ratios decide which side fills the bounds. 400 x 300 is wider in proportion than 320
// x 367, so the width becomes 320 and the height 320 * 300 / 400 = 240.
TEST(GeometryHelpers, SizeFitInsideKeepsAspectRatio) {
  // clang-format off
  struct Case {
    vx::Size size, bounds, out;
  } cases[] = {
      {{400, 300}, {320, 367}, {320, 240}},  // wider than the bounds: full width
      {{300, 400}, {320, 320}, {240, 320}},  // taller: full height
      {{100, 100}, {50, 50}, {50, 50}},      // equal ratios take the width branch
      {{10, 5}, {1000, 100}, {200, 100}},    // grows as well as shrinks
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(CGSizeFitInside(c.size, c.bounds), c.out) << c.size << " in " << c.bounds;
}

// Rounding here goes to whole points, with no scale involved. 300 x 400 in 288 x 336 is limited by
// height: the width is 336 * 300 / 400 = 252, and x is 16 + (288 - 252) / 2 = 34.
TEST(GeometryHelpers, FitInsideCenteredRoundsEveryComponentToWholePoints) {
  // clang-format off
  struct Case {
    vx::Size size;
    vx::Rect rect, out;
  } cases[] = {
      {{400, 300}, {0, 0, 320, 367}, {0, 64, 320, 240}},
      {{300, 400}, {16, 72, 288, 336}, {34, 72, 252, 336}},
      {{2592, 1936}, {16, 72, 288, 336}, {16, 132, 288, 215}},  // 215.11 down, 132.44 down
      {{1000, 999}, {0.4f, 0.4f, 10, 10}, {0, 0, 10, 10}},      // 9.99 high, 0.405 down
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(CGRectFitInsideCentered(c.size, c.rect), c.out) << c.size << " in " << c.rect;
}

// The forms without a scale use the main screen's.
TEST(GeometryHelpers, ScaleFreeFormsFollowTheMainScreen) {
  // The checks below are EXPECTs, which do not leave the test, so a failing row still reaches the
  // line that restores this value.
  const float saved = vx::Screen::scale();
  // clang-format off
  struct Case {
    float scale;
    vx::Rect aligned, centred;
  } cases[] = {
      {2, {10.5f, 5.5f, 4, 4}, {11, 16.5f, 20, 10}},
      {1, {10, 6, 4, 4}, {11, 16, 20, 10}},
  };
  // clang-format on
  for (const Case& c : cases) {
    vx::Screen::setScale(c.scale);
    EXPECT_EQ(CGRectMovePixelAligned(10.3f, 5.7f, 4, 4), c.aligned);
    // This name gives the same result as the form of CGRectMovePixelAligned without a scale.
    EXPECT_EQ(CGRectPixelAlignOrigin(10.3f, 5.7f, 4, 4), c.aligned);
    EXPECT_EQ(CGRectMoveSizeToCenterPixelAligned({0, 0, 42, 42}, {20, 10}, {0, 0.3f}), c.centred);
    EXPECT_EQ(CGRectMoveWHToCenterPixelAligned({0, 0, 42, 42}, 20, 10, {0, 0.3f}), c.centred);
  }
  vx::Screen::setScale(saved);
}
