/*
 * Connects Qt's input methods and key events to the text field being edited. An event filter on
 * the application picks out input method events and queries, finds the first responder field shown
 * in the window concerned, and passes them to inputMethod and query. keyPress turns shortcuts,
 * caret keys and printable characters into the field's own editing calls and reports whether the
 * key was used. The field calls attach, update and detach as editing starts, changes and ends, so
 * that the input method asks again for its state.
 */
#include "Platform/UI/TextFieldInput.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QRectF>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "Platform/UI/AlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QWindow* qwindowOf(const TextField& field) {
  Window* w = field.window();
  return w ? w->backend().qwindow() : nullptr;
}

// The field being edited, when it is shown in `window`.
TextField* editedFieldIn(QObject* window) {
  auto* field = dynamic_cast<TextField*>(View::currentFirstResponder());
  // The filter sits on the application and sees events for other objects too; only the QWindow
  // that shows the first responder matches.
  return field && qwindowOf(*field) == window ? field : nullptr;
}

// Hands the input method's events and queries for a window to its edited field.
class InputMethodFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::InputMethod && event->type() != QEvent::InputMethodQuery)
      return false;
    TextField* field = editedFieldIn(watched);
    if (!field) return false;
    if (event->type() == QEvent::InputMethod) {
      // Committed text while an alert covers the field is dropped, as typed keys are.
      if (AlertView::visibleAlerts().empty())
        TextFieldInput::inputMethod(*field, *static_cast<QInputMethodEvent*>(event));
      // Accepted and stopped here even when an alert caused the text to be dropped, so no other
      // receiver gets it.
      event->accept();
      return true;
    }
    auto* q = static_cast<QInputMethodQueryEvent*>(event);
    // One event can ask for several values as a set of bits, while query answers one at a time, so
    // each requested bit gets its own setValue. The unsigned 1u keeps the shift to bit 31 well
    // defined.
    for (int bit = 0; bit < 32; ++bit) {
      auto one = Qt::InputMethodQuery(1u << bit);
      if (q->queries() & one) q->setValue(one, TextFieldInput::query(*field, one));
    }
    q->accept();
    return true;
  }
};

InputMethodFilter& filter() {
  static auto* f = new InputMethodFilter;  // used by windows until the process ends
  return *f;
}

QInputMethod* desktopInputMethod() {
  // Null when there is no Qt application object; callers then do nothing.
  return QGuiApplication::instance() ? QGuiApplication::inputMethod() : nullptr;
}

// Every text field under `view` that could take the keyboard, in tree order.
void collectFields(View& view, std::vector<TextField*>& out) {
  // Returning here skips the whole subtree, so a visible field inside a hidden view isn't
  // collected.
  if (view.isHidden()) return;
  if (auto* f = dynamic_cast<TextField*>(&view); f && f->canBecomeFirstResponder())
    out.push_back(f);
  for (const auto& s : view.subviews()) collectFields(*s, out);
}

bool printable(const QString& text) {
  if (text.isEmpty()) return false;
  // Goes by code points, so a surrogate pair is judged as one character. A single control
  // character rejects the whole text.
  for (char32_t cp : text.toUcs4())
    if (!QChar::isPrint(cp)) return false;
  return true;
}

}  // namespace

void TextFieldInput::attach(TextField& field) {
  // On the application, once: a field may take the keyboard before its window is shown.
  static bool installed = false;
  // The flag is set only once an application exists, so an earlier attach leaves the installation
  // to a later one.
  if (!installed && QGuiApplication::instance()) {
    QGuiApplication::instance()->installEventFilter(&filter());
    installed = true;
  }
  update(field);
}

void TextFieldInput::detach(TextField&) {
  if (QInputMethod* im = desktopInputMethod()) {
    // Makes the input method abandon its own composition, matching the field, which has already
    // cleared its marked text.
    im->reset();
    im->update(Qt::ImQueryAll);
  }
}

void TextFieldInput::update(TextField&) {
  if (QInputMethod* im = desktopInputMethod()) im->update(Qt::ImQueryAll);
}

