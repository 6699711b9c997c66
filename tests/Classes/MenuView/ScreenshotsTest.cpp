// Screens built from the widget kit, written as PNG files for a look at the design when
// VERBALUX_SCREENSHOTS names a folder. Without it the screens are still built and rendered,
// and checked for the pixels every screen must have.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/MenuView/MenuView.h"
#include "Extensions/UIView+JtExtensions.h"
#include "JtGui/ColorSelector.h"
#include "JtGui/Footer.h"
#include "JtGui/Header.h"
#include "JtGui/JtGui.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

// The image codecs also declare an imageNamed (taking a std::string); a string_view picks the
// toolkit's, which chooses the file by the screen scale.
vx::ImageRef named(std::string_view name) { return vx::imageNamed(name); }

void save(const vx::ImageRef& shot, const std::string& name, float scale) {
  const char* dir = std::getenv("VERBALUX_SCREENSHOTS");
  // An empty variable counts as unset; otherwise the path would begin with "/" and the files would
  // go to the root folder.
  if (!dir || !*dir || !shot) return;
  std::string path = std::string(dir) + "/" + name + (scale == 2 ? "@2x" : "@1x") + ".png";
  std::string error;
  EXPECT_TRUE(vx::writePNGFile(*shot, path, &error)) << path << ": " << error;
}

// The main screen's look: tiled background, a photo with its shadow frame, both bars.
void buildMainScreen(vx::View& root) {
  root.setBackgroundPatternImage(named("bg"));
  auto photo = std::make_shared<vx::ImageView>(vx::Rect{16, 132, 288, 216});
  vx::ImageLoadResult loaded = vx::loadImageFile(std::string(VX_PHOTOS_DIR) + "/kite.jpg");
  photo->setImage(loaded.image);
  // A photo that cannot be read does not fail the test. The blue fill stands in for it, and the
  // pixel checks lie outside the photo's area, which spans y 132 to 348.
  if (!loaded.image) photo->setBackgroundColor(vx::Color::rgb(0.35f, 0.55f, 0.8f));
  root.addSubview(photo);
  addShadows(*photo);

  auto header = Header::header();
  const char* headerIcons[] = {"icon_import_cam_g", "icon_import_photo_g", "icon_share_g",
                               "icon_info_g"};
  for (int i = 0; i < 4; i++) {
    auto b = Header::buttonWithIconName(headerIcons[i]);
    // Four columns of 80 points fill the 320 point width. Index 2 covers x 160 to 240, which is
    // where the test holds its touch.
    b->setFrame({80.0f * i, 0, 80, 54});
    header->addSubview(b);
  }
  auto footer = Footer::footer();
  const char* footerIcons[] = {"icon_crop_g", "icon_text_g", "icon_style_g", "icon_param_g"};
  const char* footerLabels[] = {"CROP", "WORDS", "STYLE", "FINETUNE"};
  // The reciprocal of the screen scale, 1 at scale 1 and 0.5 at scale 2, so that px points cover
  // one device pixel. The scale must therefore be set before this function runs.
  const float px = 1 / JtGui::mainScreenScale();
  for (int i = 0; i < 4; i++) {
    auto b = Footer::buttonWithIconName(footerIcons[i]);
    b->setTextLabel(JtGui::labelWithText(footerLabels[i], vx::Font::systemFontOfSize(10),
                                         vx::Color::white(0, 0.9f), px, vx::Color::white(1, 0.8f)));
    b->setTextLabelOffset({0, 18});
    b->setFrame({80.0f * i, 6, 80, 54});
    footer->addSubview(b);
  }
  root.addSubview(header);
  root.addSubview(footer);
}

