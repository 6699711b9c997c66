/*
 * Drives a table view through layout, taps, drags, editing, updates and long scrolls, and checks
 * row geometry, cell reuse and fades. One object is both data source and delegate; a test changes
 * its items first and then tells the table which rows came or went, so that both agree on the
 * counts. Animations are checked by advancing the harness's clock part of the way and then past
 * the end. A separate test renders the screen and reads pixels from a grouped cell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/TableView.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// Two sections: three fixed rows, then a list that can grow and shrink.
struct Lists : TableViewDataSource, TableViewDelegate {
  std::vector<std::string> fixed{"a", "b", "c"};
  std::vector<std::string> items;
  // Counts cells constructed, not cells handed out; a reused cell leaves it unchanged, which is
  // how the tests measure reuse.
  int made = 0;
  std::vector<IndexPath> selections;
  std::vector<IndexPath> committed;
  Lists() {
    for (int i = 0; i < 30; ++i) items.push_back("item " + std::to_string(i));
  }
  int numberOfSectionsInTableView(TableView*) override { return 2; }
  int numberOfRowsInSection(TableView*, int s) override {
    return int(s == 0 ? fixed.size() : items.size());
  }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView* tv, IndexPath p) override {
    auto cell = tv->dequeueReusableCellWithIdentifier("row");
    if (!cell) {
      cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
      ++made;
    }
    // A reused cell still carries the text and accessory of its former row, so both are set every
    // time, including the None case.
    cell->textLabel()->setText(p.section == 0 ? fixed[std::size_t(p.row)]
                                              : items[std::size_t(p.row)]);
    cell->setAccessoryType(p.section == 0 ? TableViewCellAccessory::DisclosureIndicator
                                          : TableViewCellAccessory::None);
    return cell;
  }
  std::string titleForHeaderInSection(TableView*, int s) override {
    return s == 1 ? "Select Word Sets to use" : "";
  }
  bool canEditRowAtIndexPath(TableView*, IndexPath p) override { return p.section == 1; }
  void commitEditingStyle(TableView* tv, TableViewCellEditingStyle style, IndexPath p) override {
    // Logged before the style is looked at, so a commit of another style would show up too.
    committed.push_back(p);
    if (style != TableViewCellEditingStyle::Delete) return;
    // The item goes before the table is told: with 30 items the table must find 29 when it asks
    // again after deleting one row.
    items.erase(items.begin() + p.row);
    tv->deleteRowsAtIndexPaths({p}, TableViewRowAnimation::Fade);
  }
  void didSelectRowAtIndexPath(TableView*, IndexPath p) override { selections.push_back(p); }
};

class TableViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = std::make_shared<TableView>(Rect{0, 0, 320, 480}, TableViewStyle::Grouped);
    table->setDataSource(&lists);
    table->setDelegate(&lists);
    ui.root().addSubview(table);
    table->reloadData();
  }
  std::string textAt(IndexPath p) {
    TableViewCell* c = table->cellForRowAtIndexPath(p);
    return c ? c->textLabel()->text() : "<none>";
  }
  Lists lists;  // delegates outlive the views that call them
  test::UIHarness ui;
  std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, LaysOutSectionsAndMakesCellsOnlyForVisibleRows) {
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRowsInSection(1), 30);
  // Grouped: a 10-point gap, three rows, a gap, a titled header of 36, the list.
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (Rect{10, 10, 300, 44}));
  // Three rows of 44 make 132, so the list starts at 10 + 132 + 10 + 36 = 188; the width is 320
  // less 10 on each side.
  EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (Rect{10, 10 + 132 + 10 + 36, 300, 44}));
  // The list ends at 188 + 1320 = 1508, and a closing gap of 10 gives 1518.
  EXPECT_EQ(table->contentSize().h, 10 + 132 + 10 + 36 + 30 * 44 + 10);
  int visible = int(table->visibleCells().size());
  EXPECT_LT(visible, 33);
  EXPECT_EQ(lists.made, visible);
  // The first list row covers y from 188 to 232, so 200 falls inside it.
  EXPECT_EQ(table->indexPathForRowAtPoint({100, 200}), (IndexPath{1, 0}));

  // Scrolling to the end reuses the cells that left the top.
  table->setContentOffset(table->maxContentOffset());
  EXPECT_EQ(textAt({1, 29}), "item 29");
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
  // At another offset rows can be cut at both edges, so slightly more cells may be needed at once;
  // two extra are allowed, not one for each new row.
  EXPECT_LE(lists.made, visible + 2);
}

TEST_F(TableViewTest, TapSelectsAndDragScrollsWithoutSelecting) {
  ui.tap({100, 32});
  EXPECT_EQ(lists.selections, (std::vector<IndexPath>{{0, 0}}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 0}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isSelected());
  table->deselectRowAtIndexPath({0, 0}, true);
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

  ui.touchDown({100, 300});
  // Ten moves of 10 points each, spread over time, add up to the 100 points expected below.
  for (float y = 290; y >= 200; y -= 10) {
    ui.advance(0.02);
    ui.touchMove({100, y});
  }
  // The finger rests before it lifts, so no momentum is added and the offset is exactly the
  // distance dragged.
  ui.advance(0.3);
  ui.touchUp({100, 200});
  EXPECT_EQ(table->contentOffset().y, 100);
  // The one selection is from the tap at the start; the drag added none.
  EXPECT_EQ(lists.selections.size(), 1u);
  for (TableViewCell* c : table->visibleCells()) EXPECT_FALSE(c->isHighlighted());
}

TEST_F(TableViewTest, EditingDeletesARowAfterConfirmationAndFadesItOut) {
  table->setEditing(true, true);
  ui.runUntilIdle();
  // Only the editable section shows delete controls; taps do not select while editing.
  ui.tap({100, 32});
  EXPECT_TRUE(lists.selections.empty());
  // Kept from before the deletion: the row at index 1 has its top at 188 + 44 = 232, and the row
  // that follows must come to rest in this same place.
  Rect row = table->rectForRowAtIndexPath({1, 1});
  ui.tap({row.x + 16, row.midY()});  // the round delete control
  EXPECT_EQ(table->rowShowingDeleteConfirmation(), (IndexPath{1, 1}));
  // The first tap only asks for confirmation; the data source hears nothing until "Delete" is
  // tapped.
  EXPECT_TRUE(lists.committed.empty());
  ui.tap({row.maxX() - 40, row.midY()});  // "Delete"
  EXPECT_EQ(lists.committed, (std::vector<IndexPath>{{1, 1}}));
  EXPECT_EQ(table->numberOfRowsInSection(1), 29);
  // The rows below move up; halfway through they are between their places.
  TableViewCell* next = table->cellForRowAtIndexPath({1, 1});
  ASSERT_NE(next, nullptr);
  // The table already answers with the final order while the cell is still on its way from y 276
  // to 232.
  EXPECT_EQ(next->textLabel()->text(), "item 2");
  ui.advance(0.15);
  float y = next->presentationFrame().y;
  EXPECT_GT(y, row.y);
  EXPECT_LT(y, row.y + 44);
  ui.advance(0.2);
  EXPECT_EQ(next->presentationFrame(), row);

  // The first section's rows cannot be edited: tapping their left end deletes nothing.
  Rect fixedRow = table->rectForRowAtIndexPath({0, 1});
  ui.tap({fixedRow.x + 16, fixedRow.midY()});
  EXPECT_EQ(table->rowShowingDeleteConfirmation(), std::nullopt);
}

TEST_F(TableViewTest, InsertedRowsFadeIn) {
  lists.items.insert(lists.items.begin(), "new");
  table->insertRowsAtIndexPaths({{1, 0}}, TableViewRowAnimation::Fade);
  EXPECT_EQ(textAt({1, 0}), "new");
  EXPECT_EQ(textAt({1, 1}), "item 0");
  TableViewCell* fresh = table->cellForRowAtIndexPath({1, 0});
  // No time has passed since the insertion, so the row is in place but still fully transparent.
  EXPECT_FLOAT_EQ(fresh->presentationAlpha(), 0);
  ui.advance(0.35);
  EXPECT_FLOAT_EQ(fresh->presentationAlpha(), 1);
  EXPECT_EQ(table->numberOfRowsInSection(1), 31);
}

TEST_F(TableViewTest, ABatchDeletesAndInsertsWithFadesAtItsEnd) {
  TableViewCell* gone = table->cellForRowAtIndexPath({1, 0});
  ASSERT_NE(gone, nullptr);
  table->beginUpdates();
  lists.items.erase(lists.items.begin());
  table->deleteRowsAtIndexPaths({{1, 0}}, TableViewRowAnimation::Fade);
  lists.items.insert(lists.items.begin(), {"new 0", "new 1"});
  // The deleted index refers to the rows before the batch and the inserted ones to the rows after
  // it: 30 - 1 + 2 = 31, with "item 0" gone and "item 1" at index 2.
  table->insertRowsAtIndexPaths({{1, 0}, {1, 1}}, TableViewRowAnimation::Fade);
  // Nothing moves before the batch ends.
  EXPECT_EQ(table->numberOfRowsInSection(1), 30);
  table->endUpdates();
  EXPECT_EQ(table->numberOfRowsInSection(1), 31);
  EXPECT_EQ(textAt({1, 0}), "new 0");
  EXPECT_EQ(textAt({1, 2}), "item 1");
  TableViewCell* fresh = table->cellForRowAtIndexPath({1, 1});
  ASSERT_NE(fresh, nullptr);
  EXPECT_FLOAT_EQ(fresh->presentationAlpha(), 0);
  ui.advance(0.15);
  // Both fades run at the same time, so partway through the old cell and the new one are each
  // partly visible.
  EXPECT_GT(gone->presentationAlpha(), 0);
  EXPECT_LT(gone->presentationAlpha(), 1);
  EXPECT_GT(fresh->presentationAlpha(), 0);
  ui.advance(0.2);
  EXPECT_FLOAT_EQ(fresh->presentationAlpha(), 1);
  EXPECT_EQ(gone->superview(), nullptr);
}

TEST_F(TableViewTest, ARowFadingOutOutlivesItsTable) {
  // A weak reference lets the test watch the cell's lifetime without prolonging it.
  std::weak_ptr<View> gone = table->cellForRowAtIndexPath({1, 0})->shared();
  lists.items.erase(lists.items.begin());
  table->deleteRowsAtIndexPaths({{1, 0}}, TableViewRowAnimation::Fade);
  table->removeFromSuperview();
  table.reset();  // the table goes while the row still fades
  ui.advance(0.4);
  // The fade must let go of the cell when it ends; a reference left behind in the animation would
  // keep this from expiring.
  EXPECT_TRUE(gone.expired());
}

TEST_F(TableViewTest, ScrollingALongListKeepsAFewCellsInUse) {
  for (int i = 30; i < 1000; ++i) lists.items.push_back("item " + std::to_string(i));
  table->reloadData();
  int madeBefore = lists.made;
  // Thirteen rows of 44 are 572 points, more than the table's height of 480, so each jump replaces
  // every row in sight.
  for (int row = 0; row < 1000; row += 13) {
    table->scrollToRowAtIndexPath({1, row}, TableViewScrollPosition::Middle, false);
    ui.runUntilIdle();
    EXPECT_EQ(textAt({1, row}), "item " + std::to_string(row));
  }
  EXPECT_LE(lists.made - madeBefore, 4);
  // A height of 480 can touch at most 12 rows of 44, so fewer than 14 cells leaves little room for
  // idle ones.
  EXPECT_LT(table->visibleCells().size(), 14u);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Makes a new cell on every request and leaves the number of sections to the base class; the test
// uses section 0 only.
struct OneRow : TableViewDataSource {
  int numberOfRowsInSection(TableView*, int) override { return 1; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView*, IndexPath) override {
    auto cell = std::make_shared<TableViewCell>();
    cell->setBackgroundColor(Color::rgb(0, 0.5f, 0));
    return cell;
  }
};

TEST(TableViewCellTest, GroupedCellsRoundTheirOwnBackgroundColour) {
  OneRow rows;
  test::UIHarness ui(1);
  auto table = std::make_shared<TableView>(Rect{0, 0, 320, 480}, TableViewStyle::Grouped);
  // Red behind a green cell shows which of the two was drawn at a pixel: the cell's own colour in
  // its middle, the table's where the corner is cut away. A green of 0.5 becomes 0x80.
  table->setBackgroundColor(Color::rgb(1, 0, 0));
  table->setDataSource(&rows);
  ui.root().addSubview(table);
  table->reloadData();
  ImageRef shot = ui.renderScreen();
  Rect r = table->rectForRowAtIndexPath({0, 0});
  EXPECT_EQ(test::rgbAt(*shot, {r.midX(), r.midY()}), 0x008000u);
  EXPECT_EQ(test::rgbAt(*shot, {r.x + 0.5f, r.y + 0.5f}), 0xFF0000u);  // a rounded corner
}

}  // namespace
}  // namespace vx
