// The colour picker panel: first colours, stored state (and damaged stored state), tabs,
// slots, slider round trips at the ends of each range, tracks, and pasted colours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/ColorPicker/ColorPicker.h"
#include "Classes/ColorPicker/ColorPickerStore.h"
#include "Classes/Presets/ScratchSettings.h"
#include "Platform/UI/EditMenu.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

using vx::Value;

// Keeps the reports in the order they arrive, each as 0x00RRGGBB with its drag flag. Converting to
// 8-bit RGB here lets the tests compare whole colours exactly instead of three floats, and the
// order lets them tell the last report from the earlier ones.
struct Recorder : ColorPickerDelegate {
  struct Call {
    uint32_t rgb;
    bool drag;
  };
  std::vector<Call> calls;
  void didChangeColor(ColorPicker*, JtColorHsb color, bool drag) override {
    calls.push_back({JtColorHsbToRgb(color), drag});
  }
};

// Each test gets its own settings and a fresh screen. The recorder is a plain member, so it
// outlives the picker that points at it: TearDown drops the picker first, and the members are
// destroyed only after that.
class ColorPickerTest : public vx::testing::ScratchSettingsTest {
 protected:
  void SetUp() override {
    ScratchSettingsTest::SetUp();
    // The 2 is the screen scale. The track test depends on it when it expects 303 points to be 606
    // pixels.
    ui_ = std::make_unique<vx::test::UIHarness>(2);
  }
  void TearDown() override {
    // The edit menu is shared by the whole process, so one left open by a long press would still
    // be up in the next test. The picker then goes before the harness whose screen it is shown on.
    vx::EditMenu::shared().hide();
    picker_.reset();
    ui_.reset();
    ScratchSettingsTest::TearDown();
  }
  // Builds a new picker on whatever the settings hold now and replaces the previous one, so
  // references from an earlier call must not be used afterwards. The delegate is set before
  // show(), so a report sent while the panel appears would be caught by the tests that expect
  // none.
  ColorPicker& open() {
    if (picker_) picker_->removeFromSuperview();
    picker_ = std::make_shared<ColorPicker>();
    picker_->setDelegate(&recorder_);
    picker_->show();
    ui_->advance(0.4);
    ui_->runUntilIdle();
    return *picker_;
  }
  // Stands for a new launch: the settings are read again from the file, so only what was really
  // written can come back. The recorder is not cleared, so its calls add up across restarts.
  ColorPicker& restart() {
    defaults().reopen(file_);
    return open();
  }
  vx::Point centerOf(const vx::View& v) { return v.convertPointTo(v.bounds().center(), nullptr); }
  // The track's first and last pixel, 0x00RRGGBB.
  static std::pair<uint32_t, uint32_t> trackEnds(const JtSlider& s) {
    // With no image the result is {1, 1}, which matches no expected pair, so the test fails
    // instead of dereferencing null. At scale 2 the last pixel starts half a point before the
    // right edge, hence the width minus 0.5: for 303 points that is 302.5, pixel 605.
    const vx::ImageRef& img = s.background()->image();
    if (!img) return {1, 1};
    return {vx::test::rgbAt(*img, {0, 0}), vx::test::rgbAt(*img, {img->size().w - 0.5f, 0})};
  }
  // The finger stays down for 0.6 seconds so that the touch counts as a long press and brings up
  // the edit menu. The paste test then calls perform() on that menu.
  void longPress(const vx::View& v) {
    ui_->touchDown(centerOf(v));
    ui_->advance(0.6);
    ui_->touchUp(centerOf(v));
  }

  std::unique_ptr<vx::test::UIHarness> ui_;
  std::shared_ptr<ColorPicker> picker_;
  Recorder recorder_;
};

