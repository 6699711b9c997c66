// A view that reacts to touches with states (enabled, selected, highlighted) and target-action
// events.
//
// Tracking: a touch that begins in an enabled control highlights it and sends TouchDown;
// moves send TouchDragInside or TouchDragOutside and keep the highlight only while the touch is
// inside; the release sends TouchUpInside when the finger is still inside the bounds, else
// TouchUpOutside; a cancelled touch sends TouchCancel. "Inside" is the bounds grown by
// kTouchInsideMargin points on each side (a mouse pointer is precise, so the margin is small).
//
// Actions are attached per event and may be detached at any time, also from inside an action;
// an action detached while an event is being sent is not called afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Platform/UI/View.h"

namespace vx {

enum class ControlEvent : std::uint32_t {
  TouchDown = 1u << 0,
  TouchDownRepeat = 1u << 1,
  TouchDragInside = 1u << 2,
  TouchDragOutside = 1u << 3,
  TouchDragEnter = 1u << 4,
  TouchDragExit = 1u << 5,
  TouchUpInside = 1u << 6,
  TouchUpOutside = 1u << 7,
  TouchCancel = 1u << 8,
  ValueChanged = 1u << 12,
  EditingDidBegin = 1u << 16,
  EditingChanged = 1u << 17,
  EditingDidEnd = 1u << 18,
  EditingDidEndOnExit = 1u << 19,
  AllTouchEvents = 0x0FFFu,
  AllEvents = 0xFFFFFFFFu,
};

// A set of control events.
class ControlEvents {
 public:
  constexpr ControlEvents() = default;
  constexpr ControlEvents(ControlEvent e) : bits_(static_cast<std::uint32_t>(e)) {}
  constexpr explicit ControlEvents(std::uint32_t bits) : bits_(bits) {}
  constexpr std::uint32_t bits() const { return bits_; }
  constexpr bool contains(ControlEvent e) const {
    return (bits_ & static_cast<std::uint32_t>(e)) != 0;
  }
  constexpr bool intersects(ControlEvents o) const { return (bits_ & o.bits_) != 0; }
  constexpr friend ControlEvents operator|(ControlEvents a, ControlEvents b) {
    return ControlEvents(a.bits_ | b.bits_);
  }
  constexpr friend bool operator==(ControlEvents, ControlEvents) = default;

 private:
  std::uint32_t bits_ = 0;
};

constexpr ControlEvents operator|(ControlEvent a, ControlEvent b) {
  return ControlEvents(a) | ControlEvents(b);
}

class Control : public View {
 public:
  using Action = std::function<void(Control* sender, const Event* event)>;
  using ActionHandle = std::uint64_t;

  static constexpr float kTouchInsideMargin = 0;

  Control();
  explicit Control(Rect frame);
  ~Control() override;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  // Attaches `action` for every event in `events`; the handle detaches it again.
  ActionHandle addAction(ControlEvents events, Action action, const void* target = nullptr);
  // Attaches a member function of `target`; it may take nothing, the sender (as the control's
  // own type or a base of it), or the sender and the event.
  template <class T, class S>
  ActionHandle addTarget(T* target, void (T::*member)(S*), ControlEvents events) {
    return addAction(
        events, [target, member](Control* c, const Event*) { (target->*member)(cast<S>(c)); },
        target);
  }
  template <class T, class S>
  ActionHandle addTarget(T* target, void (T::*member)(S*, const Event*), ControlEvents events) {
    return addAction(
        events, [target, member](Control* c, const Event* e) { (target->*member)(cast<S>(c), e); },
        target);
  }
  template <class T>
  ActionHandle addTarget(T* target, void (T::*member)(), ControlEvents events) {
    return addAction(
        events, [target, member](Control*, const Event*) { (target->*member)(); }, target);
  }

  void removeAction(ActionHandle handle);
  // Detaches `target`'s actions for the events in `events` (an action attached for several
  // events keeps the others); a null target detaches every action for those events.
  void removeTarget(const void* target, ControlEvents events = ControlEvent::AllEvents);
  // The events that have at least one action attached.
  ControlEvents allControlEvents() const;
  // Number of actions that `events` would call.
  std::size_t actionCount(ControlEvents events) const;

  // Calls every action attached for any of `events`, in attachment order.
  void sendActionsForControlEvents(ControlEvents events, const Event* event = nullptr);

  // Inside for tracking purposes (bounds grown by the margin), in bounds coordinates.
  bool isInsideForTracking(Point p) const;

  // Pressed from the keyboard or a screen reader: touch down, then touch up inside, as a tap.
  bool accessibilityActivate() override;
  // An adjustable control (one with a range) reports the end of keyboard adjusting as the end
  // of a drag: touch up inside.
  void accessibilityAdjustEnded() override;
  bool isAccessibilitySelected() const override { return selected_; }
  bool isAccessibilityEnabled() const override { return enabled_; }

 protected:
  // Tracking hooks for subclasses; returning false from begin/continue stops tracking.
  virtual bool beginTracking(const Touch& /*touch*/, const Event& /*event*/) { return true; }
  virtual bool continueTracking(const Touch& /*touch*/, const Event& /*event*/) { return true; }
  virtual void endTracking(const Touch* /*touch*/, const Event* /*event*/) {}
  virtual void cancelTracking(const Event* /*event*/) {}

  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

 private:
  template <class S>
  static S* cast(Control* c) {
    if constexpr (std::is_same_v<S, Control>)
      return c;
    else
      return dynamic_cast<S*>(c);
  }
  struct Entry {
    ActionHandle handle;
    std::uint32_t events;
    const void* target;
    std::shared_ptr<Action> action;
  };
  std::vector<Entry> entries_;
  ActionHandle nextHandle_ = 1;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
};

}  // namespace vx
