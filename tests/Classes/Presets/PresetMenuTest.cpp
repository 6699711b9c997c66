// The preset menu on the headless harness: selection and its settings across restarts, the
// edit panel's reports, write-back, and copy and paste of presets through the clipboard.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Classes/AppSettings.h"
#include "Classes/Presets/PresetMenu.h"
#include "Classes/Presets/ScratchSettings.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/EditMenu.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

using vx::Value;

// Records what the main screen would be told.
struct RecordingDelegate : PresetMenuDelegate {
  // The flag tells the two callbacks apart, and info is filled by change reports alone. The name
  // is copied at the time of the call, so renaming the preset later does not alter the record.
  struct Call {
    bool select;
    std::string name;
    std::optional<std::string> info;
  };
  std::vector<Call> calls;
  void presetMenuDidSelectPresetData(const std::shared_ptr<vx::PresetData>& p) override {
    calls.push_back({true, p->name(), std::nullopt});
  }
  void presetMenuDidChangePresetData(const std::shared_ptr<vx::PresetData>& p,
                                     const std::optional<std::string>& info) override {
    calls.push_back({false, p->name(), info});
  }
};

// An edit panel that only remembers what it was given.
struct FakeEditMenu : PresetEditMenu {
  // The frame starts at y 480, just below the screen, where a panel waits before it slides in.
  FakeEditMenu() : PresetEditMenu({0, 480, 320, 194}) {}
  int fills = 0;
  void updateGuiFromPreset() override { fills++; }
  // The name is changed before the report, because the menu stores the preset and relabels its
  // button in response to the report.
  void edit(const std::string& name) {
    presetData()->setName(name);
    reportChange(std::nullopt);
  }
};

// Drives a real PresetMenu with simulated touches against scratch settings. The delegate belongs
// to the fixture and not to the menu, so its calls add up across restarts, and a test that counts
// them clears the list first.
class PresetMenuTest : public vx::testing::ScratchSettingsTest {
 protected:
  void SetUp() override {
    ScratchSettingsTest::SetUp();
    ui_ = std::make_unique<vx::test::UIHarness>(1);
    // The list of alerts is shared by the whole process, so one left over from another test would
    // upset the counts made here.
    for (vx::AlertView* a : vx::AlertView::visibleAlerts())
      a->dismissWithClickedButtonIndex(0, false);
  }
  void TearDown() override {
    // The edit menu is a shared object that outlives the test. The menu then goes before the
    // harness it is shown in, and both go before the settings they use.
    vx::EditMenu::shared().hide();
    for (vx::AlertView* a : vx::AlertView::visibleAlerts())
      a->dismissWithClickedButtonIndex(0, false);
    menu_.reset();
    ui_.reset();
    ScratchSettingsTest::TearDown();
  }

