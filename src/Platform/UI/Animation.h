// Timed changes of view geometry and alpha.
//
//   Animation::animate(0.3, [&] { panel->setFrame({0, 300, 320, 180}); },
//                      [&](bool finished) { ... });
//
// Inside `changes`, setting a view's frame, bounds, centre, alpha or zoom scale stores the new
// value at once (frame() reads it back immediately) and shows a transition from what is on
// screen now to it; presentationFrame() and presentationAlpha() give what is on screen at the
// clock's current time. Other properties change at once. A property animated again starts from
// its on-screen value; the earlier animation then ends unfinished. The completion runs once,
// after every property of the block has arrived or been taken over, with `finished` false in
// the latter case. A block that animates nothing completes at the next clock tick.
#pragma once

#include <cstddef>
#include <functional>

namespace vx {

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
  double delay = 0;
  AnimationCurve curve = AnimationCurve::EaseInOut;
};

class Animation {
 public:
  using Changes = std::function<void()>;
  using Completion = std::function<void(bool finished)>;

  static void animate(double duration, Changes changes, Completion completion = {});
  static void animate(double duration, const AnimationOptions& options, Changes changes,
                      Completion completion = {});

  // Runs `changes` without animating them, even inside another animation block.
  static void performWithoutAnimation(const Changes& changes);
  static void setAnimationsEnabled(bool enabled);
  static bool areAnimationsEnabled();

  // Number of animation blocks still waiting for their completion.
  static std::size_t runningCount();

  // The curve's progress (0..1) at the fraction `t` (0..1) of the duration.
  static double curveValue(AnimationCurve curve, double t);
};

}  // namespace vx
