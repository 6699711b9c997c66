// The setters: what each one rebuilds, what it keeps and when it restarts the computation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "JTStamper/JTStamper.h"
#include "StamperTestUtil.h"
#include "support/TestPhoto.h"

namespace {

using namespace vxtest;

// The states a marked object can be found in after a setter. Redrawn means the same buffer with
// new pixels and is told apart only for the background; the other objects count as rebuilt whether
// they were replaced or written over.
enum Fate { kKept, kRedrawn, kRebuilt };
const char* fateName(Fate f) { return f == kKept ? "kept" : f == kRedrawn ? "redrawn" : "rebuilt"; }

// Compares pixel by pixel. Pixel x sits in word x / 32 at bit x % 32, lowest bit first, so x = 37
// is bit 5 of word 1. The mask is row-major without row padding, and its bytes must be exactly 0
// or 1 because each is compared with a single bit.
bool edgeBitsEqual(const JTBinImage* a, const std::vector<uint8_t>& mask) {
  for (int y = 0; y < a->h; y++)
    for (int x = 0; x < a->w; x++)
      if (((a->d[y * a->uintsPerRow + x / 32] >> (x % 32)) & 1) != mask[y * a->w + x]) return false;
  return true;
}

// Compares whole words, so bits past the last column count as well, unlike in edgeBitsEqual.
bool binEqual(const JTBinImage* a, const JTBinImage* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int i = 0; i < a->h * a->uintsPerRow; i++)
    if (a->d[i] != b->d[i]) return false;
  return true;
}

// Marks placed on everything a setter may keep or throw away, read back after the call.
struct Marks {
  JTStamper* sr;
  // An extra reference keeps the old image alive after the setter. Once the stamper drops its own,
  // the counter reads 1, which is how bgFate and grayFate notice a replacement.
  JTImage* bg;
  JTImage* gray;
  // The words the sentinels overwrite, kept so that the test can put them back.
  uint32_t intValue, binValue;
  static constexpr uint32_t kSentinel = 0xDEADBEEFu;

  // Writes into the stamper's live data, so both inputs must be set beforehand: the background,
  // table, edge mask and the first gray and binary stamps all have to exist.
  explicit Marks(JTStamper* s) : sr(s) {
    bg = JTImageRetain(sr->bgBufImg);
    gray = JTImageRetain(sr->grayStamps[0]);
    JTImageRow32(bg, 0)[0] = 0x12345678u;  // any redraw sets the top byte to 0xFF
    intValue = sr->intImg->dl[0];
    sr->intImg->dl[0] = kSentinel;
    binValue = sr->binStamps[0]->d[0];
    sr->binStamps[0]->d[0] = kSentinel;
    // A bit beyond the last pixel of row 0 (the source is not a multiple of 32 wide).
    sr->edgeImg->d[sr->edgeImg->uintsPerRow - 1] |= 1u << 31;
  }
  // The counter has to be looked at first: an image the stamper has dropped still holds the marked
  // pixel and would otherwise pass as kept.
  Fate bgFate() const {
    if (bg->retainCounter == 1) return kRebuilt;
    return JTImageRow32(bg, 0)[0] == 0x12345678u ? kKept : kRedrawn;
  }
  // Reads through the stamper and not through a saved pointer, so a new table and an old one
  // filled again both show as rebuilt.
  Fate intFate() const { return sr->intImg->dl[0] == kSentinel ? kKept : kRebuilt; }
  Fate edgeFate() const {
    return (sr->edgeImg->d[sr->edgeImg->uintsPerRow - 1] >> 31) ? kKept : kRebuilt;
  }
  // Sees only a replaced image; new pixels written into the same gray stamp would still read as
  // kept.
  Fate grayFate() const { return gray->retainCounter == 1 ? kRebuilt : kKept; }
  Fate binFate() const { return sr->binStamps[0]->d[0] == kSentinel ? kKept : kRebuilt; }
  // Gives back the references only. The sentinels stay where they are unless the test has restored
  // them.
  ~Marks() {
    JTImageRelease(bg);
    JTImageRelease(gray);
  }
};

