// Every vector kernel set against the plain one: the public operations run once with each
// table active, on random images of odd sizes, and must leave byte-identical buffers.
#include <cstring>
#include <vector>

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

struct Size {
  int w, h;
};
// Single rows and columns, widths on both sides of the vector widths, a few larger ones.
// clang-format off
constexpr Size kSizes[] = {
    {1, 1},
    {1, 9},
    {9, 1},
    {2, 2},
    {3, 5},
    {7, 8},
    {8, 7},
    {9, 17},
    {16, 3},
    {17, 33},
    {31, 9},
    {33, 65},
    {67, 3},
    {130, 41},
    {255, 2},
    {101, 100},
};
// clang-format on

// Random pixels; values up to `limit` for Value32, any word or byte otherwise.
ImagePtr randomImage(Size s, uint32_t type, Lcg& rng, uint32_t limit = 0xFFFFFFFFu) {
  ImagePtr img = makeImage(s.w, s.h, type);
  for (int y = 0; y < s.h; y++)
    for (int x = 0; x < s.w; x++) {
      const uint32_t v = rng.next();
      if (type == JTImageTypeValue8)
        JTImageRow8(img.get(), y)[x] = static_cast<uint8_t>(v >> 24);
      else
        JTImageRow32(img.get(), y)[x] = limit == 0xFFFFFFFFu ? v : (v >> 8) % (limit + 1);
    }
  return img;
}

class KernelSetTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!JTImageKernelsOfSet(GetParam())) GTEST_SKIP() << "kernel set not available here";
    before_ = JTImageKernelsUseSetForTesting(JTImageKernelSetPlain);
  }
  void TearDown() override {
    if (before_ >= 0) JTImageKernelsUseSetForTesting(before_);
  }

  // Runs op on two copies of img, once with the plain table and once with the tested one.
  template <typename Op>
  void expectSame(const JTImage* img, Op op, const std::string& what) {
    ImagePtr plain = copyOf(img), fast = copyOf(img);
    JTImageKernelsUseSetForTesting(JTImageKernelSetPlain);
    op(plain.get());
    JTImageKernelsUseSetForTesting(GetParam());
    op(fast.get());
    JTImageKernelsUseSetForTesting(JTImageKernelSetPlain);
    EXPECT_TRUE(sameBytes(plain.get(), fast.get())) << what << " on " << img->w << " x " << img->h;
  }

 private:
  int before_ = -1;
};

TEST_P(KernelSetTest, ResamplingMatchesPlain) {
  Lcg rng(11);
  constexpr int n = sizeof(kSizes) / sizeof(kSizes[0]);
  for (uint32_t type : {JTImageTypeXRGB32, JTImageTypeValue8})
    for (int i = 0; i < n; i++) {
      const ImagePtr src = randomImage(kSizes[i], type, rng);
      // Shrinking, growing, twice the size, and the same width with another height.
      const Size targets[] = {kSizes[(i * 7 + 3) % n],
                              kSizes[(i * 5 + 11) % n],
                              {2 * kSizes[i].w, 2 * kSizes[i].h},
                              {kSizes[i].w, kSizes[i].h + 1}};
      for (Size t : targets) {
        const ImagePtr dst = randomImage(t, type, rng);
        expectSame(
            dst.get(), [&](JTImage* d) { JTImageCopyPixelsStretchedToFit(d, src.get()); },
            "resampling from " + std::to_string(src->w) + " x " + std::to_string(src->h));
      }
    }
}

