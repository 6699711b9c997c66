/*
 * Checks the fine-tune panel from its layout through to the stamper settings it feeds. Each test
 * builds a menu over a UserDefaults opened on a path in a scratch directory, and the menu takes
 * its starting slider values from there. From the sliders the values go on to the stamper, all
 * three through applyToStamper or one through applySliderToStamper, and to disk through
 * saveStateToDisk. A second UserDefaults on the same path stands for the next launch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Classes/AppSettings.h"
#include "Classes/Finetune/FinetuneMenu.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// Makes unique_ptr release the stamper with JTStamperFree, the counterpart of JTStamperAlloc,
// rather than with delete.
struct StamperDeleter {
  void operator()(JTStamper* s) const { JTStamperFree(s); }
};
using StamperPtr = std::unique_ptr<JTStamper, StamperDeleter>;

class FinetuneMenuTest : public ::testing::Test {
 protected:
  // The test of a fresh installation needs this path to hold no settings when it starts.
  void SetUp() override { file = test::scratchDirectory("finetune") + "/settings.json"; }

  // Fixture members outlive the test body, so each menu, a local of its test, is gone before the
  // harness is.
  test::UIHarness ui{2};
  std::string file;
  StamperPtr stamper{JTStamperAlloc()};
};

TEST_F(FinetuneMenuTest, BuildsThePanelWithItsControls) {
  UserDefaults defaults(file);
  auto menu = std::make_shared<FinetuneMenu>(defaults);
  // At y 480 the panel lies just below a screen 480 points high. Showing it moves it up by its
  // height of 194, to y 286.
  EXPECT_EQ(menu->frame(), (Rect{0, 480, 320, 194}));
  struct Case {
    Control* control;
    Rect frame;
    float min, max;
  } cases[] = {
      {menu->sEdgeMode().get(), {8, 56, 147, 36}, 0, 2},
      {menu->sEdge().get(), {8, 102, 304, 36}, 400, 2000},
      {menu->sTolerance().get(), {8, 148, 304, 36}, 1, 100},
  };
  for (const Case& c : cases) {
    // The table holds plain Control pointers; the cast holds because each row is one of the three
    // sliders.
    auto* slider = static_cast<JtSlider*>(c.control);
    EXPECT_EQ(slider->frame(), c.frame);
    EXPECT_EQ(slider->minValue(), c.min);
    EXPECT_EQ(slider->maxValue(), c.max);
    EXPECT_EQ(slider->labelFormatString(), "%.0f");
    EXPECT_EQ(slider->superview(), menu.get());
  }
  EXPECT_EQ(menu->bRender()->frame(), (Rect{165, 56, 147, 36}));
  EXPECT_EQ(menu->bRender()->textLabel()->text(), "Re-Render");
}

TEST_F(FinetuneMenuTest, AFreshInstallationStartsAtTheDefaults) {
  UserDefaults defaults(file);
  auto menu = std::make_shared<FinetuneMenu>(defaults);
  EXPECT_EQ(menu->sEdgeMode()->value(), 1);
  EXPECT_EQ(menu->sEdge()->value(), 1000);
  EXPECT_EQ(menu->sTolerance()->value(), 30);
  EXPECT_EQ(menu->sEdge()->valueLabel()->text(), "1000");
  menu->applyToStamper(stamper.get());
  EXPECT_EQ(stamper->edgeMode, 1);
  EXPECT_EQ(stamper->edgeThreshold, 1000);
  EXPECT_EQ(stamper->grayDiffTolerance, 30);
}

TEST_F(FinetuneMenuTest, StoredValuesSurviveARestart) {
  {
    // This scope ends the first menu and its defaults before the file is opened again, so the
    // values below can come only from disk.
    UserDefaults defaults(file);
    auto menu = std::make_shared<FinetuneMenu>(defaults);
    // None of the three values equals its default (1, 1000, 30), so a load that fell back to the
    // defaults would show.
    menu->sEdgeMode()->setValue(0);
    menu->sEdge()->setValue(1500);
    menu->sTolerance()->setValue(77);
    ASSERT_TRUE(menu->saveStateToDisk());
  }
  UserDefaults later(file);  // what the next launch reads
  EXPECT_EQ(later.floatForKey(kFinetuneEdgeKey), 1500);
  auto menu = std::make_shared<FinetuneMenu>(later);
  EXPECT_EQ(menu->sEdgeMode()->value(), 0);
  EXPECT_EQ(menu->sEdge()->value(), 1500);
  EXPECT_EQ(menu->sTolerance()->value(), 77);
}

TEST_F(FinetuneMenuTest, DamagedStoredValuesGiveSliderValuesInRange) {
  UserDefaults defaults(file);
  // A number outside the slider's range moves to the nearer end: 7 becomes 2 in 0 to 2, and -3
  // becomes 400 in 400 to 2000.
  defaults.setObject(kFinetuneEdgeModeKey, Value(7.0));
  defaults.setObject(kFinetuneEdgeKey, Value(-3));
  defaults.setObject(kFinetuneToleranceKey, Value("many"));  // not a number: the default
  auto menu = std::make_shared<FinetuneMenu>(defaults);
  EXPECT_EQ(menu->sEdgeMode()->value(), 2);
  EXPECT_EQ(menu->sEdge()->value(), 400);
  EXPECT_EQ(menu->sTolerance()->value(), 30);
}

TEST_F(FinetuneMenuTest, AFailedSaveIsReported) {
  // The temporary stream closes at the end of this statement, so the plain file exists before a
  // path beneath it is used.
  std::ofstream(file) << "{}";
  UserDefaults defaults(file + "/inside-a-file.json");  // the folder is a plain file
  auto menu = std::make_shared<FinetuneMenu>(defaults);
  EXPECT_FALSE(menu->saveStateToDisk());
}

// The slider keeps the value it prints, so the engine gets what the label shows.
TEST_F(FinetuneMenuTest, ReleasedSlidersReachTheEngineAsShown) {
  UserDefaults defaults(file);
  auto menu = std::make_shared<FinetuneMenu>(defaults);
  struct Case {
    JtSlider* slider;
    // Values are rounded and kept in range, not cut off: 1.9 shows "2" and gives 2, and 2500 stops
    // at the maximum of 2000.
    float set;
    const char* shown;
    int engine;  // the value the stamper's field takes
  };
  // clang-format off
  const Case cases[] = {
      {menu->sEdgeMode().get(),  0.4f,    "0",    0},
      {menu->sEdgeMode().get(),  1.4f,    "1",    1},
      {menu->sEdgeMode().get(),  1.9f,    "2",    2},
      {menu->sEdgeMode().get(),  2.0f,    "2",    2},
      {menu->sEdge().get(),      1234.7f, "1235", 1235},
      {menu->sEdge().get(),      1234.2f, "1234", 1234},
      {menu->sEdge().get(),      2500,    "2000", 2000},
      {menu->sTolerance().get(), 0.2f,    "1",    1},
      {menu->sTolerance().get(), 55.5f,   "56",   56},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Sliders keep their values from earlier rows, so the stamper is first brought level with all
    // three. The copy taken next then differs from the result only by this row's change.
    menu->applyToStamper(stamper.get());
    const JTStamper before = *stamper;
    c.slider->setValue(c.set);
    EXPECT_EQ(c.slider->valueLabel()->text(), c.shown) << c.set;
    ASSERT_TRUE(menu->applySliderToStamper(c.slider, stamper.get()));
    // Only the released slider's setting changes.
    const int modeWant = c.slider == menu->sEdgeMode().get() ? c.engine : before.edgeMode;
    const int edgeWant = c.slider == menu->sEdge().get() ? c.engine : before.edgeThreshold;
    const int tolWant = c.slider == menu->sTolerance().get() ? c.engine : before.grayDiffTolerance;
    EXPECT_EQ(stamper->edgeMode, modeWant) << c.set;
    EXPECT_EQ(stamper->edgeThreshold, edgeWant) << c.set;
    EXPECT_EQ(stamper->grayDiffTolerance, tolWant) << c.set;
  }
  // The render button is a control but none of the sliders, so there is no setting to apply and
  // the call returns false.
  EXPECT_FALSE(menu->applySliderToStamper(menu->bRender().get(), stamper.get()));
}

TEST_F(FinetuneMenuTest, ADragOnASliderEndsWithTheValueUnderTheFinger) {
  UserDefaults defaults(file);
  auto menu = std::make_shared<FinetuneMenu>(defaults);
  menu->show();
  // The drag below uses screen coordinates, so the panel has to reach its resting place first.
  ui.advance(0.4);
  int released = 0;
  // The finger lifts at x 319, beyond the slider's right edge at 312, so the release may count as
  // outside. Listening for both events catches it either way, and the count of 1 shows that only
  // one of them fires.
  menu->sEdge()->addAction(ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside,
                           [&](Control*, const Event*) { ++released; });
  // The threshold slider spans x 8 to 312 at y 120 of the panel, which sits at y 286.
  const float y = 286 + 120;
  ui.drag({160, y}, {319, y});  // past the right end
  EXPECT_EQ(released, 1);
  EXPECT_EQ(menu->sEdge()->value(), 2000);
  EXPECT_TRUE(menu->applySliderToStamper(menu->sEdge().get(), stamper.get()));
  EXPECT_EQ(stamper->edgeThreshold, 2000);
}

}  // namespace
}  // namespace vx
