/*
 * Turns touches and a one-shot clock timer into the states of a held press. A touch starts the
 * timer; if it fires while the state is still Possible, the gesture begins, and moving too far or
 * letting go earlier makes it fail instead. A nonzero timer_ means a callback is pending.
 */
#include "Platform/UI/LongPressGestureRecognizer.h"

#include <cmath>

#include "Platform/UI/Clock.h"

namespace vx {

// The callback captures this, so it must not outlive the recognizer.
LongPressGestureRecognizer::~LongPressGestureRecognizer() {
  if (timer_) Clock::shared().cancel(timer_);
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
  Touch* t = touches.any();
  if (!t) return;
  start_ = t->locationIn(nullptr);
  // A further touch restarts the wait, leaving one timer pending at most.
  if (timer_) Clock::shared().cancel(timer_);
  timer_ = Clock::shared().schedule(minDuration_, [this] {
    // The timer is spent once it fires, so its id is cleared before the state change can lead to a
    // cancel.
    timer_ = 0;
    if (state() == GestureState::Possible) setState(GestureState::Began);
  });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
  Touch* t = touches.any();
  if (!t) return;
  Point p = t->locationIn(nullptr);
  if (state() == GestureState::Possible) {
    if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) {
      Clock::shared().cancel(timer_);
      timer_ = 0;
      setState(GestureState::Failed);
    }
  } else if (state() == GestureState::Began || state() == GestureState::Changed) {
    setState(GestureState::Changed);
  }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
  if (timer_) Clock::shared().cancel(timer_);
  timer_ = 0;
  if (state() == GestureState::Began || state() == GestureState::Changed)
    setState(GestureState::Ended);
  else if (state() == GestureState::Possible)
    setState(GestureState::Failed);
}

void LongPressGestureRecognizer::recognizeNow() {
  if (state() != GestureState::Possible) return;
  if (timer_) Clock::shared().cancel(timer_);
  timer_ = 0;
  setState(GestureState::Began);
}

void LongPressGestureRecognizer::didReset() {
  if (timer_) Clock::shared().cancel(timer_);
  timer_ = 0;
}

}  // namespace vx
