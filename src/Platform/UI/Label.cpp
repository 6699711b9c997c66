/*
 * Stores a text with its drawing settings and paints it on request; the setters here save a value
 * and mark the view for redrawing. Measuring and painting share the font picked by effectiveFont,
 * so textRect matches the size that draw uses. sizeThatFits instead measures with the unshrunk
 * font, because it reports the room the text would like.
 */
#include "Platform/UI/Label.h"

#include <algorithm>
#include <cmath>

namespace vx {

Label::Label() { setUserInteractionEnabled(false); }
Label::Label(Rect frame) : View(frame) { setUserInteractionEnabled(false); }
Label::Label(std::string text) : text_(std::move(text)) { setUserInteractionEnabled(false); }

void Label::setText(std::string text) {
  text_ = std::move(text);
  setNeedsDisplay();
}
void Label::setFont(Font font) {
  font_ = std::move(font);
  setNeedsDisplay();
}
void Label::setTextColor(Color color) {
  textColor_ = color;
  setNeedsDisplay();
}
void Label::setShadowColor(std::optional<Color> color) {
  shadowColor_ = color;
  setNeedsDisplay();
}
void Label::setShadowOffset(Size offset) {
  shadowOffset_ = offset;
  setNeedsDisplay();
}
void Label::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}
void Label::setLineBreakMode(LineBreakMode mode) {
  lineBreak_ = mode;
  setNeedsDisplay();
}
void Label::setNumberOfLines(int lines) {
  // Negative counts become 0, which stands for no line limit.
  numberOfLines_ = std::max(lines, 0);
  setNeedsDisplay();
}
void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
  adjustsFontSize_ = adjusts;
  setNeedsDisplay();
}
void Label::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setNeedsDisplay();
}
void Label::setHighlightedTextColor(std::optional<Color> color) {
  highlightedTextColor_ = color;
  setNeedsDisplay();
}

// Shrinking applies to a non-empty, single-line text wider than the bounds. The size scales by
// available over needed width, then is rounded down to a half point so the text does not outgrow
// the width again: 17 points, 200 wide in 160, gives 13.6, then 13.5.
Font Label::effectiveFont() const {
  if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty()) return font_;
  float w = font_.sizeWithText(text_).w;
  float avail = bounds().w;
  if (w <= avail || w <= 0) return font_;
  float size = std::max(minimumFontSize_, font_.pointSize() * avail / w);
  return font_.fontWithSize(std::floor(size * 2) / 2);
}

Size Label::sizeThatFits(Size size) const {
  if (text_.empty()) return {0, 0};
  if (numberOfLines_ == 1) return font_.sizeWithText(text_);
  // Without a positive width the text is measured as if the line were practically endless.
  float width = size.w > 0 ? size.w : 1e6f;
  return measureText(text_, font_, width, lineBreak_, numberOfLines_);
}

Rect Label::textRect() const {
  Rect b = bounds();
  if (text_.empty()) return {b.x, b.y, 0, 0};
  Font f = effectiveFont();
  Size s = numberOfLines_ == 1 ? f.sizeWithText(text_)
                               : measureText(text_, f, b.w, lineBreak_, numberOfLines_);
  // Text too wide for the bounds gets cut when drawn, so its width is capped; otherwise centring
  // or right alignment would push x left of the bounds.
  s.w = std::min(s.w, b.w);
  float x = b.x;
  if (alignment_ == TextAlignment::Center) x += (b.w - s.w) * 0.5f;
  if (alignment_ == TextAlignment::Right) x += b.w - s.w;
  return {x, b.y + (b.h - s.h) * 0.5f, s.w, s.h};
}

void Label::draw(Painter& painter, Rect) {
  if (text_.empty()) return;
  Font f = effectiveFont();
  Rect b = bounds();
  if (shadowColor_ && shadowColor_->a > 0)
    painter.drawText(text_, b.offsetBy(shadowOffset_.w, shadowOffset_.h), f, *shadowColor_,
                     alignment_, lineBreak_, numberOfLines_);
  Color c = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
  painter.drawText(text_, b, f, c, alignment_, lineBreak_, numberOfLines_);
}

}  // namespace vx