// One row of the table: a call and what must be left of the stamper's data afterwards. Each call
// gets the same arguments, so every row fits one signature and ignores what it doesn't need.
struct SetterCase {
  const char* name;
  std::function<void(JTStamper*, JTImage* otherSource, ImageList& otherWords)> op;
  // Stays false when the held source is set again, since neither the pointer nor the reference
  // count may change then.
  bool sourceReplaced;
  Fate intImg, bgBuf, edges, gray, bin;
  // True when the log, size and column positions must return to 0; false when the finished log
  // must survive.
  bool restart;
};

// Changes a copy, so the stamper sees the new values only through JTStamperSetStyle and can
// compare them with the style it still holds.
JTStamperStyle styleWith(const JTStamper* sr, const std::function<void(JTStamperStyle&)>& change) {
  JTStamperStyle s = sr->style;
  change(s);
  return s;
}

// The calls of the table below, each given the stamper, another source and other words.
void otherSource(JTStamper* sr, JTImage* other, ImageList&) { JTStamperSetSourceImage(sr, other); }
// Passes the image the stamper already owns a reference to. The edges are rebuilt all the same,
// but the reference count must stay at 2.
void heldSource(JTStamper* sr, JTImage*, ImageList&) { JTStamperSetSourceImage(sr, sr->srcImg); }
void newThreshold(JTStamper* sr, JTImage*, ImageList&) { JTStamperSetEdgeThreshold(sr, 1500); }
void sameThreshold(JTStamper* sr, JTImage*, ImageList&) {
  JTStamperSetEdgeThreshold(sr, sr->edgeThreshold);
}
void otherWords(JTStamper* sr, JTImage*, ImageList& words) {
  JTStamperSetStampImages(sr, words.data(), words.size());
}
// Restarts although nothing changes, as does the same seed, whereas an unchanged threshold or
// tolerance leaves the log alone.
void sameEdgeMode(JTStamper* sr, JTImage*, ImageList&) { JTStamperSetEdgeMode(sr, sr->edgeMode); }
void sameSeed(JTStamper* sr, JTImage*, ImageList&) { JTStamperSetSeed(sr, sr->seed); }
void newTolerance(JTStamper* sr, JTImage*, ImageList&) { JTStamperSetGrayDiffTolerance(sr, 60); }
void sameTolerance(JTStamper* sr, JTImage*, ImageList&) {
  JTStamperSetGrayDiffTolerance(sr, sr->grayDiffTolerance);
}
// Turns a style change into a call with the table's signature. The change is a template argument,
// so each instance is a plain function that needs no capture.
template <void (*Change)(JTStamperStyle&)>
void style(JTStamper* sr, JTImage*, ImageList&) {
  JTStamperSetStyle(sr, styleWith(sr, Change));
}
// Takes the padding from 1 to 2. Padding widens the binary stamps but not the gray ones, so only
// the binary stamps are rebuilt.
void morePadding(JTStamperStyle& s) { s.stampsPadding += 1; }
// Changes both in one call, to show that the restart for the padding doesn't swallow the redraw of
// the background.
void morePaddingAndBlur(JTStamperStyle& s) {
  s.stampsPadding += 1;
  s.bgMode = JTStamperStyleBgModeBlur;
}
void blurBackground(JTStamperStyle& s) { s.bgMode = JTStamperStyleBgModeBlur; }
void colourAndContrast(JTStamperStyle& s) {
  s.bgRGB = 0x00FF00;
  s.fgAdj.contrast = 2.0f;
}
// Leaves bgMode alone. These two values matter only to a blurred background, so the row expects no
// redraw.
void solidModeAdjustment(JTStamperStyle& s) {
  s.bgAdj.saturation = 0.0f;
  s.bgBlurAmount = 0.7f;
}

