/*
 * Turns horizontal touches into a value and draws that value as a bar, a knob and a printed label.
 * A touch's x goes through valueForLocationX into setValue, which rounds and limits it, stores it,
 * moves the parts and notifies listeners. The limit setters and accessibilityAdjust take the same
 * path, so they notify too. layoutSubviews rebuilds the geometry from the stored value whenever
 * the bounds change.
 */
#include "JtGui/JtSlider.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vx {

namespace {

// Values this close to an end count as the end, so rounding noise cannot leave a sliver.
constexpr float kEndTolerance = 1.0f / 8388608.0f;  // 2^-23

// Drops the fraction, so 31.5 becomes 31 and image parts get whole-point sizes.
float whole(float v) { return static_cast<float>(static_cast<int>(v)); }

}  // namespace

JtSlider::JtSlider() { build(); }

JtSlider::JtSlider(vx::Rect frame) : vx::Control(frame) { build(); }

void JtSlider::build() {
  setClipsToBounds(true);
  background_ = std::make_shared<vx::ImageView>();
  bar_ = std::make_shared<vx::ImageView>();
  knob_ = std::make_shared<vx::ImageView>();
  overlay_ = std::make_shared<vx::ImageView>();
  overlay_->setContentStretch({0.5f, 0.5f, 0, 0});
  icon_ = std::make_shared<vx::ImageView>();
  // The order of this list is the stacking order, the track at the bottom and the icon on top. The
  // parts ignore touches so that the slider itself tracks them.
  for (const auto& part : {background_, bar_, knob_, overlay_, icon_}) {
    part->setUserInteractionEnabled(false);
    addSubview(part);
  }
}

std::shared_ptr<JtSlider> JtSlider::sliderWithIcon(vx::ImageRef icon, vx::Point iconOffset,
                                                   std::shared_ptr<vx::Label> valueLabel,
                                                   vx::Point valueLabelOffset,
                                                   vx::Color backgroundColor, vx::Color barColor,
                                                   vx::ImageRef overlayImage) {
  auto slider = std::make_shared<JtSlider>();
  slider->setIconOffset(iconOffset);
  slider->setLabelOffset(valueLabelOffset);
  slider->background()->setBackgroundColor(backgroundColor);
  slider->bar()->setBackgroundColor(barColor);
  slider->overlay()->setImage(std::move(overlayImage));
  if (valueLabel) slider->setValueLabel(std::move(valueLabel));
  slider->icon()->setImage(icon);
  if (icon) {
    vx::Size s = icon->size();
    slider->icon()->setFrame({0, 0, s.w, s.h});
  }
  // Setting the value to itself prints it into the label; the frame is still empty, so the bar
  // gets its real width at layout.
  slider->setValue(slider->value());
  return slider;
}

void JtSlider::setValueLabel(std::shared_ptr<vx::Label> label) {
  // A label that has since moved to another view is left there.
  if (valueLabel_ && valueLabel_->superview() == this) valueLabel_->removeFromSuperview();
  valueLabel_ = std::move(label);
  if (!valueLabel_) return;
  valueLabel_->setTextAlignment(vx::TextAlignment::Right);
  valueLabel_->setUserInteractionEnabled(false);
  addSubview(valueLabel_);
  setNeedsLayout();
}

void JtSlider::setIconOffset(vx::Point offset) {
  iconOffset_ = offset;
  setNeedsLayout();
}

void JtSlider::setLabelOffset(vx::Point offset) {
  labelOffset_ = offset;
  setNeedsLayout();
}

// The format must take one double, and its text must begin with the number because setValue reads
// it back with strtof.
std::string JtSlider::format(float value) const {
  char text[64];
  std::snprintf(text, sizeof text, labelFormatString_.c_str(), static_cast<double>(value));
  return text;
}

void JtSlider::setValue(float value, bool /*animated*/) {
  // The printed value is the value: round through the format.
  float v = std::strtof(format(value).c_str(), nullptr);
  // The limits are applied after the rounding and so have the last word: with "%.0f" and a maximum
  // of 2.6, 2.6 prints as 3 and is set back to 2.6.
  if (v - kEndTolerance < minValue_) {
    v = minValue_;
  } else if (v + kEndTolerance > maxValue_) {
    v = maxValue_;
  }
  value_ = v;

  float d = maxValue_ - minValue_;
  if (!(d > 0)) d = 1;
  const vx::Size size = bounds().size();
  bar_->setFrame({1, 1, (size.w - 2) * (value_ - minValue_) / d, size.h - 2});
  // The knob travels with the value at once, not only at the next layout.
  placeKnob(locationXForValue(value_));
  if (valueLabel_) valueLabel_->setText(format(value_));
  // Sent last, so a handler sees the new value and label, and sent even when the value is
  // unchanged.
  sendActionsForControlEvents(vx::ControlEvent::ValueChanged);
}

