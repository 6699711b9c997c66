// The style menu as the main screen uses it: the edit panel of the preset menu, opened on a
// custom slot. Each edit must reach the current preset, the delegate and the stored slot at once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/FontPicker/FontPickerController.h"
#include "Classes/Presets/PresetMenu.h"
#include "Classes/Presets/ScratchSettings.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Classes/Style/StyleMenu.h"
#include "Platform/UI/EditMenu.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

// Drives the style menu by simulated touches and checks that an edit arrives in three places: the
// preset held by the preset menu, the delegate's list of changes and the slot in the settings
// file. The fixture wires a preset menu, a style menu as its edit panel and this recording
// delegate; a test then opens a custom slot. The recorded info text is unset for style edits and
// names the font change for new fonts. Stored slots are read back through a separate settings
// object, so a value held only in memory would not pass.
struct RecordingDelegate : PresetMenuDelegate {
  std::vector<std::optional<std::string>> changes;
  int selections = 0;
  void presetMenuDidSelectPresetData(const std::shared_ptr<vx::PresetData>&) override {
    selections++;
  }
  void presetMenuDidChangePresetData(const std::shared_ptr<vx::PresetData>&,
                                     const std::optional<std::string>& info) override {
    changes.push_back(info);
  }
};

class StyleMenuTest : public vx::testing::ScratchSettingsTest {
 protected:
  // The base class comes first so that the menus start on an empty settings file and not on the
  // slots of the test before.
  void SetUp() override {
    ScratchSettingsTest::SetUp();
    ui_ = std::make_unique<vx::test::UIHarness>(1);
    presets_ = std::make_shared<PresetMenu>();
    style_ = std::make_shared<StyleMenu>();
    presets_->setPresetEditMenu(style_);
    presets_->setDelegate(&delegate_);
    presets_->show();
    settle();
  }
  // The menus go before the harness they are shown in, and the base class removes the file last,
  // after the fixture has let go of the menus.
  void TearDown() override {
    presets_.reset();
    style_.reset();
    ui_.reset();
    ScratchSettingsTest::TearDown();
  }
  // Moves the harness half a second on and then drains the work that is waiting, so that menus
  // have finished opening or closing.
  void settle() {
    ui_->advance(0.5);
    ui_->runUntilIdle();
  }
  // Selects custom slot `slot`, gives it the background mode, and opens the style menu on it.
  void openOnCustomSlot(int slot, int32_t bgMode) {
    if (style_->superview()) {  // it lies over the preset menu
      ui_->tapView(*style_->bClose());
      settle();
    }
    ui_->tapView(*presets_->tabCustom());
    // The first tap selects the slot. The mode is then set on the preset directly, and the second
    // tap, on the slot now selected, opens the style menu, which fills its controls from that
    // preset.
    ui_->tapView(*presets_->customPresetButtons()[slot]);
    JTStamperStyle s = current().stamperStyle();
    s.bgMode = bgMode;
    current().setStamperStyle(s);
    ui_->tapView(*presets_->customPresetButtons()[slot]);
    settle();
    // Opening reports a change of its own, so the list is emptied and tests count from zero.
    delegate_.changes.clear();
  }
  // Refers to the preset the menu holds, so a change made through it is a change to the menu's
  // current preset. A slot has to be selected first.
  vx::VerbaluxPreset& current() { return *presets_->currentVerbaluxPreset(); }
  // The slot as a later process would read it from the settings file.
  std::unique_ptr<vx::VerbaluxPreset> stored(int slot) {
    const vx::Value a = storedValue(vx::VerbaluxPreset::kCustomArrayKey);
    auto p = std::make_unique<vx::VerbaluxPreset>();
    // Gives null for a list that is not eight entries long or for a refused string. Reading
    // through customPresetWithIndex would hide such damage behind the compiled-in preset.
    if (!a.isArray() || a.array().size() != 8 ||
        !p->setPresetFromUrlString(a.array()[slot].string()))
      return nullptr;
    return p;
  }
  // A press and release on the slider where it shows `value`.
  void setSlider(JtSlider& s, float value) {
    const vx::Point p = s.convertPointTo({s.locationXForValue(value), s.bounds().h / 2}, nullptr);
    ui_->tap(p);
  }
  // Counts a control as shown only if it sits directly in the style menu and is not hidden, so it
  // works for controls that are hidden and for those that are taken out.
  bool visible(const vx::View& v) { return v.superview() == style_.get() && !v.isHidden(); }
  std::vector<std::string> visibleBackgroundControls() {
    std::vector<std::string> out;
    const std::pair<const char*, vx::View*> all[] = {{"Color", style_->bBgModeColor().get()},
                                                     {"Image", style_->bBgModeBlur().get()},
                                                     {"Background Color", style_->cBgColor().get()},
                                                     {"Shadows", style_->cBgShadows().get()},
                                                     {"Highlights", style_->cBgHighlights().get()},
                                                     {"Saturation", style_->sBgSaturation().get()},
                                                     {"Brightness", style_->sBgBrightness().get()},
                                                     {"Contrast", style_->sBgContrast().get()},
                                                     {"Blur", style_->sBgBlur().get()}};
    for (const auto& [name, v] : all)
      if (visible(*v)) out.push_back(name);
    return out;
  }

