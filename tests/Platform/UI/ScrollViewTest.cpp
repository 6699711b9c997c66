/*
 * Covers the scroll range, zooming, dragging, and pinch and wheel gestures of a scroll view, with
 * the order of delegate calls as a main piece of evidence. The fixture puts 640 by 960 content
 * into a 320 by 480 scroll view, and a recording delegate names the view to zoom. Gestures enter
 * through the harness, and animations, deceleration and the pause that closes a wheel zoom
 * progress as its clock is advanced. The log is cleared where a fresh sequence is to be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/Control.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// Records calls in order as short strings, folding the decelerate flag into the text. The zoom
// view is borrowed and must be set before zooming is tested.
struct Log : ScrollViewDelegate {
  View* zoomView = nullptr;
  std::vector<std::string> calls;
  View* viewForZoomingInScrollView(ScrollView*) override { return zoomView; }
  void willBeginZooming(ScrollView*, View*) override { calls.push_back("beginZoom"); }
  void didEndZooming(ScrollView*, View*, float) override { calls.push_back("endZoom"); }
  void willBeginDragging(ScrollView*) override { calls.push_back("beginDrag"); }
  void didEndDragging(ScrollView*, bool decelerate) override {
    calls.push_back(decelerate ? "endDrag+decelerate" : "endDrag");
  }
  void willBeginDecelerating(ScrollView*) override { calls.push_back("beginDecelerate"); }
  void didEndDecelerating(ScrollView*) override { calls.push_back("endDecelerate"); }
  void didEndScrollingAnimation(ScrollView*) override { calls.push_back("endScrollAnimation"); }
};

class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 480});
    content = std::make_shared<ImageView>(Rect{0, 0, 640, 960});
    // Lets touches through to the button that one test places inside the image.
    content->setUserInteractionEnabled(true);
    scroll->addSubview(content);
    scroll->setContentSize({640, 960});
    log.zoomView = content.get();
    scroll->setDelegate(&log);
    ui.root().addSubview(scroll);
  }
  Log log;  // delegates outlive the views that call them
  test::UIHarness ui;
  std::shared_ptr<ScrollView> scroll;
  std::shared_ptr<ImageView> content;
};

TEST_F(ScrollViewTest, OffsetRangeFollowsContentSizeAndInset) {
  // clang-format off
  struct Case {
    Size content;
    EdgeInsets inset;
    // The lowest offset is minus the left and top insets. The highest is the content plus the
    // right and bottom insets less the bounds: 640 + 40 - 320 = 360 and 960 + 30 - 480 = 510.
    Point lo, hi;
  } cases[] = {
      {{640, 480}, {}, {0, 0}, {320, 0}},
      {{640, 960}, {10, 20, 30, 40}, {-20, -10}, {360, 510}},
      {{100, 100}, {5, 5, 5, 5}, {-5, -5}, {-5, -5}},  // smaller than the bounds: pinned
  };
  // clang-format on
  for (const Case& c : cases) {
    scroll->setContentInset(c.inset);
    scroll->setContentSize(c.content);
    EXPECT_EQ(scroll->minContentOffset(), c.lo);
    EXPECT_EQ(scroll->maxContentOffset(), c.hi);
    // 1000 lies beyond every range in the table, so both ends are reached.
    EXPECT_EQ(scroll->clampedOffset({-1000, -1000}), c.lo);
    EXPECT_EQ(scroll->clampedOffset({1000, 1000}), c.hi);
  }
}

TEST_F(ScrollViewTest, ZoomScalesTheContentViewWithinItsLimits) {
  EXPECT_EQ(scroll->maximumZoomScale(), 1);  // the default
  scroll->setMinimumZoomScale(0.5f);
  // Below the minimum, so 0.5 is used instead; the 3 further down is cut to the maximum of 1 in
  // the same way.
  scroll->setZoomScale(0.25f);
  EXPECT_EQ(scroll->zoomScale(), 0.5f);
  EXPECT_EQ(scroll->contentSize(), (Size{320, 480}));
  EXPECT_EQ(content->frame(), (Rect{0, 0, 320, 480}));
  // Zooming scales the frame and the content size but leaves the bounds alone, so subviews keep
  // their unscaled coordinates.
  EXPECT_EQ(content->bounds().size(), (Size{640, 960}));
  scroll->setZoomScale(3);
  EXPECT_EQ(scroll->zoomScale(), 1);
  EXPECT_EQ(content->frame(), (Rect{0, 0, 640, 960}));
}

TEST_F(ScrollViewTest, ZoomToASmallRectGoesToTheMaximumAroundIt) {
  scroll->setMinimumZoomScale(0.5f);
  scroll->setMaximumZoomScale(2);
  scroll->setZoomScale(0.5f);
  // clang-format off
  struct Case {
    Point at;
    // The rectangle is in unscaled content coordinates, and filling the view with it would need
    // far more than the maximum of 2. The offset centres it: 320.5 * 2 - 160 = 481 and 240.5 * 2 -
    // 240 = 241. At the far corner, 630.5 * 2 - 160 = 1101 is cut to 1280 - 320 = 960.
    Point offset;
  } cases[] = {
      {{320, 240}, {481, 241}},   // centred on the rectangle's middle (320.5, 240.5)
      {{10, 10}, {0, 0}},         // near a corner: clamped
      {{630, 950}, {960, 1440}},  // the far corner
  };
  // clang-format on
  for (const Case& c : cases) {
    scroll->zoomToRect({c.at.x, c.at.y, 1, 1}, false);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentOffset(), c.offset) << c.at.x;
  }
  // Animated: the delegate hears the begin and, after the animation, the end.
  log.calls.clear();
  // Showing all 640 points in a width of 320 takes a scale of 0.5.
  scroll->zoomToRect({0, 0, 640, 960}, true);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"beginZoom"}));
  ui.advance(0.15);
  // Midway, the displayed width lies between 1280 at scale 2 and 320 at scale 0.5.
  EXPECT_GT(content->presentationFrame().w, 320);
  EXPECT_LT(content->presentationFrame().w, 1280);
  ui.advance(0.2);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"beginZoom", "endZoom"}));
  EXPECT_EQ(scroll->zoomScale(), 0.5f);
}

TEST_F(ScrollViewTest, AnimationsOutlivingTheScrollViewReportNothing) {
  // The passes cover an animated zoom, an animated zoom to a rectangle and an animated scroll.
  for (int animation = 0; animation < 3; ++animation) {
    // Hides the fixture's log and is declared before the scroll view, so it outlives the view that
    // points to it.
    Log log;
    auto doomed = std::make_shared<ScrollView>(Rect{0, 0, 320, 480});
    doomed->setDelegate(&log);
    doomed->addSubview(std::make_shared<View>(Rect{0, 0, 640, 960}));
    log.zoomView = doomed->subviews().front().get();
    doomed->setMinimumZoomScale(0.5f);
    doomed->setContentSize({640, 960});
    ui.root().addSubview(doomed);
    if (animation == 0) doomed->setZoomScale(0.5f, true);
    if (animation == 1) doomed->zoomToRect({0, 0, 640, 960}, true);
    if (animation == 2) doomed->setContentOffset({100, 100}, true);
    doomed->removeFromSuperview();
    // The superview held a reference too, so the view has to be removed first for this to let it
    // go while the animation is still running.
    doomed.reset();
    ui.advance(0.5);
    ui.runUntilIdle();
    // A begin may have been reported while the view was alive, but an end would have to come from
    // a destroyed one. The message calls back() only on failure, when the list cannot be empty.
    EXPECT_TRUE(log.calls.empty() || log.calls == std::vector<std::string>{"beginZoom"})
        << animation << ": " << log.calls.back();
  }
}

TEST_F(ScrollViewTest, DraggingPansAndReportsToTheDelegate) {
  ui.touchDown({200, 200});
  // Ten moves of 10 points, 0.02 s apart, carry the finger 100 points to the left.
  for (float x = 190; x >= 100; x -= 10) {
    ui.advance(0.02);
    ui.touchMove({x, 200});
  }
  EXPECT_TRUE(scroll->isDragging());
  ui.advance(0.3);  // resting before the release: no velocity left
  ui.touchUp({100, 200});
  // The offset equals the finger's full travel, so the distance needed to recognise the drag is
  // not lost.
  EXPECT_EQ(scroll->contentOffset(), (Point{100, 0}));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"beginDrag", "endDrag"}));
  EXPECT_FALSE(scroll->isDragging());

  // Dragged past the end, it springs back while decelerating.
  log.calls.clear();
  // From an offset of 100 the finger moves 200 to the right, which takes the content beyond its
  // lowest offset of 0.
  ui.drag({100, 200}, {300, 200}, 4, 0.05);
  EXPECT_TRUE(scroll->isDecelerating());
  ui.advance(3);
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"beginDrag", "endDrag+decelerate",
                                                 "beginDecelerate", "endDecelerate"}));
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotPan) {
  // Content the size of the bounds leaves a range of zero, so the drag is not even reported as
  // begun.
  scroll->setContentSize({320, 480});
  ui.drag({200, 200}, {100, 100});
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(ScrollViewTest, ControlsInsideTakeTapsAndLoseDrags) {
  auto button = std::make_shared<Control>(Rect{20, 20, 100, 60});
  content->addSubview(button);
  std::vector<std::string> events;
  button->addAction(ControlEvent::TouchUpInside,
                    [&](Control*, const Event*) { events.push_back("up"); });
  button->addAction(ControlEvent::TouchCancel,
                    [&](Control*, const Event*) { events.push_back("cancel"); });
  ui.tap({60, 50});
  ui.drag({60, 50}, {60, 10});  // starts on the button, pans the content
  // Once the scroll view takes over the drag, the button gets a cancel in place of the release, so
  // its action does not run.
  EXPECT_EQ(events, (std::vector<std::string>{"up", "cancel"}));
  EXPECT_GT(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, PinchAndCtrlWheelZoomAroundThePointer) {
  scroll->setMinimumZoomScale(0.25f);
  scroll->setMaximumZoomScale(1);
  scroll->setZoomScale(0.5f);
  scroll->setContentOffset({0, 0});
  // 0.5 * 1.5 gives 0.75, inside the limits of 0.25 and 1.
  ui.pinch({80, 60}, 1.5f);
  EXPECT_NEAR(scroll->zoomScale(), 0.75f, 1e-4);
  // The content under the pointer stays under it: content point (160, 120) at zoom 0.5.
  Point under = content->convertPointFrom({80, 60}, nullptr);
  EXPECT_NEAR(under.x, 160, 0.01);
  EXPECT_NEAR(under.y, 120, 0.01);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"beginZoom", "endZoom"}));

  log.calls.clear();
  ui.ctrlWheel({80, 60}, -480);  // four notches out: half the scale, clamped at the minimum
  // Half of 0.75 is 0.375, which is still above the minimum of 0.25.
  EXPECT_NEAR(scroll->zoomScale(), 0.375f, 1e-4);
  // A wheel has no release to mark its end, so only the begin has been reported so far.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"beginZoom"}));
  ui.advance(0.5);  // a pause in the wheel ends the gesture
  EXPECT_EQ(log.calls, (std::vector<std::string>{"beginZoom", "endZoom"}));
  ui.ctrlWheel({80, 60}, -960);
  // Twice the turn would quarter 0.375 to about 0.09, so here the minimum takes effect.
  EXPECT_EQ(scroll->zoomScale(), 0.25f);
}

}  // namespace
}  // namespace vx
