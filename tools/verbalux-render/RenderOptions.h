// Command-line options of verbalux-render and their parsing (no rendering here).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Geometry.h"

namespace vx::render_tool {

enum class OutputKind { result, preview, croppedOriginal };

struct Options {
  std::vector<std::string> photos;
  std::string output;  // empty: "verbalux.jpg" (one photo) or the current directory (several)
  bool force = false;
  OutputKind kind = OutputKind::result;

  std::optional<std::vector<std::string>> words;  // --words a,b,c
  std::optional<int> wordSet;                     // --word-set N (1-based, the word set list)
  std::optional<std::string> preset;              // --preset NAME|SLOT (built-in)
  std::optional<int> customSlot;                  // --custom SLOT
  std::optional<std::string> presetString;        // --preset-string STRING

  std::optional<float> edgeMode, edgeThreshold, tolerance;
  std::optional<int> cropMode;
  std::optional<Rect> cropRect;
  std::optional<std::string> budget;  // device identifier or number of pixels
  std::optional<uint32_t> seed;

  int jobs = 1;
  bool listPresets = false, listFonts = false, listWordSets = false;
  bool saveSettings = false;
  bool help = false;
  bool child = false;  // run by a parent with -j: no progress lines of its own

  // The arguments that every photo of a batch shares (all but photos, -o and -j), as given.
  std::vector<std::string> sharedArguments;
};

struct ParseResult {
  Options options;
  std::string error;  // one line for the user; empty on success
};

ParseResult parseOptions(const std::vector<std::string>& args);

// "free", "1:1", "4:3", "16:9", "3:4", "9:16" -> crop mode; none for anything else.
std::optional<int> cropModeFromName(const std::string& name);
const char* cropModeName(int mode);

std::string usageText();

}  // namespace vx::render_tool
