// Geometry records of the platform layer: points and sizes as floats, y growing downwards.
#pragma once

#include <cmath>

namespace vx {

struct Point {
  float x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  float w = 0, h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  static Rect make(Point origin, Size size) { return {origin.x, origin.y, size.w, size.h}; }
  Point origin() const { return {x, y}; }
  Size size() const { return {w, h}; }
  float minX() const { return x; }
  float minY() const { return y; }
  float maxX() const { return x + w; }
  float maxY() const { return y + h; }
  float midX() const { return x + w * 0.5f; }
  float midY() const { return y + h * 0.5f; }
  Point center() const { return {midX(), midY()}; }
  bool isEmpty() const { return !(w > 0 && h > 0); }
  bool contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Rect offsetBy(float dx, float dy) const { return {x + dx, y + dy, w, h}; }
  Rect insetBy(float dx, float dy) const { return {x + dx, y + dy, w - 2 * dx, h - 2 * dy}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A float in pixels to an int as a C cast truncates it, but defined for every input: NaN gives
// 0 and values beyond +/-2^29 are clamped, so sums and differences of two stay in range.
inline int clampToInt(double v) {
  if (!(v == v)) return 0;
  constexpr double kLimit = 536870912.0;
  if (v > kLimit) return static_cast<int>(kLimit);
  if (v < -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(v);
}

struct EdgeInsets {
  float top = 0, left = 0, bottom = 0, right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

}  // namespace vx
