// The placement log: entry format, step structure, the random draws, and the properties every
// correct placement has, checked on real photos.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

#include "JTStamper/JTStamper.h"
#include "StamperTestUtil.h"
#include "support/TestPhoto.h"

namespace {

using namespace vxtest;

ImagePtr uniformSource(int w, int h, uint32_t pixel = 0x808080) {
  ImagePtr img(JTImageCreate(w, h, JTImageTypeXRGB32));
  JTImageSetAllPixels(img.get(), pixel);
  return img;
}

TEST(JTStamperLog, EntryFormat) {
  const uint64_t sample = 0x0C80640185123456ull;  // stamp 3, size 5, x 100, y 200
  const Entry e = decodeEntry(sample);
  EXPECT_EQ(e.colour, 0x123456u);
  EXPECT_EQ(e.stamp, 3);
  EXPECT_EQ(e.size, 5);
  EXPECT_EQ(e.x, 100);
  EXPECT_EQ(e.y, 200);
  EXPECT_EQ(e.spare, 0u);
  EXPECT_EQ(encodeEntry(0x123456, 3, 5, 100, 200), sample);
  EXPECT_EQ((sample >> 24) & 0x3FFF, 3u * 128 + 5);
}

TEST(JTStamperLog, StepsCountColumnsTimesSizes) {
  // 33 pixels wide: two columns, 40 steps, each call returns the steps still to do.
  ImagePtr src(uniformSource(33, 40));
  StamperInputs in;
  in.source = src.get();
  in.words = makeWords(2, 3);
  StamperPtr sr = makeStamper(in);
  for (int expected = 39; expected >= 0; expected--) {
    const int col = sr->currCol, size = sr->currSizeIndex;
    EXPECT_EQ(col, (39 - expected) % 2);
    EXPECT_EQ(size, (39 - expected) / 2);
    ASSERT_EQ(JTStamperComputeLogStep(sr.get()), expected);
  }
  EXPECT_EQ(sr->currSizeIndex, 20);
  EXPECT_EQ(sr->currCol, 0);
  const uint32_t words = sr->currLogIndex;
  EXPECT_GT(words, 0u);
  EXPECT_EQ(JTStamperComputeLogStep(sr.get()), 0);
  EXPECT_EQ(sr->currLogIndex, words);
  // The shifted copies of the last size are gone.
  for (JTBinImage* b : sr->currBinStamps) ASSERT_EQ(b, nullptr);
}

// The first row of column 0 on an even, edge-free source, re-derived from the generator:
// rot, then per row refShift, then per offered word flip and start; shifts 0, 13, 26 from
// start (mirrored when flipped), none closer than 4 to refShift; a narrow word lets the scan
// go on in the same row with refShift at the placed shift.
TEST(JTStamperLog, FirstRowFollowsTheRandomDraws) {
  EXPECT_EQ(Lcg(1).state, 1103527590u);  // the first state of seed 1
  ImagePtr src(uniformSource(400, 100));
  const ImageList block = {drawBlock(16, 18, 3)};  // cropped 20 x 22, base gray stamp 10 x 11
  const uint32_t seeds[] = {1, 2, 3, 1000, 0xDEADBEEFu, 4242, 77777};
  int rowsWithSeveralWords = 0;
  for (uint32_t seed : seeds) {
    for (int padding : {0, 3}) {
      StamperInputs in;
      in.source = src.get();
      in.words = block;
      in.seed = seed;
      in.padding = padding;
      StamperPtr sr = makeStamper(in);
      JTStamperComputeLog(sr.get());
      const int gw = sr->grayStamps[0]->w;
      ASSERT_EQ(gw, 10);
      const int binW = gw + padding;

      Lcg rnd(seed);
      rnd.draw();  // rot: one stamp, so always 0
      int refShift = static_cast<int>(rnd.draw() % 31);
      const bool flip = rnd.draw() & 1;
      const int start = static_cast<int>(rnd.draw() % 31);
      std::vector<int> placed;
      for (int k = 0; k <= 31; k += 13) {
        int shift = (k + start) % 32;
        if (flip) shift = 31 - shift;
        if (std::abs(shift - refShift) < 4) continue;
        bool overlaps = false;
        for (int p : placed) overlaps |= shift < p + binW && p < shift + binW;
        if (overlaps) continue;
        placed.push_back(shift);
        if (shift + gw > 30) break;
        refShift = shift;
      }
      ASSERT_FALSE(placed.empty());
      rowsWithSeveralWords += placed.size() > 1;
      for (size_t i = 0; i < placed.size(); i++) {
        const Entry e = decodeEntry(sr->log[i]);
        EXPECT_EQ(e.stamp, 0);
        EXPECT_EQ(e.size, 0);
        EXPECT_EQ(e.y, 0) << "seed " << seed << " padding " << padding << " word " << i;
        EXPECT_EQ(e.x, placed[i]) << "seed " << seed << " padding " << padding << " word " << i;
      }
      const Entry next = decodeEntry(sr->log[placed.size()]);
      EXPECT_TRUE(next.y > 0 || next.x >= 32) << "seed " << seed << " padding " << padding;
    }
  }
  EXPECT_GT(rowsWithSeveralWords, 0);  // the narrow-word rule was exercised
}

// With two stamps the first word offered is (rot + 1) mod 2, rot being the first draw.
TEST(JTStamperLog, FirstWordComesFromTheRotation) {
  ImagePtr src(uniformSource(400, 120));
  ImageList words = {drawBlock(16, 18, 3), drawBlock(40, 18, 3)};
  std::set<int> firstStamps;
  for (uint32_t seed = 1; seed <= 12; seed++) {
    StamperInputs in;
    in.source = src.get();
    in.words = words;
    in.seed = seed;
    StamperPtr sr = makeStamper(in);
    JTStamperComputeLog(sr.get());
    Lcg rnd(seed);
    const uint32_t rot = rnd.draw() % 2;
    const int refShift = static_cast<int>(rnd.draw() % 31);
    const int si = static_cast<int>((rot + 1) % 2);
    const bool flip = rnd.draw() & 1;
    const int start = static_cast<int>(rnd.draw() % 31);
    int shift = -1;
    for (int k = 0; k <= 31 && shift < 0; k += 13) {
      int s = (k + start) % 32;
      if (flip) s = 31 - s;
      if (std::abs(s - refShift) >= 4) shift = s;
    }
    const Entry e = decodeEntry(sr->log[0]);
    EXPECT_EQ(e.stamp, si) << "seed " << seed;
    EXPECT_EQ(e.x, shift) << "seed " << seed;
    EXPECT_EQ(e.y, 0) << "seed " << seed;
    firstStamps.insert(e.stamp);
  }
  EXPECT_EQ(firstStamps.size(), 2u);
}

struct Scenario {
  const char* photo;
  int w, h;
  uint32_t seed;
  uint8_t edgeMode;
  int padding;
  int numWords;
  int unit;
  int tolerance;
};

// clang-format off
const Scenario kScenarios[] = {
    {"kite.jpg", 240, 180, 1, 0, 0, 3, 14, 120},
    {"kite.jpg", 240, 180, 77, 1, 2, 3, 14, 120},
    {"path.jpg", 256, 192, 5, 2, 1, 2, 12, 120},
    {"path.jpg", 256, 192, 9, 0, 4, 1, 12, 120},
    {"by-the-water.jpg", 200, 150, 123456789, 1, 0, 5, 10, 120},
    {"astronaut.png", 160, 160, 42, 2, 3, 3, 10, 40},
    {"coffee.png", 225, 151, 0xFFFFFFFFu, 0, 2, 4, 9, 255},
    {"path.jpg", 256, 192, 3, 1, 1, 3, 12, 10},
    {"by-the-water.jpg", 240, 160, 31337, 0, 0, 2, 10, 24},
};
// clang-format on

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.photo << " " << s.w << "x" << s.h << " seed " << s.seed << " mode " << int{s.edgeMode}
      << " padding " << s.padding << " words " << s.numWords << " tolerance " << s.tolerance;
}

