// The preset menu's edit panel: the background (a solid colour, or the blurred photo with its
// own colour adjustment) and the foreground (the words' colour adjustment, the padding between
// words and the fonts) of the current preset. Every finished edit is written into the preset
// at once and reported; colours are picked in the colour picker, fonts in the font picker.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/ColorPicker/ColorPicker.h"
#include "Classes/Presets/PresetEditMenu.h"
#include "JTStamper/JTStamper.h"
#include "JtGui/ColorSelector.h"
#include "JtGui/JtSlider.h"

namespace vx {

class FontPickerController;
class NavigationController;
class VerbaluxPreset;

class StyleMenu : public PresetEditMenu, public ColorPickerDelegate {
 public:
  static constexpr vx::Rect kFrame{0, 480, 320, 194};

  StyleMenu();
  ~StyleMenu() override;

  void updateGuiFromPreset() override;
  void setActiveTab(JtButton* tab);

  void onBgMode(JtButton* sender);
  void onBgChanged(vx::Control* sender);
  void onFgChanged(vx::Control* sender);
  void onShowColorPicker(ColorSelector* sender);
  void onSelectFonts(JtButton* sender);
  void onCloseFontPicker();
  void didChangeColor(ColorPicker* picker, JtColorHsb color, bool drag) override;

  const std::shared_ptr<JtButton>& tabBg() const { return tabBg_; }
  const std::shared_ptr<JtButton>& tabFg() const { return tabFg_; }
  const std::shared_ptr<JtButton>& bBgModeColor() const { return bBgModeColor_; }
  const std::shared_ptr<JtButton>& bBgModeBlur() const { return bBgModeBlur_; }
  const std::shared_ptr<JtButton>& bFgFonts() const { return bFgFonts_; }
  const std::shared_ptr<ColorSelector>& cBgColor() const { return cBgColor_; }
  const std::shared_ptr<ColorSelector>& cBgShadows() const { return cBgShadows_; }
  const std::shared_ptr<ColorSelector>& cBgHighlights() const { return cBgHighlights_; }
  const std::shared_ptr<ColorSelector>& cFgShadows() const { return cFgShadows_; }
  const std::shared_ptr<ColorSelector>& cFgHighlights() const { return cFgHighlights_; }
  const std::shared_ptr<JtSlider>& sBgSaturation() const { return sBgSaturation_; }
  const std::shared_ptr<JtSlider>& sBgBrightness() const { return sBgBrightness_; }
  const std::shared_ptr<JtSlider>& sBgContrast() const { return sBgContrast_; }
  const std::shared_ptr<JtSlider>& sBgBlur() const { return sBgBlur_; }
  const std::shared_ptr<JtSlider>& sFgSaturation() const { return sFgSaturation_; }
  const std::shared_ptr<JtSlider>& sFgBrightness() const { return sFgBrightness_; }
  const std::shared_ptr<JtSlider>& sFgContrast() const { return sFgContrast_; }
  const std::shared_ptr<JtSlider>& sFgPadding() const { return sFgPadding_; }
  // The swatch the open colour picker edits, and the pickers while they are open.
  ColorSelector* currentColorSelector() const { return currentColorSelector_; }
  const std::shared_ptr<ColorPicker>& colorPicker() const { return colorPicker_; }
  const std::shared_ptr<vx::FontPickerController>& fontPicker() const { return fontPicker_; }

 private:
  std::shared_ptr<JtButton> makeTab(const std::string& text);
  std::shared_ptr<ColorSelector> makeSwatch(vx::Rect frame, JtColorHsb color,
                                            const std::string& caption);
  std::shared_ptr<JtSlider> makeSlider(const std::string& text, vx::Rect frame, float min,
                                       float max);
  void listenToSwatches(bool listen);
  void showControlsForMode(int32_t bgMode);
  vx::VerbaluxPreset* preset() const;
  // The background controls shown only for the blurred photo, and all foreground controls.
  std::vector<vx::View*> blurModeControls() const;
  std::vector<vx::View*> foregroundControls() const;

  std::shared_ptr<JtButton> tabBg_, tabFg_, bBgModeColor_, bBgModeBlur_, bFgFonts_;
  std::shared_ptr<ColorSelector> cBgColor_, cBgShadows_, cBgHighlights_, cFgShadows_,
      cFgHighlights_;
  std::shared_ptr<JtSlider> sBgSaturation_, sBgBrightness_, sBgContrast_, sBgBlur_, sFgSaturation_,
      sFgBrightness_, sFgContrast_, sFgPadding_;
  ColorSelector* currentColorSelector_ = nullptr;
  std::shared_ptr<ColorPicker> colorPicker_;
  std::shared_ptr<vx::FontPickerController> fontPicker_;
  std::shared_ptr<vx::NavigationController> fontPickerScreen_;
};

}  // namespace vx
