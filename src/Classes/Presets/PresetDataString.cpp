/*
 * Takes a preset string apart and puts one together. The scan splits first and decodes each value
 * afterwards, so an escaped "&" or "=" inside a value does not act as a separator; the writer
 * escapes each value to match. The scan result owns its strings and does not depend on the input
 * staying alive.
 */
#include "Classes/Presets/PresetDataString.h"

#include "Classes/Presets/PresetDataCoding.h"

namespace vx {
namespace {

// Calls f(piece) for every piece between "&" separators, empty pieces included.
template <class F>
void forEachPiece(std::string_view s, char separator, F&& f) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = s.find(separator, start);
    f(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    // Tested after the call, so the last piece is delivered too and an empty string yields one
    // empty piece.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace

PresetDataStringScan PresetDataScanString(std::string_view urlString) {
  PresetDataStringScan scan;
  forEachPiece(urlString, '&', [&](std::string_view piece) {
    const std::size_t eq = piece.find('=');
    // "name=a=b" is skipped whole, while "name=" passes with an empty value.
    if (eq == std::string_view::npos || piece.find('=', eq + 1) != std::string_view::npos) return;
    const std::string_view key = piece.substr(0, eq);
    const std::string_view value = piece.substr(eq + 1);
    if (key == "ver") {
      // A later pair replaces an earlier one even when it does not decode: "ver=1&ver=%" leaves
      // none.
      scan.version = stringByReplacingPercentEscapes(value);
    } else if (key == "name") {
      scan.hasName = true;
      scan.name = stringByReplacingPercentEscapes(value);
    } else if (key == "data") {
      scan.data = stringByReplacingPercentEscapes(value);
    }
  });
  return scan;
}

std::string PresetDataMakeString(std::string_view presetId, std::string_view version,
                                 std::string_view name, const std::optional<std::string>& data) {
  std::string s = "id=" + stringByAddingPercentEscapes(presetId);
  s += "&ver=" + stringByAddingPercentEscapes(version);
  s += "&name=" + stringByAddingPercentEscapes(name);
  // Empty data still writes "&data=", which keeps it distinct from none.
  if (data) s += "&data=" + stringByAddingPercentEscapes(*data);
  return s;
}

}  // namespace vx
