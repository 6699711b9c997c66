/*
 * Follows a button through its states and checks what it shows and reports in each. A state
 * without a title of its own uses the normal one, and a touch switches the image while the finger
 * is down. The layout is checked last, after the button has been enabled again.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Button.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

TEST(ButtonTest, StatesFallBackToNormalAndTapsFire) {
  test::UIHarness ui;
  auto button = std::make_shared<Button>(Rect{100, 100, 46, 32});
  ImageRef normal = Image::createFilled(40, 40, 0xFF00FF00u, 2);  // 20 x 20 points
  ImageRef pressed = Image::createFilled(40, 40, 0xFFFF0000u, 2);
  button->setImage(normal);
  button->setImage(pressed, ControlState::Highlighted);
  button->setTitle("Go");
  ui.root().addSubview(button);
  int taps = 0;
  button->addAction(ControlEvent::TouchUpInside, [&](Control*, const Event*) { ++taps; });

  EXPECT_EQ(button->currentImage(), normal);
  EXPECT_EQ(button->titleForState(ControlState::Selected), "Go");  // falls back
  // The centre of the button: 100 + 46 / 2 and 100 + 32 / 2.
  ui.touchDown({123, 116});
  EXPECT_EQ(button->state(), ControlState::Highlighted);
  EXPECT_EQ(button->imageView()->image(), pressed);
  ui.touchUp({123, 116});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(button->imageView()->image(), normal);

  button->setEnabled(false);
  EXPECT_EQ(button->state(), ControlState::Disabled);
  ui.tap({123, 116});
  EXPECT_EQ(taps, 1);

  // Image and title side by side, centred.
  button->setEnabled(true);
  // Brings the subviews' frames up to date before they are read.
  button->layoutIfNeeded();
  Rect img = button->imageView()->frame(), title = button->titleLabel()->frame();
  EXPECT_EQ(img.size(), (Size{20, 20}));
  EXPECT_NEAR(title.x, img.maxX() + 4, 0.01);
  // Frames are in the button's own coordinates, so image and title together must centre on 46 / 2
  // = 23.
  EXPECT_NEAR((img.x + title.maxX()) * 0.5f, 23, 0.6);
}

}  // namespace
}  // namespace vx