// A panel with every button style, sliders and swatches.
std::shared_ptr<MenuView> buildControlsPanel() {
  // The top edge is 480 - 360 = 120, so the panel ends at the bottom of the screen. The frames
  // below are in the panel's own coordinates.
  auto panel = std::make_shared<MenuView>(vx::Rect{0, 480 - 360, 320, 360});
  auto title = MenuView::buttonWithStyle(0, "CROP");
  panel->addSubview(title);
  auto hsb = MenuView::buttonWithStyle(1, "HSB", {0, 0});
  // Neighbouring tabs overlap by 4 points. The next tab uses maxX() and not the width, because
  // this one no longer starts at the left edge.
  hsb->setFrame(hsb->frame().offsetBy(title->frame().w - 4, 0));
  hsb->setSelected(true);
  auto rgb = MenuView::buttonWithStyle(1, "RGB", {0, 0});
  rgb->setFrame(rgb->frame().offsetBy(hsb->frame().maxX() - 4, 0));
  // RGB goes in before HSB although it stands to its right: later subviews are drawn on top, so
  // the selected tab covers the shared 4 points.
  panel->addSubview(rgb);
  panel->addSubview(hsb);

  const char* crops[] = {"icon_crop_free_g", "icon_crop_1-1_g", "icon_crop_4-3_g",
                         "icon_crop_16-9_g"};
  for (int i = 0; i < 4; i++) {
    auto b = MenuView::buttonWithStyle(3, named(crops[i]));
    // The columns start at x 7, 85, 163 and 241, and the last ends at 312, leaving 8 points at the
    // right.
    b->setFrame({7.0f + 78 * i, 52, 71, 72});
    b->setSelected(i == 2);
    panel->addSubview(b);
  }
  const char* segments[] = {"Color", "Blur", "Image"};
  for (int i = 0; i < 3; i++) {
    // The three segments take the consecutive styles 5, 6 and 7. They touch without a gap at x 8,
    // 57 and 106 and end at 155, flush with the 147 point wide slider below.
    auto b = MenuView::buttonWithStyle(5 + i, segments[i]);
    b->setFrame({8.0f + 49 * i, 132, 49, 37});
    b->setSelected(i == 1);
    panel->addSubview(b);
  }
  auto render = MenuView::buttonWithStyle(4, "Re-Render");
  render->setFrame({165, 132, 147, 37});
  panel->addSubview(render);

  auto saturation = MenuView::sliderWithText("Saturation");
  saturation->setFrame({8, 178, 147, 36});
  saturation->setMaxValue(2.5f);
  saturation->setValue(1.26f);
  auto padding = MenuView::sliderWithText("Padding");
  padding->setFrame({165, 178, 147, 36});
  padding->setLabelFormatString("%.0f");
  padding->setMaxValue(4);
  padding->setValue(1);
  auto edge = MenuView::sliderWithText("Edge Threshold");
  edge->setFrame({8, 224, 304, 36});
  edge->setLabelFormatString("%.0f");
  // The range is set before the value here and on the other sliders, so the value is within it
  // when it arrives. 1000 lies 600 into a span of 1600, three eighths of the way along.
  edge->setMinValue(400);
  edge->setMaxValue(2000);
  edge->setValue(1000);
  for (const auto& s : {saturation, padding, edge}) panel->addSubview(s);

  // clang-format off
  struct Swatch {
    vx::Rect frame;
    JtColorHsb color;
    const char* caption;
  } swatches[] = {
      {{8, 270, 147, 36}, {0.58f, 0.7f, 0.35f}, "Background Color"},
      {{165, 270, 69, 36}, {0.08f, 0.9f, 0.2f}, "Shadows"},
      {{243, 270, 69, 36}, {0.13f, 0.25f, 1}, "Highlights"},
  };
  // clang-format on
  for (const Swatch& s : swatches) {
    auto swatch = JtGui::colorSelectorWithFrame(s.frame, s.color);
    // The view meant for the hex text carries the caption here, so it has to be unhidden
    // explicitly.
    swatch->rgbHexView()->setText(s.caption);
    swatch->rgbHexView()->setHidden(false);
    panel->addSubview(swatch);
  }
  // The colour picker's look: current colour and slots, and a slider with the knob.
  // clang-format off
  JtColorHsb slots[] = {
      {0.3f, 0.9f, 0.5f},
      {0, 0, 1},
      {0, 0, 0},
      {0, 1, 1},
      {0.333f, 1, 1},
  };
  // clang-format on
  for (int i = 0; i < 5; i++) {
    // Index 0 is the wide current colour. The others start at x 90, 136, 182 and 228, hence i - 1,
    // and end at 264, 10 points short of the picker slider.
    vx::Rect f = i == 0 ? vx::Rect{8, 316, 72, 36} : vx::Rect{90.0f + 46 * (i - 1), 316, 36, 36};
    panel->addSubview(JtGui::colorSelectorWithFrame(f, slots[i]));
  }
  auto picker = std::make_shared<JtSlider>(vx::Rect{274, 316, 38, 36});
  picker->overlay()->setImage(named("slider_overlay_x8y8"));
  picker->background()->setBackgroundColor(vx::Color::rgb(0.9f, 0.3f, 0.2f));
  picker->knob()->setImage(named("crop_knob"));
  picker->knob()->setContentMode(vx::ContentMode::Bottom);
  picker->setMaxValue(1);
  picker->setValue(0.5f);
  panel->addSubview(picker);
  return panel;
}

