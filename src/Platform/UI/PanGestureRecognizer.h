// Recognises a drag: Began once the touch has moved kMinimumDistance points, then Changed on
// every move and Ended on release. The scroll view pans with one.
#pragma once

#include "Platform/UI/GestureRecognizer.h"

namespace vx {

class PanGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr float kMinimumDistance = 10;

  using GestureRecognizer::GestureRecognizer;

  // Movement since the gesture began, in `view`'s coordinates (nullptr: window).
  Point translationInView(const View* view) const;
  void setTranslation(Point translation, const View* view);
  // Points per second at the last move, in window coordinates.
  Point velocity() const { return velocity_; }

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  Point start_, origin_;
  Point velocity_;
  Point lastPoint_;
  double lastTime_ = 0;
};

}  // namespace vx
