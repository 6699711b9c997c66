/*
 * Checks the four shadow images that surround a view, found among its subviews by tag. Adding them
 * creates one image for each side, placed just outside the bounds. After the view changes size,
 * updateShadows moves them to the new edges, and removeShadows takes them away again.
 */
#include <gtest/gtest.h>

#include "Extensions/UIView+JtExtensions.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

// Counts direct children with a tag from top to right, so a second set of shadows would show up as
// 8.
int shadowCount(vx::View& view) {
  int n = 0;
  for (const auto& child : view.subviews())
    if (child->tag() >= kJtShadowTopTag && child->tag() <= kJtShadowRightTag) n++;
  return n;
}

// Gives null both when no view has the tag and when that view is not an image view.
vx::ImageView* shadow(vx::View& view, int tag) {
  return dynamic_cast<vx::ImageView*>(view.viewWithTag(tag));
}

}  // namespace

TEST(Shadows, FrameSurroundsTheBoundsAndFollowsThem) {
  vx::test::UIHarness ui(2);
  auto view = std::make_shared<vx::View>(vx::Rect{16, 72, 100, 50});
  addShadows(*view);
  addShadows(*view);  // replaces, never doubles
  EXPECT_EQ(shadowCount(*view), 4);

  // clang-format off
  struct Side {
    // The top and bottom strips cover the corners: 100 wide plus 9 on each side is 118. The left
    // and right ones span just the view's height.
    int tag;
    vx::Rect frame, stretch;
  } sides[] = {
      {kJtShadowTopTag, {-9, -5, 118, 5}, {0, 0, 1, 1}},
      {kJtShadowBottomTag, {-9, 50, 118, 13}, {0.5f, 0, 0, 1}},
      {kJtShadowLeftTag, {-9, 0, 9, 50}, {0, 0.5f, 1, 0}},
      {kJtShadowRightTag, {100, 0, 9, 50}, {0, 0.5f, 1, 0}},
  };
  // clang-format on
  for (const Side& s : sides) {
    vx::ImageView* v = shadow(*view, s.tag);
    ASSERT_NE(v, nullptr) << s.tag;
    EXPECT_EQ(v->frame(), s.frame) << s.tag;
    EXPECT_EQ(v->contentStretch(), s.stretch) << s.tag;
    EXPECT_TRUE(v->image() != nullptr) << s.tag;
  }

  view->setFrame({0, 0, 200, 80});
  updateShadows(*view);
  // The new width of 200 gives 200 + 2 * 9 = 218, and the strip starts at the new height of 80.
  EXPECT_EQ(shadow(*view, kJtShadowBottomTag)->frame(), (vx::Rect{-9, 80, 218, 13}));
  EXPECT_EQ(shadow(*view, kJtShadowRightTag)->frame(), (vx::Rect{200, 0, 9, 80}));

  removeShadows(*view);
  EXPECT_EQ(shadowCount(*view), 0);
  updateShadows(*view);  // nothing to move: no effect
  EXPECT_TRUE(view->subviews().empty());
}
