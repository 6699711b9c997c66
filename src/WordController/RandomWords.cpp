/*
 * Loads a word list from a bundled text file and picks single words from it. A missing, unreadable
 * or invalid file gives an empty list, which is kept for the process like a full one and makes the
 * pick return no word.
 */
#include "WordController/RandomWords.h"

#include <cstdint>
#include <random>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Utf8.h"

namespace vx {
namespace {}  // namespace

const std::vector<std::string>& RandomWords::randomWords() {
  static const std::vector<std::string> kWords = [] {
    const std::string path = Bundle::main().pathForResource("random_words", "txt");
    if (path.empty()) return std::vector<std::string>();
    const std::optional<Bytes> bytes = readFile(path);
    if (!bytes) return std::vector<std::string>();
    return randomWordsFromText(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  }();
  return kWords;
}

std::vector<std::string> RandomWords::randomWordsFromText(std::string_view text) {
  std::vector<std::string> words;
  // Text that does not read as UTF-8 gives no list, as a missing file does.
  if (!utf8::isValid(text)) return words;
  // For "ab", two line feeds and "cd" the pieces run from 0 to 2, 3 to 3 (dropped) and 4 to 6;
  // start then becomes 7, past the size of 6, and the loop ends.
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    // Left at npos, end + 1 would wrap to 0 and the loop would start over.
    if (end == std::string_view::npos) end = text.size();
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::optional<std::string> RandomWords::randomWord() { return randomWord(randomWords()); }

std::optional<std::string> RandomWords::randomWord(const std::vector<std::string>& list) {
  if (list.empty()) return std::nullopt;
  std::random_device entropy;
  std::mt19937 generator(entropy());
  const uint32_t r = generator();
  // The remainder stays inside the list: r = 10 with 4 words picks index 2.
  return list[r % list.size()];
}

}  // namespace vx
