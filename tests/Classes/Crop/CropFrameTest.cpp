/*
 * Checks the geometry of the crop frame without any view. Rectangles are in units of the photo's
 * width minus one point, for y and height as well, so the lower limit M is (H - 1) / (W - 1). The
 * tables drive a new CropFrame per row through setCropMode, setCropRect and dragDx, and compare
 * the result with a rectangle worked out by hand. The other tests cover the clamping, the reset,
 * and the conversion to image pixels, view layout and touch distances. The order of mode and
 * rectangle matters, because changing the mode reshapes the frame.
 */
#include <gtest/gtest.h>

#include "Classes/Crop/CropFrame.h"

namespace vx {
namespace {

// 321 x 241 points: one unit is 320 points and the bottom edge lies at exactly 0.75.
constexpr Size kBounds{321, 241};
// In units, so about 0.003 points on this photo: enough for float rounding, but not for a wrong
// pixel.
constexpr float kTol = 1e-5f;

void expectRect(Rect got, Rect want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
  EXPECT_NEAR(got.w, want.w, kTol) << what;
  EXPECT_NEAR(got.h, want.h, kTol) << what;
}

// One drag, with dx and dy in units. In a ratio mode the larger movement leads and the other side
// follows, until an edge or the minimum side of 0.2 stops both. Example, 4:3 with knobA: the
// bottom-right corner (1, 0.5) stays, 0.3 to the left asks for a width of 0.9 and a height of
// 0.675, but only 0.5 is left above the corner, so the result is 0.5 high and 0.5 * 4 / 3 wide.
struct DragCase {
  const char* name;
  int mode;
  Rect start;  // already in line with the mode
  CropKnob knob;
  float dx, dy;
  Rect want;
};

// clang-format off
const DragCase kDragCases[] = {
    {"free knobA past the minimum keeps the right edge",        0, {0.2f, 0.1f, 0.6f, 0.4f},     CropKnob::knobA,  0.5f,  0,     {0.6f, 0.1f, 0.2f, 0.4f}},
    {"free knobD crossing the fixed corner stops at the minimum", 0, {0.2f, 0.1f, 0.6f, 0.4f},   CropKnob::knobD, -0.9f, -0.7f,  {0.2f, 0.1f, 0.2f, 0.2f}},
    {"free knobD beyond the corner stops at (1, M)",            0, {0.2f, 0.1f, 0.6f, 0.4f},     CropKnob::knobD,  1.0f,  1.0f,  {0.2f, 0.1f, 0.8f, 0.65f}},
    {"free knobB beyond the top right stops at the edges",      0, {0.2f, 0.1f, 0.6f, 0.4f},     CropKnob::knobB,  0.5f, -0.5f,  {0.2f, 0, 0.8f, 0.5f}},
    {"free knobC moves freely",                                 0, {0.2f, 0.1f, 0.6f, 0.4f},     CropKnob::knobC, -0.1f,  0.05f, {0.1f, 0.1f, 0.7f, 0.45f}},
    {"whole frame against the left edge keeps its width",       0, {0.1f, 0.1f, 0.3f, 0.3f},     CropKnob::none,  -0.5f,  0,     {0, 0.1f, 0.3f, 0.3f}},
    {"whole frame against the top edge keeps its height",       0, {0.1f, 0.1f, 0.3f, 0.3f},     CropKnob::none,   0.1f, -0.4f,  {0.2f, 0, 0.3f, 0.3f}},
    {"whole frame against the bottom right",                    0, {0.1f, 0.1f, 0.3f, 0.3f},     CropKnob::none,   2.0f,  2.0f,  {0.7f, 0.45f, 0.3f, 0.3f}},
    {"whole frame moves inside",                                0, {0.1f, 0.1f, 0.3f, 0.3f},     CropKnob::none,   0.2f, -0.05f, {0.3f, 0.05f, 0.3f, 0.3f}},
    {"whole frame in a ratio mode moves the same way",          1, {0.1f, 0.1f, 0.3f, 0.3f},     CropKnob::none,   0.8f,  0.1f,  {0.7f, 0.2f, 0.3f, 0.3f}},
    {"1:1 knobD horizontal lead",                               1, {0.2f, 0.1f, 0.3f, 0.3f},     CropKnob::knobD,  0.1f,  0.05f, {0.2f, 0.1f, 0.4f, 0.4f}},
    {"1:1 knobD vertical lead",                                 1, {0.2f, 0.1f, 0.3f, 0.3f},     CropKnob::knobD,  0.05f, 0.1f,  {0.2f, 0.1f, 0.4f, 0.4f}},
    {"1:1 a tie goes to the horizontal lead",                   1, {0.2f, 0.1f, 0.3f, 0.3f},     CropKnob::knobD,  0.1f, -0.1f,  {0.2f, 0.1f, 0.4f, 0.4f}},
    {"1:1 vertical lead hits the right edge",                   1, {0.5f, 0.1f, 0.3f, 0.3f},     CropKnob::knobD,  0,     0.3f,  {0.5f, 0.1f, 0.5f, 0.5f}},
    {"1:1 horizontal lead hits the bottom edge",                1, {0.1f, 0.3f, 0.3f, 0.3f},     CropKnob::knobD,  0.4f,  0,     {0.1f, 0.3f, 0.45f, 0.45f}},
    {"4:3 knobA horizontal lead stops at the top",              2, {0.4f, 0.05f, 0.6f, 0.45f},   CropKnob::knobA, -0.3f,  0,     {1.0f - 0.5f * 4 / 3, 0, 0.5f * 4 / 3, 0.5f}},
    {"16:9 knobD below the minimum height",                     3, {0.1f, 0.1f, 0.8f, 0.45f},    CropKnob::knobD, -0.9f,  0,     {0.1f, 0.1f, 0.2f * 16 / 9, 0.2f}},
    {"9:16 knobB below the minimum width",                      5, {0.3f, 0.05f, 0.3375f, 0.6f}, CropKnob::knobB,  0,     0.55f, {0.3f, 0.05f + 0.6f - 0.2f / 0.5625f, 0.2f, 0.2f / 0.5625f}},
    {"3:4 knobC vertical lead",                                 4, {0.4f, 0.1f, 0.3f, 0.4f},     CropKnob::knobC,  0,     0.2f,  {0.25f, 0.1f, 0.45f, 0.6f}},
    {"unknown mode drags freely",                               9, {0.2f, 0.1f, 0.6f, 0.4f},     CropKnob::knobD, -0.1f,  0.1f,  {0.2f, 0.1f, 0.5f, 0.5f}},
};
// clang-format on

TEST(CropFrame, Drags) {
  for (const DragCase& c : kDragCases) {
    CropFrame f(kBounds);
    // The mode goes first, so that the start rectangle is set under the ratio it already fits.
    f.setCropMode(c.mode);
    f.setCropRect(c.start);
    expectRect(f.cropRect(), c.start, c.name);  // the table's start must already be in line
    f.dragDx(c.dx, c.dy, c.knob);
    expectRect(f.cropRect(), c.want, c.name);
  }
}

// A switch to a ratio keeps the bottom and the width and moves the top. If the top would leave the
// photo, the height is cut and the right edge stays. Example, 0.9 x 0.2 with its bottom at 0.3 to
// 1:1: a height of 0.9 does not fit, so the side becomes 0.3 and x becomes 0.9 - 0.3 = 0.6.
struct ModeCase {
  const char* name;
  Rect start;  // set in free mode
  int mode;
  Rect want;
};

// clang-format off
const ModeCase kModeCases[] = {
    {"free to 1:1 keeps width and bottom",          {0.1f, 0.1f, 0.4f, 0.5f}, 1, {0.1f, 0.2f, 0.4f, 0.4f}},
    {"free to 16:9 keeps width and bottom",         {0.1f, 0.1f, 0.8f, 0.6f}, 3, {0.1f, 0.7f - 0.45f, 0.8f, 0.45f}},
    {"free to 1:1 narrows when the top would leave", {0, 0.1f, 0.9f, 0.2f},   1, {0.6f, 0, 0.3f, 0.3f}},
    {"free to 9:16 on a wide frame",                {0, 0, 1, 0.75f},         5, {1 - 0.75f * 0.5625f, 0, 0.75f * 0.5625f, 0.75f}},
    {"back to free changes nothing",                {0.1f, 0.1f, 0.4f, 0.5f}, 0, {0.1f, 0.1f, 0.4f, 0.5f}},
};
// clang-format on

TEST(CropFrame, SwitchingModes) {
  for (const ModeCase& c : kModeCases) {
    CropFrame f(kBounds);
    // Set while the new frame is still free, so the rectangle keeps a shape that does not fit the
    // coming ratio.
    f.setCropRect(c.start);
    f.setCropMode(c.mode);
    EXPECT_EQ(f.cropMode(), c.mode) << c.name;
    expectRect(f.cropRect(), c.want, c.name);
  }
}

TEST(CropFrame, SetCropRectOnlyClampsInFreeMode) {
  CropFrame f(kBounds);
  // The left edge moves to 0, the width is cut to 1, and the bottom comes up from 1.0 to 0.75,
  // which leaves a height of 0.25.
  f.setCropRect({-0.2f, 0.5f, 1.5f, 0.5f});
  expectRect(f.cropRect(), {0, 0.5f, 1, 0.25f}, "clamped to the photo");
  // The corner to keep is (0.55, 0.6). Taking the minimum of 0.2 from both gives the origin (0.35,
  // 0.4).
  f.setCropRect({0.5f, 0.5f, 0.05f, 0.1f});
  // The first pass (knobA) grows it up and left, the bottom-right corner staying.
  expectRect(f.cropRect(), {0.35f, 0.4f, 0.2f, 0.2f}, "grown to the minimum");
}

TEST(CropFrame, AspectRatios) {
  // Width divided by height, indexed by mode. The 0 of the free mode means no ratio.
  const float want[] = {0, 1.0f, 1.3333334f, 1.7777778f, 0.75f, 0.5625f};
  for (int mode = 0; mode < 6; ++mode)
    EXPECT_FLOAT_EQ(CropFrame::ascpectRatioForCropMode(mode), want[mode]) << mode;
  // Numbers outside the table give 0 as well, which is why an unknown mode drags freely in the
  // table above.
  EXPECT_EQ(CropFrame::ascpectRatioForCropMode(-1), 0.0f);
  EXPECT_EQ(CropFrame::ascpectRatioForCropMode(6), 0.0f);
}

// The two sizes fall on either side of the limit: 241 / 321 is about 0.7508, above M = 0.75, while
// 321 / 241 is about 1.3320, below M = 1.3333.
TEST(CropFrame, ResetCoversTheWholePhoto) {
  struct {
    Size bounds;
    Rect want;
  } cases[] = {
      // H / W is above M on a wide frame: the bottom is clamped to M.
      {{321, 241}, {0, 0, 1, 0.75f}},
      // On a tall frame H / W stays just below M.
      {{241, 321}, {0, 0, 1, 321.0f / 241.0f}},
  };
  for (const auto& c : cases) {
    CropFrame f(c.bounds);
    // Starts in a ratio mode with a small frame, so the test shows that the reset returns both the
    // mode and the rectangle.
    f.setCropMode(CropFrame::kCropMode16x9);
    f.setCropRect({0.3f, 0.3f, 0.4f, 0.225f});
    f.resetCrop();
    EXPECT_EQ(f.cropMode(), CropFrame::kCropModeFree);
    expectRect(f.cropRect(), c.want, "reset");
  }
}

TEST(CropFrame, CropRectInImagePixels) {
  CropFrame f(kBounds);
  f.setCropRect({0.1f, 0.1f, 0.5f, 0.25f});
  // All four values are multiplied by the image width, the vertical ones too: a height of 0.25
  // gives 500 pixels, whatever the image height is.
  Rect r = f.cropRectForImageWidth(2000);
  EXPECT_NEAR(r.x, 200, 1e-3);
  EXPECT_NEAR(r.y, 200, 1e-3);
  EXPECT_NEAR(r.w, 1000, 1e-3);
  EXPECT_NEAR(r.h, 500, 1e-3);
}

TEST(CropFrame, LayoutPlacesWindowDimmingAndKnobs) {
  CropFrame f(kBounds);
  f.setCropRect({0.1f, 0.1f, 0.5f, 0.25f});
  CropFrame::Layout l = f.layout();
  // Corners 32, 192 across and 32, 112 down, both inclusive.
  EXPECT_EQ(l.window, (Rect{32, 32, 161, 81}));
  EXPECT_EQ(f.holeRect(), l.window);
  // The four dimming areas and the window tile the photo with no gap or overlap. As the window
  // includes its last point, 192 across and 112 down, the right area starts at 193 and the bottom
  // one at 113, and both are 128 points deep.
  EXPECT_EQ(l.top, (Rect{0, 0, 321, 32}));
  EXPECT_EQ(l.bottom, (Rect{0, 113, 321, 128}));
  EXPECT_EQ(l.left, (Rect{0, 32, 32, 81}));
  EXPECT_EQ(l.right, (Rect{193, 32, 128, 81}));
  EXPECT_EQ(l.knobA, (Point{32, 32}));
  EXPECT_EQ(l.knobB, (Point{192, 32}));
  EXPECT_EQ(l.knobC, (Point{32, 112}));
  EXPECT_EQ(l.knobD, (Point{192, 112}));

  // A knob on the photo's corner reaches 21 points past the photo.
  f.resetCrop();
  EXPECT_EQ(f.knobFrame(CropKnob::knobA), (Rect{-21, -21, 42, 42}));
  EXPECT_EQ(f.knobFrame(CropKnob::knobD), (Rect{320 - 21, 240 - 21, 42, 42}));
}

TEST(CropFrame, TouchMovesInUnitsOfTheWidth) {
  CropFrame f(kBounds);
  f.setCropRect({0.1f, 0.1f, 0.3f, 0.3f});
  // The current point comes first and the previous one second. Both distances are divided by 320,
  // so 32 and 16 points are 0.1 and 0.05 units.
  f.touchMoved({132, 50}, {100, 34}, CropKnob::none);  // 32 and 16 points
  expectRect(f.cropRect(), {0.2f, 0.15f, 0.3f, 0.3f}, "moved");
}

// A frame without a size has no usable unit to divide by. Only finite numbers are required here,
// not a particular rectangle.
TEST(CropFrame, DegenerateBoundsStayFinite) {
  CropFrame f;  // before the view has a size
  f.resetCrop();
  Rect r = f.cropRect();
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h));
}

}  // namespace
}  // namespace vx
