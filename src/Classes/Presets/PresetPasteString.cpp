/*
 * Repairs pasted text piece by piece, from one "&" to the next, and finds its id so that the
 * caller can refuse foreign text. Normalizing has to come first: the id search trims nothing, and
 * a leading space would hide an "id=" at the front.
 */
#include "Classes/Presets/PresetPasteString.h"

namespace vx {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// "data=QUJD==" -> "data=QUJD%3D%3D"; the reader skips a piece with more than one "=".
std::string escapedDataPiece(std::string_view piece) {
  constexpr std::string_view kKey = "data=";
  if (piece.substr(0, kKey.size()) != kKey) return std::string(piece);
  std::string out(kKey);
  // An already escaped "%3D" holds no "=" and passes unchanged, so normalizing twice does no harm.
  for (char c : piece.substr(kKey.size())) {
    if (c == '=')
      out += "%3D";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string PresetPasteStringNormalized(std::string_view pasted) {
  const std::string_view text = trimmed(pasted);
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t amp = text.find('&', start);
    const std::string_view piece =
        text.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    out += escapedDataPiece(piece);
    // Leaving before the "&" is added keeps separators as they were: "a&&b" stays "a&&b".
    if (amp == std::string_view::npos) break;
    out += '&';
    start = amp + 1;
  }
  return out;
}

std::optional<std::string> PresetPasteStringId(std::string_view urlString) {
  std::size_t start = 0;
  // After a trailing "&" start equals the size, where substr is still valid and gives an empty
  // piece.
  while (start <= urlString.size()) {
    const std::size_t amp = urlString.find('&', start);
    const std::string_view piece = urlString.substr(
        start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
    if (piece.substr(0, 3) == "id=") return std::string(piece.substr(3));
    if (amp == std::string_view::npos) break;
    start = amp + 1;
  }
  return std::nullopt;
}

}  // namespace vx
