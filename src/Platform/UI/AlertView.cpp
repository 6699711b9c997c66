/*
 * Builds, shows and takes down a modal-style panel with a title, a message and buttons. show()
 * puts a dimmer and then the alert into the key window and makes the alert own itself;
 * dismissWithClickedButtonIndex ends that ownership, reports the index and removes both views,
 * after a fade if asked. A tapped button tells the delegate and then takes the same way out.
 * contentHeight and layoutSubviews measure the same texts with the same fonts and gaps, so a
 * change in one must be made in the other.
 */
#include "Platform/UI/AlertView.h"

#include <algorithm>

#include "JTCore/JTCheck.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/Window.h"

namespace vx {
namespace {

constexpr float kPad = 12, kTop = 18, kButtonHeight = 36, kButtonGap = 8;
constexpr float kRoomWithoutButtons = 64;  // for a spinner or other extra subviews
// The labels are found again by these tags when the texts change and at layout, so extra subviews
// need other tags.
constexpr int kTitleTag = -9001, kMessageTag = -9002;

// The pointers do not own their alerts; dismissal and the destructor take them out.
std::vector<AlertView*>& shownAlerts() {
  static std::vector<AlertView*> all;
  return all;
}

class AlertButton : public Control {
 public:
  AlertButton(std::string title, bool bold) : title_(std::move(title)), bold_(bold) {}
  void draw(Painter& p, Rect) override {
    Rect b = bounds();
    p.fillRoundedRect(b, 6, isHighlighted() ? Color::white(1, 0.45f) : Color::white(1, 0.22f));
    Font f = bold_ ? Font::boldSystemFontOfSize(16) : Font::systemFontOfSize(16);
    p.drawText(title_, b, f, Color::white(1), TextAlignment::Center);
  }
  const std::string& title() const { return title_; }

 private:
  std::string title_;
  bool bold_;
};

std::shared_ptr<Label> makeLabel(const std::string& text, Font font, int tag) {
  auto l = std::make_shared<Label>(text);
  l->setFont(std::move(font));
  l->setTextColor(Color::white(1));
  l->setTextAlignment(TextAlignment::Center);
  // No line limit, matching the 0 passed to measureText when the heights are worked out.
  l->setNumberOfLines(0);
  l->setLineBreakMode(LineBreakMode::WordWrap);
  l->setTag(tag);
  return l;
}

}  // namespace

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Rect{0, 0, kWidth, 100}),
      title_(std::move(title)),
      message_(std::move(message)),
      delegate_(delegate) {
  // With cancel "No" and one other title "Yes", "No" is button 0 and "Yes" is 1. Without a cancel
  // title "Yes" is 0 and cancelIndex_ stays -1.
  if (!cancelButtonTitle.empty()) {
    buttonTitles_.push_back(std::move(cancelButtonTitle));
    cancelIndex_ = 0;
  }
  for (auto& t : otherButtonTitles) buttonTitles_.push_back(std::move(t));
  addSubview(makeLabel(title_, Font::boldSystemFontOfSize(17), kTitleTag));
  addSubview(makeLabel(message_, Font::systemFontOfSize(15), kMessageTag));
  rebuildButtons();
}

AlertView::~AlertView() { std::erase(shownAlerts(), this); }

void AlertView::setTitle(std::string title) {
  title_ = std::move(title);
  if (auto* l = dynamic_cast<Label*>(viewWithTag(kTitleTag))) l->setText(title_);
  setNeedsLayout();
}

void AlertView::setMessage(std::string message) {
  message_ = std::move(message);
  if (auto* l = dynamic_cast<Label*>(viewWithTag(kMessageTag))) l->setText(message_);
  setNeedsLayout();
}

int AlertView::addButtonWithTitle(std::string title) {
  buttonTitles_.push_back(std::move(title));
  rebuildButtons();
  return numberOfButtons() - 1;
}

const std::string& AlertView::buttonTitleAtIndex(int index) const {
  JTCheck(index >= 0 && index < numberOfButtons());
  return buttonTitles_[std::size_t(index)];
}

Control* AlertView::buttonAtIndex(int index) const {
  if (index < 0 || index >= int(buttons_.size())) return nullptr;
  return buttons_[std::size_t(index)].get();
}

// Returns a copy, so a caller can dismiss alerts while walking through it.
std::vector<AlertView*> AlertView::visibleAlerts() { return shownAlerts(); }

