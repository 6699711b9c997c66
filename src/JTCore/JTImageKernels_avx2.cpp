// AVX2 kernels, built for that instruction set through a target attribute on this file alone;
// the table is only handed out when the processor reports AVX2. Only the kernel header comes
// before the attribute, so no shared inline code is built for AVX2 here.
#include "JTCore/JTImageKernels.h"

#if JTIMAGE_X86_KERNELS

#include <immintrin.h>

#include <type_traits>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

inline __m256i load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
inline void store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

// --- Resampling -------------------------------------------------------------------------------

// ((256 - f) a + f b) >> 8 on 16-bit lanes holding bytes; w0 + w1 = 256 keeps the sum in 16 bits.
inline __m256i lerp16(__m256i a, __m256i b, __m256i w0, __m256i w1) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, w0), _mm256_mullo_epi16(b, w1)),
                           8);
}

// Eight words picked by index. Plain loads beat the gather instruction on the processors
// measured, and the resampler's neighbours mostly share cache lines.
inline __m256i pick8(const uint32_t* src, const int32_t* x) {
  return _mm256_setr_epi32(static_cast<int>(src[x[0]]), static_cast<int>(src[x[1]]),
                           static_cast<int>(src[x[2]]), static_cast<int>(src[x[3]]),
                           static_cast<int>(src[x[4]]), static_cast<int>(src[x[5]]),
                           static_cast<int>(src[x[6]]), static_cast<int>(src[x[7]]));
}

int resampleRowXRGB32(uint32_t* out, const uint32_t* src, const JTResampleTaps* t, int from,
                      int n) {
  const __m256i zero = _mm256_setzero_si256(), k256 = _mm256_set1_epi16(256);
  int j = from;
  for (; j + 8 <= n; j += 8) {
    const __m256i a = pick8(src, t->x0 + j);
    const __m256i b = pick8(src, t->x1 + j);
    __m256i f = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t->fx + j)));
    f = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
    // The weight of each pixel in all four of its 16-bit lanes, in the order unpack gives.
    const __m256i fLo = _mm256_unpacklo_epi32(f, f), fHi = _mm256_unpackhi_epi32(f, f);
    const __m256i lo = lerp16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero),
                              _mm256_sub_epi16(k256, fLo), fLo);
    const __m256i hi = lerp16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero),
                              _mm256_sub_epi16(k256, fHi), fHi);
    store(out + j, _mm256_packus_epi16(lo, hi));
  }
  return j;
}

int blendRowsXRGB32(uint32_t* out, const uint32_t* top, const uint32_t* bottom, uint32_t fy,
                    int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i w0 = _mm256_set1_epi16(static_cast<short>(256 - fy));
  const __m256i w1 = _mm256_set1_epi16(static_cast<short>(fy));
  int j = 0;
  for (; j + 8 <= n; j += 8) {
    const __m256i a = load(top + j), b = load(bottom + j);
    const __m256i lo = lerp16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), w0, w1);
    const __m256i hi = lerp16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), w0, w1);
    store(out + j, _mm256_packus_epi16(lo, hi));
  }
  return j;
}

// Eight bytes picked by index, one per 32-bit lane.
inline __m256i pickBytes8(const uint8_t* src, const int32_t* x) {
  return _mm256_setr_epi32(src[x[0]], src[x[1]], src[x[2]], src[x[3]], src[x[4]], src[x[5]],
                           src[x[6]], src[x[7]]);
}

// Eight 32-bit lanes of byte values, stored as eight bytes.
inline void storeBytes8(uint8_t* out, __m256i v) {
  const __m256i p16 = _mm256_packus_epi32(v, v);
  const __m256i p8 = _mm256_packus_epi16(p16, p16);
  const int lo = _mm_cvtsi128_si32(_mm256_castsi256_si128(p8));
  const int hi = _mm_cvtsi128_si32(_mm256_extracti128_si256(p8, 1));
  __builtin_memcpy(out, &lo, 4);
  __builtin_memcpy(out + 4, &hi, 4);
}

