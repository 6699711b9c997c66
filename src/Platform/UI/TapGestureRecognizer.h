// Recognises a tap: the touch ends within kAllowableMovement points of where it began, with
// the required tap count. Moving further or holding longer than kMaximumDuration fails it.
#pragma once

#include "Platform/UI/GestureRecognizer.h"

namespace vx {

class TapGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr float kAllowableMovement = 10;
  static constexpr double kMaximumDuration = 0.75;

  using GestureRecognizer::GestureRecognizer;
  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps; }

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  int tapsRequired_ = 1;
  Point start_;
  double startTime_ = 0;
};

}  // namespace vx