TEST_P(KernelSetTest, StampingMatchesPlain) {
  Lcg rng(55);
  for (Size s : kSizes) {
    const ImagePtr stamp = randomImage(s, JTImageTypeValue8, rng);
    const ImagePtr picture = randomImage({s.w + 5, s.h + 3}, JTImageTypeXRGB32, rng);
    // Opacities 0 and 255 at the ends of every row, where the vector and plain parts meet.
    for (int y = 0; y < s.h; y++) JTImageRow8(stamp.get(), y)[0] = 0;
    for (int y = 0; y < s.h; y++) JTImageRow8(stamp.get(), y)[s.w - 1] = 255;
    for (uint32_t rgb : {0x000000u, 0xFFFFFFu, 0xFF8000u, rng.next()})
      expectSame(
          picture.get(),
          [&](JTImage* d) {
            JTImageDrawValue8WithRgb(d, 3, 2, stamp.get(), rgb, 0, 0, s.w, s.h);
            JTImageDrawValue8WithRgb(d, 0, 0, stamp.get(), rgb, s.w / 2, s.h / 3, s.w - s.w / 2,
                                     s.h - s.h / 3);
          },
          "stamping");
  }
}

TEST_P(KernelSetTest, ColourAdjustmentMatchesPlain) {
  // clang-format off
  const JTImageAdj records[] = {
      {0.0f, 1.0f, 1.0f, 0x000000, 0xFFFFFF},    // default
      {0.1f, 1.4f, 1.3f, 0x102030, 0xF0E0D0},    // typical
      {-0.5f, 4.0f, 2.5f, 0xFFFFFF, 0x000000},   // edges of the editable ranges
      {0.5f, 0.5f, 0.0f, 0x7F00FF, 0x00FF7F},
      {3.0f, 40.0f, -9.0f, 0x123456, 0x654321},  // beyond 32-bit arithmetic
  };
  // clang-format on
  Lcg rng(22);
  for (const JTImageAdj& adj : records)
    for (Size s : kSizes)
      for (uint32_t type : {JTImageTypeXRGB32, JTImageTypeARGB32}) {
        const ImagePtr img = randomImage(s, type, rng);
        const ImagePtr src = randomImage(s, type, rng);
        expectSame(
            img.get(), [&](JTImage* d) { JTImageAdjust(d, src.get(), &adj); }, "adjust");
        expectSame(
            img.get(), [&](JTImage* d) { JTImageAdjust(d, d, &adj); }, "adjust in place");
        const int x = s.w / 3, y = s.h / 4;
        expectSame(
            img.get(),
            [&](JTImage* d) { JTImageAdjustRect(d, src.get(), &adj, x, y, s.w - x, s.h - y); },
            "adjust a rectangle");
      }
}

TEST_P(KernelSetTest, BlursMatchPlain) {
  Lcg rng(33);
  for (float amount : {0.2f, 1.5f, 60.0f, 4800.0f})
    for (Size s : kSizes) {
      const int x = s.w / 5, y = s.h / 3, w = s.w - x - s.w / 4, h = s.h - y;
      const ImagePtr rgb = randomImage(s, JTImageTypeXRGB32, rng);
      expectSame(
          rgb.get(), [&](JTImage* d) { JTImageBlurXRGB32(d, amount, 0, 0, s.w, s.h); }, "blur");
      expectSame(
          rgb.get(), [&](JTImage* d) { JTImageBlurXRGB32(d, amount, x, y, w, h); },
          "blur of a rectangle");
      // Values beyond 16 bits take the plain path and must still agree, also a single one with
      // the top bit set among 16-bit values.
      for (uint32_t limit : {65535u, 0xFFFFFFFFu, 0x80000000u}) {
        const ImagePtr v =
            randomImage(s, JTImageTypeValue32, rng, limit == 0x80000000u ? 65535 : limit);
        if (limit == 0x80000000u) JTImageRow32(v.get(), s.h / 2)[s.w / 2] = 0x80001234u;
        expectSame(
            v.get(), [&](JTImage* d) { JTImageBlurValue32(d, amount, 0, 0, s.w, s.h); },
            "value blur");
        expectSame(
            v.get(), [&](JTImage* d) { JTImageBlurValue32(d, amount, x, y, w, h); },
            "value blur of a rectangle");
      }
    }
}

