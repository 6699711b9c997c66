/*
 * Checks how a tree of views keeps its order, geometry, hit testing, layout, tag search and
 * painting. Most tests work on bare views, and those that need a window or pixels go through a
 * test harness whose rendered image is read back point by point. Subviews are listed from back to
 * front, so one order decides both what is painted on top and which view a touch reaches first.
 * Small helpers make tagged views and read that order back as a list of tags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/Painter.h"
#include "Platform/UI/UITestSupport.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace vx {
namespace {

std::shared_ptr<View> tagged(int tag, Rect frame = {}) {
  auto v = std::make_shared<View>(frame);
  v->setTag(tag);
  return v;
}

std::vector<int> tagsOf(const View& v) {
  std::vector<int> tags;
  for (auto& s : v.subviews()) tags.push_back(s->tag());
  return tags;
}

TEST(ViewTest, SubviewOrderFollowsInsertAndReorderCalls) {
  View parent;
  auto a = tagged(1), b = tagged(2), c = tagged(3), d = tagged(4);
  parent.addSubview(a);
  parent.addSubview(b);
  parent.addSubview(c);
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 2, 3}));
  parent.insertSubviewBelow(d, b.get());
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 4, 2, 3}));
  // d leaves index 1 before it is placed after c, so the parent still lists it once and the count
  // stays at four.
  parent.insertSubviewAbove(d, c.get());  // moving an existing subview
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 2, 3, 4}));
  parent.bringSubviewToFront(a.get());
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 3, 4, 1}));
  parent.sendSubviewToBack(c.get());
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{3, 2, 4, 1}));
  // Inserting a view that is already a child moves it too: a goes from the end of the list to
  // index 0.
  parent.insertSubview(a, 0);
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 3, 2, 4}));
  b->removeFromSuperview();
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(b->superview(), nullptr);

  // Adding to another parent takes the view out of the first.
  View other;
  other.addSubview(c);
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{1, 4}));
  EXPECT_EQ(c->superview(), &other);
}

TEST(ViewTest, FrameBoundsCentreAndZoomAgree) {
  View v(Rect{10, 20, 100, 50});
  EXPECT_EQ(v.bounds(), (Rect{0, 0, 100, 50}));
  EXPECT_EQ(v.center(), (Point{60, 45}));
  // Zoom scales the frame and leaves the bounds alone: 100 x 50 becomes 200 x 100, with its origin
  // at 60 - 100 = -40 and 45 - 50 = -5.
  v.setZoom(2);  // about the centre
  EXPECT_EQ(v.frame(), (Rect{-40, -5, 200, 100}));
  // A frame set while zoomed is divided by the zoom to give the bounds: 300 / 2 = 150 and 100 / 2
  // = 50.
  v.setFrame({0, 0, 300, 100});
  EXPECT_EQ(v.bounds().size(), (Size{150, 50}));
  v.setZoom(1);
  // At zoom 1 the frame has the bounds' size of 150 x 50, so this centre puts the origin at 50 -
  // 75 = -25 and 50 - 25 = 25.
  v.setCenter({50, 50});
  EXPECT_EQ(v.frame(), (Rect{-25, 25, 150, 50}));
}

TEST(ViewTest, ConvertsPointsThroughBoundsOriginAndZoom) {
  View root(Rect{0, 0, 320, 480});
  auto mid = std::make_shared<View>(Rect{20, 30, 200, 200});
  auto leaf = std::make_shared<View>(Rect{10, 10, 50, 50});
  root.addSubview(mid);
  mid->addSubview(leaf);
  mid->setBounds({5, 5, 200, 200});  // scrolled by (5, 5)
  // A null target means the coordinates outside the tree. For x that is leaf's 10, less the bounds
  // origin 5, plus mid's 20, which gives 25; for y, 10 - 5 + 30 = 35.
  EXPECT_EQ(leaf->convertPointTo({0, 0}, nullptr), (Point{25, 35}));
  mid->setZoom(2);  // frame now (-80, -70, 400, 400)
  Point w = leaf->convertPointTo({1, 1}, nullptr);
  // The bounds origin comes off before the zoom is applied, so the offset within the frame is (10
  // + 1 - 5) * 2 = 12 and the point is (-68, -58).
  EXPECT_EQ(w, (Point{-80 + (10 + 1 - 5) * 2, -70 + (10 + 1 - 5) * 2}));
  Point back = leaf->convertPointFrom(w, nullptr);
  EXPECT_FLOAT_EQ(back.x, 1);
  EXPECT_FLOAT_EQ(back.y, 1);
  // Going up to the direct parent uses leaf's own frame alone, so mid's zoom and scroll leave the
  // result untouched.
  Rect r = leaf->convertRectTo({0, 0, 10, 5}, mid.get());
  EXPECT_EQ(r, (Rect{10, 10, 10, 5}));
}

TEST(ViewTest, HitTestingPicksTheFrontmostInteractiveView) {
  View root(Rect{0, 0, 320, 480});
  auto back = tagged(1, {0, 0, 200, 200});
  auto front = tagged(2, {50, 50, 100, 100});
  auto hidden = tagged(3, {0, 0, 40, 40});
  auto off = tagged(4, {160, 0, 40, 40});
  auto clear = tagged(5, {0, 160, 40, 40});
  // It spans 180 to 280 while `back` ends at 200. A touch at (190, 190) reaches it, but at (250,
  // 250) its parent is missed, so its part outside is not searched and the root is hit.
  auto outside = tagged(6, {180, 180, 100, 100});  // sticks out of `back`
  hidden->setHidden(true);
  off->setUserInteractionEnabled(false);
  clear->setAlpha(0);
  for (auto& v : {front, hidden, off, clear, outside}) back->addSubview(v);
  root.addSubview(back);

  // clang-format off
  struct Case {
    // The points (10, 10), (170, 10) and (10, 170) lie on the hidden, disabled and fully
    // transparent children, which let the touch through to `back`.
    Point p;
    int tag;  // 0: the root, -1: nothing
  } cases[] = {
      {{60, 60}, 2},
      {{10, 10}, 1},
      {{170, 10}, 1},
      {{10, 170}, 1},
      {{190, 190}, 6},
      {{250, 250}, 0},
      {{400, 10}, -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    View* hit = root.hitTest(c.p, nullptr);
    if (c.tag < 0) {
      EXPECT_EQ(hit, nullptr) << c.p.x << "," << c.p.y;
    } else {
      // Stops the test here on a null hit, since the next line dereferences it.
      ASSERT_NE(hit, nullptr) << c.p.x << "," << c.p.y;
      EXPECT_EQ(hit->tag(), c.tag) << c.p.x << "," << c.p.y;
    }
  }
}

class LayoutCounter : public View {
 public:
  using View::View;
  int layouts = 0;
  void layoutSubviews() override { ++layouts; }
};

TEST(ViewTest, LayoutRunsOncePerMarkAndOnResize) {
  auto v = std::make_shared<LayoutCounter>(Rect{0, 0, 10, 10});
  v->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 1);  // new views start marked
  v->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 1);
  v->setNeedsLayout();
  // Marks do not add up: two of them before a pass still cost one layout.
  v->setNeedsLayout();
  v->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 2);
  v->setFrame({5, 5, 10, 10});  // moved only
  v->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 2);
  // Only the width changes here, and that is enough to mark the view, unlike the move above.
  v->setFrame({5, 5, 20, 10});
  v->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 3);

  // The window lays out marked views of its tree before it paints.
  test::UIHarness ui;
  ui.root().addSubview(v);
  v->setNeedsLayout();
  ui.renderScreen();
  EXPECT_EQ(v->layouts, 4);
}

TEST(ViewTest, ViewWithTagSearchesDepthFirst) {
  View root;
  auto a = tagged(1), b = tagged(2), c = tagged(2);
  a->addSubview(b);
  root.addSubview(a);
  root.addSubview(c);
  // b is inside the first child and is found before c, although c is closer to the root; a search
  // level by level would give c.
  EXPECT_EQ(root.viewWithTag(2), b.get());
  EXPECT_EQ(root.viewWithTag(9), nullptr);
}

// Paints only a corner of its bounds, so that drawn pixels can be told from untouched ones in the
// same view.
class Marker : public View {
 public:
  using View::View;
  void draw(Painter& p, Rect) override { p.fillRect({0, 0, 5, 5}, Color::rgb(0, 0, 1)); }
};

TEST(ViewTest, RendersBackgroundsAlphaClippingAndOwnDrawing) {
  test::UIHarness ui;  // scale 2
  auto red = std::make_shared<View>(Rect{10, 10, 100, 100});
  red->setBackgroundColor(Color::rgb(1, 0, 0));
  auto half = std::make_shared<View>(Rect{0, 0, 50, 50});
  half->setBackgroundColor(Color::rgb(0, 1, 0));
  half->setAlpha(0.5f);
  red->addSubview(half);
  auto clip = std::make_shared<View>(Rect{150, 10, 20, 20});
  clip->setClipsToBounds(true);
  // It reaches x = 250 on the screen, but its parent ends at 170, so the point at 175 must stay
  // black.
  auto wide = std::make_shared<View>(Rect{0, 0, 100, 20});
  wide->setBackgroundColor(Color::white());
  clip->addSubview(wide);
  auto hidden = std::make_shared<View>(Rect{200, 200, 20, 20});
  hidden->setBackgroundColor(Color::white());
  hidden->setHidden(true);
  auto marker = std::make_shared<Marker>(Rect{250, 300, 20, 20});
  for (auto& v : std::vector<std::shared_ptr<View>>{red, clip, hidden, marker})
    ui.root().addSubview(v);

  ImageRef shot = ui.renderScreen();
  ASSERT_TRUE(shot);
  // The 320 x 480 point screen at scale 2. The sample positions below are in points, not pixels.
  EXPECT_EQ(shot->pixelWidth(), 640);
  EXPECT_EQ(shot->pixelHeight(), 960);
  EXPECT_EQ(test::rgbAt(*shot, {100, 100}), 0xFF0000u);
  std::uint32_t blend = test::rgbAt(*shot, {20, 20});  // half green over red
  // Half of 255 is 127.5 in both channels, so the tolerance absorbs rounding.
  EXPECT_NEAR(int(blend >> 16), 128, 2);
  EXPECT_NEAR(int((blend >> 8) & 255), 128, 2);
  EXPECT_EQ(test::rgbAt(*shot, {160, 20}), 0xFFFFFFu);
  EXPECT_EQ(test::rgbAt(*shot, {175, 20}), 0x000000u);  // clipped away
  EXPECT_EQ(test::rgbAt(*shot, {210, 210}), 0x000000u);
  EXPECT_EQ(test::rgbAt(*shot, {252, 302}), 0x0000FFu);
  EXPECT_EQ(test::rgbAt(*shot, {258, 308}), 0x000000u);

  // A view rendered on its own starts at its bounds' origin.
  ImageRef one = ui.renderView(*red, 1);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->pixelWidth(), 100);
  // This point is beyond the 50 x 50 half-transparent child, so plain red is expected.
  EXPECT_EQ(test::rgbAt(*one, {90, 90}), 0xFF0000u);
}

TEST(ViewTest, PatternBackgroundTilesAtPointSize) {
  test::UIHarness ui(1);
  // A 2 x 1 pixel pattern of scale 1: red, blue, repeated.
  std::uint32_t px[2] = {0xFFFF0000u, 0xFF0000FFu};
  // The 8 is the length of a row in bytes, two pixels of four bytes each.
  auto pattern = Image::createWithPixels(2, 1, PixelFormat::ARGB32, px, 8, 1);
  auto v = std::make_shared<View>(Rect{0, 0, 10, 4});
  v->setBackgroundPatternImage(pattern);
  ui.root().addSubview(v);
  ImageRef shot = ui.renderScreen();
  // Adding 0.5 samples the middle of each pixel at scale 1. Six columns cross the pattern three
  // times, and y = 2.5 shows that its single row repeats downwards as well.
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(test::rgbAt(*shot, {x + 0.5f, 2.5f}), x % 2 ? 0x0000FFu : 0xFF0000u) << x;
}

}  // namespace
}  // namespace vx