  std::unique_ptr<vx::test::UIHarness> ui_;
  std::shared_ptr<PresetMenu> presets_;
  std::shared_ptr<StyleMenu> style_;
  // The preset menu is given the address of this member. TearDown drops the menu before the
  // members are destroyed.
  RecordingDelegate delegate_;
};

TEST_F(StyleMenuTest, BackgroundControlsFollowTheMode) {
  using Names = std::vector<std::string>;
  // clang-format off
  const struct { int32_t mode; Names shown; } cases[] = {
      {0, {"Color", "Image", "Background Color"}},
      {1, {"Color", "Image", "Shadows", "Highlights", "Saturation", "Brightness", "Contrast", "Blur"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // The mode doubles as the slot number, so each pass opens a slot not used before: slot 0 with
    // a plain colour, slot 1 with the image.
    openOnCustomSlot(c.mode, c.mode);
    ui_->tapView(*style_->tabFg());
    EXPECT_TRUE(style_->tabFg()->isSelected());
    EXPECT_TRUE(visibleBackgroundControls().empty());
    EXPECT_TRUE(visible(*style_->bFgFonts()));
    EXPECT_TRUE(visible(*style_->sFgPadding()));
    ui_->tapView(*style_->tabBg());
    EXPECT_EQ(visibleBackgroundControls(), c.shown);
    EXPECT_FALSE(visible(*style_->cFgShadows()));
    EXPECT_EQ(style_->bBgModeColor()->isSelected(), c.mode == 0);
    EXPECT_EQ(style_->bBgModeBlur()->isSelected(), c.mode == 1);
    EXPECT_TRUE(delegate_.changes.empty());
  }
}

TEST_F(StyleMenuTest, ModeButtonsReportOnlyAChange) {
  openOnCustomSlot(0, 0);
  ui_->tapView(*style_->tabBg());
  // Mode 0 is already set, so the tap must not count as an edit.
  ui_->tapView(*style_->bBgModeColor());
  EXPECT_TRUE(delegate_.changes.empty());
  EXPECT_EQ(stored(0)->stamperStyle().bgMode, 0);

  ui_->tapView(*style_->bBgModeBlur());
  ASSERT_EQ(delegate_.changes.size(), 1u);
  EXPECT_EQ(delegate_.changes[0], std::nullopt);
  EXPECT_EQ(current().stamperStyle().bgMode, 1);
  EXPECT_EQ(stored(0)->stamperStyle().bgMode, 1);
  EXPECT_TRUE(visible(*style_->sBgBlur()));
  EXPECT_FALSE(visible(*style_->cBgColor()));
}

TEST_F(StyleMenuTest, EverySliderIsStoredAtOnce) {
  using Field = std::function<float(const JTStamperStyle&)>;
  struct Case {
    const char* name;
    std::function<JtSlider&(StyleMenu&)> slider;
    bool background;
    float value;
    Field field;
  };
  // clang-format off
  const Case cases[] = {
      {"bg saturation", [](StyleMenu& m) -> JtSlider& { return *m.sBgSaturation(); }, true,  2.5f,  [](const JTStamperStyle& s) { return s.bgAdj.saturation; }},
      {"bg brightness", [](StyleMenu& m) -> JtSlider& { return *m.sBgBrightness(); }, true,  -0.5f, [](const JTStamperStyle& s) { return s.bgAdj.brightness; }},
      {"bg contrast",   [](StyleMenu& m) -> JtSlider& { return *m.sBgContrast(); },   true,  3.1f,  [](const JTStamperStyle& s) { return s.bgAdj.contrast; }},
      {"bg blur",       [](StyleMenu& m) -> JtSlider& { return *m.sBgBlur(); },       true,  0.25f, [](const JTStamperStyle& s) { return s.bgBlurAmount; }},
      {"fg saturation", [](StyleMenu& m) -> JtSlider& { return *m.sFgSaturation(); }, false, 0,     [](const JTStamperStyle& s) { return s.fgAdj.saturation; }},
      {"fg brightness", [](StyleMenu& m) -> JtSlider& { return *m.sFgBrightness(); }, false, 0.5f,  [](const JTStamperStyle& s) { return s.fgAdj.brightness; }},
      {"fg contrast",   [](StyleMenu& m) -> JtSlider& { return *m.sFgContrast(); },   false, 0.5f,  [](const JTStamperStyle& s) { return s.fgAdj.contrast; }},
      {"padding",       [](StyleMenu& m) -> JtSlider& { return *m.sFgPadding(); },    false, 4,     [](const JTStamperStyle& s) { return float(s.stampsPadding); }},
  };
  // clang-format on
  openOnCustomSlot(3, 1);
  // Slot 3 was opened in mode 1, since the background sliders are shown only then. The edits pile
  // up in one preset, while the change list is emptied for each case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delegate_.changes.clear();
    ui_->tapView(c.background ? *style_->tabBg() : *style_->tabFg());
    JtSlider& slider = c.slider(*style_);
    setSlider(slider, c.value);
    ASSERT_EQ(delegate_.changes.size(), 1u);
    EXPECT_EQ(delegate_.changes[0], std::nullopt);
    // A tap lands close to the value aimed at but need not hit it, hence the tolerance. From there
    // on the preset and the stored slot have to equal exactly what the slider holds.
    EXPECT_NEAR(slider.value(), c.value, 0.0051f);
    EXPECT_EQ(c.field(current().stamperStyle()), slider.value());
    auto back = stored(3);
    ASSERT_TRUE(back);
    EXPECT_EQ(c.field(back->stamperStyle()), slider.value());
  }
}

TEST_F(StyleMenuTest, PaddingIsTheNumberTheSliderShows) {
  openOnCustomSlot(0, 0);
  // Released where the raw value is 2.7: the slider shows and holds 3, and so does the preset.
  setSlider(*style_->sFgPadding(), 2.7f);
  EXPECT_EQ(style_->sFgPadding()->value(), 3);
  EXPECT_EQ(style_->sFgPadding()->valueLabel()->text(), "3");
  EXPECT_EQ(current().stamperStyle().stampsPadding, 3);
  // Cutting off would turn 2.7 into 2, and rounding up would turn 1.2 into 2; the two taps
  // together allow only rounding to the nearest.
  setSlider(*style_->sFgPadding(), 1.2f);
  EXPECT_EQ(stored(0)->stamperStyle().stampsPadding, 1);
}

TEST_F(StyleMenuTest, EverySwatchTakesTheChosenColour) {
  struct Case {
    const char* name;
    std::function<ColorSelector&(StyleMenu&)> swatch;
    int32_t mode;
    bool background;
    std::function<uint32_t(const JTStamperStyle&)> field;
  };
  // clang-format off
  const Case cases[] = {
      {"bg colour",     [](StyleMenu& m) -> ColorSelector& { return *m.cBgColor(); },      0, true,  [](const JTStamperStyle& s) { return uint32_t(s.bgRGB); }},
      {"bg shadows",    [](StyleMenu& m) -> ColorSelector& { return *m.cBgShadows(); },    1, true,  [](const JTStamperStyle& s) { return s.bgAdj.rgbBlack; }},
      {"bg highlights", [](StyleMenu& m) -> ColorSelector& { return *m.cBgHighlights(); }, 1, true,  [](const JTStamperStyle& s) { return s.bgAdj.rgbWhite; }},
      {"fg shadows",    [](StyleMenu& m) -> ColorSelector& { return *m.cFgShadows(); },    0, false, [](const JTStamperStyle& s) { return s.fgAdj.rgbBlack; }},
      {"fg highlights", [](StyleMenu& m) -> ColorSelector& { return *m.cFgHighlights(); }, 0, false, [](const JTStamperStyle& s) { return s.fgAdj.rgbWhite; }},
  };
  // clang-format on
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a slot of its own, so a green left by the case before cannot make this one
    // pass.
    openOnCustomSlot(slot, c.mode);
    ui_->tapView(c.background ? *style_->tabBg() : *style_->tabFg());
    ColorSelector& swatch = c.swatch(*style_);
    ui_->tapView(swatch);
    settle();
    ASSERT_TRUE(style_->colorPicker());
    EXPECT_EQ(style_->colorPicker()->superview(), &ui_->root());
    EXPECT_EQ(style_->currentColorSelector(), &swatch);
    // Compared as RGB because different HSB values can mean the same colour: without saturation,
    // for example, the hue makes no difference.
    EXPECT_EQ(JtColorHsbToRgb(style_->colorPicker()->currentColor()),
              JtColorHsbToRgb(swatch.colorHsb()));
    EXPECT_TRUE(delegate_.changes.empty());
    ui_->tapView(*style_->colorPicker()->colorSlots()[3]);  // green
    ASSERT_EQ(delegate_.changes.size(), 1u);
    EXPECT_EQ(c.field(current().stamperStyle()), 0x00FF00u);
    EXPECT_EQ(c.field(stored(slot)->stamperStyle()), 0x00FF00u);
    ui_->tapView(*style_->colorPicker()->bClose());
    settle();
    // Closing takes the picker off the screen but the menu still holds it, unlike the font picker,
    // which is let go.
    EXPECT_EQ(style_->colorPicker()->superview(), nullptr);
    slot++;
  }
}

