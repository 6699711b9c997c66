/*
 * Reads and writes two values in the user settings: the active word set, looked up again on each
 * call, and the list of sets, which each WordSets object caches. The checks happen on reading: a
 * stored value of the wrong shape, or without a valid set, gives way to built-in words. Writers
 * store what they are given and synchronize at once. An empty wordSets_ means not loaded yet,
 * which ties __setWordSets to the next loadedWordSets.
 */
#include "WordController/WordSets.h"

#include <cstdint>

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Utf8.h"

namespace vx {
namespace {

using utf8::nextCodePoint;

// The platform's white-space-and-newline set.
bool isWhitespaceOrNewline(uint32_t cp) {
  switch (cp) {
    case 0x0009:  // tab
    case 0x000A:  // line feed
    case 0x000B:  // vertical tab
    case 0x000C:  // form feed
    case 0x000D:  // carriage return
    case 0x0085:  // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
    // Unicode space separators (Zs)
    case 0x0020:
    case 0x00A0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      // U+200B, the zero width space, lies just outside this range and so passes as part of a
      // word.
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

// A list of strings, or none when the value is anything else.
std::optional<WordSet> asStringList(const Value& v) {
  if (!v.isArray()) return std::nullopt;
  WordSet words;
  words.reserve(v.array().size());
  for (const Value& e : v.array()) {
    // One element of another type voids the whole list: {"A", 5} gives none, not {"A"}. An empty
    // array gives an empty set, which isWordsOk turns down later.
    if (!e.isString()) return std::nullopt;
    words.push_back(e.string());
  }
  return words;
}

std::optional<std::vector<WordSet>> asListOfStringLists(const Value& v) {
  if (!v.isArray()) return std::nullopt;
  std::vector<WordSet> sets;
  sets.reserve(v.array().size());
  for (const Value& e : v.array()) {
    std::optional<WordSet> set = asStringList(e);
    // A malformed inner list discards every set, whereas a list of strings with a bad word costs
    // only itself in loadedWordSets.
    if (!set) return std::nullopt;
    sets.push_back(std::move(*set));
  }
  return sets;
}

Value toValue(const WordSet& words) { return Value::Array(words.begin(), words.end()); }

}  // namespace

bool WordSets::isWordOk(std::string_view word) {
  if (word.empty()) return false;
  for (std::size_t i = 0; i < word.size();) {
    // nextCodePoint moves i past what it decoded, so the loop has no step of its own; bytes that
    // do not decode end the check.
    const std::optional<uint32_t> cp = nextCodePoint(word, i);
    if (!cp || isWhitespaceOrNewline(*cp)) return false;
  }
  return true;
}

bool WordSets::isWordsOk(const std::optional<WordSet>& words) {
  if (!words || words->empty()) return false;
  for (const std::string& w : *words) {
    if (!isWordOk(w)) return false;
  }
  return true;
}

WordSet WordSets::wordSet() {
  const std::optional<WordSet> stored =
      asStringList(UserDefaults::standard().objectForKey(kWordSetKey));
  if (isWordsOk(stored)) return *stored;
  return fallbackWordSet();
}

void WordSets::setWordSet(const WordSet& words) {
  UserDefaults& defaults = UserDefaults::standard();
  defaults.setObject(kWordSetKey, toValue(words));
  defaults.synchronize();
}

void WordSets::resetWordSetToDefault() {
  UserDefaults& defaults = UserDefaults::standard();
  defaults.removeObjectForKey(kWordSetKey);
  defaults.synchronize();
}

const WordSet& WordSets::fallbackWordSet() {
  static const WordSet kFallback = {"YOUR", "WORDS", "IMAGE"};
  return kFallback;
}

const std::vector<WordSet>& WordSets::defaultWordSets() {
  static const std::vector<WordSet> kDefaults = {
      {"be", "my", "valentine"},  {"best", "friends", "forever"},
      {"CARPE", "DIEM"},          {"hello", "world"},
      {"Happy", "Halloween"},     {"Happy", "Holidays"},
      {"Happy", "New", "Year"},   {"I'm", "Sorry"},
      {"I", "LOVE", "MY", "DAD"}, {"I", "LOVE", "MY", "MUM"},
      {"I", "LOVE", "YOU"},       {"I", "RULE"},
      {"LIVE", "LAUGH", "LOVE"},  {"LOVE", "OF", "MY", "LIFE"},
      {"MARRY", "ME!"},           {"MERRY", "XMAS"},
      {"MY", "DARLING"},          {"THANKS", "THANKS!"},
      {"Thousand", "Words"},      {"Thousand", "Thanks"},
      {"we're", "through"},       {"WORD", "UP"},
  };
  return kDefaults;
}

std::size_t WordSets::stringLength(std::string_view s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::optional<uint32_t> cp = nextCodePoint(s, i);
    if (!cp) {
      ++i;  // a stray byte counts as one unit, as a replacement character would
      ++units;
      continue;
    }
    // Code points from U+10000 up need a surrogate pair: U+00E9 (two bytes) adds 1, U+1F600 (four
    // bytes) adds 2.
    units += *cp >= 0x10000 ? 2 : 1;
  }
  return units;
}

std::vector<WordSet> WordSets::__wordSets() { return loadedWordSets(); }

const std::vector<WordSet>& WordSets::loadedWordSets() {
  if (wordSets_.empty()) {
    const std::optional<std::vector<WordSet>> stored =
        asListOfStringLists(UserDefaults::standard().objectForKey(kWordsArrayKey));
    if (stored) {
      for (const WordSet& set : *stored) {
        if (isWordsOk(set)) wordSets_.push_back(set);
      }
    }
    if (wordSets_.empty()) wordSets_ = defaultWordSets();
  }
  return wordSets_;
}

void WordSets::__setWordSets(const std::optional<std::vector<WordSet>>& wordSets) {
  // Clearing first means that a call without a list leaves the cache empty, which sends the next
  // read to the settings.
  wordSets_.clear();
  if (!wordSets) return;
  // The list is kept unchecked, so an invalid set stays in this object until a later load from the
  // settings filters it out. After an empty list the next read yields the default sets.
  wordSets_ = *wordSets;
  Value::Array stored;
  stored.reserve(wordSets->size());
  for (const WordSet& set : *wordSets) stored.push_back(toValue(set));
  UserDefaults& defaults = UserDefaults::standard();
  defaults.setObject(kWordsArrayKey, std::move(stored));
  defaults.synchronize();
}

}  // namespace vx
