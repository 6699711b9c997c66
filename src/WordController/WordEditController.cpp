#include "WordController/WordEditController.h"

#include <cstdint>
#include <random>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"

namespace vx {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    uint32_t cp = c;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07;
    } else if (c >= 0x80) {
      return false;
    }
    if (s.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    if (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

const std::vector<std::string>& WordEditController::randomWords() {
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

std::vector<std::string> WordEditController::randomWordsFromText(std::string_view text) {
  std::vector<std::string> words;
  // Text that does not read as UTF-8 gives no list, as a missing file does.
  if (!isUtf8(text)) return words;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::optional<std::string> WordEditController::randomWord() { return randomWord(randomWords()); }

std::optional<std::string> WordEditController::randomWord(const std::vector<std::string>& list) {
  if (list.empty()) return std::nullopt;
  std::random_device entropy;
  std::mt19937 generator(entropy());
  const uint32_t r = generator();
  return list[r % list.size()];
}

}  // namespace vx
