// The random word list of the word set editor: the words of the "random_words" "txt" resource,
// read once per process, and the random pick of the editor's random-word button. Free of
// user-interface types.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class RandomWords {
 public:
  // The words of the "random_words" "txt" resource, read once per process; empty when the file
  // is missing.
  static const std::vector<std::string>& randomWords();
  // The list of a random word file: split at every line feed (a carriage return before it stays
  // part of the word), pieces of length zero dropped, nothing trimmed or checked. Text that is
  // not UTF-8 gives the empty list.
  static std::vector<std::string> randomWordsFromText(std::string_view text);
  // One word taken at random from the list, after reseeding from the system's entropy source;
  // none when the list is empty. Not held to the twelve-unit limit.
  static std::optional<std::string> randomWord();
  static std::optional<std::string> randomWord(const std::vector<std::string>& list);
};

}  // namespace vx
