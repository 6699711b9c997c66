// A one-line text input. Tapping it makes it the first responder; then the desktop keyboard
// types into it through the desktop's input methods, so dead keys, compose sequences and input
// methods for other scripts work (their text in composition shows underlined at the caret and
// reaches the field when committed). Keys: Backspace, Delete, Left, Right, Home, End (Shift
// extends the selection), Return, Tab and Shift+Tab to the next or previous field, and the
// desktop's paste, copy, cut and select-all shortcuts. A press and drag with the mouse selects,
// a double click selects everything. Every change is offered to the delegate first, as the
// range it replaces and the replacement, so the delegate can refuse it; an accepted change
// sends EditingChanged. Ranges count UTF-16 code units, the platform's string length.
#pragma once

#include <cstddef>
#include <string>

#include "Platform/Graphics/Font.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Painter.h"

namespace vx {

class TextField;

struct TextRange {
  std::size_t location = 0, length = 0;
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The length of UTF-8 text in UTF-16 code units.
std::size_t utf16Length(const std::string& text);

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField* /*textField*/) { return true; }
  virtual void textFieldDidBeginEditing(TextField* /*textField*/) {}
  virtual bool textFieldShouldEndEditing(TextField* /*textField*/) { return true; }
  virtual void textFieldDidEndEditing(TextField* /*textField*/) {}
  virtual bool shouldChangeCharactersInRange(TextField* /*textField*/, TextRange /*range*/,
                                             const std::string& /*replacement*/) {
    return true;
  }
  // Return was pressed; true lets the field end editing.
  virtual bool textFieldShouldReturn(TextField* /*textField*/) { return true; }
  // The clear button was tapped; true lets it empty the field.
  virtual bool textFieldShouldClear(TextField* /*textField*/) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class ContentVerticalAlignment { Center, Top, Bottom };
// Kept for the screens that set them; a desktop keyboard has no such modes.
enum class TextAutocorrectionType { Default, No, Yes };
enum class TextAutocapitalizationType { None, Words, Sentences, AllCharacters };
enum class ReturnKeyType { Default, Done, Next };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class TextField : public Control {
 public:
  TextField();
  explicit TextField(Rect frame);
  ~TextField() override;

  const std::string& text() const { return text_; }
  // Sets the text without asking the delegate (the program's own change); the caret goes
  // to the end.
  void setText(std::string text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  const Font& font() const { return font_; }
  void setFont(Font font);
  Color textColor() const { return textColor_; }
  void setTextColor(Color color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  ContentVerticalAlignment contentVerticalAlignment() const { return vertical_; }
  void setContentVerticalAlignment(ContentVerticalAlignment alignment);
  TextBorderStyle borderStyle() const { return border_; }
  void setBorderStyle(TextBorderStyle style);
  TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
  void setAutocorrectionType(TextAutocorrectionType type) { autocorrection_ = type; }
  TextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
  void setAutocapitalizationType(TextAutocapitalizationType type) { autocapitalization_ = type; }
  // A round "x" at the right end that empties the field.
  TextFieldViewMode clearButtonMode() const { return clearMode_; }
  void setClearButtonMode(TextFieldViewMode mode);
  bool isClearButtonShown() const;
  // What the clear button does: empties the field when the delegate agrees.
  bool clearText();
  ReturnKeyType returnKeyType() const { return returnKey_; }
  void setReturnKeyType(ReturnKeyType type) { returnKey_ = type; }
  TextFieldDelegate* delegate() const { return delegate_; }
  void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

  bool isEditing() const { return isFirstResponder(); }
  // The caret, in UTF-16 code units from the start.
  std::size_t caret() const { return caret_; }
  // The selection (length 0: none, just the caret). The caret is its moving end.
  TextRange selectedRange() const;
  void setSelectedRange(TextRange range);
  void selectAll();
  // Text being composed by an input method, shown at the caret but not yet part of text().
  const std::string& markedText() const { return marked_; }
  // Sets (or, with "", ends) the composition; `cursor` counts UTF-16 units inside it.
  void setMarkedText(std::string text, std::size_t cursor);
  // The caret position nearest to x (in this view's coordinates).
  std::size_t positionAtX(float x) const;
  // The caret's rectangle in this view's coordinates (for an input method's candidate window).
  Rect caretRect() const;

  // Typing: replaces `range` with `text` if the delegate agrees; true when it changed.
  bool replaceRange(TextRange range, const std::string& text);
  bool insertText(const std::string& text);  // in place of the selection
  // The selection, or the character before (after) the caret when there is none. A character
  // is what the reader sees as one: a surrogate pair, a letter with its combining marks.
  bool deleteBackward();
  bool deleteForward();
  // By characters; `extend` moves only the caret end of the selection. Without it a selection
  // collapses first (to its start going left, its end going right).
  void moveCaret(std::ptrdiff_t by, bool extend = false);
  void moveCaretTo(std::size_t position, bool extend = false);
  void pressReturn();
  // Paste, copy and cut: the selection, or (copy without a selection) the whole text.
  bool paste();
  void copy();
  bool cut();

  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder();
  bool resignFirstResponder();

  void draw(Painter& painter, Rect dirty) override;

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  Rect textArea() const;
  Rect clearButtonRect() const;
  float lineTop() const;
  // Where the shown text (text with any composition at the caret) starts, and its width.
  float textStartX(const std::string& shown) const;
  std::string shownText() const;
  std::size_t characterBoundary(std::size_t from, int direction) const;
  void changed();
  std::string text_, placeholder_;
  Font font_ = Font::systemFontOfSize(17);
  Color textColor_ = Color::black();
  TextAlignment alignment_ = TextAlignment::Left;
  ContentVerticalAlignment vertical_ = ContentVerticalAlignment::Top;
  TextBorderStyle border_ = TextBorderStyle::None;
  TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
  TextAutocapitalizationType autocapitalization_ = TextAutocapitalizationType::None;
  ReturnKeyType returnKey_ = ReturnKeyType::Default;
  TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
  TextFieldDelegate* delegate_ = nullptr;
  std::size_t caret_ = 0, anchor_ = 0;
  std::string marked_;
  std::size_t markedCursor_ = 0;
  bool dragSelecting_ = false;
};

}  // namespace vx
