/*
 * Checks the drawing, blending, stretching and halving of images. Most tests run tables of small
 * images: makeImage fills them, one call draws or resamples, and pixels is compared with words
 * worked out by hand. The stretch tests add random images, compared with plain per-pixel
 * interpolation that repeats the fixed-point rounding exactly. Most of this arithmetic divides by
 * 256 with a shift, so many expected values lie one below the ideal result, and a change of
 * rounding shows up here at once. The death tests cover null images, refused type pairs and
 * rectangles that leave an image.
 */
#include <gtest/gtest.h>

#include "JTCore/JTImage.h"
#include "JTCoreTestUtil.h"

using namespace jtcore_test;

namespace {

// Each channel moves from the old value towards the colour by ((colour - old) * a) >> 8. Full
// opacity over black gives (255 * 255) >> 8 = 254, one short. In the last row a is 64, a quarter:
// red goes from 0x20 to 32 + (192 * 64 >> 8) = 80, or 0x50.
TEST(JTImageDrawValue8WithRgb, StampsFlatColourByOpacity) {
  // clang-format off
  struct {
    uint32_t dst;
    uint8_t a;
    uint32_t rgb;
    uint32_t expected;
  } cases[] = {
      {0xAB123456, 0, 0xFF8000, 0x00123456},      // colour kept, top byte cleared
      {0x00000000, 255, 0xFF8000, 0x00FE7F00},    // full ink over black falls one short
      {0x00FFFFFF, 255, 0xFF8000, 0x00FF8000},
      {0xFF000000, 128, 0xFFFFFF, 0x007F7F7F},
      {0x00000000, 255, 0xFF0000FF, 0x000000FE},  // top byte of the colour ignored
      {0x00204060, 64, 0x00E0C0A0, 0x00506070},
  };
  // clang-format on
  for (const auto& c : cases) {
    ImagePtr di = makeImage(1, 1, JTImageTypeXRGB32, {c.dst});
    ImagePtr si = makeImage(1, 1, JTImageTypeValue8, {c.a});
    JTImageDrawValue8WithRgb(di.get(), 0, 0, si.get(), c.rgb, 0, 0, 1, 1);
    EXPECT_EQ(pixel(di.get(), 0, 0), c.expected) << std::hex << c.dst << " a " << int(c.a);
  }
}

TEST(JTImageDrawValue8WithRgb, WritesOnlyTheTargetRectangle) {
  ImagePtr di = makeImage(4, 3, JTImageTypeXRGB32);
  // A stamped pixel loses its top byte even at opacity 0, so the 0xFF set here reveals any stray
  // write.
  JTImageSetAllPixels(di.get(), 0xFF101010);
  ImagePtr si = makeImage(3, 2, JTImageTypeValue8, {0, 0, 0, 0, 255, 128});
  // The 2 x 1 source rectangle at (1, 1) goes to (2, 1).
  JTImageDrawValue8WithRgb(di.get(), 2, 1, si.get(), 0xFFFFFF, 1, 1, 2, 1);
  const uint32_t o = 0xFF101010;
  EXPECT_EQ(pixels(di.get()), (std::vector<uint32_t>{o, o, o, o,                    //
                                                     o, o, 0x00FEFEFE, 0x00878787,  //
                                                     o, o, o, o}));
}

// Source alpha 0x33 is 51 / 255 = 0.2. Red over opaque blue therefore gives 0.2 * 255 = 51 of red
// and 0.8 * 255 = 204 of blue, and the alpha stays 255. Over an empty destination both colour and
// alpha become 0x33.
TEST(JTImageAlphaBlendNonPremultARGB32, BlendsColourAndAlpha) {
  // clang-format off
  struct {
    uint32_t dst, src, expected;
  } cases[] = {
      {0x80123456, 0x00FFFFFF, 0x80123456},  // transparent source keeps the destination
      {0x00123456, 0xFF654321, 0xFF654321},  // opaque source replaces it
      {0xFF0000FF, 0x33FF0000, 0xFF3300CC},
      {0x00000000, 0x33FFFFFF, 0x33333333},  // colour is not divided by the new alpha
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(JTImageAlphaBlendNonPremultARGB32(c.dst, c.src), c.expected)
        << std::hex << c.dst << " " << c.src;
}

// Value8 becomes an opaque gray, and Value32 does the same with the high byte of its 16-bit value,
// so 0x1234 gives 0x12. XRGB32 copied to XRGB32 keeps its top byte, but drawn into ARGB32 it is
// made opaque. An ARGB32 source is blended, and an XRGB32 destination then counts as opaque: its
// top byte ends as 0xFF even under a fully transparent source.
TEST(JTImageDrawImage, ConvertsEachAllowedTypePair) {
  // clang-format off
  struct {
    uint32_t dstType, srcType, dst, src, expected;
  } cases[] = {
      {JTImageTypeValue8, JTImageTypeValue8, 0x00, 0x7B, 0x7B},
      {JTImageTypeARGB32, JTImageTypeValue8, 0x00000000, 0x40, 0xFF404040},
      {JTImageTypeARGB32, JTImageTypeValue32, 0x00000000, 0x1234, 0xFF121212},
      {JTImageTypeARGB32, JTImageTypeValue32, 0x00000000, 65535, 0xFFFFFFFF},
      {JTImageTypeARGB32, JTImageTypeXRGB32, 0x00000000, 0x00123456, 0xFF123456},
      {JTImageTypeARGB32, JTImageTypeARGB32, 0x00000000, 0x33FFFFFF, 0x33333333},
      {JTImageTypeXRGB32, JTImageTypeXRGB32, 0x00000000, 0xAB123456, 0xAB123456},
      {JTImageTypeXRGB32, JTImageTypeARGB32, 0x00123456, 0x00FFFFFF, 0xFF123456},
      {JTImageTypeXRGB32, JTImageTypeARGB32, 0x00123456, 0xFF654321, 0xFF654321},
      {JTImageTypeXRGB32, JTImageTypeARGB32, 0x000000FF, 0x33FF0000, 0xFF3300CC},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dst type " << c.dstType << " src type " << c.srcType);
    // The whole 2 x 2 source goes to (1, 0) of a 3 x 3 destination.
    ImagePtr di = makeImage(3, 3, c.dstType, std::vector<uint32_t>(9, c.dst));
    ImagePtr si = makeImage(2, 2, c.srcType, std::vector<uint32_t>(4, c.src));
    JTImageDrawImage(di.get(), 1, 0, si.get(), 0, 0, 2, 2);
    const uint32_t o = c.dst, e = c.expected;
    // The untouched left column and bottom row show that the draw stays inside its rectangle.
    EXPECT_EQ(pixels(di.get()), (std::vector<uint32_t>{o, e, e, o, e, e, o, o, o}));
  }
}

TEST(JTImageDrawImage, CopiesTheSourceRectangle) {
  ImagePtr si = makeImage(3, 3, JTImageTypeValue8, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  ImagePtr di = makeImage(2, 2, JTImageTypeValue8);
  JTImageDrawImage(di.get(), 0, 0, si.get(), 1, 1, 2, 2);
  EXPECT_EQ(pixels(di.get()), (std::vector<uint32_t>{5, 6, 8, 9}));
}

// Per-byte bilinear interpolation, one byte at a time, to check the two-lanes-per-operation
// version: scale (w - 1) / (W - 0.999), 8-bit fractions truncated, the right or lower neighbour
// read only when its fraction is not 0, each blend a plain >> 8 without rounding.
std::vector<uint32_t> referenceStretchXRGB32(const JTImage* src, int W, int H) {
  const int w = src->w, h = src->h;
  // The 0.999 keeps the last sample just short of the last source pixel. For w = 7 and W = 4 the
  // last column lands at 3 * 6 / 3.001 = 5.998, so the pixel is 5, the fraction 255 and the right
  // neighbour 6, still inside. For W = 1 the divisor is about 0.001 rather than 0, and column 0
  // maps to 0.
  const float sx = static_cast<float>(w - 1) / (static_cast<float>(W) - 0.999f);
  const float sy = static_cast<float>(h - 1) / (static_cast<float>(H) - 0.999f);
  std::vector<uint32_t> out;
  for (int i = 0; i < H; i++) {
    const float py = static_cast<float>(i) * sy;
    const int yi = static_cast<int>(py);
    const int fy = static_cast<int>((py - static_cast<float>(yi)) * 256.0f);
    for (int j = 0; j < W; j++) {
      const float px = static_cast<float>(j) * sx;
      const int xi = static_cast<int>(px);
      const int fx = static_cast<int>((px - static_cast<float>(xi)) * 256.0f);
      // A source one pixel wide has scale 0 and so fraction 0. Reading xi + 1 anyway would run
      // past its row.
      const int x1 = fx ? xi + 1 : xi, y1 = fy ? yi + 1 : yi;
      uint32_t word = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        auto c = [&](int x, int y) { return static_cast<int>((pixel(src, x, y) >> shift) & 0xFF); };
        // The two weights add up to 256, so the shift gives back equal neighbours unchanged.
        const int top = ((256 - fx) * c(xi, yi) + fx * c(x1, yi)) >> 8;
        const int bottom = ((256 - fx) * c(xi, y1) + fx * c(x1, y1)) >> 8;
        // All four bytes are interpolated, the top one included.
        word |= static_cast<uint32_t>(((256 - fy) * top + fy * bottom) >> 8) << shift;
      }
      out.push_back(word);
    }
  }
  return out;
}

// No size pair here is equal in both directions: equal XRGB32 images are copied as a block, which
// this interpolation does not reproduce.
TEST(JTImageCopyPixelsStretchedToFit, XRGB32MatchesPerByteInterpolation) {
  // clang-format off
  struct {
    int w, h, W, H;
  } sizes[] = {
      {7, 5, 4, 3},
      {11, 9, 13, 10},
      {3, 1, 2, 1},
      {64, 48, 57, 43},
      {5, 6, 5, 3},
  };
  // clang-format on
  Lcg rng(7);
  for (const auto& s : sizes) {
    ImagePtr src = makeImage(s.w, s.h, JTImageTypeXRGB32);
    for (int y = 0; y < s.h; y++)
      for (int x = 0; x < s.w; x++) JTImageRow32(src.get(), y)[x] = rng.next();
    ImagePtr dst = makeImage(s.W, s.H, JTImageTypeXRGB32);
    JTImageCopyPixelsStretchedToFit(dst.get(), src.get());
    EXPECT_EQ(pixels(dst.get()), referenceStretchXRGB32(src.get(), s.W, s.H))
        << s.w << "x" << s.h << " -> " << s.W << "x" << s.H;
  }
}

// Value8 bilinear interpolation: the same taps as XRGB32, but each of the four products is
// rounded on its own (+ 127, then >> 8) before the two halves are added.
std::vector<uint32_t> referenceStretchValue8(const JTImage* src, int W, int H) {
  const int w = src->w, h = src->h;
  const float sx = static_cast<float>(w - 1) / (static_cast<float>(W) - 0.999f);
  const float sy = static_cast<float>(h - 1) / (static_cast<float>(H) - 0.999f);
  std::vector<uint32_t> out;
  for (int i = 0; i < H; i++) {
    const float py = static_cast<float>(i) * sy;
    const int yi = static_cast<int>(py);
    const int fy = static_cast<int>((py - static_cast<float>(yi)) * 256.0f);
    for (int j = 0; j < W; j++) {
      const float px = static_cast<float>(j) * sx;
      const int xi = static_cast<int>(px);
      const int fx = static_cast<int>((px - static_cast<float>(xi)) * 256.0f);
      const int x1 = fx ? xi + 1 : xi, y1 = fy ? yi + 1 : yi;
      auto p = [&](int x, int y) { return static_cast<int>(pixel(src, x, y)); };
      // Rounding each product on its own can lose a level. With fx = 255 and neighbours 255 and 0,
      // the first term is (65025 + 127) >> 8 = 254 and the second is 0.
      const int top = ((fx * p(x1, yi) + 127) >> 8) + (((256 - fx) * p(xi, yi) + 127) >> 8);
      const int bottom = ((fx * p(x1, y1) + 127) >> 8) + (((256 - fx) * p(xi, y1) + 127) >> 8);
      out.push_back(
          static_cast<uint32_t>((((256 - fy) * top + 127) >> 8) + ((fy * bottom + 127) >> 8)));
    }
  }
  return out;
}

// Unlike the XRGB32 table, this one holds an equal size, 9 x 9, since Value8 is interpolated even
// then. The row with a source width of 1 covers the case where the horizontal scale is 0.
TEST(JTImageCopyPixelsStretchedToFit, Value8MatchesRoundedBilinearInterpolation) {
  // clang-format off
  struct {
    int w, h, W, H;
  } sizes[] = {
      {7, 5, 4, 3},
      {11, 9, 13, 10},
      {9, 9, 9, 9},
      {64, 48, 23, 17},
      {1, 6, 3, 4},
  };
  // clang-format on
  Lcg rng(17);
  for (const auto& s : sizes) {
    ImagePtr src = makeImage(s.w, s.h, JTImageTypeValue8);
    for (int y = 0; y < s.h; y++)
      for (int x = 0; x < s.w; x++)
        JTImageRow8(src.get(), y)[x] = static_cast<uint8_t>(rng.next() >> 24);
    ImagePtr dst = makeImage(s.W, s.H, JTImageTypeValue8);
    JTImageCopyPixelsStretchedToFit(dst.get(), src.get());
    EXPECT_EQ(pixels(dst.get()), referenceStretchValue8(src.get(), s.W, s.H))
        << s.w << "x" << s.h << " -> " << s.W << "x" << s.H;
  }
}

// In the first case the scale is 2 / 2.001, so column 1 samples at 0.9995 with fraction 255: it
// takes 254 from the 255 and nothing from the 0. Column 2 samples at 1.999, and the leftover 1/256
// of the 255 rounds to (255 + 127) >> 8 = 1. In the XRGB32 row of three pixels the top byte is
// blended like a colour, (0 + 255 * 255) >> 8 = 0xFE.
TEST(JTImageCopyPixelsStretchedToFit, KnownValues) {
  // clang-format off
  struct {
    uint32_t type;
    int w, h;
    std::vector<uint32_t> src;
    int W, H;
    std::vector<uint32_t> expected;
  } cases[] = {
      // Same size is not an exact copy for Value8: each pixel takes 1/256 of its left neighbour.
      {JTImageTypeValue8, 3, 1, {0, 255, 0}, 3, 1, {0, 254, 1}},
      // A 1-pixel-wide source is only read in column 0.
      {JTImageTypeValue8, 1, 3, {0, 100, 200}, 2, 3, {0, 0, 100, 100, 199, 199}},
      // A 1-pixel-wide destination takes source column 0.
      {JTImageTypeValue8, 3, 2, {7, 100, 200, 9, 100, 200}, 1, 2, {7, 9}},
      {JTImageTypeXRGB32, 3, 1, {0x00000000, 0x10203040, 0xFF806040}, 2, 1, {0x00000000, 0xFE7F5F40}},
      // Equal XRGB32 sizes copy the block, top bytes included.
      {JTImageTypeXRGB32, 2, 2, {0xAB000001, 0x12345678, 0xFFFFFFFF, 0x00ABCDEF}, 2, 2, {0xAB000001, 0x12345678, 0xFFFFFFFF, 0x00ABCDEF}},
  };
  // clang-format on
  for (const auto& c : cases) {
    ImagePtr src = makeImage(c.w, c.h, c.type, c.src);
    // Row padding of a Value8 source is never read as pixels.
    if (c.type == JTImageTypeValue8)
      for (int y = 0; y < c.h; y++)
        for (int x = c.w; x < src->bytesPerRow; x++) JTImageRow8(src.get(), y)[x] = 0xFF;
    ImagePtr dst = makeImage(c.W, c.H, c.type);
    JTImageCopyPixelsStretchedToFit(dst.get(), src.get());
    EXPECT_EQ(pixels(dst.get()), c.expected) << c.w << "x" << c.h << " -> " << c.W << "x" << c.H;
  }
}

// Value8 rounds the mean of four pixels to the nearest, so 0.75 gives 1 and 1.75 gives 2. XRGB32
// cuts each pixel to a quarter before adding: four times 1 gives 0, and two pixels of 0xFF give 63
// + 63 = 126, or 0x7E. Its top byte comes out as 0.
TEST(JTImageCreate2x2To1x1, HalvesWithTheStatedRounding) {
  // clang-format off
  struct {
    uint32_t type;
    int w, h;
    std::vector<uint32_t> src;
    int W, H;
    std::vector<uint32_t> expected;
  } cases[] = {
      {JTImageTypeValue8, 2, 2, {0, 1, 1, 1}, 1, 1, {1}},
      {JTImageTypeValue8, 2, 2, {1, 2, 2, 2}, 1, 1, {2}},
      {JTImageTypeValue8, 2, 2, {255, 255, 255, 255}, 1, 1, {255}},  // A last odd column and row are dropped.
      {JTImageTypeValue8, 5, 3, {4, 4, 8, 8, 99, 4, 4, 8, 8, 99, 99, 99, 99, 99, 99}, 2, 1, {4, 8}},
      {JTImageTypeXRGB32, 2, 2, {0x010101, 0x010101, 0x010101, 0x010101}, 1, 1, {0x000000}},
      {JTImageTypeXRGB32, 2, 2, {0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080}, 1, 1, {0x00808080}},
      {JTImageTypeXRGB32, 2, 2, {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000}, 1, 1, {0x7E7E7E}},
      {JTImageTypeXRGB32, 3, 3, {0x40, 0x80, 1, 0xC0, 0x00, 1, 1, 1, 1}, 1, 1, {0x60}},
  };
  // clang-format on
  for (const auto& c : cases) {
    ImagePtr src = makeImage(c.w, c.h, c.type, c.src);
    // The call returns a new image, which the ImagePtr takes over and releases.
    ImagePtr half(JTImageCreate2x2To1x1(src.get()));
    EXPECT_EQ(half->type, c.type);
    EXPECT_EQ(half->w, c.W);
    EXPECT_EQ(half->h, c.H);
    EXPECT_EQ(pixels(half.get()), c.expected) << c.w << "x" << c.h;
  }
}

using JTImageDrawDeathTest = DeathTestBase;

TEST_F(JTImageDrawDeathTest, DrawImageChecks) {
  ImagePtr x = makeImage(4, 4, JTImageTypeXRGB32);
  ImagePtr v8 = makeImage(4, 4, JTImageTypeValue8);
  ImagePtr v32 = makeImage(4, 4, JTImageTypeValue32);
  // Type pairs without a conversion end in a check whose condition is a plain 0, so the report to
  // match is "0", with the quotes that checkFailure adds.
  auto text = [](const char* c) { return checkFailure("JTImageDrawImage", "JTCore/JTImage", c); };
  EXPECT_DEATH(JTImageDrawImage(nullptr, 0, 0, x.get(), 0, 0, 1, 1), text("di"));
  EXPECT_DEATH(JTImageDrawImage(x.get(), 0, 0, nullptr, 0, 0, 1, 1), text("si"));
  // Column 1 plus a width of 4 ends at 5, outside the 4-pixel destination, while the source
  // rectangle is still valid. The next call reverses this and breaks just the source bounds.
  EXPECT_DEATH(JTImageDrawImage(x.get(), 1, 0, x.get(), 0, 0, 4, 1),
               text("dx >= 0 && dy >= 0 && dx + sw <= di->w && dy + sh <= di->h"));
  EXPECT_DEATH(JTImageDrawImage(x.get(), 0, 0, x.get(), 0, -1, 1, 1),
               text("sx >= 0 && sy >= 0 && sx + sw <= si->w && sy + sh <= si->h"));
  // clang-format off
  const std::pair<JTImage*, JTImage*> refused[] = {
      {v8.get(), x.get()},
      {v8.get(), v32.get()},
      {x.get(), v8.get()},
      {x.get(), v32.get()},
      {v32.get(), v32.get()},
      {v32.get(), x.get()},
  };
  // clang-format on
  for (const auto& [di, si] : refused)
    EXPECT_DEATH(JTImageDrawImage(di, 0, 0, si, 0, 0, 1, 1), text("0"))
        << di->type << " <- " << si->type;
}

TEST_F(JTImageDrawDeathTest, StampResampleAndHalveChecks) {
  ImagePtr x = makeImage(4, 4, JTImageTypeXRGB32);
  ImagePtr v8 = makeImage(4, 4, JTImageTypeValue8);
  ImagePtr argb = makeImage(4, 4, JTImageTypeARGB32);
  EXPECT_DEATH(JTImageDrawValue8WithRgb(v8.get(), 0, 0, v8.get(), 0, 0, 0, 1, 1),
               checkFailure("JTImageDrawValue8WithRgb", "JTCore/JTImage",
                            "di->type == JTImageTypeXRGB32 && si->type == JTImageTypeValue8"));
  // Row 3 plus a height of 2 ends at 5 in an image 4 pixels high.
  EXPECT_DEATH(JTImageDrawValue8WithRgb(x.get(), 0, 3, v8.get(), 0, 0, 0, 1, 2),
               checkFailure("JTImageDrawValue8WithRgb", "JTCore/JTImage",
                            "dx >= 0 && dy >= 0 && dx + sw <= di->w && dy + sh <= di->h"));
  auto stretch = [](const char* c) {
    return checkFailure("JTImageCopyPixelsStretchedToFit", "JTCore/JTImage", c);
  };
  EXPECT_DEATH(JTImageCopyPixelsStretchedToFit(nullptr, x.get()), stretch("self"));
  EXPECT_DEATH(JTImageCopyPixelsStretchedToFit(x.get(), nullptr), stretch("image"));
  EXPECT_DEATH(JTImageCopyPixelsStretchedToFit(x.get(), v8.get()),
               stretch("self->type == image->type"));
  // Both images are ARGB32, so the type comparison passes and the call fails later, where no
  // resampling exists for that type. Halving refuses ARGB32 with the same "0" condition.
  EXPECT_DEATH(JTImageCopyPixelsStretchedToFit(argb.get(), argb.get()), stretch("0"));
  EXPECT_DEATH(JTImageCreate2x2To1x1(nullptr),
               checkFailure("JTImageCreate2x2To1x1", "JTCore/JTImage", "img"));
  EXPECT_DEATH(JTImageCreate2x2To1x1(argb.get()),
               checkFailure("JTImageCreate2x2To1x1", "JTCore/JTImage", "0"));
}

}  // namespace
