#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// Words of up to twelve characters without spaces, as the word editor allows.
struct WordRules : TextFieldDelegate {
  std::vector<std::string> log;
  std::vector<std::pair<TextRange, std::string>> asked;
  bool shouldChangeCharactersInRange(TextField* f, TextRange r, const std::string& s) override {
    asked.push_back({r, s});
    if (s.find(' ') != std::string::npos) return false;
    return utf16Length(f->text()) - r.length + utf16Length(s) <= 12;
  }
  void textFieldDidBeginEditing(TextField*) override { log.push_back("begin"); }
  void textFieldDidEndEditing(TextField*) override { log.push_back("end"); }
  bool textFieldShouldReturn(TextField* f) override {
    log.push_back("return");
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
  EXPECT_EQ(changes, 12);
  EXPECT_EQ(rules.asked.back().first, (TextRange{12, 0}));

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
  other->removeFromSuperview();
  EXPECT_FALSE(other->isEditing());
  EXPECT_EQ(View::currentFirstResponder(), nullptr);
  EXPECT_EQ(rules.log,
            (std::vector<std::string>{"begin", "return", "end", "begin", "end", "begin", "end"}));
}

TEST_F(TextFieldTest, ClearButtonEmptiesTheFieldWhileEditing) {
  field->setClearButtonMode(TextFieldViewMode::WhileEditing);
  field->setText("word");
  EXPECT_FALSE(field->isClearButtonShown());
  ui.tapView(*field);
  EXPECT_TRUE(field->isClearButtonShown());
  Rect f = field->frame();
  ui.tap({f.maxX() - 10, f.midY()});
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->isEditing());
  EXPECT_FALSE(field->isClearButtonShown());
}

TEST(TextLengthTest, CountsUtf16CodeUnits) {
  EXPECT_EQ(utf16Length(""), 0u);
  EXPECT_EQ(utf16Length("abc"), 3u);
  EXPECT_EQ(utf16Length("a\xC3\xB1"), 2u);         // a, n with tilde
  EXPECT_EQ(utf16Length("\xF0\x9F\x98\x80"), 2u);  // one emoji: a surrogate pair
}

}  // namespace
}  // namespace vx
