/*
 * Packs font ids and a stamper style into a compact run of bytes and reads them back, with base64
 * text as the outer form. Writing appends the fields one at a time through the put helpers;
 * reading decodes the text, checks its length and then lets a cursor take the fields off again.
 * Both directions must name the fields in the same order, since nothing in the bytes marks which
 * field is which.
 */
#include "Classes/Presets/VerbaluxPresetBlock.h"

#include <cstring>

#include "Classes/Presets/PresetDataCoding.h"

namespace vx {
namespace {

constexpr std::size_t kStyleBytes = 56;
// Four single fields and two adjustments of five fields, 4 bytes each: 16 + 2 x 20 = 56. A field
// added to the style stops the build here until writer and reader handle it too.
static_assert(sizeof(JTStamperStyle) == kStyleBytes);

// Shifts fix the byte order whatever the machine's own is: 0x01020304 is stored as 04 03 02 01.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 24));
}
void putI32(std::vector<uint8_t>& out, int32_t v) { putU32(out, static_cast<uint32_t>(v)); }
void putF32(std::vector<uint8_t>& out, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  putU32(out, bits);
}
void putAdj(std::vector<uint8_t>& out, const JTImageAdj& adj) {
  putF32(out, adj.brightness);
  putF32(out, adj.contrast);
  putF32(out, adj.saturation);
  putU32(out, adj.rgbBlack);
  putU32(out, adj.rgbWhite);
}

// A cursor without an end check: each read moves p on by 4, so the caller must first make sure
// that a whole style follows p.
struct Reader {
  const uint8_t* p;
  uint32_t u32() {
    const uint32_t v =
        uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    p += 4;
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float f32() {
    const uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  JTImageAdj adj() {
    JTImageAdj a;
    a.brightness = f32();
    a.contrast = f32();
    a.saturation = f32();
    a.rgbBlack = u32();
    a.rgbWhite = u32();
    return a;
  }
};

// Comparisons written so that NaN fails them.
bool within(float v, float lo, float hi) { return v >= lo && v <= hi; }

}  // namespace

std::vector<uint8_t> VerbaluxPresetBlockBytes(const std::vector<int>& fontIds,
                                              const JTStamperStyle& style) {
  std::vector<uint8_t> out;
  out.reserve(1 + fontIds.size() + kStyleBytes);
  out.push_back(static_cast<uint8_t>(fontIds.size()));
  for (int id : fontIds) out.push_back(static_cast<uint8_t>(id));
  putI32(out, style.stampsPadding);
  putI32(out, style.bgMode);
  putI32(out, style.bgRGB);
  putF32(out, style.bgBlurAmount);
  putAdj(out, style.fgAdj);
  putAdj(out, style.bgAdj);
  return out;
}

std::string VerbaluxPresetBlockString(const std::vector<int>& fontIds,
                                      const JTStamperStyle& style) {
  return base64EncodedString(VerbaluxPresetBlockBytes(fontIds, style));
}

bool VerbaluxPresetStyleIsUsable(const JTStamperStyle& style) {
  return style.stampsPadding >= 0 && style.stampsPadding <= 100 &&
         (style.bgMode == JTStamperStyleBgModeRGB || style.bgMode == JTStamperStyleBgModeBlur) &&
         style.bgRGB >= 0 && style.bgRGB <= 0xFFFFFF && within(style.bgBlurAmount, 0.0f, 1.0f);
}

VerbaluxPresetBlockError VerbaluxPresetBlockRead(const std::optional<std::string>& text,
                                                 VerbaluxPresetBlock* block) {
  if (!text) return VerbaluxPresetBlockError::NoText;
  const std::optional<std::vector<uint8_t>> bytes = base64DecodedData(*text);
  if (!bytes) return VerbaluxPresetBlockError::NotBase64;
  if (bytes->empty()) return VerbaluxPresetBlockError::TooShort;
  const std::size_t n = (*bytes)[0];
  // With 3 fonts at least 1 + 3 + 56 = 60 bytes are needed. This must pass before the Reader is
  // made.
  if (bytes->size() < 1 + n + kStyleBytes) return VerbaluxPresetBlockError::TooShort;
  if (n > static_cast<std::size_t>(VerbaluxPresetMaxBlockFonts)) {
    return VerbaluxPresetBlockError::TooManyFonts;
  }

  Reader r{bytes->data() + 1 + n};
  JTStamperStyle style;
  style.stampsPadding = r.i32();
  style.bgMode = r.i32();
  style.bgRGB = r.i32();
  style.bgBlurAmount = r.f32();
  style.fgAdj = r.adj();
  style.bgAdj = r.adj();
  if (!VerbaluxPresetStyleIsUsable(style)) return VerbaluxPresetBlockError::StyleOutOfRange;

  // The output is written only after the last check, so a refused block leaves the caller's *block
  // as it was.
  block->fontIds.assign(bytes->begin() + 1, bytes->begin() + 1 + static_cast<std::ptrdiff_t>(n));
  block->stamperStyle = style;
  return VerbaluxPresetBlockError::Ok;
}

}  // namespace vx