bool TextFieldInput::keyPress(TextField& f, const QKeyEvent& e) {
  bool shift = e.modifiers() & Qt::ShiftModifier;
  // The shortcuts count as used even if the field changed nothing, such as a paste with an empty
  // pasteboard or an edit the delegate refused.
  if (e.matches(QKeySequence::Paste)) return f.paste(), true;
  if (e.matches(QKeySequence::Copy)) return f.copy(), true;
  if (e.matches(QKeySequence::Cut)) return f.cut(), true;
  if (e.matches(QKeySequence::SelectAll)) return f.selectAll(), true;
  switch (e.key()) {
    case Qt::Key_Backspace:
      return f.deleteBackward(), true;
    case Qt::Key_Delete:
      return f.deleteForward(), true;
    case Qt::Key_Left:
      return f.moveCaret(-1, shift), true;
    case Qt::Key_Right:
      return f.moveCaret(1, shift), true;
    case Qt::Key_Home:
      return f.moveCaretTo(0, shift), true;
    case Qt::Key_End:
      return f.moveCaretTo(std::size_t(-1), shift), true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return f.pressReturn(), true;
    case Qt::Key_Tab:
      // Shift+Tab may arrive as Key_Tab with the modifier or as Key_Backtab; both go backwards. At
      // either end of the fields the result is false and the key counts as unused.
      return focusNeighbour(f, shift ? -1 : 1);
    case Qt::Key_Backtab:
      return focusNeighbour(f, -1);
    default:
      break;
  }
  // Remaining Control and Meta combinations are commands rather than text. Alt isn't tested, so
  // characters typed with it still go in.
  if (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  QString text = e.text();
  if (!printable(text)) return false;
  f.insertText(text.toStdString());
  return true;
}

void TextFieldInput::inputMethod(TextField& f, const QInputMethodEvent& e) {
  QString commit = e.commitString();
  TextRange range = f.selectedRange();
  if (e.replacementLength() > 0 || e.replacementStart() != 0) {
    // The replacement is given relative to the caret.
    qsizetype n = qs(f.text()).size();
    // With 5 units of text, the caret at 5, start -2 and length 2, the range is {3, 2}. A start of
    // -8 is clamped to 0, and the length can't run past the end.
    qsizetype start = std::clamp<qsizetype>(qsizetype(f.caret()) + e.replacementStart(), 0, n);
    qsizetype length = std::clamp<qsizetype>(e.replacementLength(), 0, n - start);
    range = {std::size_t(start), std::size_t(length)};
  }
  // Committed text is a change like a typed one: the delegate may refuse it.
  if (!commit.isEmpty() || range.length > 0) f.replaceRange(range, commit.toStdString());
  // The cursor sits at the end of the composition unless a Cursor attribute places it; a negative
  // position counts as 0.
  std::size_t cursor = std::size_t(e.preeditString().size());
  for (const QInputMethodEvent::Attribute& a : e.attributes())
    if (a.type == QInputMethodEvent::Cursor) cursor = std::size_t(std::max(0, a.start));
  // Done after the commit so the composition appears at the new caret. An empty string ends it.
  f.setMarkedText(e.preeditString().toStdString(), cursor);
}

QVariant TextFieldInput::query(TextField& f, Qt::InputMethodQuery q) {
  TextRange sel = f.selectedRange();
  switch (q) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle: {
      Rect r = f.convertRectTo(f.caretRect(), nullptr);
      Window* w = f.window();
      // Scales from points to the window's logical units: at 1.5 per point, x = 20 becomes 30.
      float k = w ? w->backend().logicalPerPoint() : 1;
      return QRectF(r.x * k, r.y * k, r.w * k, r.h * k);
    }
    case Qt::ImSurroundingText:
      return qs(f.text());
    case Qt::ImCursorPosition:
      return int(f.caret());
    case Qt::ImAnchorPosition:
      // The anchor is whichever end the caret is not: for {2, 3} it is 5 with the caret at 2, and
      // 2 with the caret at 5. Without a selection both are equal.
      return int(f.caret() == sel.location ? sel.location + sel.length : sel.location);
    case Qt::ImCurrentSelection:
      return qs(f.text()).mid(qsizetype(sel.location), qsizetype(sel.length));
    case Qt::ImHints: {
      Qt::InputMethodHints hints = Qt::ImhNone;
      if (f.autocapitalizationType() == TextAutocapitalizationType::None)
        hints |= Qt::ImhNoAutoUppercase;
      if (f.autocorrectionType() == TextAutocorrectionType::No) hints |= Qt::ImhNoPredictiveText;
      return int(hints);
    }
    default:
      return {};
  }
}

bool TextFieldInput::focusNeighbour(TextField& field, int direction) {
  Window* window = field.window();
  if (!window) return false;
  std::vector<TextField*> fields;
  collectFields(*window, fields);
  // Reading order: by the fields' places on the screen, top to bottom, then left to right.
  auto place = [](TextField* f) { return f->convertPointTo({0, 0}, nullptr); };
  // Fields share a row only when their y is exactly equal; those at the same place keep their tree
  // order.
  std::stable_sort(fields.begin(), fields.end(), [&](TextField* a, TextField* b) {
    Point pa = place(a), pb = place(b);
    return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
  });
  auto it = std::find(fields.begin(), fields.end(), &field);
  // The current field is itself missing from the list if it is hidden or disabled, and then has no
  // neighbour.
  if (it == fields.end()) return false;
  std::ptrdiff_t i = (it - fields.begin()) + direction;
  if (i < 0 || i >= std::ptrdiff_t(fields.size())) return false;
  // If the neighbour declines, the result is false; the search doesn't go on to the field after
  // it.
  return fields[std::size_t(i)]->becomeFirstResponder();
}

}  // namespace vx
