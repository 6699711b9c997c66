/*
 * Drives a panel that slides up from the bottom edge of a 320 by 480 point screen, and checks the
 * static factories that build its buttons, tabs and sliders. Each test makes its own UIHarness,
 * whose root the panel joins in show() and leaves after the slide of hide(). The tests step the
 * animation with advance(), so a frame can be read partway through a slide. Where a result depends
 * on what happens after the slide, such as leaving the root, runUntilIdle() comes before the
 * check.
 */
#include <gtest/gtest.h>

#include "Classes/MenuView/MenuView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

// Takes the elapsed fraction of a slide, not seconds: 0.15 s into a 0.3 s slide is ease(0.5).
float ease(double t) {
  return static_cast<float>(vx::Animation::curveValue(vx::AnimationCurve::EaseInOut, t));
}

}  // namespace

TEST(MenuView, PanelSpansTheScreenWidth) {
  vx::test::UIHarness ui(2);
  // clang-format off
  struct Case {
    // The constructor keeps y and height but replaces x and width, so {50, 300, 100, 180} becomes
    // {0, 300, 320, 180}.
    vx::Rect in, out;
  } cases[] = {
      {{0, 300, 320, 180}, {0, 300, 320, 180}},
      {{50, 300, 100, 180}, {0, 300, 320, 180}},
      {{-20, 480, 400, 194}, {0, 480, 320, 194}},
  };
  // clang-format on
  for (const Case& c : cases) {
    auto panel = std::make_shared<MenuView>(c.in);
    EXPECT_EQ(panel->frame(), c.out);
  }
  auto panel = std::make_shared<MenuView>(vx::Rect{0, 480, 320, 130});
  EXPECT_EQ(panel->image(), vx::imageNamed("menu_x25y48"));
  EXPECT_EQ(panel->contentStretch(), (vx::Rect{0.5f, 0.852459f, 0, 0}));
  EXPECT_TRUE(panel->isUserInteractionEnabled());
  // The right edge lies at 280 + 42 = 322, two points beyond the panel's own 320.
  EXPECT_EQ(panel->bClose()->frame(), (vx::Rect{280, 6, 42, 42}));
  EXPECT_EQ(panel->bClose()->superview(), panel.get());
  EXPECT_FALSE(panel->hidesOnClose());
}

TEST(MenuView, ShowAndHideSlideOverThreeTenthsOfASecond) {
  vx::test::UIHarness ui(2);
  auto panel = std::make_shared<MenuView>(vx::Rect{0, 300, 320, 180});
  panel->show();
  EXPECT_EQ(panel->superview(), &ui.root());
  EXPECT_EQ(panel->frame(), (vx::Rect{0, 300, 320, 180}));  // the model is the end point
  // The presentation frame is what is on screen at this moment; it starts at 480, just below the
  // visible area, while frame() already holds the target.
  EXPECT_FLOAT_EQ(panel->presentationFrame().y, 480);
  ui.advance(0.15);
  EXPECT_NEAR(panel->presentationFrame().y, 480 - 180 * ease(0.5), 0.01);
  // 0.15 + 0.16 = 0.31 s is past the end of the slide, so the frame can be compared exactly.
  ui.advance(0.16);
  EXPECT_EQ(panel->presentationFrame(), (vx::Rect{0, 300, 320, 180}));

  panel->hide();
  // A quarter of the 0.3 s slide, hence ease(0.25) below.
  ui.advance(0.075);
  EXPECT_NEAR(panel->presentationFrame().y, 300 + 180 * ease(0.25), 0.01);
  // The panel has to stay attached while it slides out, or the movement would not be seen.
  EXPECT_EQ(panel->superview(), &ui.root());
  ui.advance(0.3);
  ui.runUntilIdle();
  EXPECT_EQ(panel->frame(), (vx::Rect{0, 480, 320, 180}));
  EXPECT_EQ(panel->superview(), nullptr);
}

