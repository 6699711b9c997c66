// The data block of a preset string: the font ids and the stamper style, byte for byte, as
// base64 text. Standard library only, so that the reader builds and fuzzes on its own.
//
// Layout (all multi-byte fields little-endian), n = number of font ids:
//   0        1 byte   n (low 8 bits of the count)
//   1        n bytes  the font ids in order (low 8 bits of each)
//   1+n      56 bytes stampsPadding, bgMode, bgRGB, bgBlurAmount, fgAdj (5 fields), bgAdj (5)
// Bytes after the style are ignored when reading.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "JTStamper/JTStamper.h"

namespace vx {

struct VerbaluxPresetBlock {
  std::vector<int> fontIds;
  JTStamperStyle stamperStyle;
};

// A block may name no more fonts than this: pairing repeats a word set of up to ten words until
// it covers every font, and the stamper holds at most JTSTAMPS_MAX_SRC_STAMPS stamps.
inline constexpr int VerbaluxPresetMaxBlockFonts = 120;

std::vector<uint8_t> VerbaluxPresetBlockBytes(const std::vector<int>& fontIds,
                                              const JTStamperStyle& style);
std::string VerbaluxPresetBlockString(const std::vector<int>& fontIds, const JTStamperStyle& style);

// Why a block is refused; Ok when it reads.
enum class VerbaluxPresetBlockError {
  Ok,
  NoText,          // no data string at all
  NotBase64,       // the text does not decode
  TooShort,        // fewer than 1 + n + 56 bytes
  TooManyFonts,    // more fonts than a render can pair with a word set
  StyleOutOfRange  // a style the stamper or the colour adjustment cannot take
};

// Decodes a data string. Refuses what would stop or corrupt the next render, see
// VerbaluxPresetStyleIsUsable.
VerbaluxPresetBlockError VerbaluxPresetBlockRead(const std::optional<std::string>& text,
                                                 VerbaluxPresetBlock* block);

// True when the stamper renders the style instead of stopping on it: padding 0 to 100 (the
// most binary stamps support), background mode 0 or 1, background colour 0 to 0xFFFFFF and blur
// amount 0 to 1 (not NaN). The colour adjustments take any values, so they are not checked.
bool VerbaluxPresetStyleIsUsable(const JTStamperStyle& style);

}  // namespace vx
