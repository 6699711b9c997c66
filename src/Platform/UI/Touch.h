// One finger on the screen and the event that carries it. The mouse is that finger.
#pragma once

#include <cstddef>
#include <vector>

#include "Platform/Foundation/Geometry.h"

namespace vx {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
 public:
  // Location in `view`'s bounds coordinates; nullptr gives window coordinates.
  Point locationIn(const View* view) const;
  Point previousLocationIn(const View* view) const;
  // 1 for a single tap, 2 for the second tap of a double tap, ...
  int tapCount() const { return tapCount_; }
  TouchPhase phase() const { return phase_; }
  double timestamp() const { return timestamp_; }
  // The view the touch began in (the hit-test result), kept for the whole touch.
  View* view() const { return view_; }
  Window* window() const { return window_; }

  Point windowLocation() const { return location_; }

 private:
  friend class TouchRouter;
  Point location_, previous_;
  int tapCount_ = 1;
  TouchPhase phase_ = TouchPhase::Began;
  double timestamp_ = 0;
  View* view_ = nullptr;
  Window* window_ = nullptr;
};

// The touches of one event. With a mouse there is one; the list form keeps multi-finger
// input possible.
class TouchSet {
 public:
  TouchSet() = default;
  explicit TouchSet(std::vector<Touch*> touches) : touches_(std::move(touches)) {}
  Touch* any() const { return touches_.empty() ? nullptr : touches_.front(); }
  std::size_t size() const { return touches_.size(); }
  bool empty() const { return touches_.empty(); }
  auto begin() const { return touches_.begin(); }
  auto end() const { return touches_.end(); }

 private:
  std::vector<Touch*> touches_;
};

enum class EventType { Touches, Motion, Zoom };

class Event {
 public:
  EventType type() const { return type_; }
  double timestamp() const { return timestamp_; }
  const TouchSet& allTouches() const { return touches_; }

 private:
  friend class TouchRouter;
  EventType type_ = EventType::Touches;
  double timestamp_ = 0;
  TouchSet touches_;
};

}  // namespace vx
