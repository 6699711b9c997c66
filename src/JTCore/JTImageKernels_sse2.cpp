// SSE2 kernels: the baseline of every x86-64 processor, used where AVX2 is missing. SSE2 has
// no 32-bit lane multiply and no 32-bit minimum or maximum; the helpers below build them.
#include "JTCore/JTImageKernels.h"

#if JTIMAGE_X86_KERNELS

#include <emmintrin.h>

namespace {

// Resamples, blends, stamps, recolours and blurs pixel rows and computes edge strengths, four
// 32-bit lanes or sixteen bytes at a time. A kernel handles full groups and returns how far it
// got, leaving the remaining columns or rows to its caller; returning 0, or the start column,
// means nothing was written. The blurs carry running values along a row or column and back, so
// their loops depend on strict order. The gradient and filter kernels read the low 16 bits of
// words and put results in the high 16. The functions keep no state between calls and are reached
// through the constant table at the end.
inline __m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// Low 32 bits of each lane's product, the same for signed and unsigned lanes.
inline __m128i mullo32(__m128i a, __m128i b) {
  // The widening multiply takes lanes 0 and 2 alone, so the odd lanes are shifted down for a
  // second multiply.
  const __m128i even = _mm_mul_epu32(a, b);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  // The low words of both 64-bit products move to lanes 0 and 1, then interleaving restores the
  // lane order 0, 1, 2, 3.
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// Picks bit by bit, so a mask lane has to be all ones or all zeros, as the compare instructions
// produce.
inline __m128i select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
// Signed comparison, with the bounds applied one after the other; lo must not exceed hi.
inline __m128i clamp32(__m128i v, __m128i lo, __m128i hi) {
  v = select(_mm_cmpgt_epi32(lo, v), lo, v);
  return select(_mm_cmpgt_epi32(v, hi), hi, v);
}
// For a negative lane sign is -1: the xor inverts the bits and subtracting -1 adds one, so -5
// becomes 4 and then 5.
inline __m128i abs32(__m128i v) {
  const __m128i sign = _mm_srai_epi32(v, 31);
  return _mm_sub_epi32(_mm_xor_si128(v, sign), sign);
}

// --- Resampling -------------------------------------------------------------------------------

// ((256 - f) a + f b) >> 8 on 16-bit lanes holding bytes; w0 + w1 = 256 keeps the sum in 16 bits.
inline __m128i lerp16(__m128i a, __m128i b, __m128i w0, __m128i w1) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, w0), _mm_mullo_epi16(b, w1)), 8);
}

// Each of four weights in all four 16-bit lanes of its pixel: pixels 0, 1 and pixels 2, 3.
inline void spread4(__m128i w16, __m128i* lo, __m128i* hi) {
  // Doubling twice turns w0 w1 w2 w3 into w0 w0 w1 w1 and so on, then into four copies of w0
  // beside four of w1. This matches the order in which unpacking bytes lays out the channels.
  const __m128i pairs = _mm_unpacklo_epi16(w16, w16);
  *lo = _mm_unpacklo_epi32(pairs, pairs);
  *hi = _mm_unpackhi_epi32(pairs, pairs);
}

// Works from column from on and returns the first column not done, which is from itself when fewer
// than four remain.
int resampleRowXRGB32(uint32_t* out, const uint32_t* src, const JTResampleTaps* t, int from,
                      int n) {
  const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256);
  const int32_t *x0 = t->x0, *x1 = t->x1;
  int j = from;
  for (; j + 4 <= n; j += 4) {
    // The x0 and x1 indices need not be consecutive, so the source words are fetched one by one.
    const __m128i a =
        _mm_setr_epi32(static_cast<int>(src[x0[j]]), static_cast<int>(src[x0[j + 1]]),
                       static_cast<int>(src[x0[j + 2]]), static_cast<int>(src[x0[j + 3]]));
    const __m128i b =
        _mm_setr_epi32(static_cast<int>(src[x1[j]]), static_cast<int>(src[x1[j + 1]]),
                       static_cast<int>(src[x1[j + 2]]), static_cast<int>(src[x1[j + 3]]));
    __m128i fLo, fHi;
    // Loads exactly four 16-bit weights, so nothing past the current group of fx is read.
    spread4(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t->fx + j)), &fLo, &fHi);
    // With a = 100, b = 200 and f = 64 a channel becomes (192 * 100 + 64 * 200) >> 8 = 125. The
    // fourth byte is interpolated like the others.
    const __m128i lo = lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero),
                              _mm_sub_epi16(k256, fLo), fLo);
    const __m128i hi = lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                              _mm_sub_epi16(k256, fHi), fHi);
    store(out + j, _mm_packus_epi16(lo, hi));
  }
  return j;
}

