/*
 * Runs each touch as one sequence: press() hit-tests and gathers the recognisers from the hit view
 * outwards, dispatch() shows every phase to them before the view, and finishSequence() resets
 * everything for the next press. After each round applyRecognizers() lets one successful
 * recogniser fail the waiting ones and perhaps cancel the view. gActive lets a recogniser whose
 * state changes outside a dispatch find the router of its touch. Zooming keeps its own target and
 * timer, apart from the touch state.
 */
#include "Platform/UI/TouchRouter.h"

#include <cmath>

#include "Platform/UI/Application.h"
#include "Platform/UI/EditMenu.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace vx {
namespace {

TouchRouter* gActive = nullptr;  // the router with a touch in progress

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool cancelsViews(const GestureRecognizer& g) {
  GestureState s = g.state();
  return g.cancelsTouchesInView() && (s == GestureState::Began || s == GestureState::Changed ||
                                      s == GestureState::Ended || s == GestureState::Recognized);
}

// A recogniser that has failed or finished gets no more of this touch; finishSequence() resets it
// for the next one.
bool stillListening(const GestureRecognizer& g) {
  GestureState s = g.state();
  return s == GestureState::Possible || s == GestureState::Began || s == GestureState::Changed;
}

}  // namespace

TouchRouter::~TouchRouter() {
  if (gActive == this) gActive = nullptr;
  // The timer's callback holds this router's address and must not outlive it.
  if (wheelEndTimer_) Clock::shared().cancel(wheelEndTimer_);
}

void TouchRouter::press(Point p) {
  // A second press without a release first ends the old touch where it last was, so views and
  // recognisers get their closing phase.
  if (active_) release(touch_.location_);
  active_ = true;
  viewCancelled_ = false;
  // Decided once for the whole sequence: a touch begun while input is ignored stays ignored up to
  // its release, even if input is allowed again meanwhile.
  ignored_ = Application::exists() && Application::shared().isIgnoringInteractionEvents();
  if (ignored_) return;
  beginTouch(p);
}

void TouchRouter::beginTouch(Point p) {
  double now = Clock::shared().now();
  EditMenu& menu = EditMenu::shared();
  if (menu.isVisible()) {
    // A press outside the menu hides it and still goes on to the views below.
    View* bar = menu.menuView();
    if (!bar || !bar->bounds().contains(bar->convertPointFrom(p, nullptr))) menu.hide();
  }

  touch_ = Touch();
  touch_.location_ = touch_.previous_ = p;
  touch_.timestamp_ = now;
  touch_.window_ = window_;
  if (forcedTapCount_ > 0) {
    touch_.tapCount_ = forcedTapCount_;
    // A forced count serves one press only. Otherwise a press 0.3 s after the last release and 12
    // points away is within both limits (0.35 s, 20 points) and raises the count from 1 to 2.
    forcedTapCount_ = 0;
  } else if (lastTapEnd_ >= 0 && now - lastTapEnd_ <= kMultiTapSeconds &&
             distance(p, lastTapPoint_) <= kMultiTapDistance) {
    touch_.tapCount_ = lastTapCount_ + 1;
  } else {
    touch_.tapCount_ = 1;
  }
  startPoint_ = p;
  event_ = Event();
  event_.timestamp_ = now;
  event_.touches_ = TouchSet({&touch_});

  hit_ = window_->hitTest(p, &event_);
  // Keeps the view alive until the sequence ends, even if an action removes it from its superview.
  // The result is null, without an exception, for a view no shared_ptr owns.
  hitKeep_ = hit_ ? hit_->weak_from_this().lock() : nullptr;
  touch_.view_ = hit_;
  recognizers_.clear();
  // With nothing hit the sequence is still active, but move() and release() deliver nothing.
  if (!hit_) return;
  // The order matters: applyRecognizers() takes the first success in this list, so the innermost
  // view's recogniser wins a tie.
  for (View* v = hit_; v; v = v->superview())
    for (auto& g : v->gestureRecognizers()) {
      if (!g->isEnabled()) continue;
      if (g->delegate() && !g->delegate()->shouldReceiveTouch(g.get(), touch_)) continue;
      recognizers_.push_back(g);
    }
  gActive = this;
  dispatch(TouchPhase::Began);
}

