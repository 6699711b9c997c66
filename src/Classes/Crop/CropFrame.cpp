#include "Classes/Crop/CropFrame.h"

#include <cmath>

#include "JTCore/JTCheck.h"

namespace vx {

namespace {

// One axis of a dragged corner: the moving coordinate, the fixed corner's coordinate, the side
// (+1 or -1) the moving one lies on, and the axis' far edge (the near edge is 0).
struct Axis {
  float& mov;
  float fixed;
  float side;
  float edge;

  float length() const { return side * (mov - fixed); }
  void place(float length) { mov = fixed + side * length; }
  bool outside() const { return mov < 0.0f || mov > edge; }
};

// The edge clamp, then the minimum size, which wins where the two disagree.
float clampDelta(const Axis& a, float d, float m) {
  if (a.mov + d < 0.0f) {
    d = 0.0f - a.mov;
  } else if (a.mov + d > a.edge) {
    d = a.edge - a.mov;
  }
  if (a.side * (a.mov + d - a.fixed) < m) d = a.fixed + a.side * m - a.mov;
  return d;
}

// The whole frame shifted by d along one axis, stopping at either edge with its size kept.
float shiftInside(float lo, float hi, float d, float edge) {
  if (lo + d < 0.0f) return 0.0f;
  if (hi + d > edge) return edge - (hi - lo);
  return lo + d;
}

// A ratio drag: the leading axis moves by d and the other follows so that width / height stays
// R; leaving the photo hands the lead to the other axis, and the follower never gets shorter
// than m. The horizontal and vertical leads mirror each other, R turning into 1 / R; the
// products and quotients are kept as they are so both round alike.
void followRatio(Axis lead, Axis other, float d, float R, bool leadIsWidth, float m) {
  auto otherFor = [&](float a) { return leadIsWidth ? a / R : R * a; };
  auto leadFor = [&](float b) { return leadIsWidth ? R * b : b / R; };
  lead.mov += d;
  float b = otherFor(lead.length());
  other.place(b);
  if (other.outside()) {
    other.mov = other.mov < 0.0f ? 0.0f : other.edge;
    b = other.length();
    lead.place(leadFor(b));
  }
  if (b < m) {
    b = m;
    lead.place(leadFor(m));
    other.place(b);
  }
}

}  // namespace

CropFrame::CropFrame(Size bounds) : bounds_(bounds) {
  setCropMode(kCropModeFree);
  setCropRect({0, 0, 1, 1});
}

float CropFrame::unitLength() const { return bounds_.w - 1.0f > 0.0f ? bounds_.w - 1.0f : 1.0f; }

float CropFrame::maxY() const {
  float h = bounds_.h - 1.0f;
  return (h > 0.0f ? h : 0.0f) / unitLength();
}

float CropFrame::ascpectRatioForCropMode(int mode) {
  switch (mode) {
    case kCropMode1x1:
      return 1.0f;
    case kCropMode4x3:
      return 4.0f / 3.0f;
    case kCropMode16x9:
      return 16.0f / 9.0f;
    case kCropMode3x4:
      return 0.75f;
    case kCropMode9x16:
      return 0.5625f;
    default:
      return 0.0f;
  }
}

void CropFrame::setCropRect(Rect rect) {
  cropRect_ = rect;
  dragDx(0, 0, CropKnob::knobA);
  dragDx(0, 0, CropKnob::knobB);
  dragDx(0, 0, CropKnob::knobC);
  dragDx(0, 0, CropKnob::knobD);
}

void CropFrame::setCropMode(int mode) {
  cropMode_ = mode;
  setCropRect(cropRect_);
}

void CropFrame::resetCrop() {
  setCropMode(kCropModeFree);
  float ratio = bounds_.w > 0.0f ? bounds_.h / bounds_.w : 1.0f;
  setCropRect({0, 0, 1, ratio});
}

void CropFrame::dragDx(float dx, float dy, CropKnob knob) {
  if (knob == CropKnob::none) return moveFrame(dx, dy);
  const float M = maxY();
  const float m = kMinCropSize;
  float x0 = cropRect_.x, y0 = cropRect_.y;
  float x1 = cropRect_.x + cropRect_.w, y1 = cropRect_.y + cropRect_.h;
  const bool left = knob == CropKnob::knobA || knob == CropKnob::knobC;
  const bool top = knob == CropKnob::knobA || knob == CropKnob::knobB;
  Axis x{left ? x0 : x1, left ? x1 : x0, left ? -1.0f : 1.0f, 1.0f};
  Axis y{top ? y0 : y1, top ? y1 : y0, top ? -1.0f : 1.0f, M};

  dx = clampDelta(x, dx, m);
  dy = clampDelta(y, dy, m);
  const float R = ascpectRatioForCropMode(cropMode_);
  if (R == 0.0f) {
    x.mov += dx;
    y.mov += dy;
  } else if (std::fabs(dx) >= std::fabs(dy)) {
    followRatio(x, y, dx, R, true, m);
  } else {
    followRatio(y, x, dy, R, false, m);
  }
  cropRect_ = {x0, y0, x1 - x0, y1 - y0};
}

void CropFrame::moveFrame(float dx, float dy) {
  const float x0 = cropRect_.x, y0 = cropRect_.y;
  const float x1 = cropRect_.x + cropRect_.w, y1 = cropRect_.y + cropRect_.h;
  cropRect_ = {shiftInside(x0, x1, dx, 1.0f), shiftInside(y0, y1, dy, maxY()), x1 - x0, y1 - y0};
}

void CropFrame::touchMoved(Point current, Point previous, CropKnob knob) {
  const float unit = unitLength();
  dragDx((current.x - previous.x) / unit, (current.y - previous.y) / unit, knob);
}

Rect CropFrame::cropRectForImageWidth(float w) const {
  return {cropRect_.x * w, cropRect_.y * w, cropRect_.w * w, cropRect_.h * w};
}

CropFrame::Layout CropFrame::layout() const {
  const int wi = static_cast<int>(bounds_.w);
  const int hi = static_cast<int>(bounds_.h);
  const float span = static_cast<float>(wi - 1);
  const float xa = std::round(cropRect_.x * span);
  const float xb = std::round((cropRect_.x + cropRect_.w) * span);
  const float ya = std::round(cropRect_.y * span);
  const float yb = std::round((cropRect_.y + cropRect_.h) * span);
  const float fw = static_cast<float>(wi), fh = static_cast<float>(hi);
  Layout l;
  l.window = {xa, ya, xb - xa + 1, yb - ya + 1};
  l.top = {0, 0, fw, ya};
  l.bottom = {0, yb + 1, fw, fh - yb - 1};
  l.left = {0, ya, xa, yb - ya + 1};
  l.right = {xb + 1, ya, fw - xb - 1, yb - ya + 1};
  l.knobA = {xa, ya};
  l.knobB = {xb, ya};
  l.knobC = {xa, yb};
  l.knobD = {xb, yb};
  return l;
}

Rect CropFrame::holeRect() const { return layout().window; }

Rect CropFrame::knobFrame(CropKnob knob) const {
  const Layout l = layout();
  Point p;
  switch (knob) {
    case CropKnob::knobA:
      p = l.knobA;
      break;
    case CropKnob::knobB:
      p = l.knobB;
      break;
    case CropKnob::knobC:
      p = l.knobC;
      break;
    case CropKnob::knobD:
      p = l.knobD;
      break;
    case CropKnob::none:
      JTCheck(knob != CropKnob::none);
  }
  const float half = kKnobSize * 0.5f;
  return {p.x - half, p.y - half, kKnobSize, kKnobSize};
}

}  // namespace vx
