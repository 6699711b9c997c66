/*
 * Checks how JtSlider turns a value into the positions of its bar and knob and the text of its
 * label, and how a touch is turned back into a value. A new value is rounded to what the label
 * format prints, kept within the range, shown at once and announced with ValueChanged; changing
 * the range can lead to the same steps. In the 306-point sliders used here the track runs from x =
 * 1 to 305, so a position is 1 + fraction * 304, and most expected numbers follow from that.
 */
#include <gtest/gtest.h>

#include "JtGui/JtSlider.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

// The attached action points back to this object, so it must outlive the events of the slider. The
// cast in attach holds because the action is added only to a JtSlider.
struct Events {
  int valueChanged = 0;
  std::vector<float> values;
  void attach(JtSlider& slider) {
    slider.addAction(vx::ControlEvent::ValueChanged, [this](vx::Control* c, const vx::Event*) {
      ++valueChanged;
      values.push_back(static_cast<JtSlider*>(c)->value());
    });
  }
};

// The label goes in with a height of 15.4, which is not whole, so that the placement test can see
// how it is treated. The slider comes back laid out but without a parent view.
std::shared_ptr<JtSlider> labelledSlider(vx::Rect frame) {
  auto label = std::make_shared<vx::Label>();
  label->setFont(vx::Font::systemFontOfSize(12));
  label->setFrame({0, 0, 20, 15.4f});
  auto icon = vx::Image::createFilled(60, 30, 0xFF000000, 2);  // 30 x 15 points
  auto slider = JtSlider::sliderWithIcon(icon, {8, 1}, label, {8, 1}, vx::Color::white(0.6f),
                                         vx::Color::rgb(0.62f, 0.91f, 0.95f), nullptr);
  slider->setFrame(frame);
  slider->layoutIfNeeded();
  return slider;
}

}  // namespace

// The default format prints two decimals, so the label reads 50.00 before any setter has been
// called.
TEST(JtSlider, NewSliderShowsFiftyOfZeroToHundred) {
  vx::test::UIHarness ui(2);
  auto slider = labelledSlider({8, 102, 304, 36});
  EXPECT_EQ(slider->minValue(), 0);
  EXPECT_EQ(slider->maxValue(), 100);
  EXPECT_EQ(slider->value(), 50);
  EXPECT_EQ(slider->labelFormatString(), "%.2f");
  EXPECT_EQ(slider->valueLabel()->text(), "50.00");
  EXPECT_EQ(slider->valueLabel()->textAlignment(), vx::TextAlignment::Right);
  EXPECT_TRUE(slider->clipsToBounds());
}

// The number kept is the one the user reads: 0.126 prints as 0.13 and is then stored as 0.13. A
// value can reach the limit by rounding alone, as 99.999 does.
TEST(JtSlider, ValueIsRoundedToWhatIsPrintedAndClampedToTheRange) {
  vx::test::UIHarness ui(2);
  // clang-format off
  struct Case {
    const char* format;
    float min, max, in, stored;
    const char* text;
  } cases[] = {
      {"%.2f", 0, 100, 0.126f, 0.13f, "0.13"},
      {"%.2f", 0, 100, 150, 100, "100.00"},
      {"%.2f", 0, 100, -3, 0, "0.00"},
      {"%.2f", 0, 100, 99.999f, 100, "100.00"},  // rounds up onto the maximum
      {"%.0f", 0, 4, 2.7f, 3, "3"},
      {"%.0f", 400, 2000, 1234.7f, 1235, "1235"},
      {"%.2f", -0.5f, 0.5f, -0.499f, -0.5f, "-0.50"},
      {"%.2f", 0, 1, 0.004f, 0, "0.00"},
  };
  // clang-format on
  for (const Case& c : cases) {
    auto slider = labelledSlider({0, 0, 306, 36});
    // The format comes first because it decides how later values are rounded. In the 400 to 2000
    // case the new minimum lies above the default maximum of 100 and pushes it to 400, before
    // setMaxValue opens the range again.
    slider->setLabelFormatString(c.format);
    slider->setMinValue(c.min);
    slider->setMaxValue(c.max);
    slider->setValue(c.in);
    EXPECT_FLOAT_EQ(slider->value(), c.stored) << c.format << " " << c.in;
    EXPECT_EQ(slider->valueLabel()->text(), c.text);
  }
}

// The right edge is 1 + value * 304 for a range of 0 to 1: 0.25 gives 1 + 76 = 77. An empty bar
// therefore ends at 1, not at 0.
TEST(JtSlider, BarFillsFromTheLeftEdgeToTheValue) {
  vx::test::UIHarness ui(2);
  auto slider = labelledSlider({0, 0, 306, 36});
  slider->setMinValue(0);
  slider->setMaxValue(1);
  // clang-format off
  struct Case {
    float value, right;
  } cases[] = {
      {0.5f, 153},
      {0, 1},
      {1, 305},
      {0.25f, 77},
  };
  // clang-format on
  for (const Case& c : cases) {
    slider->setValue(c.value);
    EXPECT_FLOAT_EQ(slider->bar()->frame().maxX(), c.right) << c.value;
    EXPECT_FLOAT_EQ(slider->locationXForValue(c.value), c.right);
    // setValue has already moved the bar. Forcing a layout shows that the layout pass works out
    // the same edge and does not undo it.
    slider->setNeedsLayout();
    slider->layoutIfNeeded();
    EXPECT_FLOAT_EQ(slider->bar()->frame().maxX(), c.right);
    EXPECT_EQ(slider->bar()->frame().y, 1);
    EXPECT_EQ(slider->bar()->frame().h, 34);
  }
  EXPECT_EQ(slider->background()->frame(), (vx::Rect{1, 1, 305, 34}));
  EXPECT_EQ(slider->overlay()->frame(), slider->bounds());
  EXPECT_FLOAT_EQ(slider->locationXForValue(7), 305);  // clamped
  EXPECT_FLOAT_EQ(slider->valueForLocationX(153, false), 0.5f);
  // Without clamping the result may leave the range: (400 - 1) / 304 is about 1.31. With clamping
  // the same position gives 1, and one left of the track gives 0.
  EXPECT_FLOAT_EQ(slider->valueForLocationX(400, false), 399.0f / 304);
  EXPECT_FLOAT_EQ(slider->valueForLocationX(400, true), 1);
  EXPECT_FLOAT_EQ(slider->valueForLocationX(-9, true), 0);
}