TEST(MenuView, ShowingAgainStartsBelowTheScreenAndSurvivesAnEarlierHide) {
  vx::test::UIHarness ui(2);
  // The frame given here is wholly below the screen. show() works out the resting place from the
  // height: 480 - 194 = 286.
  auto panel = std::make_shared<MenuView>(vx::Rect{0, 480, 320, 194});
  panel->show();
  ui.advance(0.4);
  panel->hide();
  ui.advance(0.1);
  panel->show();  // overtakes the slide-out: the panel must stay
  // The second slide-in starts from the bottom edge again, not from where the interrupted
  // slide-out had got to.
  EXPECT_FLOAT_EQ(panel->presentationFrame().y, 480);
  // Long enough for the earlier slide-out to have reached its end too, so a removal left over from
  // it would show up in the next checks.
  ui.advance(0.4);
  ui.runUntilIdle();
  EXPECT_EQ(panel->superview(), &ui.root());
  EXPECT_EQ(panel->frame(), (vx::Rect{0, 286, 320, 194}));

  // A panel shown again comes in front of one shown after it.
  auto other = std::make_shared<MenuView>(vx::Rect{0, 480, 320, 242});
  other->show();
  ui.advance(0.4);
  EXPECT_EQ(ui.root().subviews().back(), other);
  panel->show();
  // The order changes within show() itself, so no time has to pass before this check.
  EXPECT_EQ(ui.root().subviews().back(), panel);
}

TEST(MenuView, CloseButtonHidesOnlyWhenAskedTo) {
  vx::test::UIHarness ui(2);
  auto panel = std::make_shared<MenuView>(vx::Rect{0, 480, 320, 180});
  int ownerCalls = 0;
  panel->bClose()->addAction(vx::ControlEvent::TouchUpInside,
                             [&](vx::Control*, const vx::Event*) { ++ownerCalls; });
  panel->show();
  // Lets the panel come to rest, so that the button is where the tap below expects it.
  ui.advance(0.4);
  ui.runUntilIdle();

  // The centre of the close button: x is 280 + 21, y is the panel's top at 300 plus 6 + 21.
  ui.tap({301, 300 + 27});
  ui.advance(0.4);
  ui.runUntilIdle();
  EXPECT_EQ(ownerCalls, 1);
  // The owner's action ran, yet the panel stays, because hidesOnClose is off by default.
  EXPECT_EQ(panel->superview(), &ui.root());

  panel->setHidesOnClose(true);
  ui.tap({301, 300 + 27});
  ui.advance(0.4);
  ui.runUntilIdle();
  EXPECT_EQ(ownerCalls, 2);
  EXPECT_EQ(panel->superview(), nullptr);

  // Another sender does not close the panel.
  panel->show();
  ui.advance(0.4);
  // hidesOnClose is still on from above, so the sender alone decides that the panel stays.
  panel->onClose(nullptr);
  ui.advance(0.4);
  ui.runUntilIdle();
  EXPECT_EQ(panel->superview(), &ui.root());
}

