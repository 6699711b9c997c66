// The platform colour: red, green, blue and alpha as floats 0..1, not premultiplied.
#pragma once

#include <cmath>
#include <cstdint>

namespace vx {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
  static constexpr Color white(float w = 1, float a = 1) { return {w, w, w, a}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // From a packed 0x00RRGGBB colour.
  static constexpr Color fromPacked(std::uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
  }
  // 0x00RRGGBB, components rounded to 8 bits and clamped.
  std::uint32_t packed() const { return (c8(r) << 16) | (c8(g) << 8) | c8(b); }
  // 0xAARRGGBB.
  std::uint32_t argb() const { return (c8(a) << 24) | packed(); }
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

  friend bool operator==(const Color&, const Color&) = default;

 private:
  static std::uint32_t c8(float v) {
    float c = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint32_t>(std::lround(c * 255.0f));
  }
};

}  // namespace vx
