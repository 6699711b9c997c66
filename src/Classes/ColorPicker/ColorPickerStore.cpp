/*
 * Converts colours to settings values and back, checking every component on reading so that
 * damaged settings cannot yield a colour out of range.
 */
#include "Classes/ColorPicker/ColorPickerStore.h"

#include <cmath>

namespace vx {

namespace {

std::optional<float> component(const Value::Dictionary& d, const char* key) {
  const auto it = d.find(key);
  // Integers are accepted too, so a component stored as a whole 1 or 0 still reads.
  if (it == d.end() || !(it->second.isInteger() || it->second.isFloat())) return std::nullopt;
  const double v = it->second.toDouble();
  if (!(v >= 0 && v <= 1)) return std::nullopt;  // also refuses NaN
  return static_cast<float>(v);
}

}  // namespace

Value ColorPickerStoreValue(JtColorHsb color) {
  return Value::Dictionary{{"hue", Value(double(color.hue))},
                           {"saturation", Value(double(color.saturation))},
                           {"brightness", Value(double(color.brightness))}};
}

std::optional<JtColorHsb> ColorPickerStoreColor(const Value& value) {
  if (!value.isDictionary()) return std::nullopt;
  const Value::Dictionary& d = value.dictionary();
  const auto h = component(d, "hue"), s = component(d, "saturation"),
             b = component(d, "brightness");
  // One bad component refuses the whole colour: saturation 1.2 gives none, even with a valid hue
  // and brightness.
  if (!h || !s || !b) return std::nullopt;
  return JtColorHsb{*h, *s, *b};
}

}  // namespace vx
