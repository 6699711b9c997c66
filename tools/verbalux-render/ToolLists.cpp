/*
 * Prints tab-separated rows to standard output, read from the application's own preset, font and
 * word set classes. Preset slots are numbered from 0 and word sets from 1, the same numbers that
 * --preset, --custom and --word-set look up.
 */
#include "ToolLists.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/FontPicker/FontPickerController.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Graphics/Font.h"
#include "WordController/WordSets.h"

namespace vx::render_tool {

namespace {

std::string joinWords(const std::vector<std::string>& words) {
  std::string out;
  // The comma goes in front of a word once there is text before it, so "a" and "b" give "a,b", the
  // form --words takes.
  for (const std::string& w : words) out += (out.empty() ? "" : ",") + w;
  return out;
}

}  // namespace

void listPresets() {
  for (int custom = 0; custom < 2; ++custom) {
    for (int i = 0; i < VerbaluxPreset::kSlotCount; ++i) {
      auto p =
          custom ? VerbaluxPreset::customPresetWithIndex(i) : VerbaluxPreset::presetWithIndex(i);
      if (!p) continue;
      std::printf("%s %d\t%s\t%s\n", custom ? "custom" : "preset", i, p->name().c_str(),
                  p->presetAsUrlString().c_str());
    }
  }
}

void listFonts() {
  for (int id : FontPickerController::availableFontIds()) {
    const std::string system = FontPickerController::fontIdToSystemFontName(id);
    std::string file = FontRegistry::shared().pathForName(system);
    // An unregistered font shows its system name here; a registered one whose file is gone shows
    // the path.
    if (file.empty() || !fileExists(file))
      file = "(missing: " + (file.empty() ? system : file) + ")";
    std::printf("%d\t%s\t%s\t%s\n", id, FontPickerController::fontIdToUserFontName(id).c_str(),
                system.c_str(), file.c_str());
  }
}

void listWordSets() {
  const auto sets = WordSets().__wordSets();
  for (size_t i = 0; i < sets.size(); ++i)
    std::printf("%zu\t%s\n", i + 1, joinWords(sets[i]).c_str());
  // These words are used when neither --words nor --word-set is given.
  std::printf("active\t%s\n", joinWords(WordSets::wordSet()).c_str());
}

}  // namespace vx::render_tool
