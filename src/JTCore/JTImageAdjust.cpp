#include "JTCore/JTImageAdjust.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "JTCore/JTCheck.h"
#include "JTCore/JTImageKernelRun.h"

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
JTAdjustKernelParams paramsOf(const JTImageAdj* adj) {
  JTAdjustKernelParams q;
  q.bi = roundParam(adj->brightness * 67108864.0f);
  q.p = roundParam((0.5f - 0.5f * adj->brightness) * 65535.0f);
  q.ci = roundParam(adj->contrast * 1024.0f);
  q.si = roundParam(adj->saturation * 1024.0f);
  for (int c = 0; c < 3; c++) {
    q.tw[c] = static_cast<int32_t>((adj->rgbWhite >> (16 - 8 * c)) & 0xFF);
    q.tk[c] = static_cast<int32_t>((adj->rgbBlack >> (16 - 8 * c)) & 0xFF);
  }
  // The luminance term (Y - P) Ci + Bi + 2^25 is linear in Y, so its extremes lie at Y = 0 and
  // Y = 65535; the saturation term's factor 256 X - Y lies within +-65535.
  const int64_t t0 = (0 - static_cast<int64_t>(q.p)) * q.ci + q.bi + 33554432;
  const int64_t t1 = (65535 - static_cast<int64_t>(q.p)) * q.ci + q.bi + 33554432;
  const int64_t tMax = std::max(std::llabs(t0), std::llabs(t1));
  const int64_t sMax = std::llabs(static_cast<int64_t>(q.si)) * 65535;
  q.fits32 = tMax + sMax < (int64_t{1} << 31) ? 1 : 0;
  return q;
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
  const JTAdjustKernelParams q = paramsOf(adj);
  return JTAdjustKernelColour(rgb, &q);
}

void JTImageAdjustRect(JTImage* dstImg, const JTImage* srcImg, const JTImageAdj* adj, int x, int y,
                       int w, int h) {
  JTCheck(dstImg);
  JTCheck(srcImg);
  JTCheck(dstImg->type == JTImageTypeXRGB32 || dstImg->type == JTImageTypeARGB32);
  JTCheck(dstImg->type == srcImg->type);
  JTCheck(dstImg->w == srcImg->w && dstImg->h == srcImg->h);
  const JTAdjustKernelParams q = paramsOf(adj);
  for (int row = y; row < y + h; row++) {
    const uint32_t* s = JTImageRow32(srcImg, row) + x;
    uint32_t* d = JTImageRow32(dstImg, row) + x;
    JTImageKernelRun(&JTImageKernels::adjustRow, w, [&](auto kernel, int from) {
      return kernel(d + from, s + from, w - from, &q);
    });
  }
}

void JTImageAdjust(JTImage* dstImg, const JTImage* srcImg, const JTImageAdj* adj) {
  JTImageAdjustRect(dstImg, srcImg, adj, 0, 0, dstImg ? dstImg->w : 0, dstImg ? dstImg->h : 0);
}
