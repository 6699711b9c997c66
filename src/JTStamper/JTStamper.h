// The word-mosaic engine: prepares word stamps at twenty sizes, computes the placement log that
// says which word goes where, at which size and in which colour, and renders that log over a
// background at the source's size or at twice that size.
//
// DETERMINISM
//   Exact and reproducible: for the same source pixels, stamp images, style, edge mode, edge
//   threshold, gray-difference tolerance and seed, the placement log and both renders are the
//   same bit for bit on every run. The placement is pure integer work (packed bitmaps, integral
//   images, a 32-bit linear congruential generator seeded from `seed` at the first step), and
//   the order of the random draws is fixed. Setting the same seed again and restarting
//   reproduces the same log. The fit test of the small sizes runs on bit masks over all shifts
//   at once; it takes exactly the decisions of the plain test, which the tests compare
//   (JTStamperUsePlainFitTestForTesting).
//   Not exact across C libraries: the stamp sizes (powf with exponent 2.2), the full-resolution
//   shrink (powf, cube) and the background blur amount (pow, cube) go through the C library's
//   power functions. A library whose result differs in the last bit can change a stamp size by
//   one pixel where the product falls on an integer boundary, and with it the log.
//   Not thread-safe: the random state is one variable for the whole process, so two stampers
//   must never compute at the same time. A stamper is used by one thread at a time.
//
// OWNERSHIP
//   The stamper takes one reference on the source image and releases it when the source is
//   replaced or the stamper is freed. Every other image it points to is its own. Word images
//   given to JTStamperSetStampImages are only read (one without ink counts as a block of ink
//   but is not changed); the caller may release them afterwards.
//
// A failed precondition stops the program with function, file, line and condition text.
#pragma once

#include <cstdint>

#include "JTCore/JTBinImage.h"
#include "JTCore/JTImage.h"
#include "JTCore/JTImageAdjust.h"
#include "JTCore/JTIntImage.h"

// Capacity of the source stamp tables; stamp indices run below it.
inline constexpr int32_t JTSTAMPS_MAX_SRC_STAMPS = 128;
// Stamp sizes: index 0 is the largest, 19 the smallest.
inline constexpr int32_t JTSTAMPS_NUM_STAMP_SIZES = 20;
// Entries of the placement log; the computation ends when it is full.
inline constexpr uint32_t JTSTAMPS_MAX_LOG_ENTRIES = 50000;
// Slots per stamp in the gray and binary tables (index stamp * 128 + size index).
inline constexpr int32_t JTSTAMPS_SIZE_SLOTS = 128;
// Horizontal shifts per stamp in the shifted-copy table (index stamp * 32 + shift).
inline constexpr int32_t JTSTAMPS_NUM_SHIFTS = 32;
// The smallest width and height of a word image once cut to its ink with a border of 2 on each
// side (JTImageCreateAutoCropped(img, 0, 2)); a smaller one stops JTStamperSetStampImages.
inline constexpr int32_t JTSTAMPS_MIN_CROPPED_STAMP_SIDE = 17;
// The border kept around the ink when a word image is cut.
inline constexpr int32_t JTSTAMPS_CROP_BORDER = 2;

enum : int32_t {
  JTStamperStyleBgModeRGB = 0,   // solid colour behind the words
  JTStamperStyleBgModeBlur = 1,  // blurred, adjusted photo behind the words
};

// Held by value and stored byte for byte in presets: 14 fields of 4 bytes, no padding.
struct JTStamperStyle {
  int32_t stampsPadding;  // free pixels right of and below each word's ink, 0 to 100
  int32_t bgMode;         // JTStamperStyleBgModeRGB or JTStamperStyleBgModeBlur
  int32_t bgRGB;          // solid background colour, 0x00RRGGBB
  float bgBlurAmount;     // 0.0 to 1.0
  JTImageAdj fgAdj;       // applied to each word's colour when rendering
  JTImageAdj bgAdj;       // applied to the blurred photo background
};
static_assert(sizeof(JTStamperStyle) == 56, "JTStamperStyle is stored byte for byte");

// Placement log entry: colour | (stamp * 128 + size index) << 24 | x << 40 | y << 52.
//   bits  0-23 mean colour of the source under the word (0xRRGGBB, before adjustment)
//   bits 24-30 size index, bits 31-37 stamp index, bits 38-39 zero
//   bits 40-51 x, bits 52-63 y of the word's top-left corner in source pixels

