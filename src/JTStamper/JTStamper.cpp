#include "JTStamper/JTStamper.h"

#include <math.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "JTCore/JTCheck.h"
#include "JTCore/JTCore.h"
#include "JTCore/JTImageBlur.h"
#include "JTCore/JTImageOp.h"

// ---------------------------------------------------------------------------------------------
// File-level state and constants

namespace {

// The random generator of the whole engine; seeded at the first step of every computation.
uint32_t rnd = 0;

inline uint32_t drawRandom() {
  rnd = rnd * 1103515245u + 12345u;
  return rnd >> 16;
}

constexpr int32_t kNumSizes = JTSTAMPS_NUM_STAMP_SIZES;
constexpr int32_t kSlots = JTSTAMPS_SIZE_SLOTS;
constexpr int32_t kShifts = JTSTAMPS_NUM_SHIFTS;
constexpr uint32_t kLogCapacity = JTSTAMPS_MAX_LOG_ENTRIES;
constexpr int32_t kMaxSourceSide = 4096;  // the log's 12-bit coordinate fields

// Per size index: distance between tried shifts, row advance and passes. Coarse for the large
// sizes, fine for the smallest, which bounds the work and lets small words fill gaps.
struct SizeParams {
  int32_t shiftStride;
  int32_t rowStep;
  int32_t passes;
};

SizeParams sizeParams(int32_t sizeIndex) {
  if (sizeIndex <= 13) return {13, 8, 1};
  switch (sizeIndex) {
    case 14:
      return {11, 7, 1};
    case 15:
      return {9, 6, 1};
    case 16:
      return {5, 3, 1};
    case 17:
      return {3, 2, 1};
    case 18:
      return {2, 1, 2};
    default:
      return {1, 1, 2};
  }
}

const char* const kGuardLine =
    "!!!!!!!!!!!!!!!!!!!!!!!! This means there is a bug somewhere  "
    "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";

inline bool sourceHeld(const JTStamper* sr) { return sr->srcImg != nullptr; }
inline bool stampsHeld(const JTStamper* sr) { return sr->numStamps > 0; }

uint32_t* binRow(const JTBinImage* bi, int32_t y) {
  return bi->d + static_cast<size_t>(y) * static_cast<size_t>(bi->uintsPerRow);
}

// ---------------------------------------------------------------------------------------------
// Release operations and the restart

void __free_curr_bin_stamps(JTStamper* sr) {
  for (int32_t i = 0; i < JTSTAMPS_MAX_SRC_STAMPS * kShifts; i++) {
    if (sr->currBinStamps[i]) {
      JTBinImageRelease(sr->currBinStamps[i]);
      sr->currBinStamps[i] = nullptr;
    }
  }
}

void __start_over(JTStamper* sr) {
  JTCheck(sr->numStamps > 0);
  JTCheck(sr->srcStamps[0]);
  JTCheck(sr->grayStamps[0]);
  JTCheck(sr->binStamps[0]);
  JTCheck(sr->currBinImg);
  JTCheck(sr->edgeImg);
  JTCheck(sr->intImg);
  JTCheck(sr->srcImg);
  sr->stampUseTotal = 0;
  sr->currLogIndex = 0;
  sr->currSizeIndex = 0;
  sr->currCol = 0;
  for (int32_t i = 0; i < sr->numStamps; i++) sr->stampUseCount[i] = 0;
  __free_curr_bin_stamps(sr);
  // Edge pixels start out taken.
  JTBinImageSetAllBitsFromBinImage(sr->currBinImg, sr->edgeImg);
}

void __free_srcimg_related(JTStamper* sr, const JTImage* newImg) {
  if (sr->srcImg) {
    JTCheck(sr->intImg != NULL);
    JTCheck(sr->edgeImg != NULL);
    JTCheck(sr->currBinImg != NULL);
    JTCheck(sr->bgBufImg != NULL);
    if (newImg != sr->srcImg) {
      JTImageRelease(sr->srcImg);
      JTIntImageRelease(sr->intImg);
      JTImageRelease(sr->bgBufImg);
      sr->srcImg = nullptr;
      sr->intImg = nullptr;
      sr->bgBufImg = nullptr;
    }
    JTBinImageRelease(sr->edgeImg);
    JTBinImageRelease(sr->currBinImg);
    sr->edgeImg = nullptr;
    sr->currBinImg = nullptr;
    sr->currSizeIndex = 0;
    sr->currCol = 0;
  } else {
    JTCheck(sr->intImg == NULL);
    JTCheck(sr->edgeImg == NULL);
    JTCheck(sr->currBinImg == NULL);
    JTCheck(sr->bgBufImg == NULL);
  }
}

void __free_gray_and_bin_stamps(JTStamper* sr) {
  JTCheck(sr);
  JTCheck(sr->numStamps > 0);
  JTCheck(sr->grayStamps[0]);
  JTCheck(sr->binStamps[0]);
  for (int32_t i = 0; i < sr->numStamps; i++) {
    JTCheck(sr->srcStamps[i]);
    for (int32_t j = 0; j < kNumSizes; j++) {
      const int32_t index = i * kSlots + j;
      if (sr->grayStamps[index]) {
        JTCheck(sr->binStamps[index]);
        JTImageRelease(sr->grayStamps[index]);
        JTBinImageRelease(sr->binStamps[index]);
        sr->grayStamps[index] = nullptr;
        sr->binStamps[index] = nullptr;
      } else {
        JTCheck(sr->binStamps[index] == NULL);
      }
    }
  }
}

void __free_stamps_related(JTStamper* sr) {
  if (sr->srcStamps[0]) {
    JTCheck(sr->numStamps > 0);
    JTCheck(sr->grayStamps[0]);
    JTCheck(sr->binStamps[0]);
    __free_curr_bin_stamps(sr);
    __free_gray_and_bin_stamps(sr);
    for (int32_t i = 0; i < sr->numStamps; i++) {
      JTCheck(sr->srcStamps[i]);
      JTImageRelease(sr->srcStamps[i]);
      sr->srcStamps[i] = nullptr;
    }
    sr->numStamps = 0;
    sr->currSizeIndex = 0;
    sr->currCol = 0;
  } else {
    JTCheck(sr->numStamps == 0);
    JTCheck(sr->currBinStamps[0] == NULL);
    JTCheck(sr->grayStamps[0] == NULL);
    JTCheck(sr->binStamps[0] == NULL);
    JTCheck(sr->currSizeIndex == 0);
    JTCheck(sr->currCol == 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Stamp preparation

void __create_bin_stamps(JTStamper* sr, int32_t rebuild) {
  JTCheck(sr);
  JTCheck(sr->style.stampsPadding >= 0 && sr->style.stampsPadding <= 100);
  JTCheck(sr->numStamps > 0);
  JTCheck(sr->srcStamps[0]);
  JTCheck(sr->grayStamps[0]);
  if (rebuild) {
    JTCheck(sr->binStamps[0]);
  } else {
    JTCheck(sr->binStamps[0] == NULL);
  }
  JTImage** stamps = sr->grayStamps;
  JTBinImage** binStamps = sr->binStamps;
  for (int32_t k = 0; k < sr->numStamps; k++) {
    for (int32_t j = 0; j < kNumSizes; j++) {
      const int32_t ofs = k * kSlots + j;
      if (!stamps[ofs]) continue;
      JTCheck(stamps[ofs]->w > 3 && stamps[ofs]->h > 3);
      if (rebuild) {
        JTCheck(binStamps[ofs]);
        JTBinImageRelease(binStamps[ofs]);
        binStamps[ofs] = nullptr;
      } else {
        JTCheck(binStamps[ofs] == NULL);
      }
      binStamps[ofs] = JTBinImageCreateFromRangeAndDilateRightBottom(stamps[ofs], 5, 255,
                                                                     sr->style.stampsPadding);
      JTCheck(JTBinImageHasNoSetBit(binStamps[ofs]) == 0);
    }
  }
  if (sourceHeld(sr)) __start_over(sr);
}

void __create_gray_and_bin_stamps(JTStamper* sr) {
  JTCheck(sr);
  JTCheck(sr->srcStamps[0]);
  JTCheck(sr->numStamps > 0);
  for (int32_t i = 0; i < sr->numStamps * kSlots; i++) {
    JTCheck(sr->grayStamps[i] == NULL);
    JTCheck(sr->binStamps[i] == NULL);
  }
  for (int32_t k = 0; k < sr->numStamps; k++) {
    const JTImage* srcStampPt = sr->srcStamps[k];
    JTCheck(srcStampPt && srcStampPt->w > 16 && srcStampPt->h > 16);
    const int32_t stampOfs = k * kSlots;
    JTImage* ipt = JTImageCreate2x2To1x1(srcStampPt);
    JTCheck(ipt);
    JTImageOpStretchValue8(ipt);
    const int32_t w0 = ipt->w;
    const int32_t h0 = ipt->h;
    const float m = static_cast<float>(w0 < h0 ? w0 : h0);
    for (int32_t stampSizeIndex = 0;; stampSizeIndex++) {
      JTCheck(sr->grayStamps[stampOfs + stampSizeIndex] == NULL);
      sr->grayStamps[stampOfs + stampSizeIndex] = ipt;
      // Every size from the base size; the smaller side falls towards about 4 pixels.
      const float j = static_cast<float>(stampSizeIndex);
      const float f = 4.0f / m + (1.0f - 4.0f / m) * powf((19.0f - j) / 20.0f, 2.2f);
      const int32_t nw = static_cast<int32_t>(static_cast<float>(w0) * f);
      const int32_t nh = static_cast<int32_t>(static_cast<float>(h0) * f);
      if (!(nw > 3 && nh > 3 && stampSizeIndex + 1 < kNumSizes)) break;
      JTImage* next = JTImageCreate(nw, nh, JTImageTypeValue8);
      ipt = next;
      JTCheck(ipt);
      // Pixels come from the next larger size, not from the base.
      JTImageCopyPixelsStretchedToFit(next, sr->grayStamps[stampOfs + stampSizeIndex]);
    }
  }
  __create_bin_stamps(sr, 0);
}

bool hasInk(const JTImage* img) {
  for (int32_t y = 0; y < img->h; y++) {
    const uint8_t* row = JTImageRow8(img, y);
    for (int32_t x = 0; x < img->w; x++)
      if (row[x]) return true;
  }
  return false;
}

// The word image cut to its ink with a border of 2. Cropping fills an image without ink with
// 255 in place; such an image is cropped through a blank copy, so the caller's stays unchanged.
JTImage* cropWordImage(JTImage* img) {
  if (hasInk(img)) return JTImageCreateAutoCropped(img, 0, 2);
  JTImage* blank = JTImageCreate(img->w, img->h, JTImageTypeValue8);
  JTImage* cropped = JTImageCreateAutoCropped(blank, 0, 2);
  JTImageRelease(blank);
  return cropped;
}

void __create_src_gray_and_bin_stamps(JTStamper* sr, JTImage* const* stampImages,
                                      int32_t numStampImages) {
  JTCheck(sr->numStamps == 0);
  JTCheck(sr->currBinStamps[0] == NULL);
  JTCheck(sr->srcStamps[0] == NULL);
  JTCheck(sr->grayStamps[0] == NULL);
  JTCheck(sr->binStamps[0] == NULL);
  JTCheck(numStampImages > 0 && numStampImages <= JTSTAMPS_MAX_SRC_STAMPS);
  JTCheck(sr->style.stampsPadding >= 0 && sr->style.stampsPadding <= 200);
  uint32_t key[JTSTAMPS_MAX_SRC_STAMPS];
  for (int32_t i = 0; i < numStampImages; i++) {
    JTCheck(stampImages[i]);
    JTCheck(stampImages[i]->type == JTImageTypeValue8);
    const uint32_t sum = static_cast<uint32_t>(stampImages[i]->w + stampImages[i]->h);
    key[i] = (sum << 16) + static_cast<uint32_t>(i);
  }
  JTCoreQSortUint(key, 0, numStampImages - 1);
  sr->numStamps = numStampImages;
  const int32_t numStamps = sr->numStamps;
  for (int32_t k = 0; k < numStamps; k++) {
    const int32_t sortedIndex = static_cast<int32_t>(key[numStamps - 1 - k] & 0xFFFF);
    JTCheck(sortedIndex >= 0 && sortedIndex < numStampImages);
    JTImage* cropped = cropWordImage(stampImages[sortedIndex]);
    JTCheckText(cropped && cropped->w > 15 && cropped->h > 15, "0");
    sr->srcStamps[k] = cropped;
  }
  __create_gray_and_bin_stamps(sr);
}

void __create_curr_bin_stamps(JTStamper* sr, int32_t shiftStep) {
  JTCheck(sr->currCol == 0);
  const int32_t numStamps = sr->numStamps;
  JTCheck(numStamps > 0);
  for (int32_t si = 0; si < numStamps; si++) {
    const JTBinImage* bin = sr->binStamps[si * kSlots + sr->currSizeIndex];
    if (!bin) continue;
    for (int32_t shiftIndex = 0; shiftIndex <= 31; shiftIndex += shiftStep) {
      JTCheckText(sr->currBinStamps[si * kShifts + shiftIndex] == NULL,
                  "sr->currBinStamps[si*32 + shiftIndex] == NULL");
      sr->currBinStamps[si * kShifts + shiftIndex] = JTBinImageCreateShiftedCopy(bin, shiftIndex);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Placement

// Whether no word of b meets a set bit of the coverage when b's row 0 lies on row y and its
// word 0 on word col.
bool fitsAt(const JTBinImage* coverage, const JTBinImage* b, int32_t col, int32_t y) {
  const int32_t words = b->uintsPerRow;
  for (int32_t r = 0; r < b->h; r++) {
    const uint32_t* cov = binRow(coverage, y + r) + col;
    const uint32_t* ink = binRow(b, r);
    for (int32_t i = 0; i < words; i++)
      if (cov[i] & ink[i]) return false;
  }
  return true;
}

// The fast path of the fit test, for binary stamps one word wide: bit s of the result is set
// when the stamp shifted by s meets a set coverage bit (the same answer as fitsAt on the
// shifted copy). One pass over the stamp's rows answers all 32 shifts, without the branch per
// shift that dominates the small sizes.
uint32_t collidingShifts(const JTBinImage* coverage, const JTBinImage* bin, int32_t col,
                         int32_t y) {
  const bool hasNext = col + 1 < coverage->uintsPerRow;
  uint32_t colliding = 0;
  for (int32_t r = 0; r < bin->h; r++) {
    uint32_t ink = binRow(bin, r)[0];
    if (!ink) continue;
    const uint32_t* cov = binRow(coverage, y + r) + col;
    // Shifts reaching past the last word fail the width test before the fit test is asked.
    const uint64_t window = cov[0] | (hasNext ? static_cast<uint64_t>(cov[1]) << 32 : 0);
    while (ink) {
      // A run of ink bits a .. a + len - 1 meets a coverage bit for shift s when any of the
      // window's bits s + a .. s + a + len - 1 is set: smear the window over the run.
      const int32_t a = std::countr_zero(ink);
      const int32_t len = std::countr_one(ink >> a);
      uint64_t smeared = window >> a;
      for (int32_t span = 1; span < len;) {
        const int32_t step = span < len - span ? span : len - span;
        smeared |= smeared >> step;
        span += step;
      }
      colliding |= static_cast<uint32_t>(smeared);
      ink &= len + a >= 32 ? (a == 0 ? 0u : (1u << a) - 1u) : ~(((1u << len) - 1u) << a);
    }
  }
  return colliding;
}

bool gPlainFitTest = false;

void markAt(JTBinImage* coverage, const JTBinImage* b, int32_t col, int32_t y) {
  const int32_t words = b->uintsPerRow;
  for (int32_t r = 0; r < b->h; r++) {
    uint32_t* cov = binRow(coverage, y + r) + col;
    const uint32_t* ink = binRow(b, r);
    for (int32_t i = 0; i < words; i++) cov[i] |= ink[i];
  }
}

inline int32_t blockSizeOf(int32_t v) { return v <= 1 ? 2 : (v >= 10 ? 10 : v); }

// Whether the half-size photo under a word of gray size gw x gh at (x, y) is even enough: the
// mean lightness of overlapping blocks may spread by at most the tolerance.
bool lightnessEven(const JTIntImage* ii, int32_t x, int32_t y, int32_t gw, int32_t gh,
                   int32_t tolerance) {
  const int32_t bw = blockSizeOf(gw >> 3);
  const int32_t bh = blockSizeOf(gh >> 3);
  const int32_t b = bw > bh ? bw : bh;
  const int32_t xa = x / 2;
  const int32_t xe = xa + gw / 2;
  const int32_t ya = y / 2;
  const int32_t ye = ya + gh / 2;
  int32_t maxL = 0;
  int32_t minL = 255;
  for (int32_t ty = ya; ty < ye; ty += b) {
    const int32_t ty2 = ye - 1 < ty + b ? ye - 1 : ty + b;
    if (ty >= ty2) return true;
    for (int32_t tx = xa; tx < xe; tx += b) {
      const int32_t tx2 = xe - 1 < tx + b ? xe - 1 : tx + b;
      if (tx2 <= tx) break;
      const int32_t l = JTIntImageGetMeanLightness(ii, tx, ty, tx2, ty2);
      if (l > maxL) maxL = l;
      if (l < minL) minL = l;
      if (maxL - minL > tolerance) return false;
    }
  }
  return true;
}

// Returns false for an edge mode it does not know; the step reports that itself.
bool applyEdgeRelease(JTStamper* sr) {
  const int32_t s = sr->currSizeIndex;
  switch (sr->edgeMode) {
    case 0:
      if (s == 17) JTBinImageClrCheckerBitsFromBinImage(sr->currBinImg, sr->edgeImg, 1);
      if (s == 18) JTBinImageClrCheckerBitsFromBinImage(sr->currBinImg, sr->edgeImg, 2);
      if (s == 19) JTBinImageClrAllBitsFromBinImage(sr->currBinImg, sr->edgeImg);
      break;
    case 1:
      if (s == 18) JTBinImageClrCheckerBitsFromBinImage(sr->currBinImg, sr->edgeImg, 1);
      if (s == 19) JTBinImageClrCheckerBitsFromBinImage(sr->currBinImg, sr->edgeImg, 2);
      break;
    case 2:
      break;
    default:
      return false;
  }
  return true;
}

// Returns false when the log has just become full.
bool placeWord(JTStamper* sr, int32_t si, const JTBinImage* b, int32_t x, int32_t y, int32_t gw,
               int32_t gh) {
  if (sr->stampUseTotal < 100u * static_cast<uint32_t>(sr->numStamps)) {
    sr->stampUseTotal++;
    sr->stampUseCount[si]++;
  }
  markAt(sr->currBinImg, b, sr->currCol, y);
  const uint32_t colour =
      JTIntImageGetMeanRgb(sr->intImg, x / 2, y / 2, (x + gw) / 2 - 1, (y + gh) / 2 - 1);
  const uint64_t index = static_cast<uint64_t>(si * kSlots + sr->currSizeIndex);
  sr->log[sr->currLogIndex] =
      colour | index << 24 | static_cast<uint64_t>(x) << 40 | static_cast<uint64_t>(y) << 52;
  sr->currLogIndex++;
  return sr->currLogIndex < kLogCapacity;
}

// One word offered at the shifts of one row of the current column.
struct WordInRow {
  int32_t si;
  int32_t x0;
  int32_t gw, gh;
  int32_t start;
  bool flip;
  int32_t shiftStride;
  int32_t minShiftDistance;

  int32_t shiftAt(int32_t k) const {
    const int32_t shift = (k + start) % 32;
    return flip ? 31 - shift : shift;
  }
};

enum class RowOutcome {
  kNextWord,  // offer the next candidate in this row
  kLeftRow,   // a wide word was placed; y has moved down by 7/8 of its height
  kLogFull,   // the log has just reached its capacity
};

// After a placement: a narrow word lets the same word be tried further along the row.
RowOutcome afterPlacement(const WordInRow& w, int32_t shift, int32_t& y, int32_t& refShift) {
  if (shift + w.gw <= 30) {
    refShift = shift;
    return RowOutcome::kNextWord;
  }
  y += (7 * w.gh) / 8;
  return RowOutcome::kLeftRow;
}

// The reference: shifts in order, each tested against the coverage with its shifted copy.
RowOutcome offerWordPlain(JTStamper* sr, const WordInRow& w, int32_t& y, int32_t& refShift,
                          int32_t& lastStamp) {
  const int32_t srcW = sr->srcImg->w;
  const int32_t srcH = sr->srcImg->h;
  for (int32_t k = 0; k <= 31; k += w.shiftStride) {
    const int32_t shift = w.shiftAt(k);
    const int32_t distance = shift > refShift ? shift - refShift : refShift - shift;
    if (distance < w.minShiftDistance) continue;
    const JTBinImage* b = sr->currBinStamps[w.si * kShifts + shift];
    if (w.x0 + b->w > srcW || y + b->h > srcH) break;
    if (!fitsAt(sr->currBinImg, b, sr->currCol, y)) continue;
    const int32_t x = w.x0 + shift;
    if (w.gw > 8 && w.gh > 8 && !lightnessEven(sr->intImg, x, y, w.gw, w.gh, sr->grayDiffTolerance))
      continue;
    if (!placeWord(sr, w.si, b, x, y, w.gw, w.gh)) return RowOutcome::kLogFull;
    lastStamp = w.si;
    const RowOutcome next = afterPlacement(w, shift, y, refShift);
    if (next != RowOutcome::kNextWord) return next;
  }
  return RowOutcome::kNextWord;
}

// Bits lo to hi (0 <= lo <= hi <= 31) set.
inline uint32_t bitRange(int32_t lo, int32_t hi) { return ((2u << hi) - 1u) & ~((1u << lo) - 1u); }

// The same decisions as offerWordPlain for the sizes whose shifts are tried in plain order
// (0, S, 2S, ...) and a binary stamp one word wide, taken with bit masks indexed by shift
// instead of one branch per shift. The lowest set bit is the shift the plain loop reaches first.
RowOutcome offerWordMasked(JTStamper* sr, const WordInRow& w, const JTBinImage* bin, int32_t& y,
                           int32_t& refShift, int32_t& lastStamp) {
  // The height test does not depend on the shift: failing it ends the word's row.
  if (y + bin->h > sr->srcImg->h) return RowOutcome::kNextWord;
  uint32_t untried = 0;
  for (int32_t k = 0; k <= 31; k += w.shiftStride) untried |= 1u << k;
  // Shifted copies are bin->w + shift wide; beyond maxShift they leave the source.
  const int32_t maxShift = sr->srcImg->w - w.x0 - bin->w;
  const uint32_t tooWide = maxShift >= 31 ? 0u : maxShift < 0 ? ~0u : ~bitRange(0, maxShift);
  for (;;) {
    // Recomputed after every placement: the coverage and refShift have changed.
    const uint32_t fits = ~collidingShifts(sr->currBinImg, bin, sr->currCol, y);
    const int32_t reach = w.minShiftDistance - 1;
    const uint32_t tooClose = reach < 0 ? 0u
                                        : bitRange(refShift - reach < 0 ? 0 : refShift - reach,
                                                   refShift + reach > 31 ? 31 : refShift + reach);
    for (;;) {
      // The first shift past the distance test either ends the row (too wide) or is tried.
      const uint32_t decisive = untried & ~tooClose & (tooWide | fits);
      if (!decisive) return RowOutcome::kNextWord;
      const int32_t shift = std::countr_zero(decisive);
      untried &= ~bitRange(0, shift);
      if ((tooWide >> shift) & 1) return RowOutcome::kNextWord;
      const int32_t x = w.x0 + shift;
      if (w.gw > 8 && w.gh > 8 &&
          !lightnessEven(sr->intImg, x, y, w.gw, w.gh, sr->grayDiffTolerance))
        continue;
      if (!placeWord(sr, w.si, sr->currBinStamps[w.si * kShifts + shift], x, y, w.gw, w.gh))
        return RowOutcome::kLogFull;
      lastStamp = w.si;
      const RowOutcome next = afterPlacement(w, shift, y, refShift);
      if (next != RowOutcome::kNextWord) return next;
      break;
    }
  }
}

// The word offered as candidate c of a row: the rotation's choice, unless balancing or variety
// give the place to another one.
int32_t chooseOfferedWord(const JTStamper* sr, uint32_t rot, int32_t c, int32_t lastStamp,
                          bool randomOrder) {
  const int32_t numStamps = sr->numStamps;
  const uint32_t n = static_cast<uint32_t>(numStamps);
  int32_t si = static_cast<int32_t>((rot + static_cast<uint32_t>(c)) % n);
  // Balancing: a word used more than its share gives way to the least used one.
  if (numStamps > 1 && sr->stampUseTotal < 100u * n &&
      sr->stampUseCount[si] > sr->stampUseTotal / n) {
    uint32_t minCount = 10000;
    for (int32_t i = 0; i < numStamps; i++) {
      if (sr->stampUseCount[i] < minCount) {
        minCount = sr->stampUseCount[i];
        si = i;
      }
    }
  }
  // Variety: the same word not twice in a row.
  if (randomOrder && numStamps > 1 && si == lastStamp) si = (si + 1) % numStamps;
  return si;
}

// What every row of one pass of a step shares.
struct RowParams {
  int32_t sizeIndex;
  int32_t x0;  // the column's first pixel
  int32_t shiftStride;
  int32_t minShiftDistance;
  bool randomOrder;  // shifts from a random start, possibly mirrored (the larger sizes)
};

// The candidates of the row at y, offered in turn until one of them leaves the row.
RowOutcome offerRow(JTStamper* sr, const RowParams& row, uint32_t rot, int32_t& y,
                    int32_t& lastStamp) {
  int32_t refShift = static_cast<int32_t>(drawRandom() % 31);
  const int32_t candidates = sr->numStamps == 1 ? 1 : 2;
  for (int32_t c = 0; c < candidates; c++) {
    const int32_t si = chooseOfferedWord(sr, rot, c, lastStamp, row.randomOrder);
    const JTImage* g = sr->grayStamps[si * kSlots + row.sizeIndex];
    if (!g) continue;
    bool flip = false;
    int32_t start = 0;
    if (row.randomOrder) {
      flip = (drawRandom() & 1) != 0;
      start = static_cast<int32_t>(drawRandom() % 31);
    }
    const WordInRow offer{
        si, row.x0, g->w, g->h, start, flip, row.shiftStride, row.minShiftDistance};
    const JTBinImage* bin = sr->binStamps[si * kSlots + row.sizeIndex];
    const RowOutcome outcome = !gPlainFitTest && !row.randomOrder && bin->uintsPerRow == 1
                                   ? offerWordMasked(sr, offer, bin, y, refShift, lastStamp)
                                   : offerWordPlain(sr, offer, y, refShift, lastStamp);
    if (outcome != RowOutcome::kNextWord) return outcome;
  }
  return RowOutcome::kNextWord;
}

int32_t __compute_log_step(JTStamper* sr) {
  JTCheck(sr);
  JTCheck(sr->srcStamps[0]);
  JTCheck(sr->grayStamps[0]);
  JTCheck(sr->binStamps[0]);
  JTCheck(sr->srcImg);
  JTCheck(sr->intImg);
  JTCheck(sr->edgeImg);
  JTCheck(sr->currBinImg);
  JTCheck(sr->currSizeIndex >= 0 && sr->currSizeIndex <= JTSTAMPS_NUM_STAMP_SIZES);
  if (sr->currSizeIndex == kNumSizes) return 0;
  JTCheckText(sr->currLogIndex < kLogCapacity, "0");

  const int32_t srcW = sr->srcImg->w;
  const int32_t srcH = sr->srcImg->h;
  const int32_t numSrcImgCols = (srcW + 31) / 32;
  JTCheck(numSrcImgCols == sr->edgeImg->uintsPerRow);
  JTCheck(sr->currCol < numSrcImgCols);
  const int32_t stepsTotal = numSrcImgCols * kNumSizes;
  int32_t currStep = numSrcImgCols * sr->currSizeIndex + sr->currCol;
  JTCheck(currStep < stepsTotal);

  if (sr->currCol == 0 && sr->currSizeIndex == 0) rnd = sr->seed * 1103515245u + 12345u;

  const int32_t sizeIndex = sr->currSizeIndex;
  const SizeParams params = sizeParams(sizeIndex);
  const int32_t passes = params.passes + (sr->currCol == numSrcImgCols - 1 ? 1 : 0);

  if (sr->currCol == 0) {
    __free_curr_bin_stamps(sr);
    __create_curr_bin_stamps(sr, 1);
    if (!applyEdgeRelease(sr)) JTCheck(0);
  }

  const int32_t numStamps = sr->numStamps;
  JTCheck(numStamps > 0);
  JTCheck(sr->currBinImg->uintsPerRow == numSrcImgCols);
  uint32_t rot = drawRandom() % static_cast<uint32_t>(numStamps);
  bool logFull = false;

  for (int32_t p = 0; p < passes && !logFull; p++) {
    // Later passes may place a word at any distance from the row's reference shift.
    const RowParams row{sizeIndex, sr->currCol * 32, params.shiftStride, 4 - 4 * p,
                        sizeIndex <= 16};
    int32_t lastStamp = -1;
    for (int32_t y = 0; y < srcH && !logFull; y += params.rowStep) {
      rot++;
      logFull = offerRow(sr, row, rot, y, lastStamp) == RowOutcome::kLogFull;
    }
  }

  if (logFull) {
    // A full log ends the computation as if this were the last step of the last size.
    sr->currCol = numSrcImgCols - 1;
    sr->currSizeIndex = kNumSizes - 1;
    currStep = stepsTotal - 1;
  }
  sr->currCol++;
  if (sr->currCol == numSrcImgCols) {
    __free_curr_bin_stamps(sr);
    sr->currCol = 0;
    sr->currSizeIndex++;
  }
  JTCheck(sr->currCol <= numSrcImgCols);
  JTCheck(currStep < stepsTotal);
  return stepsTotal - 1 - currStep;
}

// ---------------------------------------------------------------------------------------------
// Background

void __redraw_bg_buf_img(JTStamper* stamper) {
  JTCheck(stamper->bgBufImg->w == stamper->srcImg->w && stamper->bgBufImg->h == stamper->srcImg->h);
  JTImageCopyPixelsStretchedToFit(stamper->bgBufImg, stamper->srcImg);
  const int32_t side =
      stamper->srcImg->w < stamper->srcImg->h ? stamper->srcImg->w : stamper->srcImg->h;
  const float half = static_cast<float>(side) * 0.5f;
  const double cube = std::pow(static_cast<double>(stamper->style.bgBlurAmount), 3.0);
  const float amount = static_cast<float>(static_cast<double>(half) * cube);
  JTImageBlurXRGB32(stamper->bgBufImg, amount, 0, 0, stamper->bgBufImg->w, stamper->bgBufImg->h);
  JTImageAdjust(stamper->bgBufImg, stamper->bgBufImg, &stamper->style.bgAdj);
}

void __fill_bg_according_to_style(JTStamper* stamper, JTImage* resultImg) {
  switch (stamper->style.bgMode) {
    case JTStamperStyleBgModeRGB:
      JTImageSetAllPixels(resultImg, static_cast<uint32_t>(stamper->style.bgRGB) & 0xFFFFFFu);
      break;
    case JTStamperStyleBgModeBlur:
      if (resultImg->w == stamper->srcImg->w * 2) {
        JTImageCopyPixelsStretchedToFit(resultImg, stamper->bgBufImg);
      } else {
        JTCheck(stamper->bgBufImg->bytesPerRow == resultImg->bytesPerRow);
        JTCheck(stamper->bgBufImg->type == JTImageTypeXRGB32 &&
                resultImg->type == JTImageTypeXRGB32);
        JTCheck(stamper->bgBufImg->w == resultImg->w && stamper->bgBufImg->h == resultImg->h);
        std::memcpy(
            resultImg->d, stamper->bgBufImg->d,
            static_cast<size_t>(resultImg->bytesPerRow) * static_cast<size_t>(resultImg->h));
      }
      break;
    default:
      JTCheck(0);
  }
}

// The checks both renderers make on the stamper (a macro, so that they name the renderer).
#define JT_CHECK_RENDERABLE(stamper) \
  do {                               \
    JTCheck(stamper);                \
    JTCheck(stamper->srcImg);        \
    JTCheck(stamper->bgBufImg);      \
    JTCheck(stamper->srcStamps[0]);  \
    JTCheck(stamper->grayStamps[0]); \
    JTCheck(stamper->binStamps[0]);  \
    JTCheck(stamper->numStamps > 0); \
  } while (0)

// A photo on which no word fits anywhere (its edges kept free in mode 2, say) leaves the log
// empty even after computing; the picture is then the background alone rather than a stop.
void computeLogIfEmpty(JTStamper* stamper) {
  if (stamper->currLogIndex == 0) JTStamperComputeLog(stamper);
}

// Draws one word in its adjusted colour, or prints the guard line when it would reach past the
// picture (a log changed by hand, or a fault), leaving the picture as it is.
void drawWordOrGuard(JTImage* img, int32_t x, int32_t y, const JTImage* stamp, uint32_t colour,
                     const JTImageAdj* adj) {
  if (x + stamp->w > img->w || y + stamp->h > img->h) {
    std::puts(kGuardLine);
    return;
  }
  JTImageDrawValue8WithRgb(img, x, y, stamp, JTImageAdjustRGB(colour, adj), 0, 0, stamp->w,
                           stamp->h);
}

struct LogEntry {
  uint32_t colour;
  int32_t sizeIndex;
  int32_t stampIndex;
  int32_t index;  // stamp * 128 + size index
  int32_t x;
  int32_t y;
};

inline LogEntry decode(uint64_t e) {
  LogEntry d;
  d.colour = static_cast<uint32_t>(e & 0xFFFFFFu);
  d.index = static_cast<int32_t>((e >> 24) & 0x3FFFu);
  d.sizeIndex = d.index & 0x7F;
  d.stampIndex = d.index >> 7;
  d.x = static_cast<int32_t>((e >> 40) & 0xFFFu);
  d.y = static_cast<int32_t>((e >> 52) & 0xFFFu);
  return d;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public operations

JTStamper* JTStamperAlloc() {
  JTStamper* sr = static_cast<JTStamper*>(std::calloc(1, sizeof(JTStamper)));
  JTCheck(sr);
  sr->grayDiffTolerance = 120;
  sr->edgeThreshold = 1200;
  JTStamperStyleSetToPreset(&sr->style, 0);
  return sr;
}

void JTStamperFree(JTStamper* sr) {
  JTCheck(sr);
  __free_curr_bin_stamps(sr);
  __free_stamps_related(sr);
  __free_srcimg_related(sr, nullptr);
  std::free(sr);
}

void JTStamperStyleSetToPreset(JTStamperStyle* style, int32_t preset) {
  if (preset < 0 || preset > 2) return;
  style->stampsPadding = 0;
  style->bgMode = JTStamperStyleBgModeRGB;
  style->bgRGB = 0x000000;
  style->bgBlurAmount = 0.0f;
  JTImageAdjSetToDefault(&style->fgAdj);
  JTImageAdjSetToDefault(&style->bgAdj);
  if (preset == 1) {
    style->bgRGB = 0xFFFFFF;
    style->fgAdj.contrast = 1.4f;
  } else if (preset == 2) {
    style->stampsPadding = 2;
    style->bgMode = JTStamperStyleBgModeBlur;
    style->bgBlurAmount = 0.5f;
  }
}

void JTStamperSetSourceImage(JTStamper* sr, JTImage* sourceImage) {
  JTCheck(sr);
  JTCheck(sourceImage);
  JTCheck(sourceImage->type == JTImageTypeXRGB32);
  // The log holds 12-bit coordinates; the edge operators need two rows and two columns.
  JTCheckText(sourceImage->w >= 2 && sourceImage->h >= 2 && sourceImage->w <= kMaxSourceSide &&
                  sourceImage->h <= kMaxSourceSide,
              "sourceImage->w >= 2 && sourceImage->h >= 2 && sourceImage->w <= 4096 && "
              "sourceImage->h <= 4096");
  __free_srcimg_related(sr, sourceImage);
  if (sourceImage != sr->srcImg) {
    sr->srcImg = JTImageRetain(sourceImage);
    JTImage* half = JTImageCreate2x2To1x1(sourceImage);
    sr->intImg = JTIntImageCreate(half, nullptr);
    JTImageRelease(half);
    sr->bgBufImg = JTImageCreate(sourceImage->w, sourceImage->h, JTImageTypeXRGB32);
    __redraw_bg_buf_img(sr);
  }
  JTImage* luminance = JTImageCreateValue32(sr->srcImg);
  sr->edgeImg = JTBinImageCreateFromEdges(luminance, sr->edgeThreshold);
  JTImageRelease(luminance);
  sr->currBinImg = JTBinImageCreate(sr->srcImg->w, sr->srcImg->h);
  if (sr->srcStamps[0]) {
    JTCheck(sr->grayStamps[0]);
    JTCheck(sr->binStamps[0]);
    JTCheck(sr->numStamps > 0);
    __start_over(sr);
  }
}

void JTStamperSetStampImages(JTStamper* sr, JTImage* const* stampImages, int32_t numStampImages) {
  JTCheck(sr);
  __free_stamps_related(sr);
  __create_src_gray_and_bin_stamps(sr, stampImages, numStampImages);
  if (sourceHeld(sr)) __start_over(sr);
}

// The stamp checks the setters make before a restart (a macro, so that they name the setter).
#define JT_CHECK_STAMPS_BEFORE_RESTART(sr) \
  do {                                     \
    JTCheck(sr->srcStamps[0] != NULL);     \
    JTCheck(sr->grayStamps[0] != NULL);    \
    JTCheck(sr->binStamps[0] != NULL);     \
  } while (0)

void JTStamperSetEdgeMode(JTStamper* sr, uint8_t edgeMode) {
  JTCheck(edgeMode == 0 || edgeMode == 1 || edgeMode == 2);
  sr->edgeMode = edgeMode;
  if (sourceHeld(sr) && stampsHeld(sr)) {
    JT_CHECK_STAMPS_BEFORE_RESTART(sr);
    __start_over(sr);
  }
}

void JTStamperSetEdgeThreshold(JTStamper* sr, int32_t edgeThreshold) {
  if (edgeThreshold == sr->edgeThreshold) return;
  sr->edgeThreshold = edgeThreshold;
  if (sourceHeld(sr)) JTStamperSetSourceImage(sr, sr->srcImg);
}

void JTStamperSetGrayDiffTolerance(JTStamper* sr, int32_t grayDiffTolerance) {
  if (grayDiffTolerance == sr->grayDiffTolerance) return;
  sr->grayDiffTolerance = grayDiffTolerance;
  if (sourceHeld(sr) && stampsHeld(sr)) __start_over(sr);
}

void JTStamperSetSeed(JTStamper* sr, uint32_t seed) {
  JTCheck(seed > 0);
  sr->seed = seed;
  if (sourceHeld(sr) && stampsHeld(sr)) {
    JT_CHECK_STAMPS_BEFORE_RESTART(sr);
    __start_over(sr);
  }
}

void JTStamperSetStyle(JTStamper* sr, JTStamperStyle newStyle) {
  JTCheck(newStyle.stampsPadding >= 0 && newStyle.stampsPadding <= 200);
  JTCheck(newStyle.bgMode == JTStamperStyleBgModeRGB ||
          newStyle.bgMode == JTStamperStyleBgModeBlur);
  JTCheck(newStyle.bgRGB >= 0 && newStyle.bgRGB <= 0xFFFFFF);
  JTCheck(newStyle.bgBlurAmount >= 0.0f && newStyle.bgBlurAmount <= 1.0f);
  const JTStamperStyle& old = sr->style;
  const bool paddingChanged = newStyle.stampsPadding != old.stampsPadding;
  const bool bgChanged =
      newStyle.bgMode == JTStamperStyleBgModeBlur &&
      (old.bgMode != JTStamperStyleBgModeBlur || newStyle.bgBlurAmount != old.bgBlurAmount ||
       newStyle.bgAdj.brightness != old.bgAdj.brightness ||
       newStyle.bgAdj.contrast != old.bgAdj.contrast ||
       newStyle.bgAdj.saturation != old.bgAdj.saturation ||
       newStyle.bgAdj.rgbBlack != old.bgAdj.rgbBlack ||
       newStyle.bgAdj.rgbWhite != old.bgAdj.rgbWhite);
  sr->style = newStyle;
  if (sourceHeld(sr)) {
    JTCheck(sr->edgeImg != NULL);
    JTCheck(sr->intImg != NULL);
    JTCheck(sr->bgBufImg != NULL);
    if (bgChanged) __redraw_bg_buf_img(sr);
  }
  if (stampsHeld(sr)) {
    JT_CHECK_STAMPS_BEFORE_RESTART(sr);
    // Rebuilding the binary stamps restarts the computation when a source is held.
    if (paddingChanged) __create_bin_stamps(sr, 1);
  }
}

void JTStamperComputeLog(JTStamper* sr) {
  JTCheck(sr);
  while (__compute_log_step(sr) != 0) {
  }
}

int32_t JTStamperUsePlainFitTestForTesting(int32_t plain) {
  const int32_t before = gPlainFitTest ? 1 : 0;
  gPlainFitTest = plain != 0;
  return before;
}

int32_t JTStamperComputeLogStep(JTStamper* sr) {
  JTCheck(sr);
  return __compute_log_step(sr);
}

void JTStamperRender(JTStamper* stamper, JTImage* resultImg) {
  JT_CHECK_RENDERABLE(stamper);
  JTCheck(resultImg);
  JTCheck(resultImg->type == JTImageTypeXRGB32);
  JTCheck(resultImg->w == stamper->srcImg->w && resultImg->h == stamper->srcImg->h);
  computeLogIfEmpty(stamper);
  __fill_bg_according_to_style(stamper, resultImg);
  JTImage* const* stamps = stamper->grayStamps;
  int32_t j = 0;
  for (uint32_t i = 0; i < stamper->currLogIndex;) {
    const LogEntry e = decode(stamper->log[i]);
    if (e.sizeIndex != j) {
      // Sizes only grow along the log; a size past the last one ends the drawing.
      if (++j >= kNumSizes) break;
      continue;
    }
    // The gray stamps are kept per slot, stamp * 128 + size index.
    const int32_t slot = e.index;
    JTCheckText(stamps[slot], "stamps[stampIndex]");
    drawWordOrGuard(resultImg, e.x, e.y, stamps[slot], e.colour, &stamper->style.fgAdj);
    i++;
  }
}

void JTStamperRenderFullRes(JTStamper* stamper, JTImage* fullResImg) {
  JT_CHECK_RENDERABLE(stamper);
  JTCheck(fullResImg);
  JTCheck(fullResImg->type == JTImageTypeXRGB32);
  JTCheckText(fullResImg->w == stamper->srcImg->w * 2 && fullResImg->h == stamper->srcImg->h * 2,
              "fullResImg->w == stamper->srcImg->w*2 && fullResImg->h == stamper->srcImg->h*2");
  computeLogIfEmpty(stamper);
  __fill_bg_according_to_style(stamper, fullResImg);

  const int32_t numStamps = stamper->numStamps;
  // Working stamps: the source stamp at first (not ours), then one resampled image per size.
  JTImage* stamps[JTSTAMPS_MAX_SRC_STAMPS] = {};
  float offX[JTSTAMPS_MAX_SRC_STAMPS] = {};
  float offY[JTSTAMPS_MAX_SRC_STAMPS] = {};
  for (int32_t k = 0; k < numStamps; k++) {
    stamps[k] = stamper->srcStamps[k];
    offX[k] = 0.0f;
    offY[k] = 0.0f;
  }
  uint32_t i = 0;
  for (int32_t j = 0; j < kNumSizes; j++) {
    const float shrink = 0.1f * powf(static_cast<float>(j) / 19.0f, 3.0f);
    for (int32_t k = 0; k < numStamps; k++) {
      const JTImage* g = stamper->grayStamps[k * kSlots + j];
      if (g) {
        const int32_t nw = static_cast<int32_t>(static_cast<float>(2 * g->w) * (1.0f - shrink));
        const int32_t nh = static_cast<int32_t>(static_cast<float>(2 * g->h) * (1.0f - shrink));
        offX[k] = static_cast<float>(2 * g->w - nw) * 0.5f;
        offY[k] = static_cast<float>(2 * g->h - nh) * 0.5f;
        JTImage* next = JTImageCreate(nw, nh, JTImageTypeValue8);
        JTImageCopyPixelsStretchedToFit(next, stamps[k]);
        if (j > 0) JTImageRelease(stamps[k]);
        stamps[k] = next;
      } else {
        if (j > 0) JTImageRelease(stamps[k]);
        stamps[k] = nullptr;
      }
    }
    for (; i < stamper->currLogIndex; i++) {
      const LogEntry e = decode(stamper->log[i]);
      if (e.sizeIndex != j) break;
      const int32_t stampIndex = e.stampIndex;
      JTCheck(stamps[stampIndex]);
      const JTImage* stamp = stamps[stampIndex];
      const int32_t x = static_cast<int32_t>(static_cast<float>(2 * e.x) + offX[stampIndex]);
      const int32_t y = static_cast<int32_t>(static_cast<float>(2 * e.y) + offY[stampIndex]);
      drawWordOrGuard(fullResImg, x, y, stamp, e.colour, &stamper->style.fgAdj);
    }
  }
  for (int32_t k = 0; k < numStamps; k++) {
    if (stamps[k] != stamper->srcStamps[k]) JTImageRelease(stamps[k]);
  }
}
