// A rectangle of the screen with its subviews: geometry in float points (y down), drawing,
// layout, hit testing and touch handling.
//
// Views are shared objects (std::shared_ptr): a superview holds its subviews, a subview knows
// its superview by plain pointer. Make them with std::make_shared<T>(...).
//
// Geometry: `bounds` is the view's own coordinate system, `center` its middle in the
// superview's coordinates, and a uniform `zoom` (1 by default; the scroll view uses it to zoom
// its content) scales the bounds about the centre. frame() is derived from the three; setFrame
// sets the centre and the bounds size (divided by the zoom).
//
// Drawing is deferred: setNeedsDisplay() only marks the view; the window repaints at its next
// update by calling draw() of every visible view, back to front.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Geometry.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Touch.h"

namespace vx {

class Painter;
class Window;
class GestureRecognizer;
class ViewController;
struct ViewAnimationState;

// What a screen reader is told a view is. None: the view itself is not shown to it (its
// children are, in its place).
enum class AccessibilityRole {
  None,
  Window,
  Button,
  Slider,
  Tab,
  Table,
  Row,
  TextField,
  Image,
  Alert,
  Label,
  Group,
};

// The value of an adjustable view (a slider): where it is, its range and one keyboard step.
struct AccessibilityRange {
  float value = 0, minimum = 0, maximum = 0, step = 1;
};

class View : public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(Rect frame);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Geometry (model values: what was set last, also while an animation shows the way there).
  Rect frame() const;
  virtual void setFrame(Rect frame);
  Rect bounds() const { return bounds_; }
  virtual void setBounds(Rect bounds);
  Point center() const { return center_; }
  void setCenter(Point center);
  float zoom() const { return zoom_; }
  void setZoom(float zoom);

  // What is on screen at the clock's current time while an animation runs.
  Rect presentationFrame() const;
  Point presentationCenter() const;
  Rect presentationBounds() const;
  float presentationAlpha() const;
  float presentationZoom() const;
  bool isAnimating() const;

  // Appearance.
  float alpha() const { return alpha_; }
  void setAlpha(float alpha);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  // No colour (the default) is a clear background.
  std::optional<Color> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  // An image tiled over the bounds as the background, in place of a colour.
  const Image* backgroundPatternImage() const { return patternImage_.get(); }
  void setBackgroundPatternImage(ImageRef image);
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  bool isUserInteractionEnabled() const { return userInteraction_; }
  void setUserInteractionEnabled(bool enabled) { userInteraction_ = enabled; }

  // Hierarchy. Subviews are ordered back to front.
  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  void addSubview(std::shared_ptr<View> view);
  void insertSubview(std::shared_ptr<View> view, std::size_t index);
  void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
  void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  void removeFromSuperview();
  bool isDescendantOf(const View* view) const;
  // This view or the first descendant (depth first) with that tag, or nullptr.
  View* viewWithTag(int tag);
  // The window this view is in, or nullptr.
  virtual Window* window() const;
  std::shared_ptr<View> shared() { return shared_from_this(); }

  // Layout: setNeedsLayout marks, layoutIfNeeded runs layoutSubviews now when marked (also for
  // marked subviews). The window lays out marked views before every repaint.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // True while this view or one below it is marked.
  bool subtreeNeedsLayout() const { return subtreeNeedsLayout_; }
  void layoutIfNeeded();
  virtual void layoutSubviews() {}
  virtual Size sizeThatFits(Size /*size*/) const { return bounds_.size(); }
  void sizeToFit();

  // Drawing.
  void setNeedsDisplay();
  bool needsDisplay() const { return needsDisplay_; }
  // Paints this view's own content (not its subviews) in bounds coordinates, over the
  // background; `dirty` is the part that needs it, in bounds coordinates.
  virtual void draw(Painter& painter, Rect dirty);
  // Paints this view and its subviews at the painter's current origin, as the window does.
  void renderInto(Painter& painter);

  // Coordinates.
  Point convertPointTo(Point p, const View* to) const;  // to == nullptr: window coordinates
  Point convertPointFrom(Point p, const View* from) const;
  Rect convertRectTo(Rect r, const View* to) const;
  Rect convertRectFrom(Rect r, const View* from) const;

