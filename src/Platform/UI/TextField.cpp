#include "Platform/UI/TextField.h"

#include <QString>
#include <algorithm>

#include "Platform/UI/Pasteboard.h"

namespace vx {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
const Color kPlaceholder = Color::white(0.7f);

}  // namespace

std::size_t utf16Length(const std::string& text) { return std::size_t(qs(text).size()); }

TextField::TextField() = default;
TextField::TextField(Rect frame) : Control(frame) {}
TextField::~TextField() {
  if (isFirstResponder()) View::resignFirstResponder();
}

void TextField::setText(std::string text) {
  text_ = std::move(text);
  caret_ = utf16Length(text_);
  setNeedsDisplay();
}

void TextField::setPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  setNeedsDisplay();
}
void TextField::setFont(Font font) {
  font_ = std::move(font);
  setNeedsDisplay();
}
void TextField::setTextColor(Color color) {
  textColor_ = color;
  setNeedsDisplay();
}
void TextField::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}
void TextField::setContentVerticalAlignment(ContentVerticalAlignment alignment) {
  vertical_ = alignment;
  setNeedsDisplay();
}
void TextField::setBorderStyle(TextBorderStyle style) {
  border_ = style;
  setNeedsDisplay();
}

bool TextField::replaceRange(TextRange range, const std::string& text) {
  QString current = qs(text_);
  std::size_t n = std::size_t(current.size());
  range.location = std::min(range.location, n);
  range.length = std::min(range.length, n - range.location);
  if (delegate_ && !delegate_->shouldChangeCharactersInRange(this, range, text)) return false;
  QString replacement = qs(text);
  current.replace(qsizetype(range.location), qsizetype(range.length), replacement);
  text_ = current.toStdString();
  caret_ = range.location + std::size_t(replacement.size());
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  return true;
}

bool TextField::insertText(const std::string& text) {
  if (text.empty()) return false;
  return replaceRange({caret_, 0}, text);
}

bool TextField::deleteBackward() {
  if (caret_ == 0) return false;
  // A surrogate pair goes as one character.
  QString current = qs(text_);
  std::size_t len = caret_ >= 2 && current.at(qsizetype(caret_ - 1)).isLowSurrogate() ? 2 : 1;
  return replaceRange({caret_ - len, len}, "");
}

bool TextField::deleteForward() {
  QString current = qs(text_);
  if (caret_ >= std::size_t(current.size())) return false;
  std::size_t len = current.at(qsizetype(caret_)).isHighSurrogate() ? 2 : 1;
  return replaceRange({caret_, len}, "");
}

void TextField::moveCaret(std::ptrdiff_t by) {
  std::ptrdiff_t p = std::ptrdiff_t(caret_) + by;
  moveCaretTo(p < 0 ? 0 : std::size_t(p));
}

void TextField::moveCaretTo(std::size_t position) {
  caret_ = std::min(position, utf16Length(text_));
  setNeedsDisplay();
}

void TextField::pressReturn() {
  if (delegate_ && !delegate_->textFieldShouldReturn(this)) return;
  sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
}

bool TextField::paste() {
  std::optional<std::string> s = Pasteboard::general().string();
  if (!s || s->empty()) return false;
  return insertText(*s);
}

void TextField::copy() {
  if (!text_.empty()) Pasteboard::general().setString(text_);
}

bool TextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (delegate_ && !delegate_->textFieldShouldBeginEditing(this)) return false;
  if (!View::becomeFirstResponder()) return false;
  caret_ = utf16Length(text_);
  setNeedsDisplay();
  if (delegate_) delegate_->textFieldDidBeginEditing(this);
  sendActionsForControlEvents(ControlEvent::EditingDidBegin);
  return true;
}

