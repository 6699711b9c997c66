#include "JTCore/JTImageAdjust.h"

#include <cmath>

#include "JTCore/JTCheck.h"

namespace {

// Halves away from zero. The product arrives in single precision; the conversion saturates so
// that a record with absurd values cannot make the conversion undefined.
int roundParam(float v) {
  const double r = v > 0 ? static_cast<double>(v) + 0.5 : static_cast<double>(v) - 0.5;
  if (!(r > -1073741824.0)) return r != r ? 0 : -1073741824;
  if (r > 1073741824.0) return 1073741824;
  return static_cast<int>(r);
}

// The record's parameters in fixed point (2^26 is full scale), worked out once per call.
struct Params {
  int64_t bi, p, ci, si;
  int rw, gw, bw, rk, gk, bk;
};

Params paramsOf(const JTImageAdj* adj) {
  Params q;
  q.bi = roundParam(adj->brightness * 67108864.0f);
  q.p = roundParam((0.5f - 0.5f * adj->brightness) * 65535.0f);
  q.ci = roundParam(adj->contrast * 1024.0f);
  q.si = roundParam(adj->saturation * 1024.0f);
  q.rw = (adj->rgbWhite >> 16) & 0xFF, q.gw = (adj->rgbWhite >> 8) & 0xFF,
  q.bw = adj->rgbWhite & 0xFF;
  q.rk = (adj->rgbBlack >> 16) & 0xFF, q.gk = (adj->rgbBlack >> 8) & 0xFF,
  q.bk = adj->rgbBlack & 0xFF;
  return q;
}

inline int clampTo(int64_t v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : static_cast<int>(v));
}

inline int outComponent(int x1, int tintWhite, int tintBlack, int y1) {
  // x1 is clamped to 0..2^26-1 and y1 to 0..65535, so this stays inside 32 bits.
  const int x2 = x1 + (4 * tintWhite - 1023) * y1 + 4 * tintBlack * (65535 - y1);
  return clampTo(x2 >> 18, 0, 255);
}

// Adjusted 0x00RRGGBB of the colour's low 24 bits. The 64-bit luminance and saturation terms
// give the same numbers as 32-bit ones for the editable ranges and cannot overflow outside them.
inline uint32_t adjustColour(uint32_t rgb, const Params& q) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  const int y = 77 * r + 150 * g + 30 * b;
  const int64_t t = (y - q.p) * q.ci + q.bi + 33554432;
  const int r1 = clampTo(t + q.si * (256 * r - y), 0, 67108863);
  const int g1 = clampTo(t + q.si * (256 * g - y), 0, 67108863);
  const int b1 = clampTo(t + q.si * (256 * b - y), 0, 67108863);
  const int y1 = 77 * (r1 >> 18) + 150 * (g1 >> 18) + 30 * (b1 >> 18);
  const uint32_t r2 = static_cast<uint32_t>(outComponent(r1, q.rw, q.rk, y1));
  const uint32_t g2 = static_cast<uint32_t>(outComponent(g1, q.gw, q.gk, y1));
  const uint32_t b2 = static_cast<uint32_t>(outComponent(b1, q.bw, q.bk, y1));
  return r2 << 16 | g2 << 8 | b2;
}

}  // namespace

void JTImageAdjSetToDefault(JTImageAdj* adj) {
  adj->brightness = 0.0f;
  adj->contrast = 1.0f;
  adj->saturation = 1.0f;
  adj->rgbBlack = 0x000000u;
  adj->rgbWhite = 0xFFFFFFu;
}

uint32_t JTImageAdjustRGB(uint32_t rgb, const JTImageAdj* adj) {
  // Called for every drawn word; the neutral record is by far the most common.
  if (adj->brightness == 0.0f && adj->contrast == 1.0f && adj->saturation == 1.0f &&
      (adj->rgbBlack & 0xFFFFFFu) == 0 && (adj->rgbWhite & 0xFFFFFFu) == 0xFFFFFFu)
    return rgb;
  return adjustColour(rgb, paramsOf(adj));
}

void JTImageAdjustRect(JTImage* dstImg, const JTImage* srcImg, const JTImageAdj* adj, int x, int y,
                       int w, int h) {
  JTCheck(dstImg);
  JTCheck(srcImg);
  JTCheck(dstImg->type == JTImageTypeXRGB32 || dstImg->type == JTImageTypeARGB32);
  JTCheck(dstImg->type == srcImg->type);
  JTCheck(dstImg->w == srcImg->w && dstImg->h == srcImg->h);
  const Params q = paramsOf(adj);
  for (int row = y; row < y + h; row++) {
    const uint32_t* s = JTImageRow32(srcImg, row) + x;
    uint32_t* d = JTImageRow32(dstImg, row) + x;
    for (int i = 0; i < w; i++) d[i] = adjustColour(s[i], q) | 0xFF000000u;
  }
}

void JTImageAdjust(JTImage* dstImg, const JTImage* srcImg, const JTImageAdj* adj) {
  JTImageAdjustRect(dstImg, srcImg, adj, 0, 0, dstImg ? dstImg->w : 0, dstImg ? dstImg->h : 0);
}
