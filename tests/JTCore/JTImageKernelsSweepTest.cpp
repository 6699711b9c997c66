// A seeded sweep over the image core's kernel-backed operations: random sizes, rectangles and
// parameters, pixel values biased towards the boundaries where vector arithmetic goes wrong
// first (0, 0xFF, 0xFFFF, 0x10000, the top bit). Each vector set must leave the very bytes of
// the plain set, and one checksum over all plain results pins the arithmetic itself.
#include <cstring>
#include <functional>
#include <string>

#include "JTCore/JTImageAdjust.h"
#include "JTCore/JTImageBlur.h"
#include "JTCore/JTImageKernels.h"
#include "JTCore/JTImageOp.h"
#include "JTCoreTestUtil.h"

namespace {

using jtcore_test::copyOf;
using jtcore_test::ImagePtr;
using jtcore_test::Lcg;
using jtcore_test::makeImage;
using jtcore_test::sameBytes;

constexpr int kCases = 20000;
// FNV-1a over the plain results of all cases; a change means the image core's arithmetic moved.
constexpr uint64_t kPinnedChecksum = 4976380022066979576ull;

// Random numbers with a bias towards the values that sit on a range's edge.
class Biased {
 public:
  explicit Biased(uint32_t seed) : rng_(seed) {}
  uint32_t next() { return rng_.next(); }
  int below(int n) { return static_cast<int>((next() >> 8) % static_cast<uint32_t>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  uint8_t byte() {
    static constexpr uint8_t kEdges[] = {0x00, 0xFF, 0x80, 0x7F, 0x01, 0xFE};
    return below(2) ? kEdges[below(6)] : static_cast<uint8_t>(next() >> 24);
  }
  // A colour word: each byte biased, or one of the words with every byte on an edge.
  uint32_t colour() {
    static constexpr uint32_t kEdges[] = {0x00000000u, 0xFFFFFFFFu, 0x00FFFFFFu, 0xFF000000u,
                                          0x80808080u, 0x7F7F7F7Fu, 0x00FF00FFu};
    if (below(4) == 0) return kEdges[below(7)];
    return static_cast<uint32_t>(byte()) << 24 | static_cast<uint32_t>(byte()) << 16 |
           static_cast<uint32_t>(byte()) << 8 | byte();
  }
  // A Value32 word: mostly 16-bit values, with the edges of 16 bits, 17 bits and 32 bits.
  uint32_t value32() {
    static constexpr uint32_t kEdges[] = {0u,          0xFFu,       0xFFFFu,     0x10000u,
                                          0x80000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0xFFFEu};
    switch (below(8)) {
      case 0:
      case 1:
        return kEdges[below(8)];
      case 2:
        return next();
      default:
        return next() >> 16;
    }
  }
  float amount() {
    static constexpr float kAmounts[] = {0.01f, 0.5f, 1.0f, 1.5f, 7.0f, 60.0f, 4800.0f, 1e30f};
    return kAmounts[below(8)];
  }

 private:
  Lcg rng_;
};

struct Rect {
  int x, y, w, h;
};

Rect randomRect(Biased& r, int w, int h) {
  const int x = r.below(w), y = r.below(h);
  return {x, y, r.between(0, w - x), r.between(0, h - y)};
}

ImagePtr randomImage(Biased& r, int w, int h, uint32_t type) {
  ImagePtr img = makeImage(w, h, type);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      if (type == JTImageTypeValue8)
        JTImageRow8(img.get(), y)[x] = r.byte();
      else
        JTImageRow32(img.get(), y)[x] = type == JTImageTypeValue32 ? r.value32() : r.colour();
    }
  return img;
}

// FNV-1a over the whole buffer, row padding included (the kernels must leave it alone).
void hashInto(uint64_t& h, const JTImage* img) {
  const size_t n = static_cast<size_t>(img->bytesPerRow) * img->h;
  for (size_t i = 0; i < n; i++) {
    h ^= img->d[i];
    h *= 1099511628211ull;
  }
}

// One case: the image an operation works on and the operation, drawn from the case's seed.
struct Case {
  std::string what;
  ImagePtr target;
  std::function<void(JTImage*)> op;
  ImagePtr keep1, keep2;  // images the operation reads
};

JTImageAdj randomAdj(Biased& r) {
  static constexpr float kBrightness[] = {0.0f, -0.5f, 0.5f, 0.1f, 3.0f};
  static constexpr float kContrast[] = {1.0f, 0.0f, 4.0f, 1.4f, 40.0f};
  static constexpr float kSaturation[] = {1.0f, 0.0f, 2.5f, 1.3f, -9.0f};
  return {kBrightness[r.below(5)], kContrast[r.below(5)], kSaturation[r.below(5)],
          r.colour() & 0xFFFFFF, r.colour() & 0xFFFFFF};
}

Case resampleCase(Biased& r, int w, int h) {
  const uint32_t type = r.below(2) ? JTImageTypeXRGB32 : JTImageTypeValue8;
  Case c{"resample", randomImage(r, r.between(1, 70), r.between(1, 50), type), {}, {}, {}};
  c.keep1 = randomImage(r, w, h, type);
  const JTImage* src = c.keep1.get();
  c.op = [src](JTImage* d) { JTImageCopyPixelsStretchedToFit(d, src); };
  return c;
}

Case stampCase(Biased& r, int w, int h) {
  Case c{"stamp",
         randomImage(r, w + r.between(0, 9), h + r.between(0, 9), JTImageTypeXRGB32),
         {},
         {},
         {}};
  c.keep1 = randomImage(r, w, h, JTImageTypeValue8);
  const JTImage* stamp = c.keep1.get();
  const Rect s = randomRect(r, w, h);
  const int dx = r.below(c.target->w - s.w + 1), dy = r.below(c.target->h - s.h + 1);
  const uint32_t rgb = r.colour() & 0xFFFFFF;
  c.op = [=](JTImage* d) { JTImageDrawValue8WithRgb(d, dx, dy, stamp, rgb, s.x, s.y, s.w, s.h); };
  return c;
}

Case adjustCase(Biased& r, int w, int h) {
  const uint32_t type = r.below(2) ? JTImageTypeXRGB32 : JTImageTypeARGB32;
  Case c{"adjust", randomImage(r, w, h, type), {}, {}, {}};
  c.keep1 = randomImage(r, w, h, type);
  const JTImage* src = r.below(3) ? c.keep1.get() : nullptr;  // null: in place
  const JTImageAdj adj = randomAdj(r);
  const Rect s = randomRect(r, w, h);
  c.op = [=](JTImage* d) { JTImageAdjustRect(d, src ? src : d, &adj, s.x, s.y, s.w, s.h); };
  return c;
}

Case blurCase(Biased& r, int w, int h) {
  const bool rgb = r.below(2);
  Case c{"blur", randomImage(r, w, h, rgb ? JTImageTypeXRGB32 : JTImageTypeValue32), {}, {}, {}};
  const Rect s = randomRect(r, w, h);
  const float amount = r.amount();
  if (rgb)
    c.op = [=](JTImage* d) { JTImageBlurXRGB32(d, amount, s.x, s.y, s.w, s.h); };
  else
    c.op = [=](JTImage* d) { JTImageBlurValue32(d, amount, s.x, s.y, s.w, s.h); };
  return c;
}

Case edgeCase(Biased& r, int w, int h) {
  Case c{"edges", randomImage(r, w, h, JTImageTypeValue32), {}, {}, {}};
  switch (r.below(4)) {
    case 0: {
      c.what = "luminance";
      c.keep1 = randomImage(r, w, h, r.below(2) ? JTImageTypeXRGB32 : JTImageTypeARGB32);
      const JTImage* src = c.keep1.get();
      // The luminance lands in a new image; copy it over the target to compare and hash it.
      c.op = [src](JTImage* d) {
        ImagePtr lum(JTImageCreateValue32(src));
        std::memcpy(d->d, lum->d, static_cast<size_t>(d->bytesPerRow) * d->h);
      };
      break;
    }
    case 1:
      c.what = "bulge";
      c.op = JTImageOpGammaCenterBulgeValue32;
      break;
    case 2:
      c.what = "gradients";
      c.op = JTImageOpGradientsValue32;
      break;
    default: {
      const int count = r.between(-1, 9);
      c.what = "filter " + std::to_string(count);
      c.op = [count](JTImage* d) { JTImageOpFilterBiggestNeighbours(d, count); };
    }
  }
  return c;
}

Case makeCase(uint32_t seed) {
  Biased r(seed * 2654435761u + 1);
  const int w = r.between(1, 70), h = r.between(1, 40);
  switch (r.below(5)) {
    case 0:
      return resampleCase(r, w, h);
    case 1:
      return stampCase(r, w, h);
    case 2:
      return adjustCase(r, w, h);
    case 3:
      return blurCase(r, w, h);
    default:
      return edgeCase(r, w, h);
  }
}

// Runs every case with the given set active, hands each result to `check` and returns the
// checksum over all results.
uint64_t sweep(int set, const std::function<void(uint32_t, const Case&, const JTImage*)>& check) {
  const int before = JTImageKernelsUseSetForTesting(set);
  uint64_t h = 1469598103934665603ull;
  for (uint32_t seed = 0; seed < kCases; seed++) {
    const Case c = makeCase(seed);
    ImagePtr out = copyOf(c.target.get());
    c.op(out.get());
    hashInto(h, out.get());
    check(seed, c, out.get());
  }
  JTImageKernelsUseSetForTesting(before);
  return h;
}

TEST(JTImageKernelSweep, PlainResultsHaveThePinnedChecksum) {
  EXPECT_EQ(sweep(JTImageKernelSetPlain, [](uint32_t, const Case&, const JTImage*) {}),
            kPinnedChecksum);
}

class KernelSweep : public ::testing::TestWithParam<int> {};

TEST_P(KernelSweep, EveryCaseMatchesPlainByteForByte) {
  if (!JTImageKernelsOfSet(GetParam())) GTEST_SKIP() << "kernel set not available here";
  int failures = 0;
  const uint64_t h = sweep(GetParam(), [&](uint32_t seed, const Case& c, const JTImage* fast) {
    const int before = JTImageKernelsUseSetForTesting(JTImageKernelSetPlain);
    ImagePtr plain = copyOf(c.target.get());
    c.op(plain.get());
    JTImageKernelsUseSetForTesting(before);
    if (sameBytes(plain.get(), fast)) return;
    if (failures++ < 10) {
      ADD_FAILURE() << c.what << " differs in case " << seed << " (" << c.target->w << " x "
                    << c.target->h << ")";
    }
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(h, kPinnedChecksum);
}

INSTANTIATE_TEST_SUITE_P(VectorSets, KernelSweep,
                         ::testing::Values(JTImageKernelSetSSE2, JTImageKernelSetAVX2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == JTImageKernelSetSSE2 ? std::string("SSE2")
                                                                     : std::string("AVX2");
                         });

// Every kernel table this build and processor offer is complete, and the check finds a gap.
TEST(JTImageKernelTables, AreFull) {
  for (int set = 0; set < JTImageKernelSetCount; set++) {
    if (const JTImageKernels* k = JTImageKernelsOfSet(set)) {
      EXPECT_EQ(JTImageKernelsTableIsFull(k), 1) << k->name;
    }
  }
  JTImageKernels gap = *JTImageKernelsPlain();
  gap.filterRow = nullptr;
  EXPECT_EQ(JTImageKernelsTableIsFull(&gap), 0);
  gap = *JTImageKernelsPlain();
  gap.name = nullptr;
  EXPECT_EQ(JTImageKernelsTableIsFull(&gap), 0);
}

}  // namespace
