// The word set store over scratch settings, and the random word list.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/Presets/ScratchSettings.h"
#include "Platform/Foundation/Bundle.h"
#include "WordController/RandomWords.h"
#include "WordController/WordSets.h"
#include "WordSetValues.h"

namespace vx {
namespace {

using WordSetTest = vx::testing::ScratchSettingsTest;
using vx::testing::FullDisk;
using vx::testing::toValue;

// Words are judged one by one, and a failing case prints the word itself. In the literals the text
// after an escape is split off, as in "\x85" "b", because a hex escape takes in every hex digit
// that follows and b is one of them. Keep that split when adding cases.
TEST(WordRules, WordValidity) {
  // clang-format off
  struct Case {
    std::string word;
    bool ok;
  } cases[] = {
      {"ME!", true},
      {"I'm", true},
      {"we're", true},
      {"abcdefghijklmnopqrst", true},  // no upper length here
      {"\xC3\xA9t\xC3\xA9", true},     // été
      {"\xF0\x9F\x98\x80", true},      // an emoji, two UTF-16 units
      {"", false},
      {"a b", false},
      {"a\tb", false},
      {"a\n", false},
      {"\va", false},
      {"a\fb", false},
      {"a\r", false},
      {"a\xC2\x85" "b", false},        // U+0085
      {"a\xC2\xA0" "b", false},        // no-break space (Zs)
      {"a\xE1\x9A\x80" "b", false},    // U+1680 ogham space mark
      {"a\xE2\x80\x80" "b", false},    // U+2000
      {"a\xE2\x80\x8A" "b", false},    // U+200A hair space
      {"a\xE2\x80\x8B" "b", true},     // U+200B zero width space is not a space separator
      {"a\xE2\x80\xA8" "b", false},    // U+2028
      {"a\xE2\x80\xA9" "b", false},    // U+2029
      {"a\xE2\x80\xAF" "b", false},    // U+202F
      {"a\xE2\x81\x9F" "b", false},    // U+205F
      {"a\xE3\x80\x80" "b", false},    // U+3000 ideographic space
      {"a\xFF" "b", false},            // not UTF-8
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(WordSets::isWordOk(c.word), c.ok) << c.word;
}

// One bad word makes the whole set invalid, and a missing set is as invalid as an empty one.
TEST(WordRules, SetValidityAndLengths) {
  EXPECT_FALSE(WordSets::isWordsOk(std::nullopt));
  EXPECT_FALSE(WordSets::isWordsOk(WordSet{}));
  EXPECT_TRUE(WordSets::isWordsOk(WordSet(15, "word")));  // no upper count here
  EXPECT_FALSE(WordSets::isWordsOk(WordSet{"good", "", "fine"}));
  EXPECT_FALSE(WordSets::isWordsOk(WordSet{"good", "not good"}));

  // Lengths are counted in UTF-16 units, so plain ASCII gives one per byte.
  EXPECT_EQ(WordSets::stringLength("twelve chars"), 12u);
  // Five bytes of UTF-8 but three units, since each é takes two bytes and one unit.
  EXPECT_EQ(WordSets::stringLength("\xC3\xA9t\xC3\xA9"), 3u);
  // Four bytes and one character, yet two units, because it lies outside the basic plane and needs
  // a surrogate pair.
  EXPECT_EQ(WordSets::stringLength("\xF0\x9F\x98\x80"), 2u);
}

// Reads both the active set and the list before looking at the settings, so a getter that stored
// its fallback would be caught by the two hasKey checks at the end.
TEST_F(WordSetTest, NothingStoredGivesTheBuiltInSetsAndWritesNothing) {
  EXPECT_EQ(WordSets::wordSet(), (WordSet{"YOUR", "WORDS", "IMAGE"}));
  WordSets list;
  const std::vector<WordSet> sets = list.__wordSets();
  ASSERT_EQ(sets.size(), 22u);
  EXPECT_EQ(sets.front(), (WordSet{"be", "my", "valentine"}));
  EXPECT_EQ(sets[14], (WordSet{"MARRY", "ME!"}));
  EXPECT_EQ(sets.back(), (WordSet{"WORD", "UP"}));
  EXPECT_EQ(sets, WordSets::defaultWordSets());
  EXPECT_FALSE(defaults().hasKey(WordSets::kWordsArrayKey));
  EXPECT_FALSE(defaults().hasKey(WordSets::kWordSetKey));
}

// Two kinds of damage are told apart. A set with a bad word is dropped alone, and the built-in
// list steps in when no set is left. A value of the wrong type at any depth discards the whole
// list, so the good set {"ok"} is lost along with the "hello" beside it.
TEST_F(WordSetTest, StoredListKeepsOnlyValidSets) {
  // clang-format off
  struct Case {
    const char* what;
    Value stored;
    std::vector<WordSet> expected;
  } cases[] = {
      {"second set holds an empty word", toValue({{"one", "two"}, {"three", ""}, {"four"}}), {{"one", "two"}, {"four"}}},
      {"every set invalid", toValue({{"a b"}, {}, {"c\td"}}), WordSets::defaultWordSets()},
      {"empty list", Value::Array{}, WordSets::defaultWordSets()},
      {"not a list", Value("hello"), WordSets::defaultWordSets()},
      {"a set that is not a list", Value::Array{Value::Array{"ok"}, Value("hello")}, WordSets::defaultWordSets()},
      {"a word that is not a string", Value::Array{Value::Array{"ok", 3}}, WordSets::defaultWordSets()},
  };
  // clang-format on
  for (const Case& c : cases) {
    defaults().setObject(WordSets::kWordsArrayKey, c.stored);
    // A new store for each case: one that had already filled its list would go on answering from
    // memory.
    WordSets list;
    EXPECT_EQ(list.__wordSets(), c.expected) << c.what;
    // Filtering affects what is returned, not what is stored; the invalid sets are still in the
    // settings after the read.
    EXPECT_EQ(defaults().objectForKey(WordSets::kWordsArrayKey), c.stored) << c.what;
  }
}

// The active set is taken whole or not at all: unlike the list, it does not lose a bad word and
// keep the rest, so {"I", ""} gives the three default words.
TEST_F(WordSetTest, ActiveSetFallsBackUnlessValid) {
  // clang-format off
  struct Case {
    const char* what;
    Value stored;
    WordSet expected;
  } cases[] = {
      {"valid", Value::Array{"I", "RULE"}, {"I", "RULE"}},
      {"one word with a space", Value::Array{"I RULE"}, {"YOUR", "WORDS", "IMAGE"}},
      {"empty word", Value::Array{"I", ""}, {"YOUR", "WORDS", "IMAGE"}},
      {"empty list", Value::Array{}, {"YOUR", "WORDS", "IMAGE"}},
      {"a number inside", Value::Array{"I", 1}, {"YOUR", "WORDS", "IMAGE"}},
      {"a string", Value("RULE"), {"YOUR", "WORDS", "IMAGE"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The getter is static and has to see the new value on each pass, so no store object is made
    // here.
    defaults().setObject(WordSets::kWordSetKey, c.stored);
    EXPECT_EQ(WordSets::wordSet(), c.expected) << c.what;
  }
}

TEST_F(WordSetTest, PickingAndResettingTheActiveSet) {
  WordSets list;
  // The list and the active set live under separate keys. This list is stored so that the end of
  // the test can show that resetting one leaves the other alone.
  EXPECT_TRUE(list.__setWordSets(std::vector<WordSet>{{"big", "cat"}}));
  EXPECT_TRUE(WordSets::setWordSet({"big", "cat"}));
  EXPECT_EQ(WordSets::wordSet(), (WordSet{"big", "cat"}));
  EXPECT_EQ(storedValue(WordSets::kWordSetKey), (Value::Array{"big", "cat"}));

  WordSets::resetWordSetToDefault();
  EXPECT_EQ(WordSets::wordSet(), (WordSet{"YOUR", "WORDS", "IMAGE"}));
  // Resetting removes the stored value instead of writing the default words in its place.
  EXPECT_TRUE(storedValue(WordSets::kWordSetKey).isNull());
  // A temporary store has nothing in memory yet, so this answer comes from the settings and not
  // from the list set above.
  EXPECT_EQ(WordSets().__wordSets(), (std::vector<WordSet>{{"big", "cat"}}));
}

TEST_F(WordSetTest, WritesOnAFullDiskReportItAndKeepTheChangeForTheNextWrite) {
  WordSets list;
  {
    // The disk counts as full while this object lives, so the inner braces decide which writes
    // fail.
    FullDisk full;
    EXPECT_FALSE(WordSets::setWordSet({"big", "cat"}));
    EXPECT_FALSE(list.__setWordSets(std::vector<WordSet>{{"big", "cat"}}));
  }
  // The failed write left nothing in the file, while the getter on the next line already answers
  // with the new words from memory.
  EXPECT_TRUE(storedValue(WordSets::kWordSetKey).isNull());
  EXPECT_EQ(WordSets::wordSet(), (WordSet{"big", "cat"}));
  {
    FullDisk full;
    // A reset is a write too and reports its failure in the same way.
    EXPECT_FALSE(WordSets::resetWordSetToDefault());
  }
  EXPECT_TRUE(WordSets::setWordSet({"sun"}));
  EXPECT_EQ(storedValue(WordSets::kWordSetKey), (Value::Array{"sun"}));
  // This list was set during the first failure and never set again. It reaches the file because
  // the successful write of the active set carries the earlier unsaved change with it.
  EXPECT_EQ(storedValue(WordSets::kWordsArrayKey), toValue({{"big", "cat"}}));
}

// Follows one store through its states: filled, emptied with nullopt, and given an empty list. The
// last two differ, because nullopt touches memory alone while an empty vector is also written out.
TEST_F(WordSetTest, ReplacingTheList) {
  WordSets list;
  const std::vector<WordSet> mine = {{"first"}, {"second", "set"}};
  list.__setWordSets(mine);
  EXPECT_EQ(list.__wordSets(), mine);
  // Replacing the list writes it through at once; no separate save is needed.
  EXPECT_EQ(storedValue(WordSets::kWordsArrayKey), toValue(mine));

  // The in-memory list is kept once filled, whatever the settings say meanwhile.
  defaults().setObject(WordSets::kWordsArrayKey, toValue({{"elsewhere"}}));
  EXPECT_EQ(list.__wordSets(), mine);

  // No list: empties memory, writes nothing, and the next read goes to the settings.
  list.__setWordSets(std::nullopt);
  EXPECT_EQ(defaults().objectForKey(WordSets::kWordsArrayKey), toValue({{"elsewhere"}}));
  EXPECT_EQ(list.__wordSets(), (std::vector<WordSet>{{"elsewhere"}}));

  // An empty list is written as an empty list; reading then gives the defaults.
  list.__setWordSets(std::vector<WordSet>{});
  EXPECT_EQ(storedValue(WordSets::kWordsArrayKey), Value(Value::Array{}));
  EXPECT_EQ(list.__wordSets(), WordSets::defaultWordSets());
  // Checked again after the read, since falling back to the defaults must not replace the stored
  // empty list.
  EXPECT_EQ(storedValue(WordSets::kWordsArrayKey), Value(Value::Array{}));
}

// Empty pieces are dropped, but a carriage return, tab or space stays part of its word. One
// invalid byte anywhere voids the whole text, so even the good "alpha" before it is not returned.
TEST(RandomWords, SplitsAtLineFeedsOnly) {
  // clang-format off
  struct Case {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"alpha\n\nbeta\n", {"alpha", "beta"}},
      {"alpha\r\nbeta", {"alpha\r", "beta"}},
      {" lead\ttab \n", {" lead\ttab "}},
      {"", {}},
      {"\n\n", {}},
      {"one", {"one"}},
      {"\xC3\xA9t\xC3\xA9\n", {"\xC3\xA9t\xC3\xA9"}},
      {"alpha\nbe\xFFta\n", {}},  // not UTF-8: read as no text at all
      {"alpha\n\xC3", {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(RandomWords::randomWordsFromText(c.text), c.words) << c.text;
  }
}

TEST(RandomWords, PickComesFromTheList) {
  // An empty list has nothing to pick, which is told by nullopt and not by an empty word.
  EXPECT_EQ(RandomWords::randomWord({}), std::nullopt);
  EXPECT_EQ(RandomWords::randomWord({"only"}), "only");
  const std::vector<std::string> list = {"a", "b", "c"};
  std::set<std::string> seen;
  // The result can be dereferenced unchecked because the list is not empty. With equal chances,
  // 200 draws miss one of three words with a probability of about 3 * (2/3)^200, far too small to
  // make the test flaky.
  for (int i = 0; i < 200; ++i) seen.insert(*RandomWords::randomWord(list));
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

// The shipped list: the editor offers its words as they are, so each must be one valid word
// that fits the editor's limit.
TEST(RandomWords, ResourceListHoldsShortValidWords) {
  // Held by reference, so that the address can be compared with that of a second call below.
  const std::vector<std::string>& words = RandomWords::randomWords();
  EXPECT_GE(words.size(), 1000u);
  std::set<std::string> unique;
  for (const std::string& w : words) {
    EXPECT_TRUE(WordSets::isWordOk(w)) << w;
    EXPECT_LE(WordSets::stringLength(w), WordSets::kMaxWordLength) << w;
    // insert reports false in second when the word is already there, which finds duplicates in the
    // same pass.
    EXPECT_TRUE(unique.insert(w).second) << "twice: " << w;
  }
  // The same address means the list is kept and not built again for each call.
  EXPECT_EQ(&RandomWords::randomWords(), &words);
  ASSERT_TRUE(RandomWords::randomWord());
  EXPECT_TRUE(unique.count(*RandomWords::randomWord()));
}

}  // namespace
}  // namespace vx