// fy is the weight of the bottom row and must lie in 0..256: 0 reproduces top exactly and 256
// reproduces bottom. Outside that range the 16-bit sums would wrap.
int blendRowsXRGB32(uint32_t* out, const uint32_t* top, const uint32_t* bottom, uint32_t fy,
                    int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i w0 = _mm_set1_epi16(static_cast<short>(256 - fy));
  const __m128i w1 = _mm_set1_epi16(static_cast<short>(fy));
  int j = 0;
  for (; j + 4 <= n; j += 4) {
    const __m128i a = load(top + j), b = load(bottom + j);
    const __m128i lo = lerp16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), w0, w1);
    const __m128i hi = lerp16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), w0, w1);
    store(out + j, _mm_packus_epi16(lo, hi));
  }
  return j;
}

// Needs byte shuffles beyond SSE2; the plain kernel does it.
int resampleRowValue8(uint8_t*, const uint8_t*, const JTResampleTaps*, int from, int) {
  // Handing back the start column reports no progress, and out stays untouched.
  return from;
}

int blendRowsValue8(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t fy, int n) {
  const __m128i zero = _mm_setzero_si128(), k127 = _mm_set1_epi16(127);
  const __m128i w0 = _mm_set1_epi16(static_cast<short>(256 - fy));
  const __m128i w1 = _mm_set1_epi16(static_cast<short>(fy));
  // Each product is rounded and shifted by itself, which must not be merged into one shift: two
  // rows of 101 at fy = 128 give 50 + 50 = 100, while shifting the joint sum would give 101. The
  // largest term, 255 * 256 + 127 = 65407, still fits an unsigned 16-bit lane.
  auto half = [&](__m128i a, __m128i b) {
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, w0), k127), 8),
                         _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(b, w1), k127), 8));
  };
  int j = 0;
  for (; j + 16 <= n; j += 16) {
    const __m128i a = load(top + j), b = load(bottom + j);
    const __m128i lo = half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
    store(out + j, _mm_packus_epi16(lo, hi));
  }
  return j;
}

// --- Stamping ---------------------------------------------------------------------------------

// Each channel (d (256 - a) + c a) >> 8 in a 16-bit lane: the two terms add up to at most
// 255 * 256.
int stampRow(uint32_t* out, const uint8_t* a, uint32_t rgb, int n) {
  const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256);
  // The colour sits twice in the register as 16-bit channels, so the same vector serves the lower
  // and the upper pixel pair.
  const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb)), zero);
  const __m128i rgbOnly = _mm_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    // Copying through an int reads exactly four coverage bytes at any alignment.
    int a4;
    __builtin_memcpy(&a4, a + x, 4);
    __m128i oLo, oHi;
    spread4(_mm_unpacklo_epi8(_mm_cvtsi32_si128(a4), zero), &oLo, &oHi);
    const __m128i d = load(out + x);
    // Coverage 0 keeps d unchanged. Coverage 255 still leaves a weight of 1 on d, so 255 stamped
    // over 0 gives 65025 >> 8 = 254.
    const __m128i lo = lerp16(_mm_unpacklo_epi8(d, zero), colour, _mm_sub_epi16(k256, oLo), oLo);
    const __m128i hi = lerp16(_mm_unpackhi_epi8(d, zero), colour, _mm_sub_epi16(k256, oHi), oHi);
    // The top byte is cleared in all four pixels, including those with zero coverage.
    store(out + x, _mm_and_si128(_mm_packus_epi16(lo, hi), rgbOnly));
  }
  return x;
}

// --- Colour adjustment ------------------------------------------------------------------------

