// The main screen as a keyboard and a screen reader meet it: the footer read by name, Tab in
// reading order over the toolbars, STYLE pressed from the keyboard opening the preset menu,
// and a fine-tune slider moved by keys re-rendering on the key's release.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "App/DesktopInput.h"
#include "Classes/Finetune/FinetuneMenu.h"
#include "Classes/FotoView/FotoView.h"
#include "Classes/Main/MainController.h"
#include "Classes/Main/MainView.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/KeyboardFocus.h"
#include "Platform/UI/UITestSupport.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {
namespace {

// Every shown accessible below `iface` with its name.
void shownNames(QAccessibleInterface* iface, std::vector<std::string>& out) {
  // Walks depth first, a parent's name before those of its children. An invisible element hides
  // its whole subtree, even children that are not marked invisible themselves. The starting
  // element is not listed, and it must not be null.
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* c = iface->child(i);
    if (!c || c->state().invisible) continue;
    out.push_back(c->text(QAccessible::Name).toStdString());
    shownNames(c, out);
  }
}

// Each test starts with the first render finished, so renderCount() is 1 and the main screen is
// free of alerts.
class MainScreenAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = test::scratchDirectory("mainscreen-access");
    // The home has to be set before the settings are reopened, and both before the controller is
    // built, so that it starts from the scratch directory and not from a user's own settings.
    setenv(paths::kHomeEnvironmentVariable, home_.c_str(), 1);
    UserDefaults::standard().reopen(paths::settingsFile());
    RenderPipeline::Sources s;
    s.pixelBudget = [] { return 120000; };
    controller_ = std::make_shared<MainController>(s);
    ui_ = std::make_unique<test::UIHarness>(controller_, 1);
    installDesktopInput(ui_->app(), *controller_);  // the program's shortcuts (Esc)
    waitForRender();
    // An alert left open would stand between the keyboard and the toolbars, so each one is closed
    // without animation before the test body starts.
    for (AlertView* a : AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
    settle();
  }
  void TearDown() override {
    waitForRender();
    // The shortcuts and the drop handler were installed with a reference to the controller. They
    // are replaced by empty ones while ui_ still gives access to the application and before the
    // controller is destroyed.
    for (const char* keys : {"Ctrl+O", "Ctrl+S", "Ctrl+V", "Esc", "Ctrl+Q"})
      ui_->app().addShortcut(keys, {});
    ui_->app().setFileDropHandler({});
    ui_.reset();
    controller_.reset();
    // With an error code, remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  void waitForRender() {
    // A failed ASSERT leaves just this helper, not the test that called it: the failure is
    // recorded, settle() is skipped and the caller goes on.
    ASSERT_TRUE(ui_->runUntil([this] { return !controller_->isRendering(); }, 60));
    settle();
  }
  void settle() {
    ui_->advance(1);
    ui_->runUntilIdle();
  }
  KeyboardFocus& focus() { return ui_->window().backend().focus(); }
  std::vector<std::string> shown() {
    std::vector<std::string> names;
    // The tree is walked afresh on each call, so the list reflects the screen at that moment and
    // callers settle animations first.
    shownNames(QAccessible::queryAccessibleInterface(ui_->window().backend().qwindow()), names);
    return names;
  }
  bool isShown(const std::string& name) {
    std::vector<std::string> names = shown();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // Tab until `view` has the focus; false when a whole round never reaches it.
  bool tabTo(const View* view) {
    // Checks before each press and once more after the last one. With 8 views it presses Tab up to
    // 9 times, one more than a round, which also covers a start with no view focused.
    for (std::size_t i = 0; i <= focus().focusOrder().size(); ++i) {
      if (focus().focusedView() == view) return true;
      ui_->pressKeys("Tab");
    }
    return focus().focusedView() == view;
  }

  std::string home_;
  std::shared_ptr<MainController> controller_;
  std::unique_ptr<test::UIHarness> ui_;
};