class Placement : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    const Scenario& s = GetParam();
    source_.reset(photoScaledTo(s.photo, s.w, s.h));
    ASSERT_NE(source_, nullptr) << s.photo;
    in_.source = source_.get();
    in_.words = makeWords(s.numWords, s.unit);
    in_.seed = s.seed;
    in_.edgeMode = s.edgeMode;
    in_.padding = s.padding;
    in_.tolerance = s.tolerance;
  }
  ImagePtr source_;
  StamperInputs in_;
};

TEST_P(Placement, EveryWordFitsItsPlaceColourAndEvenness) {
  StamperPtr sr = makeStamper(in_);
  JTStamperComputeLog(sr.get());
  EXPECT_EQ(sr->currSizeIndex, 20);
  EXPECT_GT(sr->currLogIndex, 20u);
  EXPECT_EQ(placementViolations(sr.get(), in_), "");
  // Words of every stamp are placed, and the small sizes fill gaps.
  std::set<int> stamps, sizes;
  for (uint32_t i = 0; i < sr->currLogIndex; i++) {
    stamps.insert(decodeEntry(sr->log[i]).stamp);
    sizes.insert(decodeEntry(sr->log[i]).size);
  }
  EXPECT_EQ(static_cast<int>(stamps.size()), sr->numStamps);
  EXPECT_TRUE(sizes.count(19));
}

