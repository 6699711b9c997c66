/*
 * Slides a menu panel in and out and builds the controls that menus share. The constructor sets up
 * the background and the close button, whose touches arrive in onClose. show and hide move the
 * frame between the bottom edge of the screen and the space just below it, and showCount_ links
 * the two. Every buttonWithStyle overload ends in the five-argument one, which takes images and
 * font from styleFor and colours from the icon functions. The panel must be owned by a shared_ptr
 * when hide is called, because the removal at the end of the slide goes through weak_from_this.
 */
#include "Classes/MenuView/MenuView.h"

#include "JtGui/JtGui.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace vx {

namespace {

struct ButtonStyle {
  const char* normal;    // normal background, or null
  const char* selected;  // selected background, or null
  int fontSize;          // 0: no label
  bool bold;
  bool tab;  // title or selectable tab: fixed frame, width follows the label
};

// A null image name or a font size of 0 makes buttonWithStyle skip that part, so a style without a
// selected image simply gets none set.
ButtonStyle styleFor(int style) {
  switch (style) {
    case 0:
      return {"tab_active_x27y18", nullptr, 11, false, true};
    case 1:
      return {"tab_inactive_x27y18", "tab_active_x27y18", 11, false, true};
    case 3:
      return {nullptr, "bt_selected_x7y7", 11, false, false};
    case 4:
      return {"radiobt_single", "radiobt_single_pressed", 12, true, false};
    case 5:
      return {"radiobt_left", "radiobt_left_pressed", 12, true, false};
    case 6:
      return {"radiobt_middle", "radiobt_middle_pressed", 12, true, false};
    case 7:
      return {"radiobt_right", "radiobt_right_pressed", 12, true, false};
    default:  // 2 and anything unknown: a bare icon button
      return {nullptr, nullptr, 0, false, false};
  }
}

// The width of 100 holds only for a tab made without text; with text it is replaced by the label's
// width plus the margin.
constexpr vx::Rect kTabFrame{0, 11, 100, 34};
// Tabs are as wide as their label plus the rounded ends of the tab image.
constexpr float kTabLabelMargin = 52;
constexpr float kTabTextDrop = 4;

// Null when there is no application, key window or root view controller. show then still animates
// the frame but attaches the panel to nothing.
vx::View* rootView() {
  if (!vx::Application::exists()) return nullptr;
  vx::Window* window = vx::Application::shared().keyWindow();
  if (!window || !window->rootViewController()) return nullptr;
  return window->rootViewController()->view();
}

}  // namespace

MenuView::MenuView(vx::Rect frame) : vx::ImageView(vx::Rect{0, frame.y, kScreenWidth, frame.h}) {
  // Only the body row at this height stretches, keeping the tab strip and bottom edge intact.
  setContentStretch({0.5f, 0.852459f, 0, 0});
  setImage(vx::imageNamed("menu_x25y48"));
  setUserInteractionEnabled(true);

  bClose_ = buttonWithStyle(2, vx::imageNamed("icon_close_g"));
  bClose_->setAccessibilityLabel("Close");
  bClose_->setFrame({280, 6, 42, 42});
  addSubview(bClose_);
  // The target is a raw pointer to this panel, so it has to be withdrawn before the panel is gone.
  bClose_->addTarget(this, &MenuView::onClose, vx::ControlEvent::TouchUpInside);
}

// bClose() hands out shared ownership, so the button may outlive the panel and must not keep a
// pointer to it.
MenuView::~MenuView() { bClose_->removeTarget(this); }

void MenuView::show() {
  // Makes the completion of an earlier hide harmless: if hide noted 1 and this raises the count to
  // 2, that completion finds a mismatch and leaves the panel in place.
  ++showCount_;
  // Adding again also brings a panel that is already shown in front of later panels.
  if (vx::View* root = rootView()) root->addSubview(shared());
  const float h = frame().h;
  // The start position is set without animation so that the slide begins below the screen wherever
  // the panel stood. With a height of 200, y jumps to 480 and then moves to 280.
  vx::Animation::performWithoutAnimation([&] { setFrame({0, kScreenHeight, kScreenWidth, h}); });
  vx::Animation::animate(kSlideDuration, [&] {
    setFrame({0, kScreenHeight - h, kScreenWidth, h});
  });
}

void MenuView::hide() {
  const float h = frame().h;
  // Taken by value into the completion, which compares it with the count at the end of the slide.
  const unsigned shownAt = showCount_;
  // A weak reference lets the panel be destroyed during the slide; the completion then finds
  // nothing to lock and does nothing.
  std::weak_ptr<vx::View> weak = weak_from_this();
  vx::Animation::animate(
      kSlideDuration,
      [&] {
        setFrame({0, kScreenHeight, kScreenWidth, h});
      },
      [weak, shownAt](bool) {
        auto self = std::static_pointer_cast<MenuView>(weak.lock());
        if (self && self->showCount_ == shownAt) self->removeFromSuperview();
      });
}