  // A menu as the main screen makes it, shown; making it again is a restart.
  PresetMenu& open() {
    // The old menu is taken off the screen before it is replaced, so that taps cannot land on it
    // instead of the new one.
    if (menu_) menu_->removeFromSuperview();
    menu_ = std::make_shared<PresetMenu>();
    menu_->setDelegate(&delegate_);
    edit_ = std::make_shared<FakeEditMenu>();
    menu_->setPresetEditMenu(edit_);
    menu_->show();
    // The clock is moved past the opening animation first, then work still queued is run, so tests
    // start from a settled screen.
    ui_->advance(0.4);
    ui_->runUntilIdle();
    return *menu_;
  }
  // What a new process would see: the file as written, unsaved changes dropped.
  PresetMenu& restart() {
    // The settings are read again before the new menu is built, since the menu takes its tab and
    // slot from them.
    defaults().reopen(file_);
    return open();
  }
  // The slot must be 0 to 7; it is not checked. The reference belongs to the present menu_, so
  // fetch it again after a restart.
  JtButton& button(bool custom, int slot) {
    return *(custom ? menu_->customPresetButtons() : menu_->presetButtons())[slot];
  }
  void tapSlot(bool custom, int slot) {
    // The tab has to be tapped first, because the buttons of the inactive tab are not in the view
    // tree and cannot be hit. Note that tapping a custom slot that is already selected opens its
    // edit panel.
    ui_->tapView(custom ? *menu_->tabCustom() : *menu_->tabPresets());
    ui_->tapView(button(custom, slot));
    ui_->advance(0.4);
    ui_->runUntilIdle();
  }
  void longPress(bool custom, int slot) {
    ui_->tapView(custom ? *menu_->tabCustom() : *menu_->tabPresets());
    JtButton& b = button(custom, slot);
    // Turns the button's bounds into screen coordinates, which the touches need. Held for 0.6
    // seconds without moving, the touch counts as a long press and not as a tap.
    const vx::Rect r = b.convertRectTo(b.bounds(), nullptr);
    const vx::Point p{r.x + r.w / 2, r.y + r.h / 2};
    ui_->touchDown(p);
    ui_->advance(0.6);
    ui_->touchUp(p);
    ui_->runUntilIdle();
  }
  // Looks at both tabs, including the one not on show, so a mark left behind on the hidden tab is
  // found too. Results read like "preset 0" or "custom 5", built-in slots first.
  std::vector<std::string> selectedButtons() {
    std::vector<std::string> out;
    for (bool custom : {false, true})
      for (int i = 0; i < 8; i++)
        if (button(custom, i).isSelected())
          out.push_back((custom ? "custom " : "preset ") + std::to_string(i));
    return out;
  }
  static Value storedArray(bool custom) {
    // Reads the settings in memory, not the file. To prove that something was written to disk, a
    // test has to call restart() first.
    return vx::UserDefaults::standard().objectForKey(custom ? vx::VerbaluxPreset::kCustomArrayKey
                                                            : vx::VerbaluxPreset::kPresetArrayKey);
  }
  static std::string storedSlot(bool custom, int slot) {
    const Value a = storedArray(custom);
    // Anything but a list of eight with a string in this place gives an empty string, so a damaged
    // list makes a search for a name fail instead of crashing the test.
    return a.isArray() && a.array().size() == 8 && a.array()[slot].isString()
               ? a.array()[slot].string()
               : "";
  }

  std::unique_ptr<vx::test::UIHarness> ui_;
  std::shared_ptr<PresetMenu> menu_;
  std::shared_ptr<FakeEditMenu> edit_;
  RecordingDelegate delegate_;
};

TEST_F(PresetMenuTest, FreshInstallationOpensOnClassicColor) {
  PresetMenu& menu = open();
  ASSERT_TRUE(menu.currentPresetData());
  EXPECT_EQ(menu.currentPresetData()->name(), "Classic Color");
  EXPECT_FALSE(menu.currentIsCustom());
  EXPECT_TRUE(menu.tabPresets()->isSelected());
  EXPECT_FALSE(menu.tabCustom()->isSelected());
  EXPECT_EQ(selectedButtons(), std::vector<std::string>{"preset 0"});
  EXPECT_EQ(button(false, 0).superview(), &menu);
  EXPECT_EQ(button(true, 0).superview(), nullptr);
  EXPECT_EQ(button(false, 2).textLabel()->text(), "Comic");
  // Slot 5 is column 1 of row 1: x = 9 + 76 and y = 51 + 74.
  EXPECT_EQ(button(false, 5).frame(), (vx::Rect{85, 125, 74, 74}));
  EXPECT_EQ(menu.frame().h, 204);
  EXPECT_TRUE(delegate_.calls.empty());
  // Both keys are still missing: opening the menu on its default slot must not write a selection.
  EXPECT_TRUE(storedValue(vx::kPresetMenuActiveTabKey).isNull());
  EXPECT_TRUE(storedValue(vx::kPresetMenuCurrentIndexKey).isNull());
}

// Walks through all sixteen slots, restarting after each. The first pass taps the slot a fresh
// menu already shows; from then on each tap moves away from the slot restored by the previous
// restart.
TEST_F(PresetMenuTest, EverySlotComesBackAfterARestart) {
  open();
  for (bool custom : {false, true}) {
    for (int slot = 0; slot < 8; slot++) {
      SCOPED_TRACE((custom ? "custom " : "preset ") + std::to_string(slot));
      tapSlot(custom, slot);
      EXPECT_EQ(storedValue(vx::kPresetMenuActiveTabKey).toInteger(), custom ? 1 : 0);
      EXPECT_EQ(storedValue(vx::kPresetMenuCurrentIndexKey).toInteger(), slot);
      // Copied before the restart, which replaces the menu.
      const std::string name = menu_->currentPresetData()->name();
      PresetMenu& again = restart();
      EXPECT_EQ(again.currentIsCustom(), custom);
      EXPECT_EQ(again.currentIndex(), slot);
      EXPECT_EQ(again.currentPresetData()->name(), name);
      EXPECT_EQ(again.tabCustom()->isSelected(), custom);
      EXPECT_EQ(selectedButtons(),
                std::vector<std::string>{(custom ? "custom " : "preset ") + std::to_string(slot)});
      EXPECT_EQ(button(custom, slot).superview(), &again);
    }
  }
}

