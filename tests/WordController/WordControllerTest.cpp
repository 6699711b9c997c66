// The word set list screen: rows, picking a set, editing mode, deleting, and what the editor
// hands back, over scratch settings and with restarts that read the settings file again.
#include <gtest/gtest.h>

#include "WordScreensFixture.h"
#include "WordSetValues.h"

namespace vx::testing {
namespace {

TEST_F(WordScreensTest, RowsShowTheAddRowThenEverySetWithItsHeader) {
  open();
  ASSERT_EQ(table().numberOfSections(), 2);
  EXPECT_EQ(table().numberOfRowsInSection(0), 1);
  // With nothing stored, the list shows the 22 default sets. The other counts in these tests build
  // on that number: 23 after adding one, 21 after deleting one.
  EXPECT_EQ(table().numberOfRowsInSection(1), 22);
  TableViewCell* add = table().cellForRowAtIndexPath({0, 0});
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->textLabel()->text(), "Add new Word Set");
  EXPECT_EQ(add->accessoryType(), TableViewCellAccessory::DisclosureIndicator);
  TableViewCell* first = table().cellForRowAtIndexPath({1, 0});
  ASSERT_NE(first, nullptr);
  // Row texts put a space after every word, the last one included, hence the trailing space here
  // and in the other row checks.
  EXPECT_EQ(first->textLabel()->text(), "be my valentine ");
  EXPECT_EQ(first->textLabel()->font().pointSize(), 16);
  EXPECT_EQ(table().rectForHeaderInSection(1).h, 32);
  EXPECT_EQ(list->titleForHeaderInSection(&table(), 1), "Select Word Sets to use");
  EXPECT_EQ(nav->navigationBar()->leftButton() != nullptr, true);
  EXPECT_EQ(list->editButtonItem()->title(), "Edit");
}

// The four values go wrong at different depths: no list at all, a list whose entries are not sets,
// a list that holds an empty set, and an empty list. Each of them has to give the full defaults,
// not a partly read list.
TEST_F(WordScreensTest, ADamagedStoredListOpensWithTheDefaults) {
  // clang-format off
  const Value damaged[] = {
      Value("not a list"),
      Value(Value::Array{Value(3), Value("x")}),
      toValue({{"a b"}, {}}),
      Value(Value::Array{}),
  };
  // clang-format on
  for (const Value& stored : damaged) {
    defaults().setObject(WordSets::kWordsArrayKey, stored);
    open();
    EXPECT_EQ(table().numberOfRowsInSection(1), 22);
    // The screens are closed after each value so that the next pass builds a new controller over
    // the newly stored value.
    TearDownScreens();
  }
}

// One tap has three effects that must agree: the delegate hears of the set exactly once, the
// active set changes, and the same words are written to the settings.
TEST_F(WordScreensTest, TappingASetStoresItAndTellsTheDelegateOnce) {
  open();
  tapRow(table(), {1, 2});
  ASSERT_EQ(recorder.picked.size(), 1u);
  EXPECT_EQ(recorder.picked[0], (WordSet{"CARPE", "DIEM"}));
  EXPECT_EQ(WordSets::wordSet(), (WordSet{"CARPE", "DIEM"}));
  EXPECT_EQ(storedValue(WordSets::kWordSetKey), (Value::Array{"CARPE", "DIEM"}));
  EXPECT_FALSE(editorShown());
}

TEST_F(WordScreensTest, CancelClosesWithoutPicking) {
  open();
  tap(nav->navigationBar()->rightButton());
  EXPECT_TRUE(recorder.picked.empty());
  EXPECT_EQ(ui->rootController().modalViewController(), nullptr);
  // The key is still absent, so cancelling does not even write the current set back.
  EXPECT_TRUE(storedValue(WordSets::kWordSetKey).isNull());
}

TEST_F(WordScreensTest, EditingModeOpensASetInTheEditorInsteadOfPicking) {
  open();
  tapEdit();
  EXPECT_TRUE(list->isEditing());
  EXPECT_EQ(list->editButtonItem()->title(), "Done");
  EXPECT_EQ(table().cellForRowAtIndexPath({1, 0})->editingAccessoryType(),
            TableViewCellAccessory::DisclosureIndicator);
  tapRow(table(), {1, 3});
  EXPECT_TRUE(recorder.picked.empty());
  ASSERT_TRUE(editorShown());
  // Opening the editor ends the list's editing mode, which is why tests that go on editing after
  // coming back tap Edit again.
  EXPECT_FALSE(list->isEditing());
  // The list remembers the row it opened; the words handed back replace the set at this position.
  EXPECT_EQ(list->editingIndexPath(), (IndexPath{1, 3}));
  EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"hello", "world"}));
  EXPECT_EQ(nav->navigationBar()->backButtonTitle(), "Back");
}

