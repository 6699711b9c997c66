/*
 * Sends taps, keys, pastes and input-method events to text fields and checks the text, caret,
 * selection and delegate calls that follow. The first tests use the harness's own input;
 * TextFieldKeysTest builds Qt events and sends them to the backend's window, so their translation
 * is covered too. Typed, pasted and committed text is put to the delegate before it changes the
 * field, and a refusal leaves the field as it was. Text is held as UTF-8, but ranges, the caret
 * and the length limit count UTF-16 units.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QWindow>
#include <string>
#include <vector>

#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/UITestSupport.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {
namespace {

// Words of up to twelve characters without spaces, as the word editor allows.
struct WordRules : TextFieldDelegate {
  // One log for all fields that share this delegate, so it also shows the order of events between
  // two fields.
  std::vector<std::string> log;
  std::vector<std::pair<TextRange, std::string>> asked;
  bool shouldChangeCharactersInRange(TextField* f, TextRange r, const std::string& s) override {
    // Recorded before the verdict, so refused changes can be checked as well.
    asked.push_back({r, s});
    if (s.find(' ') != std::string::npos) return false;
    // The length after the change: the old text less the replaced range plus the new text. In a
    // full field of 12, adding one gives 13 and is refused, while replacing one with one stays at
    // 12 and passes.
    return utf16Length(f->text()) - r.length + utf16Length(s) <= 12;
  }
  void textFieldDidBeginEditing(TextField*) override { log.push_back("begin"); }
  void textFieldDidEndEditing(TextField*) override { log.push_back("end"); }
  bool textFieldShouldReturn(TextField* f) override {
    log.push_back("return");
    // Giving up the keyboard here ends editing, which puts "end" after "return" in the log.
    f->resignFirstResponder();
    return true;
  }
};

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field = std::make_shared<TextField>(Rect{12, 100, 240, 44});
    field->setDelegate(&rules);
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    ui.root().addSubview(field);
  }
  WordRules rules;  // outlives the window, which ends editing as it goes
  test::UIHarness ui;
  std::shared_ptr<TextField> field;
};

TEST_F(TextFieldTest, TypingGoesThroughTheDelegate) {
  int changes = 0;
  field->addAction(ControlEvent::EditingChanged, [&](Control*, const Event*) { ++changes; });
  ui.typeText("lost");  // not editing yet: nothing arrives
  EXPECT_EQ(field->text(), "");
  ui.tapView(*field);
  EXPECT_TRUE(field->isEditing());
  ui.typeText("verbaluxwords!");  // the 13th and 14th characters are refused
  EXPECT_EQ(field->text(), "verbaluxword");
  // Only accepted characters count as changes: 14 were typed and 12 arrived.
  EXPECT_EQ(changes, 12);
  // The last question came from a refused character: insert at 12, replacing nothing.
  EXPECT_EQ(rules.asked.back().first, (TextRange{12, 0}));

  // Backspace leaves "verbaluxwor", Home and Delete make it "erbaluxwor", and Right puts the caret
  // at 1, so "R" lands after the first "e" and the caret ends at 2.
  ui.pressKey(test::UIHarness::Key::Backspace);
  ui.pressKey(test::UIHarness::Key::Home);
  ui.pressKey(test::UIHarness::Key::Delete);
  ui.pressKey(test::UIHarness::Key::Right);
  ui.typeText("R");
  EXPECT_EQ(field->text(), "eRrbaluxwor");
  EXPECT_EQ(field->caret(), 2u);
  ui.pressKey(test::UIHarness::Key::End);
  EXPECT_EQ(field->caret(), 11u);
}

TEST_F(TextFieldTest, PasteIsOneChangeTheDelegateMayRefuse) {
  ui.tapView(*field);
  Pasteboard::general().setString("two words");
  ui.pressKey(test::UIHarness::Key::Paste);
  EXPECT_EQ(field->text(), "");
  // Thirteen characters are refused as a whole; the paste is not cut down to the twelve that would
  // fit.
  Pasteboard::general().setString("thirteenchars");
  ui.pressKey(test::UIHarness::Key::Paste);
  EXPECT_EQ(field->text(), "");
  Pasteboard::general().setString("word");
  ui.pressKey(test::UIHarness::Key::Paste);
  EXPECT_EQ(field->text(), "word");
  EXPECT_EQ(rules.asked.back(), (std::pair<TextRange, std::string>{{0, 0}, "word"}));
}

TEST_F(TextFieldTest, EditingEndsOnReturnOnAnotherFieldOrLeavingTheWindow) {
  auto other = std::make_shared<TextField>(Rect{12, 200, 240, 44});
  other->setDelegate(&rules);
  ui.root().addSubview(other);
  ui.tapView(*field);
  ui.pressKey(test::UIHarness::Key::Return);
  EXPECT_FALSE(field->isEditing());
  ui.tapView(*field);
  ui.tapView(*other);
  EXPECT_FALSE(field->isEditing());
  EXPECT_TRUE(other->isEditing());
  // Leaving the window ends editing without a tap or key, and the keyboard must not stay with a
  // view that is gone.
  other->removeFromSuperview();
  EXPECT_FALSE(other->isEditing());
  EXPECT_EQ(View::currentFirstResponder(), nullptr);
  // The first three come from the tap and Return. Moving to the other field then logs "begin",
  // "end", "begin": the old field ends before the new one starts. The last "end" comes from the
  // removal.
  EXPECT_EQ(rules.log,
            (std::vector<std::string>{"begin", "return", "end", "begin", "end", "begin", "end"}));
}

TEST_F(TextFieldTest, ClearButtonEmptiesTheFieldWhileEditing) {
  field->setClearButtonMode(TextFieldViewMode::WhileEditing);
  field->setText("word");
  // The button needs both editing and text: here there is text but no editing, and at the end
  // editing but no text.
  EXPECT_FALSE(field->isClearButtonShown());
  ui.tapView(*field);
  EXPECT_TRUE(field->isClearButtonShown());
  Rect f = field->frame();
  ui.tap({f.maxX() - 10, f.midY()});
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->isEditing());
  EXPECT_FALSE(field->isClearButtonShown());
}

// Keys and input-method events as the desktop sends them to the window.
class TextFieldKeysTest : public TextFieldTest {
 protected:
  void key(int code, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, code, mods, text);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QCoreApplication::sendEvent(ui.window().backend().qwindow(), &e);
  }
  void type(const QString& text) {
    // One key press for each code point, with code 0 so that only the text matters. Splitting by
    // UTF-16 units instead would tear an emoji into two halves.
    for (char32_t cp : text.toUcs4()) key(0, Qt::NoModifier, QString::fromUcs4(&cp, 1));
  }
  QVariant query(Qt::InputMethodQuery q) {
    QInputMethodQueryEvent e(q);
    QCoreApplication::sendEvent(ui.window().backend().qwindow(), &e);
    // The window writes its answer into the event, so it can be read as soon as sendEvent returns.
    return e.value(q);
  }
  // from counts from the caret and may be negative; length is how much existing text the commit
  // replaces. With both at 0 the commit is a plain insertion.
  void compose(const QString& preedit, const QString& commit = {}, int from = 0, int length = 0) {
    QInputMethodEvent e(preedit, {});
    e.setCommitString(commit, from, length);
    QCoreApplication::sendEvent(ui.window().backend().qwindow(), &e);
  }
};

TEST_F(TextFieldKeysTest, KeysMoveSelectAndEditByCharacters) {
  ui.tapView(*field);
  const std::string e = "e\xCC\x81";             // e and a combining acute: one character
  const std::string smile = "\xF0\x9F\x98\x80";  // outside the Basic Multilingual Plane
  // Key 0 types text, and a null text stands for the emoji. The steps share one field and each
  // starts where the last ended, so their order matters. The emoji moves the caret from 2 to 4,
  // and Left and Shift+Right cross both units at once. Backspace takes the "e" with its accent,
  // from 5 back to 3. Right with a selection of {0, 3} only collapses it to its end. The escape
  // character sent with Esc must not be typed.
  struct Step {
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
    std::string expected;
    TextRange selection;
  };
  // clang-format off
  const Step steps[] = {
      {0,                Qt::NoModifier,      "ab",  "ab",                    {2, 0}},
      {0,                Qt::NoModifier,      nullptr, "ab" + smile,          {4, 0}},
      {Qt::Key_Left,     Qt::NoModifier,      "",    "ab" + smile,            {2, 0}},
      {Qt::Key_Right,    Qt::ShiftModifier,   "",    "ab" + smile,            {2, 2}},
      {0,                Qt::NoModifier,      "X",   "abX",                   {3, 0}},
      {Qt::Key_Home,     Qt::ShiftModifier,   "",    "abX",                   {0, 3}},
      {Qt::Key_Right,    Qt::NoModifier,      "",    "abX",                   {3, 0}},
      {0,                Qt::NoModifier,      "e",   "abXe",                  {4, 0}},
      {0,                Qt::NoModifier,      "\xCC\x81", "abX" + e,         {5, 0}},
      {Qt::Key_Backspace, Qt::NoModifier,     "",    "abX",                   {3, 0}},
      {Qt::Key_A,        Qt::ControlModifier, "",    "abX",                   {0, 3}},
      {Qt::Key_X,        Qt::ControlModifier, "",    "",                      {0, 0}},
      {Qt::Key_V,        Qt::ControlModifier, "",    "abX",                   {3, 0}},
      {Qt::Key_Home,     Qt::NoModifier,      "",    "abX",                   {0, 0}},
      {Qt::Key_Delete,   Qt::NoModifier,      "",    "bX",                    {0, 0}},
      {Qt::Key_Escape,   Qt::NoModifier,      "\x1B", "bX",                   {0, 0}},
  };
  // clang-format on
  for (const Step& s : steps) {
    if (s.key == 0)
      type(QString::fromStdString(s.text ? s.text : smile));
    else
      key(s.key, s.mods, QString::fromUtf8(s.text));
    EXPECT_EQ(field->text(), s.expected) << s.key << " " << (s.text ? s.text : "smile");
    EXPECT_EQ(field->selectedRange(), s.selection) << s.key << " " << (s.text ? s.text : "smile");
  }
  // Put there by Ctrl+X; pasting it did not use it up.
  EXPECT_EQ(Pasteboard::general().string(), "abX");
}

TEST_F(TextFieldKeysTest, InputMethodsComposeThenCommitThroughTheDelegate) {
  EXPECT_FALSE(query(Qt::ImEnabled).toBool());  // nothing edited yet
  ui.tapView(*field);
  EXPECT_TRUE(query(Qt::ImEnabled).toBool());
  compose("\u02C6");  // a dead circumflex waits as a composition
  EXPECT_EQ(field->markedText(), "\xCB\x86");
  EXPECT_EQ(field->text(), "");
  // A composition is kept apart from the text, and the delegate is not asked until something is
  // committed.
  EXPECT_TRUE(rules.asked.empty());
  compose("", "\u00EA");
  EXPECT_EQ(field->text(), "\xC3\xAA");
  EXPECT_EQ(field->markedText(), "");
  EXPECT_EQ(rules.asked.back(), (std::pair<TextRange, std::string>{{0, 0}, "\xC3\xAA"}));
  compose("", "\u0445\u043B\u0435\u0431");  // a word of another script at once
  EXPECT_EQ(field->text(), "\xC3\xAA\xD1\x85\xD0\xBB\xD0\xB5\xD0\xB1");
  // Five units plus six make 11, within the limit of 12, so the space alone causes the refusal.
  compose("", "no way");  // refused by the delegate like a typed space
  EXPECT_EQ(utf16Length(field->text()), 5u);
  // The caret is at 5, so -5 reaches index 0 and a length of 1 covers the accented letter there.
  compose("", "E", -5, 1);  // replacing the first character
  EXPECT_EQ(field->text(), "E\xD1\x85\xD0\xBB\xD0\xB5\xD0\xB1");
  EXPECT_EQ(query(Qt::ImSurroundingText).toString(),
            QString::fromUtf8("E\u0445\u043B\u0435\u0431"));
  EXPECT_EQ(query(Qt::ImCursorPosition).toInt(), 1);  // after the replacement
  QRectF caret = query(Qt::ImCursorRectangle).toRectF();
  // Qt's rectangle is in the window's logical units, so the field's left edge at 12 points is
  // scaled before comparing.
  EXPECT_GT(caret.left(), 12 * ui.window().backend().logicalPerPoint());
  EXPECT_EQ(query(Qt::ImHints).toInt(), int(Qt::ImhNoAutoUppercase));  // the default modes
  field->setAutocorrectionType(TextAutocorrectionType::No);
  EXPECT_EQ(query(Qt::ImHints).toInt(), int(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText));
  field->setAutocapitalizationType(TextAutocapitalizationType::Words);
  // Each mode controls its own hint: Words lifts the one against capitals, and the one against
  // prediction stays.
  EXPECT_EQ(query(Qt::ImHints).toInt(), int(Qt::ImhNoPredictiveText));
  // A composition in progress is dropped when editing ends.
  compose("pend");
  field->resignFirstResponder();
  EXPECT_EQ(field->markedText(), "");
  // Still five units: "pend" was discarded, not committed.
  EXPECT_EQ(utf16Length(field->text()), 5u);
}

TEST_F(TextFieldKeysTest, TabGoesToTheNeighbouringFieldsInReadingOrder) {
  auto below = std::make_shared<TextField>(Rect{12, 300, 240, 44});
  auto middle = std::make_shared<TextField>(Rect{12, 200, 240, 44});
  ui.root().addSubview(below);  // added before the middle one: order comes from the screen
  ui.root().addSubview(middle);
  ui.tapView(*field);
  key(Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_TRUE(middle->isEditing());
  key(Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_TRUE(below->isEditing());
  key(Qt::Key_Tab, Qt::NoModifier, "\t");  // the last field keeps the keyboard
  EXPECT_TRUE(below->isEditing());
  // Qt reports Shift+Tab as a key of its own, Backtab.
  key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(middle->isEditing());
  EXPECT_EQ(middle->text(), "");  // Tab typed nothing
}

TEST_F(TextFieldKeysTest, TheMousePlacesTheCaretAndSelects) {
  field->setText("abcdefgh");
  ui.tapView(*field);
  EXPECT_EQ(field->caret(), 8u);
  Rect f = field->frame();
  float left = f.x + 6;  // the rounded border's inset
  // Measures the x position after the first n characters. Cutting by bytes is right here because
  // the text is plain ASCII.
  auto xAfter = [&](std::size_t n) {
    return left + field->font().sizeWithText(field->text().substr(0, n)).w;
  };
  // One point past the boundary is still nearest to position 2, so the caret goes there and not to
  // 3.
  ui.tap({xAfter(2) + 1, f.midY()});
  EXPECT_EQ(field->selectedRange(), (TextRange{2, 0}));
  ui.drag({xAfter(2), f.midY()}, {xAfter(5), f.midY()});
  EXPECT_EQ(field->selectedRange(), (TextRange{2, 3}));
  // A double tap selects the whole word, and the letter typed next replaces all eight characters.
  ui.tap({xAfter(4), f.midY()}, 2);
  EXPECT_EQ(field->selectedRange(), (TextRange{0, 8}));
  type("z");
  EXPECT_EQ(field->text(), "z");
}

TEST(TextLengthTest, CountsUtf16CodeUnits) {
  EXPECT_EQ(utf16Length(""), 0u);
  EXPECT_EQ(utf16Length("abc"), 3u);
  // Two bytes in UTF-8 but one UTF-16 unit, so counting bytes would give 3.
  EXPECT_EQ(utf16Length("a\xC3\xB1"), 2u);         // a, n with tilde
  EXPECT_EQ(utf16Length("\xF0\x9F\x98\x80"), 2u);  // one emoji: a surrogate pair
}

}  // namespace
}  // namespace vx
