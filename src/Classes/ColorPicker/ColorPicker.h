// The slide-up panel in which one colour of a style is edited: the colour in a large swatch,
// five slots of favourite colours, and three sliders either for hue, saturation and brightness
// or for red, green and blue. Each slider's track shows where it leads with the other two
// channels held. Current colour, slots and tab are kept in the settings between launches; a
// damaged stored value reads as the first colours and stays stored until the colour changes.
#pragma once

#include <array>
#include <memory>

#include "Classes/MenuView/MenuView.h"
#include "JtGui/ColorSelector.h"
#include "JTCore/JtColorHsb.h"
#include "JtGui/JtSlider.h"

namespace vx {

class ColorPicker;

class ColorPickerDelegate {
 public:
  virtual ~ColorPickerDelegate() = default;
  // `drag` is true while a slider is being moved; the release reports once more without it.
  virtual void didChangeColor(ColorPicker* picker, JtColorHsb color, bool drag) = 0;
};

class ColorPicker : public MenuView {
 public:
  static constexpr const char* kActiveTabKey = "JtColorPicker_ActiveTab";
  static constexpr const char* kCurrentColorKey = "JtColorPicker_CurrentColor";
  static constexpr const char* kColorSlotsKey = "JtColorPicker_ColorSlots";
  static constexpr int kSlotCount = 5;

  // Builds the panel below the screen and reads the stored state; reports nothing.
  ColorPicker();
  ~ColorPicker() override;

  ColorPickerDelegate* delegate() const { return delegate_; }
  void setDelegate(ColorPickerDelegate* delegate) { delegate_ = delegate; }

  JtColorHsb currentColor() const { return cCurrentColor_->colorHsb(); }
  // Sets the colour being edited (stored and reported like any change).
  void setCurrentColor(JtColorHsb color) { cCurrentColor_->setColorHsb(color); }

  void setActiveTab(JtButton* tab);
  void listenToSliders(bool listen);
  void onHsbSliderChangedDrag(JtSlider* slider);
  void onHsbSliderChanged(JtSlider* slider);
  void onRgbSliderChangedDrag(JtSlider* slider);
  void onRgbSliderChanged(JtSlider* slider);
  void onColorSlot(ColorSelector* slot);
  void onColorSlotChangedColor(ColorSelector* slot);
  void currentColorChanged(ColorSelector* swatch);
  void updateSlidersFromCurrentColor();

  const std::shared_ptr<JtButton>& tabHsb() const { return tabHsb_; }
  const std::shared_ptr<JtButton>& tabRgb() const { return tabRgb_; }
  const std::shared_ptr<JtSlider>& sHue() const { return sHue_; }
  const std::shared_ptr<JtSlider>& sSaturation() const { return sSaturation_; }
  const std::shared_ptr<JtSlider>& sBrightness() const { return sBrightness_; }
  const std::shared_ptr<JtSlider>& sRed() const { return sRed_; }
  const std::shared_ptr<JtSlider>& sGreen() const { return sGreen_; }
  const std::shared_ptr<JtSlider>& sBlue() const { return sBlue_; }
  const std::shared_ptr<ColorSelector>& cCurrentColor() const { return cCurrentColor_; }
  const std::array<std::shared_ptr<ColorSelector>, kSlotCount>& colorSlots() const {
    return colorSlots_;
  }

 private:
  std::shared_ptr<JtSlider> createSliderWithFrame(vx::Rect frame);
  void readStoredState();
  void showTab(bool rgb);
  void hsbSliderChanged(bool drag);
  void rgbSliderChanged(bool drag);
  void setColorFromSliders(JtColorHsb color, bool drag);

  std::shared_ptr<JtButton> tabHsb_, tabRgb_;
  std::shared_ptr<JtSlider> sHue_, sSaturation_, sBrightness_, sRed_, sGreen_, sBlue_;
  std::shared_ptr<ColorSelector> cCurrentColor_;
  std::array<std::shared_ptr<ColorSelector>, kSlotCount> colorSlots_;
  ColorPickerDelegate* delegate_ = nullptr;
  bool dragging_ = false;
};

}  // namespace vx