void TouchRouter::move(Point p) {
  if (!active_ || ignored_ || !hit_) return;
  if (p == touch_.location_) return;
  touch_.previous_ = touch_.location_;
  touch_.location_ = p;
  touch_.timestamp_ = event_.timestamp_ = Clock::shared().now();
  dispatch(TouchPhase::Moved);
}

void TouchRouter::release(Point p) {
  if (!active_) return;
  if (!ignored_ && hit_) {
    // A new release point travels with the Ended phase; no separate Moved is sent for it.
    if (!(p == touch_.location_)) {
      touch_.previous_ = touch_.location_;
      touch_.location_ = p;
    }
    touch_.timestamp_ = event_.timestamp_ = Clock::shared().now();
    dispatch(TouchPhase::Ended);
    // Only the distance from press to release counts. A release 30 points away sets the time to
    // -1, so the next press starts again at 1.
    bool wasTap = distance(p, startPoint_) <= kMultiTapDistance;
    lastTapEnd_ = wasTap ? touch_.timestamp_ : -1;
    lastTapPoint_ = p;
    lastTapCount_ = touch_.tapCount_;
  }
  finishSequence();
}

void TouchRouter::cancel() {
  if (!active_) return;
  if (!ignored_ && hit_) {
    touch_.timestamp_ = event_.timestamp_ = Clock::shared().now();
    dispatch(TouchPhase::Cancelled);
  }
  lastTapEnd_ = -1;
  finishSequence();
}

bool TouchRouter::pressAndHold(Point p) {
  press(p);
  // A copy, since recognizeNow() may run actions that change the list.
  auto recognizers = ignored_ ? decltype(recognizers_)() : recognizers_;
  for (auto& g : recognizers) {
    auto* hold = dynamic_cast<LongPressGestureRecognizer*>(g.get());
    if (!hold || hold->state() != GestureState::Possible) continue;
    hold->recognizeNow();
    // On success the touch stays down, and the caller still has to release or cancel it. Only the
    // first waiting long press is tried.
    if (active_ && hold->state() == GestureState::Began) return true;
    break;
  }
  cancel();
  return false;
}

void TouchRouter::finishSequence() {
  for (auto& g : recognizers_) g->reset();
  recognizers_.clear();
  // Cleared before hitKeep_ lets go, which may destroy the view.
  hit_ = nullptr;
  hitKeep_.reset();
  active_ = false;
  ignored_ = false;
  if (gActive == this) gActive = nullptr;
}

void TouchRouter::dispatch(TouchPhase phase) {
  touch_.phase_ = phase;
  const TouchSet& set = event_.touches_;
  // Recognisers see the touches first; a copy, since actions may change the list.
  auto recognizers = recognizers_;
  for (auto& g : recognizers) {
    if (!stillListening(*g)) continue;
    switch (phase) {
      case TouchPhase::Began:
        g->handleTouchesBegan(set, event_);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        g->handleTouchesMoved(set, event_);
        break;
      case TouchPhase::Ended:
        g->handleTouchesEnded(set, event_);
        break;
      case TouchPhase::Cancelled:
        g->handleTouchesCancelled(set, event_);
        break;
    }
  }
  // Runs before the view's turn: a tap recognised on Ended can thus give the view touchesCancelled
  // in place of touchesEnded.
  applyRecognizers();
  // An action may have removed the hit view just now, through viewGone().
  if (viewCancelled_ || !hit_) return;
  switch (phase) {
    case TouchPhase::Began:
      hit_->touchesBegan(set, event_);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      hit_->touchesMoved(set, event_);
      break;
    case TouchPhase::Ended:
      hit_->touchesEnded(set, event_);
      break;
    case TouchPhase::Cancelled:
      hit_->touchesCancelled(set, event_);
      viewCancelled_ = true;
      break;
  }
}

// One recogniser that has begun or recognised excludes the others and, when it says so,
// takes the touch from the views.
void TouchRouter::applyRecognizers() {
  GestureRecognizer* winner = nullptr;
  for (auto& g : recognizers_) {
    GestureState s = g->state();
    if (s == GestureState::Began || s == GestureState::Changed || s == GestureState::Ended ||
        s == GestureState::Recognized) {
      winner = g.get();
      break;
    }
  }
  if (!winner) return;
  // Only recognisers still waiting are failed; those already in another state are left as they
  // are.
  for (auto& g : recognizers_)
    if (g.get() != winner && g->state() == GestureState::Possible) g->state_ = GestureState::Failed;
  if (cancelsViews(*winner)) cancelView();
}

