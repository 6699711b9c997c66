// The horizontal value slider of the menus: a flat bar filling from the left edge up to the
// value, over a track, under a stretchable overlay, with a caption icon at the left, the value
// printed at the right and an optional knob.
//
// The value is always rounded to what the format prints and kept in min..max. Every setting of
// the value, by a finger or by the program, sends value-changed; a client that sets values
// itself while listening must detach first. Lifting the finger changes nothing, so clients that
// want the final value listen for touch-up and cancel.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Control.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace vx {

class JtSlider : public vx::Control {
 public:
  JtSlider();
  explicit JtSlider(vx::Rect frame);

  // A slider with an empty frame: offsets, track and bar colours and overlay set; `valueLabel`
  // (right-aligned) and the icon image put in; value set once so bar and label are drawn.
  static std::shared_ptr<JtSlider> sliderWithIcon(vx::ImageRef icon, vx::Point iconOffset,
                                                  std::shared_ptr<vx::Label> valueLabel,
                                                  vx::Point valueLabelOffset,
                                                  vx::Color backgroundColor, vx::Color barColor,
                                                  vx::ImageRef overlayImage);

  float value() const { return value_; }
  void setValue(float value) { setValue(value, false); }
  // `animated` is accepted for callers' sake; the bar moves at once.
  void setValue(float value, bool animated);
  float minValue() const { return minValue_; }
  void setMinValue(float minValue);
  float maxValue() const { return maxValue_; }
  void setMaxValue(float maxValue);
  const std::string& labelFormatString() const { return labelFormatString_; }
  void setLabelFormatString(std::string format) { labelFormatString_ = std::move(format); }

  float locationXForValue(float value) const;
  float valueForLocationX(float x, bool limit) const;

  const std::shared_ptr<vx::ImageView>& background() const { return background_; }
  const std::shared_ptr<vx::ImageView>& bar() const { return bar_; }
  const std::shared_ptr<vx::ImageView>& knob() const { return knob_; }
  const std::shared_ptr<vx::ImageView>& overlay() const { return overlay_; }
  const std::shared_ptr<vx::ImageView>& icon() const { return icon_; }
  const std::shared_ptr<vx::Label>& valueLabel() const { return valueLabel_; }
  // Takes the label as the printed value (right-aligned) and adds it on top.
  void setValueLabel(std::shared_ptr<vx::Label> label);

  vx::Point iconOffset() const { return iconOffset_; }
  void setIconOffset(vx::Point offset);
  vx::Point labelOffset() const { return labelOffset_; }
  void setLabelOffset(vx::Point offset);

  void layoutSubviews() override;

  // Keyboard and screen readers: the printed value, the range in steps of a hundredth.
  std::string accessibilityValue() const override { return format(value_); }
  std::optional<vx::AccessibilityRange> accessibilityRange() const override;
  bool accessibilityAdjust(float steps) override;

 protected:
  bool beginTracking(const vx::Touch& touch, const vx::Event& event) override;
  bool continueTracking(const vx::Touch& touch, const vx::Event& event) override;

 private:
  void build();
  std::string format(float value) const;
  // The knob, when it has an image, centred on x.
  void placeKnob(float x);

  float value_ = 50;
  float minValue_ = 0;
  float maxValue_ = 100;
  std::string labelFormatString_ = "%.2f";
  std::shared_ptr<vx::ImageView> background_, bar_, knob_, overlay_, icon_;
  std::shared_ptr<vx::Label> valueLabel_;
  vx::Point iconOffset_, labelOffset_;
};

}  // namespace vx
