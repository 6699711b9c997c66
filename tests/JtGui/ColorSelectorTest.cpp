/*
 * Drives the colour swatch through simulated touches and time and checks its colour limits,
 * caption, edit menu and highlight. Each test creates its UIHarness before any view. Touch tests
 * also add the swatch to the root and let the UI settle, so that the points they press hit it. The
 * edit menu and the pasteboard are shared objects that outlast a single step, so tests set the
 * pasteboard or hide the menu where the next step depends on it.
 */
#include <gtest/gtest.h>

#include "JtGui/ColorSelector.h"
#include "JtGui/JtGui.h"
#include "Platform/UI/EditMenu.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

// The action keeps the pointer, so the counter must live as long as the swatch can send events.
int countValueChanged(ColorSelector& swatch, int* counter) {
  swatch.addAction(vx::ControlEvent::ValueChanged,
                   [counter](vx::Control*, const vx::Event*) { ++*counter; });
  return 0;
}

// Holds a press on the swatch long enough for the edit menu.
void longPress(vx::test::UIHarness& ui, const vx::View& view) {
  // The touch is given in the harness's coordinates, so the centre is converted out of the view's
  // own.
  vx::Point p = view.convertPointTo(view.bounds().center(), nullptr);
  ui.touchDown(p);
  ui.advance(0.6);
  ui.touchUp(p);
}

}  // namespace

TEST(ColorSelector, FactoryGivesTheLookAndTheFirstColour) {
  vx::test::UIHarness ui(2);
  auto swatch = JtGui::colorSelectorWithFrame({8, 56, 72, 36}, JtColorHsbMake(0.3f, 0.9f, 0.5f));
  EXPECT_EQ(swatch->frame(), (vx::Rect{8, 56, 72, 36}));
  EXPECT_FLOAT_EQ(swatch->colorHsb().hue, 0.3f);
  EXPECT_TRUE(swatch->overlayView()->image() != nullptr);
  EXPECT_TRUE(swatch->highlightView()->image() != nullptr);
  EXPECT_EQ(swatch->highlightView()->alpha(), 0);
  EXPECT_TRUE(swatch->rgbHexView()->isHidden());
  // The hidden caption holds its initial text although the swatch isn't black: the factory doesn't
  // write the colour into it.
  EXPECT_EQ(swatch->rgbHexView()->text(), "000000");
  EXPECT_TRUE(swatch->copyEnabled());
  EXPECT_TRUE(swatch->pasteEnabled());

  swatch->layoutIfNeeded();
  EXPECT_EQ(swatch->colorView()->frame(), swatch->bounds());
  EXPECT_EQ(swatch->overlayView()->frame(), swatch->bounds());
  EXPECT_FALSE(swatch->colorView()->isUserInteractionEnabled());
  vx::Rect h = swatch->highlightView()->frame();
  EXPECT_FLOAT_EQ(h.midX(), 36);
  EXPECT_FLOAT_EQ(h.midY(), 18);
}

TEST(ColorSelector, ColoursAreKeptInsideTheLimitsAndReported) {
  vx::test::UIHarness ui(2);
  ColorSelector swatch({0, 0, 36, 36});
  int changes = 0;
  countValueChanged(swatch, &changes);

  // Even without narrower limits a brightness of 1.3 is cut to 1, and the change is reported once.
  swatch.setColorHsb(JtColorHsbMake(0.5f, 0.5f, 1.3f));
  EXPECT_EQ(swatch.colorHsb().brightness, 1);
  EXPECT_EQ(changes, 1);

  swatch.setColorHsbConstraints(JtColorHsbConstraintsMake(0, 1, 0, 1, 0.2f, 0.4f));
  // clang-format off
  struct Case {
    float in, out;
  } cases[] = {
      {0.9f, 0.4f},
      {0.1f, 0.2f},
      {0.3f, 0.3f},
  };
  // clang-format on
  for (const Case& c : cases) {
    swatch.setColorHsb(JtColorHsbMake(0.5f, 0.5f, c.in));
    EXPECT_FLOAT_EQ(swatch.colorHsb().brightness, c.out);
  }
  // One change from before and three from the cases; none is left over for setting the limits.
  EXPECT_EQ(changes, 4);
}

TEST(ColorSelector, CaptionIsLegibleOnItsColour) {
  vx::test::UIHarness ui(2);
  // clang-format off
  struct Case {
    // Yellow and blue have the same full saturation and brightness but need opposite captions, so
    // the choice can't rest on the brightness value alone.
    const char* name;
    JtColorHsb color;
    vx::Color caption;
  } cases[] = {
      {"yellow", {1.0f / 6, 1, 1}, vx::Color::black()},
      {"blue", {2.0f / 3, 1, 1}, vx::Color::white()},
      {"white", {0, 0, 1}, vx::Color::black()},
      {"black", {0, 0, 0}, vx::Color::white()},
  };
  // clang-format on
  for (const Case& c : cases) {
    auto swatch = JtGui::colorSelectorWithFrame({0, 0, 69, 36}, c.color);
    swatch->layoutIfNeeded();
    EXPECT_EQ(swatch->rgbHexView()->textColor(), c.caption) << c.name;
    vx::Color shown = *swatch->colorView()->backgroundColor();
    EXPECT_EQ(shown.a, 1);
  }
}