  // Hit testing, in this view's bounds coordinates.
  virtual bool pointInside(Point point, const Event* event) const;
  // The deepest visible, interactive view containing the point (frontmost first), or nullptr.
  virtual View* hitTest(Point point, const Event* event);

  // Gesture recognisers attached to this view receive the touches that start in it or in its
  // subviews, before the views do.
  void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
    return recognizers_;
  }

  // The first responder receives edit-menu commands and, later, keyboard input.
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;
  // The view that is first responder now, or nullptr.
  static View* currentFirstResponder();

  // The controller whose view this is, if any.
  ViewController* viewController() const { return controller_; }

  // Accessibility: how screen readers and the keyboard see the view. Role and name default
  // from the view's kind (a button's title or label, a label's text); a screen names what
  // shows no text (icon buttons: "Camera") and gives roles the kind cannot know ("Tab").
  void setAccessibilityRole(AccessibilityRole role);
  AccessibilityRole accessibilityRole() const;
  void setAccessibilityLabel(std::string label);
  std::string accessibilityLabel() const;
  // A longer description ("Word mosaic of the photo with the words ...").
  void setAccessibilityDescription(std::string description);
  const std::string& accessibilityDescription() const;
  // Text of the value (a slider's printed value, a field's text); empty when none.
  virtual std::string accessibilityValue() const { return {}; }
  // Adjustable views report their range; the keyboard moves it by steps.
  virtual std::optional<AccessibilityRange> accessibilityRange() const { return std::nullopt; }
  // Moves the value by `steps` steps (negative: down), as a drag would; false when fixed.
  virtual bool accessibilityAdjust(float steps);
  // The adjusting ended, as a released drag.
  virtual void accessibilityAdjustEnded() {}
  // The press action (a tap); false when the view has none.
  virtual bool accessibilityActivate() { return false; }
  virtual bool isAccessibilitySelected() const { return false; }
  virtual bool isAccessibilityEnabled() const { return true; }
  // Takes keyboard focus with Tab: buttons, sliders, tabs, fields, tables (and what the
  // screen marks so) while shown and enabled.
  virtual bool acceptsKeyboardFocus() const;

 protected:
  // Touch hooks. The default passes the touches on to the superview, as an untouched view
  // would; the root of a window drops them.
  virtual void touchesBegan(const TouchSet& touches, const Event& event);
  virtual void touchesMoved(const TouchSet& touches, const Event& event);
  virtual void touchesEnded(const TouchSet& touches, const Event& event);
  virtual void touchesCancelled(const TouchSet& touches, const Event& event);

  // Hierarchy hooks.
  virtual void didAddSubview(View* /*subview*/) {}
  virtual void willRemoveSubview(View* /*subview*/) {}
  virtual void willMoveToSuperview(View* /*newSuperview*/) {}
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}
  // Called when the bounds size changes (marks for layout by default).
  virtual void boundsSizeDidChange();
  // True for views that paint their background colour themselves in draw() (a shape other
  // than the bounds).
  virtual bool drawsOwnBackground() const { return false; }

 private:
  friend class TouchRouter;
  friend class ViewController;
  friend struct ViewAnimationState;
  friend class Window;

  void detachChild(View* child);
  void notifyMovedToWindow(Window* oldWindow, Window* newWindow);
  void setNeedsLayoutAbove();
  void layoutTree();

  Rect bounds_;
  Point center_;
  float zoom_ = 1;
  float alpha_ = 1;
  bool hidden_ = false;
  bool clipsToBounds_ = false;
  bool userInteraction_ = true;
  bool needsLayout_ = true;
  bool subtreeNeedsLayout_ = true;
  bool needsDisplay_ = true;
  int tag_ = 0;
  std::optional<Color> backgroundColor_;
  ImageRef patternImage_;
  View* superview_ = nullptr;
  Window* window_ = nullptr;
  ViewController* controller_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  std::unique_ptr<ViewAnimationState> anim_;
  std::optional<AccessibilityRole> role_;
  std::optional<std::string> accessibilityLabel_;
  std::string accessibilityDescription_;
};

}  // namespace vx
