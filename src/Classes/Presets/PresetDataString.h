// The preset string, one line of the form id=…&ver=…&name=…&data=…: writing it and scanning it.
// Standard library only, so that the reader builds and fuzzes on its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// What a scan of a preset string found. A value whose escapes do not decode is none.
struct PresetDataStringScan {
  // The last "ver" value; none also when there was no "ver" pair.
  std::optional<std::string> version;
  // Whether a "name" pair was seen, and the last one's value.
  bool hasName = false;
  std::optional<std::string> name;
  // The last "data" value; none when there was none or it did not decode.
  std::optional<std::string> data;
};

// Splits at every "&", then each piece at "="; pieces without exactly two parts are skipped.
// Keys are compared exactly; "id" and unknown keys are ignored.
PresetDataStringScan PresetDataScanString(std::string_view urlString);

// Writes id, ver, name and, when given, data, each value percent-encoded.
std::string PresetDataMakeString(std::string_view presetId, std::string_view version,
                                 std::string_view name, const std::optional<std::string>& data);

}  // namespace vx
