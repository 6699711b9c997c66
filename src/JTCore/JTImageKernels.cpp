#include "JTCore/JTImageKernels.h"

#include <atomic>
#include <cstring>

#include "JTCore/JTCheck.h"

namespace {

constexpr uint32_t kRB = 0x00FF00FFu;

// --- Resampling -------------------------------------------------------------------------------

// Interpolates the two byte lanes selected by 0x00FF00FF; lanes never carry into each other.
inline uint32_t lerpLanes(uint32_t a, uint32_t b, uint32_t f) {
  return (((256 - f) * a + f * b) >> 8) & kRB;
}

// Each of the four bytes of the word interpolated on its own, truncating.
inline uint32_t lerpWord(uint32_t a, uint32_t b, uint32_t f) {
  return lerpLanes(a & kRB, b & kRB, f) | lerpLanes((a >> 8) & kRB, (b >> 8) & kRB, f) << 8;
}

int resampleRowXRGB32(uint32_t* out, const uint32_t* src, const JTResampleTaps* t, int from,
                      int n) {
  for (int j = from; j < n; j++) out[j] = lerpWord(src[t->x0[j]], src[t->x1[j]], t->fx[j]);
  return n;
}

int blendRowsXRGB32(uint32_t* out, const uint32_t* top, const uint32_t* bottom, uint32_t fy,
                    int n) {
  for (int j = 0; j < n; j++) out[j] = lerpWord(top[j], bottom[j], fy);
  return n;
}

int resampleRowValue8(uint8_t* out, const uint8_t* src, const JTResampleTaps* t, int from, int n) {
  for (int j = from; j < n; j++) {
    const int f = t->fx[j];
    out[j] = static_cast<uint8_t>(((f * src[t->x1[j]] + 127) >> 8) +
                                  (((256 - f) * src[t->x0[j]] + 127) >> 8));
  }
  return n;
}

int blendRowsValue8(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t fy, int n) {
  const int f = static_cast<int>(fy);
  for (int j = 0; j < n; j++)
    out[j] = static_cast<uint8_t>((((256 - f) * top[j] + 127) >> 8) + ((f * bottom[j] + 127) >> 8));
  return n;
}

// --- Stamping ---------------------------------------------------------------------------------

// Red and blue together through 0x00FF00FF, green through 0x0000FF00.
int stampRow(uint32_t* out, const uint8_t* a, uint32_t rgb, int n) {
  constexpr uint32_t kG = 0x0000FF00u;
  const uint32_t crb = rgb & kRB, cg = rgb & kG;
  for (int x = 0; x < n; x++) {
    const uint32_t o = a[x], no = 256 - o, p = out[x];
    const uint32_t rb = (((p & kRB) * no + crb * o) >> 8) & kRB;
    const uint32_t g = (((p & kG) * no + cg * o) >> 8) & kG;
    out[x] = rb | g;
  }
  return n;
}

// --- Colour adjustment ------------------------------------------------------------------------

inline int clampTo(int64_t v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : static_cast<int>(v));
}

inline int outComponent(int x1, int tintWhite, int tintBlack, int y1) {
  // x1 is clamped to 0..2^26-1 and y1 to 0..65535, so this stays inside 32 bits.
  const int x2 = x1 + (4 * tintWhite - 1023) * y1 + 4 * tintBlack * (65535 - y1);
  return clampTo(x2 >> 18, 0, 255);
}

// The 64-bit luminance and saturation terms give the same numbers as 32-bit ones for the
// editable ranges and cannot overflow outside them.
inline uint32_t adjustColour(uint32_t rgb, const JTAdjustKernelParams& q) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  const int y = 77 * r + 150 * g + 30 * b;
  const int64_t t = static_cast<int64_t>(y - q.p) * q.ci + q.bi + 33554432;
  const int64_t si = q.si;
  const int r1 = clampTo(t + si * (256 * r - y), 0, 67108863);
  const int g1 = clampTo(t + si * (256 * g - y), 0, 67108863);
  const int b1 = clampTo(t + si * (256 * b - y), 0, 67108863);
  const int y1 = 77 * (r1 >> 18) + 150 * (g1 >> 18) + 30 * (b1 >> 18);
  const uint32_t r2 = static_cast<uint32_t>(outComponent(r1, q.tw[0], q.tk[0], y1));
  const uint32_t g2 = static_cast<uint32_t>(outComponent(g1, q.tw[1], q.tk[1], y1));
  const uint32_t b2 = static_cast<uint32_t>(outComponent(b1, q.tw[2], q.tk[2], y1));
  return r2 << 16 | g2 << 8 | b2;
}

int adjustRow(uint32_t* out, const uint32_t* in, int n, const JTAdjustKernelParams* q) {
  for (int i = 0; i < n; i++) out[i] = adjustColour(in[i], *q) | 0xFF000000u;
  return n;
}

// --- Blur -------------------------------------------------------------------------------------