// Eight columns whose reads fit one 16-byte window: one shuffle picks both neighbours.
inline void resampleWindow8(uint8_t* out, const uint8_t* window, const uint8_t* offsets,
                            const uint16_t* fx) {
  const __m128i k127 = _mm_set1_epi16(127), k256 = _mm_set1_epi16(256);
  const __m128i bytes =
      _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(window)),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(offsets)));
  const __m128i p0 = _mm_cvtepu8_epi16(bytes), p1 = _mm_cvtepu8_epi16(_mm_srli_si128(bytes, 8));
  const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fx));
  const __m128i r = _mm_add_epi16(
      _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(f, p1), k127), 8),
      _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(k256, f), p0), k127), 8));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(r, r));
}

// Columns from a multiple of 8 on, in blocks of 8: through the block's window where it has one,
// else byte by byte.
int resampleRowValue8(uint8_t* out, const uint8_t* src, const JTResampleTaps* t, int from, int n) {
  if (from % 8 != 0) return from;
  const __m256i k127 = _mm256_set1_epi32(127), k256 = _mm256_set1_epi32(256);
  int j = from;
  for (; j + 8 <= n; j += 8) {
    const int b = j / 8;
    if (t->window[b] >= 0) {
      resampleWindow8(out + j, src + t->window[b], t->offsets + 16 * b, t->fx + j);
      continue;
    }
    const __m256i a = pickBytes8(src, t->x0 + j);
    const __m256i c = pickBytes8(src, t->x1 + j);
    const __m256i f =
        _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t->fx + j)));
    const __m256i r = _mm256_add_epi32(
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(f, c), k127), 8),
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(k256, f), a), k127),
                          8));
    storeBytes8(out + j, r);
  }
  return j;
}

int blendRowsValue8(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t fy, int n) {
  const __m256i zero = _mm256_setzero_si256(), k127 = _mm256_set1_epi16(127);
  const __m256i w0 = _mm256_set1_epi16(static_cast<short>(256 - fy));
  const __m256i w1 = _mm256_set1_epi16(static_cast<short>(fy));
  auto half = [&](__m256i a, __m256i b) {
    return _mm256_add_epi16(
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, w0), k127), 8),
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(b, w1), k127), 8));
  };
  int j = 0;
  for (; j + 32 <= n; j += 32) {
    const __m256i a = load(top + j), b = load(bottom + j);
    const __m256i lo = half(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero));
    const __m256i hi = half(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero));
    store(out + j, _mm256_packus_epi16(lo, hi));
  }
  return j;
}

// --- Stamping ---------------------------------------------------------------------------------

// Each channel (d (256 - a) + c a) >> 8 in a 16-bit lane: the two terms add up to at most
// 255 * 256.
int stampRow(uint32_t* out, const uint8_t* a, uint32_t rgb, int n) {
  const __m256i zero = _mm256_setzero_si256(), k256 = _mm256_set1_epi16(256);
  const __m256i colour = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(rgb)), zero);
  const __m256i rgbOnly = _mm256_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    long long a8;
    __builtin_memcpy(&a8, a + x, 8);
    __m256i o = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(a8));
    o = _mm256_or_si256(o, _mm256_slli_epi32(o, 16));
    const __m256i oLo = _mm256_unpacklo_epi32(o, o), oHi = _mm256_unpackhi_epi32(o, o);
    const __m256i d = load(out + x);
    const __m256i lo = _mm256_srli_epi16(
        _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(k256, oLo)),
            _mm256_mullo_epi16(colour, oLo)),
        8);
    const __m256i hi = _mm256_srli_epi16(
        _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(k256, oHi)),
            _mm256_mullo_epi16(colour, oHi)),
        8);
    store(out + x, _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgbOnly));
  }
  return x;
}

// --- Colour adjustment ------------------------------------------------------------------------

