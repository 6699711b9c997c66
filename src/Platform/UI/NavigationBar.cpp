/*
 * Builds the bar's buttons and title as subviews from the last navigation item and throws them
 * away on each change. Navigation items and bar button items report changes through onChange,
 * which the bar points at rebuild; layoutSubviews then places the new views. Navigation items are
 * held as raw pointers, so they must stay alive until setItems replaces them or the bar is
 * destroyed. Both of those write to the old items to clear their hooks.
 */
#include "Platform/UI/NavigationBar.h"

#include <algorithm>

#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Painter.h"

namespace vx {
namespace {

constexpr float kButtonHeight = 30, kButtonPad = 10, kMargin = 5;

Font buttonFont() { return Font::boldSystemFontOfSize(12); }

// A rounded bar button; the back button has a pointed left end drawn as a narrower cap.
class BarButton : public Control {
 public:
  BarButton(std::string title, BarButtonStyle style, bool back)
      : title_(std::move(title)), style_(style), back_(back) {}
  const std::string& title() const { return title_; }
  Size sizeThatFits(Size) const override {
    // Padding goes on both sides and the arrow adds 6 points. A 20 point wide title needs 40, or
    // 46 with the arrow, and is widened to 48 either way.
    float w = buttonFont().sizeWithText(title_).w + 2 * kButtonPad + (back_ ? 6 : 0);
    return {std::max(w, 48.0f), kButtonHeight};
  }
  void draw(Painter& p, Rect) override {
    Rect b = bounds();
    Color fill =
        style_ == BarButtonStyle::Done ? Color::rgb(0.2f, 0.4f, 0.85f) : Color::white(1, 0.18f);
    // Pressing makes the fill more opaque, from 0.18 to 0.48 for the plain style, with a cap at 1
    // for the Done style, which is opaque already.
    if (isHighlighted()) fill = fill.withAlpha(std::min(1.0f, fill.a + 0.3f));
    if (!isEnabled()) fill = fill.withAlpha(fill.a * 0.5f);
    p.fillRoundedRect(back_ ? Rect{b.x + 6, b.y, b.w - 6, b.h} : b, 5, fill);
    if (back_) {  // the arrow end
      // Eight one-point columns, centred vertically, grow from 3.4 to 27.2 points in height and so
      // form the tip that points left.
      for (float i = 0; i < 8; i += 1)
        p.fillRect({b.x + i, b.midY() - (i + 1) * 1.7f, 1, (i + 1) * 3.4f}, fill);
    }
    Rect text = back_ ? Rect{b.x + 6, b.y, b.w - 6, b.h} : b;
    p.drawText(title_, text, buttonFont(), Color::white(1, isEnabled() ? 1.0f : 0.5f),
               TextAlignment::Center);
  }

 private:
  std::string title_;
  BarButtonStyle style_;
  bool back_;
};

}  // namespace

// ----- item

void NavigationItem::setTitle(std::string title) {
  title_ = std::move(title);
  changed();
}
void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
  right_ = std::move(item);
  changed();
}
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
  left_ = std::move(item);
  changed();
}
void NavigationItem::setBackButtonTitle(std::string title) {
  backTitle_ = std::move(title);
  changed();
}
void NavigationItem::setHidesBackButton(bool hides) {
  hidesBack_ = hides;
  changed();
}

// ----- bar

NavigationBar::NavigationBar() : NavigationBar(Rect{0, 0, 320, kHeight}) {}

NavigationBar::NavigationBar(Rect frame) : View(frame) {}

// The hooks capture this, so they are removed before the bar goes away.
NavigationBar::~NavigationBar() {
  for (NavigationItem* item : items_) item->onChange = nullptr;
  unhookButtonItems();
}

// The button items are held weakly: one that has been released in the meantime is skipped, and the
// bar does not prolong its life.
void NavigationBar::unhookButtonItems() {
  for (auto& weak : hooked_)
    if (auto item = weak.lock()) item->onChange = nullptr;
  hooked_.clear();
}

void NavigationBar::setBarStyle(BarStyle style) {
  style_ = style;
  setNeedsDisplay();
}

void NavigationBar::setItems(std::vector<NavigationItem*> items) {
  for (NavigationItem* item : items_) item->onChange = nullptr;
  items_ = std::move(items);
  // Items below the top are hooked too, because the one just under it supplies the back button's
  // title. Clearing the old hooks first lets an item in both lists end up hooked.
  for (NavigationItem* item : items_) item->onChange = [this] { rebuild(); };
  rebuild();
}

