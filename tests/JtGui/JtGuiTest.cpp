/*
 * Checks the helpers that make coloured icons with a shadow, sized labels and images of text, and
 * then the header and footer bars with their buttons. Where the result depends on the scale, the
 * screen scale is set before the image is made, because the drawing helpers take rounding and
 * pixel sizes from it. Images are judged by reading single pixels at the middle of device pixels,
 * away from blended edges. Tests that load named images at several scales also clear the image
 * cache after each change, so that a name is looked up again for the new scale.
 */
#include <gtest/gtest.h>

#include "JtGui/Footer.h"
#include "JtGui/Header.h"
#include "JtGui/JtGui.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

// Colours are 0xAARRGGBB. The comparisons are exact, so they suit only pixels that are fully
// covered by the icon or its shadow.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

bool isRed(uint32_t argb) { return argb == kRed; }
bool isBlue(uint32_t argb) { return argb == kBlue; }
// Only the alpha byte counts; the colour bits of a transparent pixel carry no meaning.
bool isClear(uint32_t argb) { return (argb >> 24) == 0; }

}  // namespace

TEST(JtGui, MainScreenScaleIsTheScreens) {
  // The second pass expects 2 after the first saw 1, so the scale must be read on each call and
  // not remembered.
  for (float scale : {1.0f, 2.0f}) {
    vx::test::UIHarness ui(scale);
    vx::Screen::setScale(scale);
    EXPECT_EQ(JtGui::mainScreenScale(), scale);
  }
}

// A positive offset puts the shadow below an icon that stays at the top; a negative one moves the
// icon down to make room above. For -0.5 at scale 2 the icon covers 1 to 21 and its shadow starts
// at 0.5, which leaves the first pixel row clear and the last point of the 22 empty.
TEST(JtGui, IconWithAlphaMaskPlacesTheShadowByItsOffset) {
  // A 20 x 20 square mask; rows are probed in device pixels a quarter point apart.
  // clang-format off
  struct Case {
    float scale, offset;
    float height;
    float shadowTop, iconTop;  // iconTop == shadowTop: no shadow row of its own
  } cases[] = {
      {1, 1, 21, 1, 0},
      {2, 1, 21, 1, 0},
      {2, -0.5f, 22, 0.5f, 1},
      {1, -1, 21, 0, 1},
      {2, 0, 20, 0, 0},
      {1, 0, 20, 0, 0},
      {2, 0.5f, 21, 0.5f, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    vx::test::UIHarness ui(c.scale);
    vx::Screen::setScale(c.scale);
    auto mask = vx::Image::createFilled(int(20 * c.scale), int(20 * c.scale), 0xFF000000, c.scale);
    vx::ImageRef icon =
        JtGui::iconWithAlphaMask(*mask, vx::Color::rgb(1, 0, 0), c.offset, vx::Color::rgb(0, 0, 1));
    ASSERT_TRUE(icon);
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " offset " << c.offset);
    EXPECT_EQ(icon->size(), (vx::Size{20, c.height}));
    EXPECT_EQ(icon->scale(), c.scale);
    const float px = 1 / c.scale, half = px / 2;  // probe the middle of device pixel rows
    // The first and last rows of the icon itself must be red, which also shows that the icon is
    // drawn over its shadow.
    EXPECT_TRUE(isRed(vx::test::pixelAt(*icon, {10, c.iconTop + half})));
    EXPECT_TRUE(isRed(vx::test::pixelAt(*icon, {10, c.iconTop + 20 - half})));
    if (c.offset > 0) {
      // With offset 1 at scale 1 the shadow ends at 21 and the icon at 20, so the row at 20.5 is
      // blue. One point higher, at 19.5, the icon covers it.
      EXPECT_TRUE(isBlue(vx::test::pixelAt(*icon, {10, c.shadowTop + 20 - half})));
      EXPECT_TRUE(isRed(vx::test::pixelAt(*icon, {10, c.shadowTop + 20 - half - 1})));
    } else if (c.offset < 0) {
      // Here the shadow sticks out at the top: for -0.5 at scale 2 the row at 0.75 is blue, and
      // the one at 0.25 above it is clear.
      EXPECT_TRUE(isBlue(vx::test::pixelAt(*icon, {10, c.shadowTop + half})));
      if (c.shadowTop > 0) {
        EXPECT_TRUE(isClear(vx::test::pixelAt(*icon, {10, half})));
      }
    }
    // The rows below the icon and its shadow are empty.
    if (c.height > c.iconTop + 20 && c.offset < 0) {
      // Reached only by offset -0.5, where 22 is more than 1 + 20. The probe at 21.75 lies below
      // the icon's end at 21.
      EXPECT_TRUE(isClear(vx::test::pixelAt(*icon, {10, c.height - half})));
    }
  }
}

