/*
 * Keeps a tree of rectangles that is laid out, painted, hit-tested and animated. The setters of
 * animatable properties store the model value, hand the value shown until then to the animation
 * code and ask the window's backend for an update. Painting reads the presentation values, while
 * hit testing and coordinate conversion read the model values. Layout marks climb towards the root
 * so that a later top-down pass visits just the marked branches. Superviews own subviews through
 * shared pointers and the links back are plain, so insertion, removal and destruction update both
 * directions. One first responder is shared by the whole process.
 */
#include "Platform/UI/View.h"

#include <algorithm>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/AnimationTracks.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {
namespace {

// Not an owner: the destructor and notifyMovedToWindow clear it when its view dies or leaves its
// window.
View* gFirstResponder = nullptr;

// A point of the superview's coordinates in the child's bounds coordinates.
Point toChild(Point p, Point center, Rect bounds, float zoom) {
  // A zoom of 0 would divide by zero, so it is read as 1 here. With centre (100, 100), bounds {0,
  // 0, 50, 50} and zoom 2, the point (120, 100) gives 20 / 2 + 25 = 35 and 0 / 2 + 25 = 25.
  float z = zoom != 0 ? zoom : 1;
  return {(p.x - center.x) / z + bounds.w * 0.5f + bounds.x,
          (p.y - center.y) / z + bounds.h * 0.5f + bounds.y};
}

// The inverse of toChild for a nonzero zoom: (35, 25) in that example goes back to (35 - 25) * 2 +
// 100 = 120 and 100.
Point toParent(Point p, Point center, Rect bounds, float zoom) {
  return {(p.x - bounds.x - bounds.w * 0.5f) * zoom + center.x,
          (p.y - bounds.y - bounds.h * 0.5f) * zoom + center.y};
}

}  // namespace

View::View() = default;

View::View(Rect frame) {
  // The zoom is still 1, so the frame size is the bounds size. The fields are set directly because
  // there is no window to notify and no earlier value to animate from.
  bounds_ = {0, 0, frame.w, frame.h};
  center_ = frame.center();
}

View::~View() {
  if (gFirstResponder == this) gFirstResponder = nullptr;
  // Subviews and recognisers are shared objects that others may still hold, so their plain
  // pointers to this view are cleared.
  for (auto& sub : subviews_) sub->superview_ = nullptr;
  for (auto& g : recognizers_) g->view_ = nullptr;
  WindowBackend::viewDestroyed(this);
  Accessibility::viewDestroyed(this);
}

// ----- geometry

Rect View::frame() const {
  float w = bounds_.w * zoom_, h = bounds_.h * zoom_;
  return {center_.x - w * 0.5f, center_.y - h * 0.5f, w, h};
}

void View::setFrame(Rect frame) {
  // Dividing by the zoom makes frame() return what was set: at zoom 2 a frame 100 wide stores
  // bounds 50 wide, and 50 * 2 is 100 again. The bounds origin is kept, so a scrolled position
  // survives a new frame.
  float z = zoom_ != 0 ? zoom_ : 1;
  setCenter(frame.center());
  setBounds({bounds_.x, bounds_.y, frame.w / z, frame.h / z});
}

void View::setBounds(Rect bounds) {
  // An equal value is skipped only while no bounds animation is active; otherwise the animation
  // code still has to hear of the new assignment. The centre, zoom and alpha setters follow the
  // same rule.
  if (bounds == bounds_ && !(anim_ && anim_->bounds.active)) return;
  // Read before bounds_ changes: without animation state the presentation value is the model
  // value, and the starting point would be lost.
  Rect before = presentationBounds();
  bool sizeChanged = bounds.w != bounds_.w || bounds.h != bounds_.h;
  bounds_ = bounds;
  animation::propertyChanged(anim_, &ViewAnimationState::bounds, before, bounds);
  // A change of origin alone, such as scrolling, moves the content without asking for layout.
  if (sizeChanged) boundsSizeDidChange();
  setNeedsDisplay();
}

