// The word set editor: the limits while typing (keys, paste and input methods), the space and
// Return keys, the Add and random buttons, deleting rows, and words the fonts cannot show.
#include <gtest/gtest.h>

#include <QInputMethodEvent>

#include "Platform/UI/Button.h"
#include "Platform/UI/Pasteboard.h"
#include "WordScreensFixture.h"

namespace vx::testing {
namespace {

// Held as strings so they can stand in the case tables and be compared with the alert texts.
const std::string kTooLong = WordSets::kWordTooLongMessage;
const std::string kTooMany = WordSets::kTooManyWordsMessage;

class WordEditorTest : public WordScreensTest {
 protected:
  // A new set open in the editor, typing in its first row.
  void openNewSet() {
    open();
    tapRow(table(), {0, 0});
    // A failed assertion in a helper leaves only the helper; the calling test carries on with its
    // next line.
    ASSERT_TRUE(editorShown());
    // Gives the editor one known font, so the check for words that cannot be drawn does not depend
    // on another list.
    editor().setFontNames({"Anton"});
  }
  // A row without a visible field counts as not being typed in.
  bool typingIn(int row) { return field(row) && field(row)->isEditing(); }
  // Goes through the general pasteboard and Ctrl+V, so the text reaches the field as one change
  // and is accepted or refused as a whole.
  void paste(const std::string& text) {
    Pasteboard::general().setString(text);
    key(Qt::Key_V, {}, Qt::ControlModifier);
  }
  void inputMethod(const QString& preedit, const QString& commit) {
    QInputMethodEvent e(preedit, {});
    // A null commit string means composing only, while an empty one would count as a commit. Pass
    // QString() to leave text marked, and an empty preedit with a commit to finish it.
    if (!commit.isNull()) e.setCommitString(commit);
    QCoreApplication::sendEvent(ui->window().backend().qwindow(), &e);
    ui->runUntilIdle();
  }
};

// The space key ends the word: it adds no character to the field and moves typing to a new row.
TEST_F(WordEditorTest, BigSpaceCatGivesTwoRowsAndANewFirstSet) {
  openNewSet();
  EXPECT_TRUE(typingIn(0));
  EXPECT_EQ(editor().editingIndexPath(), (IndexPath{0, 0}));
  type("big");
  type(" ");
  EXPECT_TRUE(typingIn(1));
  type("cat");
  EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"big", "cat"}));
  tapBack();
  EXPECT_FALSE(editorShown());
  EXPECT_EQ(list->__wordSets().front(), (WordSet{"big", "cat"}));
  EXPECT_EQ(storedSets().front(), (WordSet{"big", "cat"}));
  EXPECT_EQ(list->__wordSets().size(), 23u);
}