// Luminances come from multiply-adds over the 16-bit halves of 0x00FF00FF-masked words, and
// the tint as x1 + (white - black) Y1 + 65535 black, the same integers with fewer multiplies.
int adjustRow(uint32_t* out, const uint32_t* in, int n, const JTAdjustKernelParams* q) {
  // The multiplies below keep just the low 32 bits, so parameters without fits32 are declined
  // before anything is written.
  if (!q->fits32) return 0;
  const __m128i mask = _mm_set1_epi32(0xFF), zero = _mm_setzero_si128();
  const __m128i rbMask = _mm_set1_epi32(0x00FF00FF), low16 = _mm_set1_epi32(0xFFFF);
  // Blue and red weights for the halves of a masked word, green's for the lower half.
  const __m128i wRB = _mm_set1_epi32(77 << 16 | 30), wG = _mm_set1_epi32(150);
  const __m128i p = _mm_set1_epi32(q->p), ci = _mm_set1_epi32(q->ci), si = _mm_set1_epi32(q->si);
  // 33554432 is 2^25, the middle of the 0..2^26 - 1 range that x1 is clamped to; bi shifts that
  // middle.
  const __m128i t0 = _mm_set1_epi32(q->bi + 33554432);
  // 2^26 - 1, so that a clamped value shifted right by 18 is at most 255.
  const __m128i x1Max = _mm_set1_epi32(67108863);
  __m128i tintSlope[3], tintBase[3];
  for (int c = 0; c < 3; c++) {
    // With tk = 0 and tw = 255 the slope is -3 and the base 0. A white result, x1 = 67108863 and
    // y1 = 65535, then gives 66912258, which is 255 after the shift by 18.
    tintSlope[c] = _mm_set1_epi32(4 * q->tw[c] - 1023 - 4 * q->tk[c]);
    tintBase[c] = _mm_set1_epi32(4 * q->tk[c] * 65535);
  }
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i px = load(in + i);
    const __m128i rb = _mm_and_si128(px, rbMask), ga = _mm_and_si128(_mm_srli_epi32(px, 8), rbMask);
    // The weights 77, 150 and 30 add up to 257, so white gives 255 * 257 = 65535. The top byte
    // falls on the zero upper half of wG and has no influence.
    const __m128i y = _mm_add_epi32(_mm_madd_epi16(rb, wRB), _mm_madd_epi16(ga, wG));
    // Channels are held in the order red, green, blue; the packing at the end of the loop relies
    // on it.
    const __m128i x[3] = {_mm_srli_epi32(rb, 16), _mm_and_si128(ga, low16),
                          _mm_and_si128(rb, low16)};
    // Scales the distance of the luminance from the pivot p. A pixel with y equal to p gets t0
    // whatever ci is.
    const __m128i t = _mm_add_epi32(mullo32(_mm_sub_epi32(y, p), ci), t0);
    __m128i x1[3], top[3];
    for (int c = 0; c < 3; c++) {
      // Adds si times the channel's distance from the luminance. The channel is scaled by 256 but
      // y by 257, so a grey of 100 yields 25600 - 25700 = -100 rather than 0. Clamping has to come
      // before the unsigned shift below, which would turn a negative value into a huge one.
      x1[c] = clamp32(_mm_add_epi32(t, mullo32(si, _mm_sub_epi32(_mm_slli_epi32(x[c], 8), y))),
                      zero, x1Max);
      top[c] = _mm_srli_epi32(x1[c], 18);
    }
    // Luminance of the adjusted pixel: red and blue are put back into the two halves of one word
    // so that the same weights apply.
    const __m128i y1 =
        _mm_add_epi32(_mm_madd_epi16(_mm_or_si128(_mm_slli_epi32(top[0], 16), top[2]), wRB),
                      _mm_madd_epi16(top[1], wG));
    __m128i o[3];
    for (int c = 0; c < 3; c++) {
      const __m128i x2 =
          _mm_add_epi32(_mm_add_epi32(x1[c], mullo32(tintSlope[c], y1)), tintBase[c]);
      // x2 can be negative, hence the arithmetic shift. The clamp to a byte keeps one channel from
      // spilling into its neighbour when they are combined.
      o[c] = clamp32(_mm_srai_epi32(x2, 18), zero, mask);
    }
    const __m128i rgb =
        _mm_or_si128(_mm_or_si128(_mm_slli_epi32(o[0], 16), _mm_slli_epi32(o[1], 8)), o[2]);
    store(out + i, _mm_or_si128(rgb, opaque));
  }
  return i;
}

// --- Blur -------------------------------------------------------------------------------------