void View::setCenter(Point center) {
  if (center == center_ && !(anim_ && anim_->center.active)) return;
  Point before = presentationCenter();
  center_ = center;
  animation::propertyChanged(anim_, &ViewAnimationState::center, before, center);
  setNeedsDisplay();
}

void View::setZoom(float zoom) {
  if (zoom == zoom_ && !(anim_ && anim_->zoom.active)) return;
  float before = presentationZoom();
  zoom_ = zoom;
  animation::propertyChanged(anim_, &ViewAnimationState::zoom, before, zoom);
  setNeedsDisplay();
}

void View::boundsSizeDidChange() { setNeedsLayout(); }

Point View::presentationCenter() const {
  // Without animation state, what is shown is simply the model value; the other presentation
  // getters work alike.
  return anim_ ? presentValue(anim_->center, center_) : center_;
}
Rect View::presentationBounds() const {
  return anim_ ? presentValue(anim_->bounds, bounds_) : bounds_;
}
float View::presentationAlpha() const {
  return anim_ ? presentValue(anim_->alpha, alpha_) : alpha_;
}
float View::presentationZoom() const { return anim_ ? presentValue(anim_->zoom, zoom_) : zoom_; }

Rect View::presentationFrame() const {
  Point c = presentationCenter();
  Rect b = presentationBounds();
  float z = presentationZoom();
  return {c.x - b.w * z * 0.5f, c.y - b.h * z * 0.5f, b.w * z, b.h * z};
}

bool View::isAnimating() const {
  if (!anim_) return false;
  double now = Clock::shared().now();
  return anim_->center.runningAt(now) || anim_->bounds.runningAt(now) ||
         anim_->alpha.runningAt(now) || anim_->zoom.runningAt(now);
}

// ----- appearance

void View::setAlpha(float alpha) {
  // Clamped before the comparison, so setting 1.5 on an opaque view counts as no change.
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (alpha == alpha_ && !(anim_ && anim_->alpha.active)) return;
  float before = presentationAlpha();
  alpha_ = alpha;
  animation::propertyChanged(anim_, &ViewAnimationState::alpha, before, alpha);
  setNeedsDisplay();
}

void View::setHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  // A hidden view must not go on holding the first responder, and neither must one inside a hidden
  // subtree.
  if (hidden && gFirstResponder &&
      (gFirstResponder == this || gFirstResponder->isDescendantOf(this)))
    gFirstResponder->resignFirstResponder();
  setNeedsDisplay();
  Accessibility::shownChanged(this, !hidden);
}

void View::setBackgroundColor(std::optional<Color> color) {
  backgroundColor_ = color;
  setNeedsDisplay();
}

void View::setBackgroundPatternImage(ImageRef image) {
  patternImage_ = std::move(image);
  setNeedsDisplay();
}

void View::setClipsToBounds(bool clips) {
  clipsToBounds_ = clips;
  setNeedsDisplay();
}

// ----- hierarchy

void View::addSubview(std::shared_ptr<View> view) {
  insertSubview(std::move(view), subviews_.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
  if (!view || view.get() == this) return;
  std::shared_ptr<View> keep = view;  // removing from the old parent must not destroy it
  Window* oldWindow = view->window_;
  // Already a child: this is only a reorder, so no hierarchy or window hooks run. Erasing shifts
  // later siblings down by one, hence the index correction: moving A in [A, B, C] to index 2
  // becomes index 1 and gives [B, A, C].
  if (view->superview_ == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    std::size_t old = std::size_t(it - subviews_.begin());
    subviews_.erase(it);
    if (old < index) --index;
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
    setNeedsDisplay();
    return;
  }
  view->willMoveToSuperview(this);
  if (view->superview_) view->superview_->detachChild(view.get());
  view->superview_ = this;
  subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
  // A view marked while detached could not mark its new ancestors. Without this, layoutTree would
  // stop at an unmarked ancestor and not reach it.
  if (view->subtreeNeedsLayout_) setNeedsLayoutAbove();
  // The window is passed down after the links are in place, so didMoveToWindow, didMoveToSuperview
  // and didAddSubview all see the view in its new position.
  view->notifyMovedToWindow(oldWindow, window_);
  view->didMoveToSuperview();
  didAddSubview(view.get());
  setNeedsDisplay();
  // A panel or alert arriving on screen is news to a screen reader.
  if (window_ && !oldWindow) Accessibility::shownChanged(view.get(), true);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& s) { return s.get() == sibling; });
  // A sibling that is not a child here puts the view in front of all the others.
  if (it == subviews_.end()) return addSubview(std::move(view));
  insertSubview(std::move(view), std::size_t(it - subviews_.begin()));
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& s) { return s.get() == sibling; });
  if (it == subviews_.end()) return addSubview(std::move(view));
  insertSubview(std::move(view), std::size_t(it - subviews_.begin()) + 1);
}

