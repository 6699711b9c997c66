// A view that draws a text in one font and colour, with an optional shadow (a copy of the
// text in the shadow colour moved by the shadow offset, drawn first). Labels have a clear
// background and ignore touches by default.
#pragma once

#include <optional>
#include <string>

#include "Platform/Graphics/Font.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/View.h"

namespace vx {

class Label : public View {
 public:
  Label();
  explicit Label(Rect frame);
  explicit Label(std::string text);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(Font font);
  Color textColor() const { return textColor_; }
  void setTextColor(Color color);
  std::optional<Color> shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<Color> color);
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size offset);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  LineBreakMode lineBreakMode() const { return lineBreak_; }
  void setLineBreakMode(LineBreakMode mode);
  // 1 by default; 0 wraps to as many lines as the height holds.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);
  // Scales the font down (to minimumFontSize at least) when one line does not fit the width.
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts);
  float minimumFontSize() const { return minimumFontSize_; }
  void setMinimumFontSize(float size) { minimumFontSize_ = size; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<Color> color);

  // The text's size in the font (one line, or wrapped to size.w with several lines).
  Size sizeThatFits(Size size) const override;
  // Where the text is drawn, in bounds coordinates.
  Rect textRect() const;
  void draw(Painter& painter, Rect dirty) override;

 private:
  Font effectiveFont() const;

  std::string text_;
  Font font_ = Font::systemFontOfSize(17);
  Color textColor_ = Color::black();
  std::optional<Color> shadowColor_;
  Size shadowOffset_{0, -1};
  TextAlignment alignment_ = TextAlignment::Left;
  LineBreakMode lineBreak_ = LineBreakMode::TruncateTail;
  int numberOfLines_ = 1;
  bool adjustsFontSize_ = false;
  float minimumFontSize_ = 0;
  bool highlighted_ = false;
  std::optional<Color> highlightedTextColor_;
};

}  // namespace vx