TEST_F(StyleMenuTest, AHexColourPastedOnASwatchIsStored) {
  openOnCustomSlot(4, 0);
  vx::Pasteboard::general().setString("#123456");
  ColorSelector& swatch = *style_->cFgShadows();
  const vx::Point p = swatch.convertPointTo(swatch.bounds().center(), nullptr);
  // The finger rests for 0.6 before it lifts, which makes this a long press. It brings up the edit
  // menu instead of the picker that a tap would open.
  ui_->touchDown(p);
  ui_->advance(0.6);
  ui_->touchUp(p);
  ASSERT_TRUE(vx::EditMenu::shared().perform(vx::EditCommand::Paste));
  EXPECT_EQ(style_->colorPicker(), nullptr);  // the long press opens no picker
  ASSERT_EQ(delegate_.changes.size(), 1u);
  EXPECT_EQ(current().stamperStyle().fgAdj.rgbBlack, 0x123456u);
  EXPECT_EQ(stored(4)->stamperStyle().fgAdj.rgbBlack, 0x123456u);
}

TEST_F(StyleMenuTest, FillingTheControlsReportsOnlyTheOpening) {
  openOnCustomSlot(1, 1);
  // Giving the menu its preset again counts as an opening, with one report. Filling the controls
  // sets sliders and swatches from code, and if that counted as editing the total would go beyond
  // one.
  style_->setPresetData(presets_->currentPresetData());
  EXPECT_EQ(delegate_.changes.size(), 1u);
  style_->updateGuiFromPreset();
  EXPECT_EQ(delegate_.changes.size(), 1u);
}