// s += (alpha (x - s) + 16384) >> 15 on four running values.
inline __m128i smooth(__m128i s, __m128i x, __m128i alpha, __m128i half) {
  // alpha is a fraction of 32768. At alpha = 16384 a difference of 1 moves s by 32768 >> 15 = 1,
  // but a difference of -1 moves it by 0. With alpha in 0..32768 and values in 0..65535 the
  // product fits a signed lane and s lands between its old value and x.
  return _mm_add_epi32(
      s, _mm_srai_epi32(_mm_add_epi32(mullo32(alpha, _mm_sub_epi32(x, s)), half), 15));
}

// Running values of four pixels, one channel per vector, with 8 fraction bits: a byte of 255 is
// held as 65280.
struct Rgb4 {
  __m128i r, g, b;
};

// Moves each colour byte to bits 8..15 of its own lane and drops the top byte.
inline Rgb4 rgbOf(__m128i p) {
  const __m128i m = _mm_set1_epi32(0xFF00);
  return {_mm_and_si128(_mm_srli_epi32(p, 8), m), _mm_and_si128(p, m),
          _mm_and_si128(_mm_slli_epi32(p, 8), m)};
}

// Advances the state and returns it rounded to bytes. The state keeps its fraction bits, so
// rounding the written pixel does not feed into the next step of the same pass. The returned top
// byte is zero.
inline __m128i smoothPixels(Rgb4& s, __m128i p, __m128i alpha, __m128i half) {
  const Rgb4 x = rgbOf(p);
  s.r = smooth(s.r, x.r, alpha, half);
  s.g = smooth(s.g, x.g, alpha, half);
  s.b = smooth(s.b, x.b, alpha, half);
  const __m128i k128 = _mm_set1_epi32(128);
  // Rounding cannot carry into the next channel: the largest state, 65280 + 128, still shifts down
  // to 255.
  const __m128i r = _mm_slli_epi32(_mm_srai_epi32(_mm_add_epi32(s.r, k128), 8), 16);
  const __m128i g = _mm_and_si128(_mm_add_epi32(s.g, k128), _mm_set1_epi32(0xFF00));
  const __m128i b = _mm_srai_epi32(_mm_add_epi32(s.b, k128), 8);
  return _mm_or_si128(_mm_or_si128(r, g), b);
}

// 4 x 4 words: v[i] becomes the i-th words of the four rows.
inline void transpose4(__m128i v[4]) {
  // Transposing twice gives the original back, so rowGroup uses this function both to turn a block
  // and to restore it.
  const __m128i a0 = _mm_unpacklo_epi32(v[0], v[1]), a1 = _mm_unpackhi_epi32(v[0], v[1]);
  const __m128i a2 = _mm_unpacklo_epi32(v[2], v[3]), a3 = _mm_unpackhi_epi32(v[2], v[3]);
  v[0] = _mm_unpacklo_epi64(a0, a2);
  v[1] = _mm_unpackhi_epi64(a0, a2);
  v[2] = _mm_unpacklo_epi64(a1, a3);
  v[3] = _mm_unpackhi_epi64(a1, a3);
}

// Gathers word x of four rows, for the starting state and for columns that do not fill a block.
inline __m128i column4(uint32_t* const p[4], int x) {
  return _mm_setr_epi32(static_cast<int>(p[0][x]), static_cast<int>(p[1][x]),
                        static_cast<int>(p[2][x]), static_cast<int>(p[3][x]));
}
// The four lanes belong to four different rows, so they go through an aligned buffer and are
// stored singly.
inline void storeColumn4(uint32_t* const p[4], int x, __m128i v) {
  alignas(16) uint32_t t[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(t), v);
  for (int k = 0; k < 4; k++) p[k][x] = t[k];
}

// Four rows at a time, one row per lane, through turned blocks of 4 x 4 words.
template <typename State, typename Step>
void rowGroup(uint32_t* const p[4], int rw, State& s, Step step) {
  // For rw = 10 this is 8: columns 0..7 go through blocks and 8, 9 singly. Below four columns it
  // is 0 and both block loops are skipped.
  const int blocks = rw / 4 * 4;
  __m128i v[4];
  for (int x = 0; x < blocks; x += 4) {
    for (int k = 0; k < 4; k++) v[k] = load(p[k] + x);
    transpose4(v);
    // Columns must be taken left to right, since every step depends on the state left by the one
    // before.
    for (int c = 0; c < 4; c++) v[c] = step(s, v[c]);
    transpose4(v);
    for (int k = 0; k < 4; k++) store(p[k] + x, v[k]);
  }
  for (int x = blocks; x < rw; x++) storeColumn4(p, x, step(s, column4(p, x)));
  // The way back starts with the state the way out ended in and reads the values it wrote. It
  // mirrors the order exactly: leftover columns first, then blocks, each from right to left.
  for (int x = rw - 1; x >= blocks; x--) storeColumn4(p, x, step(s, column4(p, x)));
  for (int x = blocks - 4; x >= 0; x -= 4) {
    for (int k = 0; k < 4; k++) v[k] = load(p[k] + x);
    transpose4(v);
    for (int c = 3; c >= 0; c--) v[c] = step(s, v[c]);
    transpose4(v);
    for (int k = 0; k < 4; k++) store(p[k] + x, v[k]);
  }
}