// The preset menu's look: two tabs and eight picture buttons, the first selected.
std::shared_ptr<MenuView> buildPresetPanel() {
  auto panel = std::make_shared<MenuView>(vx::Rect{0, 480 - 204, 320, 204});
  auto presets = MenuView::buttonWithStyle(1, "PRESET STYLES");
  presets->setSelected(true);
  auto custom = MenuView::buttonWithStyle(1, "CUSTOM STYLES");
  custom->setFrame(custom->frame().offsetBy(presets->frame().w - 5, 0));
  // The tabs overlap by 5 points, so the unselected one goes in first and the selected one is
  // drawn over it.
  panel->addSubview(custom);
  panel->addSubview(presets);
  const char* names[] = {"Classic Color", "Classic Gray", "Comic",   "Black Label",
                         "Howling",       "Prankzter",    "Romance", "Blocky"};
  for (int i = 0; i < 7; i++) {  // the eighth place shows a custom slot
    auto b = MenuView::buttonWithStyle(3, vx::ImageRef{}, {0, 0}, names[i], {0, 28});
    b->iconView()->setImage(named("preset_0" + std::to_string(i)));
    b->setIconViewOffset({0, -7});
    // Column i % 4 and row i / 4: index 5 lands at x 85, y 125. Index 7 would land at 237, 125,
    // the frame addCustomSlot() uses.
    b->setFrame({(i % 4) * 76.0f + 9, (i / 4) * 74.0f + 51, 74, 74});
    b->setSelected(i == 0);
    panel->addSubview(b);
  }
  return panel;
}

// A custom slot as the preset menu shows it when selected: tap again to edit.
void addCustomSlot(MenuView& panel) {
  auto b = MenuView::buttonWithStyle(3, vx::ImageRef{}, {0, 0}, "Custom 1", {0, 28});
  b->iconView()->setImage(named("custom"));
  b->setIconViewOffset({0, -7});
  // The mask is dereferenced below, so a missing image just leaves the extra view without a
  // picture.
  if (vx::ImageRef mask = named("icon_tap_to_edit_g"))
    b->extraSelectedView()->setImage(JtGui::iconWithAlphaMask(
        *mask, MenuView::iconColorForStyle(3), MenuView::iconShadowOffsetForStyle(3),
        MenuView::iconShadowColorForStyle(3)));
  b->setExtraSelectedViewOffset({0, -5});
  b->setFrame({237, 125, 74, 74});
  b->setSelected(true);
  panel.addSubview(b);
}

}  // namespace

// Builds three screens at each scale. Each block has its own harness, which is gone before the
// next one is made, so no views carry over from one screen to another.
TEST(WidgetScreenshots, HeaderFooterPanelsSlidersAndSwatches) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    // The scale comes first and the cache is emptied after it, because named() picks its file by
    // screen scale and an image cached in the first pass could otherwise turn up in the second.
    vx::Screen::setScale(scale);
    vx::clearImageCache();
    {
      vx::test::UIHarness ui(scale);
      buildMainScreen(ui.root());
      // A held button shows its highlight.
      ui.touchDown({200, 27});
      // Rendered between touch down and touch up, so the third header button is still pressed in
      // the picture.
      vx::ImageRef shot = ui.renderScreen();
      ui.touchUp({200, 27});
      // Fatal, because the checks below dereference the image.
      ASSERT_TRUE(shot);
      EXPECT_EQ(shot->pixelWidth(), int(320 * scale));
      EXPECT_EQ(shot->pixelHeight(), int(480 * scale));
      // Dark header, light footer.
      EXPECT_LT(vx::test::rgbAt(*shot, {4, 30}) & 0xFF, 0x60u);
      // The mask keeps one colour channel, the low byte. The limits are wide, below 96 for the
      // header and above 192 for the footer, so small design changes pass.
      EXPECT_GT(vx::test::rgbAt(*shot, {4, 470}) & 0xFF, 0xC0u);
      save(shot, "main_screen", scale);
    }
    {
      vx::test::UIHarness ui(scale);
      buildMainScreen(ui.root());
      auto panel = buildControlsPanel();
      panel->show();
      // Lets the opening animation run out, so the picture shows the panel in its final place.
      ui.advance(0.4);
      vx::ImageRef shot = ui.renderScreen();
      ASSERT_TRUE(shot);
      save(shot, "menu_controls", scale);
    }
    {
      vx::test::UIHarness ui(scale);
      buildMainScreen(ui.root());
      auto panel = buildPresetPanel();
      addCustomSlot(*panel);
      panel->show();
      ui.advance(0.4);
      vx::ImageRef shot = ui.renderScreen();
      ASSERT_TRUE(shot);
      save(shot, "menu_presets", scale);
    }
  }
}
