// Command-line options of verbalux-render and their parsing (no rendering here).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Geometry.h"

namespace vx::render_tool {

enum class OutputKind { result, preview, croppedOriginal };
enum class OutputFormat { jpeg, png };

// "-" as a photo reads standard input; as -o it writes standard output.
inline constexpr const char* kStandardStream = "-";

struct Options {
  std::vector<std::string> photos;
  std::string output;  // empty: "verbalux.jpg" (one photo) or the current directory (several)
  bool force = false;
  OutputKind kind = OutputKind::result;
  bool croppedOriginalGiven = false;
  std::optional<OutputFormat> format;  // --format; else from the output name's extension

  std::optional<std::vector<std::string>> words;  // --words a,b,c
  std::optional<int> wordSet;                     // --word-set N (1-based, the word set list)
  std::optional<std::string> preset;              // --preset NAME|SLOT (built-in)
  std::optional<int> customSlot;                  // --custom SLOT
  std::optional<std::string> presetString;        // --preset-string STRING

  std::optional<float> edgeMode, edgeThreshold, tolerance;
  std::optional<int> cropMode;
  std::optional<Rect> cropRect;
  std::optional<std::string> budgetDevice;  // --budget IDENTIFIER
  std::optional<int32_t> budgetPixels;      // --budget NUMBER, within kMinBudget..kMaxBudget
  std::optional<uint32_t> seed;

  int jobs = 1;
  bool listPresets = false, listFonts = false, listWordSets = false;
  bool saveSettings = false;
  bool help = false;
  bool version = false;
  bool child = false;  // run by a parent with -j: no progress lines of its own

  // The arguments that every photo of a batch shares (all but photos, -o and -j), as given.
  std::vector<std::string> sharedArguments;
};

struct ParseResult {
  Options options;
  std::string error;  // one line for the user; empty on success
};

// Budgets outside this range make stamps too small to place or previews too large to hold.
inline constexpr long long kMinBudget = 40000;
inline constexpr long long kMaxBudget = 4LL * 4096 * 4096;

// Every refusal here is a usage error (exit status 2).
ParseResult parseOptions(const std::vector<std::string>& args);

// The format a file name asks for by its extension (.jpg, .jpeg, .png, any case); none for any
// other name.
std::optional<OutputFormat> formatFromExtension(const std::string& path);

// "free", "1:1", "4:3", "16:9", "3:4", "9:16" -> crop mode; none for anything else.
std::optional<int> cropModeFromName(const std::string& name);
const char* cropModeName(int mode);

// settingsFile: where the application's settings live, named in the text.
std::string usageText(const std::string& settingsFile);

}  // namespace vx::render_tool
