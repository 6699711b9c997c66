/*
 * Checks that a navigation controller's stack, the views on screen and the bar stay in step
 * through pushes, pops and dismissal. Controllers are presented modally from the harness's root
 * and then driven by direct calls or by taps on bar buttons. The harness clock is advanced by
 * hand, so a slide can be examined midway and again at its end. The edit button test needs no
 * stack and toggles a lone page directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// Writes its title and each appearance or disappearance to a borrowed log; with no log set it
// stays silent.
class Page : public ViewController {
 public:
  explicit Page(std::string t) { setTitle(std::move(t)); }
  std::vector<std::string>* log = nullptr;

 protected:
  void viewDidAppear(bool) override {
    if (log) log->push_back(title() + " appeared");
  }
  void viewDidDisappear(bool) override {
    if (log) log->push_back(title() + " disappeared");
  }
};

TEST(NavigationTest, PushAndPopSlideScreensAndFollowTheBar) {
  test::UIHarness ui;
  std::vector<std::string> log;
  auto first = std::make_shared<Page>("Share");
  auto second = std::make_shared<Page>("Original Image");
  // Both pages share one log, so the order of events between them can be checked too.
  first->log = second->log = &log;
  auto nav = std::make_shared<NavigationController>(first);
  ui.rootController().presentModalViewController(nav, false);
  NavigationBar* bar = nav->navigationBar();
  // The bar takes the top 44 points of the 480-point screen, which leaves 436 for the page.
  EXPECT_EQ(first->view()->frame(), (Rect{0, 44, 320, 436}));
  EXPECT_EQ(first->navigationController(), nav.get());
  EXPECT_EQ(bar->backButton(), nullptr);

  nav->pushViewController(second, true);
  EXPECT_EQ(nav->topViewController(), second.get());
  EXPECT_EQ(bar->topItem()->title(), "Original Image");
  EXPECT_EQ(bar->backButtonTitle(), "Share");
  ui.advance(0.15);
  // The slide is still running at 0.15 s, so the displayed position lies strictly between the
  // right edge, 320, and its final 0.
  float x = second->view()->presentationFrame().x;
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 320);
  ui.advance(0.2);
  EXPECT_EQ(second->view()->frame(), (Rect{0, 44, 320, 436}));
  // The covered page leaves the view tree once the slide is over, 0.35 s after the push.
  EXPECT_EQ(first->view()->superview(), nullptr);

  ui.runUntilIdle();
  ASSERT_NE(bar->backButton(), nullptr);
  ui.tapView(*bar->backButton());
  ui.advance(0.35);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(second->view()->superview(), nullptr);
  EXPECT_EQ(first->view()->frame(), (Rect{0, 44, 320, 436}));
  // In both directions the outgoing page is told before the incoming one.
  EXPECT_EQ(log, (std::vector<std::string>{"Share appeared", "Share disappeared",
                                           "Original Image appeared", "Original Image disappeared",
                                           "Share appeared"}));
  EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);  // the root stays
}

TEST(NavigationTest, BarButtonsRunTheirActionsAndDismissTheStack) {
  test::UIHarness ui;
  auto page = std::make_shared<Page>("Info");
  auto nav = std::make_shared<NavigationController>(page);
  nav->navigationBar()->setBarStyle(BarStyle::Black);
  int taps = 0;
  page->navigationItem().setRightBarButtonItem(
      std::make_shared<BarButtonItem>(BarButtonSystemItem::Done, [&](BarButtonItem*) {
        ++taps;
        // The page itself was not presented, its navigation controller was, so the request has to
        // travel up to that presentation.
        page->dismissModalViewControllerAnimated(true);  // asked deep inside the stack
      }));
  ui.rootController().presentModalViewController(nav, true);
  ui.advance(0.35);
  ui.runUntilIdle();
  Control* done = nav->navigationBar()->rightButton();
  ASSERT_NE(done, nullptr);
  EXPECT_GT(done->frame().x, 200);
  ui.tapView(*done);
  EXPECT_EQ(taps, 1);
  // The presentation is forgotten as soon as dismissal begins; the view is checked only after the
  // slide has had its 0.35 s.
  EXPECT_EQ(ui.rootController().modalViewController(), nullptr);
  ui.advance(0.35);
  EXPECT_EQ(nav->view()->superview(), nullptr);

  // A disabled item does nothing.
  page->navigationItem().rightBarButtonItem()->setEnabled(false);
  // Triggered directly, without a button, so the item itself must honour the disabled state.
  page->navigationItem().rightBarButtonItem()->trigger();
  EXPECT_EQ(taps, 1);
}

TEST(NavigationTest, PopToRootDropsTheScreensBetween) {
  test::UIHarness ui;
  auto root = std::make_shared<Page>("Word Sets");
  auto nav = std::make_shared<NavigationController>(root);
  ui.rootController().presentModalViewController(nav, false);
  for (const char* t : {"Edit", "Fonts", "More"}) {
    auto p = std::make_shared<Page>(t);
    // Each pushed page has a right button and the root has none, so a null button at the end
    // proves that the bar took over the root's item.
    p->navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>(BarButtonSystemItem::Done, nullptr));
    nav->pushViewController(p, false);
  }
  nav->popToRootViewControllerAnimated(true);
  ui.advance(0.35);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(nav->navigationBar()->topItem()->title(), "Word Sets");
  EXPECT_EQ(nav->navigationBar()->rightButton(), nullptr);
}

TEST(NavigationTest, EditButtonTogglesEditingAndItsTitle) {
  Page page("Word Sets");
  auto edit = page.editButtonItem();
  EXPECT_EQ(edit->title(), "Edit");
  edit->trigger();
  EXPECT_TRUE(page.isEditing());
  EXPECT_EQ(edit->title(), "Done");
  edit->trigger();
  EXPECT_FALSE(page.isEditing());
  EXPECT_EQ(edit->title(), "Edit");
  // The same item comes back every time, which is why its title can change in place as editing
  // toggles.
  EXPECT_EQ(page.editButtonItem(), edit);
}

}  // namespace
}  // namespace vx
