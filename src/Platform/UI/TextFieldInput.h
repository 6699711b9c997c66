// Inside the toolkit: the desktop keyboard and the desktop's input methods for the text field
// being edited. Key presses arrive through the window's key handling; input-method events and
// queries for a window reach its edited field through an application-wide event filter, so dead
// keys, compose sequences and input methods for other scripts type into it.
#pragma once

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QVariant>

namespace vx {

class TextField;

class TextFieldInput {
 public:
  // The field became the first responder, resigned, or changed its text, selection or caret.
  static void attach(TextField& field);
  static void detach(TextField& field);
  static void update(TextField& field);

  // A key press for the field; true when the field used it.
  static bool keyPress(TextField& field, const QKeyEvent& event);
  // What an input method sends (composition and committed text) and asks.
  static void inputMethod(TextField& field, const QInputMethodEvent& event);
  static QVariant query(TextField& field, Qt::InputMethodQuery query);
  // Makes the next (direction 1) or previous (-1) text field of the window, in reading order,
  // the first responder; false when there is none.
  static bool focusNeighbour(TextField& field, int direction);
};

}  // namespace vx