TEST_P(Placement, SameInputsAndSeedGiveTheSameLogAndPictures) {
  StamperPtr a = makeStamper(in_);
  StamperPtr b = makeStamper(in_);
  ImagePtr ra(JTImageCreate(source_->w, source_->h, JTImageTypeXRGB32));
  ImagePtr rb(JTImageCreate(source_->w, source_->h, JTImageTypeXRGB32));
  ImagePtr fa(JTImageCreate(source_->w * 2, source_->h * 2, JTImageTypeXRGB32));
  ImagePtr fb(JTImageCreate(source_->w * 2, source_->h * 2, JTImageTypeXRGB32));
  JTStamperRender(a.get(), ra.get());
  JTStamperRender(b.get(), rb.get());
  ASSERT_EQ(a->currLogIndex, b->currLogIndex);
  EXPECT_EQ(std::memcmp(a->log, b->log, a->currLogIndex * sizeof(uint64_t)), 0);
  EXPECT_EQ(std::memcmp(ra->d, rb->d, static_cast<size_t>(ra->bytesPerRow) * ra->h), 0);
  JTStamperRenderFullRes(a.get(), fa.get());
  JTStamperRenderFullRes(b.get(), fb.get());
  EXPECT_EQ(std::memcmp(fa->d, fb->d, static_cast<size_t>(fa->bytesPerRow) * fa->h), 0);

  // Setting the same seed again restarts and reproduces the log.
  const uint64_t first = logChecksum(a.get());
  JTStamperSetSeed(a.get(), in_.seed);
  EXPECT_EQ(a->currLogIndex, 0u);
  JTStamperComputeLog(a.get());
  EXPECT_EQ(logChecksum(a.get()), first);
  // Another seed gives another placement.
  JTStamperSetSeed(a.get(), in_.seed ^ 0x5A5Au);
  JTStamperComputeLog(a.get());
  EXPECT_NE(logChecksum(a.get()), first);
}

// The fit test's fast path (bit masks over all shifts of a one-word stamp) and the plain one
// (one AND per word and shift) take the very same decisions.
TEST_P(Placement, MaskedAndPlainFitTestsGiveTheSameLog) {
  StamperPtr masked = makeStamper(in_);
  JTStamperComputeLog(masked.get());
  JTStamperUsePlainFitTestForTesting(1);
  StamperPtr plain = makeStamper(in_);
  JTStamperComputeLog(plain.get());
  JTStamperUsePlainFitTestForTesting(0);
  ASSERT_EQ(masked->currLogIndex, plain->currLogIndex);
  EXPECT_EQ(std::memcmp(masked->log, plain->log, plain->currLogIndex * sizeof(uint64_t)), 0);
}

// Narrow sources with scattered dots (edges kept free in mode 2) push small words against the
// right border and into gaps, where the two fit tests must still agree shift for shift.
TEST(JTStamperLog, MaskedAndPlainFitTestsAgreeAtBordersAndGaps) {
  std::mt19937 gen(5);
  ImageList words = {drawBlock(13, 13, 2), drawBlock(22, 13, 2), drawWord("OK", 3, 3)};
  for (int w = 33; w <= 80; w += 1) {
    ImagePtr src(uniformSource(w, 40, 0x606060));
    for (int i = 0; i < w * 40 / 60; i++)
      JTImageRow32(src.get(), static_cast<int>(gen() % 40))[gen() % w] = 0xF0F0F0;
    StamperInputs in;
    in.source = src.get();
    in.words = words;
    in.seed = static_cast<uint32_t>(w);
    in.edgeMode = static_cast<uint8_t>(w % 3);
    in.padding = w % 4;
    StamperPtr masked = makeStamper(in);
    JTStamperComputeLog(masked.get());
    JTStamperUsePlainFitTestForTesting(1);
    StamperPtr plain = makeStamper(in);
    JTStamperComputeLog(plain.get());
    JTStamperUsePlainFitTestForTesting(0);
    ASSERT_EQ(masked->currLogIndex, plain->currLogIndex) << "width " << w;
    EXPECT_EQ(std::memcmp(masked->log, plain->log, plain->currLogIndex * sizeof(uint64_t)), 0)
        << "width " << w;
    EXPECT_EQ(placementViolations(masked.get(), in), "") << "width " << w;
  }
}

