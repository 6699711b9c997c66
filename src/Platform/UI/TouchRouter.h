// Inside the toolkit: carries the one finger of a window from press to release through the
// gesture recognisers and views, and zoom input to the scroll view under the pointer.
#pragma once

#include <memory>
#include <vector>

#include "Platform/UI/Clock.h"
#include "Platform/UI/Touch.h"

namespace vx {

class GestureRecognizer;
class ScrollView;
class View;
class Window;

class TouchRouter {
 public:
  static constexpr double kMultiTapSeconds = 0.35;
  static constexpr float kMultiTapDistance = 20;

  explicit TouchRouter(Window* window) : window_(window) {}
  ~TouchRouter();

  // Window points.
  void press(Point p);
  void move(Point p);
  void release(Point p);
  void cancel();
  // A press held long at once (the desktop's right click): the touch begins and the first
  // long-press recogniser it reaches begins now. Without one the touch is cancelled (nothing
  // is tapped) and false is returned.
  bool pressAndHold(Point p);
  bool isTouching() const { return active_; }
  View* touchedView() const { return hit_; }
  // The next press gets this tap count (test support); 0 counts taps by time and place.
  void setNextTapCount(int count) { forcedTapCount_ = count; }

  // Zoom input at a window point: a gesture's begin, steps and end (pinch), or one wheel step.
  void zoomBegin(Point p);
  void zoomStep(Point p, float factor);
  void zoomEnd();
  void wheelZoom(Point p, float factor);
  void wheelScroll(Point p, float dx, float dy);
  // A scroll view that zooms lies under `p`: the plain wheel zooms it there.
  bool canZoomAt(Point p) const;

  // A recogniser of the touch in progress changed its state outside a touch call (a timer).
  static void recognizerStateChanged(GestureRecognizer* recognizer);
  void viewGone(View* view);

 private:
  void beginTouch(Point p);
  void dispatch(TouchPhase phase);
  void applyRecognizers();
  void cancelView();
  void finishSequence();
  ScrollView* zoomTarget(Point p) const;

  Window* window_;
  bool active_ = false;
  bool ignored_ = false;
  bool viewCancelled_ = false;
  Touch touch_;
  Event event_;
  View* hit_ = nullptr;
  std::shared_ptr<View> hitKeep_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  Point startPoint_;
  double lastTapEnd_ = -1;
  Point lastTapPoint_;
  int lastTapCount_ = 0;
  int forcedTapCount_ = 0;
  ScrollView* zooming_ = nullptr;
  std::shared_ptr<View> zoomingKeep_;
  Clock::TimerId wheelEndTimer_ = 0;
};

}  // namespace vx
