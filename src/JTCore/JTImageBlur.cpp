#include "JTCore/JTImageBlur.h"

#include "JTCore/JTCheck.h"

namespace {

// Columns are smoothed in blocks of this many, so that each row touch reads one run of
// neighbouring words instead of striding down a single column.
constexpr int kColumnBlock = 16;

// Share of each new pixel in the running value, on a 1/32768 scale.
int smoothingWeight(float amount) {
  const float a1 = amount + 1.0f;
  int alpha = static_cast<int>(0.5 + 32768.0 / static_cast<double>(a1));
  if (alpha < 1) alpha = 1;
  if (alpha > 32768) alpha = 32768;
  return alpha;
}

// s += (alpha (x - s) + 16384) >> 15, the shift rounding towards minus infinity.
template <typename T>
inline T smoothStep(T s, T x, T alpha) {
  return s + ((alpha * (x - s) + 16384) >> 15);
}

// XRGB32: three running values with 8 fraction bits.
struct Rgb {
  int r, g, b;
};

inline Rgb rgbOf(uint32_t p) {
  return {static_cast<int>((p >> 8) & 0xFF00), static_cast<int>(p & 0xFF00),
          static_cast<int>((p << 8) & 0xFF00)};
}

inline uint32_t smoothPixel(Rgb& s, uint32_t p, int alpha) {
  const Rgb x = rgbOf(p);
  s.r = smoothStep(s.r, x.r, alpha);
  s.g = smoothStep(s.g, x.g, alpha);
  s.b = smoothStep(s.b, x.b, alpha);
  return static_cast<uint32_t>((s.r + 128) >> 8) << 16 |
         (static_cast<uint32_t>(s.g + 128) & 0xFF00u) | static_cast<uint32_t>((s.b + 128) >> 8);
}

// Rows are independent, so a few run side by side: each running value depends on the one
// before it, and interleaving rows keeps the multiplier busy meanwhile.
constexpr int kRowGroup = 4;

void blurRowsXRGB32(JTImage* img, int alpha, int rx, int ry, int rw, int rh) {
  int y = ry;
  for (; y + kRowGroup <= ry + rh; y += kRowGroup) {
    uint32_t* p[kRowGroup];
    Rgb s[kRowGroup];
    for (int k = 0; k < kRowGroup; k++) p[k] = JTImageRow32(img, y + k) + rx, s[k] = rgbOf(p[k][0]);
    for (int x = 0; x < rw; x++)
      for (int k = 0; k < kRowGroup; k++) p[k][x] = smoothPixel(s[k], p[k][x], alpha);
    for (int x = rw - 1; x >= 0; x--)
      for (int k = 0; k < kRowGroup; k++) p[k][x] = smoothPixel(s[k], p[k][x], alpha);
  }
  for (; y < ry + rh; y++) {
    uint32_t* p = JTImageRow32(img, y) + rx;
    Rgb s = rgbOf(p[0]);
    for (int x = 0; x < rw; x++) p[x] = smoothPixel(s, p[x], alpha);
    for (int x = rw - 1; x >= 0; x--) p[x] = smoothPixel(s, p[x], alpha);
  }
}

// One block of n columns; a fixed n lets the compiler unroll and vectorise the inner loop.
template <int N>
void blurColumnBlockXRGB32(uint32_t* top, int n, int stride, int alpha, int rh) {
  const int count = N ? N : n;
  int sr[kColumnBlock], sg[kColumnBlock], sb[kColumnBlock];
  for (int k = 0; k < count; k++) {
    const Rgb c = rgbOf(top[k]);
    sr[k] = c.r, sg[k] = c.g, sb[k] = c.b;
  }
  auto visit = [&](uint32_t* p) {
    for (int k = 0; k < count; k++) {
      const uint32_t c = p[k];
      const int r = static_cast<int>((c >> 8) & 0xFF00), g = static_cast<int>(c & 0xFF00),
                b = static_cast<int>((c << 8) & 0xFF00);
      sr[k] = smoothStep(sr[k], r, alpha);
      sg[k] = smoothStep(sg[k], g, alpha);
      sb[k] = smoothStep(sb[k], b, alpha);
      p[k] = static_cast<uint32_t>((sr[k] + 128) >> 8) << 16 |
             (static_cast<uint32_t>(sg[k] + 128) & 0xFF00u) |
             static_cast<uint32_t>((sb[k] + 128) >> 8);
    }
  };
  uint32_t* p = top;
  for (int y = 0; y < rh; y++, p += stride) visit(p);
  p -= stride;
  for (int y = rh - 1; y >= 0; y--, p -= stride) visit(p);
}

void blurColumnsXRGB32(JTImage* img, int alpha, int rx, int ry, int rw, int rh) {
  const int stride = img->w;
  for (int x0 = rx; x0 < rx + rw; x0 += kColumnBlock) {
    uint32_t* top = JTImageRow32(img, ry) + x0;
    if (rx + rw - x0 >= kColumnBlock)
      blurColumnBlockXRGB32<kColumnBlock>(top, kColumnBlock, stride, alpha, rh);
    else
      blurColumnBlockXRGB32<0>(top, rx + rw - x0, stride, alpha, rh);
  }
}

// Value32: the raw value is the running value. 64-bit arithmetic keeps values beyond 16 bits
// free of overflow; values up to 65535 give the same numbers as 32-bit arithmetic.
void blurRowsValue32(JTImage* img, int64_t alpha, int rx, int ry, int rw, int rh) {
  int y = ry;
  for (; y + kRowGroup <= ry + rh; y += kRowGroup) {
    uint32_t* p[kRowGroup];
    int64_t s[kRowGroup];
    for (int k = 0; k < kRowGroup; k++) p[k] = JTImageRow32(img, y + k) + rx, s[k] = p[k][0];
    for (int x = 0; x < rw; x++)
      for (int k = 0; k < kRowGroup; k++)
        p[k][x] = static_cast<uint32_t>(s[k] = smoothStep<int64_t>(s[k], p[k][x], alpha));
    for (int x = rw - 1; x >= 0; x--)
      for (int k = 0; k < kRowGroup; k++)
        p[k][x] = static_cast<uint32_t>(s[k] = smoothStep<int64_t>(s[k], p[k][x], alpha));
  }
  for (; y < ry + rh; y++) {
    uint32_t* p = JTImageRow32(img, y) + rx;
    int64_t s = p[0];
    for (int x = 0; x < rw; x++)
      p[x] = static_cast<uint32_t>(s = smoothStep<int64_t>(s, p[x], alpha));
    for (int x = rw - 1; x >= 0; x--)
      p[x] = static_cast<uint32_t>(s = smoothStep<int64_t>(s, p[x], alpha));
  }
}

void blurColumnsValue32(JTImage* img, int64_t alpha, int rx, int ry, int rw, int rh) {
  const int stride = img->w;
  for (int x0 = rx; x0 < rx + rw; x0 += kColumnBlock) {
    const int n = rx + rw - x0 < kColumnBlock ? rx + rw - x0 : kColumnBlock;
    int64_t s[kColumnBlock];
    uint32_t* top = JTImageRow32(img, ry) + x0;
    for (int k = 0; k < n; k++) s[k] = top[k];
    uint32_t* p = top;
    for (int y = 0; y < rh; y++, p += stride)
      for (int k = 0; k < n; k++)
        p[k] = static_cast<uint32_t>(s[k] = smoothStep<int64_t>(s[k], p[k], alpha));
    p -= stride;
    for (int y = rh - 1; y >= 0; y--, p -= stride)
      for (int k = 0; k < n; k++)
        p[k] = static_cast<uint32_t>(s[k] = smoothStep<int64_t>(s[k], p[k], alpha));
  }
}

}  // namespace

