// The spinner: twelve spokes turning while it animates. The large white style is 37 x 37
// points; the others are 20 x 20 (white, gray). Hidden while stopped unless told otherwise.
#pragma once

#include <cstdint>

#include "Platform/UI/View.h"

namespace vx {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
 public:
  static constexpr double kStepSeconds = 1.0 / 12;  // one spoke further per step

  explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
  ~ActivityIndicator() override;

  ActivityIndicatorStyle style() const { return style_; }
  void setStyle(ActivityIndicatorStyle style);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return timer_ != 0; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);
  // The spoke drawn brightest (0..11); moves on while animating.
  int phase() const { return phase_; }

  Size sizeThatFits(Size size) const override;
  void draw(Painter& painter, Rect dirty) override;

 private:
  void step();
  ActivityIndicatorStyle style_;
  bool hidesWhenStopped_ = true;
  int phase_ = 0;
  std::uint64_t timer_ = 0;
};

}  // namespace vx