TEST_F(StyleMenuTest, ADragInTheColourPickerCountsWhenItEnds) {
  openOnCustomSlot(0, 0);
  ui_->tapView(*style_->cFgHighlights());
  settle();
  ColorPicker& picker = *style_->colorPicker();
  ui_->tapView(*picker.tabHsb());
  const uint32_t before = current().stamperStyle().fgAdj.rgbWhite;
  JtSlider& brightness = *picker.sBrightness();
  const vx::Point from =
      brightness.convertPointTo({brightness.locationXForValue(0.9f), 18}, nullptr);
  const vx::Point to = brightness.convertPointTo({brightness.locationXForValue(0.3f), 18}, nullptr);
  ui_->touchDown(from);
  // Five equal steps, the last of them at the end point. None may reach the preset, or a drag
  // would report and save at each move.
  for (int i = 1; i <= 5; i++) ui_->touchMove({from.x + (to.x - from.x) * i / 5, from.y});
  EXPECT_EQ(current().stamperStyle().fgAdj.rgbWhite, before);
  EXPECT_TRUE(delegate_.changes.empty());
  ui_->touchUp(to);
  ASSERT_EQ(delegate_.changes.size(), 1u);
  const uint32_t after = current().stamperStyle().fgAdj.rgbWhite;
  EXPECT_NE(after, before);
  EXPECT_EQ(after, JtColorHsbToRgb(picker.currentColor()));
  EXPECT_EQ(stored(0)->stamperStyle().fgAdj.rgbWhite, after);
}