// Returns the number of rows done, a multiple of four: rh = 10 gives 8. Column 0 is read without a
// test of rw, so a group of rows needs at least one column.
int blurRowsXRGB32(uint32_t* first, int stride, int alpha, int rw, int rh) {
  const __m128i a = _mm_set1_epi32(alpha), half = _mm_set1_epi32(16384);
  int y = 0;
  for (; y + 4 <= rh; y += 4) {
    uint32_t* p[4];
    // The row offset is widened before multiplying, so a large y times stride does not overflow
    // int.
    for (int k = 0; k < 4; k++) p[k] = first + static_cast<intptr_t>(y + k) * stride;
    // Starting from the first pixel makes the first step a no-op, so the left edge is not pulled
    // towards black.
    Rgb4 s = rgbOf(column4(p, 0));
    rowGroup(p, rw, s, [&](Rgb4& st, __m128i px) { return smoothPixels(st, px, a, half); });
  }
  return y;
}

// Runs V neighbouring vectors of four columns down and back up together. Their states do not
// interact, so V affects speed and not the result.
template <int V>
void columnBlockXRGB32(uint32_t* top, int stride, __m128i a, __m128i half, int rh) {
  Rgb4 s[V];
  for (int v = 0; v < V; v++) s[v] = rgbOf(load(top + 4 * v));
  uint32_t* p = top;
  for (int y = 0; y < rh; y++, p += stride)
    for (int v = 0; v < V; v++) store(p + 4 * v, smoothPixels(s[v], load(p + 4 * v), a, half));
  // The downward loop leaves p one row past the last; this puts it back on the bottom row, which
  // is then filtered a second time as the first step upwards.
  p -= stride;
  for (int y = rh - 1; y >= 0; y--, p -= stride)
    for (int v = 0; v < V; v++) store(p + 4 * v, smoothPixels(s[v], load(p + 4 * v), a, half));
}

// Returns the first column not done: rw = 23 takes one block of 16 and one of 4 and returns 20.
int blurColumnsXRGB32(uint32_t* first, int stride, int alpha, int rw, int rh) {
  const __m128i a = _mm_set1_epi32(alpha), half = _mm_set1_epi32(16384);
  int x = 0;
  for (; x + 16 <= rw; x += 16) columnBlockXRGB32<4>(first + x, stride, a, half, rh);
  for (; x + 4 <= rw; x += 4) columnBlockXRGB32<1>(first + x, stride, a, half, rh);
  return x;
}

// 32-bit running values equal the reference only for values up to 65535; anything larger in
// the rectangle leaves the whole blur to the plain kernels.
bool allBelow65536(const uint32_t* first, int stride, int rw, int rh) {
  const __m128i high = _mm_set1_epi32(static_cast<int>(0xFFFF0000u));
  // Collects the high halves of all vectors, so one test at the end replaces a branch per vector.
  // Leftover columns are tested directly.
  __m128i over = _mm_setzero_si128();
  for (int y = 0; y < rh; y++) {
    const uint32_t* row = first + static_cast<intptr_t>(y) * stride;
    int x = 0;
    for (; x + 4 <= rw; x += 4) over = _mm_or_si128(over, _mm_and_si128(load(row + x), high));
    for (; x < rw; x++)
      if (row[x] > 65535u) return false;
  }
  // All 16 mask bits are set exactly when all four lanes of over are zero; an empty rectangle
  // passes.
  return _mm_movemask_epi8(_mm_cmpeq_epi32(over, _mm_setzero_si128())) == 0xFFFF;
}