inline __m256i clamp32(__m256i v, __m256i lo, __m256i hi) {
  return _mm256_min_epi32(_mm256_max_epi32(v, lo), hi);
}

// Luminances come from multiply-adds over the 16-bit halves of 0x00FF00FF-masked words, and
// the tint as x1 + (white - black) Y1 + 65535 black, the same integers with fewer multiplies.
int adjustRow(uint32_t* out, const uint32_t* in, int n, const JTAdjustKernelParams* q) {
  if (!q->fits32) return 0;
  const __m256i mask = _mm256_set1_epi32(0xFF), zero = _mm256_setzero_si256();
  const __m256i rbMask = _mm256_set1_epi32(0x00FF00FF), low16 = _mm256_set1_epi32(0xFFFF);
  // Blue and red weights for the halves of a masked word, green's for the lower half.
  const __m256i wRB = _mm256_set1_epi32(77 << 16 | 30), wG = _mm256_set1_epi32(150);
  const __m256i p = _mm256_set1_epi32(q->p), ci = _mm256_set1_epi32(q->ci),
                si = _mm256_set1_epi32(q->si);
  const __m256i t0 = _mm256_set1_epi32(q->bi + 33554432);
  const __m256i x1Max = _mm256_set1_epi32(67108863);
  __m256i tintSlope[3], tintBase[3];
  for (int c = 0; c < 3; c++) {
    tintSlope[c] = _mm256_set1_epi32(4 * q->tw[c] - 1023 - 4 * q->tk[c]);
    tintBase[c] = _mm256_set1_epi32(4 * q->tk[c] * 65535);
  }
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i px = load(in + i);
    const __m256i rb = _mm256_and_si256(px, rbMask),
                  ga = _mm256_and_si256(_mm256_srli_epi32(px, 8), rbMask);
    const __m256i y = _mm256_add_epi32(_mm256_madd_epi16(rb, wRB), _mm256_madd_epi16(ga, wG));
    const __m256i x[3] = {_mm256_srli_epi32(rb, 16), _mm256_and_si256(ga, low16),
                          _mm256_and_si256(rb, low16)};
    const __m256i t = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(y, p), ci), t0);
    __m256i x1[3], top[3];
    for (int c = 0; c < 3; c++) {
      x1[c] = clamp32(_mm256_add_epi32(t, _mm256_mullo_epi32(
                                              si, _mm256_sub_epi32(_mm256_slli_epi32(x[c], 8), y))),
                      zero, x1Max);
      top[c] = _mm256_srli_epi32(x1[c], 18);
    }
    const __m256i y1 = _mm256_add_epi32(
        _mm256_madd_epi16(_mm256_or_si256(_mm256_slli_epi32(top[0], 16), top[2]), wRB),
        _mm256_madd_epi16(top[1], wG));
    __m256i o[3];
    for (int c = 0; c < 3; c++) {
      const __m256i x2 = _mm256_add_epi32(
          _mm256_add_epi32(x1[c], _mm256_mullo_epi32(tintSlope[c], y1)), tintBase[c]);
      o[c] = clamp32(_mm256_srai_epi32(x2, 18), zero, mask);
    }
    const __m256i rgb = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(o[0], 16), _mm256_slli_epi32(o[1], 8)), o[2]);
    store(out + i, _mm256_or_si256(rgb, opaque));
  }
  return i;
}

// --- Blur -------------------------------------------------------------------------------------

// s += (alpha (x - s) + 16384) >> 15 on eight running values.
inline __m256i smooth(__m256i s, __m256i x, __m256i alpha, __m256i half) {
  return _mm256_add_epi32(
      s, _mm256_srai_epi32(
             _mm256_add_epi32(_mm256_mullo_epi32(alpha, _mm256_sub_epi32(x, s)), half), 15));
}

// Running values of eight XRGB32 pixels: red, green, blue with 8 fraction bits.
struct Rgb8 {
  __m256i r, g, b;
};

