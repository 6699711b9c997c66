/*
 * Fills the disk, changes a user default and checks that a failed save raises one alert, that
 * further failures stay quiet, and that a successful save makes the next failure tell the user
 * again. The defaults and the list of visible alerts are shared state, so each alert is dismissed
 * before the next is counted.
 */
#include "Platform/UI/SettingsSaving.h"

#include <gtest/gtest.h>

#include "Classes/Presets/ScratchSettings.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

class SettingsSavingTest : public testing::ScratchSettingsTest {
 protected:
  test::UIHarness ui;
};

TEST_F(SettingsSavingTest, AFailedWriteIsToldOnceUntilAWriteSucceedsAgain) {
  UserDefaults& defaults = UserDefaults::standard();
  {
    // Saves fail only while this object lives; leaving the block is what lets the next save
    // succeed.
    testing::FullDisk full;
    defaults.setObject("SettingsSavingProbe", Value(1));
    EXPECT_FALSE(synchronizeOrTellUser(defaults));
    EXPECT_FALSE(synchronizeOrTellUser(defaults));  // no second alert for the same trouble
  }
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
  EXPECT_NE(AlertView::visibleAlerts()[0]->message().find("could not be saved"), std::string::npos);
  AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, false);

  EXPECT_TRUE(synchronizeOrTellUser(defaults));  // the pending change reaches the disk
  {
    testing::FullDisk full;
    defaults.setObject("SettingsSavingProbe", Value(2));
    EXPECT_FALSE(synchronizeOrTellUser(defaults));
  }
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);  // a new failure is told again
  AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, false);
}

}  // namespace
}  // namespace vx