// The label is exactly as large as its text and its shadow moves only vertically. iconWithText is
// then measured in pixels at both scales.
TEST(JtGui, LabelsAreSizedToTheirTextWithAVerticalShadow) {
  vx::test::UIHarness ui(2);
  vx::Font font = vx::Font::systemFontOfSize(10);
  auto label = JtGui::labelWithText("WORDS", font, vx::Color::white(0, 0.9f), 0.5f,
                                    vx::Color::white(1, 0.8f));
  EXPECT_EQ(label->text(), "WORDS");
  EXPECT_EQ(label->frame(), vx::Rect::make({0, 0}, font.sizeWithText("WORDS")));
  EXPECT_EQ(label->shadowOffset(), (vx::Size{0, 0.5f}));
  EXPECT_EQ(label->shadowColor(), vx::Color::white(1, 0.8f));
  EXPECT_EQ(label->textColor(), vx::Color::white(0, 0.9f));
  EXPECT_FALSE(label->backgroundColor().has_value());

  for (float scale : {1.0f, 2.0f}) {
    vx::Screen::setScale(scale);
    vx::ImageRef icon = JtGui::iconWithText("Padding", font, vx::Color::black(), 1 / scale,
                                            vx::Color::white(1, 0.5f));
    ASSERT_TRUE(icon);
    vx::Size text = font.sizeWithText("Padding");
    EXPECT_EQ(icon->scale(), scale);
    // A partly used pixel still needs a whole one, so sizes round up. The small allowance keeps
    // float noise from adding a pixel: 40.0003 counts as 40, not 41.
    EXPECT_EQ(icon->pixelWidth(), int(std::ceil(text.w * scale - 1e-3f)));
    EXPECT_EQ(icon->pixelHeight(), int(std::ceil(text.h * scale - 1e-3f)));
    // Something was drawn.
    bool inked = false;
    // Both loops stop at the first pixel with any alpha, since one is enough to show that text was
    // drawn.
    for (int y = 0; y < icon->pixelHeight() && !inked; y++)
      for (int x = 0; x < icon->pixelWidth() && !inked; x++) inked = icon->pixel(x, y) >> 24;
    EXPECT_TRUE(inked);
  }
}

// The icon heights follow from the shadow offsets. A 32-point mask with the header's shadow half a
// point above grows by 2 to 34, just as 20 grows to 22 in the offset test above; a full point in
// either direction adds only 1.
TEST(JtGui, HeaderAndFooterBarsAndButtons) {
  // clang-format off
  struct Case {
    float scale;
    float headerIconHeight, footerIconHeight;  // masks are 32 x 32
  } cases[] = {
      {2, 34, 32},  // header: shadow half a point above, icon one point down; footer: none
      {1, 33, 33},  // one point above; one point below
  };
  // clang-format on
  for (const Case& c : cases) {
    vx::test::UIHarness ui(c.scale);
    vx::Screen::setScale(c.scale);
    vx::clearImageCache();
    auto header = Header::header();
    auto footer = Footer::footer();
    EXPECT_EQ(header->frame(), (vx::Rect{0, 0, 320, 73}));
    // The footer ends at 417 + 63 = 480, the bottom of a 320 x 480 screen.
    EXPECT_EQ(footer->frame(), (vx::Rect{0, 417, 320, 63}));
    ASSERT_TRUE(header->image());
    ASSERT_TRUE(footer->image());
    EXPECT_EQ(header->image()->size(), (vx::Size{320, 73}));
    EXPECT_EQ(footer->image()->size(), (vx::Size{320, 63}));

    auto camera = Header::buttonWithIconName("icon_import_cam_g");
    EXPECT_EQ(camera->frame(), (vx::Rect{0, 0, 80, 54}));
    ASSERT_TRUE(camera->iconView()->image());
    EXPECT_EQ(camera->iconView()->image()->size(), (vx::Size{32, c.headerIconHeight}));
    // The expected image is looked up by name at the same scale, so this relies on both lookups
    // giving equal references.
    EXPECT_EQ(camera->highlightView()->image(), vx::imageNamed("bt_highlight"));

    auto crop = Footer::buttonWithIconName("icon_crop_g");
    // Header buttons come with a size, but footer buttons have an empty frame, and the caller must
    // set one before they can be seen or touched.
    EXPECT_EQ(crop->frame(), (vx::Rect{}));
    ASSERT_TRUE(crop->iconView()->image());
    EXPECT_EQ(crop->iconView()->image()->size(), (vx::Size{32, c.footerIconHeight}));
    EXPECT_EQ(crop->highlightView()->image(), vx::imageNamed("bt_highlight"));
  }
}

