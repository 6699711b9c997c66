// Application-wide keys and file drops: what the window does with a key press before and
// after the screens, and which drops it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/EditMenu.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// Shortcuts and the drop handler are set on the harness's application, and the actions note their
// names in ran, so a test can tell which ran, in what order and how often.
class ShortcutTest : public ::testing::Test {
 protected:
  // This body runs before the members are destroyed, so ui can still be used. The actions capture
  // this and write to ran, which is declared after ui and so destroyed before it; an empty action
  // removes a shortcut, which leaves none that could reach a dead fixture. A test that registers
  // further keys must add them to this list.
  ~ShortcutTest() override {
    for (const char* keys : {"Ctrl+O", "Ctrl+S", "Ctrl+Q", "Ctrl+V", "Esc", "F11"})
      ui.app().addShortcut(keys, {});
    ui.app().setFileDropHandler({});
  }
  test::UIHarness ui;
  std::vector<std::string> ran;
};

TEST_F(ShortcutTest, KeysRunTheirActionInAnySpelling) {
  // All six stay registered for every case, so comparing the whole of ran also shows that no
  // second action fired.
  for (const char* keys : {"Ctrl+O", "Ctrl+S", "Ctrl+Q", "Ctrl+V", "Esc", "F11"})
    ASSERT_TRUE(ui.app().addShortcut(keys, [this, keys] { ran.push_back(keys); })) << keys;
  struct Case {
    const char* pressed;
    const char* runs;  // nullptr: nothing
  };
  // clang-format off
  const Case cases[] = {
      {"Ctrl+O",       "Ctrl+O"},
      {"ctrl+o",       "Ctrl+O"},
      {"Ctrl+S",       "Ctrl+S"},
      {"Ctrl+Q",       "Ctrl+Q"},
      {"Ctrl+V",       "Ctrl+V"},
      {"Esc",          "Esc"},
      {"Escape",       "Esc"},
      {"F11",          "F11"},
      {"O",            nullptr},
      {"Ctrl+Shift+O", nullptr},
      {"Alt+O",        nullptr},
      {"F12",          nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    ran.clear();
    bool used = ui.pressKeys(c.pressed);
    // The return value tells whether the key was used, and it must agree with what ran:
    // "Ctrl+Shift+O" has one modifier too many, so it returns false and leaves ran empty.
    EXPECT_EQ(used, c.runs != nullptr) << c.pressed;
    EXPECT_EQ(ran, c.runs ? std::vector<std::string>{c.runs} : std::vector<std::string>{})
        << c.pressed;
  }
}

TEST_F(ShortcutTest, RefusesUnreadableKeysAndRemovesWithAnEmptyAction) {
  EXPECT_FALSE(ui.app().addShortcut("", [] {}));
  EXPECT_FALSE(ui.app().addShortcut("Ctrl+Nonsense", [] {}));
  EXPECT_FALSE(ui.app().addShortcut("Ctrl+O, Ctrl+S", [] {}));  // a chord of two
  ui.app().addShortcut("Ctrl+O", [this] { ran.push_back("first"); });
  // Registering the same keys again replaces the action, so the single press below runs "second"
  // and not "first".
  ui.app().addShortcut("Ctrl+O", [this] { ran.push_back("second"); });
  ui.pressKeys("Ctrl+O");
  ui.app().addShortcut("Ctrl+O", {});
  // With the action removed the press counts as unused, which is why ran still holds one entry.
  EXPECT_FALSE(ui.pressKeys("Ctrl+O"));
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(ShortcutTest, DoNothingWhileInteractionIsIgnoredButQuitting) {
  ui.app().addShortcut("Ctrl+S", [this] { ran.push_back("save"); });
  // Availability is chosen per shortcut: this one also runs between begin and end, while Ctrl+S,
  // registered with the default, does not.
  ui.app().addShortcut(
      "Ctrl+Q", [this] { ran.push_back("quit"); }, Application::ShortcutAvailability::Always);
  ui.app().beginIgnoringInteractionEvents();
  ui.pressKeys("Ctrl+S");
  // Running a shortcut directly is held back in the same way as pressing its keys.
  EXPECT_FALSE(ui.app().performShortcut("Ctrl+S"));
  ui.pressKeys("Ctrl+Q");
  ui.app().endIgnoringInteractionEvents();
  // Checked after interaction is allowed again: the held-back "save" is dropped, not run late.
  EXPECT_EQ(ran, std::vector<std::string>{"quit"});
  ran.clear();
  ui.pressKeys("Ctrl+S");
  EXPECT_EQ(ran, std::vector<std::string>{"save"});
}

TEST_F(ShortcutTest, EscGoesToTheOpenAlertFirst) {
  ui.app().addShortcut("Esc", [this] { ran.push_back("menu"); });
  // Esc presses the cancel button, or the only button when there is no cancel; both have index 0.
  // Two buttons without a cancel leave the choice open and no buttons leave nothing to press, so
  // in those cases the alert stays.
  struct Case {
    const char* cancel;
    std::vector<std::string> others;
    int dismissedWith;  // -1: the alert stays
  };
  // clang-format off
  const Case cases[] = {
      {"Cancel", {"Delete"},        0},
      {"",       {"Ok"},            0},
      {"",       {"Yes", "No"},    -1},
      {"",       {},               -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    auto alert = std::make_shared<AlertView>("", "Sure?", nullptr, c.cancel, c.others);
    int dismissed = -1;
    alert->onDismiss = [&](AlertView*, int index) { dismissed = index; };
    alert->show();
    // The key counts as used even when the alert stays open, so it does not fall through to the
    // "menu" shortcut.
    EXPECT_TRUE(ui.pressKeys("Esc"));
    EXPECT_EQ(dismissed, c.dismissedWith) << c.cancel << c.others.size();
    EXPECT_EQ(alert->isVisible(), c.dismissedWith < 0);
    // An alert that Esc could not close has to go by hand, or the next case would open on top of
    // it.
    if (alert->isVisible()) alert->dismissWithClickedButtonIndex(0, false);
    ui.advance(0.3);
  }
  EXPECT_TRUE(ran.empty());
  ui.pressKeys("Esc");
  EXPECT_EQ(ran, std::vector<std::string>{"menu"});
}

TEST_F(ShortcutTest, EscClosesTheTopModalScreenBeforeTheShortcut) {
  ui.app().addShortcut("Esc", [this] { ran.push_back("menu"); });
  auto first = std::make_shared<ViewController>();
  auto second = std::make_shared<ViewController>();
  ui.rootController().presentModalViewController(first, false);
  first->presentModalViewController(second, false);
  // One press closes one level: second goes, while the root still presents first.
  ui.pressKeys("Esc");
  EXPECT_EQ(first->modalViewController(), nullptr);
  EXPECT_EQ(ui.rootController().modalViewController(), first.get());
  ui.pressKeys("Esc");
  EXPECT_EQ(ui.rootController().modalViewController(), nullptr);
  ui.advance(0.35);
  EXPECT_TRUE(ran.empty());
  ui.pressKeys("Esc");
  EXPECT_EQ(ran, std::vector<std::string>{"menu"});
}

TEST_F(ShortcutTest, EscLeavesAModalScreenByItsOwnWayOut) {
  // A stack whose top screen has Cancel (tells its owner) and a pushed screen without one.
  auto first = std::make_shared<ViewController>();
  bool cancelled = false;
  first->navigationItem().setRightBarButtonItem(
      std::make_shared<BarButtonItem>(BarButtonSystemItem::Cancel, [&](BarButtonItem*) {
        // Esc runs this action, and the action itself dismisses the stack; the flag proves that
        // the owner was told.
        cancelled = true;
        ui.rootController().dismissModalViewControllerAnimated(false);
      }));
  auto stack = std::make_shared<NavigationController>(first);
  auto second = std::make_shared<ViewController>();
  ui.rootController().presentModalViewController(stack, false);
  stack->pushViewController(second, false);
  ui.runUntilIdle();
  ui.pressKeys("Esc");  // the pushed screen goes back
  ui.advance(0.5);
  EXPECT_EQ(stack->topViewController(), first.get());
  EXPECT_FALSE(cancelled);
  ui.pressKeys("Esc");  // Cancel, as if tapped
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(ui.rootController().modalViewController(), nullptr);

  // "Done" serves when there is no "Cancel"; a disabled one does not.
  auto chooser = std::make_shared<ViewController>();
  int done = 0;
  // The action only counts and dismisses nothing, so the last check, that the screen is gone,
  // rests on what Esc does once the item is disabled.
  auto item =
      std::make_shared<BarButtonItem>(BarButtonSystemItem::Done, [&](BarButtonItem*) { ++done; });
  chooser->navigationItem().setLeftBarButtonItem(item);
  ui.rootController().presentModalViewController(chooser, false);
  ui.pressKeys("Esc");
  EXPECT_EQ(done, 1);
  item->setEnabled(false);
  ui.pressKeys("Esc");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(ui.rootController().modalViewController(), nullptr);  // closed as the last resort
}

// Offers Copy alone, which is enough for the menu to appear in the test below.
class Copies : public EditMenuClient {
 public:
  bool canPerformEditCommand(EditCommand c) override { return c == EditCommand::Copy; }
  void performEditCommand(EditCommand) override {}
};

TEST_F(ShortcutTest, EscHidesTheEditMenuFirst) {
  ui.app().addShortcut("Esc", [this] { ran.push_back("menu"); });
  Copies client;
  ASSERT_TRUE(EditMenu::shared().showFor(&client, &ui.root(), {100, 200, 40, 20}));
  ui.pressKeys("Esc");
  EXPECT_FALSE(EditMenu::shared().isVisible());
  EXPECT_TRUE(ran.empty());
}

TEST_F(ShortcutTest, DroppedLocalFilesReachTheHandler) {
  std::vector<std::vector<std::string>> drops;
  EXPECT_FALSE(ui.dropFiles({"/tmp/a.jpg"}));  // no handler: refused
  ui.app().setFileDropHandler(
      [&](const std::vector<std::string>& paths) { drops.push_back(paths); });
  EXPECT_TRUE(ui.dropFiles({"/tmp/a.jpg", "/tmp/b c.png"}));
  ui.app().beginIgnoringInteractionEvents();
  EXPECT_FALSE(ui.dropFiles({"/tmp/busy.jpg"}));
  ui.app().endIgnoringInteractionEvents();
  // An empty list is refused even with a handler set, so drops still holds just the one accepted
  // delivery.
  EXPECT_FALSE(ui.dropFiles({}));
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0], (std::vector<std::string>{"/tmp/a.jpg", "/tmp/b c.png"}));
}

}  // namespace
}  // namespace vx
