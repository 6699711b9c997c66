// The style editing screens as a user sees them, written as PNG files when VERBALUX_SCREENSHOTS
// names a folder. Without it the screens are still built, rendered and checked for the pixels
// that show they are really drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/ColorPicker/ColorPicker.h"
#include "Classes/FontPicker/FontPickerController.h"
#include "Classes/Presets/PresetMenu.h"
#include "Classes/Presets/ScratchSettings.h"
#include "Classes/Style/StyleMenu.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

void save(const vx::ImageRef& shot, const std::string& name) {
  const char* dir = std::getenv("VERBALUX_SCREENSHOTS");
  if (!dir || !*dir || !shot) return;
  const std::string path = std::string(dir) + "/" + name + "@2x.png";
  std::string error;
  EXPECT_TRUE(vx::writePNGFile(*shot, path, &error)) << path << ": " << error;
}

class StyleScreenshots : public vx::testing::ScratchSettingsTest {
 protected:
  void SetUp() override {
    ScratchSettingsTest::SetUp();
    vx::Screen::setScale(2);
    vx::clearImageCache();
    ui_ = std::make_unique<vx::test::UIHarness>(2);
    ui_->root().setBackgroundPatternImage(vx::imageNamed("bg"));
    presets_ = std::make_shared<PresetMenu>();
    style_ = std::make_shared<StyleMenu>();
    presets_->setPresetEditMenu(style_);
    presets_->show();
    settle();
  }
  void TearDown() override {
    presets_.reset();
    style_.reset();
    ui_.reset();
    ScratchSettingsTest::TearDown();
  }
  void settle() {
    ui_->advance(0.5);
    ui_->runUntilIdle();
  }
  // Opens the style menu on custom slot 1 as a user does: select it, tap it again.
  void openStyleMenu() {
    ui_->tapView(*presets_->tabCustom());
    ui_->tapView(*presets_->customPresetButtons()[1]);
    ui_->tapView(*presets_->customPresetButtons()[1]);
    settle();
  }
  uint32_t rgbAt(const vx::Image& shot, const vx::View& v, vx::Point inView) {
    return vx::test::rgbAt(shot, v.convertPointTo(inView, nullptr));
  }

  std::unique_ptr<vx::test::UIHarness> ui_;
  std::shared_ptr<PresetMenu> presets_;
  std::shared_ptr<StyleMenu> style_;
};

TEST_F(StyleScreenshots, PresetMenu) {
  vx::ImageRef shot = ui_->renderScreen();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->pixelWidth(), 640);
  // The panel is up and its first button, the current preset, differs from the second.
  EXPECT_EQ(presets_->frame().y, 480 - 204);
  JtButton& first = *presets_->presetButtons()[0];
  JtButton& second = *presets_->presetButtons()[1];
  EXPECT_NE(rgbAt(*shot, first, {4, 37}), rgbAt(*shot, second, {4, 37}));
  save(shot, "preset_menu");
}

TEST_F(StyleScreenshots, StyleMenu) {
  openStyleMenu();
  ui_->tapView(*style_->tabBg());
  ui_->tapView(*style_->bBgModeBlur());
  vx::ImageRef shot = ui_->renderScreen();
  ASSERT_TRUE(shot);
  EXPECT_EQ(style_->frame().y, 480 - 194);
  // The highlight swatch shows its colour in the middle of its patch.
  const uint32_t highlights = JtColorHsbToRgb(style_->cBgHighlights()->colorHsb());
  const uint32_t shown = rgbAt(*shot, *style_->cBgHighlights(), {34, 30});
  EXPECT_NEAR(int(shown >> 16), int(highlights >> 16), 40);
  save(shot, "style_menu");
}

TEST_F(StyleScreenshots, ColorPicker) {
  openStyleMenu();
  ui_->tapView(*style_->cFgShadows());
  settle();
  ColorPicker& picker = *style_->colorPicker();
  ui_->tapView(*picker.colorSlots()[2]);  // red
  vx::ImageRef shot = ui_->renderScreen();
  ASSERT_TRUE(shot);
  // The saturation track runs from white to red.
  const JtSlider& s = *picker.sSaturation();
  const uint32_t left = rgbAt(*shot, s, {6, 18}),
                 right = rgbAt(*shot, s, {s.bounds().w * 0.9f, 18});
  EXPECT_GT(left & 0xFF, 0xC0u);
  EXPECT_LT(right & 0xFF, 0x40u);
  EXPECT_GT(right >> 16, 0xC0u);
  save(shot, "color_picker");
}

TEST_F(StyleScreenshots, FontPicker) {
  openStyleMenu();
  ui_->tapView(*style_->bFgFonts());
  settle();
  ASSERT_TRUE(style_->fontPicker());
  vx::ImageRef shot = ui_->renderScreen();
  ASSERT_TRUE(shot);
  // The black bar on top, and a light row below the header.
  EXPECT_LT(vx::test::rgbAt(*shot, {160, 40}) & 0xFF, 0x50u);
  vx::TableViewCell* row = style_->fontPicker()->tableView()->cellForRowAtIndexPath({0, 1});
  ASSERT_TRUE(row);
  EXPECT_GT(rgbAt(*shot, *row, {row->bounds().w - 60, 22}) & 0xFF, 0xC0u);
  save(shot, "font_picker");
}

}  // namespace
