/*
 * Checks the crop view on a real screen harness: its subviews, their frames and what a touch on
 * each of them moves. Setting the rectangle or the mode only asks for a layout, so the tests run
 * layoutIfNeeded() or runUntilIdle() before they read frames or send touches. Drags are given in
 * units through at(), which turns them into window points, and the result is read back from
 * cropRect().
 */
#include <gtest/gtest.h>

#include "Classes/Crop/CropView.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// In units of 300 points, so 0.03 points.
constexpr float kTol = 1e-4f;

void expectRect(Rect got, Rect want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
  EXPECT_NEAR(got.w, want.w, kTol) << what;
  EXPECT_NEAR(got.h, want.h, kTol) << what;
}

// A 301 x 226 point photo at (10, 100): one unit is 300 points, the bottom edge at 0.75.
class CropViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    crop = std::make_shared<CropView>(Rect{10, 100, 301, 226});
    ui.root().addSubview(crop);
    ui.runUntilIdle();
  }
  // Window points of a point in units.
  static Point at(float ux, float uy) { return {10 + ux * 300, 100 + uy * 300}; }

  // Declared first so that the screen is destroyed after the test's own reference to the view.
  test::UIHarness ui{2};
  std::shared_ptr<CropView> crop;
};

TEST_F(CropViewTest, StartsFreeOverTheWholePhotoWithKnobsOnTop) {
  EXPECT_EQ(crop->cropMode(), CropFrame::kCropModeFree);
  expectRect(crop->cropRect(), {0, 0, 1, 0.75f}, "clamped to the photo");
  // The order is from back to front. The knobs must come last, or the window would cover their
  // inner quarters and take their touches.
  const std::vector<std::shared_ptr<View>> want = {crop->top(),   crop->bottom(),   crop->left(),
                                                   crop->right(), crop->cropView(), crop->knobA(),
                                                   crop->knobB(), crop->knobC(),    crop->knobD()};
  EXPECT_EQ(crop->subviews(), want);
  for (const auto& dim : {crop->top(), crop->bottom(), crop->left(), crop->right()}) {
    EXPECT_FLOAT_EQ(dim->alpha(), 0.4f);
    EXPECT_EQ(dim->backgroundColor(), Color::black());
  }
  EXPECT_FALSE(crop->cropView()->backgroundColor().has_value());
  for (CropKnob k : {CropKnob::knobA, CropKnob::knobB, CropKnob::knobC, CropKnob::knobD}) {
    EXPECT_EQ(crop->knob(k)->image(), imageNamed(std::string_view("crop_knob")));
    EXPECT_EQ(crop->knob(k)->contentMode(), ContentMode::Center);
    EXPECT_TRUE(crop->knob(k)->isUserInteractionEnabled());
  }
}

TEST_F(CropViewTest, LayoutPlacesWindowDimmingAndKnobs) {
  // The knobs are 42 points square around the window's corners: knobA at (30, 30) starts at 30 -
  // 21 = 9, and knobD at (180, 105) starts at (159, 84).
  crop->setCropRect({0.1f, 0.1f, 0.5f, 0.25f});
  crop->layoutIfNeeded();
  // Corners 30 to 180 across and 30 to 105 down, both inclusive.
  EXPECT_EQ(crop->cropView()->frame(), (Rect{30, 30, 151, 76}));
  EXPECT_EQ(crop->holeRect(), crop->cropView()->frame());
  EXPECT_EQ(crop->top()->frame(), (Rect{0, 0, 301, 30}));
  EXPECT_EQ(crop->bottom()->frame(), (Rect{0, 106, 301, 120}));
  EXPECT_EQ(crop->left()->frame(), (Rect{0, 30, 30, 76}));
  EXPECT_EQ(crop->right()->frame(), (Rect{181, 30, 120, 76}));
  EXPECT_EQ(crop->knobA()->frame(), (Rect{9, 9, 42, 42}));
  EXPECT_EQ(crop->knobD()->frame(), (Rect{159, 84, 42, 42}));
  // A new mode asks for a layout too.
  crop->setCropMode(CropFrame::kCropMode1x1);
  EXPECT_TRUE(crop->needsLayout());
  crop->layoutIfNeeded();
  EXPECT_EQ(crop->cropView()->frame().w, crop->cropView()->frame().h);
}