void JtSlider::setMinValue(float minValue) {
  minValue_ = minValue;
  // The other limit is dragged along so the range is never inverted: 0..100 with a new minimum of
  // 120 becomes 120..120.
  if (maxValue_ < minValue_) maxValue_ = minValue_;
  setValue(value_);
}

void JtSlider::setMaxValue(float maxValue) {
  maxValue_ = maxValue;
  if (minValue_ > maxValue_) minValue_ = maxValue_;
  setValue(value_);
}

// Maps the range onto the width inside a one-point border: at width 202, 0..100 runs from x = 1 to
// 201 and 50 lies at 101.
float JtSlider::locationXForValue(float value) const {
  if (value < minValue_) value = minValue_;
  if (value > maxValue_) value = maxValue_;
  // A single-point range puts every value at the left edge rather than dividing by zero.
  float d = maxValue_ - minValue_;
  if (!(d > 0)) d = 1;
  return (value - minValue_) * (bounds().w - 2) / d + 1;
}

// The inverse mapping. Without limit it runs past the ends: at width 202 and range 0..100, x = -19
// gives -10.
float JtSlider::valueForLocationX(float x, bool limit) const {
  float v = (x - 1) * (maxValue_ - minValue_) / (bounds().w - 2) + minValue_;
  if (limit) {
    if (v < minValue_) v = minValue_;
    if (v > maxValue_) v = maxValue_;
  }
  return v;
}

std::optional<vx::AccessibilityRange> JtSlider::accessibilityRange() const {
  float step = (maxValue_ - minValue_) / 100;
  return vx::AccessibilityRange{value_, minValue_, maxValue_, step > 0 ? step : 1};
}

bool JtSlider::accessibilityAdjust(float steps) {
  if (!isEnabled() || !(maxValue_ > minValue_)) return false;
  float before = value_;
  setValue(value_ + steps * accessibilityRange()->step, false);
  // False at an end of the range, and also when the format rounds the step away: in 0..0.1 with
  // "%.2f", 0.05 plus 0.001 is 0.05 again.
  return value_ != before;
}

bool JtSlider::beginTracking(const vx::Touch& touch, const vx::Event& event) {
  // The value jumps to the finger at once; no limit is needed here because setValue applies it.
  setValue(valueForLocationX(touch.locationIn(this).x, false), false);
  return vx::Control::beginTracking(touch, event);
}

bool JtSlider::continueTracking(const vx::Touch& touch, const vx::Event& event) {
  setValue(valueForLocationX(touch.locationIn(this).x, false), false);
  return vx::Control::continueTracking(touch, event);
}

void JtSlider::placeKnob(float x) {
  if (!knob_->image()) return;
  float kw = whole(knob_->image()->size().w);
  knob_->setFrame({x - kw * 0.5f, 1, kw, bounds().h - 2});
}

void JtSlider::layoutSubviews() {
  const float w = bounds().w, h = bounds().h;
  overlay_->setFrame(bounds());
  background_->setFrame({1, 1, w - 1, h - 2});
  const float x = locationXForValue(value_);
  bar_->setFrame({1, 1, x - 1, h - 2});
  placeKnob(x);
  if (icon_->image()) {
    vx::Size s = icon_->image()->size();
    float iw = whole(s.w), ih = whole(s.h);
    icon_->setFrame({iconOffset_.x, std::round(h * 0.5f - ih * 0.5f) + iconOffset_.y, iw, ih});
  }
  if (valueLabel_) {
    // The label takes half the width and its x offset counts inwards from the right edge: at width
    // 320 and offset 10 it spans 150 to 310.
    float lw = whole(w * 0.5f);
    float lh = whole(valueLabel_->frame().h);
    valueLabel_->setFrame(
        {w - lw - labelOffset_.x, std::round(h * 0.5f - lh * 0.5f) + labelOffset_.y, lw, lh});
  }
}

}  // namespace vx
