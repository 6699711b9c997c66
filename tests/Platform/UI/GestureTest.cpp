/*
 * Feeds touches and clock time to tap and long press recognizers and checks when they fire, when
 * they stay silent and what a control under them still receives. Time moves through the harness's
 * advance(), so holding and pausing need no real waiting. The fixture's view starts at (50, 50),
 * which separates window positions from positions within the view.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/UI/Control.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// Refuses any touch whose tap count is not 1, before the recognizer gets to see it.
struct OnlySingleTaps : GestureRecognizerDelegate {
  bool shouldReceiveTouch(GestureRecognizer*, const Touch& touch) override {
    return touch.tapCount() == 1;
  }
};

class GestureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = std::make_shared<View>(Rect{50, 50, 200, 200});
    ui.root().addSubview(target);
  }
  test::UIHarness ui;
  std::shared_ptr<View> target;
};

TEST_F(GestureTest, TapRecognisesOnlyStillShortTouches) {
  std::vector<Point> taps;
  auto tap = std::make_shared<TapGestureRecognizer>(
      [&](GestureRecognizer* g) { taps.push_back(g->locationInView(target.get())); });
  target->addGestureRecognizer(tap);

  ui.tap({60, 70});
  ASSERT_EQ(taps.size(), 1u);
  // The touch at (60, 70) less the view's origin (50, 50).
  EXPECT_EQ(taps[0], (Point{10, 20}));
  EXPECT_EQ(tap->state(), GestureState::Possible);  // reset after the touch

  // Three touches that must not count: one that travels 60 points, one held for a second and one
  // outside the view.
  ui.drag({60, 70}, {120, 70});  // moved too far
  ui.touchDown({60, 70});
  ui.advance(1.0);  // held too long
  ui.touchUp({60, 70});
  ui.tap({10, 10});  // outside the view
  EXPECT_EQ(taps.size(), 1u);

  // The delegate can keep touches away: a double tap's second touch is refused.
  OnlySingleTaps single;
  tap->setDelegate(&single);
  // The second argument is the touch's tap count, so the delegate refuses this one and lets the
  // next through.
  ui.tap({60, 70}, 2);
  EXPECT_EQ(taps.size(), 1u);
  ui.tap({60, 70}, 1);
  EXPECT_EQ(taps.size(), 2u);
}

TEST_F(GestureTest, TapCountsFollowQuickTapsOnOnePlace) {
  std::vector<int> counts;
  struct Counter : View {
    std::vector<int>* out;
    explicit Counter(std::vector<int>* o) : View(Rect{0, 0, 100, 100}), out(o) {}
    void touchesEnded(const TouchSet& t, const Event&) override {
      out->push_back(t.any()->tapCount());
    }
  };
  auto v = std::make_shared<Counter>(&counts);
  // Added after the fixture's view, so it lies on top where the two overlap, as at (80, 80).
  ui.root().addSubview(v);
  // Tap count 0: counted by time and place, as for a real mouse.
  ui.tap({10, 10}, 0);
  // A shift of 2 points still continues the series, giving 2 and then 3. The half-second pause
  // restarts it at 1, and so does the jump to (80, 80).
  ui.tap({12, 10}, 0);
  ui.tap({10, 12}, 0);
  ui.advance(0.5);
  ui.tap({10, 10}, 0);
  ui.tap({80, 80}, 0);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 1}));
}

TEST_F(GestureTest, LongPressBeginsOnTheClockAndCancelsTheControlsTouch) {
  auto control = std::make_shared<Control>(Rect{10, 10, 100, 100});
  target->addSubview(control);
  std::vector<GestureState> states;
  auto press = std::make_shared<LongPressGestureRecognizer>(
      [&](GestureRecognizer* g) { states.push_back(g->state()); });
  control->addGestureRecognizer(press);
  std::vector<std::string> events;
  control->addAction(ControlEvent::TouchCancel,
                     [&](Control*, const Event*) { events.push_back("cancel"); });
  control->addAction(ControlEvent::TouchUpInside,
                     [&](Control*, const Event*) { events.push_back("up"); });

  ui.touchDown({100, 100});
  // The press begins between 0.49 and 0.51 seconds with no further touch event. Until then the
  // control stays highlighted as in an ordinary touch.
  ui.advance(0.49);
  EXPECT_TRUE(states.empty());
  EXPECT_TRUE(control->isHighlighted());
  ui.advance(0.02);
  EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began}));
  // The control loses its touch at the moment the press begins, not at the release.
  EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
  EXPECT_FALSE(control->isHighlighted());
  ui.touchMove({104, 100});
  ui.touchUp({104, 100});
  EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Changed,
                                               GestureState::Ended}));
  EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));  // no touch-up for the control

  // A short press is a plain tap for the control; moving away fails the long press.
  states.clear();
  events.clear();
  ui.tap({100, 100});
  ui.touchDown({100, 100});
  // 30 points fail the long press but stay inside the control, which spans 60 to 160 in the
  // window, so its touch goes on and ends in the second "up".
  ui.touchMove({100, 130});
  ui.advance(1);
  ui.touchUp({100, 100});
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(events, (std::vector<std::string>{"up", "up"}));
}

}  // namespace
}  // namespace vx