bool TextField::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  if (delegate_ && !delegate_->textFieldShouldEndEditing(this) && window()) return false;
  View::resignFirstResponder();
  setNeedsDisplay();
  if (delegate_) delegate_->textFieldDidEndEditing(this);
  sendActionsForControlEvents(ControlEvent::EditingDidEnd);
  return true;
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
  clearMode_ = mode;
  setNeedsDisplay();
}

bool TextField::isClearButtonShown() const {
  if (text_.empty()) return false;
  switch (clearMode_) {
    case TextFieldViewMode::Never:
      return false;
    case TextFieldViewMode::WhileEditing:
      return isEditing();
    case TextFieldViewMode::UnlessEditing:
      return !isEditing();
    case TextFieldViewMode::Always:
      return true;
  }
  return false;
}

bool TextField::clearText() {
  if (delegate_ && !delegate_->textFieldShouldClear(this)) return false;
  text_.clear();
  caret_ = 0;
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  return true;
}

Rect TextField::clearButtonRect() const {
  Rect b = bounds();
  return {b.maxX() - 28, b.y, 28, b.h};
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
  bool clearShown = isClearButtonShown();
  Control::touchesEnded(touches, event);
  Touch* t = touches.any();
  if (!t || !bounds().contains(t->locationIn(this))) return;
  if (clearShown && clearButtonRect().contains(t->locationIn(this))) {
    clearText();
    return;
  }
  becomeFirstResponder();
}

Rect TextField::textArea() const {
  Rect b = bounds();
  float pad = border_ == TextBorderStyle::None ? 0 : 6;
  float clear = isClearButtonShown() ? clearButtonRect().w : 0;
  return {b.x + pad, b.y, b.w - 2 * pad - clear, b.h};
}

void TextField::draw(Painter& p, Rect) {
  Rect b = bounds();
  switch (border_) {
    case TextBorderStyle::RoundedRect:
      p.fillRoundedRect(b, 6, Color::white(0.6f));
      p.fillRoundedRect(b.insetBy(1, 1), 5, Color::white());
      break;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel:
      p.fillRect(b, Color::white());
      p.strokeRect(b, Color::white(0.4f), 1);
      break;
    case TextBorderStyle::None:
      break;
  }
  Rect area = textArea();
  float lineH = font_.lineHeight();
  float y = vertical_ == ContentVerticalAlignment::Center   ? area.y + (area.h - lineH) * 0.5f
            : vertical_ == ContentVerticalAlignment::Bottom ? area.maxY() - lineH
                                                            : area.y;
  Rect line{area.x, y, area.w, lineH};
  p.save();
  p.clipToRect(area);
  bool empty = text_.empty();
  if (empty && !placeholder_.empty())
    p.drawText(placeholder_, line, font_, kPlaceholder, alignment_, LineBreakMode::Clip);
  else
    p.drawText(text_, line, font_, textColor_, alignment_, LineBreakMode::Clip);
  if (isFirstResponder()) {
    // The caret after the text before it.
    std::string before = qs(text_).left(qsizetype(caret_)).toStdString();
    float full = font_.sizeWithText(text_).w;
    float start = alignment_ == TextAlignment::Center  ? area.x + (area.w - full) * 0.5f
                  : alignment_ == TextAlignment::Right ? area.maxX() - full
                                                       : area.x;
    float x = start + font_.sizeWithText(before).w;
    p.fillRect({x, y + 1, 2, lineH - 2}, Color::rgb(0.25f, 0.45f, 0.95f));
  }
  p.restore();
  if (isClearButtonShown()) {
    Rect c = clearButtonRect();
    Point m = c.center();
    p.fillEllipse({m.x - 8, m.y - 8, 16, 16}, Color::white(0.7f));
    p.drawLine({m.x - 3.5f, m.y - 3.5f}, {m.x + 3.5f, m.y + 3.5f}, Color::white(), 2, true);
    p.drawLine({m.x - 3.5f, m.y + 3.5f}, {m.x + 3.5f, m.y - 3.5f}, Color::white(), 2, true);
  }
}

}  // namespace vx
