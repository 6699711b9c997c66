// The font picker screen: its rows and their looks, and the selection rules (one to five fonts,
// in the order they were ticked) as a user taps through the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/FontPicker/FontPickerController.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// Presents the picker in a navigation controller, modally and without animation, so that taps
// reach the rows through the view hierarchy as a user's would.
class FontPickerScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picker_ = std::make_shared<FontPickerController>();
    nav_ = std::make_shared<NavigationController>(picker_);
    ui_.rootController().presentModalViewController(nav_, false);
    ui_.runUntilIdle();
  }
  void TearDown() override {
    // Alerts are listed for the whole program, not per screen, so one left open would be counted
    // by the next test.
    for (AlertView* a : AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
  }
  // Rows count from 0 and ids from 1, so font 21 is row 20. The row is scrolled into view first
  // because a table keeps cells only for the rows on screen; callers check the result for null.
  TableViewCell* cellForFont(int fontId) {
    const IndexPath path{0, fontId - 1};
    picker_->tableView()->scrollToRowAtIndexPath(path, TableViewScrollPosition::Middle, false);
    ui_.runUntilIdle();
    return picker_->tableView()->cellForRowAtIndexPath(path);
  }
  void tapFont(int fontId) {
    TableViewCell* cell = cellForFont(fontId);
    // A failed ASSERT leaves only this helper, not the test that called it, though the test is
    // still marked as failed.
    ASSERT_TRUE(cell) << fontId;
    ui_.tapView(*cell);
    ui_.runUntilIdle();
  }
  // Walks the rows from top to bottom, so the ids come back in ascending order whatever the order
  // of ticking. It also leaves the table scrolled to its end.
  std::vector<int> tickedRows() {
    std::vector<int> ids;
    for (int id = 1; id <= 25; id++)
      if (TableViewCell* c = cellForFont(id);
          c && c->accessoryType() == TableViewCellAccessory::Checkmark)
        ids.push_back(id);
    return ids;
  }

  test::UIHarness ui_;
  std::shared_ptr<FontPickerController> picker_;
  std::shared_ptr<NavigationController> nav_;
};

TEST_F(FontPickerScreenTest, RowsShowEachFontInItself) {
  TableView* table = picker_->tableView();
  EXPECT_EQ(table->tableStyle(), TableViewStyle::Grouped);
  EXPECT_EQ(table->numberOfSections(), 1);
  EXPECT_EQ(table->numberOfRowsInSection(0), 25);
  EXPECT_EQ(table->separatorColor(), Color::white(0.45f, 1));
  // Font 21 is the one whose two names differ, so it shows that the row's text is the user name
  // while its font is loaded by the system name.
  TableViewCell* damaged = cellForFont(21);
  ASSERT_TRUE(damaged);
  EXPECT_EQ(damaged->textLabel()->text(), "Damaged Goods");
  EXPECT_EQ(damaged->textLabel()->font().name(), "Damaged");
  EXPECT_EQ(damaged->textLabel()->font().pointSize(), 14);
  EXPECT_EQ(damaged->backgroundColor(), Color::rgb(0.988f, 0.945f, 0.894f, 1));
  EXPECT_EQ(damaged->selectionStyle(), TableViewCellSelectionStyle::Gray);
  EXPECT_EQ(picker_->heightForHeaderInSection(table, 0), 32);
  auto header = picker_->viewForHeaderInSection(table, 0);
  ASSERT_TRUE(header);
  // The size has to be certain before the first subview is taken.
  ASSERT_EQ(header->subviews().size(), 1u);
  auto* label = dynamic_cast<Label*>(header->subviews()[0].get());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Select fonts to use");
  EXPECT_EQ(label->frame().x, 18);
  EXPECT_EQ(label->frame().y, 10);
  EXPECT_EQ(picker_->navigationItem().backButtonTitle(), "Back");
}

TEST_F(FontPickerScreenTest, AnEmptySelectionReadsAsTheFirstFont) {
  // The selection is never empty: an empty list turns into font 1, both in the ticks and in what
  // selectedFonts returns.
  picker_->setSelectedFonts({});
  EXPECT_EQ(tickedRows(), std::vector<int>{1});
  EXPECT_EQ(picker_->selectedFonts(), std::vector<int>{1});
  EXPECT_EQ(cellForFont(1)->textLabel()->text(), "Utility");
}

// In the second case the tap on 7 leaves only 3, and the tap on 3 is then ignored without an
// alert, since it would empty the selection. In the fifth, unticking 3 from five fonts leaves
// four, so 6 goes to the end and gives 1, 2, 4, 5, 6.
TEST_F(FontPickerScreenTest, TapsFollowTheSelectionRules) {
  struct Case {
    std::vector<int> initial, taps, expected;
    bool alert;
  };
  // clang-format off
  const Case cases[] = {
      {{3, 7},            {7},         {3},             false},  // unticks
      {{3, 7},            {7, 3},      {3},             false},  // the last one stays
      {{1},               {9, 2, 14},  {1, 9, 2, 14},   false},  // appended in tapping order
      {{1, 2, 3, 4, 5},   {6},         {1, 2, 3, 4, 5}, true},   // a sixth is refused
      {{1, 2, 3, 4, 5},   {3, 6},      {1, 2, 4, 5, 6}, false},  // room again after unticking
      {{25},              {25, 25},    {25},            false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.initial) + " taps " + ::testing::PrintToString(c.taps));
    picker_->setSelectedFonts(c.initial);
    // All cases share one picker, so the cells have to be rebuilt to drop the ticks of the case
    // before.
    picker_->tableView()->reloadData();
    for (int id : c.taps) tapFont(id);
    EXPECT_EQ(picker_->selectedFonts(), c.expected);
    // selectedFonts keeps the tapping order while tickedRows follows the table, so the expected
    // list is sorted for this check: 1, 9, 2, 14 becomes 1, 2, 9, 14.
    EXPECT_EQ(tickedRows(), [&] {
      std::vector<int> sorted = c.expected;
      std::sort(sorted.begin(), sorted.end());
      return sorted;
    }());
    // A tap toggles the tick but leaves no row highlighted.
    EXPECT_EQ(picker_->tableView()->indexPathForSelectedRow(), std::nullopt);
    const std::vector<AlertView*> alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), c.alert ? 1u : 0u);
    if (c.alert) {
      EXPECT_EQ(alerts[0]->title(), "");
      EXPECT_EQ(alerts[0]->message(), "At most five fonts can be selected!");
      EXPECT_EQ(alerts[0]->numberOfButtons(), 1);
      EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "Ok");
      // The alert has to be closed here, with time for it to disappear, because the next case
      // counts the visible alerts again.
      ui_.tapView(*alerts[0]->buttonAtIndex(0));
      ui_.advance(0.5);
      ui_.runUntilIdle();
      EXPECT_TRUE(AlertView::visibleAlerts().empty());
    }
  }
}

TEST_F(FontPickerScreenTest, NeverHandsOutMoreThanFiveFonts) {
  picker_->setSelectedFonts({4, 8, 15, 16, 23, 24, 2});
  // Seven ids go in and the first five stay in the order given, so 24 and 2 are dropped.
  EXPECT_EQ(picker_->selectedFonts(), (std::vector<int>{4, 8, 15, 16, 23}));
  picker_->tableView()->reloadData();
  // Since 24 was dropped, this tap asks for a sixth font rather than unticking one, and it is
  // refused with an alert. TearDown closes that alert.
  tapFont(24);
  EXPECT_EQ(picker_->selectedFonts(), (std::vector<int>{4, 8, 15, 16, 23}));
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
}

}  // namespace
}  // namespace vx