// Two kinds of refusal are kept apart: going over the length shows an alert, while white space and
// control characters are dropped silently. A refused paste is not shortened, so thirteen pasted
// letters leave the field empty, not holding the first twelve.
TEST_F(WordEditorTest, TypedAndPastedTextIsHeldToTheWordRules) {
  struct Case {
    const char* what;
    std::string start;  // the field's text before
    std::string input;  // typed key by key, or pasted in one piece
    bool pasted;
    std::string expected;  // the field's text after
    std::string alert;     // the alert shown, if any
  };
  const std::string twelve = "abcdefghijkl";
  // Length is counted in UTF-16 units: ten letters and this emoji make 12 and fit, eleven letters
  // and the emoji make 13 and do not.
  const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
  // clang-format off
  const Case cases[] = {
      {"twelve letters",                "",            twelve,             false, twelve,                 ""},
      {"a thirteenth letter",           twelve,        "m",                false, twelve,                 kTooLong},
      {"ten letters and an emoji",      "abcdefghij",  emoji,              false, "abcdefghij" + emoji,   ""},
      {"eleven letters and an emoji",   "abcdefghijk", emoji,              false, "abcdefghijk",          kTooLong},
      {"thirteen letters pasted",       "",            twelve + "m",       true,  "",                     kTooLong},
      {"two words pasted",              "",            "two words",        true,  "",                     ""},
      {"tab pasted inside",             "",            "a\tb",             true,  "",                     ""},
      {"line feed pasted inside",       "",            "a\nb",             true,  "",                     ""},
      {"carriage return pasted inside", "",            "a\rb",             true,  "",                     ""},
      {"no-break space inside",         "",            "a\xC2\xA0" "b",    true,  "",                     ""},
      {"next line inside",              "",            "a\xC2\x85" "b",    true,  "",                     ""},
      {"ogham space inside",            "",            "a\xE1\x9A\x80" "b", true, "",                     ""},
      {"em space inside",               "",            "a\xE2\x80\x83" "b", true, "",                     ""},
      {"line separator inside",         "",            "a\xE2\x80\xA8" "b", true, "",                     ""},
      {"paragraph separator inside",    "",            "a\xE2\x80\xA9" "b", true, "",                     ""},
      {"ideographic space inside",      "",            "a\xE3\x80\x80" "b", true, "",                     ""},
      {"no-break space typed",          "ab",          "\xC2\xA0",         false, "ab",                   ""},
      {"control character pasted",      "",            "a\x01" "b",        true,  "",                     ""},
      {"delete character pasted",       "",            "a\x7F" "b",        true,  "",                     ""},
      {"accented letters and digits",   "",            "\xC3\xA9t\xC3\xA9" "42!", false, "\xC3\xA9t\xC3\xA9" "42!", ""},
      {"other scripts",                 "",            "\xD0\xBC\xD0\xB8\xD1\x80",   true, "\xD0\xBC\xD0\xB8\xD1\x80", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openNewSet();
    // Puts the starting text in directly, so only the input under test meets the typing rules.
    field(0)->setText(c.start);
    if (c.pasted)
      paste(c.input);
    else
      type(c.input);
    EXPECT_EQ(field(0)->text(), c.expected);
    EXPECT_EQ(alertMessages(),
              c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
    EXPECT_EQ(editorTable().numberOfRowsInSection(0), 1);  // no space key: no new word
    TearDownScreens();
  }
}

TEST_F(WordEditorTest, ReturnStartsTheNextWordOnlyAfterAGoodOne) {
  openNewSet();
  pressReturn();  // an empty field stays empty and adds no row
  EXPECT_EQ(fieldTexts(), (std::vector<std::string>{""}));
  EXPECT_TRUE(typingIn(0));
  type("sun");
  pressReturn();
  EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"sun", ""}));
  EXPECT_TRUE(typingIn(1));
  // The new, still empty row is already part of the words; empty ones are dropped only when the
  // set is handed back.
  EXPECT_EQ(editor().words(), (std::vector<std::string>{"sun", ""}));
  // Tab goes back to the first word, keeping what was typed.
  type("moon");
  // Qt reports Shift+Tab as its own key, Backtab, and not as Tab with a modifier.
  key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
  EXPECT_TRUE(typingIn(0));
  // Leaving the field by keyboard has to store its text, since no Return confirmed "moon".
  EXPECT_EQ(editor().words(), (std::vector<std::string>{"sun", "moon"}));
  key(Qt::Key_Tab, "\t");
  EXPECT_TRUE(typingIn(1));
}

TEST_F(WordEditorTest, AtTenWordsAddAndSpaceExplainTheLimit) {
  openNewSet();
  // Nine words leave room for exactly one more: the first tap on Add makes the tenth row, at index
  // 9, and the second is refused.
  setEditorWords(std::vector<std::string>(9, "w"));
  tapAdd();
  EXPECT_EQ(editorTable().numberOfRowsInSection(0), 10);
  EXPECT_TRUE(typingIn(9));
  EXPECT_TRUE(alertMessages().empty());
  // The last row gets a word first, so that the refusals below come from the limit and not from an
  // empty field.
  type("x");
  tapAdd();
  EXPECT_EQ(alertMessages(), std::vector<std::string>{kTooMany});
  // An open alert takes the keys, so it has to be closed before the space can reach the field.
  closeAlerts();
  type(" ");
  EXPECT_EQ(alertMessages(), std::vector<std::string>{kTooMany});
  closeAlerts();
  EXPECT_EQ(editorTable().numberOfRowsInSection(0), 10);
  // The refused space leaves the word as it was and is not typed into it.
  EXPECT_EQ(field(9)->text(), "x");
  tapBack();
  EXPECT_EQ(list->__wordSets().front().size(), 10u);
}