TEST_F(ColorPickerTest, FirstColoursWithNothingStored) {
  ColorPicker& p = open();
  EXPECT_TRUE(p.tabHsb()->isSelected());
  EXPECT_FALSE(p.tabRgb()->isSelected());
  EXPECT_FALSE(p.sHue()->isHidden());
  EXPECT_TRUE(p.sRed()->isHidden());
  EXPECT_FLOAT_EQ(p.currentColor().hue, 0.3f);
  EXPECT_FLOAT_EQ(p.currentColor().saturation, 0.9f);
  EXPECT_FLOAT_EQ(p.currentColor().brightness, 0.5f);
  std::vector<uint32_t> slots;
  for (const auto& s : p.colorSlots()) slots.push_back(JtColorHsbToRgb(s->colorHsb()));
  // The slots start as white, black, red, green and blue. Later tests rely on this order when they
  // tap slot 2 for red or expect slot 0 to stay white.
  EXPECT_EQ(slots, (std::vector<uint32_t>{0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF}));
  EXPECT_FLOAT_EQ(p.sHue()->value(), 0.3f);
  EXPECT_FLOAT_EQ(p.sSaturation()->value(), 0.9f);
  EXPECT_EQ(p.frame().h, 242);
  // The slider's lower edge is 194 + 36 = 230, which leaves 12 points to the panel's height of
  // 242.
  EXPECT_EQ(p.sBlue()->frame(), (vx::Rect{8, 194, 304, 36}));
  EXPECT_EQ(p.colorSlots()[4]->frame(), (vx::Rect{274, 56, 36, 36}));
  // Opening the panel neither reports a colour nor writes the first colours to the settings. The
  // three keys stay null until the user changes something.
  EXPECT_TRUE(recorder_.calls.empty());
  for (const char* key :
       {ColorPicker::kActiveTabKey, ColorPicker::kCurrentColorKey, ColorPicker::kColorSlotsKey})
    EXPECT_TRUE(storedValue(key).isNull()) << key;
}

// Values of the wrong type, range or length must fall back to the first colours, each key on its
// own: a good tab is kept beside an empty slot list. The fallback must not be written over what is
// stored.
TEST_F(ColorPickerTest, DamagedStoredStateReadsAsFirstColoursAndStays) {
  const Value red = vx::ColorPickerStoreValue(JtColorHsbMakeFromRgb(1, 0, 0));
  // Brightness 0.5 is 127.5 of 255 and rounds up, which is why the table expects 0x808080.
  const Value gray = vx::ColorPickerStoreValue({0, 0, 0.5f});
  // Complete in form, but the hue lies above the range 0 to 1, so only a range check can reject
  // it.
  const Value bad = Value::Dictionary{{"hue", Value(1.5)}, {"saturation", 1}, {"brightness", 1}};
  // NaN compares false with everything, so a check written as "below 0 or above 1" would let it
  // through.
  const Value nan =
      Value::Dictionary{{"hue", Value(std::nan(""))}, {"saturation", 1}, {"brightness", 1}};
  // The stored values go in first, then the expected RGB tab state and colours. The fallback
  // 0x24800D is HSB 0.3, 0.9, 0.5: red 0.14, green 0.5 and blue 0.05, times 255, give 36, 128 and
  // 13. A list of four slots falls back although each entry is good, and a tab stored as 1.0 still
  // counts as 1.
  struct Case {
    Value tab, current, slots;
    bool rgb;
    uint32_t current0, slot0, slot1;
  };
  // clang-format off
  const Case cases[] = {
      {Value(1),         red,           Value::Array{gray, red, red, red, red}, true,  0xFF0000, 0x808080, 0xFF0000},
      {Value(2),         bad,           Value::Array{gray, red, red, red},      false, 0x24800D, 0xFFFFFF, 0x000000},
      {Value("RGB"),     nan,           Value::Array{bad, Value("x"), gray, red, red}, false, 0x24800D, 0xFFFFFF, 0x000000},
      {Value(-1),        Value("#FF0000"), Value("slots"),                      false, 0x24800D, 0xFFFFFF, 0x000000},
      {Value(1.0),       gray,          Value::Array{},                         true,  0x808080, 0xFFFFFF, 0x000000},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current0);
    defaults().setObject(ColorPicker::kActiveTabKey, c.tab);
    defaults().setObject(ColorPicker::kCurrentColorKey, c.current);
    defaults().setObject(ColorPicker::kColorSlotsKey, c.slots);
    // restart() reads the file again, so the values must be on disk before it runs.
    ASSERT_TRUE(defaults().synchronize());
    ColorPicker& p = restart();
    EXPECT_EQ(p.tabRgb()->isSelected(), c.rgb);
    EXPECT_EQ(JtColorHsbToRgb(p.currentColor()), c.current0);
    EXPECT_EQ(JtColorHsbToRgb(p.colorSlots()[0]->colorHsb()), c.slot0);
    EXPECT_EQ(JtColorHsbToRgb(p.colorSlots()[1]->colorHsb()), c.slot1);
    EXPECT_TRUE(recorder_.calls.empty());
    // The tab is compared by its text and the other two by type. That is enough to notice a
    // damaged string being replaced by a dictionary or an array.
    EXPECT_EQ(storedValue(ColorPicker::kActiveTabKey).toString(), c.tab.toString());
    EXPECT_EQ(storedValue(ColorPicker::kCurrentColorKey).type(), c.current.type());
    EXPECT_EQ(storedValue(ColorPicker::kColorSlotsKey).type(), c.slots.type());
  }
}