TEST_P(KernelSetTest, EdgeOperatorsMatchPlain) {
  Lcg rng(44);
  for (Size s : kSizes) {
    const ImagePtr rgb = randomImage(s, JTImageTypeARGB32, rng);
    ImagePtr lumPlain, lumFast;
    JTImageKernelsUseSetForTesting(JTImageKernelSetPlain);
    lumPlain.reset(JTImageCreateValue32(rgb.get()));
    JTImageKernelsUseSetForTesting(GetParam());
    lumFast.reset(JTImageCreateValue32(rgb.get()));
    JTImageKernelsUseSetForTesting(JTImageKernelSetPlain);
    EXPECT_TRUE(sameBytes(lumPlain.get(), lumFast.get())) << "luminance " << s.w << " x " << s.h;

    // Any 32-bit word for the bulge; the neighbourhood operators see only the low 16 bits.
    const ImagePtr any = randomImage(s, JTImageTypeValue32, rng);
    expectSame(any.get(), JTImageOpGammaCenterBulgeValue32, "bulge");
    const ImagePtr v = randomImage(s, JTImageTypeValue32, rng, 65535);
    expectSame(v.get(), JTImageOpGammaCenterBulgeValue32, "bulge");
    expectSame(v.get(), JTImageOpGradientsValue32, "gradients");
    // Few distinct values, so that equal neighbours are common.
    const ImagePtr steps = randomImage(s, JTImageTypeValue32, rng, 3);
    for (int count : {-1, 0, 3, 6, 8, 9})
      for (const JTImage* img : {v.get(), steps.get()})
        expectSame(
            img, [&](JTImage* d) { JTImageOpFilterBiggestNeighbours(d, count); },
            "filter with " + std::to_string(count));
  }
}

// The row cache of the resampler must not change what a Value8 image resampled onto itself
// gets: every pixel is worked out from the image as it stands at that moment, with the rows
// and pixels before it already rewritten.
TEST(JTImageCopyPixelsStretchedToFit, Value8OntoItselfReadsThePixelsAlreadyWritten) {
  Lcg rng(66);
  for (Size s : {Size{64, 33}, Size{101, 100}, Size{7, 200}}) {
    const ImagePtr img = randomImage(s, JTImageTypeValue8, rng);
    const ImagePtr expected = copyOf(img.get());
    const float sx = static_cast<float>(s.w - 1) / (static_cast<float>(s.w) - 0.999f);
    const float sy = static_cast<float>(s.h - 1) / (static_cast<float>(s.h) - 0.999f);
    auto p = [&](int x, int y) { return static_cast<int>(JTImageRow8(expected.get(), y)[x]); };
    for (int i = 0; i < s.h; i++) {
      const float py = static_cast<float>(i) * sy;
      const int yi = static_cast<int>(py);
      const int fy = static_cast<int>((py - static_cast<float>(yi)) * 256.0f);
      for (int j = 0; j < s.w; j++) {
        const float px = static_cast<float>(j) * sx;
        const int xi = static_cast<int>(px);
        const int fx = static_cast<int>((px - static_cast<float>(xi)) * 256.0f);
        const int x1 = fx ? xi + 1 : xi, y1 = fy ? yi + 1 : yi;
        const int top = ((fx * p(x1, yi) + 127) >> 8) + (((256 - fx) * p(xi, yi) + 127) >> 8);
        const int bottom = ((fx * p(x1, y1) + 127) >> 8) + (((256 - fx) * p(xi, y1) + 127) >> 8);
        JTImageRow8(expected.get(), i)[j] =
            static_cast<uint8_t>((((256 - fy) * top + 127) >> 8) + ((fy * bottom + 127) >> 8));
      }
    }
    JTImageCopyPixelsStretchedToFit(img.get(), img.get());
    EXPECT_TRUE(sameBytes(img.get(), expected.get())) << s.w << " x " << s.h;
  }
}

INSTANTIATE_TEST_SUITE_P(VectorSets, KernelSetTest,
                         ::testing::Values(JTImageKernelSetSSE2, JTImageKernelSetAVX2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == JTImageKernelSetSSE2 ? std::string("SSE2")
                                                                     : std::string("AVX2");
                         });

}  // namespace