std::string NavigationBar::backButtonTitle() const {
  // With fewer than two items there is nothing to go back to, hence no title.
  if (items_.size() < 2) return {};
  NavigationItem* below = items_[items_.size() - 2];
  if (!below->backButtonTitle().empty()) return below->backButtonTitle();
  if (!below->title().empty()) return below->title();
  return "Back";
}

void NavigationBar::rebuild() {
  for (View* v : std::initializer_list<View*>{back_.get(), left_.get(), right_.get(), title_.get()})
    if (v) v->removeFromSuperview();
  back_.reset(), left_.reset(), right_.reset(), title_.reset();
  unhookButtonItems();
  NavigationItem* top = topItem();
  // With no items the bar stays empty, the old views having been removed already.
  if (!top) return setNeedsLayout();

  auto makeButton = [this](const std::shared_ptr<BarButtonItem>& item) {
    auto b = std::make_shared<BarButton>(item->title(), item->style(), false);
    b->setEnabled(item->isEnabled());
    // The action holds the item weakly, so the button does not keep it alive and a tap after its
    // release does nothing.
    std::weak_ptr<BarButtonItem> weak = item;
    b->addAction(ControlEvent::TouchUpInside, [weak](Control*, const Event*) {
      if (auto i = weak.lock()) i->trigger();
    });
    item->onChange = [this] { rebuild(); };
    hooked_.push_back(item);
    addSubview(b);
    return b;
  };
  // An own left button takes precedence over the back button, so back_ and left_ are never both
  // set.
  if (top->leftBarButtonItem()) {
    left_ = makeButton(top->leftBarButtonItem());
  } else if (items_.size() > 1 && !top->hidesBackButton()) {
    back_ = std::make_shared<BarButton>(backButtonTitle(), BarButtonStyle::Bordered, true);
    back_->addAction(ControlEvent::TouchUpInside, [this](Control*, const Event*) {
      // onBack is read at the time of the tap, so it can be set or replaced after the button was
      // made.
      if (onBack) onBack();
    });
    addSubview(back_);
  }
  if (top->rightBarButtonItem()) right_ = makeButton(top->rightBarButtonItem());

  auto title = std::make_shared<Label>(top->title());
  title->setFont(Font::boldSystemFontOfSize(20));
  title->setTextColor(Color::white());
  title->setShadowColor(Color::black().withAlpha(0.5f));
  title->setTextAlignment(TextAlignment::Center);
  title_ = title;
  addSubview(title_);
  setNeedsLayout();
}

Control* NavigationBar::backButton() const { return back_.get(); }
Control* NavigationBar::leftButton() const { return left_.get(); }
Control* NavigationBar::rightButton() const { return right_.get(); }

void NavigationBar::layoutSubviews() {
  Rect b = bounds();
  // Rounding keeps the buttons on whole points: (44 - 30) / 2 puts them at 7.
  float y = std::round((b.h - kButtonHeight) * 0.5f);
  float leftEnd = kMargin, rightStart = b.w - kMargin;
  if (Control* l = back_ ? back_.get() : left_.get()) {
    Size s = l->sizeThatFits({});
    l->setFrame({kMargin, y, s.w, s.h});
    leftEnd = kMargin + s.w;
  }
  if (right_) {
    Size s = right_->sizeThatFits({});
    right_->setFrame({b.w - kMargin - s.w, y, s.w, s.h});
    rightStart = b.w - kMargin - s.w;
  }
  if (title_) {
    // Centred on the bar when the buttons leave room, else between them.
    float side = std::max(leftEnd, b.w - rightStart) + 4;
    // The wider side's margin is used on both sides, which keeps the title on the bar's centre. In
    // a 320 point bar with an 80 point back button and no right button, side is 85 + 4 = 89 and
    // the title gets 142 points. The width stops at 0 when the buttons leave no room.
    title_->setFrame({side, 0, std::max(0.0f, b.w - 2 * side), b.h});
  }
}

void NavigationBar::draw(Painter& p, Rect) {
  Rect b = bounds();
  if (style_ == BarStyle::Black) {
    p.fillRect(b, Color::white(0.08f));
    // A lighter upper half over the base fill gives the two-tone look; the line drawn last marks
    // the bottom edge.
    p.fillRect({b.x, b.y, b.w, b.h * 0.5f}, Color::white(0.14f));
  } else {
    p.fillRect(b, Color::rgb(0.43f, 0.52f, 0.64f));
    p.fillRect({b.x, b.y, b.w, b.h * 0.5f}, Color::rgb(0.55f, 0.63f, 0.74f));
  }
  p.fillRect({b.x, b.maxY() - 1, b.w, 1}, Color::black().withAlpha(0.6f));
}

}  // namespace vx