INSTANTIATE_TEST_SUITE_P(Photos, Placement, ::testing::ValuesIn(kScenarios));

// A horizontal ramp has no edges but uneven lightness: with tolerance 0 only words of gray
// width or height 8 or less, which skip the evenness test, can be placed.
TEST(JTStamperLog, EvennessIsTestedAboveEightByEight) {
  ImagePtr ramp(JTImageCreate(256, 128, JTImageTypeXRGB32));
  for (int y = 0; y < ramp->h; y++)
    for (int x = 0; x < ramp->w; x++)
      JTImageRow32(ramp.get(), y)[x] = static_cast<uint32_t>(x) * 0x010101u;
  // clang-format off
  struct Case {
    int inkW, inkH;  // cropped stamp = ink + 4, base gray stamp half of that
    int tolerance;
    bool placedAtSize0;
  } cases[] = {
      {76, 13, 0, true},   // 40 x 8
      {13, 76, 0, true},   // 8 x 40
      {14, 14, 0, false},  // 9 x 9
      {76, 14, 0, false},  // 40 x 9
      {14, 14, 255, true},
  };  // 9 x 9, any spread allowed
  // clang-format on
  for (const Case& c : cases) {
    StamperInputs in;
    in.source = ramp.get();
    in.words = {drawBlock(c.inkW, c.inkH, 3)};
    in.tolerance = c.tolerance;
    StamperPtr sr = makeStamper(in);
    JTStamperComputeLog(sr.get());
    ASSERT_EQ(JTBinImageHasNoSetBit(sr->edgeImg), 1);
    const JTImage* g = sr->grayStamps[0];
    EXPECT_EQ(g->w, (c.inkW + 4) / 2);
    EXPECT_EQ(g->h, (c.inkH + 4) / 2);
    int atSize0 = 0;
    for (uint32_t i = 0; i < sr->currLogIndex; i++) {
      const Entry e = decodeEntry(sr->log[i]);
      atSize0 += e.size == 0;
      const JTImage* eg = sr->grayStamps[e.size];
      if (c.tolerance == 0) {
        EXPECT_TRUE(eg->w <= 8 || eg->h <= 8) << "size " << e.size;
      }
    }
    EXPECT_EQ(atSize0 > 0, c.placedAtSize0) << g->w << " x " << g->h;
  }
}

// Which edge pixels the small sizes may take, per edge mode; counted on a photo full of edges.
TEST(JTStamperLog, EdgeReleaseFreesEdgesForTheSmallestSizes) {
  ImagePtr src(photoScaledTo("path.jpg", 256, 192));
  for (uint8_t mode : {0, 1, 2}) {
    StamperInputs in;
    in.source = src.get();
    in.words = makeWords(3, 8);
    in.edgeMode = mode;
    StamperPtr sr = makeStamper(in);
    JTStamperComputeLog(sr.get());
    const std::vector<uint8_t> edges = naiveEdgeMask(src.get(), in.edgeThreshold);
    // Edge pixels under words' ink of each size: in the one-pixel checkerboard, in the pairs
    // pattern only, and in neither.
    int p1[20] = {}, p2only[20] = {}, rest[20] = {};
    for (uint32_t i = 0; i < sr->currLogIndex; i++) {
      const Entry e = decodeEntry(sr->log[i]);
      const JTImage* g = sr->grayStamps[e.stamp * 128 + e.size];
      const std::vector<uint8_t> mask = naiveBinStamp(g, 0);
      for (int y = 0; y < g->h; y++)
        for (int x = 0; x < g->w; x++) {
          const int X = e.x + x, Y = e.y + y;
          if (!mask[y * g->w + x] || !edges[Y * src->w + X]) continue;
          const bool a = ((X + Y) & 1) == 0, b = ((X & 2) == 0) == ((Y & 1) == 0);
          (a ? p1 : b ? p2only : rest)[e.size]++;
        }
    }
    for (int s = 0; s < 17; s++) EXPECT_EQ(p1[s] + p2only[s] + rest[s], 0) << "size " << s;
    if (mode == 0) {
      EXPECT_GT(p1[17], 0);
      EXPECT_EQ(p2only[17] + rest[17], 0);
      EXPECT_GT(p2only[18], 0);
      EXPECT_EQ(rest[18], 0);
      EXPECT_GT(rest[19], 0);
    } else if (mode == 1) {
      EXPECT_EQ(p1[17] + p2only[17] + rest[17], 0);
      EXPECT_GT(p1[18], 0);
      EXPECT_EQ(p2only[18] + rest[18], 0);
      EXPECT_GT(p2only[19], 0);
      EXPECT_EQ(rest[19], 0);
    } else {
      for (int s = 17; s < 20; s++) EXPECT_EQ(p1[s] + p2only[s] + rest[s], 0) << "size " << s;
    }
  }
}

