// Recognises a press held for minimumPressDuration seconds (0.5) without moving more than
// allowableMovement points (10): Began then, Changed on moves, Ended on release. Time comes
// from the UI clock, so tests advance it by hand.
#pragma once

#include "Platform/UI/GestureRecognizer.h"

namespace vx {

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  ~LongPressGestureRecognizer() override;

  double minimumPressDuration() const { return minDuration_; }
  void setMinimumPressDuration(double seconds) { minDuration_ = seconds; }
  float allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(float points) { allowableMovement_ = points; }
  // Begins now, without waiting for the duration (a right click is a long press at once).
  void recognizeNow();

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void didReset() override;

 private:
  double minDuration_ = 0.5;
  float allowableMovement_ = 10;
  Point start_;
  std::uint64_t timer_ = 0;
};

}  // namespace vx