int blurRowsValue32(uint32_t* first, int stride, int alpha, int rw, int rh) {
  // The scan covers the full rectangle, including rows this kernel would leave over, and finishes
  // before the first store, so a return of 0 means the data is unchanged.
  if (rh < 4 || !allBelow65536(first, stride, rw, rh)) return 0;
  const __m128i a = _mm_set1_epi32(alpha), half = _mm_set1_epi32(16384);
  int y = 0;
  for (; y + 4 <= rh; y += 4) {
    uint32_t* p[4];
    for (int k = 0; k < 4; k++) p[k] = first + static_cast<intptr_t>(y + k) * stride;
    __m128i s = column4(p, 0);
    // The state is stored as it is, without fraction bits, so what the way back reads is exactly
    // what the way out computed.
    rowGroup(p, rw, s, [&](__m128i& st, __m128i v) { return st = smooth(st, v, a, half); });
  }
  return y;
}

// Same down and up pass as columnBlockXRGB32, but one vector of whole values is the entire state,
// and it is both kept and stored.
template <int V>
void columnBlockValue32(uint32_t* top, int stride, __m128i a, __m128i half, int rh) {
  __m128i s[V];
  for (int v = 0; v < V; v++) s[v] = load(top + 4 * v);
  uint32_t* p = top;
  for (int y = 0; y < rh; y++, p += stride)
    for (int v = 0; v < V; v++) store(p + 4 * v, s[v] = smooth(s[v], load(p + 4 * v), a, half));
  p -= stride;
  for (int y = rh - 1; y >= 0; y--, p -= stride)
    for (int v = 0; v < V; v++) store(p + 4 * v, s[v] = smooth(s[v], load(p + 4 * v), a, half));
}

int blurColumnsValue32(uint32_t* first, int stride, int alpha, int rw, int rh) {
  // The cheap width test comes first, so a rectangle too narrow for one vector is not scanned.
  if (rw < 4 || !allBelow65536(first, stride, rw, rh)) return 0;
  const __m128i a = _mm_set1_epi32(alpha), half = _mm_set1_epi32(16384);
  int x = 0;
  for (; x + 16 <= rw; x += 16) columnBlockValue32<4>(first + x, stride, a, half, rh);
  for (; x + 4 <= rw; x += 4) columnBlockValue32<1>(first + x, stride, a, half, rh);
  return x;
}

// --- Edge chain -------------------------------------------------------------------------------

// 30 B + 150 G and 77 R + 0 A for each pixel from one multiply-add, then the two halves added.
int luminanceRow(uint32_t* out, const uint32_t* in, int n) {
  const __m128i zero = _mm_setzero_si128(),
                weights = _mm_setr_epi16(30, 150, 77, 0, 30, 150, 77, 0);
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i p = load(in + x);
    // Each multiply-add leaves two sums per pixel, blue with green and then red with the
    // zero-weighted top byte. The float casts merely reinterpret bits so that the two-source
    // shuffle can be used.
    const __m128 lo = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpacklo_epi8(p, zero), weights));
    const __m128 hi = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpackhi_epi8(p, zero), weights));
    // Lanes 0 and 2 of both halves hold the blue and green sums, lanes 1 and 3 the red ones. White
    // gives 45900 + 19635 = 65535.
    const __m128i even = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1)));
    store(out + x, _mm_add_epi32(even, odd));
  }
  return x;
}

// Unsigned arithmetic modulo 2^32, as in the reference, so any input gives the same word.
int bulgeRow(uint32_t* row, int n) {
  const __m128i k65535 = _mm_set1_epi32(65535),
                flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i v = load(row + x);
    // The curve lifts middle values and keeps both ends: 0 stays 0 and 65535 stays 65535. For v =
    // 32768, k is 127, inner 32768 + 127 * 128 = 49024, and the result 32768 + (6226048 >> 9) =
    // 44928.
    const __m128i k = _mm_srli_epi32(_mm_sub_epi32(k65535, v), 8);
    const __m128i inner = _mm_add_epi32(v, mullo32(k, _mm_srli_epi32(v, 8)));
    const __m128i out = _mm_add_epi32(v, _mm_srli_epi32(mullo32(k, inner), 9));
    // Unsigned out > 65535 through the signed comparison of both sides with the top bit flipped.
    const __m128i over = _mm_cmpgt_epi32(_mm_xor_si128(out, flip), _mm_xor_si128(k65535, flip));
    store(row + x, select(over, k65535, out));
  }
  return x;
}

// Masks off the high half, where gradientsRow and filterRow put their results. Rows already
// processed therefore still supply their original values to their neighbours.
inline __m128i incoming(const uint32_t* p) {
  return _mm_and_si128(load(p), _mm_set1_epi32(0xFFFF));
}

