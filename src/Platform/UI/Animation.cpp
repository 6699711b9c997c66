#include "Platform/UI/Animation.h"

#include <cmath>
#include <vector>

#include "Platform/UI/AnimationTracks.h"
#include "Platform/UI/Clock.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {
namespace {

std::vector<animation::Recording> gRecordings;
int gDisabled = 0;     // performWithoutAnimation nesting
bool gEnabled = true;  // setAnimationsEnabled
std::size_t gRunning = 0;
Clock::TimerId gFrames = 0;

// Cubic Bezier timing curve through (0,0), (x1,y1), (x2,y2), (1,1): y at the x = t.
double bezier(double x1, double y1, double x2, double y2, double t) {
  auto coord = [](double a, double b, double s) {
    double u = 1 - s;
    return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
  };
  double lo = 0, hi = 1, s = t;
  for (int i = 0; i < 40; ++i) {  // bisection: x(s) is monotonic for these control points
    s = (lo + hi) * 0.5;
    if (coord(x1, x2, s) < t)
      lo = s;
    else
      hi = s;
  }
  return coord(y1, y2, (lo + hi) * 0.5);
}

// Repaints the windows while any block runs.
void keepRepainting() {
  if (gFrames) return;
  gFrames = Clock::shared().scheduleFrames([](double) {
    WindowBackend::requestUpdateAll();
    if (gRunning > 0) return true;
    gFrames = 0;
    return false;
  });
}

}  // namespace

namespace animation {
Recording* currentRecording() {
  if (gRecordings.empty() || gDisabled > 0 || !gEnabled) return nullptr;
  return &gRecordings.back();
}
}  // namespace animation

void Animation::animate(double duration, Changes changes, Completion completion) {
  animate(duration, AnimationOptions{}, std::move(changes), std::move(completion));
}

void Animation::animate(double duration, const AnimationOptions& options, Changes changes,
                        Completion completion) {
  auto group = std::make_shared<AnimationGroup>();
  group->completion = std::move(completion);
  gRecordings.push_back({duration, options, group, false});
  if (changes) changes();
  bool animated = gRecordings.back().animatedAny;
  gRecordings.pop_back();

  ++gRunning;
  double wait = animated ? options.delay + duration : 0;
  Clock::shared().schedule(wait, [group] {
    --gRunning;
    group->done = true;
    // Views keep the group until their next change; a completion that holds one of those views
    // (most do) would keep it alive for good if the group kept the completion after its run.
    Completion completion = std::move(group->completion);
    group->completion = nullptr;
    if (completion) completion(!group->superseded);
  });
  if (animated) keepRepainting();
}

void Animation::performWithoutAnimation(const Changes& changes) {
  ++gDisabled;
  changes();
  --gDisabled;
}

void Animation::setAnimationsEnabled(bool enabled) { gEnabled = enabled; }
bool Animation::areAnimationsEnabled() { return gEnabled; }
std::size_t Animation::runningCount() { return gRunning; }

double Animation::curveValue(AnimationCurve curve, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (curve) {
    case AnimationCurve::Linear:
      return t;
    case AnimationCurve::EaseIn:
      return bezier(0.42, 0, 1, 1, t);
    case AnimationCurve::EaseOut:
      return bezier(0, 0, 0.58, 1, t);
    case AnimationCurve::EaseInOut:
      break;
  }
  return bezier(0.42, 0, 0.58, 1, t);
}

}  // namespace vx