// clang-format off
const SetterCase kSetterCases[] = {
    // name                                     op                          source  intImg    bgBuf     edges     gray      bin       restart
    {"another source",                          otherSource,                true,   kRebuilt, kRebuilt, kRebuilt, kKept,    kKept,    true},
    {"the held source",                         heldSource,                 false,  kKept,    kKept,    kRebuilt, kKept,    kKept,    true},
    {"new edge threshold",                      newThreshold,               false,  kKept,    kKept,    kRebuilt, kKept,    kKept,    true},
    {"same edge threshold",                     sameThreshold,              false,  kKept,    kKept,    kKept,    kKept,    kKept,    false},
    {"new stamp images",                        otherWords,                 false,  kKept,    kKept,    kKept,    kRebuilt, kRebuilt, true},
    {"padding",                                 style<morePadding>,         false,  kKept,    kKept,    kKept,    kKept,    kRebuilt, true},
    {"padding and blur background",             style<morePaddingAndBlur>,  false,  kKept,    kRedrawn, kKept,    kKept,    kRebuilt, true},
    {"switch to blur background",               style<blurBackground>,      false,  kKept,    kRedrawn, kKept,    kKept,    kKept,    false},
    {"background colour and word adjustment",   style<colourAndContrast>,   false,  kKept,    kKept,    kKept,    kKept,    kKept,    false},
    {"background adjustment in solid mode",     style<solidModeAdjustment>, false,  kKept,    kKept,    kKept,    kKept,    kKept,    false},
    {"same edge mode",                          sameEdgeMode,               false,  kKept,    kKept,    kKept,    kKept,    kKept,    true},
    {"same seed",                               sameSeed,                   false,  kKept,    kKept,    kKept,    kKept,    kKept,    true},
    {"new tolerance",                           newTolerance,               false,  kKept,    kKept,    kKept,    kKept,    kKept,    true},
    {"same tolerance",                          sameTolerance,              false,  kKept,    kKept,    kKept,    kKept,    kKept,    false},
};
// clang-format on

TEST(JTStamperSetters, WhatEachSetterRebuildsAndWhenItRestarts) {
  // Both sources have the same size, so the row for another source shows that buffers are rebuilt
  // even when the old ones would fit. The width must not be a multiple of 32, or Marks would hit a
  // real pixel.
  ImagePtr source(photoScaledTo("path.jpg", 200, 150));
  ImagePtr other(photoScaledTo("kite.jpg", 200, 150));
  ImageList otherWords = makeWords(2, 7);
  for (const SetterCase& c : kSetterCases) {
    SCOPED_TRACE(c.name);
    // A fresh stamper for each row keeps the effects of one setter out of the next row.
    StamperInputs in;
    in.source = source.get();
    in.words = makeWords(3, 8);
    in.padding = 1;
    in.edgeMode = 0;
    StamperPtr sr = makeStamper(in);
    // Runs the computation to its end, leaving a filled log and size index 20, so that a restart
    // is visible as a return to 0.
    JTStamperComputeLog(sr.get());
    const uint32_t count = sr->currLogIndex;
    ASSERT_GT(count, 0u);
    // One reference belongs to the test's own pointer and one to the stamper.
    ASSERT_EQ(source->retainCounter, 2);
    {
      Marks marks(sr.get());
      c.op(sr.get(), other.get(), otherWords);
      EXPECT_EQ(source->retainCounter, c.sourceReplaced ? 1 : 2);
      EXPECT_EQ(sr->srcImg, c.sourceReplaced ? other.get() : source.get());
      EXPECT_STREQ(fateName(marks.intFate()), fateName(c.intImg));
      EXPECT_STREQ(fateName(marks.bgFate()), fateName(c.bgBuf));
      EXPECT_STREQ(fateName(marks.edgeFate()), fateName(c.edges));
      EXPECT_STREQ(fateName(marks.grayFate()), fateName(c.gray));
      EXPECT_STREQ(fateName(marks.binFate()), fateName(c.bin));
      if (c.restart) {
        EXPECT_EQ(sr->currLogIndex, 0u);
        EXPECT_EQ(sr->currSizeIndex, 0);
        EXPECT_EQ(sr->currCol, 0);
        // The restart starts the coverage from the edge mask.
        JTBinImage* expected = JTBinImageCreate(sr->edgeImg->w, sr->edgeImg->h);
        // Takes over the bit set by Marks too when the edges were kept, so the word-by-word
        // comparison still holds.
        JTBinImageSetAllBitsFromBinImage(expected, sr->edgeImg);
        EXPECT_TRUE(binEqual(sr->currBinImg, expected));
        JTBinImageRelease(expected);
      } else {
        EXPECT_EQ(sr->currLogIndex, count);
        EXPECT_EQ(sr->currSizeIndex, 20);
      }
      // Only a kept object still carries the sentinel. It must go before rendering, because the
      // table and the stamp are real input to the computation; writing the old value into a
      // rebuilt object would damage it instead.
      if (marks.intFate() == kKept) sr->intImg->dl[0] = marks.intValue;
      if (marks.binFate() == kKept) sr->binStamps[0]->d[0] = marks.binValue;
    }
    // Whatever happened, the stamper still computes and renders a sound placement.
    ImagePtr result(JTImageCreate(200, 150, JTImageTypeXRGB32));
    // After a restart the log is empty and nothing here calls JTStamperComputeLog, so rendering
    // has to fill it by itself.
    JTStamperRender(sr.get(), result.get());
    EXPECT_GT(sr->currLogIndex, 0u);
  }
  // Every stamper of the loop is gone by now, so a count above 1 would mean a leaked reference.
  EXPECT_EQ(source->retainCounter, 1);
  EXPECT_EQ(other->retainCounter, 1);
}

