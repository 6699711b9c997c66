/*
 * Shows an image, a title and a background picked for the control's current state. The per-state
 * setters only record values and ask for layout; layoutSubviews() then works out the state, copies
 * the matching content into three subviews and centres image and title as a group. sizeThatFits()
 * measures the same content without changing the subviews.
 */
#include "Platform/UI/Button.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/Painter.h"

namespace vx {
namespace {

constexpr float kSpacing = 4;

}  // namespace

Button::Button() : Button(Rect{}) {}

Button::Button(Rect frame) : Control(frame) {
  background_ = std::make_shared<ImageView>();
  image_ = std::make_shared<ImageView>();
  title_ = std::make_shared<Label>();
  title_->setFont(Font::boldSystemFontOfSize(15));
  title_->setTextAlignment(TextAlignment::Center);
  addSubview(background_);
  addSubview(image_);
  addSubview(title_);
}

Button::~Button() = default;

// The first match wins: a disabled button shows its disabled look even while highlighted or
// selected, and highlighted hides selected.
ControlState Button::state() const {
  if (!isEnabled()) return ControlState::Disabled;
  if (isHighlighted()) return ControlState::Highlighted;
  if (isSelected()) return ControlState::Selected;
  return ControlState::Normal;
}

void Button::setImage(ImageRef image, ControlState state) {
  images_[state] = std::move(image);
  setNeedsLayout();
}
ImageRef Button::imageForState(ControlState state) const {
  return pick(images_, state, ImageRef());
}

void Button::setBackgroundImage(ImageRef image, ControlState state) {
  backgrounds_[state] = std::move(image);
  setNeedsLayout();
}
ImageRef Button::backgroundImageForState(ControlState state) const {
  return pick(backgrounds_, state, ImageRef());
}

void Button::setTitle(std::string title, ControlState state) {
  titles_[state] = std::move(title);
  setNeedsLayout();
}
std::string Button::titleForState(ControlState state) const {
  return pick(titles_, state, std::string());
}

void Button::setTitleColor(Color color, ControlState state) {
  titleColors_[state] = color;
  setNeedsLayout();
}
Color Button::titleColorForState(ControlState state) const {
  return pick(titleColors_, state, Color::white());
}

void Button::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  setNeedsLayout();
}
void Button::setSelected(bool selected) {
  Control::setSelected(selected);
  setNeedsLayout();
}
void Button::setHighlighted(bool highlighted) {
  Control::setHighlighted(highlighted);
  setNeedsLayout();
  layoutIfNeeded();  // the pressed look shows at once, not at the next repaint
}

Size Button::sizeThatFits(Size) const {
  Size s{0, 0};
  if (ImageRef img = currentImage()) s = img->size();
  std::string t = currentTitle();
  if (!t.empty()) {
    Size ts = title_->font().sizeWithText(t);
    // A 20 x 20 image and a 50 x 18 title give 20 + 4 + 50 = 74 wide and 20 high; a 90 x 30
    // background then raises that to 90 x 30.
    s.w += (s.w > 0 ? kSpacing : 0) + ts.w;
    s.h = std::max(s.h, ts.h);
  }
  if (ImageRef bg = backgroundImageForState(state())) {
    s.w = std::max(s.w, bg->size().w);
    s.h = std::max(s.h, bg->size().h);
  }
  return s;
}

void Button::layoutSubviews() {
  Rect b = bounds();
  ControlState st = state();
  background_->setImage(backgroundImageForState(st));
  background_->setFrame(b);

  ImageRef img = imageForState(st);
  image_->setImage(img);
  // An entry for the highlighted state, even an empty image, turns the dimming off.
  bool ownHighlight = images_.count(ControlState::Highlighted) > 0;
  image_->setAlpha(st == ControlState::Highlighted && adjustsImage_ && !ownHighlight ? 0.6f
                   : st == ControlState::Disabled                                    ? 0.5f
                                                                                     : 1.0f);
  std::string t = titleForState(st);
  title_->setText(t);
  title_->setTextColor(titleColorForState(st));
  Size is = img ? img->size() : Size{};
  Size ts = t.empty() ? Size{} : title_->font().sizeWithText(t);
  float total = is.w + ts.w + (is.w > 0 && ts.w > 0 ? kSpacing : 0);
  // In a button 100 wide, a 20 wide image and a 50 wide title total 74, so the image starts at 13
  // and the title at 37.
  float x = std::round(b.x + (b.w - total) * 0.5f);
  image_->setFrame({x, std::round(b.y + (b.h - is.h) * 0.5f), is.w, is.h});
  float tx = x + is.w + (is.w > 0 ? kSpacing : 0);
  // The title is cut at the right edge: with the same content in a width of 60, the group starts
  // at -7 and the title at 17, so it gets 43 of its 50.
  title_->setFrame({tx, b.y, std::min(ts.w, b.maxX() - tx), b.h});
}

// Empty because the subviews show everything.
void Button::draw(Painter&, Rect) {}

}  // namespace vx