TEST_F(ColorPickerTest, TheChosenTabComesBack) {
  open();
  ui_->tapView(*picker_->tabRgb());
  EXPECT_TRUE(picker_->sHue()->isHidden());
  EXPECT_FALSE(picker_->sGreen()->isHidden());
  // The stored tab is 1 for RGB and 0 for HSB.
  EXPECT_EQ(storedValue(ColorPicker::kActiveTabKey).toInteger(), 1);
  ColorPicker& p = restart();
  EXPECT_TRUE(p.tabRgb()->isSelected());
  EXPECT_FALSE(p.sRed()->isHidden());
  ui_->tapView(*p.tabHsb());
  EXPECT_EQ(storedValue(ColorPicker::kActiveTabKey).toInteger(), 0);
  EXPECT_TRUE(restart().tabHsb()->isSelected());
  // Switching tabs and restarting change no colour, so nothing may be reported through the whole
  // test.
  EXPECT_TRUE(recorder_.calls.empty());
}

// A tap on a slot sets the current colour as one finished edit. The tracks of the hidden RGB
// sliders must follow too, or they would show old colours at the next tab switch.
TEST_F(ColorPickerTest, TappingTheRedSlotRepaintsEveryTrackAndReportsOnce) {
  ColorPicker& p = open();
  ui_->tapView(*p.colorSlots()[2]);
  EXPECT_EQ(JtColorHsbToRgb(p.currentColor()), 0xFF0000u);
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0].rgb, 0xFF0000u);
  EXPECT_FALSE(recorder_.calls[0].drag);
  using Ends = std::pair<uint32_t, uint32_t>;
  // Each track shows the current colour with its own channel run from 0 to 1. For pure red,
  // saturation runs from white to red and green from red to yellow, while hue starts and ends at
  // red because 0 and 1 are the same hue.
  EXPECT_EQ(trackEnds(*p.sSaturation()), (Ends{0xFFFFFF, 0xFF0000}));
  EXPECT_EQ(trackEnds(*p.sBrightness()), (Ends{0x000000, 0xFF0000}));
  EXPECT_EQ(trackEnds(*p.sHue()), (Ends{0xFF0000, 0xFF0000}));
  EXPECT_EQ(trackEnds(*p.sRed()), (Ends{0x000000, 0xFF0000}));
  EXPECT_EQ(trackEnds(*p.sGreen()), (Ends{0xFF0000, 0xFFFF00}));
  EXPECT_EQ(trackEnds(*p.sBlue()), (Ends{0xFF0000, 0xFF00FF}));
  // The track is the hue slider's track in device pixels.
  EXPECT_EQ(p.sHue()->background()->image()->pixelWidth(), int(303 * 2));
  // The colour varies only along the width, so a single row holds the whole track.
  EXPECT_EQ(p.sHue()->background()->image()->pixelHeight(), 1);
  // Every change of the current colour is stored.
  auto stored = vx::ColorPickerStoreColor(storedValue(ColorPicker::kCurrentColorKey));
  // Must be an ASSERT, as the optional is dereferenced on the next line.
  ASSERT_TRUE(stored);
  EXPECT_EQ(JtColorHsbToRgb(*stored), 0xFF0000u);
}

