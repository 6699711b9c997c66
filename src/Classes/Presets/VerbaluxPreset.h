// The preset of this application: the stamper style and the fonts the words are drawn in, and
// its slot in the preset store. The store keeps two lists of eight preset strings in the user
// settings ("JtVerbaluxPreset_PresetArray", "JtVerbaluxPreset_CustomArray") and hands out a
// fresh preset for a slot on every request; it keeps no presets in memory.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Presets/PresetData.h"
#include "JTStamper/JTStamper.h"

namespace vx {

class VerbaluxPreset : public PresetData {
 public:
  static constexpr int kSlotCount = 8;
  static constexpr const char* kPresetArrayKey = "JtVerbaluxPreset_PresetArray";
  static constexpr const char* kCustomArrayKey = "JtVerbaluxPreset_CustomArray";
  // The info of a change report that makes the next render draw new word stamps.
  static constexpr const char* kChangedFontInfo = "VerbaluxPreset_ChangedFont";

  // Named "No Name", the stamper's plain style (black background, neutral adjustments), no
  // fonts yet, slot 0 of the built-in list.
  VerbaluxPreset();

  const JTStamperStyle& stamperStyle() const { return stamperStyle_; }
  void setStamperStyle(const JTStamperStyle& style) { stamperStyle_ = style; }

  // Never empty: an empty list is first replaced by the catalogue's first available font.
  const std::vector<int>& fontIds() const;
  void setFontIds(std::vector<int> fontIds) { fontIds_ = std::move(fontIds); }

  // The preset's slot (0 to 7) and list, set by the store.
  int32_t __index() const { return index_; }
  void __setIndex(int32_t index) { index_ = index; }
  bool __custom() const { return custom_; }
  void __setCustom(bool custom) { custom_ = custom; }

  // The base64 text of the data block (font ids and style).
  std::optional<std::string> presetDataAsString() const override;
  // Takes font ids and style from a data block. Refuses (and changes nothing) text that does not
  // decode, a block shorter than its font count requires, and a block the renderer could not
  // use (see VerbaluxPresetStyleIsUsable and VerbaluxPresetMaxBlockFonts).
  bool setPresetDataFromString(const std::optional<std::string>& dataString) override;
  // Writes the preset string into slot __index of its list and flushes the settings.
  bool savePresetToDisk() override;

  // A new preset read from slot index of the built-in (custom) list; the compiled-in string of
  // the slot when the stored one does not read, slot 0 for an index outside 0 to 7. None only
  // when the configured preset class is not this one.
  static std::unique_ptr<VerbaluxPreset> presetWithIndex(int32_t index);
  static std::unique_ptr<VerbaluxPreset> customPresetWithIndex(int32_t index);

  // The compiled-in preset strings, slots 0 to 7.
  static const std::array<std::string, kSlotCount>& builtInPresetStrings();
  static const std::array<std::string, kSlotCount>& customPresetStrings();

  // This class as the generic side finds it by name.
  static const PresetDataClass& presetClass();

 private:
  JTStamperStyle stamperStyle_;
  mutable std::vector<int> fontIds_;
  int32_t index_ = 0;
  bool custom_ = false;
};

}  // namespace vx