TEST_F(WordEditorTest, TypingOnPastALimitGivesOneAlertAndReachesNothingBehindIt) {
  openNewSet();
  type("supercalifragilistic expiali");
  // One alert for the whole run of refused keys, and nothing typed while it is up: not the
  // space, not the letters after it.
  EXPECT_EQ(alertMessages(), std::vector<std::string>{kTooLong});
  // The first twelve letters fit. The thirteenth, "g", raises the alert, and every later key goes
  // to the alert, including the space that would have started a new word.
  EXPECT_EQ(field(0)->text(), "supercalifra");
  EXPECT_EQ(editorTable().numberOfRowsInSection(0), 1);
  closeAlerts();
  // The field is still full after the alert closes, so a single further letter is refused with a
  // new alert.
  type("x");
  EXPECT_EQ(alertMessages(), std::vector<std::string>{kTooLong});
  closeAlerts();
}

TEST_F(WordEditorTest, DeletingEveryRowOfASetRemovesIt) {
  open();
  tapEdit();
  tapRow(table(), {1, 0});  // be my valentine
  ASSERT_TRUE(editorShown());
  EXPECT_TRUE(editorTable().isEditing());
  // Each deletion moves the next word up to row 0, so the same position is used three times.
  for (int i = 0; i < 3; ++i) deleteRow(editorTable(), {0, 0});
  // An empty list of words, not a missing one: the user removed everything, and going back
  // therefore deletes the set from the list.
  EXPECT_EQ(editor().words(), (std::vector<std::string>{}));
  tapBack();
  EXPECT_EQ(list->__wordSets().size(), 21u);
  EXPECT_EQ(list->__wordSets().front(), (WordSet{"best", "friends", "forever"}));
}

// A row's field and button must follow the row's present position. After the deletion "valentine"
// sits in row 1, and anything still tied to its old index 2 would change the wrong word or none.
TEST_F(WordEditorTest, RowsBelowADeletedOneKeepTypingIntoTheirOwnWord) {
  open();
  tapEdit();
  tapRow(table(), {1, 0});  // be my valentine
  deleteRow(editorTable(), {0, 0});
  ASSERT_EQ(fieldTexts(), (std::vector<std::string>{"my", "valentine"}));
  tap(field(1));
  key(Qt::Key_Backspace);
  // Moving to another field ends typing in the first, which is when the shortened word is stored.
  tap(field(0));
  EXPECT_EQ(editor().words(), (std::vector<std::string>{"my", "valentin"}));
  // The random button of the moved row fills that row.
  auto* button =
      dynamic_cast<Button*>(editorTable().cellForRowAtIndexPath({0, 1})->accessoryView());
  ASSERT_NE(button, nullptr);
  tap(button);
  const auto& pool = RandomWords::randomWords();
  ASSERT_FALSE(pool.empty());
  std::string word = field(1)->text();
  // The word is drawn at random, so the test can only check that it comes from the pool.
  EXPECT_NE(std::find(pool.begin(), pool.end(), word), pool.end()) << word;
  // The button has to change the stored word as well as the field, here without typing being ended
  // afterwards.
  EXPECT_EQ((*editor().words())[1], word);
  EXPECT_EQ((*editor().words())[0], "my");
}

TEST_F(WordEditorTest, DeletingTheRowBeingTypedInKeepsTheOthers) {
  openNewSet();
  type("one two");
  deleteRow(editorTable(), {0, 1});
  // The remembered typing position must go with its row; otherwise text could later be stored at
  // an index that no longer exists.
  EXPECT_EQ(editor().editingIndexPath(), std::nullopt);
  EXPECT_EQ(editor().words(), (std::vector<std::string>{"one"}));
  tapBack();
  EXPECT_EQ(list->__wordSets().front(), (WordSet{"one"}));
}

// The single empty row of a new set holds no word, so going back adds no set and the list stays
// equal to the defaults.
TEST_F(WordEditorTest, GoingBackWithoutTypingAddsNothing) {
  openNewSet();
  tapBack();
  EXPECT_EQ(list->__wordSets(), WordSets::defaultWordSets());
  // The editor is reused and starts empty again.
  tapRow(table(), {0, 0});
  EXPECT_EQ(fieldTexts(), (std::vector<std::string>{""}));
}