inline Rgb8 rgbOf(__m256i p) {
  const __m256i m = _mm256_set1_epi32(0xFF00);
  return {_mm256_and_si256(_mm256_srli_epi32(p, 8), m), _mm256_and_si256(p, m),
          _mm256_and_si256(_mm256_slli_epi32(p, 8), m)};
}

inline __m256i smoothPixels(Rgb8& s, __m256i p, __m256i alpha, __m256i half) {
  const Rgb8 x = rgbOf(p);
  s.r = smooth(s.r, x.r, alpha, half);
  s.g = smooth(s.g, x.g, alpha, half);
  s.b = smooth(s.b, x.b, alpha, half);
  const __m256i k128 = _mm256_set1_epi32(128);
  const __m256i r = _mm256_slli_epi32(_mm256_srai_epi32(_mm256_add_epi32(s.r, k128), 8), 16);
  const __m256i g = _mm256_and_si256(_mm256_add_epi32(s.g, k128), _mm256_set1_epi32(0xFF00));
  const __m256i b = _mm256_srai_epi32(_mm256_add_epi32(s.b, k128), 8);
  return _mm256_or_si256(_mm256_or_si256(r, g), b);
}

// 8 x 8 words: v[i] becomes the i-th words of the eight rows.
inline void transpose8(__m256i v[8]) {
  const __m256i a0 = _mm256_unpacklo_epi32(v[0], v[1]), a1 = _mm256_unpackhi_epi32(v[0], v[1]);
  const __m256i a2 = _mm256_unpacklo_epi32(v[2], v[3]), a3 = _mm256_unpackhi_epi32(v[2], v[3]);
  const __m256i a4 = _mm256_unpacklo_epi32(v[4], v[5]), a5 = _mm256_unpackhi_epi32(v[4], v[5]);
  const __m256i a6 = _mm256_unpacklo_epi32(v[6], v[7]), a7 = _mm256_unpackhi_epi32(v[6], v[7]);
  const __m256i b0 = _mm256_unpacklo_epi64(a0, a2), b1 = _mm256_unpackhi_epi64(a0, a2);
  const __m256i b2 = _mm256_unpacklo_epi64(a1, a3), b3 = _mm256_unpackhi_epi64(a1, a3);
  const __m256i b4 = _mm256_unpacklo_epi64(a4, a6), b5 = _mm256_unpackhi_epi64(a4, a6);
  const __m256i b6 = _mm256_unpacklo_epi64(a5, a7), b7 = _mm256_unpackhi_epi64(a5, a7);
  v[0] = _mm256_permute2x128_si256(b0, b4, 0x20);
  v[1] = _mm256_permute2x128_si256(b1, b5, 0x20);
  v[2] = _mm256_permute2x128_si256(b2, b6, 0x20);
  v[3] = _mm256_permute2x128_si256(b3, b7, 0x20);
  v[4] = _mm256_permute2x128_si256(b0, b4, 0x31);
  v[5] = _mm256_permute2x128_si256(b1, b5, 0x31);
  v[6] = _mm256_permute2x128_si256(b2, b6, 0x31);
  v[7] = _mm256_permute2x128_si256(b3, b7, 0x31);
}

// Word x of eight rows as one vector, and back.
inline __m256i column8(uint32_t* const p[8], int x) {
  return _mm256_setr_epi32(static_cast<int>(p[0][x]), static_cast<int>(p[1][x]),
                           static_cast<int>(p[2][x]), static_cast<int>(p[3][x]),
                           static_cast<int>(p[4][x]), static_cast<int>(p[5][x]),
                           static_cast<int>(p[6][x]), static_cast<int>(p[7][x]));
}
inline void storeColumn8(uint32_t* const p[8], int x, __m256i v) {
  alignas(32) uint32_t t[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(t), v);
  for (int k = 0; k < 8; k++) p[k][x] = t[k];
}

