// Inside the toolkit: the running transitions of one view's animatable properties.
#pragma once

#include <memory>

#include "Platform/Foundation/Geometry.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Clock.h"

namespace vx {

struct AnimationGroup {
  Animation::Completion completion;
  bool superseded = false;
  bool done = false;  // the block's time is over (its completion has run or is running)
};

template <class T>
struct AnimationTrack {
  T from{}, to{};
  double start = 0, duration = 0;
  AnimationCurve curve = AnimationCurve::EaseInOut;
  std::shared_ptr<AnimationGroup> group;
  bool active = false;

  bool runningAt(double now) const {
    return active && !(group && group->done) && now < start + duration;
  }
};

inline float lerp(float a, float b, double f) { return float(a + (b - a) * f); }
inline Point lerp(Point a, Point b, double f) { return {lerp(a.x, b.x, f), lerp(a.y, b.y, f)}; }
inline Rect lerp(Rect a, Rect b, double f) {
  return {lerp(a.x, b.x, f), lerp(a.y, b.y, f), lerp(a.w, b.w, f), lerp(a.h, b.h, f)};
}

template <class T>
T presentValue(const AnimationTrack<T>& t, const T& model) {
  double now = Clock::shared().now();
  if (!t.runningAt(now)) return model;
  if (now <= t.start) return t.from;
  return lerp(t.from, t.to, Animation::curveValue(t.curve, (now - t.start) / t.duration));
}

struct ViewAnimationState {
  AnimationTrack<Point> center;
  AnimationTrack<Rect> bounds;
  AnimationTrack<float> alpha;
  AnimationTrack<float> zoom;
};

namespace animation {

// The block being recorded, when animations are on.
struct Recording {
  double duration;
  AnimationOptions options;
  std::shared_ptr<AnimationGroup> group;
  bool animatedAny = false;
};
Recording* currentRecording();

// Called by a view's setter after the model value changed from what was on screen (`before`)
// to `after`: starts a transition inside an animation block, else drops a running one.
template <class T>
void propertyChanged(std::unique_ptr<ViewAnimationState>& state,
                     AnimationTrack<T> ViewAnimationState::*member, const T& before,
                     const T& after) {
  Recording* rec = currentRecording();
  if (!rec || rec->duration <= 0) {
    if (state && (state.get()->*member).active) {
      auto& track = state.get()->*member;
      if (track.group) track.group->superseded = true;
      track.active = false;
      track.group.reset();
    }
    return;
  }
  bool running = state && (state.get()->*member).runningAt(Clock::shared().now());
  if (!running && before == after) return;
  if (!state) state = std::make_unique<ViewAnimationState>();
  auto& track = state.get()->*member;
  if (track.active && track.group && track.group != rec->group) track.group->superseded = true;
  track.from = before;
  track.to = after;
  track.start = Clock::shared().now() + rec->options.delay;
  track.duration = rec->duration;
  track.curve = rec->options.curve;
  track.group = rec->group;
  track.active = true;
  rec->animatedAny = true;
}

}  // namespace animation
}  // namespace vx
