#include <gtest/gtest.h>

#include <cfloat>

#include "Classes/FotoView/FotoView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// The main screen's photo view: the whole screen with a 288 x 336 picture area.
constexpr EdgeInsets kInsets{72, 16, 72, 16};

class FotoViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foto = std::make_shared<FotoView>(Rect{0, 0, 320, 480});
    foto->setContentEdgeInsets(kInsets);
    ui.root().addSubview(foto);
  }

  // A preview of w x h pixels, as the pipeline hands it in (scale 1).
  static ImageRef preview(int w, int h, std::uint32_t argb = 0xFF336699) {
    return Image::createFilled(w, h, argb);
  }

  // Hands in a preview and waits until its copies are made.
  void showResult(const ImageRef& image) {
    foto->setResImage(image);
    ASSERT_TRUE(ui.runUntil([&] { return !foto->isBuildingPyramid(); }));
    ui.runUntilIdle();
  }

  std::vector<int> pyramidWidths() const {
    std::vector<int> widths;
    for (const ImageRef& im : foto->resImages()) widths.push_back(im->pixelWidth());
    return widths;
  }

  ScrollView& scroll() { return *foto->scrollView(); }

  test::UIHarness ui{2};
  std::shared_ptr<FotoView> foto;
};

TEST_F(FotoViewTest, FitScaleFollowsTheTighterSideOfThePictureArea) {
  struct Case {
    Size size;
    float want;
  } cases[] = {
      {{576, 432}, 0.5f},    // wider than the area: the width decides
      {{288, 336}, 1.0f},    // exactly the area's shape
      {{168, 672}, 0.5f},    // taller: the height decides
      {{1152, 100}, 0.25f},  // a strip
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(foto->scaleForImageSizeWhenNotZoomed(c.size), c.want) << c.size.w;
}

TEST_F(FotoViewTest, PyramidHoldsTheCopiesAboveTheFitScale) {
  // At screen scale 2 a preview of W pixels is W / 2 points wide.
  struct Case {
    int w, h;
    std::vector<int> widths;
  } cases[] = {
      {1152, 864, {1152, 864}},               // fit 0.5: scales 1 and 0.75
      {880, 660, {880}},                      // fit 0.65: the preview alone
      {2304, 1728, {2304, 1728, 1296, 972}},  // fit 0.25: 1, 0.75, 0.5625, 0.421875
      {400, 300, {400}},                      // smaller than the area
  };
  for (const Case& c : cases) {
    showResult(preview(c.w, c.h));
    EXPECT_EQ(pyramidWidths(), c.widths) << c.w;
  }
}

TEST_F(FotoViewTest, ThePyramidIsBuiltOffTheMainThread) {
  ImageRef big = preview(2304, 1728);
  foto->setResImage(big);
  // Handed in at once: the preview itself is shown while its copies are made.
  ASSERT_EQ(foto->resImages().size(), 1u);
  EXPECT_EQ(foto->resView()->image(), big);
  EXPECT_TRUE(foto->isBuildingPyramid());
  ASSERT_TRUE(ui.runUntil([&] { return !foto->isBuildingPyramid(); }));
  EXPECT_EQ(foto->resImages().size(), 4u);
  EXPECT_EQ(foto->resView()->image(), foto->resImages().back());
}

TEST_F(FotoViewTest, CopiesOfAnEarlierPreviewArrivingLateAreDropped) {
  ImageRef first = preview(2304, 1728, 0xFFFF0000);
  ImageRef second = preview(1152, 864, 0xFF00FF00);
  foto->setResImage(first);
  foto->setResImage(second);
  ASSERT_TRUE(ui.runUntil([&] { return !foto->isBuildingPyramid(); }));
  ui.runUntilIdle();
  EXPECT_EQ(pyramidWidths(), (std::vector<int>{1152, 864}));
  EXPECT_EQ(foto->resImages().front(), second);
  EXPECT_EQ(foto->resImages().back()->pixel(0, 0) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(FotoViewTest, TheSamePreviewAgainKeepsPyramidAndZoom) {
  ImageRef image = preview(1152, 864);
  showResult(image);
  const std::vector<ImageRef> before = foto->resImages();
  scroll().setZoomScale(0.8f);
  foto->setResImage(image);
  ui.runUntilIdle();
  EXPECT_FALSE(foto->isBuildingPyramid());
  EXPECT_EQ(foto->resImages(), before);
  EXPECT_FLOAT_EQ(scroll().zoomScale(), 0.8f);
}

TEST_F(FotoViewTest, NoPreviewEmptiesThePyramidAndRefreshingDoesNothing) {
  showResult(preview(1152, 864));
  foto->setResImage(nullptr);
  EXPECT_TRUE(foto->resImages().empty());
  EXPECT_EQ(foto->resView()->image(), nullptr);
  foto->refreshImageForCurrentZoomHighQuality(true);
  foto->refreshImageForCurrentZoomHighQuality(false);
  EXPECT_EQ(foto->resView()->image(), nullptr);
  ui.runUntilIdle();  // and a layout without a preview is harmless
}

TEST_F(FotoViewTest, LayoutFitsTheResultAndCentresTheFreeAxis) {
  struct Case {
    int w, h;
    float zoom;
    EdgeInsets inset;
  } cases[] = {
      // Landscape 576 x 432 points: 288 x 216 on screen, centred vertically in 480.
      {1152, 864, 0.5f, {132, 16, 132, 16}},
      // Portrait 336 x 672 points: 168 x 336, centred horizontally in 320.
      {672, 1344, 0.5f, {72, 76, 72, 76}},
  };
  for (const Case& c : cases) {
    showResult(preview(c.w, c.h));
    EXPECT_EQ(scroll().frame(), (Rect{0, 0, 320, 480}));
    EXPECT_FLOAT_EQ(scroll().minimumZoomScale(), c.zoom);
    EXPECT_FLOAT_EQ(scroll().zoomScale(), c.zoom);
    EXPECT_FLOAT_EQ(scroll().maximumZoomScale(), 1);
    EXPECT_EQ(scroll().contentInset(), c.inset);
    // The picture lies centred in the area, where the crop face puts the original.
    Rect onScreen = foto->resView()->convertRectTo(foto->resView()->bounds(), foto.get());
    EXPECT_NEAR(onScreen.x + onScreen.w / 2, 160, 0.01) << c.w;
    EXPECT_NEAR(onScreen.y + onScreen.h / 2, 240, 0.01) << c.w;
  }
}

TEST_F(FotoViewTest, AViewWithoutRoomYetKeepsASaneZoom) {
  auto unsized = std::make_shared<FotoView>(Rect{});
  unsized->setContentEdgeInsets(kInsets);  // larger than the bounds
  ui.root().addSubview(unsized);
  unsized->setResImage(preview(1152, 864));
  unsized->setOrgImage(preview(576, 432));
  ui.runUntil([&] { return !unsized->isBuildingPyramid(); });
  ui.runUntilIdle();
  EXPECT_GT(unsized->scrollView()->zoomScale(), 0);
  // Given its size, it fits the preview as usual.
  unsized->setFrame({0, 0, 320, 480});
  ui.runUntilIdle();
  EXPECT_FLOAT_EQ(unsized->scrollView()->zoomScale(), 0.5f);
}

TEST_F(FotoViewTest, ALayoutThatChangesNothingKeepsTheUsersZoom) {
  showResult(preview(1152, 864));
  scroll().setZoomScale(0.9f);
  foto->setNeedsLayout();
  foto->layoutIfNeeded();
  EXPECT_FLOAT_EQ(scroll().zoomScale(), 0.9f);
  // New insets do change the fit.
  foto->setContentEdgeInsets({72, 40, 72, 40});
  foto->setNeedsLayout();
  foto->layoutIfNeeded();
  EXPECT_FLOAT_EQ(scroll().zoomScale(), 240.0f / 576);
}

TEST_F(FotoViewTest, APreviewOfANewSizeStartsAtItsFitScale) {
  showResult(preview(1152, 864));
  scroll().setZoomScale(1);  // zoomed all the way in
  showResult(preview(2304, 1728));
  // The result view has the new size unzoomed, and the zoom is the new fit.
  EXPECT_EQ(foto->resView()->bounds().size(), (Size{1152, 864}));
  EXPECT_FLOAT_EQ(scroll().zoomScale(), 0.25f);
  EXPECT_NEAR(foto->resView()->frame().w, 288, 0.01);
  EXPECT_EQ(scroll().contentSize(), (Size{288, 216}));
}

TEST_F(FotoViewTest, TheShownCopyFollowsTheZoom) {
  showResult(preview(2304, 1728));  // copies 2304, 1728, 1296, 972 wide
  struct Case {
    float zoom;
    int hq, lq;  // widths shown with and without high quality
  } cases[] = {
      {0.25f, 972, 972},   // 576 device pixels on screen: the smallest copy is sharp
      {0.5f, 1728, 1296},  // 1152 on screen, 1382.4 needed
      {0.6f, 1728, 1296},  // 1382 on screen, 1658.9 needed
      {0.7f, 2304, 1728},  // 1613 on screen, 1935.4 needed: only the preview
      {1.0f, 2304, 1728},
  };
  for (const Case& c : cases) {
    scroll().setZoomScale(c.zoom);
    foto->refreshImageForCurrentZoomHighQuality(true);
    EXPECT_EQ(foto->resView()->image()->pixelWidth(), c.hq) << c.zoom;
    foto->refreshImageForCurrentZoomHighQuality(false);
    EXPECT_EQ(foto->resView()->image()->pixelWidth(), c.lq) << c.zoom;
  }
}

TEST_F(FotoViewTest, APinchShowsTheSmallerCopyUntilItEnds) {
  showResult(preview(2304, 1728));
  ui.pinch({160, 240}, 2.0f);  // 0.25 to 0.5
  EXPECT_NEAR(scroll().zoomScale(), 0.5f, 1e-4);
  EXPECT_EQ(foto->resView()->image()->pixelWidth(), 1728);
  scroll().beginZoomGesture();
  scroll().zoomBy(1.2f, {160, 240});
  EXPECT_EQ(foto->resView()->image()->pixelWidth(), 1296);  // one copy smaller meanwhile
  scroll().endZoomGesture();
  EXPECT_EQ(foto->resView()->image()->pixelWidth(), 1728);
}

TEST_F(FotoViewTest, TapsZoomInAroundThePointAndBackOut) {
  showResult(preview(1152, 864));  // fit 0.5, picture at (16, 132, 288, 216)
  ui.tap({88, 186});               // a quarter in: resView point (144, 108)
  ui.advance(0.4);
  EXPECT_FLOAT_EQ(scroll().zoomScale(), 1);
  Point under = foto->resView()->convertPointFrom({160, 240}, nullptr);
  EXPECT_NEAR(under.x, 144.5f, 0.5f);
  EXPECT_NEAR(under.y, 108.5f, 0.5f);

  // Zoomed in by any amount, a tap zooms out.
  for (float zoom : {1.0f, 0.5f + 2 * FLT_EPSILON, 0.75f}) {
    scroll().setZoomScale(zoom);
    ui.tap({160, 240});
    ui.advance(0.4);
    EXPECT_FLOAT_EQ(scroll().zoomScale(), 0.5f) << zoom;
  }
}

TEST_F(FotoViewTest, ADoubleClickTogglesTheZoomOnce) {
  showResult(preview(1152, 864));
  ui.tap({160, 240}, 1);
  ui.tap({160, 240}, 2);  // the second click of a double click
  ui.advance(0.4);
  EXPECT_FLOAT_EQ(scroll().zoomScale(), 1);
  ui.tap({160, 240}, 1);
  ui.tap({160, 240}, 2);
  ui.advance(0.4);
  EXPECT_FLOAT_EQ(scroll().zoomScale(), 0.5f);
}

TEST_F(FotoViewTest, ADragPansTheZoomedResultWithoutZooming) {
  showResult(preview(1152, 864));
  scroll().setZoomScale(1);
  const Point before = scroll().contentOffset();
  ui.drag({200, 240}, {120, 200});
  ui.advance(1);
  EXPECT_FLOAT_EQ(scroll().zoomScale(), 1);  // no tap was seen
  EXPECT_GT(scroll().contentOffset().x, before.x + 40);
  EXPECT_GT(scroll().contentOffset().y, before.y + 20);
  EXPECT_EQ(foto->resView()->image()->pixelWidth(), 1152);  // sharp again after the drag
}

TEST_F(FotoViewTest, ResetZoomReturnsToTheFit) {
  showResult(preview(1152, 864));
  scroll().setZoomScale(1);
  foto->resetZoomAnimated(true);
  ui.advance(0.15);
  EXPECT_GT(foto->resView()->presentationZoom(), 0.5f);
  ui.advance(0.3);
  EXPECT_FLOAT_EQ(scroll().zoomScale(), 0.5f);
  EXPECT_EQ(foto->resView()->image()->pixelWidth(), 864);  // the sharp copy for the fit
}

TEST_F(FotoViewTest, ActivityDimsOverAFifthOfASecondAndUndimsAtOnce) {
  foto->setActivity(true);
  EXPECT_TRUE(foto->activity());
  EXPECT_TRUE(foto->activityView()->isAnimating());
  ui.advance(0.1);
  EXPECT_GT(foto->dimView()->presentationAlpha(), 0);
  ui.advance(0.15);
  EXPECT_FLOAT_EQ(foto->dimView()->presentationAlpha(), 1);

  foto->setActivity(false);
  EXPECT_FALSE(foto->activityView()->isAnimating());
  EXPECT_FLOAT_EQ(foto->dimView()->presentationAlpha(), 0);

  // A render that ends while the dimming still fades in leaves the picture undimmed.
  foto->setActivity(true);
  ui.advance(0.05);
  foto->setActivity(false);
  EXPECT_FLOAT_EQ(foto->dimView()->presentationAlpha(), 0);
  ui.advance(0.3);
  EXPECT_FLOAT_EQ(foto->dimView()->presentationAlpha(), 0);
}

TEST_F(FotoViewTest, TheSpinnerIsOnTopAndCentredInThePicture) {
  foto->setOrgImage(Image::createFilled(576, 432, 0xFF808080, 2));
  ui.runUntilIdle();
  EXPECT_EQ(foto->subviews().back(), foto->activityView());
  Rect s = foto->activityView()->frame();
  EXPECT_EQ(s.w, 37);
  EXPECT_NEAR(s.x + s.w / 2, 160, 0.5f);
  EXPECT_NEAR(s.y + s.h / 2, 240, 0.5f);
}

TEST_F(FotoViewTest, CropModeShowsTheOriginalWithTheFrameOverIt) {
  showResult(preview(1152, 864));
  foto->setOrgImage(Image::createFilled(576, 432, 0xFF808080, 2));  // 288 x 216 points
  EXPECT_EQ(foto->orgView()->superview(), nullptr);                 // joins on the first crop mode

  foto->setCropMode(true, true);
  const auto& subs = foto->subviews();
  ASSERT_GE(subs.size(), 4u);
  EXPECT_EQ(subs[subs.size() - 1], foto->activityView());
  EXPECT_EQ(subs[subs.size() - 2], foto->cropView());
  EXPECT_EQ(subs[subs.size() - 3], foto->orgView());
  EXPECT_EQ(foto->dimView()->superview(), foto->orgView().get());
  EXPECT_EQ(foto->orgView()->frame(), (Rect{16, 132, 288, 216}));
  EXPECT_EQ(foto->cropView()->frame(), foto->orgView()->frame());
  ui.advance(0.3);
  EXPECT_GT(foto->orgView()->presentationAlpha(), 0.1f);
  EXPECT_LT(foto->orgView()->presentationAlpha(), 0.9f);
  ui.advance(0.35);
  EXPECT_FLOAT_EQ(foto->orgView()->alpha(), 1);
  EXPECT_FLOAT_EQ(foto->cropView()->alpha(), 1);
  EXPECT_FLOAT_EQ(foto->resView()->alpha(), 0);

  foto->setCropMode(false, false);
  EXPECT_EQ(subs[subs.size() - 2], foto->scrollView());
  EXPECT_EQ(foto->dimView()->superview(), foto->resView().get());
  EXPECT_EQ(foto->dimView()->frame(), foto->resView()->bounds());
  EXPECT_FLOAT_EQ(foto->orgView()->alpha(), 0);
  EXPECT_FLOAT_EQ(foto->cropView()->alpha(), 0);
  EXPECT_FLOAT_EQ(foto->resView()->alpha(), 1);
}

TEST_F(FotoViewTest, AskingForTheFaceAlreadyShownChangesNothing) {
  foto->setCropMode(true, false);
  const std::size_t running = Animation::runningCount();
  const std::vector<std::shared_ptr<View>> order = foto->subviews();
  foto->setCropMode(true, true);
  EXPECT_EQ(Animation::runningCount(), running);
  EXPECT_EQ(foto->subviews(), order);
  EXPECT_FLOAT_EQ(foto->orgView()->alpha(), 1);
}

TEST_F(FotoViewTest, ANewOriginalResetsTheCropFrame) {
  foto->setOrgImage(Image::createFilled(576, 432, 0xFF808080, 2));
  foto->cropView()->setCropMode(CropFrame::kCropMode16x9);
  foto->cropView()->setCropRect({0.2f, 0.2f, 0.4f, 0.225f});
  // Portrait 216 x 288 points, fitted into the 288 x 336 area.
  foto->setOrgImage(Image::createFilled(432, 576, 0xFF808080, 2));
  EXPECT_EQ(foto->cropView()->cropMode(), CropFrame::kCropModeFree);
  EXPECT_EQ(foto->cropView()->frame(), (Rect{34, 72, 252, 336}));
  const Rect r = foto->cropView()->cropRect();
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.w, 1);
  EXPECT_NEAR(r.h, 336.0f / 252, 1e-5);  // H / W, just inside the bottom edge at M
  foto->cropView()->layoutIfNeeded();
  EXPECT_EQ(foto->cropView()->holeRect(), (Rect{0, 0, 252, 336}));
  EXPECT_EQ(foto->cropView()->cropView()->frame(), (Rect{0, 0, 252, 336}));
}

}  // namespace
}  // namespace vx
