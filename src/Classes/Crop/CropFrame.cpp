#include "Classes/Crop/CropFrame.h"

#include <cmath>

#include "JTCore/JTCheck.h"

namespace vx {

namespace {

// The corners a knob moves and holds, with the side (+1 or -1) the moving corner lies on.
struct Corners {
  float* mx;
  float* my;
  float fx, fy;
  float sx, sy;
};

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
  const float M = maxY();
  const float m = kMinCropSize;
  float x0 = cropRect_.x, y0 = cropRect_.y;
  float x1 = cropRect_.x + cropRect_.w, y1 = cropRect_.y + cropRect_.h;

  if (knob == CropKnob::none) {
    const float w = x1 - x0, h = y1 - y0;
    if (x0 + dx < 0.0f) {
      x0 = 0.0f;
    } else if (x1 + dx > 1.0f) {
      x0 = 1.0f - w;
    } else {
      x0 += dx;
    }
    if (y0 + dy < 0.0f) {
      y0 = 0.0f;
    } else if (y1 + dy > M) {
      y0 = M - h;
    } else {
      y0 += dy;
    }
    cropRect_ = {x0, y0, w, h};
    return;
  }

  Corners c{};
  switch (knob) {
    case CropKnob::knobA:
      c = {&x0, &y0, x1, y1, -1.0f, -1.0f};
      break;
    case CropKnob::knobB:
      c = {&x1, &y0, x0, y1, 1.0f, -1.0f};
      break;
    case CropKnob::knobC:
      c = {&x0, &y1, x1, y0, -1.0f, 1.0f};
      break;
    case CropKnob::knobD:
      c = {&x1, &y1, x0, y0, 1.0f, 1.0f};
      break;
    case CropKnob::none:
      JTCheck(0);
  }
  float& mx = *c.mx;
  float& my = *c.my;

  // Edge clamp, then the minimum size, which wins where the two disagree.
  if (mx + dx < 0.0f) {
    dx = 0.0f - mx;
  } else if (mx + dx > 1.0f) {
    dx = 1.0f - mx;
  }
  if (my + dy < 0.0f) {
    dy = 0.0f - my;
  } else if (my + dy > M) {
    dy = M - my;
  }
  if (c.sx * (mx + dx - c.fx) < m) dx = c.fx + c.sx * m - mx;
  if (c.sy * (my + dy - c.fy) < m) dy = c.fy + c.sy * m - my;

  const float R = ascpectRatioForCropMode(cropMode_);
  if (R == 0.0f) {
    mx += dx;
    my += dy;
  } else if (std::fabs(dx) >= std::fabs(dy)) {
    mx += dx;
    float w = c.sx * (mx - c.fx);
    float h = w / R;
    my = c.fy + c.sy * h;
    if (my < 0.0f || my > M) {
      my = my < 0.0f ? 0.0f : M;
      h = c.sy * (my - c.fy);
      w = R * h;
      mx = c.fx + c.sx * w;
    }
    if (h < m) {
      h = m;
      w = R * m;
      mx = c.fx + c.sx * w;
      my = c.fy + c.sy * h;
    }
  } else {
    my += dy;
    float h = c.sy * (my - c.fy);
    float w = R * h;
    mx = c.fx + c.sx * w;
    if (mx < 0.0f || mx > 1.0f) {
      mx = mx < 0.0f ? 0.0f : 1.0f;
      w = c.sx * (mx - c.fx);
      h = w / R;
      my = c.fy + c.sy * h;
    }
    if (w < m) {
      w = m;
      h = m / R;
      mx = c.fx + c.sx * w;
      my = c.fy + c.sy * h;
    }
  }
  cropRect_ = {x0, y0, x1 - x0, y1 - y0};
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