TEST_F(ColorPickerTest, DraggingRedKeepsGreenAndBlueAndReportsTheReleaseWithoutDrag) {
  ColorPicker& p = open();
  ui_->tapView(*p.tabRgb());
  p.setCurrentColor(JtColorHsbMakeFromRgb(0.2f, 0.6f, 0.4f));
  // Clears what the setup above may have reported, so that only the drag is counted.
  recorder_.calls.clear();
  const vx::Rect r = p.sRed()->convertRectTo(p.sRed()->bounds(), nullptr);
  // The drag starts at 0.2 of the width, where red already stands, and goes to 0.9 in six steps.
  ui_->drag({r.x + r.w * 0.2f, r.y + r.h / 2}, {r.x + r.w * 0.9f, r.y + r.h / 2}, 6);
  ASSERT_GE(recorder_.calls.size(), 3u);
  // Writing i + 1 < size() leaves out the last report, the release, and cannot wrap around on an
  // empty list as size() - 1 would.
  for (std::size_t i = 0; i + 1 < recorder_.calls.size(); i++)
    EXPECT_TRUE(recorder_.calls[i].drag) << i;
  EXPECT_FALSE(recorder_.calls.back().drag);
  EXPECT_NEAR(p.sRed()->value(), 0.9f, 0.011f);
  EXPECT_NEAR(p.sGreen()->value(), 0.6f, 0.011f);
  EXPECT_NEAR(p.sBlue()->value(), 0.4f, 0.011f);
  // The left end of the green track is the current colour with green at 0. Its red byte must
  // therefore be near 0.9 * 255 = 229.5 and its green byte exactly 0, which proves the track was
  // repainted during the drag.
  const uint32_t left = trackEnds(*p.sGreen()).first;
  EXPECT_NEAR(int(left >> 16), 0.9 * 255, 3);
  EXPECT_EQ(left & 0xFF00, 0u);
}

// At the ends HSB and RGB do not map one to one: hue 0 and 1 are the same red, and saturation 0
// has no hue. The slider and the current colour must still keep the exact value set, not one
// recomputed from RGB.
TEST_F(ColorPickerTest, EachChannelReachesBothEndsOfItsRange) {
  struct Case {
    const char* channel;
    float value;
  };
  // clang-format off
  const Case cases[] = {
      {"hue", 0}, {"hue", 1}, {"saturation", 0}, {"saturation", 1},
      {"brightness", 0}, {"brightness", 1},
      {"red", 0}, {"red", 1}, {"green", 0}, {"green", 1}, {"blue", 0}, {"blue", 1},
  };
  // clang-format on
  ColorPicker& p = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + std::to_string(c.value));
    const std::string ch = c.channel;
    // A base colour away from every end, so each channel can move on its own.
    p.setCurrentColor(JtColorHsbMakeFromRgb(0.6f, 0.4f, 0.5f));
    recorder_.calls.clear();
    JtSlider* slider = ch == "hue"          ? p.sHue().get()
                       : ch == "saturation" ? p.sSaturation().get()
                       : ch == "brightness" ? p.sBrightness().get()
                       : ch == "red"        ? p.sRed().get()
                       : ch == "green"      ? p.sGreen().get()
                                            : p.sBlue().get();
    // Taken after the base colour is set and before the slider moves. The base has saturation 1/3,
    // brightness 0.6 and a hue near 0.917, so none of the six values starts at an end.
    const float before[3] = {p.sRed()->value(), p.sGreen()->value(), p.sBlue()->value()};
    const float beforeHsb[3] = {p.sHue()->value(), p.sSaturation()->value(),
                                p.sBrightness()->value()};
    slider->setValue(c.value);
    slider->sendActionsForControlEvents(vx::ControlEvent::TouchUpInside);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    // One report comes from the new value and one from the release. Only the release is required
    // to have the drag flag off.
    ASSERT_EQ(recorder_.calls.size(), 2u);
    EXPECT_FALSE(recorder_.calls[1].drag);
    const JtColorHsb now = p.currentColor();
    if (ch == "hue") EXPECT_FLOAT_EQ(now.hue, c.value);
    if (ch == "saturation") EXPECT_FLOAT_EQ(now.saturation, c.value);
    if (ch == "brightness") EXPECT_FLOAT_EQ(now.brightness, c.value);
    if (ch == "hue" || ch == "saturation" || ch == "brightness") {
      // The other two HSB sliders keep their values.
      const float after[3] = {p.sHue()->value(), p.sSaturation()->value(),
                              p.sBrightness()->value()};
      // Skips the slider that was moved and compares the other two with their earlier values.
      for (int i = 0; i < 3; i++)
        if (slider != (i == 0 ? p.sHue() : i == 1 ? p.sSaturation() : p.sBrightness()).get())
          EXPECT_NEAR(after[i], beforeHsb[i], 0.0101f) << i;
    } else {
      // k is the byte of the moved channel, counted from red. That byte must be exactly 0 or 255,
      // while the other two may drift by up to 3 steps through the conversion to HSB and back.
      const int k = ch == "red" ? 0 : ch == "green" ? 1 : 2;
      const uint32_t rgb = JtColorHsbToRgb(now);
      const int got[3] = {int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};
      EXPECT_EQ(got[k], c.value == 0 ? 0 : 255);
      for (int i = 0; i < 3; i++)
        if (i != k) EXPECT_NEAR(got[i], before[i] * 255, 3) << i;
    }
  }
}

