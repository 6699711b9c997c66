/*
 * Turns slots of the settings into preset objects and back. A read lets prepareStore create
 * missing arrays, parses the slot's stored string and falls back to the compiled-in one; a save
 * replaces one entry of the array that the preset's own index and list point to. The compiled-in
 * strings are made from one table of values and pass through the same reader as stored ones.
 * Changes to a preset object stay in memory until savePresetToDisk is called.
 */
#include "Classes/Presets/VerbaluxPreset.h"

#include <mutex>

#include "Classes/FontPicker/FontPickerController.h"
#include "Classes/Presets/PresetDataString.h"
#include "Classes/Presets/VerbaluxPresetBlock.h"
#include "JTCore/JTCheck.h"
#include "Platform/Foundation/UserDefaults.h"

namespace vx {
namespace {

// The table below fills these fields by position, so a new or moved field has to be matched in
// every row.
struct PresetValues {
  const char* name;
  std::vector<int> fontIds;
  int32_t bgMode;
  int32_t bgRGB;
  float bgBlurAmount;
  JTImageAdj fgAdj;
  JTImageAdj bgAdj;
};

// Built-in list, slots 0 to 7. Padding is 0 in every preset.
const std::array<PresetValues, VerbaluxPreset::kSlotCount>& builtInValues() {
  static const std::array<PresetValues, VerbaluxPreset::kSlotCount> kValues = {{
      {"Classic Color",
       {1},
       0,
       0x000000,
       0.6f,
       {0.0f, 1.5f, 1.26f, 0x000000, 0xFFFFFF},
       {-0.21f, 0.79f, 1.0f, 0x000000, 0xFFFFFF}},
      {"Classic Gray",
       {1},
       0,
       0x000000,
       0.0f,
       {0.04f, 1.55f, 0.0f, 0x000000, 0xFFFFFF},
       {-0.3f, 1.0f, 1.0f, 0x000000, 0xFFFFFF}},
      {"Comic",
       {10},
       1,
       0x000000,
       0.51f,
       {0.16f, 1.66f, 1.54f, 0x000000, 0xFFFFFF},
       {-0.28f, 1.14f, 0.8f, 0x000000, 0xFFFFFF}},
      {"Black Label",
       {6},
       0,
       0xFFFFFF,
       0.17f,
       {0.03f, 4.0f, 0.0f, 0x000000, 0xFFFFFF},
       {0.41f, 2.43f, 0.0f, 0x000000, 0xFFFFFF}},
      {"Howling",
       {12},
       0,
       0x000000,
       0.0f,
       {0.01f, 1.32f, 0.0f, 0x332600, 0xFFF2E0},
       {-0.3f, 1.0f, 1.0f, 0x000000, 0xFFFFFF}},
      {"Prankzter",
       {11, 13, 9},
       0,
       0x004500,
       0.0f,
       {0.11f, 1.84f, 1.48f, 0x000300, 0xFFCFE8},
       {-0.3f, 1.0f, 1.0f, 0x000000, 0xFFFFFF}},
      {"Romance",
       {17},
       1,
       0xFFFFFF,
       0.31f,
       {0.22f, 4.0f, 0.0f, 0x000000, 0xFFFFFF},
       {0.2f, 0.5f, 0.88f, 0x360000, 0xFFE5F7}},
      {"Blocky",
       {5},
       1,
       0x38361C,
       0.08f,
       {0.05f, 1.41f, 0.86f, 0x000000, 0xFFFFFF},
       {-0.13f, 1.42f, 1.0f, 0x000000, 0xFFFFFF}},
  }};
  return kValues;
}

JTStamperStyle styleOf(const PresetValues& v) {
  JTStamperStyle style;
  style.stampsPadding = 0;
  style.bgMode = v.bgMode;
  style.bgRGB = v.bgRGB;
  style.bgBlurAmount = v.bgBlurAmount;
  style.fgAdj = v.fgAdj;
  style.bgAdj = v.bgAdj;
  return style;
}

// The compiled-in strings carry the id and version of this format, whatever the bundle says.
std::string compiledInString(const std::string& name, const PresetValues& v) {
  return PresetDataMakeString("VX", "1.0", name, VerbaluxPresetBlockString(v.fontIds, styleOf(v)));
}

const char* arrayKey(bool custom) {
  return custom ? VerbaluxPreset::kCustomArrayKey : VerbaluxPreset::kPresetArrayKey;
}

const std::array<std::string, VerbaluxPreset::kSlotCount>& compiledInStrings(bool custom) {
  return custom ? VerbaluxPreset::customPresetStrings() : VerbaluxPreset::builtInPresetStrings();
}

Value::Array compiledInArray(bool custom) {
  const auto& strings = compiledInStrings(custom);
  return Value::Array(strings.begin(), strings.end());
}

// Creates each missing array on its own and flushes, once for each settings file in use (tests
// and tools may point the settings at another file).
void prepareStore(UserDefaults& defaults) {
  static std::mutex mutex;
  static std::string preparedFile;
  static bool prepared = false;
  // Held through the settings calls as well, so that two first callers cannot both create the
  // arrays.
  std::lock_guard lock(mutex);
  const std::string file = defaults.filePath();
  if (prepared && file == preparedFile) return;
  for (bool custom : {false, true}) {
    // A key that exists is left alone even if its value is malformed; readSlot and
    // savePresetToDisk cope with that themselves.
    if (!defaults.hasKey(arrayKey(custom))) {
      defaults.setObject(arrayKey(custom), compiledInArray(custom));
    }
  }
  // A failed write keeps the arrays pending; the next save writes them with its own change.
  if (!defaults.synchronize()) return;
  // Set only after a successful flush, so that the next read or save tries again after a failed
  // one.
  prepared = true;
  preparedFile = file;
}

std::unique_ptr<VerbaluxPreset> asVerbaluxPreset(std::unique_ptr<PresetData> preset) {
  // Ownership moves only once the cast has succeeded. Otherwise the argument still owns the object
  // and deletes it on return; a null argument gives null.
  auto* vp = dynamic_cast<VerbaluxPreset*>(preset.get());
  if (!vp) return nullptr;
  preset.release();
  return std::unique_ptr<VerbaluxPreset>(vp);
}

std::unique_ptr<VerbaluxPreset> readSlot(int32_t index, bool custom) {
  UserDefaults& defaults = UserDefaults::standard();
  prepareStore(defaults);
  std::unique_ptr<VerbaluxPreset> preset;
  if (index < 0 || index >= VerbaluxPreset::kSlotCount) {
    // The stored list is skipped in this case: index 9 gives the compiled-in string of slot 0,
    // even if the stored slot 0 differs. The preset then carries index 0, so saving it writes slot
    // 0.
    index = 0;
  } else {
    const Value stored = defaults.objectForKey(arrayKey(custom));
    // An array of the wrong size is ignored as a whole, while an unreadable entry costs only its
    // own slot.
    if (stored.isArray() && stored.array().size() == VerbaluxPreset::kSlotCount) {
      const Value& entry = stored.array()[static_cast<std::size_t>(index)];
      if (entry.isString()) {
        preset = asVerbaluxPreset(PresetData::createPresetFromUrlString(entry.string()));
      }
    }
  }
  if (!preset) {
    preset = asVerbaluxPreset(PresetData::createPresetFromUrlString(
        compiledInStrings(custom)[static_cast<std::size_t>(index)]));
  }
  if (!preset) return nullptr;  // the configured class is not this one
  // savePresetToDisk takes its target from these two values. Without them a custom preset would be
  // saved into slot 0 of the built-in list, the defaults of a new object.
  preset->__setIndex(index);
  preset->__setCustom(custom);
  return preset;
}

}  // namespace

VerbaluxPreset::VerbaluxPreset() {
  // The stamper's preset 0: black solid background, neutral adjustments.
  stamperStyle_.stampsPadding = 0;
  stamperStyle_.bgMode = JTStamperStyleBgModeRGB;
  stamperStyle_.bgRGB = 0x000000;
  stamperStyle_.bgBlurAmount = 0.0f;
  stamperStyle_.fgAdj = {0.0f, 1.0f, 1.0f, 0x000000, 0xFFFFFF};
  stamperStyle_.bgAdj = {0.0f, 1.0f, 1.0f, 0x000000, 0xFFFFFF};
}

const std::vector<int>& VerbaluxPreset::fontIds() const {
  // The list is filled on demand, so creating a preset does not need the font catalogue. This
  // writes to the object inside a const call: two threads must not share a preset whose list may
  // be empty. The catalogue must have at least one available font.
  if (fontIds_.empty()) fontIds_ = {FontPickerController::availableFontIds().front()};
  return fontIds_;
}

std::optional<std::string> VerbaluxPreset::presetDataAsString() const {
  // Goes through fontIds() and not the field, so that an empty list is replaced before it is
  // written.
  return VerbaluxPresetBlockString(fontIds(), stamperStyle_);
}

bool VerbaluxPreset::setPresetDataFromString(const std::optional<std::string>& dataString) {
  // The text is read into a local block, and the members are assigned only after it has passed, so
  // fonts and style change together or not at all.
  VerbaluxPresetBlock block;
  if (VerbaluxPresetBlockRead(dataString, &block) != VerbaluxPresetBlockError::Ok) return false;
  fontIds_ = std::move(block.fontIds);
  stamperStyle_ = block.stamperStyle;
  return true;
}

bool VerbaluxPreset::savePresetToDisk() {
  // __setIndex accepts any number, so the range is checked here, before the index is used as a
  // subscript.
  JTCheck(index_ >= 0 && index_ < kSlotCount);
  UserDefaults& defaults = UserDefaults::standard();
  prepareStore(defaults);
  // The list lives under one key, so saving a slot means storing all eight entries. Reading it
  // anew each time keeps what other presets have saved since this one was read.
  const Value stored = defaults.objectForKey(arrayKey(custom_));
  // An array that reads would ignore (absent, or not eight entries) is rebuilt from the
  // compiled-in strings, which are what reads showed, so that the saved slot takes effect.
  Value::Array entries = stored.isArray() && stored.array().size() == kSlotCount
                             ? stored.array()
                             : compiledInArray(custom_);
  entries[static_cast<std::size_t>(index_)] = presetAsUrlString();
  defaults.setObject(arrayKey(custom_), std::move(entries));
  // The result tells only whether the flush worked; the new array has been set in the settings by
  // then.
  return defaults.synchronize();
}

std::unique_ptr<VerbaluxPreset> VerbaluxPreset::presetWithIndex(int32_t index) {
  return readSlot(index, false);
}

std::unique_ptr<VerbaluxPreset> VerbaluxPreset::customPresetWithIndex(int32_t index) {
  return readSlot(index, true);
}

const std::array<std::string, VerbaluxPreset::kSlotCount>& VerbaluxPreset::builtInPresetStrings() {
  // Built once, on the first call; the language makes this initialization thread-safe, and later
  // calls return the same array.
  static const std::array<std::string, kSlotCount> kStrings = [] {
    std::array<std::string, kSlotCount> s;
    for (int i = 0; i < kSlotCount; ++i) {
      const PresetValues& v = builtInValues()[static_cast<std::size_t>(i)];
      s[static_cast<std::size_t>(i)] = compiledInString(v.name, v);
    }
    return s;
  }();
  return kStrings;
}

// All eight custom slots start with the values of built-in slot 0 and differ only in name.
const std::array<std::string, VerbaluxPreset::kSlotCount>& VerbaluxPreset::customPresetStrings() {
  static const std::array<std::string, kSlotCount> kStrings = [] {
    std::array<std::string, kSlotCount> s;
    for (int i = 0; i < kSlotCount; ++i) {
      // Written with a plain space ("name=Custom 1"), which reads the same as "%20".
      const std::string plain =
          compiledInString("Custom" + std::to_string(i + 1), builtInValues()[0]);
      // The name is first made without a space, so that the search does not depend on how a space
      // is escaped: "name=Custom1" is found and becomes "name=Custom 1". If the text were not
      // found, replace would throw.
      const std::string name = "name=Custom" + std::to_string(i + 1);
      std::string str = plain;
      str.replace(str.find(name), name.size(), "name=Custom " + std::to_string(i + 1));
      s[static_cast<std::size_t>(i)] = std::move(str);
    }
    return s;
  }();
  return kStrings;
}

const PresetDataClass& VerbaluxPreset::presetClass() {
  // The lambdas are needed for their return type: they turn a pointer to this class into one to
  // PresetData, and a null from the store stays null.
  static const PresetDataClass kClass = {
      "VerbaluxPreset",
      [] { return std::unique_ptr<PresetData>(new VerbaluxPreset()); },
      [](int32_t index) { return std::unique_ptr<PresetData>(presetWithIndex(index)); },
      [](int32_t index) { return std::unique_ptr<PresetData>(customPresetWithIndex(index)); },
  };
  return kClass;
}

}  // namespace vx