void View::bringSubviewToFront(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& s) { return s.get() == view; });
  if (it == subviews_.end()) return;
  // Moves one element to the end and keeps the order of the rest: B in [A, B, C, D] gives [A, C,
  // D, B].
  std::rotate(it, it + 1, subviews_.end());
  setNeedsDisplay();
}

void View::sendSubviewToBack(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& s) { return s.get() == view; });
  if (it == subviews_.end()) return;
  // The mirror case: C in [A, B, C, D] gives [C, A, B, D].
  std::rotate(subviews_.begin(), it, it + 1);
  setNeedsDisplay();
}

void View::detachChild(View* child) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& s) { return s.get() == child; });
  if (it == subviews_.end()) return;
  willRemoveSubview(child);
  // The list may hold the last reference, and the child is still written to after the erase.
  std::shared_ptr<View> keep = *it;
  subviews_.erase(it);
  child->superview_ = nullptr;
  setNeedsDisplay();
}

void View::removeFromSuperview() {
  if (!superview_) return;
  // Keeps this view alive through the hooks below once the superview lets go of it. Unlike
  // shared_from_this, weak_from_this().lock() gives null instead of throwing when no shared
  // pointer owns the view.
  std::shared_ptr<View> keep = weak_from_this().lock();
  Window* oldWindow = window_;
  // Reported while the view is still attached to its superview and window.
  if (oldWindow) Accessibility::shownChanged(this, false);
  willMoveToSuperview(nullptr);
  superview_->detachChild(this);
  notifyMovedToWindow(oldWindow, nullptr);
  didMoveToSuperview();
}

void View::notifyMovedToWindow(Window* oldWindow, Window* newWindow) {
  // A window is its own window, so its whole subtree gets it whatever the caller passed.
  if (dynamic_cast<Window*>(this)) newWindow = static_cast<Window*>(this);
  if (oldWindow == newWindow && window_ == newWindow) return;
  if (!newWindow) {
    // Leaving the window ends editing, whatever the view would prefer.
    if (gFirstResponder == this) resignFirstResponder();
    // resignFirstResponder is virtual and an override may keep the role, so it is taken away here.
    if (gFirstResponder == this) gFirstResponder = nullptr;
    if (oldWindow) oldWindow->backend().viewLeftWindow(this);
  }
  window_ = newWindow;
  // Iterates over a copy because didMoveToWindow overrides may add or remove subviews. Subviews
  // are told before this view's own didMoveToWindow.
  for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_))
    sub->notifyMovedToWindow(oldWindow, newWindow);
  if (newWindow) {
    needsDisplay_ = true;
    newWindow->backend().requestUpdate();
  }
  didMoveToWindow();
}

bool View::isDescendantOf(const View* view) const {
  // Starts at this view, so a view counts as its own descendant.
  for (const View* v = this; v; v = v->superview_)
    if (v == view) return true;
  return false;
}

View* View::viewWithTag(int tag) {
  // Tags start at 0, so a search for 0 finds the first untagged view, often this one.
  if (tag_ == tag) return this;
  for (auto& sub : subviews_)
    if (View* found = sub->viewWithTag(tag)) return found;
  return nullptr;
}

