/*
 * Edits and draws one line of text kept as UTF-8, while the caret, anchor and ranges count UTF-16
 * units, so edits go through a QString and back. Typing, deleting, pasting and cutting end in
 * replaceRange, which asks the delegate, stores the text and sends EditingChanged; setText and
 * clearText write the text directly. The selection lies between anchor_ and caret_. Text in
 * composition stays apart in marked_ and is merged only for drawing and measuring. Changes to text
 * or caret call changed(), which repaints and keeps the input method informed while the field is
 * being edited.
 */
#include "Platform/UI/TextField.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/TextFieldInput.h"

namespace vx {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
const Color kPlaceholder = Color::white(0.7f);

}  // namespace

// Byte sizes of text_ can't stand in for positions: an emoji of four UTF-8 bytes counts as 2 here.
std::size_t utf16Length(const std::string& text) { return std::size_t(qs(text).size()); }

TextField::TextField() = default;
TextField::TextField(Rect frame) : Control(frame) {}
// Calls the View version directly, so destroying a field skips the delegate calls and the
// EditingDidEnd event of the normal way out.
TextField::~TextField() {
  if (isFirstResponder()) View::resignFirstResponder();
}

void TextField::setText(std::string text) {
  text_ = std::move(text);
  caret_ = anchor_ = utf16Length(text_);
  changed();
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

// The anchor may lie on either side of the caret: anchor 5 and caret 2 give {2, 3}. The direction
// is lost in the result, so code that needs the moving end must read caret_.
TextRange TextField::selectedRange() const {
  std::size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
  return {a, b - a};
}

void TextField::setSelectedRange(TextRange range) {
  std::size_t n = utf16Length(text_);
  // The anchor takes the start and the caret the end, so a later extending move shifts the end. In
  // a text of 5 units, {3, 10} selects units 3 to 5.
  anchor_ = std::min(range.location, n);
  caret_ = std::min(range.location + range.length, n);
  changed();
}

void TextField::selectAll() { setSelectedRange({0, utf16Length(text_)}); }

void TextField::setMarkedText(std::string text, std::size_t cursor) {
  marked_ = std::move(text);
  markedCursor_ = std::min(cursor, utf16Length(marked_));
  changed();
}

bool TextField::replaceRange(TextRange range, const std::string& text) {
  QString current = qs(text_);
  std::size_t n = std::size_t(current.size());
  // The location is clamped first so that n - location can't wrap below zero. With 5 units, {4, 3}
  // becomes {4, 1}, and the delegate sees this clamped range.
  range.location = std::min(range.location, n);
  range.length = std::min(range.length, n - range.location);
  // Asked before anything is written, so a refusal leaves the text, caret and selection as they
  // were.
  if (delegate_ && !delegate_->shouldChangeCharactersInRange(this, range, text)) return false;
  QString replacement = qs(text);
  current.replace(qsizetype(range.location), qsizetype(range.length), replacement);
  text_ = current.toStdString();
  // The caret lands behind the new text: replacing {1, 2} with "abc" puts it at 4. It is set
  // before EditingChanged goes out, so a handler sees the finished state.
  caret_ = anchor_ = range.location + std::size_t(replacement.size());
  changed();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  return true;
}

bool TextField::insertText(const std::string& text) {
  // Empty text does not remove a selection here, which is why the delete methods and cut call
  // replaceRange with "" themselves.
  if (text.empty()) return false;
  return replaceRange(selectedRange(), text);
}

// The next grapheme boundary after (direction 1) or before (-1) `from`.
std::size_t TextField::characterBoundary(std::size_t from, int direction) const {
  QString current = qs(text_);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, current);
  finder.setPosition(qsizetype(std::min(from, std::size_t(current.size()))));
  qsizetype to = direction > 0 ? finder.toNextBoundary() : finder.toPreviousBoundary();
  // The finder returns -1 when there is no further boundary; the result then stays at the end or
  // the start of the text.
  if (to < 0) return direction > 0 ? std::size_t(current.size()) : 0;
  return std::size_t(to);
}

bool TextField::deleteBackward() {
  TextRange sel = selectedRange();
  if (sel.length > 0) return replaceRange(sel, "");
  // Without this check an empty range would be offered to the delegate and EditingChanged sent
  // although nothing was deleted.
  if (caret_ == 0) return false;
  std::size_t from = characterBoundary(caret_, -1);
  return replaceRange({from, caret_ - from}, "");
}

bool TextField::deleteForward() {
  TextRange sel = selectedRange();
  if (sel.length > 0) return replaceRange(sel, "");
  std::size_t to = characterBoundary(caret_, 1);
  if (to <= caret_) return false;
  return replaceRange({caret_, to - caret_}, "");
}