TEST_F(MainScreenAccessTest, TheToolbarsReadInOrderWithTheFooterByName) {
  MainView& v = *controller_->mainView();
  std::vector<View*> order = focus().focusOrder();
  std::vector<View*> bars = {v.bCamera().get(), v.bLoad().get(),    v.bSave().get(),
                             v.bInfo().get(),   v.bCrop().get(),    v.bText().get(),
                             v.bPreset().get(), v.bFinetune().get()};
  // The header's four come first and the footer's four last, each bar left to right.
  ASSERT_GE(order.size(), bars.size());
  EXPECT_TRUE(std::equal(bars.begin(), bars.begin() + 4, order.begin()));
  EXPECT_TRUE(std::equal(bars.begin() + 4, bars.end(), order.end() - 4));
  std::vector<std::string> names;
  for (View* b : {v.bCrop().get(), v.bText().get(), v.bPreset().get(), v.bFinetune().get()}) {
    EXPECT_EQ(b->accessibilityRole(), AccessibilityRole::Button);
    names.push_back(b->accessibilityLabel());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"CROP", "WORDS", "STYLE", "FINETUNE"}));
  // The header's icons get names of words.
  names.clear();
  for (View* b : {v.bCamera().get(), v.bLoad().get(), v.bSave().get(), v.bInfo().get()})
    names.push_back(b->accessibilityLabel());
  EXPECT_EQ(names, (std::vector<std::string>{"Camera", "Photo library", "Share", "Info"}));
}

TEST_F(MainScreenAccessTest, TheMosaicIsDescribedByItsWords) {
  const std::vector<std::string>& words = controller_->pipeline().stampWords();
  ASSERT_FALSE(words.empty());
  std::string description = MainController::mosaicDescription(words);
  EXPECT_EQ(controller_->fotoView()->resView()->accessibilityDescription(), description);
  EXPECT_EQ(controller_->fotoView()->resView()->accessibilityRole(), AccessibilityRole::Image);
  // A repeated word is named once, at its first place: the second SUN is dropped and the order is
  // otherwise kept.
  EXPECT_EQ(MainController::mosaicDescription({"SUN", "SKY", "SUN", "SEA"}),
            "Word mosaic of the photo with the words SUN, SKY, SEA");
}

TEST_F(MainScreenAccessTest, StyleFromTheKeyboardOpensThePresetMenuAndEscClosesIt) {
  // Makes sure that the name is absent beforehand, or the check after the key press would prove
  // nothing.
  ASSERT_FALSE(isShown("PRESET STYLES"));
  ASSERT_TRUE(tabTo(controller_->mainView()->bPreset().get()));
  ui_->pressKeys("Space");
  settle();
  EXPECT_TRUE(isShown("PRESET STYLES"));
  ui_->pressKeys("Esc");
  settle();
  EXPECT_FALSE(isShown("PRESET STYLES"));
  EXPECT_EQ(controller_->renderCount(), 1);  // opening and closing a menu renders nothing
}

TEST_F(MainScreenAccessTest, AFineTuneSliderMovedByKeysRendersOnRelease) {
  ASSERT_TRUE(tabTo(controller_->mainView()->bFinetune().get()));
  ui_->pressKeys("Return");
  settle();
  // The first slider of the open menu.
  View* slider = nullptr;
  for (View* candidate : focus().focusOrder())
    if (candidate->accessibilityRange() && candidate->isDescendantOf(controller_->finetuneMenu()))
      slider = candidate;
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(tabTo(slider));
  float before = slider->accessibilityRange()->value;
  int renders = controller_->renderCount();
  // Picks the direction in which the slider still has room: at its maximum a page up would leave
  // the value unchanged and fail the check below.
  int key = before < slider->accessibilityRange()->maximum ? Qt::Key_PageUp : Qt::Key_PageDown;
  QWindow* qw = ui_->window().backend().qwindow();
  // Press and release are sent as two separate events, so the test can look at the screen while
  // the key is held. The value moves on the press, the render waits for the release.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(qw, &press);
  EXPECT_NE(slider->accessibilityRange()->value, before);
  settle();
  EXPECT_EQ(controller_->renderCount(), renders);  // still held: like a finger on the slider
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(qw, &release);
  waitForRender();
  EXPECT_EQ(controller_->renderCount(), renders + 1);
}

}  // namespace
}  // namespace vx
