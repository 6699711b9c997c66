// The word set store: the rules a word and a word set meet, the active word set every render
// uses, and the user's list of word sets with its 22 built-in defaults, all kept in the user
// settings. Free of user-interface types, so the renderer and the command-line tool use it as it
// is; the list screen (WordController) is built on it.
//
// Strings are UTF-8. Lengths that the editor limits are counted in UTF-16 code units.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

using WordSet = std::vector<std::string>;

class WordSets {
 public:
  static constexpr const char* kWordsArrayKey = "JtWordControllerWordsArray";
  static constexpr const char* kWordSetKey = "JtWordControllerWordSet";
  // The editor's limits; stored sets are not held to them.
  static constexpr std::size_t kMaxWordLength = 12;
  static constexpr std::size_t kMaxWordsInSet = 10;
  // What the editor shows (alert without title, button "Ok") when a limit is exceeded.
  static constexpr const char* kWordTooLongMessage =
      "Words are limited to twelve characters.\n\nShorter words often looks better.";
  static constexpr const char* kTooManyWordsMessage = "A Word Set can have at most ten words!";

  // Not empty, valid UTF-8, and free of white space and line breaks: the Unicode space
  // separators, U+2028, U+2029, tab, line feed, vertical tab, form feed, carriage return and
  // U+0085. Punctuation, digits and any letters are allowed; there is no upper length.
  static bool isWordOk(std::string_view word);
  // A set is valid when it is given, not empty, and every word is valid.
  static bool isWordsOk(const std::optional<WordSet>& words);
  static bool isWordsOk(const WordSet& words) { return isWordsOk(std::optional<WordSet>(words)); }

  // The active word set, never empty: the stored one when valid, else "YOUR", "WORDS", "IMAGE".
  static WordSet wordSet();
  // Stores the set the user picked as the active word set (flushed at once).
  static void setWordSet(const WordSet& words);
  // Forgets the stored active set, so that wordSet yields the fallback set.
  static void resetWordSetToDefault();

  static const WordSet& fallbackWordSet();
  static const std::vector<WordSet>& defaultWordSets();

  // The platform string length: UTF-16 code units of a UTF-8 string.
  static std::size_t stringLength(std::string_view s);

  // A copy of the in-memory list, never empty: filled on first use from the stored list (its
  // valid sets, in order) or, when none is valid, from the 22 default sets (not written).
  std::vector<WordSet> __wordSets();
  // The same list without the copy (for a screen that reads it row by row); valid until the
  // next __setWordSets.
  const std::vector<WordSet>& loadedWordSets();
  // Replaces the in-memory list. With a list, it is also stored (an empty list as an empty list);
  // without, nothing is written and the next __wordSets reads the settings again.
  void __setWordSets(const std::optional<std::vector<WordSet>>& wordSets);

 private:
  std::vector<WordSet> wordSets_;
};

}  // namespace vx