TEST_F(ColorPickerTest, PastedHexTextBecomesTheCurrentColourOrASlot) {
  ColorPicker& p = open();
  vx::Pasteboard::general().setString("#336699");
  longPress(*p.cCurrentColor());
  // The menu acts on the view that was long pressed, so the same command sets the current colour
  // here and a slot further down.
  ASSERT_TRUE(vx::EditMenu::shared().perform(vx::EditCommand::Paste));
  EXPECT_EQ(JtColorHsbToRgb(p.currentColor()), 0x336699u);
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_FALSE(recorder_.calls[0].drag);

  vx::Pasteboard::general().setString("#FF8000");
  longPress(*p.colorSlots()[1]);
  ASSERT_TRUE(vx::EditMenu::shared().perform(vx::EditCommand::Paste));
  EXPECT_EQ(recorder_.calls.size(), 1u);  // a slot is no edit of the current colour
  // From here on p refers to a picker that is gone, so only the new reference may be used.
  ColorPicker& again = restart();
  EXPECT_EQ(JtColorHsbToRgb(again.colorSlots()[1]->colorHsb()), 0xFF8000u);
  // Pasting into slot 1 must leave its neighbour as it was when the slots come back from the file.
  EXPECT_EQ(JtColorHsbToRgb(again.colorSlots()[0]->colorHsb()), 0xFFFFFFu);
  EXPECT_EQ(JtColorHsbToRgb(again.currentColor()), 0x336699u);
}

// Compares with EXPECT_EQ, not a tolerance: a stored colour must not drift by even one float step,
// however often it is saved and loaded. The set includes 0 and 1, which are still inside the
// accepted range.
TEST(ColorPickerStore, StoredColoursReadBackExactly) {
  // clang-format off
  const JtColorHsb colors[] = {{0, 0, 0}, {1, 1, 1}, {0.3f, 0.9f, 0.5f}, {0.123456f, 0.654321f, 0.999f}};
  // clang-format on
  for (const JtColorHsb& c : colors) {
    auto back = vx::ColorPickerStoreColor(vx::ColorPickerStoreValue(c));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->hue, c.hue);
    EXPECT_EQ(back->saturation, c.saturation);
    EXPECT_EQ(back->brightness, c.brightness);
  }
}

}  // namespace