TEST_F(WordEditorTest, InputMethodsComposeAndCommitThroughTheRules) {
  openNewSet();
  // A dead key: the accent waits, underlined, and is not yet part of the word.
  inputMethod("\u00B4", QString());
  // Composing text is kept apart from the field's text until it is committed, so it does not count
  // as part of the word yet.
  EXPECT_EQ(field(0)->markedText(), "\xC2\xB4");
  EXPECT_EQ(field(0)->text(), "");
  inputMethod("", "\u00E9");
  EXPECT_EQ(field(0)->markedText(), "");
  EXPECT_EQ(field(0)->text(), "\xC3\xA9");
  // An input method for another script commits whole words.
  inputMethod("nihon", QString());
  inputMethod("", "\u65E5\u672C");
  EXPECT_EQ(field(0)->text(), "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC");
  // Its commits meet the same limits as keys.
  inputMethod("", "a b");
  // A commit that contains a space is refused whole and silently, as a paste would be, and does
  // not start a new row.
  EXPECT_EQ(field(0)->text(), "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC");
  // The field holds three units, so ten more would make 13, one over the limit; nothing of the
  // commit is taken.
  inputMethod("", "abcdefghij");
  EXPECT_EQ(alertMessages(), std::vector<std::string>{kTooLong});
  EXPECT_EQ(field(0)->text(), "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC");
}

TEST_F(WordEditorTest, AWordTheFontsCannotDrawIsRefusedWithTheReason) {
  // clang-format off
  const struct { const char* what; std::string word; std::string shown; } cases[] = {
      {"letters",           "big",                        ""},
      {"zero width space",  "\xE2\x80\x8B",               "<U+200B>"},
      {"word joiner",       "\xE2\x81\xA0",               "<U+2060>"},
      {"zero width joiner", "\xE2\x80\x8D",               "<U+200D>"},
      {"soft hyphen",       "\xC2\xAD",                   "<U+00AD>"},
      {"braille blank",     "\xE2\xA0\x80",               "<U+2800>"},
      {"several of them",   "\xE2\x80\x8B\xE2\x81\xA0",   "<U+200B><U+2060>"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The drawable word adds a set that stays in the settings. Removing the key makes every pass
    // start from the 22 defaults, which the count at the end relies on.
    defaults().removeObjectForKey(WordSets::kWordsArrayKey);
    openNewSet();
    bool ink = c.shown.empty();
    EXPECT_EQ(editor().wordDrawsInk(c.word), ink);
    paste(c.word);
    // These characters pass the rules for typing and pasting; the drawing check comes only when
    // the word is finished.
    EXPECT_EQ(field(0)->text(), c.word);
    pressReturn();
    if (ink) {
      EXPECT_TRUE(alertMessages().empty());
      EXPECT_EQ(editor().words(), (std::vector<std::string>{c.word, ""}));
    } else {
      // The alert names the word, its invisible characters spelled out, and the reason.
      std::vector<std::string> messages = alertMessages();
      ASSERT_EQ(messages.size(), 1u);
      // Tests for a beginning: searching backwards from position 0 can only match there. The
      // wording of the reason after the colon is left open.
      EXPECT_EQ(messages[0].rfind("The word \"" + c.shown + "\" cannot be drawn: ", 0), 0u)
          << messages[0];
      // The refused word is cleared and no row is added, so the user can type another in its
      // place.
      EXPECT_EQ(field(0)->text(), "");
      EXPECT_EQ(editorTable().numberOfRowsInSection(0), 1);
    }
    closeAlerts();
    tapBack();
    // Only the drawable word makes a new set, 23 in all; after a refusal the remaining row is
    // empty and is dropped on the way back.
    EXPECT_EQ(list->__wordSets().size(), ink ? 23u : 22u);
    TearDownScreens();
  }
}

TEST_F(WordEditorTest, AWordLeftWithoutReturnIsCheckedToo) {
  openNewSet();
  paste("\xE2\x80\x8B");
  EXPECT_TRUE(typingIn(0));
  tapAdd();  // ends typing in the first row
  EXPECT_EQ(alertMessages().size(), 1u);
  closeAlerts();
  // The invisible word was blanked when typing ended, and Add still appended its row, which leaves
  // two empty words.
  EXPECT_EQ(editor().words(), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace vx::testing
