/*
 * Checks how animated view properties move over time, using a manual clock so that intermediate
 * values can be compared with exact numbers. A change made inside an animate block sets the model
 * value at once, while the presentation value travels towards it as the clock advances.
 * Completions run from the clock too, so a test has to advance it before expecting one. The timer
 * tests exercise that same shared clock directly, and the last test hands it over to the event
 * loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Clock.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

class AnimationTest : public ::testing::Test {
 protected:
  test::UIHarness ui;  // the clock is manual from here on
  // Starts just below the 480-point-high window, with its centre at (160, 570). Being declared
  // after the harness, this reference is released before the harness is destroyed.
  std::shared_ptr<View> panel = std::make_shared<View>(Rect{0, 480, 320, 180});
};

TEST_F(AnimationTest, SlideIsHalfwayAtHalfTimeAndCompletesAtTheEnd) {
  ui.root().addSubview(panel);
  int completions = 0;
  bool finished = false;
  Animation::animate(
      0.3,
      [&] {
        panel->setFrame({0, 300, 320, 180});
      },
      [&](bool f) {
        ++completions;
        finished = f;
      });
  EXPECT_EQ(panel->frame(), (Rect{0, 300, 320, 180}));  // the model value at once
  EXPECT_EQ(panel->presentationFrame(), (Rect{0, 480, 320, 180}));
  ui.advance(0.15);
  // Half of the 180-point way from 480 to 300 is 90, which gives 390.
  EXPECT_NEAR(panel->presentationFrame().y, 390, 0.01);  // the ease-in-out midpoint
  EXPECT_TRUE(panel->isAnimating());
  // This brings the total to 0.2999, just short of the 0.3 duration, so the completion must still
  // be waiting.
  ui.advance(0.1499);
  EXPECT_EQ(completions, 0);
  ui.advance(0.0001);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(finished);
  EXPECT_EQ(panel->presentationFrame(), (Rect{0, 300, 320, 180}));
  EXPECT_FALSE(panel->isAnimating());

  // What is drawn follows the presentation: halfway through a fade the pixels are half bright.
  panel->setBackgroundColor(Color::white());
  // Set outside a block, so it takes effect at once and gives the fade its starting value.
  panel->setAlpha(0);
  Animation::animate(0.2, AnimationOptions{0, AnimationCurve::Linear}, [&] { panel->setAlpha(1); });
  ui.advance(0.1);
  // White at half alpha over the black screen gives about 255 * 0.5 = 128. The point (10, 310)
  // lies inside the panel, whose top is at 300, and the mask keeps the lowest byte, blue.
  std::uint32_t grey = test::rgbAt(*ui.renderScreen(), {10, 310});
  EXPECT_NEAR(int(grey & 255), 128, 2);
}

TEST_F(AnimationTest, CurvesAreMonotonicAndHitTheirEnds) {
  for (AnimationCurve c : {AnimationCurve::Linear, AnimationCurve::EaseIn, AnimationCurve::EaseOut,
                           AnimationCurve::EaseInOut}) {
    EXPECT_EQ(Animation::curveValue(c, 0), 0);
    EXPECT_EQ(Animation::curveValue(c, 1), 1);
    double last = 0;
    for (int i = 1; i <= 20; ++i) {
      double v = Animation::curveValue(c, i / 20.0);
      // Equal neighbours are allowed, so a curve may be flat in places but may not step back.
      // Since last starts at 0, no sample may be negative either.
      EXPECT_GE(v, last);
      last = v;
    }
  }
  EXPECT_NEAR(Animation::curveValue(AnimationCurve::EaseInOut, 0.5), 0.5, 1e-9);
  EXPECT_LT(Animation::curveValue(AnimationCurve::EaseIn, 0.5), 0.5);
  EXPECT_GT(Animation::curveValue(AnimationCurve::EaseOut, 0.5), 0.5);
}

TEST_F(AnimationTest, AnimatingAgainStartsFromWhatIsOnScreen) {
  std::vector<bool> results;
  AnimationOptions linear{0, AnimationCurve::Linear};
  Animation::animate(
      0.2, linear, [&] { panel->setAlpha(0); }, [&](bool f) { results.push_back(f); });
  ui.advance(0.1);
  EXPECT_NEAR(panel->presentationAlpha(), 0.5, 1e-4);
  // The model alpha is already 0 here, but the new animation has to start from the 0.5 on screen,
  // or the view would jump. Half of its time later the value is 0.5 + 0.5 * 0.5 = 0.75.
  Animation::animate(
      0.2, linear, [&] { panel->setAlpha(1); }, [&](bool f) { results.push_back(f); });
  EXPECT_NEAR(panel->presentationAlpha(), 0.5, 1e-4);
  ui.advance(0.1);
  EXPECT_NEAR(panel->presentationAlpha(), 0.75, 1e-4);
  ui.advance(0.1);
  // The replaced animation reports false and the one that ran to its end reports true.
  EXPECT_EQ(results, (std::vector<bool>{false, true}));

  // A plain set stops a running animation where it is.
  Animation::animate(0.2, [&] { panel->setAlpha(0); });
  ui.advance(0.05);
  panel->setAlpha(0.3f);
  EXPECT_FLOAT_EQ(panel->presentationAlpha(), 0.3f);
}

TEST_F(AnimationTest, CompletionsChainInTimeOrderWithinOneAdvance) {
  AnimationOptions linear{0, AnimationCurve::Linear};
  double chainedStart = -1;
  Animation::animate(
      0.3, linear,
      [&] {
        panel->setCenter({0, 0});
      },
      [&](bool) {
        // Read inside the completion to show which time the clock gives while it is in the middle
        // of a longer advance.
        chainedStart = Clock::shared().now();
        Animation::animate(0.3, linear, [&] { panel->setCenter({100, 0}); });
      });
  // Times are compared relative to t0, so the test does not depend on where the clock starts.
  double t0 = Clock::shared().now();
  // One advance covers both animations. The completion must see 0.3, not 0.45, so that the chained
  // animation has run for 0.15 of its 0.3 seconds and x is halfway from 0 to 100.
  ui.advance(0.45);
  EXPECT_NEAR(chainedStart - t0, 0.3, 1e-9);
  EXPECT_NEAR(panel->presentationCenter().x, 50, 1e-3);
}

TEST_F(AnimationTest, DelayAndNoAnimationCases) {
  AnimationOptions delayed{0.1, AnimationCurve::Linear};
  Animation::animate(0.2, delayed, [&] { panel->setCenter({160, 0}); });
  ui.advance(0.1);
  // The delay has just been used up and nothing has moved: the centre is still at 480 + 180 / 2 =
  // 570. Another 0.1 is half of the 0.2 duration, hence 285.
  EXPECT_EQ(panel->presentationCenter(), (Point{160, 570}));
  ui.advance(0.1);
  EXPECT_NEAR(panel->presentationCenter().y, 285, 1e-3);

  // Inside performWithoutAnimation, or with duration 0, a change shows at once; the
  // completion of a block that moved nothing waits for the next tick.
  bool done = false;
  Animation::animate(
      0.3, [&] { Animation::performWithoutAnimation([&] { panel->setAlpha(0.2f); }); },
      [&](bool) { done = true; });
  EXPECT_FLOAT_EQ(panel->presentationAlpha(), 0.2f);
  EXPECT_FALSE(done);
  // No time passes, but the call still makes the tick that runs the pending completion.
  ui.advance(0);
  EXPECT_TRUE(done);
}

TEST_F(AnimationTest, FinishedCompletionLetsGoOfTheViewsItHolds) {
  // A completion that keeps its view (the usual way to remove it at the end) must not keep
  // the view alive after it ran: the view still holds the finished block.
  auto sheet = std::make_shared<View>(Rect{0, 0, 320, 100});
  ui.root().addSubview(sheet);
  // Watches the view without owning it, so it expires when the last owner lets go.
  std::weak_ptr<View> watch = sheet;
  // The first block may capture by reference because animate runs it before returning. The
  // completion runs after sheet has been reset, so it needs its own copy.
  Animation::animate(
      0.3, [&] { sheet->setAlpha(0); }, [sheet](bool) { sheet->removeFromSuperview(); });
  // From here the view is kept by its superview and by the completion's copy. Running the
  // completion removes the first, and dropping the finished block must remove the second.
  sheet.reset();
  ui.advance(0.35);
  EXPECT_TRUE(watch.expired());
}

TEST(ClockTest, TimersFireInDueOrderAndCanBeCancelled) {
  test::UIHarness ui;
  Clock& clock = Clock::shared();
  std::vector<int> order;
  clock.schedule(0.3, [&] { order.push_back(3); });
  clock.schedule(0.1, [&] { order.push_back(1); });
  auto dropped = clock.schedule(0.2, [&] { order.push_back(2); });
  clock.schedule(0.1, [&] { order.push_back(11); });  // same time: in scheduling order
  clock.cancel(dropped);
  ui.advance(0.05);
  EXPECT_TRUE(order.empty());
  // A single advance passes all the remaining due times, so the order comes from the clock and not
  // from separate steps.
  ui.advance(1);
  EXPECT_EQ(order, (std::vector<int>{1, 11, 3}));
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST(ClockTest, RealTimeModeIsDrivenByTheEventLoop) {
  test::UIHarness ui;
  // Time now passes by itself, so the test runs the loop until the completion is heard instead of
  // advancing the clock.
  Clock::shared().setManual(false);
  auto v = std::make_shared<View>(Rect{0, 0, 10, 10});
  bool done = false;
  Animation::animate(
      0.05, [&] { v->setAlpha(0); }, [&](bool f) { done = f; });
  EXPECT_TRUE(ui.runUntil([&] { return done; }, 10));
  EXPECT_FLOAT_EQ(v->presentationAlpha(), 0);
  // The clock is shared by the whole process, so it is put back to manual for whatever runs next.
  Clock::shared().setManual(true);
}

}  // namespace
}  // namespace vx
