// Strict UTF-8 decoding: no overlong forms, no surrogates, nothing above U+10FFFF.
// Standard library only, so readers built without Qt (the fuzz targets) can use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vx::utf8 {

// The code point starting at s[i], advancing i past it; none for a malformed sequence (i is then
// left unchanged).
inline std::optional<uint32_t> nextCodePoint(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t extra;
  uint32_t cp;
  if (c < 0x80) {
    ++i;
    return c;
  } else if (c >= 0xC2 && c <= 0xDF) {
    extra = 1, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3, cp = c & 0x07;
  } else {
    return std::nullopt;
  }
  if (s.size() - i <= extra) return std::nullopt;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (cc & 0x3F);
  }
  if (extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return std::nullopt;
  if (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) return std::nullopt;
  i += extra + 1;
  return cp;
}

inline bool isValid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();)
    if (!nextCodePoint(s, i)) return false;
  return true;
}

}  // namespace vx::utf8