Window* View::window() const { return window_; }

// ----- layout and drawing

void View::setNeedsLayout() {
  needsLayout_ = true;
  setNeedsLayoutAbove();
  if (window_) window_->backend().requestUpdate();
}

// A marked view marks the path up to the window, so layout visits only subtrees that hold
// marked views. The walk stops at the first ancestor already marked: its own ancestors are.
void View::setNeedsLayoutAbove() {
  for (View* v = this; v && !v->subtreeNeedsLayout_; v = v->superview_)
    v->subtreeNeedsLayout_ = true;
}

void View::layoutTree() {
  if (!subtreeNeedsLayout_) return;
  // Cleared first: a layoutSubviews below that marks a view again marks this path again.
  subtreeNeedsLayout_ = false;
  if (needsLayout_) {
    needsLayout_ = false;
    layoutSubviews();
  }
  // A copy again, since a layoutSubviews below may change the list. Parents are laid out before
  // their children, so children see their final bounds for this pass.
  for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->layoutTree();
}

void View::layoutIfNeeded() { layoutTree(); }

void View::sizeToFit() {
  Size s = sizeThatFits(bounds_.size());
  Rect f = frame();
  // sizeThatFits answers in bounds units and setFrame divides by the zoom, so the size is
  // multiplied first. The top left corner stays put, while the centre moves.
  setFrame({f.x, f.y, s.w * zoom_, s.h * zoom_});
}

void View::setNeedsDisplay() {
  needsDisplay_ = true;
  if (window_) window_->backend().requestUpdate();
}

void View::draw(Painter&, Rect) {}

void View::renderInto(Painter& painter) {
  // Cleared even when the view turns out to be hidden or transparent; setHidden and setAlpha mark
  // it again on a change.
  needsDisplay_ = false;
  float a = presentationAlpha();
  if (hidden_ || a <= 0.001f) return;
  Point c = presentationCenter();
  Rect b = presentationBounds();
  float z = presentationZoom();
  painter.save();
  // Read from the last call up: shift the middle of the bounds to the origin, scale about it, then
  // move it to the centre. A bounds origin y of 30 therefore draws the content 30 points higher
  // before zoom.
  painter.translate(c.x, c.y);
  if (z != 1) painter.scaleBy(z, z);
  painter.translate(-b.w * 0.5f - b.x, -b.h * 0.5f - b.y);
  painter.multiplyAlpha(a);
  // The clip and the alpha last until restore(), so they also apply to the subviews.
  if (clipsToBounds_) painter.clipToRect(b);
  if (patternImage_)
    painter.drawTiledImage(*patternImage_, b);
  else if (backgroundColor_ && backgroundColor_->a > 0 && !drawsOwnBackground())
    painter.fillRect(b, *backgroundColor_);
  draw(painter, b);
  for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->renderInto(painter);
  painter.restore();
}

// ----- coordinates

Point View::convertPointTo(Point p, const View* to) const {
  // Up to the root, then down to `to`.
  for (const View* v = this; v->superview_; v = v->superview_)
    p = toParent(p, v->center_, v->bounds_, v->zoom_);
  if (!to) return p;
  return to->convertPointFrom(p, nullptr);
}

Point View::convertPointFrom(Point p, const View* from) const {
  if (from) p = from->convertPointTo(p, nullptr);
  std::vector<const View*> chain;
  // The chain is collected from this view upwards but must be applied from the root down, hence
  // the reverse walk.
  for (const View* v = this; v->superview_; v = v->superview_) chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    p = toChild(p, (*it)->center_, (*it)->bounds_, (*it)->zoom_);
  return p;
}