TEST(JTStamperSetters, OnlyBothInputsTogetherStartAComputation) {
  ImagePtr source(photoScaledTo("path.jpg", 200, 150));
  ImageList words = makeWords(2, 8);
  // The first half never sets a threshold, so comparing with the mask for 1200 also pins the
  // default.
  const std::vector<uint8_t> edges = naiveEdgeMask(source.get(), 1200);

  // Source first: no restart, the coverage stays clear; stamps then restart.
  StamperPtr sr(JTStamperAlloc());
  JTStamperSetSeed(sr.get(), 5);
  JTStamperSetSourceImage(sr.get(), source.get());
  EXPECT_EQ(source->retainCounter, 2);
  EXPECT_EQ(JTBinImageHasNoSetBit(sr->currBinImg), 1);
  JTStamperSetGrayDiffTolerance(sr.get(), 77);  // stored, nothing restarted
  EXPECT_EQ(sr->grayDiffTolerance, 77);
  EXPECT_EQ(JTBinImageHasNoSetBit(sr->currBinImg), 1);
  // With both inputs present this call would restart; with the source alone it may only store the
  // mode.
  JTStamperSetEdgeMode(sr.get(), 2);
  EXPECT_EQ(sr->edgeMode, 2);
  EXPECT_EQ(JTBinImageHasNoSetBit(sr->currBinImg), 1);
  JTStamperSetStampImages(sr.get(), words.data(), 2);
  // Coverage equal to the edge mask is the sign that a computation has started.
  EXPECT_TRUE(edgeBitsEqual(sr->currBinImg, edges));
  JTStamperComputeLog(sr.get());
  EXPECT_GT(sr->currLogIndex, 0u);
  sr.reset();
  EXPECT_EQ(source->retainCounter, 1);  // the stamper's reference is gone

  // Stamps first, with a threshold that waits for the source.
  sr.reset(JTStamperAlloc());
  JTStamperSetSeed(sr.get(), 5);
  JTStamperSetStampImages(sr.get(), words.data(), 2);
  JTStamperSetEdgeThreshold(sr.get(), 3000);
  EXPECT_EQ(sr->edgeThreshold, 3000);
  EXPECT_EQ(sr->edgeImg, nullptr);
  EXPECT_EQ(sr->currLogIndex, 0u);
  JTStamperSetSourceImage(sr.get(), source.get());
  // The threshold stored earlier must be applied when the source arrives. As the stamps are
  // already there, the same call also starts the coverage.
  EXPECT_TRUE(edgeBitsEqual(sr->edgeImg, naiveEdgeMask(source.get(), 3000)));
  EXPECT_TRUE(edgeBitsEqual(sr->currBinImg, naiveEdgeMask(source.get(), 3000)));
  sr.reset();
  EXPECT_EQ(source->retainCounter, 1);
}

