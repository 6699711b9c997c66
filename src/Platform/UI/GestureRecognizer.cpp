/*
 * Feeds touches to a gesture and runs its actions. The handle methods update the touch location
 * and flag before they call the virtual hook of the same kind, so a subclass reads current values
 * there. The subclass reports its progress through setState, which consults the delegate, informs
 * the router and then runs the actions.
 */
#include "Platform/UI/GestureRecognizer.h"

#include <algorithm>

#include "Platform/UI/TouchRouter.h"
#include "Platform/UI/View.h"

namespace vx {

GestureRecognizer::GestureRecognizer() = default;
GestureRecognizer::GestureRecognizer(Action action) { addAction(std::move(action)); }
GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addAction(Action action, const void* target) {
  actions_.push_back({std::move(action), target});
}

void GestureRecognizer::removeTarget(const void* target) {
  // A null target matches every entry, including those added without a target.
  std::erase_if(actions_, [&](const Entry& e) { return !target || e.target == target; });
}

void GestureRecognizer::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Only a gesture under way has something to cancel; in other states just the flag changes.
  if (!enabled && (state_ == GestureState::Began || state_ == GestureState::Changed))
    setState(GestureState::Cancelled);
}

Point GestureRecognizer::locationInView(const View* view) const {
  return view ? view->convertPointFrom(lastWindowLocation_, nullptr) : lastWindowLocation_;
}

void GestureRecognizer::handleTouchesBegan(const TouchSet& touches, const Event& event) {
  // An empty set leaves the previous location in place.
  if (Touch* t = touches.any()) lastWindowLocation_ = t->locationIn(nullptr);
  touching_ = true;
  touchesBegan(touches, event);
}

void GestureRecognizer::handleTouchesMoved(const TouchSet& touches, const Event& event) {
  if (Touch* t = touches.any()) lastWindowLocation_ = t->locationIn(nullptr);
  touchesMoved(touches, event);
}

void GestureRecognizer::handleTouchesEnded(const TouchSet& touches, const Event& event) {
  if (Touch* t = touches.any()) lastWindowLocation_ = t->locationIn(nullptr);
  touching_ = false;
  touchesEnded(touches, event);
}

void GestureRecognizer::handleTouchesCancelled(const TouchSet& touches, const Event& event) {
  touching_ = false;
  touchesCancelled(touches, event);
}

void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
  // A gesture that has already ended, failed or been recognised keeps its state until reset.
  if (state_ == GestureState::Began || state_ == GestureState::Changed)
    setState(GestureState::Cancelled);
  else if (state_ == GestureState::Possible)
    setState(GestureState::Failed);
}

void GestureRecognizer::reset() {
  // Written directly, not through setState, so neither the delegate, the router nor the actions
  // hear of it.
  state_ = GestureState::Possible;
  touching_ = false;
  didReset();
}

void GestureRecognizer::setState(GestureState state) {
  if ((state == GestureState::Began || state == GestureState::Recognized) && delegate_ &&
      !delegate_->shouldBegin(this))
    state = GestureState::Failed;
  // After a refusal this stores Failed, which reaches the default case below and runs no action.
  state_ = state;
  TouchRouter::recognizerStateChanged(this);
  // A recogniser whose view went away mid-touch acts no more.
  if (!view_) return;
  switch (state) {
    case GestureState::Began:
    case GestureState::Changed:
    case GestureState::Ended:
    case GestureState::Cancelled:
    case GestureState::Recognized: {
      // Entries added or removed by an action count from the next state change; this round runs
      // the copied list to its end.
      auto actions = actions_;  // an action may detach itself
      for (auto& a : actions)
        if (a.action) a.action(this);
      break;
    }
    default:
      break;
  }
}

}  // namespace vx