// Guards against any change of the placement: the log of one small scenario, and one checksum
// over many seeded runs across edge modes, paddings, tolerances and photos, pinned.
TEST(JTStamperLog, PinnedChecksumsOverSeededRuns) {
  ImagePtr src(photoScaledTo("kite.jpg", 240, 180));
  StamperInputs in;
  in.source = src.get();
  in.words = makeWords(3, 14);
  in.seed = 1;
  in.edgeMode = 0;
  StamperPtr sr = makeStamper(in);
  JTStamperComputeLog(sr.get());
  // A change here means the placement, the stamp sizes or the image core's arithmetic moved.
  EXPECT_EQ(sr->currLogIndex, 576u);
  EXPECT_EQ(logChecksum(sr.get()), 10417112189132792825ull);

  const char* const photos[] = {"path.jpg", "astronaut.png", "by-the-water.jpg"};
  uint64_t combined = 0;
  uint32_t words = 0;
  for (int run = 0; run < 12; run++) {
    const ImagePtr source(photoScaledTo(photos[run % 3], 150 + 7 * run, 110 + 3 * run));
    StamperInputs r;
    r.source = source.get();
    r.words = makeWords(1 + run % 4, 7 + run % 3);
    r.seed = 1000003u * static_cast<uint32_t>(run + 1);
    r.edgeMode = static_cast<uint8_t>(run % 3);
    r.padding = run % 5;
    r.tolerance = 20 + 23 * run;
    StamperPtr s = makeStamper(r);
    JTStamperComputeLog(s.get());
    const uint64_t checksum = logChecksum(s.get());
    combined = combined * 31 + checksum;
    words += s->currLogIndex;
    // Each run is also a sound placement, and the plain fit test agrees with it.
    EXPECT_EQ(placementViolations(s.get(), r), "") << "run " << run;
    JTStamperUsePlainFitTestForTesting(1);
    JTStamperSetSeed(s.get(), r.seed);
    JTStamperComputeLog(s.get());
    JTStamperUsePlainFitTestForTesting(0);
    EXPECT_EQ(logChecksum(s.get()), checksum) << "run " << run;
  }
  EXPECT_EQ(words, 3214u);
  EXPECT_EQ(combined, 17679931935860623275ull);
}

TEST(JTStamperLog, FullLogEndsTheComputation) {
  // Tiny words on a large even source fill all 50000 entries.
  ImagePtr src(uniformSource(1400, 1400));
  StamperInputs in;
  in.source = src.get();
  in.words = {drawBlock(13, 13, 2), drawBlock(14, 13, 2)};
  StamperPtr sr = makeStamper(in);
  int last = -1;
  while ((last = JTStamperComputeLogStep(sr.get())) != 0 && sr->currLogIndex < 50000) {
  }
  EXPECT_EQ(last, 0);  // the step that filled the log reported the end
  EXPECT_EQ(sr->currLogIndex, 50000u);
  EXPECT_EQ(sr->currSizeIndex, 20);
  EXPECT_EQ(sr->currCol, 0);
  EXPECT_EQ(JTStamperComputeLogStep(sr.get()), 0);
  for (JTBinImage* b : sr->currBinStamps) ASSERT_EQ(b, nullptr);
  ImagePtr result(JTImageCreate(src->w, src->h, JTImageTypeXRGB32));
  JTStamperRender(sr.get(), result.get());  // draws the full log without computing again
  EXPECT_EQ(sr->currLogIndex, 50000u);
}

}  // namespace
