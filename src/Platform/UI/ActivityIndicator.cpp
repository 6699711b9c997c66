/*
 * Draws a spinner of twelve fading spokes and turns it with a chain of one-shot timers.
 * startAnimating schedules the first step, and step() moves the phase on, asks for a redraw and
 * schedules the next. timer_ holds the pending step and doubles as the animating flag, so it must
 * be 0 whenever no step is due.
 */
#include "Platform/UI/ActivityIndicator.h"

#include <cmath>

#include "Platform/UI/Clock.h"
#include "Platform/UI/Painter.h"

namespace vx {
namespace {

float sideOf(ActivityIndicatorStyle style) {
  return style == ActivityIndicatorStyle::WhiteLarge ? 37.0f : 20.0f;
}

}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : style_(style) {
  float s = sideOf(style);
  setFrame({0, 0, s, s});
  setUserInteractionEnabled(false);
  setHidden(true);
}

ActivityIndicator::~ActivityIndicator() {
  // The pending step captures this, so it must not outlive the spinner.
  if (timer_) Clock::shared().cancel(timer_);
}

void ActivityIndicator::setStyle(ActivityIndicatorStyle style) {
  style_ = style;
  // The centre is read before the bounds change, so the spinner grows or shrinks in place.
  Point c = center();
  float s = sideOf(style);
  setBounds({0, 0, s, s});
  setCenter(c);
}

void ActivityIndicator::startAnimating() {
  // A second start would begin another chain of steps, and timer_ could then cancel only one of
  // them.
  if (timer_) return;
  setHidden(false);
  timer_ = Clock::shared().schedule(kStepSeconds, [this] { step(); });
  setNeedsDisplay();
}

void ActivityIndicator::stopAnimating() {
  if (!timer_) return;
  Clock::shared().cancel(timer_);
  timer_ = 0;
  if (hidesWhenStopped_) setHidden(true);
  setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  if (!timer_) setHidden(hides);
}

void ActivityIndicator::step() {
  phase_ = (phase_ + 1) % 12;
  setNeedsDisplay();
  timer_ = Clock::shared().schedule(kStepSeconds, [this] { step(); });
}

Size ActivityIndicator::sizeThatFits(Size) const {
  float s = sideOf(style_);
  return {s, s};
}

void ActivityIndicator::draw(Painter& painter, Rect) {
  Rect b = bounds();
  float side = std::min(b.w, b.h);
  Point c = b.center();
  bool large = style_ == ActivityIndicatorStyle::WhiteLarge;
  Color base = style_ == ActivityIndicatorStyle::Gray ? Color::white(0.5f) : Color::white(1);
  float inner = side * 0.25f, outer = side * 0.48f;
  float width = large ? 3.5f : 2.0f;
  for (int i = 0; i < 12; ++i) {
    // The spoke at the phase is brightest; the ones behind it fade.
    int age = (phase_ - i + 12) % 12;
    // With phase 3, spoke 3 has age 0 and alpha 1, spoke 2 has age 1 and alpha 0.93, and spoke 4
    // has age 11 and alpha 0.27.
    float a = 1.0f - age / 12.0f * 0.8f;
    double angle = -M_PI / 2 + i * (M_PI / 6);
    Point p0{float(c.x + std::cos(angle) * inner), float(c.y + std::sin(angle) * inner)};
    Point p1{float(c.x + std::cos(angle) * (outer - width * 0.5f)),
             float(c.y + std::sin(angle) * (outer - width * 0.5f))};
    painter.drawLine(p0, p1, base.withAlpha(a), width, true);
  }
}

}  // namespace vx