// G groups of eight rows, one row per lane: blocks of 8 x 8 words are turned so that each step
// works on one column of a group. Step(state, vector) returns the written vector.
template <int G, typename State, typename Step>
void rowGroups(uint32_t* const* p, int rw, State* s, Step step) {
  const int blocks = rw / 8 * 8;
  __m256i v[G][8];
  auto loadBlock = [&](int x) {
    for (int g = 0; g < G; g++) {
      for (int k = 0; k < 8; k++) v[g][k] = load(p[8 * g + k] + x);
      transpose8(v[g]);
    }
  };
  auto storeBlock = [&](int x) {
    for (int g = 0; g < G; g++) {
      transpose8(v[g]);
      for (int k = 0; k < 8; k++) store(p[8 * g + k] + x, v[g][k]);
    }
  };
  for (int x = 0; x < blocks; x += 8) {
    loadBlock(x);
    for (int c = 0; c < 8; c++)
      for (int g = 0; g < G; g++) v[g][c] = step(s[g], v[g][c]);
    storeBlock(x);
  }
  for (int x = blocks; x < rw; x++)
    for (int g = 0; g < G; g++) storeColumn8(p + 8 * g, x, step(s[g], column8(p + 8 * g, x)));
  for (int x = rw - 1; x >= blocks; x--)
    for (int g = 0; g < G; g++) storeColumn8(p + 8 * g, x, step(s[g], column8(p + 8 * g, x)));
  for (int x = blocks - 8; x >= 0; x -= 8) {
    loadBlock(x);
    for (int c = 7; c >= 0; c--)
      for (int g = 0; g < G; g++) v[g][c] = step(s[g], v[g][c]);
    storeBlock(x);
  }
}

// Sixteen rows at a time while they last, as two independent groups whose steps interleave,
// then eight; returns the rows done.
template <typename State, typename Init, typename Step>
int blurRowGroups(uint32_t* first, int stride, int rw, int rh, Init init, Step step) {
  int y = 0;
  auto run = [&](auto groups) {
    constexpr int G = decltype(groups)::value;
    uint32_t* p[8 * G];
    for (int k = 0; k < 8 * G; k++) p[k] = first + static_cast<intptr_t>(y + k) * stride;
    State s[G];
    for (int g = 0; g < G; g++) s[g] = init(column8(p + 8 * g, 0));
    rowGroups<G>(p, rw, s, step);
    y += 8 * G;
  };
  while (y + 16 <= rh) run(std::integral_constant<int, 2>());
  while (y + 8 <= rh) run(std::integral_constant<int, 1>());
  return y;
}

int blurRowsXRGB32(uint32_t* first, int stride, int alpha, int rw, int rh) {
  const __m256i a = _mm256_set1_epi32(alpha), half = _mm256_set1_epi32(16384);
  return blurRowGroups<Rgb8>(first, stride, rw, rh, rgbOf,
                             [&](Rgb8& st, __m256i px) { return smoothPixels(st, px, a, half); });
}

// V vectors of eight neighbouring columns side by side, so that independent running values
// hide the latency of each step.
template <int V>
void columnBlockXRGB32(uint32_t* top, int stride, __m256i a, __m256i half, int rh) {
  Rgb8 s[V];
  for (int v = 0; v < V; v++) s[v] = rgbOf(load(top + 8 * v));
  uint32_t* p = top;
  for (int y = 0; y < rh; y++, p += stride)
    for (int v = 0; v < V; v++) store(p + 8 * v, smoothPixels(s[v], load(p + 8 * v), a, half));
  p -= stride;
  for (int y = rh - 1; y >= 0; y--, p -= stride)
    for (int v = 0; v < V; v++) store(p + 8 * v, smoothPixels(s[v], load(p + 8 * v), a, half));
}

int blurColumnsXRGB32(uint32_t* first, int stride, int alpha, int rw, int rh) {
  const __m256i a = _mm256_set1_epi32(alpha), half = _mm256_set1_epi32(16384);
  int x = 0;
  for (; x + 64 <= rw; x += 64) columnBlockXRGB32<8>(first + x, stride, a, half, rh);
  for (; x + 32 <= rw; x += 32) columnBlockXRGB32<4>(first + x, stride, a, half, rh);
  for (; x + 8 <= rw; x += 8) columnBlockXRGB32<1>(first + x, stride, a, half, rh);
  return x;
}

