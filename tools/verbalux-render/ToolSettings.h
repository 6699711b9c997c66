// What a render needs, resolved once from the options and the application's settings, and the
// storing of the given choices with --save-settings.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Presets/VerbaluxPreset.h"
#include "RenderOptions.h"

namespace vx::render_tool {

struct Settings {
  std::unique_ptr<VerbaluxPreset> preset;
  std::vector<std::string> words;
  float edgeMode = 1, edgeThreshold = 1000, tolerance = 30;
  int32_t budget = 0;
  bool ownBudget = false;  // --budget given: word images sized from it
  uint32_t timeValue = 0;
  std::optional<int> cropMode;
  std::optional<Rect> cropRect;
  OutputKind kind = OutputKind::result;
  std::optional<OutputFormat> format;
  bool force = false;
  int builtInSlot = -1, customSlot = -1;  // the chosen slot, for --save-settings
};

// False with error set (one line for the user) when an option names something that does not
// exist or a word cannot be used.
bool resolveSettings(const Options& o, Settings* s, std::string* error);
// Stores the given choices; false with error set when the settings could not be written.
bool saveSettings(const Options& o, const Settings& s, std::string* error);

}  // namespace vx::render_tool
