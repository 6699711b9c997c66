/*
 * Snaps rectangle origins to device pixels and fits sizes into bounds by aspect ratio. The
 * centring functions turn a middle point and an offset into an origin and hand it to
 * CGRectMovePixelAligned with an explicit scale, where the snapping itself is done. Overloads
 * without a scale read the screen's at the time of the call and keep nothing. The fitting pair
 * does not use the scale.
 */
#include "Extensions/GeometryHelpers.h"

#include <cmath>

#include "Platform/UI/Screen.h"

namespace vx {

static float jtMainScreenScale() { return vx::Screen::scale(); }

vx::Rect CGRectMovePixelAligned(float x, float y, float width, float height, float scale) {
  // At scale 2, x = 10.3 becomes round(20.6) / 2 = 10.5. The scale must not be zero.
  return {std::round(x * scale) / scale, std::round(y * scale) / scale, width, height};
}

vx::Rect CGRectMovePixelAligned(float x, float y, float width, float height) {
  return CGRectMovePixelAligned(x, y, width, height, jtMainScreenScale());
}

vx::Rect CGRectMoveWHToCenterPixelAligned(vx::Rect rect, float width, float height,
                                          vx::Point offset, float scale) {
  float x = rect.midX() - width * 0.5f + offset.x;
  float y = rect.midY() - height * 0.5f + offset.y;
  return CGRectMovePixelAligned(x, y, width, height, scale);
}

vx::Rect CGRectMoveWHToCenterPixelAligned(vx::Rect rect, float width, float height,
                                          vx::Point offset) {
  return CGRectMoveWHToCenterPixelAligned(rect, width, height, offset, jtMainScreenScale());
}

vx::Rect CGRectMoveSizeToCenterPixelAligned(vx::Rect rect, vx::Size size, vx::Point offset,
                                            float scale) {
  return CGRectMoveWHToCenterPixelAligned(rect, size.w, size.h, offset, scale);
}

vx::Rect CGRectMoveSizeToCenterPixelAligned(vx::Rect rect, vx::Size size, vx::Point offset) {
  return CGRectMoveWHToCenterPixelAligned(rect, size.w, size.h, offset, jtMainScreenScale());
}

vx::Size CGSizeFitInside(vx::Size size, vx::Size bounds) {
  float aspect = size.w / size.h;
  // 200 x 100 in 100 x 100 is limited by the width and gives 100 x 50.
  if (aspect >= bounds.w / bounds.h) return {bounds.w, bounds.w / aspect};
  return {aspect * bounds.h, bounds.h};
}

vx::Rect CGRectFitInsideCentered(vx::Size size, vx::Rect rect) {
  vx::Size fit = CGSizeFitInside(size, rect.size());
  // The cast truncates, so adding a half rounds values from zero up to the nearest whole point.
  auto whole = [](float v) { return static_cast<float>(static_cast<int>(v + 0.5f)); };
  return {whole(rect.x + (rect.w - fit.w) * 0.5f), whole(rect.y + (rect.h - fit.h) * 0.5f),
          whole(fit.w), whole(fit.h)};
}

vx::Rect CGRectPixelAlignOrigin(float x, float y, float width, float height) {
  return CGRectMovePixelAligned(x, y, width, height, jtMainScreenScale());
}

}  // namespace vx