TEST(JtSlider, IconAndValueLabelPlacement) {
  vx::test::UIHarness ui(2);
  auto slider = labelledSlider({8, 148, 147, 36});
  // Icon 30 x 15 at x = 8, y = round(18 - 7.5) + 1.
  EXPECT_EQ(slider->icon()->frame(), (vx::Rect{8, 12, 30, 15}));
  // Label in the right half: width 73, x = 147 - 73 - 8, y = round(18 - 7.5) + 1 = 12.
  EXPECT_EQ(slider->valueLabel()->frame(), (vx::Rect{66, 12, 73, 15}));

  // The knob is centred on the value, its width truncated, the track's height.
  auto picker = std::make_shared<JtSlider>(vx::Rect{8, 102, 306, 36});
  picker->knob()->setImage(vx::Image::createFilled(49, 48, 0xFFFFFFFF, 2));  // 24.5 x 24
  picker->setMaxValue(1);
  picker->setValue(0.5f);
  picker->layoutIfNeeded();
  // The value 0.5 lies at x = 153, and half of the truncated width 24 is 12, so the knob starts at
  // 141. For 0.25 it is 77 - 12 = 65.
  EXPECT_EQ(picker->knob()->frame(), (vx::Rect{141, 1, 24, 34}));
  // Setting the value moves the knob with the bar, before any layout.
  picker->setValue(0.25f);
  EXPECT_EQ(picker->knob()->frame(), (vx::Rect{65, 1, 24, 34}));
  // A slider built directly, without sliderWithIcon, has no value label, so code that updates the
  // text must allow for null.
  EXPECT_EQ(picker->valueLabel(), nullptr);
}

// The limit set last wins. A minimum of 200 raises the maximum from 100 and lifts the value from
// 50; a maximum of -1 then pulls both down.
TEST(JtSlider, RangeChangesPushTheOtherEndAndClampTheValue) {
  vx::test::UIHarness ui(2);
  auto slider = labelledSlider({0, 0, 306, 36});
  slider->setMinValue(200);
  EXPECT_EQ(slider->maxValue(), 200);
  EXPECT_EQ(slider->value(), 200);
  slider->setMaxValue(-1);
  EXPECT_EQ(slider->minValue(), -1);
  EXPECT_EQ(slider->value(), -1);
  // A single-point range draws an empty bar rather than dividing by zero, also after layout.
  EXPECT_FLOAT_EQ(slider->bar()->frame().w, 0);
  slider->setNeedsLayout();
  slider->layoutIfNeeded();
  EXPECT_FLOAT_EQ(slider->locationXForValue(-1), 1);
  EXPECT_EQ(slider->bar()->frame(), (vx::Rect{1, 1, 0, 34}));
}

// Setting the value it already has still sends an event, so listeners cannot take ValueChanged as
// proof of a difference.
TEST(JtSlider, EverySettingSendsValueChanged) {
  vx::test::UIHarness ui(2);
  auto slider = labelledSlider({0, 0, 306, 36});
  Events events;
  events.attach(*slider);
  slider->setValue(10);
  slider->setValue(10);
  slider->setValue(20, true);
  EXPECT_EQ(events.valueChanged, 3);
  slider->setMaxValue(15);  // clamps through setValue: one more
  EXPECT_EQ(events.valueChanged, 4);
  EXPECT_EQ(slider->value(), 15);
}

TEST(JtSlider, DraggingFollowsTheFingerAndStopsAtTheEnds) {
  vx::test::UIHarness ui(2);
  auto slider = labelledSlider({7, 100, 306, 36});
  // Done before the events are attached, because clamping 50 to 1 sends a ValueChanged that would
  // upset the counts below.
  slider->setMaxValue(1);
  ui.root().addSubview(slider);
  ui.runUntilIdle();
  Events events;
  events.attach(*slider);
  int ups = 0;
  // The last touch ends at 319, past the slider's right edge at 313. Either kind of release is
  // accepted, but exactly one must arrive.
  slider->addAction(vx::ControlEvent::TouchUpInside | vx::ControlEvent::TouchUpOutside,
                    [&](vx::Control*, const vx::Event*) { ++ups; });

  // Touch at x = 7 + 153 (the middle of the track): 0.5 at once.
  ui.touchDown({160, 118});
  EXPECT_EQ(events.valueChanged, 1);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  ui.touchMove({220, 118});
  ui.touchMove({319, 118});  // past the right end
  EXPECT_EQ(events.valueChanged, 3);
  // 319 - 7 = 312 lies beyond the end of the track at 305, so the value stops at 1.
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_FLOAT_EQ(events.values[1], 0.7f);  // (213 - 1) / 304 rounds to 0.70
  ui.touchUp({319, 118});
  EXPECT_EQ(events.valueChanged, 3);  // lifting changes nothing
  EXPECT_EQ(ups, 1);

  ui.drag({160, 118}, {-40, 118}, 4);
  EXPECT_FLOAT_EQ(slider->value(), 0);
}