// 32-bit running values equal the reference only for values up to 65535; anything larger in
// the rectangle leaves the whole blur to the plain kernels.
bool allBelow65536(const uint32_t* first, int stride, int rw, int rh) {
  const __m256i high = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
  __m256i over = _mm256_setzero_si256();
  for (int y = 0; y < rh; y++) {
    const uint32_t* row = first + static_cast<intptr_t>(y) * stride;
    int x = 0;
    for (; x + 8 <= rw; x += 8) over = _mm256_or_si256(over, _mm256_and_si256(load(row + x), high));
    for (; x < rw; x++)
      if (row[x] > 65535u) return false;
  }
  return _mm256_testz_si256(over, over);
}

// Value32: the running value is the pixel itself.
inline __m256i valueOf(__m256i v) { return v; }

int blurRowsValue32(uint32_t* first, int stride, int alpha, int rw, int rh) {
  if (rh < 8 || !allBelow65536(first, stride, rw, rh)) return 0;
  const __m256i a = _mm256_set1_epi32(alpha), half = _mm256_set1_epi32(16384);
  return blurRowGroups<__m256i>(first, stride, rw, rh, valueOf, [&](__m256i& st, __m256i v) {
    return st = smooth(st, v, a, half);
  });
}

template <int V>
void columnBlockValue32(uint32_t* top, int stride, __m256i a, __m256i half, int rh) {
  __m256i s[V];
  for (int v = 0; v < V; v++) s[v] = load(top + 8 * v);
  uint32_t* p = top;
  for (int y = 0; y < rh; y++, p += stride)
    for (int v = 0; v < V; v++) store(p + 8 * v, s[v] = smooth(s[v], load(p + 8 * v), a, half));
  p -= stride;
  for (int y = rh - 1; y >= 0; y--, p -= stride)
    for (int v = 0; v < V; v++) store(p + 8 * v, s[v] = smooth(s[v], load(p + 8 * v), a, half));
}

int blurColumnsValue32(uint32_t* first, int stride, int alpha, int rw, int rh) {
  if (rw < 8 || !allBelow65536(first, stride, rw, rh)) return 0;
  const __m256i a = _mm256_set1_epi32(alpha), half = _mm256_set1_epi32(16384);
  int x = 0;
  for (; x + 64 <= rw; x += 64) columnBlockValue32<8>(first + x, stride, a, half, rh);
  for (; x + 32 <= rw; x += 32) columnBlockValue32<4>(first + x, stride, a, half, rh);
  for (; x + 8 <= rw; x += 8) columnBlockValue32<1>(first + x, stride, a, half, rh);
  return x;
}

// --- Edge chain -------------------------------------------------------------------------------

int luminanceRow(uint32_t* out, const uint32_t* in, int n) {
  const __m256i mask = _mm256_set1_epi32(0xFF);
  const __m256i k77 = _mm256_set1_epi32(77), k150 = _mm256_set1_epi32(150),
                k30 = _mm256_set1_epi32(30);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i p = load(in + x);
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(p, 16), mask);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(p, 8), mask);
    const __m256i b = _mm256_and_si256(p, mask);
    store(out + x, _mm256_add_epi32(
                       _mm256_add_epi32(_mm256_mullo_epi32(r, k77), _mm256_mullo_epi32(g, k150)),
                       _mm256_mullo_epi32(b, k30)));
  }
  return x;
}

