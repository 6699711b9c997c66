/*
 * Turns touches into control events and calls the actions attached for them. The touch handlers
 * update touchInside_, tracking_ and the highlight, and send the matching events through
 * sendActionsForControlEvents; the accessibility methods use the same route without a touch. Each
 * entry holds a bit mask of events, so sending, counting and removing by target are mask tests
 * over one list. A disabled control ignores touches and activation, but a direct call to
 * sendActionsForControlEvents still runs its actions.
 */
#include "Platform/UI/Control.h"

#include <algorithm>

#include "Platform/UI/Accessibility.h"

namespace vx {

Control::Control() = default;
Control::Control(Rect frame) : View(frame) {}
Control::~Control() = default;

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Disabling during a touch ends the tracking here, since the touch handlers ignore the rest of
  // that touch while the control is disabled.
  if (!enabled) {
    tracking_ = false;
    if (highlighted_) setHighlighted(false);
  }
  setNeedsDisplay();
  Accessibility::stateChanged(this);
}

void Control::setSelected(bool selected) {
  bool changed = selected_ != selected;
  selected_ = selected;
  setNeedsDisplay();
  if (changed) Accessibility::stateChanged(this);
}

bool Control::accessibilityActivate() {
  if (!enabled_) return false;
  std::shared_ptr<View> keep = weak_from_this().lock();  // an action may take the control away
  sendActionsForControlEvents(ControlEvent::TouchDown);
  sendActionsForControlEvents(ControlEvent::TouchUpInside);
  return true;
}

void Control::accessibilityAdjustEnded() {
  if (enabled_ && accessibilityRange()) sendActionsForControlEvents(ControlEvent::TouchUpInside);
}

void Control::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setNeedsDisplay();
}

Control::ActionHandle Control::addAction(ControlEvents events, Action action, const void* target) {
  ActionHandle h = nextHandle_++;
  // The action is shared so that a send in progress can still hold it after its entry is removed,
  // even when an action removes itself.
  entries_.push_back({h, events.bits(), target, std::make_shared<Action>(std::move(action))});
  return h;
}

void Control::removeAction(ActionHandle handle) {
  std::erase_if(entries_, [&](const Entry& e) { return e.handle == handle; });
}

void Control::removeTarget(const void* target, ControlEvents events) {
  // Clearing bits keeps an entry alive for its other events: a mask of 0x41 (TouchDown and
  // TouchUpInside) becomes 0x40 when TouchDown is removed. Entries left with no bits are then
  // erased.
  for (Entry& e : entries_)
    if (!target || e.target == target) e.events &= ~events.bits();
  std::erase_if(entries_, [](const Entry& e) { return e.events == 0; });
}

ControlEvents Control::allControlEvents() const {
  std::uint32_t bits = 0;
  for (const Entry& e : entries_) bits |= e.events;
  return ControlEvents(bits);
}

std::size_t Control::actionCount(ControlEvents events) const {
  return std::size_t(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return (e.events & events.bits()) != 0;
  }));
}

void Control::sendActionsForControlEvents(ControlEvents events, const Event* event) {
  // A snapshot of the list; each action is re-checked before its call, so one detached by an
  // earlier action is skipped.
  if (events.contains(ControlEvent::ValueChanged)) Accessibility::valueChanged(this);
  std::vector<std::pair<ActionHandle, std::shared_ptr<Action>>> due;
  // An action is listed once even if several of the sent events match its mask. Actions attached
  // during the send are not in this list and wait for the next one.
  for (const Entry& e : entries_)
    if (e.events & events.bits()) due.emplace_back(e.handle, e.action);
  // An action may drop the last owner of this control, and the loop still reads entries_
  // afterwards. For a control not owned by a shared_ptr this is null and the caller must keep it
  // alive.
  std::shared_ptr<View> keep = weak_from_this().lock();
  for (const auto& [handle, action] : due) {
    const ActionHandle h = handle;  // a plain local: some compilers cannot capture bindings
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return e.handle == h && (e.events & events.bits());
    });
    if (it == entries_.end()) continue;
    (*action)(this, event);
  }
}

bool Control::isInsideForTracking(Point p) const {
  Rect b = bounds();
  float m = kTouchInsideMargin;
  // The right and bottom edges are outside: with no margin and bounds from 0 to 100, x = 0 counts
  // as inside and x = 100 does not.
  return p.x >= b.x - m && p.x < b.maxX() + m && p.y >= b.y - m && p.y < b.maxY() + m;
}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
  Touch* t = touches.any();
  if (!t || !enabled_) return;
  touchInside_ = true;
  tracking_ = beginTracking(*t, event);
  setHighlighted(true);
  if (t->tapCount() > 1)
    sendActionsForControlEvents(ControlEvent::TouchDownRepeat, &event);
  else
    sendActionsForControlEvents(ControlEvent::TouchDown, &event);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
  Touch* t = touches.any();
  if (!t || !enabled_) return;
  bool wasInside = touchInside_;
  touchInside_ = isInsideForTracking(t->locationIn(this));
  // Once continueTracking returns false, the hooks stay silent until the next touch begins, while
  // the highlight and drag events carry on.
  if (tracking_) tracking_ = continueTracking(*t, event);
  if (touchInside_ != highlighted_) setHighlighted(touchInside_);
  if (wasInside && !touchInside_) sendActionsForControlEvents(ControlEvent::TouchDragExit, &event);
  if (!wasInside && touchInside_) sendActionsForControlEvents(ControlEvent::TouchDragEnter, &event);
  sendActionsForControlEvents(
      touchInside_ ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside, &event);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
  Touch* t = touches.any();
  if (!t || !enabled_) return;
  touchInside_ = isInsideForTracking(t->locationIn(this));
  // The subclass finishes tracking before the actions run, so they see its final state.
  // touchInside_ is cleared only after the send, so an action can still read where the touch
  // ended.
  if (tracking_) endTracking(t, &event);
  tracking_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(
      touchInside_ ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside, &event);
  touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet&, const Event& event) {
  if (!enabled_) return;
  if (tracking_) cancelTracking(&event);
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(ControlEvent::TouchCancel, &event);
}

}  // namespace vx
