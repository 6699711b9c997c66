// Gesture recognisers: attached to a view, they watch the touches that start in it (or its
// subviews) before the views get them, and call their actions when they recognise their
// gesture. A recogniser that recognises with cancelsTouchesInView set cancels the touch for
// the views (they get touchesCancelled).
//
// States: Possible -> Recognized (discrete gestures such as a tap) or Possible -> Began ->
// Changed... -> Ended / Cancelled (continuous ones such as a long press or a pan); Failed when
// the touches do not make the gesture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/Touch.h"

namespace vx {

class GestureRecognizer;

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  // False keeps the touch from the recogniser altogether.
  virtual bool shouldReceiveTouch(GestureRecognizer* /*recognizer*/, const Touch& /*touch*/) {
    return true;
  }
  // False makes the recogniser fail when it would begin or recognise.
  virtual bool shouldBegin(GestureRecognizer* /*recognizer*/) { return true; }
};

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized };

class GestureRecognizer {
 public:
  using Action = std::function<void(GestureRecognizer* recognizer)>;

  GestureRecognizer();
  explicit GestureRecognizer(Action action);
  virtual ~GestureRecognizer();
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  void addAction(Action action, const void* target = nullptr);
  template <class T, class R>
  void addTarget(T* target, void (T::*member)(R*)) {
    addAction([target, member](GestureRecognizer* g) { (target->*member)(static_cast<R*>(g)); },
              target);
  }
  void removeTarget(const void* target);

  GestureState state() const { return state_; }
  View* view() const { return view_; }
  GestureRecognizerDelegate* delegate() const { return delegate_; }
  void setDelegate(GestureRecognizerDelegate* delegate) { delegate_ = delegate; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

  // Where the gesture is (the tracked touch), in `view`'s coordinates (nullptr: window).
  Point locationInView(const View* view) const;
  std::size_t numberOfTouches() const { return touching_ ? 1 : 0; }

  // Called by the window for the touches of the view tree it is attached to.
  void handleTouchesBegan(const TouchSet& touches, const Event& event);
  void handleTouchesMoved(const TouchSet& touches, const Event& event);
  void handleTouchesEnded(const TouchSet& touches, const Event& event);
  void handleTouchesCancelled(const TouchSet& touches, const Event& event);
  // Back to Possible, dropping timers (after the touch sequence ends).
  void reset();

 protected:
  virtual void touchesBegan(const TouchSet& /*touches*/, const Event& /*event*/) {}
  virtual void touchesMoved(const TouchSet& /*touches*/, const Event& /*event*/) {}
  virtual void touchesEnded(const TouchSet& /*touches*/, const Event& /*event*/) {}
  virtual void touchesCancelled(const TouchSet& touches, const Event& event);
  virtual void didReset() {}
  // Moves to `state` and calls the actions for Began, Changed, Ended, Cancelled and Recognized.
  // Began and Recognized first ask the delegate (shouldBegin) and fail instead when refused.
  void setState(GestureState state);
  Point lastWindowLocation_;

 private:
  friend class View;
  friend class TouchRouter;
  struct Entry {
    Action action;
    const void* target;
  };
  std::vector<Entry> actions_;
  View* view_ = nullptr;
  GestureRecognizerDelegate* delegate_ = nullptr;
  GestureState state_ = GestureState::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  bool touching_ = false;
};

}  // namespace vx