// The two keys are judged separately. A tab of 2 falls back to the built-in tab while index 3 is
// kept, and an index of 8 falls back to slot 0 while the custom tab is kept. Wrong types are
// treated like numbers out of range.
TEST_F(PresetMenuTest, DamagedSelectionReadsAsDefaultsAndStaysStored) {
  struct Case {
    Value tab, index;
    bool custom;
    int slot;
  };
  // clang-format off
  const Case cases[] = {
      {Value(std::int64_t{1}),  Value(std::int64_t{2}),   true,  2},
      {Value(std::int64_t{2}),  Value(std::int64_t{3}),   false, 3},
      {Value(std::int64_t{-1}), Value(std::int64_t{3}),   false, 3},
      {Value(std::int64_t{1}),  Value(std::int64_t{8}),   true,  0},
      {Value(std::int64_t{0}),  Value(std::int64_t{-5}),  false, 0},
      {Value("custom"),         Value("seven"),           false, 0},
      {Value(std::int64_t{1}),  Value(Value::Array{}),    true,  0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    defaults().setObject(vx::kPresetMenuActiveTabKey, c.tab);
    defaults().setObject(vx::kPresetMenuCurrentIndexKey, c.index);
    // Without this the damaged values would be lost, because restart() drops changes that are not
    // yet in the file.
    ASSERT_TRUE(defaults().synchronize());
    PresetMenu& menu = restart();
    EXPECT_EQ(menu.currentIsCustom(), c.custom);
    EXPECT_EQ(menu.currentIndex(), c.slot);
    EXPECT_EQ(selectedButtons().size(), 1u);
    EXPECT_TRUE(button(c.custom, c.slot).isSelected());
    // The raw values are compared, which shows that the menu used its fallback without repairing
    // what was stored.
    EXPECT_EQ(storedValue(vx::kPresetMenuActiveTabKey), c.tab);
    EXPECT_EQ(storedValue(vx::kPresetMenuCurrentIndexKey), c.index);
  }
}

TEST_F(PresetMenuTest, DamagedSlotListsReadAsCompiledInAndStayUntilAnEdit) {
  // One entry where eight are expected, so the list is rejected as a whole and slot 1 shows the
  // compiled-in "Custom 2".
  defaults().setObject(vx::VerbaluxPreset::kCustomArrayKey, Value::Array{Value("x")});
  defaults().setObject(vx::kPresetMenuActiveTabKey, Value(std::int64_t{1}));
  defaults().setObject(vx::kPresetMenuCurrentIndexKey, Value(std::int64_t{1}));
  ASSERT_TRUE(defaults().synchronize());
  PresetMenu& menu = restart();
  EXPECT_EQ(menu.currentPresetData()->name(), "Custom 2");
  // Opening the editor is no edit.
  ui_->tapView(button(true, 1));
  // Still the single damaged entry: neither the start nor opening the editor wrote the list.
  EXPECT_EQ(storedValue(vx::VerbaluxPreset::kCustomArrayKey).array().size(), 1u);
  edit_->edit("Mine");
  // This also proves that the edit replaced the whole list, since storedSlot() finds nothing
  // unless there are eight entries.
  EXPECT_EQ(storedSlot(true, 1).find("name=Mine&") != std::string::npos, true);
}

TEST_F(PresetMenuTest, SelectingABuiltInSlotWritesOnlyTheSelection) {
  open();
  tapSlot(true, 0);
  const Value builtIn = storedArray(false), custom = storedArray(true);
  // Renamed without a report, so the new name is only in memory. Moving to a built-in slot must
  // leave it out of the store, unlike the move to a custom slot in the next test.
  menu_->currentPresetData()->setName("Unsaved");
  delegate_.calls.clear();
  tapSlot(false, 4);
  EXPECT_EQ(storedArray(false), builtIn);
  EXPECT_EQ(storedArray(true), custom);
  EXPECT_EQ(storedValue(vx::kPresetMenuActiveTabKey).toInteger(), 0);
  EXPECT_EQ(storedValue(vx::kPresetMenuCurrentIndexKey).toInteger(), 4);
  ASSERT_EQ(delegate_.calls.size(), 1u);
  EXPECT_TRUE(delegate_.calls[0].select);
  EXPECT_EQ(delegate_.calls[0].name, "Howling");
}

TEST_F(PresetMenuTest, SelectingACustomSlotWritesTheOldPresetBackFirst) {
  open();
  tapSlot(false, 3);
  menu_->currentPresetData()->setName("Label Edited");
  tapSlot(true, 1);
  // The space is stored as %20, and the closing "&" makes sure the name ends there and is not just
  // the start of a longer one.
  EXPECT_NE(storedSlot(false, 3).find("name=Label%20Edited&"), std::string::npos)
      << storedSlot(false, 3);
  EXPECT_TRUE(menu_->currentIsCustom());
  EXPECT_EQ(menu_->currentPresetData()->name(), "Custom 2");
}

// A second tap depends on the kind of slot: on a built-in one it does nothing, on a custom one it
// opens the edit panel and reports one change without info.
TEST_F(PresetMenuTest, TappingTheSelectedButton) {
  open();
  ui_->tapView(button(false, 0));
  EXPECT_TRUE(delegate_.calls.empty());
  EXPECT_EQ(edit_->superview(), nullptr);

  tapSlot(true, 2);
  delegate_.calls.clear();
  ui_->tapView(button(true, 2));
  ui_->advance(0.4);
  EXPECT_EQ(edit_->superview(), &ui_->root());
  // The panel and the menu share one preset object, so what the panel changes is at once the
  // menu's current data.
  EXPECT_EQ(edit_->presetData(), menu_->currentPresetData());
  EXPECT_EQ(edit_->fills, 1);
  ASSERT_EQ(delegate_.calls.size(), 1u);
  EXPECT_FALSE(delegate_.calls[0].select);
  EXPECT_EQ(delegate_.calls[0].info, std::nullopt);
}

TEST_F(PresetMenuTest, SwitchingTabsChangesNothingStored) {
  open();
  tapSlot(false, 6);
  const Value tab = storedValue(vx::kPresetMenuActiveTabKey);
  const Value index = storedValue(vx::kPresetMenuCurrentIndexKey);
  delegate_.calls.clear();
  ui_->tapView(*menu_->tabCustom());
  EXPECT_TRUE(menu_->tabCustom()->isSelected());
  EXPECT_FALSE(menu_->tabPresets()->isSelected());
  // Switching tabs attaches one set of buttons and detaches the other; the current preset and its
  // mark stay where they were.
  EXPECT_EQ(button(true, 0).superview(), menu_.get());
  EXPECT_EQ(button(false, 6).superview(), nullptr);
  ui_->tapView(*menu_->tabPresets());
  EXPECT_EQ(storedValue(vx::kPresetMenuActiveTabKey), tab);
  EXPECT_EQ(storedValue(vx::kPresetMenuCurrentIndexKey), index);
  EXPECT_EQ(menu_->currentPresetData()->name(), "Romance");
  EXPECT_EQ(selectedButtons(), std::vector<std::string>{"preset 6"});
  EXPECT_TRUE(delegate_.calls.empty());
}

TEST_F(PresetMenuTest, EditsAreStoredAtOnceAndOnClose) {
  open();
  tapSlot(true, 0);
  ui_->tapView(button(true, 0));
  ui_->advance(0.4);
  // Opening the panel has already reported a change, so the list is emptied to count the edit
  // alone.
  delegate_.calls.clear();
  edit_->edit("Night");
  ASSERT_EQ(delegate_.calls.size(), 1u);
  EXPECT_EQ(delegate_.calls[0].name, "Night");
  EXPECT_EQ(button(true, 0).textLabel()->text(), "Night");
  EXPECT_NE(storedSlot(true, 0).find("name=Night&"), std::string::npos);

  // A change made outside a report still reaches the store when the panel closes.
  menu_->currentPresetData()->setName("Night Two");
  // Closing has to bring the name into the file and not just into memory, because the restart
  // below reads the file again.
  ui_->tapView(*edit_->bClose());
  ui_->advance(0.4);
  ui_->runUntilIdle();
  EXPECT_EQ(edit_->superview(), nullptr);
  PresetMenu& again = restart();
  EXPECT_EQ(again.currentPresetData()->name(), "Night Two");
  EXPECT_EQ(button(true, 0).textLabel()->text(), "Night Two");
}

TEST_F(PresetMenuTest, ReplacingTheEditPanelMovesTheCloseAction) {
  PresetMenu& menu = open();
  auto other = std::make_shared<FakeEditMenu>();
  menu.setPresetEditMenu(other);
  EXPECT_EQ(other->delegate(), &menu);
  // The old panel must lose its delegate, or it could go on reporting changes to a menu that now
  // uses another panel.
  EXPECT_EQ(edit_->delegate(), nullptr);
  EXPECT_EQ(edit_->bClose()->actionCount(vx::ControlEvent::TouchUpInside), 1u);  // its own
  // The panel's own action and the one the menu adds.
  EXPECT_EQ(other->bClose()->actionCount(vx::ControlEvent::TouchUpInside), 2u);
}

TEST_F(PresetMenuTest, CopyOfABuiltInPastedIntoACustomSlotIsIdentical) {
  open();
  // Emptied so that the string found below can only have come from this copy.
  vx::Pasteboard::general().clear();
  longPress(false, 2);
  EXPECT_EQ(vx::EditMenu::shared().commands(), std::vector<vx::EditCommand>{vx::EditCommand::Copy});
  ASSERT_TRUE(vx::EditMenu::shared().perform(vx::EditCommand::Copy));
  const std::string comic = vx::VerbaluxPreset::builtInPresetStrings()[2];
  EXPECT_EQ(vx::Pasteboard::general().string(), comic);

  delegate_.calls.clear();
  // Slot 5 is not the current one, which is still built-in slot 0, so the paste has to select it
  // as well as fill it.
  longPress(true, 5);
  EXPECT_EQ(vx::EditMenu::shared().commands(),
            (std::vector<vx::EditCommand>{vx::EditCommand::Copy, vx::EditCommand::Paste}));
  ASSERT_TRUE(vx::EditMenu::shared().perform(vx::EditCommand::Paste));
  EXPECT_EQ(storedSlot(true, 5), comic);
  EXPECT_EQ(button(true, 5).textLabel()->text(), "Comic");
  // The pasted slot is shown at once.
  EXPECT_TRUE(menu_->currentIsCustom());
  EXPECT_EQ(menu_->currentIndex(), 5);
  EXPECT_EQ(menu_->currentPresetData()->presetAsUrlString(), comic);
  ASSERT_FALSE(delegate_.calls.empty());
  // Only the last call is checked: whatever is reported before it, the paste ends with a
  // selection. Pasting into the current slot, as in the next test, reports a change instead.
  EXPECT_TRUE(delegate_.calls.back().select);
  EXPECT_TRUE(vx::AlertView::visibleAlerts().empty());
}

TEST_F(PresetMenuTest, PastingIntoTheCurrentSlotReportsNewFonts) {
  open();
  tapSlot(true, 3);
  vx::Pasteboard::general().setString(vx::VerbaluxPreset::builtInPresetStrings()[5]);
  delegate_.calls.clear();
  longPress(true, 3);
  ASSERT_TRUE(vx::EditMenu::shared().perform(vx::EditCommand::Paste));
  ASSERT_EQ(delegate_.calls.size(), 1u);
  EXPECT_FALSE(delegate_.calls[0].select);
  EXPECT_EQ(delegate_.calls[0].name, "Prankzter");
  // The pasted preset brings other fonts, and the info string passes that on to the delegate.
  EXPECT_EQ(delegate_.calls[0].info, std::string(vx::VerbaluxPreset::kChangedFontInfo));
  EXPECT_EQ(storedSlot(true, 3), vx::VerbaluxPreset::builtInPresetStrings()[5]);
}

TEST_F(PresetMenuTest, PastedStringsMailProgramsChangedStillRead) {
  const std::string comic = vx::VerbaluxPreset::builtInPresetStrings()[2];
  std::string unescaped = comic;
  // Searches from the start each time and still ends, because the "=" put in never forms a new
  // "%3D".
  for (std::size_t p; (p = unescaped.find("%3D")) != std::string::npos;)
    unescaped.replace(p, 3, "=");
  std::string plain;  // every escape undone
  for (std::size_t i = 0; i < comic.size(); i++) {
    if (comic[i] == '%') {
      // Takes the two hex digits after the percent sign, so "%3D" becomes "=". Skipping 2 here and
      // 1 in the loop header steps over all three characters.
      plain += static_cast<char>(std::stoi(comic.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      plain += comic[i];
    }
  }
  // clang-format off
  const std::string cases[] = {
      plain,
      "  " + comic + "\n",
      "\r\n" + comic + "\r\n",
      "\t" + unescaped + " ",
      unescaped,
  };
  // clang-format on
  open();
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    vx::Pasteboard::general().setString(text);
    longPress(true, 7);
    ASSERT_TRUE(vx::EditMenu::shared().perform(vx::EditCommand::Paste));
    EXPECT_TRUE(vx::AlertView::visibleAlerts().empty());
    // The slot holds the original string again, escapes included and outer white space gone: the
    // paste stores the preset written anew, not the text it was given.
    EXPECT_EQ(storedSlot(true, 7), comic);
    // Moves the selection off slot 7, so that the next paste again goes to a slot that is not
    // current.
    tapSlot(false, 0);
    defaults().setObject(vx::VerbaluxPreset::kCustomArrayKey, Value());
    restart();
  }
}

TEST_F(PresetMenuTest, ADamagedPasteChangesNothing) {
  const std::string comic = vx::VerbaluxPreset::builtInPresetStrings()[2];
  // The tail of a valid preset from "&data=" on, so that in the foreign case the id is what
  // differs and the data cannot be the cause of the refusal.
  const std::string data = comic.substr(comic.find("&data="));
  // clang-format off
  const std::string cases[] = {
      "Hello, this is no style",
      "id=XX&ver=1.0&name=Foreign" + data,
      "id=VX&ver=1.0&name=Broken&data=AQo!!AAAA",
      "id=VX&ver=1.0&name=Short&data=AQ%3D%3D",
      "id=VX&ver=1.0&name=NoData",
      " \n ",
  };
  // clang-format on
  open();
  // Pastes into the current slot, where a paste that got through would change the stored list, the
  // shown preset and the delegate's calls together.
  tapSlot(true, 4);
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const Value custom = storedArray(true);
    const std::string current = menu_->currentPresetData()->presetAsUrlString();
    delegate_.calls.clear();
    vx::Pasteboard::general().setString(text);
    longPress(true, 4);
    ASSERT_TRUE(vx::EditMenu::shared().perform(vx::EditCommand::Paste));
    ASSERT_EQ(vx::AlertView::visibleAlerts().size(), 1u);
    vx::AlertView* alert = vx::AlertView::visibleAlerts()[0];
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "Ok");
    // Dismissed in each pass, so that the next one again finds exactly one alert. The pointer is
    // not used after this.
    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(storedArray(true), custom);
    EXPECT_EQ(menu_->currentPresetData()->presetAsUrlString(), current);
    EXPECT_EQ(button(true, 4).textLabel()->text(), menu_->currentPresetData()->name());
    EXPECT_TRUE(delegate_.calls.empty());
  }
}

TEST_F(PresetMenuTest, ARightClickOffersTheEditMenuWithoutSelecting) {
  open();
  ui_->tapView(*menu_->tabCustom());
  JtButton& b = button(true, 6);
  // Any text is enough for Paste to be offered; whether it is a preset is found out when it is
  // pasted.
  vx::Pasteboard::general().setString("anything");
  ui_->rightClick(b.convertPointTo(b.bounds().center(), nullptr));
  EXPECT_TRUE(vx::EditMenu::shared().isVisible());
  EXPECT_EQ(vx::EditMenu::shared().commands(),
            (std::vector<vx::EditCommand>{vx::EditCommand::Copy, vx::EditCommand::Paste}));
  EXPECT_FALSE(b.isSelected());
  EXPECT_TRUE(delegate_.calls.empty());
  ASSERT_TRUE(vx::EditMenu::shared().perform(vx::EditCommand::Copy));
  // Copy takes the slot that was clicked, custom 6, although the current preset is still built-in
  // slot 0.
  EXPECT_EQ(vx::Pasteboard::general().string(),
            vx::PresetData::customPresetWithIndex(6)->presetAsUrlString());
}

}  // namespace
