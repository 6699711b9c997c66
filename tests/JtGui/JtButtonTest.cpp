/*
 * Drives a JtButton in a simulated UI and checks where its parts go, which of them are in the view
 * tree, how the selected and pressed states show or hide them, and which control events a touch
 * sends. Parts are fetched through their accessors, given an image or text, and put in place by a
 * layout pass, so frames and superviews are read only after layoutIfNeeded. The touch tests first
 * add the button to the harness root. Fades move only with ui.advance, which is why exact points
 * in a fade can be checked.
 */
#include <gtest/gtest.h>

#include "JtGui/JtButton.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

// A plain image of w x h points at `scale`.
vx::ImageRef imageOfPoints(float w, float h, float scale, uint32_t argb = 0xFF336699) {
  // The pixel size is cut to whole numbers, so points times scale should come out whole: 20 x 10
  // points at scale 2 gives 40 x 20 pixels, which measures 20 x 10 points again.
  return vx::Image::createFilled(int(w * scale), int(h * scale), argb, scale);
}

// The action keeps a pointer to this object, so a Counter has to stay alive and unmoved while the
// control can still send events.
struct Counter {
  int count = 0;
  vx::Control::Action action() {
    return [this](vx::Control*, const vx::Event*) { ++count; };
  }
};

}  // namespace

// A 20 x 10 part in a 42-point square is centred at (11, 16). The offset is added before rounding
// to device pixels: 16.3 becomes 16.5 at scale 2, where the steps are half points, but 16 at scale
// 1.
TEST(JtButton, PartsAreCentredOnDevicePixelsWithTheirOffsets) {
  // clang-format off
  struct Case {
    float scale;
    vx::Point offset;
    vx::Point origin;
  } cases[] = {
      {1, {0, 0}, {11, 16}},
      {2, {0, 0}, {11, 16}},
      {2, {0, 0.3f}, {11, 16.5f}},
      {1, {0, 0.3f}, {11, 16}},
      {2, {-0.8f, 0.7f}, {10, 16.5f}},  // 10.2 -> 10, 16.7 -> 16.5
      {1, {0.5f, -0.5f}, {12, 16}},     // halves round away from zero: 11.5 -> 12, 15.5 -> 16
  };
  // clang-format on
  for (const Case& c : cases) {
    vx::test::UIHarness ui(c.scale);
    vx::Screen::setScale(c.scale);
    auto button = JtButton::buttonWithFrame({0, 0, 42, 42});
    button->iconView()->setImage(imageOfPoints(20, 10, c.scale));
    button->setIconViewOffset(c.offset);
    // The highlight and extra view follow the same rule with their own offsets.
    button->highlightView()->setImage(imageOfPoints(20, 10, c.scale));
    button->setHighlightViewOffset(c.offset);
    button->layoutIfNeeded();
    EXPECT_EQ(button->iconView()->frame(), (vx::Rect{c.origin.x, c.origin.y, 20, 10}))
        << "scale " << c.scale << " offset " << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(button->highlightView()->frame(), button->iconView()->frame());
  }
}

// The two backgrounds count as content once they have been asked for, even without an image. An
// icon without an image and a label without text do not, so three of the five parts are shown.
TEST(JtButton, OnlyPartsWithContentAreShownInStackOrder) {
  vx::test::UIHarness ui(2);
  auto button = JtButton::buttonWithFrame({0, 0, 80, 54});
  auto normal = button->backgroundNormalView();
  auto selected = button->backgroundSelectedView();
  auto icon = button->iconView();  // no image: stays out
  auto label = button->textLabel();
  auto highlight = button->highlightView();
  highlight->setImage(imageOfPoints(30, 30, 2));
  button->layoutIfNeeded();

  // An existing label with an empty text is left out.
  EXPECT_EQ(label->superview(), nullptr);
  EXPECT_EQ(icon->superview(), nullptr);
  ASSERT_EQ(button->subviews().size(), 3u);
  EXPECT_EQ(button->subviews()[0], normal);
  EXPECT_EQ(button->subviews()[1], selected);
  EXPECT_EQ(button->subviews()[2], highlight);
  EXPECT_EQ(normal->frame(), button->bounds());
  // The stretch area is a single point in the middle, so the borders of a background keep their
  // shape when it fills the button.
  EXPECT_EQ(normal->contentStretch(), (vx::Rect{0.5f, 0.5f, 0, 0}));
  EXPECT_EQ(selected->contentStretch(), (vx::Rect{0.5f, 0.5f, 0, 0}));

  label->setText("CROP");
  label->setFont(vx::Font::systemFontOfSize(10));
  button->setTextLabelOffset({0, 18});
  // Marks the button explicitly, because the following layoutIfNeeded does its work only when a
  // layout is pending.
  button->setNeedsLayout();
  button->layoutIfNeeded();
  ASSERT_EQ(label->superview(), button.get());
  vx::Size text = label->font().sizeWithText("CROP");
  EXPECT_EQ(label->frame().size(), text);
  // The centre of 80 x 54 is (40, 27), and the offset moves the label down to 45. Snapping to
  // device pixels may shift it, hence the tolerance of half a point, one pixel at scale 2.
  EXPECT_NEAR(label->frame().midX(), 40, 0.5f);
  EXPECT_NEAR(label->frame().midY(), 27 + 18, 0.5f);
  EXPECT_EQ(button->subviews()[2], label);  // the label lies under the highlight

  // A replaced part leaves the button; only its successor is shown.
  auto newLabel = std::make_shared<vx::Label>();
  newLabel->setText("WORDS");
  button->setTextLabel(newLabel);
  EXPECT_EQ(label->superview(), nullptr);
  button->layoutIfNeeded();
  EXPECT_EQ(newLabel->superview(), button.get());
  // Both backgrounds, the new label and the highlight.
  EXPECT_EQ(button->subviews().size(), 4u);
}