TEST_F(WordScreensTest, AddingEditingAndDeletingSetsSurviveARestart) {
  open();
  // A new set goes to the top.
  tapRow(table(), {0, 0});
  ASSERT_TRUE(editorShown());
  type("big cat");
  tapBack();
  EXPECT_EQ(rowTexts().front(), "big cat ");
  EXPECT_EQ(table().cellForRowAtIndexPath({1, 0})->textLabel()->text(), "big cat ");
  // Coming back clears both the remembered row and the editor's words. A leftover row would make
  // the next new set overwrite an existing one.
  EXPECT_EQ(list->editingIndexPath(), std::nullopt);
  EXPECT_EQ(editor().words(), std::nullopt);
  // Editing the second set replaces it in place.
  tapEdit();
  // "big cat" took row 0 and moved the defaults down by one, so row 1 is now the first default
  // set.
  tapRow(table(), {1, 1});
  ASSERT_EQ(fieldTexts(), (std::vector<std::string>{"be", "my", "valentine"}));
  // Removes "my", which leaves "be valentine" to be handed back.
  deleteRow(editorTable(), {0, 1});
  tapBack();
  // Deleting the third set (best friends forever).
  tapEdit();
  ASSERT_TRUE(table().isEditing());
  ASSERT_NE(table().cellForRowAtIndexPath({1, 2}), nullptr);
  EXPECT_EQ(table().cellForRowAtIndexPath({1, 2})->isEditing(), true);
  // Row 2 holds the default with index 1, again because of the set added on top.
  deleteRow(table(), {1, 2});
  std::vector<WordSet> expected = {{"big", "cat"}, {"be", "valentine"}};
  // Default 0 was edited and default 1 deleted, so the untouched ones start at index 2. Two sets
  // plus the remaining 20 make 22 again, which is why the contents are compared and not just the
  // count.
  for (std::size_t i = 2; i < WordSets::defaultWordSets().size(); ++i)
    expected.push_back(WordSets::defaultWordSets()[i]);
  EXPECT_EQ(list->__wordSets(), expected);
  EXPECT_EQ(storedSets(), expected);
  EXPECT_EQ(table().numberOfRowsInSection(1), int(expected.size()));

  // Until here the list could have been right in memory alone; reading the settings file again
  // shows that all three changes were written.
  restart();
  EXPECT_EQ(list->__wordSets(), expected);
  EXPECT_EQ(table().cellForRowAtIndexPath({1, 1})->textLabel()->text(), "be valentine ");
  // Edits never change the active word set.
  EXPECT_EQ(WordSets::wordSet(), WordSets::fallbackWordSet());
}