// Columns are smoothed in blocks of this many, so that each row touch reads one run of
// neighbouring words instead of striding down a single column.
constexpr int kColumnBlock = 16;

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

int blurRowsXRGB32(uint32_t* first, int stride, int alpha, int rw, int rh) {
  int y = 0;
  for (; y + kRowGroup <= rh; y += kRowGroup) {
    uint32_t* p[kRowGroup];
    Rgb s[kRowGroup];
    for (int k = 0; k < kRowGroup; k++)
      p[k] = first + static_cast<intptr_t>(y + k) * stride, s[k] = rgbOf(p[k][0]);
    for (int x = 0; x < rw; x++)
      for (int k = 0; k < kRowGroup; k++) p[k][x] = smoothPixel(s[k], p[k][x], alpha);
    for (int x = rw - 1; x >= 0; x--)
      for (int k = 0; k < kRowGroup; k++) p[k][x] = smoothPixel(s[k], p[k][x], alpha);
  }
  for (; y < rh; y++) {
    uint32_t* p = first + static_cast<intptr_t>(y) * stride;
    Rgb s = rgbOf(p[0]);
    for (int x = 0; x < rw; x++) p[x] = smoothPixel(s, p[x], alpha);
    for (int x = rw - 1; x >= 0; x--) p[x] = smoothPixel(s, p[x], alpha);
  }
  return rh;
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

int blurColumnsXRGB32(uint32_t* first, int stride, int alpha, int rw, int rh) {
  for (int x0 = 0; x0 < rw; x0 += kColumnBlock) {
    if (rw - x0 >= kColumnBlock)
      blurColumnBlockXRGB32<kColumnBlock>(first + x0, kColumnBlock, stride, alpha, rh);
    else
      blurColumnBlockXRGB32<0>(first + x0, rw - x0, stride, alpha, rh);
  }
  return rw;
}

// Value32: the raw value is the running value. 64-bit arithmetic keeps values beyond 16 bits
// free of overflow; values up to 65535 give the same numbers as 32-bit arithmetic.
int blurRowsValue32(uint32_t* first, int stride, int alpha32, int rw, int rh) {
  const int64_t alpha = alpha32;
  int y = 0;
  for (; y + kRowGroup <= rh; y += kRowGroup) {
    uint32_t* p[kRowGroup];
    int64_t s[kRowGroup];
    for (int k = 0; k < kRowGroup; k++)
      p[k] = first + static_cast<intptr_t>(y + k) * stride, s[k] = p[k][0];
    for (int x = 0; x < rw; x++)
      for (int k = 0; k < kRowGroup; k++)
        p[k][x] = static_cast<uint32_t>(s[k] = smoothStep<int64_t>(s[k], p[k][x], alpha));
    for (int x = rw - 1; x >= 0; x--)
      for (int k = 0; k < kRowGroup; k++)
        p[k][x] = static_cast<uint32_t>(s[k] = smoothStep<int64_t>(s[k], p[k][x], alpha));
  }
  for (; y < rh; y++) {
    uint32_t* p = first + static_cast<intptr_t>(y) * stride;
    int64_t s = p[0];
    for (int x = 0; x < rw; x++)
      p[x] = static_cast<uint32_t>(s = smoothStep<int64_t>(s, p[x], alpha));
    for (int x = rw - 1; x >= 0; x--)
      p[x] = static_cast<uint32_t>(s = smoothStep<int64_t>(s, p[x], alpha));
  }
  return rh;
}

int blurColumnsValue32(uint32_t* first, int stride, int alpha32, int rw, int rh) {
  const int64_t alpha = alpha32;
  for (int x0 = 0; x0 < rw; x0 += kColumnBlock) {
    const int n = rw - x0 < kColumnBlock ? rw - x0 : kColumnBlock;
    int64_t s[kColumnBlock];
    uint32_t* top = first + x0;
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
  return rw;
}

// --- Edge chain -------------------------------------------------------------------------------

int luminanceRow(uint32_t* out, const uint32_t* in, int n) {
  for (int x = 0; x < n; x++) {
    const uint32_t p = in[x];
    out[x] = 77 * ((p >> 16) & 0xFF) + 150 * ((p >> 8) & 0xFF) + 30 * (p & 0xFF);
  }
  return n;
}

int bulgeRow(uint32_t* row, int n) {
  for (int x = 0; x < n; x++) {
    const uint32_t v = row[x];
    const uint32_t k = (65535u - v) >> 8;
    const uint32_t out = v + ((k * (v + k * (v >> 8))) >> 9);
    row[x] = out > 65535u ? 65535u : out;
  }
  return n;
}

inline uint32_t incoming(uint32_t word) { return word & 0xFFFFu; }
inline uint32_t absDiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

// The window slides right, loading one new column of three values per step.
template <typename F>
inline void interiorRow(uint32_t* mid, const uint32_t* up, const uint32_t* down, int n, F f) {
  uint32_t ul = incoming(up[0]), u = incoming(up[1]);
  uint32_t l = incoming(mid[0]), c = incoming(mid[1]);
  uint32_t dl = incoming(down[0]), d = incoming(down[1]);
  for (int x = 1; x <= n; x++) {
    const uint32_t ur = incoming(up[x + 1]), r = incoming(mid[x + 1]), dr = incoming(down[x + 1]);
    mid[x] = f(ul, u, ur, l, c, r, dl, d, dr) << 16 | c;
    ul = u, u = ur;
    l = c, c = r;
    dl = d, d = dr;
  }
}

int gradientsRow(uint32_t* mid, const uint32_t* up, const uint32_t* down, int n) {
  interiorRow(mid, up, down, n,
              [](uint32_t ul, uint32_t u, uint32_t ur, uint32_t l, uint32_t, uint32_t r,
                 uint32_t dl, uint32_t d, uint32_t dr) {
                return (absDiff(u, d) + absDiff(l, r) + absDiff(ul, dr) + absDiff(dl, ur)) >> 2;
              });
  return n;
}

int filterRow(uint32_t* mid, const uint32_t* up, const uint32_t* down, int n, int minSmallerCount) {
  interiorRow(mid, up, down, n,
              [minSmallerCount](uint32_t ul, uint32_t u, uint32_t ur, uint32_t l, uint32_t c,
                                uint32_t r, uint32_t dl, uint32_t d, uint32_t dr) {
                const int smaller = (ul < c) + (u < c) + (ur < c) + (l < c) + (r < c) + (dl < c) +
                                    (d < c) + (dr < c);
                return smaller >= minSmallerCount ? c : 0u;
              });
  return n;
}

const JTImageKernels kPlain = {
    .name = "plain",
    .resampleRowXRGB32 = resampleRowXRGB32,
    .blendRowsXRGB32 = blendRowsXRGB32,
    .resampleRowValue8 = resampleRowValue8,
    .blendRowsValue8 = blendRowsValue8,
    .stampRow = stampRow,
    .adjustRow = adjustRow,
    .blurRowsXRGB32 = blurRowsXRGB32,
    .blurColumnsXRGB32 = blurColumnsXRGB32,
    .blurRowsValue32 = blurRowsValue32,
    .blurColumnsValue32 = blurColumnsValue32,
    .luminanceRow = luminanceRow,
    .bulgeRow = bulgeRow,
    .gradientsRow = gradientsRow,
    .filterRow = filterRow,
};

// A table checked when it is handed out: clang does not warn about a kernel left out of a
// designated initialiser, and a null entry would only crash at its first use.
const JTImageKernels* checkedTable(const JTImageKernels* k) {
  if (k) JTCheck(JTImageKernelsTableIsFull(k));
  return k;
}

const JTImageKernels* bestSet() {
  for (int set = JTImageKernelSetCount - 1; set > JTImageKernelSetPlain; set--)
    if (const JTImageKernels* k = JTImageKernelsOfSet(set)) return k;
  return checkedTable(&kPlain);
}

std::atomic<const JTImageKernels*> gActive{nullptr};

}  // namespace

uint32_t JTAdjustKernelColour(uint32_t rgb, const JTAdjustKernelParams* q) {
  return adjustColour(rgb, *q);
}

int JTImageKernelsTableIsFull(const JTImageKernels* k) {
  // Every entry, the name included, is one pointer wide.
  static_assert(sizeof(JTImageKernels) % sizeof(void*) == 0);
  void* entries[sizeof(JTImageKernels) / sizeof(void*)];
  std::memcpy(entries, k, sizeof entries);
  for (void* entry : entries)
    if (!entry) return 0;
  return 1;
}

const JTImageKernels* JTImageKernelsPlain() { return &kPlain; }

const JTImageKernels* JTImageKernelsOfSet(int set) {
  switch (set) {
    case JTImageKernelSetPlain:
      return checkedTable(&kPlain);
#if JTIMAGE_X86_KERNELS
    case JTImageKernelSetSSE2:
      return checkedTable(JTImageKernelsSSE2());
    case JTImageKernelSetAVX2:
      // Asked here, in code built for the baseline, before any AVX2 code runs; the first image
      // operation may come from a static initialiser, before the processor data are filled in.
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2") ? checkedTable(JTImageKernelsAVX2()) : nullptr;
#endif
    default:
      return nullptr;
  }
}

const JTImageKernels* JTImageKernelsActive() {
  const JTImageKernels* k = gActive.load(std::memory_order_acquire);
  if (!k) {
    // Racing first calls all pick the same table.
    k = bestSet();
    gActive.store(k, std::memory_order_release);
  }
  return k;
}

int JTImageKernelsUseSetForTesting(int set) {
  const JTImageKernels* k = JTImageKernelsOfSet(set);
  if (!k) return -1;
  const JTImageKernels* before = JTImageKernelsActive();
  gActive.store(k, std::memory_order_release);
  for (int s = 0; s < JTImageKernelSetCount; s++)
    if (JTImageKernelsOfSet(s) == before) return s;
  return -1;
}
