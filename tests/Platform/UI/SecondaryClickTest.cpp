// A right click stands for a long press: it recognises the press at once and never reaches the
// control as a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/Control.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

TEST(SecondaryClick, RecognisesALongPressAtOnceWithoutTappingTheControl) {
  test::UIHarness ui;
  auto control = std::make_shared<Control>(Rect{10, 10, 100, 100});
  ui.root().addSubview(control);
  std::vector<GestureState> states;
  auto press = std::make_shared<LongPressGestureRecognizer>(
      [&](GestureRecognizer* g) { states.push_back(g->state()); });
  control->addGestureRecognizer(press);
  std::vector<std::string> events;
  control->addAction(ControlEvent::TouchUpInside,
                     [&](Control*, const Event*) { events.push_back("up"); });

  ui.rightClick({50, 50});
  EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Ended}));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(press->state(), GestureState::Possible);

  // Outside any long press a right click does nothing at all.
  states.clear();
  ui.rightClick({200, 300});
  EXPECT_TRUE(states.empty());
  // The left button still taps.
  ui.tap({50, 50});
  EXPECT_EQ(events, (std::vector<std::string>{"up"}));
  EXPECT_TRUE(states.empty());
}

TEST(SecondaryClick, APlainControlGetsNoTapFromTheRightButton) {
  test::UIHarness ui;
  auto control = std::make_shared<Control>(Rect{10, 10, 100, 100});
  ui.root().addSubview(control);
  int ups = 0;
  control->addAction(ControlEvent::TouchUpInside, [&](Control*, const Event*) { ups++; });
  ui.rightClick({50, 50});
  EXPECT_EQ(ups, 0);
}

}  // namespace
}  // namespace vx