Rect View::convertRectTo(Rect r, const View* to) const {
  Point a = convertPointTo(r.origin(), to);
  Point b = convertPointTo({r.maxX(), r.maxY()}, to);
  // A negative zoom swaps the corners, so the origin is taken from the smaller coordinates and the
  // size from the distances.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect View::convertRectFrom(Rect r, const View* from) const {
  Point a = convertPointFrom(r.origin(), from);
  Point b = convertPointFrom({r.maxX(), r.maxY()}, from);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// ----- hit testing and touches

bool View::pointInside(Point point, const Event*) const { return bounds_.contains(point); }

View* View::hitTest(Point point, const Event* event) {
  if (hidden_ || !userInteraction_ || alpha_ < 0.01f) return nullptr;
  // A point outside this view rules out its subviews too, even where they are drawn beyond its
  // bounds.
  if (!pointInside(point, event)) return nullptr;
  // Back to front is the drawing order, so the reverse walk asks the topmost subview first.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    View* sub = it->get();
    Point q = toChild(point, sub->center_, sub->bounds_, sub->zoom_);
    if (View* hit = sub->hitTest(q, event)) return hit;
  }
  return this;
}

void View::touchesBegan(const TouchSet& t, const Event& e) {
  // Touches climb until an override stops passing them on.
  if (superview_) superview_->touchesBegan(t, e);
}
void View::touchesMoved(const TouchSet& t, const Event& e) {
  if (superview_) superview_->touchesMoved(t, e);
}
void View::touchesEnded(const TouchSet& t, const Event& e) {
  if (superview_) superview_->touchesEnded(t, e);
}
void View::touchesCancelled(const TouchSet& t, const Event& e) {
  if (superview_) superview_->touchesCancelled(t, e);
}

// ----- gesture recognisers

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
  if (!recognizer) return;
  // A recogniser belongs to one view at a time, so adding it here takes it from its former view;
  // adding it twice changes nothing.
  if (recognizer->view_ && recognizer->view_ != this)
    recognizer->view_->removeGestureRecognizer(recognizer.get());
  if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
  recognizer->view_ = this;
  recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                         [&](const auto& g) { return g.get() == recognizer; });
  if (it == recognizers_.end()) return;
  (*it)->view_ = nullptr;
  recognizers_.erase(it);
}

// ----- first responder

bool View::becomeFirstResponder() {
  if (gFirstResponder == this) return true;
  if (!canBecomeFirstResponder()) return false;
  // The current holder may refuse to resign, and then it keeps the role and this call fails.
  if (gFirstResponder && !gFirstResponder->resignFirstResponder()) return false;
  gFirstResponder = this;
  return true;
}

bool View::resignFirstResponder() {
  if (gFirstResponder == this) gFirstResponder = nullptr;
  return true;
}

bool View::isFirstResponder() const { return gFirstResponder == this; }

View* View::currentFirstResponder() { return gFirstResponder; }

// ----- accessibility

void View::setAccessibilityRole(AccessibilityRole role) { role_ = role; }

AccessibilityRole View::accessibilityRole() const {
  // The default is worked out on each call until a role is set explicitly.
  return role_ ? *role_ : Accessibility::defaultRole(*this);
}

void View::setAccessibilityLabel(std::string label) {
  accessibilityLabel_ = std::move(label);
  Accessibility::nameChanged(this);
}

std::string View::accessibilityLabel() const {
  // The test is whether a label was set, so an explicitly empty one still replaces the default.
  return accessibilityLabel_ ? *accessibilityLabel_ : Accessibility::defaultLabel(*this);
}

void View::setAccessibilityDescription(std::string description) {
  accessibilityDescription_ = std::move(description);
}

const std::string& View::accessibilityDescription() const { return accessibilityDescription_; }

bool View::accessibilityAdjust(float) { return false; }

bool View::acceptsKeyboardFocus() const {
  // The role decides, so a plain view given the role Tab can take focus without an override.
  switch (accessibilityRole()) {
    case AccessibilityRole::Button:
    case AccessibilityRole::Slider:
    case AccessibilityRole::Tab:
    case AccessibilityRole::TextField:
    case AccessibilityRole::Table:
      return isUserInteractionEnabled() && isAccessibilityEnabled() &&
             Accessibility::isShown(*this);
    default:
      return false;
  }
}

}  // namespace vx