TEST(ColorSelector, CaptionIsCentredOnDevicePixels) {
  vx::test::UIHarness ui(2);
  auto swatch = JtGui::colorSelectorWithFrame({0, 0, 69, 36}, {0, 0, 1});
  swatch->rgbHexView()->setText("Shadows");
  swatch->layoutIfNeeded();
  vx::Size text = swatch->rgbHexView()->font().sizeWithText("Shadows");
  vx::Rect r = swatch->rgbHexView()->frame();
  EXPECT_EQ(r.size(), text);
  // Snapping to half points moves the text by at most a quarter of a point, hence the tolerance.
  EXPECT_NEAR(r.x, (69 - text.w) * 0.5f, 0.25f);
  // The caption sits one point below the true centre.
  EXPECT_NEAR(r.y, 1 + (36 - text.h) * 0.5f, 0.25f);
  // At two device pixels per point, a position on the pixel grid becomes whole when doubled.
  EXPECT_EQ(r.x * 2, std::round(r.x * 2));
  EXPECT_EQ(r.y * 2, std::round(r.y * 2));
}

TEST(ColorSelector, EditMenuOffersWhatIsEnabledAndAvailable) {
  vx::test::UIHarness ui(2);
  auto swatch = JtGui::colorSelectorWithFrame({20, 100, 72, 36}, {0.2f, 1, 1});
  ui.root().addSubview(swatch);
  ui.runUntilIdle();
  vx::EditMenu& menu = vx::EditMenu::shared();

  int taps = 0;
  swatch->addAction(vx::ControlEvent::TouchUpInside,
                    [&](vx::Control*, const vx::Event*) { ++taps; });
  // With nothing to paste, the menu must leave out Paste although pasting is enabled.
  vx::Pasteboard::general().clear();
  longPress(ui, *swatch);
  ASSERT_TRUE(menu.isVisible());
  EXPECT_EQ(taps, 0);  // the press opened the menu; it is not also a tap
  EXPECT_EQ(menu.commands(), std::vector<vx::EditCommand>{vx::EditCommand::Copy});
  // The swatch's frame drawn in by 2 points on every side: 20 + 2, 100 + 2, 72 - 4 and 36 - 4.
  EXPECT_EQ(menu.targetRect(), (vx::Rect{22, 102, 68, 32}));
  EXPECT_TRUE(swatch->isFirstResponder());
  menu.hide();

  // A colour is now available, so Copy is missing only because it was switched off.
  vx::Pasteboard::general().setColor(vx::Color::rgb(1, 0, 0));
  swatch->setCopyEnabled(false);
  longPress(ui, *swatch);
  EXPECT_EQ(menu.commands(), std::vector<vx::EditCommand>{vx::EditCommand::Paste});
  menu.hide();

  swatch->setPasteEnabled(false);
  // With both commands disabled nothing is left to offer, so no menu may open.
  longPress(ui, *swatch);
  EXPECT_FALSE(menu.isVisible());
}

TEST(ColorSelector, CopyAndPasteMoveAColourBetweenSwatches) {
  vx::test::UIHarness ui(2);
  auto from = JtGui::colorSelectorWithFrame({8, 56, 72, 36}, {0.3f, 0.9f, 0.5f});
  auto to = JtGui::colorSelectorWithFrame({90, 56, 36, 36}, {0, 0, 1});
  ui.root().addSubview(from);
  ui.root().addSubview(to);
  ui.runUntilIdle();
  int pasted = 0;
  countValueChanged(*to, &pasted);

  longPress(ui, *from);
  ASSERT_TRUE(vx::EditMenu::shared().perform(vx::EditCommand::Copy));
  longPress(ui, *to);
  ASSERT_TRUE(vx::EditMenu::shared().perform(vx::EditCommand::Paste));

  // The paste must be reported like any other colour change, and exactly once.
  EXPECT_EQ(pasted, 1);
  EXPECT_NEAR(to->colorHsb().hue, 0.3f, 1e-2);
  EXPECT_NEAR(to->colorHsb().saturation, 0.9f, 1e-2);
  EXPECT_NEAR(to->colorHsb().brightness, 0.5f, 1e-2);
}

TEST(ColorSelector, HighlightFollowsTheFinger) {
  vx::test::UIHarness ui(2);
  auto swatch = JtGui::colorSelectorWithFrame({90, 56, 36, 36}, {0, 1, 1});
  ui.root().addSubview(swatch);
  ui.runUntilIdle();
  // The centre of the swatch: 90 + 18 and 56 + 18.
  ui.touchDown({108, 74});
  EXPECT_EQ(swatch->highlightView()->presentationAlpha(), 1);
  ui.touchUp({108, 74});
  ui.advance(0.1);
  // The highlight appears at once but fades out: still visible 0.1 s after the release, gone after
  // 0.25 s in all.
  EXPECT_GT(swatch->highlightView()->presentationAlpha(), 0);
  ui.advance(0.15);
  EXPECT_EQ(swatch->highlightView()->presentationAlpha(), 0);
}