// With hidesOnClose_ at its default of false the panel stays up, and closing it is left to the
// targets that owners add to the button.
void MenuView::onClose(vx::Control* sender) {
  if (sender == bClose_.get() && hidesOnClose_) hide();
}

// Only the number 2 gets the light icon; the shadow colour and offset below test the same number,
// so the three must change together to keep the contrast.
vx::Color MenuView::iconColorForStyle(int style) {
  return style == 2 ? vx::Color::white(1, 1) : vx::Color::white(0.1f, 0.9f);
}

vx::Color MenuView::iconShadowColorForStyle(int style) {
  return style == 2 ? vx::Color::white(0, 0.8f) : vx::Color::white(1, 0.8f);
}

float MenuView::iconShadowOffsetForStyle(int style) { return style == 2 ? -1.0f : 1.0f; }

// Images come first, then the icon, then the label, since the final width of a tab depends on the
// finished label. Text given for a style with font size 0 is ignored, and a null mask leaves the
// icon view untouched.
std::shared_ptr<JtButton> MenuView::buttonWithStyle(int style, vx::ImageRef iconAlphaMask,
                                                    vx::Point iconOfs,
                                                    std::optional<std::string> text,
                                                    vx::Point textOfs) {
  auto button = JtButton::button();
  const vx::Color color = iconColorForStyle(style);
  const vx::Color shadowColor = iconShadowColorForStyle(style);
  // The inner cast drops any fraction; the offsets -1 and 1 pass through unchanged.
  const float shadowOffset = static_cast<float>(static_cast<int>(iconShadowOffsetForStyle(style)));
  const ButtonStyle look = styleFor(style);

  if (look.normal) button->backgroundNormalView()->setImage(vx::imageNamed(look.normal));
  if (look.selected) button->backgroundSelectedView()->setImage(vx::imageNamed(look.selected));
  if (look.tab) {
    button->setFrame(kTabFrame);
    // textOfs is a by-value parameter, so the drop does not reach the caller's point.
    if (text) textOfs.y += kTabTextDrop;
  }

  if (iconAlphaMask) {
    button->iconView()->setImage(
        JtGui::iconWithAlphaMask(*iconAlphaMask, color, shadowOffset, shadowColor));
    button->setIconViewOffset(iconOfs);
  }

  if (look.fontSize > 0 && text) {
    vx::Font font = look.bold ? vx::Font::boldSystemFontOfSize(look.fontSize)
                              : vx::Font::systemFontOfSize(look.fontSize);
    auto label = JtGui::labelWithText(*text, font, color, shadowOffset, shadowColor);
    button->setTextLabel(label);
    button->setTextLabelOffset(textOfs);
    // A label 60 wide gives a tab 60 + 52 = 112 wide; position and height stay those of kTabFrame.
    if (look.tab)
      button->setFrame({kTabFrame.x, kTabFrame.y, label->frame().w + kTabLabelMargin, kTabFrame.h});
  }

  // Style 0, the menu title, is the one style left without a highlight image.
  if (style != 0) button->highlightView()->setImage(vx::imageNamed("bt_highlight"));
  return button;
}

std::shared_ptr<JtButton> MenuView::buttonWithStyle(int style, vx::ImageRef iconAlphaMask,
                                                    vx::Point iconOfs) {
  return buttonWithStyle(style, std::move(iconAlphaMask), iconOfs, std::nullopt, {0, 0});
}

std::shared_ptr<JtButton> MenuView::buttonWithStyle(int style, vx::ImageRef iconAlphaMask) {
  return buttonWithStyle(style, std::move(iconAlphaMask), {0, 0}, std::nullopt, {0, 0});
}

std::shared_ptr<JtButton> MenuView::buttonWithStyle(int style, const std::string& text,
                                                    vx::Point textOfs) {
  return buttonWithStyle(style, nullptr, {0, 0}, text, textOfs);
}

std::shared_ptr<JtButton> MenuView::buttonWithStyle(int style, const std::string& text) {
  return buttonWithStyle(style, nullptr, {0, 0}, text, {0, 0});
}

std::shared_ptr<JtSlider> MenuView::sliderWithText(const std::string& text) {
  const float s = JtGui::mainScreenScale();
  // At a scale of 2 this is 0.5, at a scale of 1 it is 1.
  const float shadowOffset = 1 / s;  // one device pixel
  const vx::Font font = vx::Font::systemFontOfSize(12);
  const vx::Color color = vx::Color::white(0.15f, 1);
  const vx::Color shadowColor = vx::Color::white(1, 0.5f);
  // The caption goes to the slider as a finished image, while the value is a real label that
  // starts out as "0".
  vx::ImageRef icon = JtGui::iconWithText(text, font, color, shadowOffset, shadowColor);
  auto valueLabel = JtGui::labelWithText("0", font, color, shadowOffset, shadowColor);
  return JtSlider::sliderWithIcon(icon, {8, 1}, valueLabel, {8, 1}, vx::Color::white(0.6f, 1),
                                  vx::Color::rgb(0.62f, 0.91f, 0.95f, 1),
                                  vx::imageNamed("slider_overlay_x8y8"));
}

}  // namespace vx