// The view hit when the finger goes down decides the action for the whole drag. With the start
// frame, (0.2, 0.1) is the corner of knobA, (0.8, 0.5) that of knobD, (0.5, 0.3) lies in the
// window and (0.1, 0.6) in a dimming view.
TEST_F(CropViewTest, DragsMoveWhatTheTouchBeganOn) {
  struct Case {
    const char* name;
    Point from;  // units
    Point by;    // units
    Rect want;
  } cases[] = {
      {"knobA 0.5 right on a 0.6 wide frame", {0.2f, 0.1f}, {0.5f, 0}, {0.6f, 0.1f, 0.2f, 0.4f}},
      {"knobD past the photo's corner", {0.8f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.1f, 0.8f, 0.65f}},
      {"the window moves the whole frame", {0.5f, 0.3f}, {-0.5f, 0.1f}, {0, 0.2f, 0.6f, 0.4f}},
      {"a dimming view does nothing", {0.1f, 0.6f}, {0.2f, -0.3f}, {0.2f, 0.1f, 0.6f, 0.4f}},
  };
  for (const Case& c : cases) {
    crop->setCropRect({0.2f, 0.1f, 0.6f, 0.4f});
    // The knobs must be moved to the reset frame before the drag, or the touch would hit the
    // places left by the previous case.
    ui.runUntilIdle();
    ui.drag(at(c.from.x, c.from.y), at(c.from.x + c.by.x, c.from.y + c.by.y));
    expectRect(crop->cropRect(), c.want, c.name);
  }
}

TEST_F(CropViewTest, AKnobReachesPastThePhotosEdge) {
  crop->resetCrop();
  ui.runUntilIdle();
  // 15 points above and left of the photo, on the outer half of knobA.
  EXPECT_TRUE(crop->pointInside({-15, -15}, nullptr));
  // After the reset knobA is centred on the photo's corner and covers -21 to 21 both ways, so -15
  // is inside and -25 outside.
  EXPECT_FALSE(crop->pointInside({-25, -15}, nullptr));
  EXPECT_FALSE(crop->pointInside({150, -15}, nullptr));  // no knob there
  // In the view this starts at (5, -15), outside its bounds but on knobA. The move of 90 and 60
  // points is 0.3 and 0.2 units, and the bottom-right corner stays.
  ui.drag({15, 85}, {15 + 90, 85 + 60});                 // 15 points above the photo
  expectRect(crop->cropRect(), {0.3f, 0.2f, 0.7f, 0.55f}, "knobA from outside the photo");
}

TEST_F(CropViewTest, ARatioDragKeepsTheRatio) {
  crop->setCropMode(CropFrame::kCropMode4x3);
  crop->setCropRect({0.1f, 0.1f, 0.4f, 0.3f});
  ui.runUntilIdle();
  // Takes knobD by its corner (0.5, 0.4). The horizontal 0.2 leads over 0.05, so the width becomes
  // 0.6 and the height follows as 0.45, not the 0.35 the finger asks for.
  ui.drag(at(0.5f, 0.4f), at(0.7f, 0.45f));
  const Rect r = crop->cropRect();
  EXPECT_NEAR(r.w / r.h, 4.0f / 3, 1e-4);
  EXPECT_NEAR(r.x + r.w, 0.7f, kTol);
  // A width of 0.6 units on a 3000 pixel image is 1800 pixels.
  EXPECT_NEAR(crop->cropRectForImageWidth(3000).w, 1800, 0.01);
}

}  // namespace
}  // namespace vx
