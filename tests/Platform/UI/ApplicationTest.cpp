/*
 * Covers the application's move to and from the background, its filter on URLs, the window's pixel
 * scale and the life of a modal view controller. Window changes take effect through the event
 * loop, so those checks come after runUntilIdle(), while modal transitions follow the manual
 * clock. Rendered pixels confirm which view is really on screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/Notifications.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

TEST(ApplicationTest, HidingAndShowingTheWindowLeaveAndReturnToTheForeground) {
  test::UIHarness ui;
  std::vector<std::string> heard;
  auto& center = NotificationCenter::defaultCenter();
  // Only its address matters: it is the key by which both observers are removed again.
  int owner = 0;
  for (const char* name :
       {kApplicationDidEnterBackgroundNotification, kApplicationWillEnterForegroundNotification})
    center.addObserver(
        name, [&](const Notification& n) { heard.push_back(n.name); }, &owner);

  ui.hideWindow();
  ui.runUntilIdle();
  EXPECT_TRUE(ui.app().isInBackground());
  ui.hideWindow();  // already there: nothing more
  ui.showWindow();
  ui.runUntilIdle();
  EXPECT_FALSE(ui.app().isInBackground());
  // The center outlives this test and the observers refer to the local heard, so they must be
  // removed before it goes out of scope.
  center.removeObserversOf(&owner);
  EXPECT_EQ(heard, (std::vector<std::string>{kApplicationDidEnterBackgroundNotification,
                                             kApplicationWillEnterForegroundNotification}));
}

TEST(ApplicationTest, OpensOnlyWebAddresses) {
  test::UIHarness ui;
  // clang-format off
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"http://example.org/info", true},
      {"https://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:a@b.c", false},
      {"http://", false},
      {"", false},
      {"example.org", false},
  };
  // clang-format on
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(ui.app().openURL(c.url), c.opens) << c.url;
    if (c.opens) expected.push_back(c.url);
  }
  // Accepted addresses are passed on in order and unchanged, so the upper-case one keeps its
  // capitals. Refused ones leave no trace.
  EXPECT_EQ(ui.openedURLs(), expected);
}

TEST(ApplicationTest, ScreenScaleSetsThePixelSizeOfTheWindow) {
  for (float scale : {1.0f, 2.0f}) {
    test::UIHarness ui(scale);
    EXPECT_EQ(ui.window().bounds(), (Rect{0, 0, 320, 480}));
    ImageRef shot = ui.renderScreen();
    // At scale 2 the image is 640 x 960 pixels, while its size in points stays 320 x 480.
    EXPECT_EQ(shot->pixelWidth(), int(320 * scale));
    EXPECT_EQ(shot->pixelHeight(), int(480 * scale));
    EXPECT_EQ(shot->size(), (Size{320, 480}));
  }
}

// Counts its life-cycle calls and fills the screen with blue, so that a single pixel tells whether
// it is showing.
class Screen1 : public ViewController {
 public:
  int loads = 0, appeared = 0, disappeared = 0;

 protected:
  void loadView() override {
    ++loads;
    auto v = std::make_shared<View>(Screen::bounds());
    v->setBackgroundColor(Color::rgb(0, 0, 1));
    setView(v);
  }
  void viewDidAppear(bool) override { ++appeared; }
  void viewDidDisappear(bool) override { ++disappeared; }
};

TEST(ViewControllerTest, LoadsItsViewOnceAndPresentsModally) {
  test::UIHarness ui;
  auto modal = std::make_shared<Screen1>();
  EXPECT_FALSE(modal->isViewLoaded());
  // The first call to view() triggers loadView(). The second must return the same view without
  // loading again.
  View* v = modal->view();
  EXPECT_EQ(modal->view(), v);
  EXPECT_EQ(modal->loads, 1);
  EXPECT_EQ(v->viewController(), modal.get());

  ui.rootController().presentModalViewController(modal, true);
  EXPECT_EQ(ui.rootController().modalViewController(), modal.get());
  ui.advance(0.15);
  EXPECT_GT(v->presentationFrame().y, 0);  // sliding up
  // With the earlier 0.15 this makes 0.35 seconds, enough for the slide to end and viewDidAppear
  // to be called.
  ui.advance(0.2);
  EXPECT_EQ(modal->appeared, 1);
  EXPECT_EQ(test::rgbAt(*ui.renderScreen(), {160, 240}), 0x0000FFu);

  modal->dismissModalViewControllerAnimated(true);  // asked of the presented one
  // The presenter forgets the controller at once, but the view stays in the window until the slide
  // down is over.
  EXPECT_EQ(ui.rootController().modalViewController(), nullptr);
  ui.advance(0.35);
  EXPECT_EQ(modal->disappeared, 1);
  EXPECT_EQ(v->superview(), nullptr);
  EXPECT_EQ(test::rgbAt(*ui.renderScreen(), {160, 240}), 0x000000u);
}

}  // namespace
}  // namespace vx