// Unsigned arithmetic modulo 2^32, as in the reference, so any input gives the same word.
int bulgeRow(uint32_t* row, int n) {
  const __m256i k65535 = _mm256_set1_epi32(65535);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i v = load(row + x);
    const __m256i k = _mm256_srli_epi32(_mm256_sub_epi32(k65535, v), 8);
    const __m256i inner = _mm256_add_epi32(v, _mm256_mullo_epi32(k, _mm256_srli_epi32(v, 8)));
    const __m256i out = _mm256_add_epi32(v, _mm256_srli_epi32(_mm256_mullo_epi32(k, inner), 9));
    store(row + x, _mm256_min_epu32(out, k65535));
  }
  return x;
}

// The incoming 16-bit values of eight neighbouring words.
inline __m256i incoming(const uint32_t* p) {
  return _mm256_and_si256(load(p), _mm256_set1_epi32(0xFFFF));
}

// [p7, c0 .. c6]: the left neighbours of c's words, p holding the eight words before them.
// Shifting registers instead of loading them again avoids reading a word just stored, which
// the processor cannot forward from a store of another size.
inline __m256i leftNeighbours(__m256i p, __m256i c) {
  return _mm256_alignr_epi8(c, _mm256_permute2x128_si256(p, c, 0x21), 12);
}

int gradientsRow(uint32_t* mid, const uint32_t* up, const uint32_t* down, int n) {
  int x = 1;
  __m256i before = _mm256_setzero_si256();
  for (; x + 7 <= n; x += 8) {
    const __m256i ul = incoming(up + x - 1), u = incoming(up + x), ur = incoming(up + x + 1);
    const __m256i c = incoming(mid + x), r = incoming(mid + x + 1);
    const __m256i l = x == 1 ? incoming(mid) : leftNeighbours(before, c);
    before = c;
    const __m256i dl = incoming(down + x - 1), d = incoming(down + x), dr = incoming(down + x + 1);
    const __m256i sum =
        _mm256_add_epi32(_mm256_add_epi32(_mm256_abs_epi32(_mm256_sub_epi32(u, d)),
                                          _mm256_abs_epi32(_mm256_sub_epi32(l, r))),
                         _mm256_add_epi32(_mm256_abs_epi32(_mm256_sub_epi32(ul, dr)),
                                          _mm256_abs_epi32(_mm256_sub_epi32(dl, ur))));
    store(mid + x, _mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(sum, 2), 16), c));
  }
  return x - 1;
}

int filterRow(uint32_t* mid, const uint32_t* up, const uint32_t* down, int n, int minSmallerCount) {
  // Counts run 0..8, so any count limit outside 0..9 acts as 0 or 9.
  const int m = minSmallerCount < 0 ? 0 : (minSmallerCount > 9 ? 9 : minSmallerCount);
  // The masks add up to minus the count; kept where -count <= -m.
  const __m256i limit = _mm256_set1_epi32(1 - m);
  int x = 1;
  __m256i before = _mm256_setzero_si256();
  for (; x + 7 <= n; x += 8) {
    const __m256i c = incoming(mid + x);
    const __m256i l = x == 1 ? incoming(mid) : leftNeighbours(before, c);
    before = c;
    auto lt = [&](const uint32_t* p) { return _mm256_cmpgt_epi32(c, incoming(p)); };
    const __m256i sum = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_add_epi32(lt(up + x - 1), lt(up + x)),
                         _mm256_add_epi32(lt(up + x + 1), _mm256_cmpgt_epi32(c, l))),
        _mm256_add_epi32(_mm256_add_epi32(lt(mid + x + 1), lt(down + x - 1)),
                         _mm256_add_epi32(lt(down + x), lt(down + x + 1))));
    const __m256i keep = _mm256_cmpgt_epi32(limit, sum);
    store(mid + x, _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(keep, c), 16), c));
  }
  return x - 1;
}

const JTImageKernels kAvx2 = {
    .name = "avx2",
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

}  // namespace

const JTImageKernels* JTImageKernelsAVX2() { return &kAvx2; }

#if defined(__clang__)
#pragma clang attribute pop
#elif defined(__GNUC__)
#pragma GCC pop_options
#endif

#else

const JTImageKernels* JTImageKernelsAVX2() { return nullptr; }

#endif