void JTImageBlurXRGB32(JTImage* img, float amount, int rx, int ry, int rw, int rh) {
  if (amount <= 0.0f) return;
  JTCheck(amount > 0.0f);
  JTCheck(img);
  JTCheck(img->type == JTImageTypeXRGB32);
  JTCheckText(rx >= 0 && rx + rw <= img->w && ry >= 0 && ry + rh <= img->h,
              "rx >= 0 && rx+rw <= img->w && ry >= 0 && ry+rh <= img->h");
  if (rw <= 0 || rh <= 0) return;
  const int alpha = smoothingWeight(amount);
  blurRowsXRGB32(img, alpha, rx, ry, rw, rh);
  blurColumnsXRGB32(img, alpha, rx, ry, rw, rh);
}

void JTImageBlurValue32(JTImage* img, float amount, int rx, int ry, int rw, int rh) {
  JTCheck(amount > 0.0f);
  JTCheck(img);
  JTCheck(img->type == JTImageTypeValue32);
  JTCheckText(rx >= 0 && rx + rw <= img->w && ry >= 0 && ry + rh <= img->h,
              "rx >= 0 && rx+rw <= img->w && ry >= 0 && ry+rh <= img->h");
  if (rw <= 0 || rh <= 0) return;
  const int alpha = smoothingWeight(amount);
  blurRowsValue32(img, alpha, rx, ry, rw, rh);
  blurColumnsValue32(img, alpha, rx, ry, rw, rh);
}
