/*
 * Lays out three sliders and a button on a panel, fills the sliders from the user settings and
 * turns their positions into the integers the engine takes. Stored values pass through storedValue
 * into the sliders during construction. From then on the sliders hold the working values, and both
 * saveStateToDisk and the stamper functions read them from there, so a moved slider is not
 * persisted until saveStateToDisk runs.
 */
#include "Classes/Finetune/FinetuneMenu.h"

#include "Classes/AppSettings.h"

namespace vx {

FinetuneMenu::FinetuneMenu() : FinetuneMenu(UserDefaults::standard()) {}

FinetuneMenu::FinetuneMenu(UserDefaults& defaults) : MenuView(kFrame), defaults_(defaults) {
  addSubview(buttonWithStyle(0, "FINETUNE"));
  bRender_ = buttonWithStyle(4, "Re-Render");
  bRender_->setFrame({165, 56, 147, 36});
  addSubview(bRender_);
  sEdgeMode_ = makeSlider("Edge", {8, 56, 147, 36}, 0, 2);
  sEdge_ = makeSlider("Edge Threshold", {8, 102, 304, 36}, 400, 2000);
  sTolerance_ = makeSlider("Color Tolerance", {8, 148, 304, 36}, 1, 100);
  // makeSlider has set each range by now, so the stored value arrives at a slider whose limits are
  // already known.
  sEdgeMode_->setValue(storedValue(kFinetuneEdgeModeKey, kFinetuneDefaultEdgeMode));
  sEdge_->setValue(storedValue(kFinetuneEdgeKey, kFinetuneDefaultEdge));
  sTolerance_->setValue(storedValue(kFinetuneToleranceKey, kFinetuneDefaultTolerance));
}

FinetuneMenu::~FinetuneMenu() = default;

std::shared_ptr<JtSlider> FinetuneMenu::makeSlider(const char* text, Rect frame, float min,
                                                   float max) {
  auto slider = sliderWithText(text);
  slider->setFrame(frame);
  slider->setLabelFormatString("%.0f");
  slider->setMinValue(min);
  slider->setMaxValue(max);
  addSubview(slider);
  return slider;
}

// A value of another type (a hand-edited or damaged settings file) counts as absent.
float FinetuneMenu::storedValue(const char* key, float fallback) const {
  const Value stored = defaults_.objectForKey(key);
  return stored.isNumber() ? defaults_.floatForKey(key) : fallback;
}

bool FinetuneMenu::saveStateToDisk() {
  // Saves the untruncated position: a slider at 1.7 comes back at 1.7, although the engine was
  // given 1.
  defaults_.setObject(kFinetuneEdgeModeKey, Value(static_cast<double>(sEdgeMode_->value())));
  defaults_.setObject(kFinetuneEdgeKey, Value(static_cast<double>(sEdge_->value())));
  defaults_.setObject(kFinetuneToleranceKey, Value(static_cast<double>(sTolerance_->value())));
  return defaults_.synchronize();
}

std::uint8_t FinetuneMenu::edgeMode() const {
  // The cast drops the fraction, so 1.9 gives mode 1, and mode 2 needs the slider at its upper
  // end.
  return static_cast<std::uint8_t>(sEdgeMode_->value());
}

std::int32_t FinetuneMenu::edgeThreshold() const {
  return static_cast<std::int32_t>(sEdge_->value());
}

std::int32_t FinetuneMenu::grayDiffTolerance() const {
  return static_cast<std::int32_t>(sTolerance_->value());
}

void FinetuneMenu::applyToStamper(JTStamper* stamper) const {
  JTStamperSetEdgeThreshold(stamper, edgeThreshold());
  JTStamperSetGrayDiffTolerance(stamper, grayDiffTolerance());
  JTStamperSetEdgeMode(stamper, edgeMode());
}

bool FinetuneMenu::applySliderToStamper(const Control* slider, JTStamper* stamper) const {
  // Sliders are told apart by address, not by value or label. On false the stamper has not been
  // touched.
  if (slider == sEdgeMode_.get()) {
    JTStamperSetEdgeMode(stamper, edgeMode());
  } else if (slider == sEdge_.get()) {
    JTStamperSetEdgeThreshold(stamper, edgeThreshold());
  } else if (slider == sTolerance_.get()) {
    JTStamperSetGrayDiffTolerance(stamper, grayDiffTolerance());
  } else {
    return false;
  }
  return true;
}

}  // namespace vx
