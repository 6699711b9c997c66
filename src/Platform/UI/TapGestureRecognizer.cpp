/*
 * Judges a touch by comparing the start point and time taken at touch-down with each later move
 * and with the release, as long as the state is still Possible.
 */
#include "Platform/UI/TapGestureRecognizer.h"

#include <cmath>

#include "Platform/UI/Clock.h"

namespace vx {

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
  Touch* t = touches.any();
  if (!t) return;
  start_ = t->locationIn(nullptr);
  startTime_ = Clock::shared().now();
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
  Touch* t = touches.any();
  if (!t || state() != GestureState::Possible) return;
  Point p = t->locationIn(nullptr);
  if (std::hypot(p.x - start_.x, p.y - start_.y) > kAllowableMovement)
    setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) {
  Touch* t = touches.any();
  if (!t || state() != GestureState::Possible) return;
  Point p = t->locationIn(nullptr);
  bool still = std::hypot(p.x - start_.x, p.y - start_.y) <= kAllowableMovement;
  bool quick = Clock::shared().now() - startTime_ <= kMaximumDuration;
  // The tap count must match exactly: with two taps required, a release whose count is 1 sets
  // Failed.
  if (still && quick && t->tapCount() == tapsRequired_)
    setState(GestureState::Recognized);
  else
    setState(GestureState::Failed);
}

}  // namespace vx