// [p3, c0 .. c2]: the left neighbours of c's words, p holding the four words before them.
// Shifting registers instead of loading them again avoids reading a word just stored, which
// the processor cannot forward from a store of another size.
inline __m128i leftNeighbours(__m128i p, __m128i c) {
  return _mm_or_si128(_mm_slli_si128(c, 4), _mm_srli_si128(p, 12));
}

// Handles columns 1..n, reading columns 0 to n + 1 of all three rows, and returns how many it did:
// n = 10 gives 8.
int gradientsRow(uint32_t* mid, const uint32_t* up, const uint32_t* down, int n) {
  int x = 1;
  __m128i before = _mm_setzero_si128();
  for (; x + 3 <= n; x += 4) {
    const __m128i ul = incoming(up + x - 1), u = incoming(up + x), ur = incoming(up + x + 1);
    const __m128i c = incoming(mid + x), r = incoming(mid + x + 1);
    // The first group has no predecessor in before, so its left neighbours come straight from
    // memory, where nothing has been stored yet.
    const __m128i l = x == 1 ? incoming(mid) : leftNeighbours(before, c);
    before = c;
    const __m128i dl = incoming(down + x - 1), d = incoming(down + x), dr = incoming(down + x + 1);
    // Sums the absolute differences of the four opposite neighbour pairs. The maximum, 4 * 65535,
    // divided by 4 is 65535 and so just fits the high half.
    const __m128i sum =
        _mm_add_epi32(_mm_add_epi32(abs32(_mm_sub_epi32(u, d)), abs32(_mm_sub_epi32(l, r))),
                      _mm_add_epi32(abs32(_mm_sub_epi32(ul, dr)), abs32(_mm_sub_epi32(dl, ur))));
    store(mid + x, _mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(sum, 2), 16), c));
  }
  return x - 1;
}

// Keeps the centre value in the high half where at least minSmallerCount of its eight neighbours
// are strictly smaller, and puts 0 there otherwise. Columns and return value follow gradientsRow.
int filterRow(uint32_t* mid, const uint32_t* up, const uint32_t* down, int n, int minSmallerCount) {
  // Counts run 0..8, so any count limit outside 0..9 acts as 0 or 9.
  const int m = minSmallerCount < 0 ? 0 : (minSmallerCount > 9 ? 9 : minSmallerCount);
  // The masks add up to minus the count; kept where -count <= -m.
  const __m128i limit = _mm_set1_epi32(1 - m);
  int x = 1;
  __m128i before = _mm_setzero_si128();
  for (; x + 3 <= n; x += 4) {
    const __m128i c = incoming(mid + x);
    const __m128i l = x == 1 ? incoming(mid) : leftNeighbours(before, c);
    before = c;
    // Gives -1 in lanes where the neighbour is smaller and 0 elsewhere, equal values included.
    // Masked values are at most 65535, so the signed comparison is correct.
    auto lt = [&](const uint32_t* p) { return _mm_cmpgt_epi32(c, incoming(p)); };
    const __m128i sum =
        _mm_add_epi32(_mm_add_epi32(_mm_add_epi32(lt(up + x - 1), lt(up + x)),
                                    _mm_add_epi32(lt(up + x + 1), _mm_cmpgt_epi32(c, l))),
                      _mm_add_epi32(_mm_add_epi32(lt(mid + x + 1), lt(down + x - 1)),
                                    _mm_add_epi32(lt(down + x), lt(down + x + 1))));
    // For m = 3 the limit is -2: three smaller neighbours sum to -3 and pass, two sum to -2 and
    // fail. With m = 0 all lanes pass, with m = 9 none do.
    const __m128i keep = _mm_cmpgt_epi32(limit, sum);
    store(mid + x, _mm_or_si128(_mm_slli_epi32(_mm_and_si128(keep, c), 16), c));
  }
  return x - 1;
}

// Designated initialisers must follow the member order of the struct, so reordering it in the
// header means reordering this table.
const JTImageKernels kSse2 = {
    .name = "sse2",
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

// Points to a constant with static lifetime; it stays valid and must not be freed.
const JTImageKernels* JTImageKernelsSSE2() { return &kSse2; }

#else

// Built without x86 kernels there is no table, so callers must test for null before using the
// result.
const JTImageKernels* JTImageKernelsSSE2() { return nullptr; }

#endif