// One fixed-size heap block; all tables live inside it, only images are allocated.
struct JTStamper {
  uint32_t stampUseTotal;                           // placements counted for balancing
  uint32_t stampUseCount[JTSTAMPS_MAX_SRC_STAMPS];  // per source stamp
  uint64_t log[JTSTAMPS_MAX_LOG_ENTRIES];           // entries 0 to currLogIndex - 1
  uint32_t currLogIndex;                            // valid log entries
  int32_t currSizeIndex;                            // next step's size; 20 = complete
  int32_t currCol;                                  // next step's 32-pixel column
  JTBinImage* currBinStamps[JTSTAMPS_MAX_SRC_STAMPS * JTSTAMPS_NUM_SHIFTS];  // shifted copies
  JTBinImage* currBinImg;  // coverage at source size: set = no further word may cover it
  JTImage* srcImg;         // XRGB32 source, at most 4096 x 4096; one reference held
  JTIntImage* intImg;      // integral image of the half-size source
  JTBinImage* edgeImg;     // edge mask at source size
  JTImage* bgBufImg;       // source blurred and adjusted as the style says, XRGB32
  int32_t numStamps;       // 0 to 128
  JTImage* srcStamps[JTSTAMPS_MAX_SRC_STAMPS];  // cropped word stamps, Value8, largest first
  JTImage* grayStamps[JTSTAMPS_MAX_SRC_STAMPS * JTSTAMPS_SIZE_SLOTS];    // Value8, per size
  JTBinImage* binStamps[JTSTAMPS_MAX_SRC_STAMPS * JTSTAMPS_SIZE_SLOTS];  // ink plus padding
  int32_t grayDiffTolerance;  // largest spread of mean lightness under a word; 120 at first
  int32_t edgeThreshold;      // edge strength of the edge mask, 0 to 65535; 1200 at first
  uint32_t seed;              // seed of the next computation; never 0 once set
  uint8_t edgeMode;           // 0, 1 or 2: at which sizes edge pixels are freed
  JTStamperStyle style;
};

// A cleared stamper with tolerance 120, edge threshold 1200 and style preset 0.
JTStamper* JTStamperAlloc();
// Releases everything the stamper holds, then the record.
void JTStamperFree(JTStamper* sr);

// Presets 0 (black), 1 (white, word contrast 1.4) and 2 (padding 2, blur 0.5); any other
// number leaves the record unchanged.
void JTStamperStyleSetToPreset(JTStamperStyle* style, int32_t preset);

// Takes an XRGB32 source photo (at most 4096 x 4096). Another image rebuilds the integral
// image, the background buffer, the edge mask and the coverage; the held image rebuilds only
// the edge mask and the coverage. Restarts when stamps are held.
void JTStamperSetSourceImage(JTStamper* sr, JTImage* sourceImage);
// Replaces all stamps by the given Value8 word images (1 to 128; 0 background, 255 ink).
// Restarts when a source is held.
void JTStamperSetStampImages(JTStamper* sr, JTImage* const* stampImages, int32_t numStampImages);
// 0, 1 or 2; always restarts when a source and stamps are held.
void JTStamperSetEdgeMode(JTStamper* sr, uint8_t edgeMode);
void JTStamperSetEdgeThreshold(JTStamper* sr, int32_t edgeThreshold);
void JTStamperSetGrayDiffTolerance(JTStamper* sr, int32_t grayDiffTolerance);
// seed must not be 0.
void JTStamperSetSeed(JTStamper* sr, uint32_t seed);
// Rebuilds the binary stamps (and restarts) only when the padding changes; redraws the
// background buffer only when a blur-mode setting changes. Other changes only re-render.
void JTStamperSetStyle(JTStamper* sr, JTStamperStyle newStyle);

// Computes the whole placement log; afterwards currSizeIndex is 20.
void JTStamperComputeLog(JTStamper* sr);
// One computation step (one 32-pixel column at one size); returns the number of steps still
// to do, 0 when the log is complete. For callers that want to report progress.
int32_t JTStamperComputeLogStep(JTStamper* sr);

// For tests and benchmarks only: 1 selects the reference fit test (one AND per word, row and
// shift) instead of the collision masks used for one-word binary stamps, 0 the masks again;
// both give the very same log. Returns the previous choice.
int32_t JTStamperUsePlainFitTestForTesting(int32_t plain);

// Draws the log into an XRGB32 image of the source's size, computing it first when empty. When
// no word fits anywhere the picture is the background alone.
void JTStamperRender(JTStamper* stamper, JTImage* resultImg);
// The same into an XRGB32 image of exactly twice the source's width and height.
void JTStamperRenderFullRes(JTStamper* stamper, JTImage* fullResImg);
