/*
 * Follows a touch in window coordinates and turns its moves into gesture states. The press point
 * decides when the drag starts, while a separate origin is the zero of the translation and can be
 * moved by the caller. Each move also refreshes the velocity from the previous point and time.
 */
#include "Platform/UI/PanGestureRecognizer.h"

#include <cmath>

#include "Platform/UI/Clock.h"
#include "Platform/UI/View.h"

namespace vx {

Point PanGestureRecognizer::translationInView(const View* view) const {
  Point now = lastWindowLocation_;
  if (!view) return {now.x - origin_.x, now.y - origin_.y};
  // Subtracting two converted points cancels the view's position and leaves only the movement.
  Point a = view->convertPointFrom(origin_, nullptr);
  Point b = view->convertPointFrom(now, nullptr);
  return {b.x - a.x, b.y - a.y};
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
  Point now = lastWindowLocation_;
  if (view) {
    // Window distance of the translation in the view's coordinates.
    Point a = view->convertPointTo({0, 0}, nullptr);
    Point b = view->convertPointTo(translation, nullptr);
    translation = {b.x - a.x, b.y - a.y};
  }
  // Moves the zero point, not the touch: after setting 0 at x = 50, a move to 58 reads 8.
  origin_ = {now.x - translation.x, now.y - translation.y};
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
  Touch* t = touches.any();
  if (!t) return;
  start_ = origin_ = lastPoint_ = t->locationIn(nullptr);
  lastTime_ = Clock::shared().now();
  velocity_ = {};
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
  Touch* t = touches.any();
  if (!t) return;
  Point p = t->locationIn(nullptr);
  double now = Clock::shared().now();
  double dt = now - lastTime_;
  // Too short an interval would blow up the division, so the old velocity stays.
  if (dt > 1e-4) velocity_ = {float((p.x - lastPoint_.x) / dt), float((p.y - lastPoint_.y) / dt)};
  lastPoint_ = p;
  lastTime_ = now;
  if (state() == GestureState::Possible) {
    if (std::hypot(p.x - start_.x, p.y - start_.y) >= kMinimumDistance) {
      // Counts from the press, so the first translation already includes the threshold distance.
      origin_ = start_;
      setState(GestureState::Began);
    }
  } else if (state() == GestureState::Began || state() == GestureState::Changed) {
    setState(GestureState::Changed);
  }
}

void PanGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
  // A finger that rested before lifting has no velocity left.
  if (Clock::shared().now() - lastTime_ > 0.1) velocity_ = {};
  if (state() == GestureState::Began || state() == GestureState::Changed)
    setState(GestureState::Ended);
  else if (state() == GestureState::Possible)
    setState(GestureState::Failed);
}

}  // namespace vx