TEST_F(StyleMenuTest, FontsChosenInThePickerReachThePresetWithNewWords) {
  openOnCustomSlot(2, 0);
  current().setFontIds({1});
  ui_->tapView(*style_->bFgFonts());
  settle();
  auto* nav = dynamic_cast<vx::NavigationController*>(ui_->rootController().modalViewController());
  ASSERT_TRUE(nav);
  EXPECT_EQ(nav->navigationBar()->barStyle(), vx::BarStyle::Black);
  // To be used only while the picker is open: after Done the menu lets go of it, and the checks
  // turn to the presets instead.
  vx::FontPickerController* picker = style_->fontPicker().get();
  ASSERT_EQ(nav->topViewController(), picker);
  EXPECT_EQ(picker->navigationItem().title(), "Fonts");
  ASSERT_TRUE(picker->navigationItem().rightBarButtonItem());
  EXPECT_EQ(picker->navigationItem().rightBarButtonItem()->title(), "Done");
  EXPECT_EQ(picker->selectedFonts(), std::vector<int>{1});

  // Rows count from 0 and fonts from 1, so row 3 is font 4. Font 4 goes in before font 1 comes
  // out, which keeps the selection from being empty in between.
  ui_->tapView(*picker->tableView()->cellForRowAtIndexPath({0, 3}));  // font 4
  ui_->tapView(*picker->tableView()->cellForRowAtIndexPath({0, 0}));  // font 1 off
  ui_->tapView(*nav->navigationBar()->rightButton());
  settle();
  EXPECT_EQ(ui_->rootController().modalViewController(), nullptr);
  EXPECT_EQ(style_->fontPicker(), nullptr);
  EXPECT_EQ(current().fontIds(), std::vector<int>{4});
  EXPECT_EQ(stored(2)->fontIds(), std::vector<int>{4});
  // Two rows were tapped but there is one report, sent on Done. Its info tells the receiver that
  // the fonts were chosen, not just a style value.
  ASSERT_EQ(delegate_.changes.size(), 1u);
  EXPECT_EQ(delegate_.changes[0], std::string(vx::VerbaluxPreset::kChangedFontInfo));

  // Done without a change still asks for new words.
  ui_->tapView(*style_->bFgFonts());
  settle();
  style_->onCloseFontPicker();
  settle();
  ASSERT_EQ(delegate_.changes.size(), 2u);
  EXPECT_EQ(delegate_.changes[1], std::string(vx::VerbaluxPreset::kChangedFontInfo));
  EXPECT_EQ(current().fontIds(), std::vector<int>{4});
}

TEST_F(StyleMenuTest, ClosingTheMenuKeepsTheEditsAfterARestart) {
  openOnCustomSlot(0, 0);
  setSlider(*style_->sFgContrast(), 2);
  ui_->tapView(*style_->bClose());
  settle();
  EXPECT_EQ(style_->superview(), nullptr);
  // Reopening makes the settings come from the file, as after a restart. The new preset menu then
  // has to find both the selection of the custom slot and the edit there.
  defaults().reopen(file_);
  auto again = std::make_shared<PresetMenu>();
  EXPECT_TRUE(again->currentIsCustom());
  EXPECT_EQ(again->currentVerbaluxPreset()->stamperStyle().fgAdj.contrast, 2);
}

}  // namespace
