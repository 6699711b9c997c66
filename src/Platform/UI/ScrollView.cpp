/*
 * Moves the bounds' origin over the content: scrolling here ends in setContentOffset, which calls
 * setBounds, and that tells the delegate when the origin changed. A drag runs through onPan, which
 * bends the offset past the ends and on release hands the speed to startDeceleration; a frame
 * callback on the shared clock then carries it on until it rests in range. Zooming scales the
 * delegate's view, resizes the content to match and corrects the offset. The dragging,
 * decelerating and zooming flags keep setContentSize and setContentInset from clamping an offset
 * still in motion.
 */
#include "Platform/UI/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Clock.h"
#include "Platform/UI/PanGestureRecognizer.h"

namespace vx {
namespace {

constexpr double kAnimationSeconds = 0.3;
constexpr float kStopSpeed = 2;     // points per second
constexpr double kSpringRate = 12;  // how fast an overscrolled offset returns, per second

// The scroll view's own pan starts only when there is something to pan.
struct PanDelegate : GestureRecognizerDelegate {
  bool shouldBegin(GestureRecognizer* g) override {
    auto* sv = dynamic_cast<ScrollView*>(g->view());
    if (!sv || !sv->isScrollEnabled()) return false;
    Point lo = sv->minContentOffset(), hi = sv->maxContentOffset();
    return hi.x > lo.x + 0.01f || hi.y > lo.y + 0.01f;
  }
};

PanDelegate gPanDelegate;

}  // namespace

// Deceleration and the drag's rubber band, kept out of the header.
struct ScrollViewDriver {
  // Halves the distance past the end: with a maximum of 100, a raw offset of 140 shows as 120, or
  // as 100 when bouncing is off.
  static Point rubberBand(const ScrollView& sv, Point raw) {
    Point c = sv.clampedOffset(raw);
    if (!sv.bounces()) return c;
    return {c.x + (raw.x - c.x) * 0.5f, c.y + (raw.y - c.y) * 0.5f};
  }
};

ScrollView::ScrollView() : ScrollView(Rect{}) {}

ScrollView::ScrollView(Rect frame) : View(frame) {
  setClipsToBounds(true);
  pan_ = std::make_shared<PanGestureRecognizer>();
  pan_->setDelegate(&gPanDelegate);
  pan_->addAction([this](GestureRecognizer*) { onPan(); });
  addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() {
  // The frame callback captures this, so it must not outlive the view.
  if (decelTimer_) Clock::shared().cancel(decelTimer_);
}

void ScrollView::setContentSize(Size size) {
  contentSize_ = size;
  if (!dragging_ && !decelerating_ && !zooming_) setContentOffset(clampedOffset(contentOffset()));
}

void ScrollView::setContentOffset(Point offset) {
  Rect b = bounds();
  setBounds({offset.x, offset.y, b.w, b.h});
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  if (!animated) return setContentOffset(offset);
  stopDeceleration();
  // An animation can outlive the scroll view; its completion then has no one to report to.
  Animation::animate(
      kAnimationSeconds, [&] { setContentOffset(offset); },
      [this, alive = weak_from_this()](bool) {
        if (alive.expired()) return;
        if (delegate_) delegate_->didEndScrollingAnimation(this);
      });
}

void ScrollView::setContentInset(EdgeInsets inset) {
  contentInset_ = inset;
  // A new inset moves a resting content into its new allowed range.
  if (!dragging_ && !decelerating_ && !zooming_) setContentOffset(clampedOffset(contentOffset()));
}

Point ScrollView::minContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maxContentOffset() const {
  Rect b = bounds();
  Point lo = minContentOffset();
  // The lower end wins when the content is smaller than the bounds, so lo never exceeds hi, as
  // std::clamp requires: content 200 high in bounds of 480 without insets gives 0, not -280.
  return {std::max(lo.x, contentSize_.w + contentInset_.right - b.w),
          std::max(lo.y, contentSize_.h + contentInset_.bottom - b.h)};
}

Point ScrollView::clampedOffset(Point offset) const {
  Point lo = minContentOffset(), hi = maxContentOffset();
  return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setBounds(Rect b) {
  Point before = bounds().origin();
  View::setBounds(b);
  if (!(before == b.origin()) && delegate_) delegate_->didScroll(this);
}

void ScrollView::layoutSubviews() {}

// ----- zooming

View* ScrollView::zoomingView() {
  return delegate_ ? delegate_->viewForZoomingInScrollView(this) : nullptr;
}

// Zooms to `scale` keeping the content under `anchor` (bounds coordinates) where it is.
void ScrollView::applyZoom(float scale, Point anchor) {
  View* zv = zoomingView();
  if (!zv) return;
  float old = zoomScale_ > 0 ? zoomScale_ : 1;
  Point offset = contentOffset();
  Point u{anchor.x / old, anchor.y / old};  // content point under the anchor, unzoomed
  zoomScale_ = scale;
  Rect zb = zv->bounds();
  zv->setZoom(scale);
  zv->setCenter({zb.w * scale * 0.5f, zb.h * scale * 0.5f});
  contentSize_ = {zb.w * scale, zb.h * scale};
  Point screen{anchor.x - offset.x, anchor.y - offset.y};
  // With scale 1 going to 2, offset 40 and anchor 100, the content point is 100 and sits 60 from
  // the edge; it lands at 200, so the new offset is 200 - 60 = 140.
  Point next{u.x * scale - screen.x, u.y * scale - screen.y};
  setContentOffset(clampedOffset(next));
  if (delegate_) delegate_->didZoom(this);
}

void ScrollView::setZoomScale(float scale, bool animated) {
  // Should the maximum lie below the minimum, the minimum wins, since std::clamp needs ordered
  // limits.
  scale = std::clamp(scale, minZoom_, std::max(minZoom_, maxZoom_));
  View* zv = zoomingView();
  if (!zv) {
    zoomScale_ = scale;
    return;
  }
  Rect b = bounds();
  Point middle{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
  if (!animated) return applyZoom(scale, middle);
  if (delegate_) delegate_->willBeginZooming(this, zv);
  // Stays set until the completion, so a content size or inset set meanwhile does not clamp the
  // offset.
  zooming_ = true;
  Animation::animate(
      kAnimationSeconds, [&] { applyZoom(scale, middle); },
      [this, alive = weak_from_this()](bool) {
        if (alive.expired()) return;
        zooming_ = false;
        if (delegate_) delegate_->didEndZooming(this, zoomingView(), zoomScale_);
      });
}

void ScrollView::zoomToRect(Rect rect, bool animated) {
  View* zv = zoomingView();
  if (!zv) return;
  Rect b = bounds();
  float sx = rect.w > 0 ? b.w / rect.w : maxZoom_;
  float sy = rect.h > 0 ? b.h / rect.h : maxZoom_;
  // The smaller ratio lets the whole rect fit: 100 x 100 in bounds of 320 x 480 gives 3.2 and 4.8,
  // so 3.2 before clamping. An empty side asks for the maximum scale.
  float scale = std::clamp(std::min(sx, sy), minZoom_, std::max(minZoom_, maxZoom_));
  auto apply = [this, zv, rect, scale, b] {
    zoomScale_ = scale;
    Rect zb = zv->bounds();
    zv->setZoom(scale);
    zv->setCenter({zb.w * scale * 0.5f, zb.h * scale * 0.5f});
    contentSize_ = {zb.w * scale, zb.h * scale};
    Point c{(rect.x + rect.w * 0.5f - zb.x) * scale, (rect.y + rect.h * 0.5f - zb.y) * scale};
    setContentOffset(clampedOffset({c.x - b.w * 0.5f, c.y - b.h * 0.5f}));
    if (delegate_) delegate_->didZoom(this);
  };
  if (!animated) return apply();
  if (delegate_) delegate_->willBeginZooming(this, zv);
  zooming_ = true;
  Animation::animate(kAnimationSeconds, apply, [this, alive = weak_from_this()](bool) {
    if (alive.expired()) return;
    zooming_ = false;
    if (delegate_) delegate_->didEndZooming(this, zoomingView(), zoomScale_);
  });
}

void ScrollView::beginZoomGesture() {
  View* zv = zoomingView();
  if (!zv) return;
  stopDeceleration();
  zooming_ = true;
  if (delegate_) delegate_->willBeginZooming(this, zv);
}

void ScrollView::zoomBy(float factor, Point anchor) {
  // Needs a zoom under way, as beginZoomGesture starts one; the negated comparison turns away NaN
  // as well as zero and negative factors.
  if (!zooming_ || !(factor > 0)) return;
  float scale = std::clamp(zoomScale_ * factor, minZoom_, std::max(minZoom_, maxZoom_));
  if (scale == zoomScale_) return;
  applyZoom(scale, anchor);
}

void ScrollView::endZoomGesture() {
  if (!zooming_) return;
  zooming_ = false;
  if (delegate_) delegate_->didEndZooming(this, zoomingView(), zoomScale_);
}

// ----- dragging and deceleration

void ScrollView::onPan() {
  switch (pan_->state()) {
    case GestureState::Began:
      stopDeceleration();
      dragging_ = true;
      dragStartOffset_ = contentOffset();
      if (delegate_) delegate_->willBeginDragging(this);
      [[fallthrough]];
    case GestureState::Changed: {
      Point t = pan_->translationInView(nullptr);
      Point lo = minContentOffset(), hi = maxContentOffset();
      // Taken from the start of the drag and the whole translation, so the halving past the ends
      // does not build up from step to step. The content follows the pointer, hence the minus:
      // dragging up by 30 adds 30 to the offset.
      Point raw{hi.x > lo.x ? dragStartOffset_.x - t.x : dragStartOffset_.x,
                hi.y > lo.y ? dragStartOffset_.y - t.y : dragStartOffset_.y};
      setContentOffset(ScrollViewDriver::rubberBand(*this, raw));
      break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled: {
      dragging_ = false;
      Point v = pan_->state() == GestureState::Ended ? pan_->velocity() : Point{};
      Point lo = minContentOffset(), hi = maxContentOffset();
      Point velocity{hi.x > lo.x ? -v.x : 0, hi.y > lo.y ? -v.y : 0};
      bool outside = !(clampedOffset(contentOffset()) == contentOffset());
      // A slow release inside the range (50 points per second or less) stops at once; an offset
      // past an end needs the timer even at zero speed, to spring home.
      bool moving = std::hypot(velocity.x, velocity.y) > 50;
      bool decelerate = outside || moving;
      if (delegate_) delegate_->didEndDragging(this, decelerate);
      if (decelerate) {
        if (delegate_) delegate_->willBeginDecelerating(this);
        startDeceleration(moving ? velocity : Point{});
      }
      break;
    }
    default:
      break;
  }
}

void ScrollView::startDeceleration(Point velocity) {
  stopDeceleration();
  decelerating_ = true;
  // Exponential decay of the velocity, integrated exactly, so any frame rate ends the same.
  double k = -1000.0 * std::log(std::clamp(double(decelerationRate_), 0.5, 0.9999));
  // Holds the velocity and the time of the last frame. For a rate of 0.998, k is about 2, so 1000
  // points per second travel about 1000 / 2 = 500 points in all, the ends and the stop speed
  // aside.
  auto state = std::make_shared<std::pair<Point, double>>(velocity, Clock::shared().now());
  decelTimer_ = Clock::shared().scheduleFrames([this, state, k](double now) {
    double dt = now - state->second;
    state->second = now;
    if (dt <= 0) return true;
    Point& v = state->first;
    double keep = std::exp(-k * dt);
    Point o = contentOffset();
    o.x += float(v.x * (1 - keep) / k);
    o.y += float(v.y * (1 - keep) / k);
    v = {float(v.x * keep), float(v.y * keep)};
    Point c = clampedOffset(o);
    double spring = std::exp(-kSpringRate * dt);
    // Past an end the overshoot shrinks by the spring factor and that axis loses its speed, while
    // the other axis keeps gliding.
    if (o.x != c.x) o.x = float(c.x + (o.x - c.x) * spring), v.x = 0;
    if (o.y != c.y) o.y = float(c.y + (o.y - c.y) * spring), v.y = 0;
    bool still = std::hypot(v.x, v.y) < kStopSpeed;
    bool home = std::abs(o.x - c.x) < 0.5f && std::abs(o.y - c.y) < 0.5f;
    if (still && home) {
      setContentOffset(c);
      // Cleared before the delegate is told, so a deceleration started from didEndDecelerating
      // keeps its own timer and flag.
      decelTimer_ = 0;
      decelerating_ = false;
      if (delegate_) delegate_->didEndDecelerating(this);
      return false;
    }
    setContentOffset(o);
    return true;
  });
}

void ScrollView::stopDeceleration() {
  // Stopping cuts the motion short without a didEndDecelerating; the offset stays where the last
  // frame left it.
  if (!decelTimer_) return;
  Clock::shared().cancel(decelTimer_);
  decelTimer_ = 0;
  decelerating_ = false;
}

}  // namespace vx
