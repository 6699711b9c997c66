/*
 * Keeps one colour and paints it as a patch with a caption, an overlay and a highlight stacked on
 * top. A new colour, whether set by an owner or pasted, passes through setColorHsb, which limits
 * and stores it, asks for a layout and sends the event. The views take the colour over in
 * layoutSubviews, so colorHsb() can be ahead of what is on screen. A long press opens the shared
 * edit menu, which calls back into the two edit command methods.
 */
#include "JtGui/ColorSelector.h"

#include "Extensions/GeometryHelpers.h"
#include "Extensions/UIColor+JtExtensions.h"
#include "JTCore/JTImage.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Pasteboard.h"

namespace vx {

ColorSelector::ColorSelector() { build(); }

ColorSelector::ColorSelector(vx::Rect frame) : vx::Control(frame) { build(); }

// The shared menu was handed a plain pointer to this object in showEditMenu, so it has to be told
// before that pointer dangles.
ColorSelector::~ColorSelector() { vx::EditMenu::shared().clientDestroyed(this); }

void ColorSelector::build() {
  colorView_ = std::make_shared<vx::View>();
  colorView_->setUserInteractionEnabled(false);
  addSubview(colorView_);

  overlayView_ = std::make_shared<vx::ImageView>();
  overlayView_->setContentStretch({0.5f, 0.5f, 0, 0});
  addSubview(overlayView_);

  rgbHexView_ = std::make_shared<vx::Label>();
  rgbHexView_->setFont(vx::Font::systemFontOfSize(10));
  rgbHexView_->setTextColor(vx::Color::black());
  rgbHexView_->setText("000000");
  rgbHexView_->setHidden(true);
  addSubview(rgbHexView_);

  highlightView_ = std::make_shared<vx::ImageView>();
  // Hidden through alpha rather than setHidden, because the fade in setHighlighted animates alpha.
  highlightView_->setAlpha(0);
  addSubview(highlightView_);

  longPress_ = std::make_shared<vx::LongPressGestureRecognizer>();
  longPress_->addTarget(this, &ColorSelector::showEditMenu);
  addGestureRecognizer(longPress_);
}

// The event goes out even when the limited colour equals the old one.
void ColorSelector::setColorHsb(JtColorHsb colorHsb) {
  colorHsb_ = JtColorHSBApplyConstraints(colorHsb, constraints_);
  setNeedsLayout();
  sendActionsForControlEvents(vx::ControlEvent::ValueChanged);
}

void ColorSelector::setHighlighted(bool highlighted) {
  // Read before the base call, which updates the state. A repeated call with the same value
  // returns early and does not restart the fade.
  bool changed = highlighted != isHighlighted();
  vx::Control::setHighlighted(highlighted);
  if (!changed) return;
  auto view = highlightView_;
  if (highlighted) {
    vx::Animation::performWithoutAnimation([&] { view->setAlpha(1); });
  } else {
    vx::Animation::animate(kHighlightFadeDuration, [&] { view->setAlpha(0); });
  }
}

void ColorSelector::layoutSubviews() {
  const vx::Rect b = bounds();
  colorView_->setFrame(b);
  colorView_->setBackgroundColor(JtColor::colorWithColorHsb(colorHsb_));

  vx::Size text = rgbHexView_->font().sizeWithText(rgbHexView_->text());
  // Sizes are cut to whole points before centring: a width of 45.5 counts as 45, so a caption 30
  // wide starts at 7.5 before pixel alignment.
  float w = static_cast<float>(static_cast<int>(b.w));
  float h = static_cast<float>(static_cast<int>(b.h));
  rgbHexView_->setFrame(
      CGRectPixelAlignOrigin((w - text.w) * 0.5f, 1 + (h - text.h) * 0.5f, text.w, text.h));
  // A light caption on dark colours and a dark one on light colours.
  bool dark = JTImagePerceptualRgbToGrayUint(JtColorHsbToRgb(colorHsb_)) < 0.5f;
  rgbHexView_->setTextColor(dark ? vx::Color::white() : vx::Color::black());

  overlayView_->setFrame(b);
  if (highlightView_->image()) {
    vx::Size s = highlightView_->image()->size();
    highlightView_->setFrame({b.midX() - s.w * 0.5f, b.midY() - s.h * 0.5f, s.w, s.h});
  }
}

void ColorSelector::showEditMenu(vx::GestureRecognizer* recognizer) {
  // The recognizer also reports later phases of the same press; reacting to those would open the
  // menu again.
  if (recognizer->state() != vx::GestureState::Began) return;
  becomeFirstResponder();
  vx::EditMenu::shared().showFor(this, this, bounds().insetBy(2, 2));
}

bool ColorSelector::canPerformEditCommand(vx::EditCommand command) {
  switch (command) {
    case vx::EditCommand::Copy:
      return copyEnabled_;
    case vx::EditCommand::Paste:
      return pasteEnabled_ && vx::Pasteboard::general().containsColor();
  }
  return false;
}

void ColorSelector::performEditCommand(vx::EditCommand command) {
  vx::Pasteboard& pasteboard = vx::Pasteboard::general();
  switch (command) {
    case vx::EditCommand::Copy:
      pasteboard.setColor(JtColor::colorWithColorHsb(colorHsb_));
      break;
    case vx::EditCommand::Paste:
      // The pasteboard may have changed since the menu asked about it, so an absent colour leaves
      // the patch as it is.
      if (std::optional<vx::Color> color = pasteboard.color()) setColorHsb(vx::colorHsb(*color));
      break;
  }
}

}  // namespace vx