// A bar has to let touches through to its subviews, or the buttons inside it would never fire.
TEST(JtGui, BarsPassTouchesOnToTheirButtons) {
  vx::test::UIHarness ui(2);
  auto header = Header::header();
  auto footer = Footer::footer();
  auto info = Header::buttonWithIconName("icon_info_g");
  info->setFrame({240, 0, 80, 54});
  auto words = Footer::buttonWithIconName("icon_text_g");
  words->setFrame({80, 6, 80, 54});
  header->addSubview(info);
  footer->addSubview(words);
  ui.root().addSubview(header);
  ui.root().addSubview(footer);
  ui.runUntilIdle();
  int infoTaps = 0, wordTaps = 0;
  info->addAction(vx::ControlEvent::TouchUpInside,
                  [&](vx::Control*, const vx::Event*) { ++infoTaps; });
  words->addAction(vx::ControlEvent::TouchUpInside,
                   [&](vx::Control*, const vx::Event*) { ++wordTaps; });
  ui.tap({280, 27});
  // Taps are in root coordinates: the button starts 6 points into the footer and is 54 high, so
  // its centre lies 33 points below the footer's top at 417.
  ui.tap({120, 417 + 33});
  EXPECT_EQ(infoTaps, 1);
  EXPECT_EQ(wordTaps, 1);
}

// Masks come from the resource files (a "@2x" file on a scale-2 screen); the coloured icon must
// have exactly the mask's shape, whichever file was read.
TEST(JtGui, IconsFromResourceMasksKeepTheMasksShape) {
  for (float scale : {1.0f, 2.0f}) {
    vx::test::UIHarness ui(scale);
    vx::Screen::setScale(scale);
    vx::clearImageCache();
    for (const char* name : {"icon_close_g", "icon_crop_4-3_g", "icon_info_g"}) {
      SCOPED_TRACE(testing::Message() << name << " at scale " << scale);
      vx::ImageRef mask = vx::imageNamed(name);
      ASSERT_TRUE(mask);
      // Offset 0 adds no room for a shadow, so the icon keeps the mask's size and the two can be
      // compared pixel by pixel.
      vx::ImageRef icon =
          JtGui::iconWithAlphaMask(*mask, vx::Color::white(), 0, vx::Color::black());
      ASSERT_TRUE(icon);
      ASSERT_EQ(icon->size(), mask->size());
      const float step = 1 / scale;
      int differing = 0;
      // Starts half a pixel in and moves one device pixel at a time, so each pixel is read once at
      // its centre: 0.25, 0.75, 1.25 and so on at scale 2.
      for (float y = step / 2; y < mask->size().h; y += step)
        for (float x = step / 2; x < mask->size().w; x += step) {
          int a = int(vx::test::pixelAt(*icon, {x, y}) >> 24);
          int m = int(vx::test::pixelAt(*mask, {x, y}) >> 24);
          // Blending may round alpha slightly, so differences up to 8 of 255 pass. Counting them
          // gives one failure per image instead of one per pixel.
          if (std::abs(a - m) > 8) differing++;
        }
      EXPECT_EQ(differing, 0);
    }
  }
}
