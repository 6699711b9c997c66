/*
 * Assembles a button from up to six optional views. The accessors create a view on first use and
 * the setters swap it through replacePart, but neither adds it to the button; layoutSubviews alone
 * does that, rebuilding the whole stack on each pass. Selection switches parts by their hidden
 * flag and highlighting works by alpha. Code in here tests the fields directly, since calling an
 * accessor would create the part it asks about.
 */
#include "JtGui/JtButton.h"

#include "Extensions/GeometryHelpers.h"
#include "Platform/UI/Animation.h"

namespace vx {

namespace {

// Backgrounds stretch only their middle pixel row and column, so fixed corners fit any size.
constexpr vx::Rect kMiddlePixelStretch{0.5f, 0.5f, 0, 0};

}  // namespace

JtButton::JtButton() = default;
JtButton::JtButton(vx::Rect frame) : vx::Control(frame) {}

std::shared_ptr<JtButton> JtButton::button() { return std::make_shared<JtButton>(); }

std::shared_ptr<JtButton> JtButton::buttonWithFrame(vx::Rect frame) {
  return std::make_shared<JtButton>(frame);
}

// The view is not added here, so a layout is requested to frame it and put it at its place in the
// stack.
std::shared_ptr<vx::ImageView> JtButton::makeBackground() {
  auto view = std::make_shared<vx::ImageView>();
  view->setContentStretch(kMiddlePixelStretch);
  setNeedsLayout();
  return view;
}

const std::shared_ptr<vx::ImageView>& JtButton::backgroundNormalView() {
  if (!backgroundNormalView_) backgroundNormalView_ = makeBackground();
  return backgroundNormalView_;
}

const std::shared_ptr<vx::ImageView>& JtButton::backgroundSelectedView() {
  if (!backgroundSelectedView_) backgroundSelectedView_ = makeBackground();
  return backgroundSelectedView_;
}

// Making the icon requests no layout by itself; the view joins the button at the next pass,
// provided it has an image by then.
const std::shared_ptr<vx::ImageView>& JtButton::iconView() {
  if (!iconView_) iconView_ = std::make_shared<vx::ImageView>();
  return iconView_;
}

const std::shared_ptr<vx::Label>& JtButton::textLabel() {
  if (!textLabel_) textLabel_ = std::make_shared<vx::Label>();
  return textLabel_;
}

const std::shared_ptr<vx::ImageView>& JtButton::extraSelectedView() {
  if (!extraSelectedView_) {
    extraSelectedView_ = std::make_shared<vx::ImageView>();
    setNeedsLayout();
  }
  return extraSelectedView_;
}

const std::shared_ptr<vx::ImageView>& JtButton::highlightView() {
  if (!highlightView_) {
    highlightView_ = std::make_shared<vx::ImageView>();
    // A highlight made while the button is pressed starts out visible, matching the current state.
    highlightView_->setAlpha(isHighlighted() ? 1 : 0);
  }
  return highlightView_;
}

// Replacing a part takes effect at the next layout; marking it keeps the shown parts current.
// A replaced part leaves the button at once, so it cannot linger beside its successor.
template <class V>
void JtButton::replacePart(std::shared_ptr<V>& slot, std::shared_ptr<V> view) {
  // Setting the same view again keeps it in place, and a view that has since moved to another
  // parent is left there. A null view empties the slot, and the accessor would then make a fresh
  // part.
  if (slot && slot != view && slot->superview() == this) slot->removeFromSuperview();
  slot = std::move(view);
  setNeedsLayout();
}

void JtButton::setBackgroundNormalView(std::shared_ptr<vx::ImageView> view) {
  replacePart(backgroundNormalView_, std::move(view));
}
void JtButton::setBackgroundSelectedView(std::shared_ptr<vx::ImageView> view) {
  replacePart(backgroundSelectedView_, std::move(view));
}
void JtButton::setIconView(std::shared_ptr<vx::ImageView> view) {
  replacePart(iconView_, std::move(view));
}
void JtButton::setTextLabel(std::shared_ptr<vx::Label> label) {
  replacePart(textLabel_, std::move(label));
}
void JtButton::setExtraSelectedView(std::shared_ptr<vx::ImageView> view) {
  replacePart(extraSelectedView_, std::move(view));
}
void JtButton::setHighlightView(std::shared_ptr<vx::ImageView> view) {
  replacePart(highlightView_, std::move(view));
}

void JtButton::setIconViewOffset(vx::Point offset) {
  iconViewOffset_ = offset;
  setNeedsLayout();
}
void JtButton::setTextLabelOffset(vx::Point offset) {
  textLabelOffset_ = offset;
  setNeedsLayout();
}
void JtButton::setExtraSelectedViewOffset(vx::Point offset) {
  extraSelectedViewOffset_ = offset;
  setNeedsLayout();
}
void JtButton::setHighlightViewOffset(vx::Point offset) {
  highlightViewOffset_ = offset;
  setNeedsLayout();
}

// Each part follows the flag by itself: a button with only a normal background shows no background
// while selected.
void JtButton::setSelected(bool selected) {
  vx::Control::setSelected(selected);
  if (backgroundNormalView_) backgroundNormalView_->setHidden(selected);
  if (backgroundSelectedView_) backgroundSelectedView_->setHidden(!selected);
  if (extraSelectedView_) extraSelectedView_->setHidden(!selected);
}

// The highlight appears at once so that a tap gives immediate feedback, and only its disappearance
// is animated.
void JtButton::setHighlighted(bool highlighted) {
  vx::Control::setHighlighted(highlighted);
  if (!highlightView_) return;
  auto view = highlightView_;
  if (highlighted) {
    vx::Animation::performWithoutAnimation([&] { view->setAlpha(1); });
  } else {
    vx::Animation::animate(kHighlightFadeDuration, [&] { view->setAlpha(0); });
  }
}

// Taking out every part first and adding them again in a fixed order is what sets the stacking,
// however late a part was made. It also drops parts that have lost their image or text.
void JtButton::layoutSubviews() {
  for (vx::View* part :
       {static_cast<vx::View*>(backgroundNormalView_.get()),
        static_cast<vx::View*>(backgroundSelectedView_.get()),
        static_cast<vx::View*>(iconView_.get()), static_cast<vx::View*>(textLabel_.get()),
        static_cast<vx::View*>(extraSelectedView_.get()),
        static_cast<vx::View*>(highlightView_.get())})
    if (part && part->superview() == this) part->removeFromSuperview();

  const vx::Rect b = bounds();
  for (const auto& background : {backgroundNormalView_, backgroundSelectedView_}) {
    if (!background) continue;
    background->setFrame(b);
    addSubview(background);
  }

  auto placeImage = [&](const std::shared_ptr<vx::ImageView>& view, vx::Point offset) {
    if (!view || !view->image()) return;
    // The view takes the image's own size and is not scaled to the button: a 30 x 30 icon in an 80
    // x 54 button with no offset lands at (25, 12).
    view->setFrame(CGRectMoveSizeToCenterPixelAligned(b, view->image()->size(), offset));
    addSubview(view);
  };
  placeImage(iconView_, iconViewOffset_);
  if (textLabel_ && !textLabel_->text().empty()) {
    vx::Size size = textLabel_->font().sizeWithText(textLabel_->text());
    textLabel_->setFrame(CGRectMoveSizeToCenterPixelAligned(b, size, textLabelOffset_));
    addSubview(textLabel_);
  }
  placeImage(extraSelectedView_, extraSelectedViewOffset_);
  // Added last, so the highlight covers all other parts.
  placeImage(highlightView_, highlightViewOffset_);

  // Parts made or replaced since the last selection change do not carry the right hidden flag yet.
  // Without this call, a selected background first made on an unselected button would show.
  setSelected(isSelected());
}

}  // namespace vx