TEST_F(WordScreensTest, WhatTheEditorHandsBack) {
  struct Case {
    const char* what;
    bool existing;                   // open the first set (hello world) or a new one
    std::vector<std::string> typed;  // one string per row after the edit
    // Compared with the whole list, not only its beginning, so a stray extra set fails the case
    // too.
    std::vector<WordSet> expectedFront;
    // Only zero is told apart from the rest below; the other counts are covered by comparing the
    // lists.
    int expectedCount;
  };
  const WordSet hello{"hello", "world"};
  // Twelve and thirteen UTF-16 units, the emoji counting two.
  const std::string kEmoji12 =
      "\xF0\x9F\x98\x80"
      "abcdefghij";
  const std::string kEmoji13 =
      "\xF0\x9F\x98\x80"
      "abcdefghijk";
  // clang-format off
  const Case cases[] = {
      {"new set, nothing typed",    false, {""},                  {hello},                 1},
      {"new set, two words",        false, {"big", "cat"},        {{"big", "cat"}, hello}, 2},
      {"new set, empty words drop", false, {"", "big", ""},       {{"big"}, hello},        2},
      {"existing set replaced",     true,  {"hi", "", "all"},     {{"hi", "all"}},         1},
      {"existing set emptied",      true,  {"", ""},              {},                      0},
      {"over-long words dropped",   true,  {"abcdefghijklm", "ok", kEmoji12, kEmoji13, "fine"},
                                                                  {{"ok", kEmoji12, "fine"}}, 1},
      {"kept to ten words",         true,  {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
                                                                  {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from exactly one stored set, so a new set gives two entries and a replaced
    // one still gives one.
    defaults().setObject(WordSets::kWordsArrayKey, toValue({hello}));
    open();
    if (c.existing) {
      tapEdit();
      tapRow(table(), {1, 0});
    } else {
      tapRow(table(), {0, 0});
    }
    ASSERT_TRUE(editorShown());
    // This sets the words directly, past the limits that apply while typing. The over-long words
    // and the eleventh word can therefore reach the list screen, and the case shows that the rules
    // are applied again when words are handed back.
    setEditorWords(c.typed);
    tapBack();
    std::vector<WordSet> sets = list->__wordSets();
    if (c.expectedCount == 0) {
      // The only set was emptied: the list reads as the defaults again.
      EXPECT_EQ(sets, WordSets::defaultWordSets());
      // Emptying the last set through the editor leaves an empty list in the settings, whereas
      // deleting the last row removes the key. Both read as the defaults.
      EXPECT_EQ(storedValue(WordSets::kWordsArrayKey), Value(Value::Array{}));
    } else {
      EXPECT_EQ(sets, c.expectedFront);
      EXPECT_EQ(storedSets(), c.expectedFront);
    }
    TearDownScreens();
  }
}

TEST_F(WordScreensTest, DeletingEverySetLeavesTheDefaultsShowing) {
  defaults().setObject(WordSets::kWordsArrayKey, toValue({{"one"}, {"two"}}));
  open();
  tapEdit();
  deleteRow(table(), {1, 0});
  EXPECT_EQ(storedSets(), (std::vector<WordSet>{{"two"}}));
  // The same position as before: "two" moved up to row 0 when "one" was deleted.
  deleteRow(table(), {1, 0});
  EXPECT_EQ(table().numberOfRowsInSection(1), 22);
  EXPECT_EQ(list->__wordSets(), WordSets::defaultWordSets());
  EXPECT_FALSE(defaults().hasKey(WordSets::kWordsArrayKey));
  EXPECT_TRUE(storedValue(WordSets::kWordsArrayKey).isNull());
  ASSERT_NE(table().cellForRowAtIndexPath({1, 0}), nullptr);
  EXPECT_EQ(table().cellForRowAtIndexPath({1, 0})->textLabel()->text(), "be my valentine ");
  // The row now at this position came in while another was being deleted, and it must end up fully
  // opaque.
  EXPECT_EQ(table().cellForRowAtIndexPath({1, 0})->alpha(), 1);
  // Still in editing mode, the defaults can be deleted in turn.
  deleteRow(table(), {1, 0});
  // Deleting a default set stores the other 21 as the user's own list, so the key that was just
  // removed exists again.
  EXPECT_EQ(storedSets().size(), 21u);
}

TEST_F(WordScreensTest, HundredsOfSetsScrollWithReusedCells) {
  std::vector<WordSet> many;
  for (int i = 0; i < 600; ++i) many.push_back({"set", std::to_string(i)});
  defaults().setObject(WordSets::kWordsArrayKey, toValue(many));
  open();
  EXPECT_EQ(table().numberOfRowsInSection(1), 600);
  std::size_t visible = table().visibleCells().size();
  EXPECT_LT(visible, 15u);
  // Collects the distinct cell objects met on the way. The bound below allows about two
  // screenfuls, for example 32 cells if 14 are visible, far fewer than the rows visited.
  std::set<TableViewCell*> seen;
  // Steps of 7 visit 86 rows, from 0 to 595, enough to make cells pass from row to row. The text
  // check in each step catches a reused cell that still shows its earlier row.
  for (int row = 0; row < 600; row += 7) {
    table().scrollToRowAtIndexPath({1, row}, TableViewScrollPosition::Middle, false);
    ui->runUntilIdle();
    TableViewCell* cell = table().cellForRowAtIndexPath({1, row});
    ASSERT_NE(cell, nullptr) << row;
    EXPECT_EQ(cell->textLabel()->text(), "set " + std::to_string(row) + " ");
    for (TableViewCell* c : table().visibleCells()) seen.insert(c);
  }
  // A handful of cells served all 600 rows.
  EXPECT_LT(seen.size(), 2 * visible + 4);
  // The loop never reached the last row, so this also checks that a tap after long scrolling picks
  // the set of the row on screen.
  tapRow(table(), {1, 599});
  ASSERT_EQ(recorder.picked.size(), 1u);
  EXPECT_EQ(recorder.picked[0], (WordSet{"set", "599"}));
}

}  // namespace
}  // namespace vx::testing