// Makes all button views anew so that each captures its own index. Pointers got earlier from
// buttonAtIndex no longer belong to the alert afterwards.
void AlertView::rebuildButtons() {
  for (auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  for (int i = 0; i < numberOfButtons(); ++i) {
    auto b = std::make_shared<AlertButton>(buttonTitles_[std::size_t(i)], i == cancelIndex_);
    b->setAccessibilityLabel(buttonTitles_[std::size_t(i)]);  // it draws its title itself
    b->addAction(ControlEvent::TouchUpInside, [this, i](Control*, const Event*) {
      // The delegate may dismiss the alert itself, which empties keepAlive_; this copy keeps the
      // alert alive for the lines below. The dismissal that follows then finds visible_ false and
      // does nothing, so the index is reported once.
      std::shared_ptr<AlertView> keep = keepAlive_;
      if (delegate_) delegate_->clickedButtonAtIndex(this, i);
      dismissWithClickedButtonIndex(i, true);
    });
    buttons_.push_back(b);
    addSubview(b);
  }
  setNeedsLayout();
}

// Example with a title 20 points high and no message: 18 + 20 + 6 = 44. Two buttons share one row,
// giving 44 + 12 + 36 + 12 + 4 = 108; three are stacked, giving 44 + 12 + 108 + 16 + 12 + 4 = 196.
float AlertView::contentHeight() const {
  float inner = kWidth - 2 * kPad;
  float h = kTop;
  if (!title_.empty())
    h += measureText(title_, Font::boldSystemFontOfSize(17), inner, LineBreakMode::WordWrap, 0).h +
         6;
  if (!message_.empty())
    h += measureText(message_, Font::systemFontOfSize(15), inner, LineBreakMode::WordWrap, 0).h + 6;
  int n = numberOfButtons();
  if (n == 0) return h + kRoomWithoutButtons;
  int rows = n == 2 ? 1 : n;
  return h + kPad + rows * kButtonHeight + (rows - 1) * kButtonGap + kPad + 4;
}

void AlertView::layoutSubviews() {
  float inner = kWidth - 2 * kPad;
  float y = kTop;
  if (View* t = viewWithTag(kTitleTag)) {
    float h = title_.empty() ? 0
                             : measureText(title_, Font::boldSystemFontOfSize(17), inner,
                                           LineBreakMode::WordWrap, 0)
                                   .h;
    t->setFrame({kPad, y, inner, h});
    t->setHidden(title_.empty());
    if (h > 0) y += h + 6;
  }
  if (View* m = viewWithTag(kMessageTag)) {
    float h = message_.empty() ? 0
                               : measureText(message_, Font::systemFontOfSize(15), inner,
                                             LineBreakMode::WordWrap, 0)
                                     .h;
    m->setFrame({kPad, y, inner, h});
    m->setHidden(message_.empty());
    if (h > 0) y += h + 6;
  }
  y += kPad;
  int n = numberOfButtons();
  if (n == 2) {
    // The inner width is 260, so each button is 126 wide; the second starts at 146 and ends at
    // 272, leaving the same 12 points at the right edge.
    float w = (inner - kButtonGap) * 0.5f;
    // The cancel button sits on the left, as the first of the two.
    buttons_[0]->setFrame({kPad, y, w, kButtonHeight});
    buttons_[1]->setFrame({kPad + w + kButtonGap, y, w, kButtonHeight});
  } else {
    for (auto& b : buttons_) {
      b->setFrame({kPad, y, inner, kButtonHeight});
      y += kButtonHeight + kButtonGap;
    }
  }
}

void AlertView::draw(Painter& painter, Rect) {
  Rect b = bounds();
  painter.fillRoundedRect(b, 10, Color::rgb(0.05f, 0.1f, 0.25f, 0.92f));
}

void AlertView::show() {
  if (visible_) return;
  Window* window = Application::exists() ? Application::shared().keyWindow() : nullptr;
  // Without a key window nothing has changed yet, so isVisible() stays false and show() can be
  // called again later.
  if (!window) return;
  // The alert holds itself until dismissal, so the caller may drop its own pointer. It must
  // already be owned by a shared_ptr, or shared_from_this throws.
  keepAlive_ = std::static_pointer_cast<AlertView>(shared_from_this());
  visible_ = true;
  shownAlerts().push_back(this);

  Rect screen = window->bounds();
  dimmer_ = std::make_shared<View>(screen);
  dimmer_->setBackgroundColor(Color::black().withAlpha(0.4f));
  // Added before the alert so that it lies beneath it.
  window->addSubview(dimmer_);

  float h = contentHeight();
  // Rounding keeps the panel on whole points: on a 320 x 480 screen a height of 108 gives x 18 and
  // y 186.
  Rect f{std::round((screen.w - kWidth) * 0.5f), std::round((screen.h - h) * 0.5f), kWidth, h};
  setFrame(f);
  layoutIfNeeded();
  window->addSubview(shared_from_this());
  // The starting alpha must take effect at once, even when show() is called inside another animate
  // block; otherwise the fade in would not start from 0.
  Animation::performWithoutAnimation([&] {
    setAlpha(0);
    dimmer_->setAlpha(0);
  });
  Animation::animate(0.2, [&] {
    setAlpha(1);
    dimmer_->setAlpha(1);
  });
  Accessibility::alertShown(this);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
  if (!visible_) return;
  // Cleared before the callbacks run, so a delegate that dismisses again from inside one returns
  // at the check above.
  visible_ = false;
  std::erase(shownAlerts(), this);
  // Moving the pointer out ends the alert's hold on itself, while the local copy keeps it alive
  // through the callbacks.
  std::shared_ptr<AlertView> keep = std::move(keepAlive_);
  std::shared_ptr<View> dimmer = std::move(dimmer_);
  // The alert stops taking touches at once; the fade only shows it going.
  setUserInteractionEnabled(false);
  if (dimmer) dimmer->setUserInteractionEnabled(false);
  if (delegate_) delegate_->didDismissWithButtonIndex(this, index);
  if (onDismiss) onDismiss(this, index);
  // Holds both views until the fade has ended. Touches are enabled again once the alert is off the
  // window, so the same alert can be shown another time.
  auto remove = [keep, dimmer](bool) {
    keep->removeFromSuperview();
    keep->setUserInteractionEnabled(true);
    if (dimmer) dimmer->removeFromSuperview();
  };
  if (!animated) return remove(true);
  Animation::animate(
      0.2,
      [&] {
        setAlpha(0);
        if (dimmer) dimmer->setAlpha(0);
      },
      remove);
}

}  // namespace vx