TEST(MenuView, ButtonStylesTakeTheirImagesFontsAndFrames) {
  vx::test::UIHarness ui(2);
  // clang-format off
  struct Case {
    int style;
    // A null name means that no image is expected in that background.
    const char *normal, *selected;
    bool highlight;
    float fontSize;  // 0: no label
  } cases[] = {
      {0, "tab_active_x27y18", nullptr, false, 11},
      {1, "tab_inactive_x27y18", "tab_active_x27y18", true, 11},
      {2, nullptr, nullptr, true, 0},
      {3, nullptr, "bt_selected_x7y7", true, 11},
      {4, "radiobt_single", "radiobt_single_pressed", true, 12},
      {5, "radiobt_left", "radiobt_left_pressed", true, 12},
      {6, "radiobt_middle", "radiobt_middle_pressed", true, 12},
      {7, "radiobt_right", "radiobt_right_pressed", true, 12},
      {9, nullptr, nullptr, true, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    auto button = MenuView::buttonWithStyle(c.style, "Label", {0, 3});
    button->layoutIfNeeded();
    // A background view that was never made counts the same as one without an image.
    auto imageOf = [](const std::shared_ptr<vx::ImageView>& v) { return v ? v->image() : nullptr; };
    EXPECT_EQ(imageOf(button->backgroundNormalView()),
              c.normal ? vx::imageNamed(c.normal) : nullptr);
    EXPECT_EQ(imageOf(button->backgroundSelectedView()),
              c.selected ? vx::imageNamed(c.selected) : nullptr);
    EXPECT_EQ(button->highlightView()->image() != nullptr, c.highlight);
    if (c.fontSize > 0) {
      ASSERT_EQ(button->textLabel()->text(), "Label");
      EXPECT_EQ(button->textLabel()->font().pointSize(), c.fontSize);
      EXPECT_EQ(button->textLabel()->superview(), button.get());
      // Tabs drop their text by 4 points.
      EXPECT_EQ(button->textLabelOffset().y, c.style <= 1 ? 7 : 3);
      EXPECT_EQ(button->textLabel()->textColor(), MenuView::iconColorForStyle(c.style));
      EXPECT_EQ(button->textLabel()->shadowOffset(), (vx::Size{0, 1}));
    } else {
      // Styles without a label still have a label object, but it is not attached and the text
      // passed in is dropped.
      EXPECT_EQ(button->textLabel()->superview(), nullptr);
      EXPECT_TRUE(button->textLabel()->text().empty());
    }
  }
}

TEST(MenuView, TabsAreFiftyTwoPointsWiderThanTheirLabel) {
  vx::test::UIHarness ui(2);
  for (int style : {0, 1}) {
    auto tab = MenuView::buttonWithStyle(style, "HSB");
    // The width depends on the font's metrics, so it is read from the label instead of being
    // written down here.
    float labelWidth = tab->textLabel()->frame().w;
    EXPECT_EQ(tab->frame(), (vx::Rect{0, 11, labelWidth + 52, 34})) << style;
    EXPECT_EQ(tab->textLabel()->font().pointSize(), 11);
  }
  // A tab without text keeps the factory frame.
  EXPECT_EQ(MenuView::buttonWithStyle(1, vx::ImageRef{})->frame(), (vx::Rect{0, 11, 100, 34}));
  // Other styles leave the frame to the caller.
  EXPECT_EQ(MenuView::buttonWithStyle(4, "Re-Render")->frame(), (vx::Rect{}));
}

TEST(MenuView, IconColoursMatchTheStyle) {
  vx::test::UIHarness ui(2);
  EXPECT_EQ(MenuView::iconColorForStyle(2), vx::Color::white(1, 1));
  // The shadow contrasts with the icon: dark and offset by -1 for the white icon of style 2, light
  // and offset by 1 for the dark icons of the others.
  EXPECT_EQ(MenuView::iconShadowColorForStyle(2), vx::Color::white(0, 0.8f));
  EXPECT_EQ(MenuView::iconShadowOffsetForStyle(2), -1);
  // 8 and -1 are not among the styles with images of their own; they get the dark colours as well.
  for (int style : {0, 1, 3, 4, 5, 6, 7, 8, -1}) {
    EXPECT_EQ(MenuView::iconColorForStyle(style), vx::Color::white(0.1f, 0.9f));
    EXPECT_EQ(MenuView::iconShadowColorForStyle(style), vx::Color::white(1, 0.8f));
    EXPECT_EQ(MenuView::iconShadowOffsetForStyle(style), 1);
  }
  // Icons are tinted: a style 2 icon's pixels are white, a style 3 icon's near black.
  auto mask = vx::Image::createFilled(40, 40, 0xFF000000, 2);
  // The mask is solid black, so white pixels in the result can only come from the tint.
  auto light = MenuView::buttonWithStyle(2, mask, {0, -7});
  auto dark = MenuView::buttonWithStyle(3, mask);
  EXPECT_EQ(light->iconViewOffset(), (vx::Point{0, -7}));
  EXPECT_EQ(vx::test::rgbAt(*light->iconView()->image(), {10, 15}), 0xFFFFFFu);
  // Checks the blue byte against a bound, not an exact value: a grey of 0.1 is about 26 of 255,
  // well under 0x40, which is 64.
  EXPECT_LT(vx::test::rgbAt(*dark->iconView()->image(), {10, 5}) & 0xFF, 0x40u);
}

TEST(MenuView, SliderFactoryGivesTheMenusLook) {
  vx::test::UIHarness ui(2);
  auto slider = MenuView::sliderWithText("Padding");
  EXPECT_EQ(slider->iconOffset(), (vx::Point{8, 1}));
  EXPECT_EQ(slider->labelOffset(), (vx::Point{8, 1}));
  EXPECT_EQ(slider->overlay()->image(), vx::imageNamed("slider_overlay_x8y8"));
  EXPECT_EQ(slider->background()->backgroundColor(), vx::Color::white(0.6f, 1));
  EXPECT_EQ(slider->bar()->backgroundColor(), vx::Color::rgb(0.62f, 0.91f, 0.95f, 1));
  ASSERT_TRUE(slider->icon()->image());
  ASSERT_TRUE(slider->valueLabel());
  EXPECT_EQ(slider->valueLabel()->font().pointSize(), 12);
  EXPECT_EQ(slider->valueLabel()->textColor(), vx::Color::white(0.15f, 1));
  EXPECT_EQ(slider->valueLabel()->shadowOffset(), (vx::Size{0, 0.5f}));
  // No value has been set on the slider, so this is its starting value, shown with two decimals.
  EXPECT_EQ(slider->valueLabel()->text(), "50.00");
}