void TouchRouter::cancelView() {
  if (viewCancelled_) return;
  viewCancelled_ = true;
  if (!hit_) return;
  // The view must see the phase Cancelled during this call, but the touch itself goes on for the
  // recognisers, so the real phase is put back.
  TouchPhase phase = touch_.phase_;
  touch_.phase_ = TouchPhase::Cancelled;
  hit_->touchesCancelled(event_.touches_, event_);
  touch_.phase_ = phase;
}

void TouchRouter::recognizerStateChanged(GestureRecognizer* recognizer) {
  TouchRouter* r = gActive;
  if (!r) return;
  for (auto& g : r->recognizers_)
    if (g.get() == recognizer) {
      r->applyRecognizers();
      return;
    }
}

void TouchRouter::viewGone(View* view) {
  if (hit_ == view) {
    hit_ = nullptr;
    touch_.view_ = nullptr;
  }
  if (zooming_ == view) zooming_ = nullptr;
}

// ----- zoom input

ScrollView* TouchRouter::zoomTarget(Point p) const {
  // Finds the innermost scroll view whose delegate names a view to zoom, passing over those that
  // only scroll.
  Event e;
  for (View* v = window_->hitTest(p, &e); v; v = v->superview())
    if (auto* sv = dynamic_cast<ScrollView*>(v)) {
      if (sv->delegate() && sv->delegate()->viewForZoomingInScrollView(sv)) return sv;
    }
  return nullptr;
}

void TouchRouter::zoomBegin(Point p) {
  if (Application::exists() && Application::shared().isIgnoringInteractionEvents()) return;
  if (zooming_) zoomEnd();
  zooming_ = zoomTarget(p);
  if (!zooming_) return;
  zoomingKeep_ = zooming_->weak_from_this().lock();
  zooming_->beginZoomGesture();
}

void TouchRouter::zoomStep(Point p, float factor) {
  // Written as a negation so that NaN is refused along with zero and negative factors.
  if (!zooming_ || !(factor > 0)) return;
  zooming_->zoomBy(factor, zooming_->convertPointFrom(p, nullptr));
}

void TouchRouter::zoomEnd() {
  if (wheelEndTimer_) {
    Clock::shared().cancel(wheelEndTimer_);
    wheelEndTimer_ = 0;
  }
  if (zooming_) zooming_->endZoomGesture();
  zooming_ = nullptr;
  zoomingKeep_.reset();
}

void TouchRouter::wheelZoom(Point p, float factor) {
  if (Application::exists() && Application::shared().isIgnoringInteractionEvents()) return;
  // The target is chosen at the first step and kept, even when the pointer moves off it before the
  // gesture ends.
  if (!zooming_) zoomBegin(p);
  zoomStep(p, factor);
  // A pause in the wheel ends the gesture.
  if (wheelEndTimer_) Clock::shared().cancel(wheelEndTimer_);
  // Each step restarts the wait: steps at 0, 0.2 and 0.4 s form one gesture that ends at 0.7 s.
  // The callback clears the id first, so zoomEnd() does not cancel the timer that is running.
  wheelEndTimer_ = Clock::shared().schedule(0.3, [this] {
    wheelEndTimer_ = 0;
    zoomEnd();
  });
}

bool TouchRouter::canZoomAt(Point p) const {
  ScrollView* sv = zoomTarget(p);
  return sv && sv->maximumZoomScale() > sv->minimumZoomScale();
}

void TouchRouter::wheelScroll(Point p, float dx, float dy) {
  if (Application::exists() && Application::shared().isIgnoringInteractionEvents()) return;
  Event e;
  for (View* v = window_->hitTest(p, &e); v; v = v->superview())
    if (auto* sv = dynamic_cast<ScrollView*>(v)) {
      // A scroll view with scrolling off passes the wheel outwards; the first enabled one takes
      // it, even when already at its edge. With an offset of 100 and dy of 30 the new offset is
      // 70, before clamping.
      if (!sv->isScrollEnabled()) continue;
      Point o = sv->contentOffset();
      sv->setContentOffset(sv->clampedOffset({o.x - dx, o.y - dy}));
      return;
    }
}

}  // namespace vx