TEST(JtButton, SelectionShowsTheMatchingBackgroundAndExtraView) {
  vx::test::UIHarness ui(2);
  auto button = JtButton::buttonWithFrame({0, 0, 71, 72});
  button->backgroundNormalView()->setImage(imageOfPoints(15, 15, 2));
  button->extraSelectedView()->setImage(imageOfPoints(10, 10, 2));
  button->layoutIfNeeded();
  EXPECT_FALSE(button->backgroundNormalView()->isHidden());
  EXPECT_TRUE(button->extraSelectedView()->isHidden());

  // Without a selected background, selecting leaves no background visible.
  button->setSelected(true);
  // Selecting takes effect at once for parts that already exist; no layout runs between
  // setSelected and this check.
  EXPECT_TRUE(button->backgroundNormalView()->isHidden());
  EXPECT_FALSE(button->extraSelectedView()->isHidden());

  button->backgroundSelectedView()->setImage(imageOfPoints(15, 15, 2));
  button->layoutIfNeeded();  // layout reapplies the selected state to the new part
  EXPECT_FALSE(button->backgroundSelectedView()->isHidden());
  button->setSelected(false);
  EXPECT_TRUE(button->backgroundSelectedView()->isHidden());
  EXPECT_TRUE(button->extraSelectedView()->isHidden());
  EXPECT_FALSE(button->backgroundNormalView()->isHidden());
}

// alpha() is the value the fade is heading for and drops to 0 on release, while
// presentationAlpha() is what is on screen at that moment. The fade is still running after 0.1 s
// and over by 0.21 s.
TEST(JtButton, HighlightShowsAtOnceAndFadesOutOnRelease) {
  vx::test::UIHarness ui(2);
  auto button = JtButton::buttonWithFrame({100, 100, 80, 54});
  button->highlightView()->setImage(imageOfPoints(60, 60, 2));
  ui.root().addSubview(button);
  ui.runUntilIdle();
  auto highlight = button->highlightView();
  EXPECT_EQ(highlight->alpha(), 0);

  ui.touchDown({140, 127});
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(highlight->presentationAlpha(), 1);

  ui.touchUp({140, 127});
  EXPECT_EQ(highlight->alpha(), 0);
  ui.advance(0.1);
  EXPECT_GT(highlight->presentationAlpha(), 0);
  EXPECT_LT(highlight->presentationAlpha(), 1);
  ui.advance(0.11);
  EXPECT_EQ(highlight->presentationAlpha(), 0);

  // Touching again in the middle of a fade shows the highlight fully at once.
  ui.tap({140, 127});
  ui.advance(0.1);
  ui.touchDown({140, 127});
  EXPECT_EQ(highlight->presentationAlpha(), 1);
  // Longer than a whole fade, so an interrupted fade that was still running would have dimmed the
  // highlight by now.
  ui.advance(0.3);
  EXPECT_EQ(highlight->presentationAlpha(), 1);
  ui.touchUp({140, 127});

  // A highlight made while the button is held starts visible.
  auto held = JtButton::buttonWithFrame({0, 200, 80, 54});
  ui.root().addSubview(held);
  ui.touchDown({40, 227});
  // This is the first call to highlightView() on this button, so the part has to take its alpha
  // from the pressed state it finds.
  EXPECT_EQ(held->highlightView()->alpha(), 1);
  ui.touchUp({40, 227});
}

TEST(JtButton, TouchUpInsideOnlyWhenReleasedInside) {
  vx::test::UIHarness ui(2);
  auto button = JtButton::buttonWithFrame({100, 100, 80, 54});
  ui.root().addSubview(button);
  Counter inside, outside, down;
  button->addAction(vx::ControlEvent::TouchUpInside, inside.action());
  button->addAction(vx::ControlEvent::TouchUpOutside, outside.action());
  button->addAction(vx::ControlEvent::TouchDown, down.action());

  ui.tap({120, 120});
  EXPECT_EQ(down.count, 1);
  EXPECT_EQ(inside.count, 1);
  EXPECT_EQ(outside.count, 0);

  // The button covers x 100 to 180 and y 100 to 154, so this drag starts inside and ends well
  // outside. It adds one TouchDown and one TouchUpOutside, but no TouchUpInside.
  ui.drag({120, 120}, {300, 400});
  EXPECT_EQ(down.count, 2);
  EXPECT_EQ(inside.count, 1);
  EXPECT_EQ(outside.count, 1);
  EXPECT_FALSE(button->isHighlighted());

  ui.tap({20, 20});  // elsewhere: the button hears nothing
  EXPECT_EQ(down.count, 2);
}