void TextField::moveCaret(std::ptrdiff_t by, bool extend) {
  TextRange sel = selectedRange();
  if (!extend && sel.length > 0) {
    // A selection collapses to the side of the move before the caret goes on.
    moveCaretTo(by < 0 ? sel.location : sel.location + sel.length);
    return;
  }
  std::size_t p = caret_;
  // Steps over whole characters, so one step past a surrogate pair moves p by 2 units. The caret
  // itself moves once at the end, giving a single repaint and input method update.
  for (std::ptrdiff_t i = 0; i < (by < 0 ? -by : by); ++i)
    p = characterBoundary(p, by < 0 ? -1 : 1);
  moveCaretTo(p, extend);
}

void TextField::moveCaretTo(std::size_t position, bool extend) {
  // The clamp lets a caller pass a huge position to mean the end of the text, as the End key does.
  caret_ = std::min(position, utf16Length(text_));
  if (!extend) anchor_ = caret_;
  changed();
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
  TextRange sel = selectedRange();
  std::string part =
      sel.length > 0 ? qs(text_).mid(qsizetype(sel.location), qsizetype(sel.length)).toStdString()
                     : text_;
  if (!part.empty()) Pasteboard::general().setString(part);
}

bool TextField::cut() {
  TextRange sel = selectedRange();
  if (sel.length == 0) return false;
  // Taken before the edit because replaceRange removes it from text_. The pasteboard is written
  // only after the edit succeeds, so a refused cut leaves its contents alone.
  std::string part = qs(text_).mid(qsizetype(sel.location), qsizetype(sel.length)).toStdString();
  if (!replaceRange(sel, "")) return false;
  Pasteboard::general().setString(part);
  return true;
}

bool TextField::becomeFirstResponder() {
  // A field already being edited keeps its caret and selection, and the delegate and listeners are
  // not told a second time.
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (delegate_ && !delegate_->textFieldShouldBeginEditing(this)) return false;
  if (!View::becomeFirstResponder()) return false;
  // Set before attach, which makes the input method ask for the caret again.
  caret_ = anchor_ = utf16Length(text_);
  TextFieldInput::attach(*this);
  changed();
  if (delegate_) delegate_->textFieldDidBeginEditing(this);
  sendActionsForControlEvents(ControlEvent::EditingDidBegin);
  return true;
}

bool TextField::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  // The delegate's refusal counts only while the field is in a window; a field taken out of its
  // window gives up the keyboard regardless.
  if (delegate_ && !delegate_->textFieldShouldEndEditing(this) && window()) return false;
  View::resignFirstResponder();
  // A composition in progress is dropped, as the input method is reset for the next field.
  marked_.clear();
  anchor_ = caret_;
  TextFieldInput::detach(*this);
  setNeedsDisplay();
  if (delegate_) delegate_->textFieldDidEndEditing(this);
  sendActionsForControlEvents(ControlEvent::EditingDidEnd);
  return true;
}

// Repaints and tells the input method that text or caret moved.
void TextField::changed() {
  setNeedsDisplay();
  // The update doesn't depend on which field is passed, so a field not being edited stays silent
  // here rather than prompt queries about another one.
  if (isFirstResponder()) TextFieldInput::update(*this);
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
  clearMode_ = mode;
  setNeedsDisplay();
}

