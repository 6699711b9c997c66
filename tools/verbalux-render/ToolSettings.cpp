/*
 * Merges command-line options with the application's stored settings into one Settings: a given
 * option wins, then the stored value, then a default where there is one. The preset and the words
 * are resolved first because only they can be refused; budget, sliders and the plain copies
 * follow. Saving works on the already resolved Settings and writes back just the choices that
 * options made, so values read from the store are not stored again.
 */
#include "ToolSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Classes/AppSettings.h"
#include "Classes/Main/RenderPipeline.h"
#include "Classes/VerbaluxAppDelegate.h"
#include "Classes/WordImages.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Utf8.h"
#include "WordController/WordSets.h"

namespace vx::render_tool {

namespace {

constexpr int kMaxWords = 10;

std::string lower(std::string s) {
  // tolower is undefined for negative values, which bytes of non-ASCII text can be when char is
  // signed, hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A stored fine-tune value as its slider shows it: the default when absent, kept in range.
float storedSliderValue(const char* key, float fallback, float lo, float hi) {
  UserDefaults& d = UserDefaults::standard();
  if (!d.objectForKey(key).isNumber()) return fallback;
  const float v = d.floatForKey(key);
  // This must come before the clamp, which would let NaN through. Finite values are clamped: a
  // stored edge threshold of 2500 becomes 2000.
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

// A single digit from 0 to 7 is taken as a slot before any name is compared. Otherwise the first
// slot whose name matches, ignoring case, wins; -1 means no match.
int builtInSlotNamed(const std::string& want) {
  if (want.size() == 1 && want[0] >= '0' && want[0] <= '7') return want[0] - '0';
  for (int i = 0; i < VerbaluxPreset::kSlotCount; ++i) {
    auto p = VerbaluxPreset::presetWithIndex(i);
    if (p && lower(p->name()) == lower(want)) return i;
  }
  return -1;
}

// The first source present decides: preset string, custom slot, built-in name or slot, then the
// stored choice. Only the two slot options record a slot in Settings, which is how saveSettings
// knows there is a preset choice to store.
bool resolvePreset(const Options& o, Settings* s, std::string* error) {
  if (o.presetString) {
    std::unique_ptr<PresetData> read = PresetData::createPresetFromUrlString(*o.presetString);
    auto* preset = dynamic_cast<VerbaluxPreset*>(read.get());
    if (!preset) {
      *error = "invalid preset string '" + *o.presetString + "'";
      return false;
    }
    // Ownership moves only after the cast has succeeded; on the failure path above, read still
    // frees the object.
    read.release();
    s->preset.reset(preset);
    return true;
  }
  if (o.customSlot) {
    s->customSlot = *o.customSlot;
    s->preset = VerbaluxPreset::customPresetWithIndex(*o.customSlot);
  } else if (o.preset) {
    s->builtInSlot = builtInSlotNamed(*o.preset);
    if (s->builtInSlot < 0) {
      *error = "unknown preset '" + *o.preset + "' (see --list-presets)";
      return false;
    }
    s->preset = VerbaluxPreset::presetWithIndex(s->builtInSlot);
  } else {
    // The current preset, as the preset menu restores it.
    UserDefaults& d = UserDefaults::standard();
    const int32_t slot = static_cast<int32_t>(d.integerForKey(kPresetMenuCurrentIndexKey));
    // Any stored tab value other than 1 selects the built-in presets.
    s->preset = d.integerForKey(kPresetMenuActiveTabKey) == 1
                    ? VerbaluxPreset::customPresetWithIndex(slot)
                    : VerbaluxPreset::presetWithIndex(slot);
  }
  if (!s->preset) {
    *error = "the preset store is not available";
    return false;
  }
  return true;
}

// The checks of the word editor for words given on the command line; whether a word can be
// drawn is the pipeline's to say, per font.
bool checkGivenWord(const std::string& word, size_t index, std::string* error) {
  // The first two refusals name the word by position, counted from 1, because empty or invalid
  // text cannot be quoted usefully.
  const std::string which = "word " + std::to_string(index + 1) + " of --words";
  if (word.empty()) {
    *error = which + " is empty";
  } else if (!utf8::isValid(word)) {
    *error = which + " is not UTF-8 text";
  } else if (!WordSets::isWordOk(word)) {
    *error = "the word '" + word + "' contains whitespace";
  } else if (containsControlCharacter(word)) {
    *error = "the word '" + printableWord(word) + "' contains a control character";
  } else {
    return true;
  }
  return false;
}

bool resolveWords(const Options& o, Settings* s, std::string* error) {
  if (o.words) {
    const auto& words = *o.words;
    if (words.size() > static_cast<size_t>(kMaxWords)) {
      *error = "at most ten words, not " + std::to_string(words.size());
      return false;
    }
    for (size_t i = 0; i < words.size(); ++i) {
      if (!checkGivenWord(words[i], i, error)) return false;
    }
    s->words = words;
  } else if (o.wordSet) {
    const auto sets = WordSets().__wordSets();
    // Set numbers start at 1: with five sets, 5 picks sets[4] and 6 is refused. The number must
    // already be at least 1.
    if (*o.wordSet > static_cast<int>(sets.size())) {
      *error = "there is no word set " + std::to_string(*o.wordSet) + " (see --list-word-sets)";
      return false;
    }
    s->words = sets[static_cast<size_t>(*o.wordSet - 1)];
  } else {
    s->words = WordSets::wordSet();
  }
  return true;
}

// A pixel count wins over a device name, and either one marks the budget as the user's own.
void resolveBudget(const Options& o, Settings* s) {
  s->ownBudget = o.budgetPixels || o.budgetDevice;
  if (o.budgetPixels) {
    s->budget = *o.budgetPixels;
  } else if (o.budgetDevice) {
    s->budget = VerbaluxAppDelegate::wordImageApproxNumPxForMachine(*o.budgetDevice);
  } else {
    s->budget = VerbaluxAppDelegate::wordImageApproxNumPx();
  }
}

}  // namespace

bool resolveSettings(const Options& o, Settings* s, std::string* error) {
  // The first failure ends the work and leaves its message in error; s may then be partly filled.
  if (!resolvePreset(o, s, error) || !resolveWords(o, s, error)) return false;
  resolveBudget(o, s);
  // Only stored values are clamped here; one given as an option is taken unchanged.
  s->edgeMode =
      o.edgeMode.value_or(storedSliderValue(kFinetuneEdgeModeKey, kFinetuneDefaultEdgeMode, 0, 2));
  s->edgeThreshold = o.edgeThreshold.value_or(
      storedSliderValue(kFinetuneEdgeKey, kFinetuneDefaultEdge, 400, 2000));
  s->tolerance = o.tolerance.value_or(
      storedSliderValue(kFinetuneToleranceKey, kFinetuneDefaultTolerance, 1, 100));
  // Testing the optional rather than its value keeps a seed of 0 valid. The value is fixed once,
  // so all photos of a run share it.
  s->timeValue = o.seed ? *o.seed : RenderPipelineTimeValue(timeIntervalSinceReferenceDate());
  s->cropMode = o.cropMode;
  s->cropRect = o.cropRect;
  s->kind = o.kind;
  s->format = o.format;
  s->force = o.force;
  return true;
}

// Needs the Settings that resolveSettings filled from the same options.
bool saveSettings(const Options& o, const Settings& s, std::string* error) {
  UserDefaults& d = UserDefaults::standard();
  // At most one slot is set: --custom 3 stores tab 1 and index 3, while a preset string leaves
  // both at -1 and the stored choice untouched.
  if (s.builtInSlot >= 0 || s.customSlot >= 0) {
    d.setObject(kPresetMenuActiveTabKey, Value(s.customSlot >= 0 ? 1 : 0));
    d.setObject(kPresetMenuCurrentIndexKey,
                Value(s.customSlot >= 0 ? s.customSlot : s.builtInSlot));
  }
  if (o.words || o.wordSet) WordSets::setWordSet(s.words);
  if (o.edgeMode) d.setObject(kFinetuneEdgeModeKey, Value(*o.edgeMode));
  if (o.edgeThreshold) d.setObject(kFinetuneEdgeKey, Value(*o.edgeThreshold));
  if (o.tolerance) d.setObject(kFinetuneToleranceKey, Value(*o.tolerance));
  // Success is reported only once the changes above have been written out.
  if (!d.synchronize()) {
    *error = "could not store the settings: " + d.lastError();
    return false;
  }
  return true;
}

}  // namespace vx::render_tool
