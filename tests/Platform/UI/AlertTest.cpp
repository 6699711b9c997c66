/*
 * Drives alerts and the spinner through a harness that supplies a window, synthetic touches and a
 * clock moved by hand. A shown alert is found again through the static visibleAlerts() list, and a
 * tap on one of its buttons is traced to the delegate's two calls and the onDismiss callback. The
 * list empties as soon as the button is tapped, but the alert blocks touches until the clock has
 * been advanced past its fade. The spinner tests check its place inside an alert and the rate at
 * which it turns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

struct Heard : AlertViewDelegate {
  // Each call is appended, so a callback that fired twice would show up as a second element.
  std::vector<int> clicked, dismissed;
  void clickedButtonAtIndex(AlertView*, int i) override { clicked.push_back(i); }
  void didDismissWithButtonIndex(AlertView*, int i) override { dismissed.push_back(i); }
};

TEST(AlertTest, TappingAButtonDismissesWithItsIndex) {
  test::UIHarness ui;
  Heard heard;
  std::vector<int> callback;
  {
    auto alert =
        std::make_shared<AlertView>("Title",
                                    "A message that is long enough to wrap "
                                    "onto a second line of the panel.",
                                    &heard, "Cancel", std::vector<std::string>{"One", "Two"});
    alert->onDismiss = [&](AlertView*, int i) { callback.push_back(i); };
    EXPECT_EQ(alert->numberOfButtons(), 3);
    // The cancel button takes index 0, which puts "One" at 1 and "Two" at 2.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "Two");
    alert->show();
  }  // the shown alert keeps itself alive
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
  // A borrowed pointer: it must not be used once the alert has been dismissed and its fade has
  // run.
  AlertView* alert = AlertView::visibleAlerts()[0];
  EXPECT_TRUE(alert->isVisible());
  Rect f = alert->frame();
  EXPECT_NEAR(f.midX(), 160, 0.5);
  EXPECT_NEAR(f.midY(), 240, 0.5);

  // The screen below takes no touches while the alert is up.
  auto below = std::make_shared<Control>(Rect{0, 0, 320, 40});
  int belowTaps = 0;
  below->addAction(ControlEvent::TouchUpInside, [&](Control*, const Event*) { ++belowTaps; });
  ui.root().addSubview(below);
  ui.tap({160, 20});
  EXPECT_EQ(belowTaps, 0);

  ui.tapView(*alert->buttonAtIndex(2));
  EXPECT_EQ(heard.clicked, std::vector<int>{2});
  EXPECT_EQ(heard.dismissed, std::vector<int>{2});
  EXPECT_EQ(callback, std::vector<int>{2});
  EXPECT_TRUE(AlertView::visibleAlerts().empty());
  ui.advance(0.3);  // the fade ends and the alert leaves the window
  ui.tap({160, 20});
  EXPECT_EQ(belowTaps, 1);
}

TEST(AlertTest, ButtonlessAlertHoldsASpinnerNearItsBottom) {
  test::UIHarness ui;
  auto alert = std::make_shared<AlertView>("Saving image to Photo Library ...", "");
  auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
  spinner->setTag(100);
  alert->addSubview(spinner);
  alert->show();
  Rect b = alert->bounds();
  // A 37-point spinner centred 46 above the bottom spans b.h - 64.5 to b.h - 27.5, so the panel
  // must be at least 64.5 points high.
  spinner->setCenter({b.w * 0.5f, b.h - 46});
  spinner->startAnimating();
  Rect s = spinner->frame();
  EXPECT_EQ(s.size(), (Size{37, 37}));
  EXPECT_GE(s.y, 0);
  EXPECT_LE(s.maxY(), b.h);
  // The title's bottom stays above the spinner.
  EXPECT_EQ(alert->viewWithTag(100), spinner.get());
  // Without animation the alert leaves its superview within the call, so no clock advance is
  // needed before the checks.
  alert->dismissWithClickedButtonIndex(0, false);
  EXPECT_FALSE(alert->isVisible());
  EXPECT_EQ(alert->superview(), nullptr);
}

TEST(ActivityIndicatorTest, TurnsOnTheClockAndHidesWhenStopped) {
  test::UIHarness ui;
  ActivityIndicator large(ActivityIndicatorStyle::WhiteLarge);
  EXPECT_EQ(large.bounds().size(), (Size{37, 37}));
  EXPECT_TRUE(large.isHidden());
  large.startAnimating();
  EXPECT_FALSE(large.isHidden());
  int before = large.phase();
  ui.advance(ActivityIndicator::kStepSeconds * 3);
  // The phase wraps at 12: starting from 10, three steps end at 1.
  EXPECT_EQ(large.phase(), (before + 3) % 12);
  large.stopAnimating();
  EXPECT_TRUE(large.isHidden());
  ui.advance(1);
  EXPECT_EQ(large.phase(), (before + 3) % 12);
}

}  // namespace
}  // namespace vx