// Each EXPECT_DEATH runs its statement in a child process, so the stamper in the test itself is
// untouched by the failing calls and can be used again.
TEST(JTStamperSettersDeathTest, Checks) {
  ImagePtr source(photoScaledTo("kite.jpg", 64, 48));
  StamperInputs in;
  in.source = source.get();
  in.words = makeWords(1, 4);
  StamperPtr sr = makeStamper(in);

  EXPECT_DEATH(JTStamperSetSeed(sr.get(), 0),
               "JTStamperSetSeed \\(JTStamper/JTStamper:[0-9]+\\): " + checkPattern("seed > 0"));
  EXPECT_DEATH(JTStamperSetEdgeMode(sr.get(), 3),
               checkPattern("edgeMode == 0 || edgeMode == 1 || edgeMode == 2"));

  // clang-format off
  struct StyleCase {
    std::function<void(JTStamperStyle&)> change;
    // The condition as the check prints it. The values lie just outside the limits, such as 201
    // for a maximum of 200; NaN is refused because it fails both comparisons.
    const char* text;
  } styleCases[] = {
      {[](JTStamperStyle& s) { s.stampsPadding = 201; },                    "newStyle.stampsPadding >= 0 && newStyle.stampsPadding <= 200"},
      {[](JTStamperStyle& s) { s.stampsPadding = -1; },                     "newStyle.stampsPadding >= 0 && newStyle.stampsPadding <= 200"},
      {[](JTStamperStyle& s) { s.bgMode = 2; },                             "newStyle.bgMode == JTStamperStyleBgModeRGB || newStyle.bgMode == JTStamperStyleBgModeBlur"},
      {[](JTStamperStyle& s) { s.bgRGB = 0x1000000; },                      "newStyle.bgRGB >= 0 && newStyle.bgRGB <= 0xFFFFFF"},
      {[](JTStamperStyle& s) { s.bgRGB = -1; },                             "newStyle.bgRGB >= 0 && newStyle.bgRGB <= 0xFFFFFF"},
      {[](JTStamperStyle& s) { s.bgBlurAmount = std::nextafter(1.0f, 2.0f); }, "newStyle.bgBlurAmount >= 0.0f && newStyle.bgBlurAmount <= 1.0f"},
      {[](JTStamperStyle& s) { s.bgBlurAmount = -0.0001f; },                "newStyle.bgBlurAmount >= 0.0f && newStyle.bgBlurAmount <= 1.0f"},
      {[](JTStamperStyle& s) { s.bgBlurAmount = std::numeric_limits<float>::quiet_NaN(); }, "newStyle.bgBlurAmount >= 0.0f && newStyle.bgBlurAmount <= 1.0f"},
  };
  // clang-format on
  for (const StyleCase& c : styleCases)
    EXPECT_DEATH(JTStamperSetStyle(sr.get(), styleWith(sr.get(), c.change)), checkPattern(c.text))
        << c.text;
  // The upper limits themselves are valid. This runs in the test process, so a check that wrongly
  // fired would end the whole run.
  JTStamperSetStyle(sr.get(), styleWith(sr.get(), [](JTStamperStyle& s) {
                      s.bgBlurAmount = 1.0f;
                      s.bgMode = JTStamperStyleBgModeBlur;
                      s.bgRGB = 0xFFFFFF;
                    }));
  EXPECT_EQ(sr->style.bgBlurAmount, 1.0f);

  EXPECT_DEATH(JTStamperSetSourceImage(sr.get(), nullptr), checkPattern("sourceImage"));
  // Has a valid size, so only the check of the type can stop it.
  ImagePtr gray(JTImageCreate(64, 48, JTImageTypeValue8));
  EXPECT_DEATH(JTStamperSetSourceImage(sr.get(), gray.get()),
               checkPattern("sourceImage->type == JTImageTypeXRGB32"));
  // The log holds 12-bit coordinates, so a source may be at most 4096 pixels on a side.
  ImagePtr huge(JTImageCreate(4097, 2, JTImageTypeXRGB32));
  // The height of 2 is the smallest allowed, which leaves the width as the only reason to fail.
  EXPECT_DEATH(JTStamperSetSourceImage(sr.get(), huge.get()),
               checkPattern("sourceImage->w >= 2 && sourceImage->h >= 2 && "
                            "sourceImage->w <= 4096 && sourceImage->h <= 4096"));
  EXPECT_DEATH(JTStamperFree(nullptr), checkPattern("sr"));
  EXPECT_DEATH(JTStamperComputeLog(nullptr), checkPattern("sr"));
  StamperPtr sourceOnly(JTStamperAlloc());
  JTStamperSetSourceImage(sourceOnly.get(), source.get());
  EXPECT_DEATH(JTStamperComputeLog(sourceOnly.get()), checkPattern("sr->srcStamps[0]"));
  // An edge mode written into the record by hand stops the step that releases the edges.
  sr->edgeMode = 3;
  EXPECT_DEATH(JTStamperComputeLog(sr.get()),
               "__compute_log_step \\(JTStamper/JTStamper:[0-9]+\\): " + checkPattern("0"));
  // The invalid mode was written in the test process, not in the child, so a valid one is put back
  // before the stamper is destroyed.
  sr->edgeMode = 0;
}

}  // namespace