bool TextField::isClearButtonShown() const {
  // An empty field hides the button in every mode, which also gives its width back to the text
  // area.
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

// Asks the delegate through textFieldShouldClear instead of shouldChangeCharactersInRange, so a
// delegate that filters edits by range isn't consulted here.
bool TextField::clearText() {
  if (delegate_ && !delegate_->textFieldShouldClear(this)) return false;
  text_.clear();
  caret_ = anchor_ = 0;
  changed();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
  return true;
}

Rect TextField::clearButtonRect() const {
  Rect b = bounds();
  // The touch area is a strip 28 points wide over the full height, larger than the 16 point disc
  // that is drawn in it.
  return {b.maxX() - 28, b.y, 28, b.h};
}

void TextField::touchesBegan(const TouchSet& touches, const Event& event) {
  Control::touchesBegan(touches, event);
  Touch* t = touches.any();
  dragSelecting_ = false;
  // The first press on a field not yet being edited does nothing here; touchesEnded starts the
  // editing.
  if (!t || !isEditing()) return;
  Point p = t->locationIn(this);
  if (isClearButtonShown() && clearButtonRect().contains(p)) return;
  // Leaves dragSelecting_ false, so moving during a double click doesn't shrink the full
  // selection.
  if (t->tapCount() >= 2) return selectAll();
  // Pressing inside the field being edited places the caret; dragging then selects.
  dragSelecting_ = true;
  moveCaretTo(positionAtX(p.x));
}

void TextField::touchesMoved(const TouchSet& touches, const Event& event) {
  Control::touchesMoved(touches, event);
  Touch* t = touches.any();
  // The anchor stays where the press put it; only the caret end follows the pointer.
  if (t && dragSelecting_ && isEditing()) moveCaretTo(positionAtX(t->locationIn(this).x), true);
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
  // Read before the base class handles the release, so the outcome depends on what was showing
  // when it arrived.
  bool clearShown = isClearButtonShown();
  bool wasSelecting = dragSelecting_;
  dragSelecting_ = false;
  Control::touchesEnded(touches, event);
  Touch* t = touches.any();
  if (!t || !bounds().contains(t->locationIn(this))) return;
  if (clearShown && clearButtonRect().contains(t->locationIn(this))) {
    clearText();
    return;
  }
  // Reached with the flag unset after a press on an inactive field, or after a double click, where
  // becomeFirstResponder returns at once.
  if (!wasSelecting) becomeFirstResponder();
}

Rect TextField::textArea() const {
  Rect b = bounds();
  float pad = border_ == TextBorderStyle::None ? 0 : 6;
  float clear = isClearButtonShown() ? clearButtonRect().w : 0;
  // A bordered field 200 wide with the clear button shown has 200 - 12 - 28 = 160 points for text,
  // starting 6 from the left.
  return {b.x + pad, b.y, b.w - 2 * pad - clear, b.h};
}

float TextField::lineTop() const {
  Rect area = textArea();
  float lineH = font_.lineHeight();
  return vertical_ == ContentVerticalAlignment::Center   ? area.y + (area.h - lineH) * 0.5f
         : vertical_ == ContentVerticalAlignment::Bottom ? area.maxY() - lineH
                                                         : area.y;
}

std::string TextField::shownText() const {
  if (marked_.empty()) return text_;
  // With text "abcd", caret 2 and composition "x" the result is "abxcd"; text_ itself is
  // untouched.
  return qs(text_).insert(qsizetype(caret_), qs(marked_)).toStdString();
}

float TextField::textStartX(const std::string& shown) const {
  Rect area = textArea();
  float full = font_.sizeWithText(shown).w;
  // Text wider than the area can start left of it: right-aligned text 130 wide in an area of 100
  // starts 30 points before area.x, keeping its end in view.
  return alignment_ == TextAlignment::Center  ? area.x + (area.w - full) * 0.5f
         : alignment_ == TextAlignment::Right ? area.maxX() - full
                                              : area.x;
}

std::size_t TextField::positionAtX(float x) const {
  QString current = qs(text_);
  float start = textStartX(text_);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, current);
  std::size_t best = 0;
  float bestDistance = std::abs(x - start);
  // Compares x with the end of each whole-character prefix. With boundaries at 0, 10 and 20 points
  // from the start, x at 14 picks the one at 10; a tie keeps the earlier. Empty text gives no
  // boundary and the result is 0.
  for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary()) {
    float px = start + font_.sizeWithText(current.left(p).toStdString()).w;
    float d = std::abs(x - px);
    if (d < bestDistance) best = std::size_t(p), bestDistance = d;
  }
  return best;
}

Rect TextField::caretRect() const {
  std::string shown = shownText();
  // Counts in the merged text: caret 2 with the composition's cursor at 1 measures the first 3
  // units of shown.
  std::size_t at = caret_ + (marked_.empty() ? 0 : markedCursor_);
  float x = textStartX(shown) + font_.sizeWithText(qs(shown).left(qsizetype(at)).toStdString()).w;
  float lineH = font_.lineHeight();
  return {x, lineTop() + 1, 2, lineH - 2};
}

void TextField::draw(Painter& p, Rect) {
  Rect b = bounds();
  switch (border_) {
    case TextBorderStyle::RoundedRect:
      p.fillRoundedRect(b, 6, Color::white(0.6f));
      // The white fill is inset by 1, so the grey beneath remains as a border one point wide.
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
  float y = lineTop();
  Rect line{area.x, y, area.w, lineH};
  p.save();
  p.clipToRect(area);
  std::string shown = shownText();
  float start = textStartX(shown);
  // Offsets here index shown, which matches text_ only up to the caret while a composition is in
  // progress.
  auto xAt = [&](std::size_t units) {
    return start + font_.sizeWithText(qs(shown).left(qsizetype(units)).toStdString()).w;
  };
  TextRange sel = selectedRange();
  // Skipped during composition, since the selection's offsets refer to text_ and the inserted text
  // would shift them. Painted before the text so the letters stay on top.
  if (isFirstResponder() && sel.length > 0 && marked_.empty()) {
    float x0 = xAt(sel.location), x1 = xAt(sel.location + sel.length);
    p.fillRect({x0, y, x1 - x0, lineH}, Color::rgb(0.7f, 0.8f, 1.0f));
  }
  if (shown.empty() && !placeholder_.empty())
    p.drawText(placeholder_, line, font_, kPlaceholder, alignment_, LineBreakMode::Clip);
  else
    p.drawText(shown, line, font_, textColor_, alignment_, LineBreakMode::Clip);
  if (!marked_.empty()) {
    // The composition is underlined where it sits in the text.
    float x0 = xAt(caret_), x1 = xAt(caret_ + utf16Length(marked_));
    p.fillRect({x0, y + lineH - 2, x1 - x0, 1}, textColor_);
  }
  if (isFirstResponder() && sel.length == 0)
    p.fillRect(caretRect(), Color::rgb(0.25f, 0.45f, 0.95f));
  // The clear button lies outside the text area, so the clip has to end before it is drawn.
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
