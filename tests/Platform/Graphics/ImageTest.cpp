/*
 * Checks what an image reports and returns when its pixels are read through an orientation, cut,
 * resampled or stored in another format. The position tests rest on a pair of helpers: one builds
 * a bitmap whose pixels hold their own coordinates, the other gives the value a stored position
 * must read back as, so a wrong mapping shows up as a wrong coordinate. Tests about alpha, layout
 * or clipping use plain fills or literal pixels instead. No state passes between tests, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Graphics/BitmapContext.h"
#include "Platform/Graphics/Image.h"

namespace {

using vx::ImageOrientation;
using vx::PixelFormat;

// Every stored pixel is distinct: red x, green y.
vx::ImageRef coded(int w, int h) {
  // x takes bits 16 to 23 and y bits 8 to 15, so both sides must stay within 256 or neighbouring
  // fields would mix. The top byte stays 0.
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[y * w + x] = (uint32_t(x) << 16) | (uint32_t(y) << 8);
  return vx::Image::createWithPixels(w, h, PixelFormat::XRGB32, px.data(), w * 4);
}

// The value coded() pixels must read back as: the same packing, but with alpha 255, since XRGB32
// counts as opaque. at(3, 2) is 0xff030200.
uint32_t at(int x, int y) { return 0xff000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8); }

TEST(ImageTest, OrientationTable) {
  // Constants known at compile time, so the lambdas below can use them without a capture and still
  // convert to plain function pointers. Unequal sides expose a missed swap of width and height.
  const int sw = 7, sh = 5;
  struct Case {
    ImageOrientation tag;
    int dw, dh;
    // Maps a displayed position back to the stored pixel seen there. For Left, displayed (0, 0) is
    // stored (6, 0) and displayed (4, 6) is stored (0, 4).
    uint32_t (*stored)(int dx, int dy);
  };
  // clang-format off
  const Case cases[] = {
      {ImageOrientation::Up, sw, sh, [](int dx, int dy) { return at(dx, dy); }},
      {ImageOrientation::Down, sw, sh, [](int dx, int dy) { return at(sw - 1 - dx, sh - 1 - dy); }},
      {ImageOrientation::Left, sh, sw, [](int dx, int dy) { return at(sw - 1 - dy, dx); }},
      {ImageOrientation::Right, sh, sw, [](int dx, int dy) { return at(dy, sh - 1 - dx); }},
  };
  // clang-format on
  vx::ImageRef stored = coded(sw, sh);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tag));
    vx::ImageRef img = stored->withScaleAndOrientation(1, c.tag);
    EXPECT_EQ(img->size(), (vx::Size{float(c.dw), float(c.dh)}));
    vx::ImageRef up = img->upright();
    ASSERT_EQ(up->pixelWidth(), c.dw);
    ASSERT_EQ(up->pixelHeight(), c.dh);
    EXPECT_EQ(up->orientation(), ImageOrientation::Up);
    for (int dy = 0; dy < c.dh; ++dy)
      for (int dx = 0; dx < c.dw; ++dx) {
        // Reading through the tag and reading the turned copy must agree at every position.
        ASSERT_EQ(img->displayPixel(dx, dy), c.stored(dx, dy)) << dx << "," << dy;
        ASSERT_EQ(up->pixel(dx, dy), c.stored(dx, dy)) << dx << "," << dy;
      }
  }
}

TEST(ImageTest, SizeInPointsAndSharedPixels) {
  vx::ImageRef img = vx::Image::createFilled(40, 30, 0xff00ff00u, 2, ImageOrientation::Left);
  // Left turns the stored 40 x 30 into 30 x 40, and scale 2 halves that to 15 x 20 points.
  EXPECT_EQ(img->size(), (vx::Size{15, 20}));
  EXPECT_EQ(img->pixelFormat(), PixelFormat::XRGB32);
  EXPECT_FALSE(img->hasAlpha());
  EXPECT_EQ(img->bitsPerComponent(), 8);
  EXPECT_EQ(img->bitsPerPixel(), 32);
  EXPECT_EQ(img->bytesPerRow(), 160);
  vx::ImageRef other = img->withScaleAndOrientation(1, ImageOrientation::Up);
  // The same address proves that a new scale and orientation reuse the pixel buffer instead of
  // copying it.
  EXPECT_EQ(&other->data(), &img->data());
  EXPECT_EQ(img->pixel(40, 0), 0u) << "outside reads as 0";

  vx::ImageRef clear = vx::Image::createFilled(2, 2, 0x80ff0000u);
  EXPECT_TRUE(clear->hasAlpha());
  EXPECT_EQ(clear->pixel(1, 1) >> 24, 0x80u);
  EXPECT_FALSE(vx::Image::createFilled(0, 5, 0));
  EXPECT_FALSE(vx::Image::createWithPixels(2, 2, PixelFormat::Other, "abcdefghijklmnop", 8));
  EXPECT_FALSE(vx::Image::createWithPixels(4, 1, PixelFormat::XRGB32, "abcdefgh", 8))
      << "rows shorter than the width";
}

TEST(ImageTest, SkippedByteIsIgnored) {
  // Engine buffers leave 0 in the skipped byte; the image still counts as opaque.
  const uint32_t px[2] = {0x00123456u, 0x00abcdefu};
  vx::ImageRef img = vx::Image::createWithPixels(2, 1, PixelFormat::XRGB32, px, 8);
  EXPECT_EQ(img->pixel(0, 0), 0xff123456u);
  vx::ImageRef half = img->resampledStored({0, 0, 2, 1}, 1, 1);
  EXPECT_EQ(half->pixel(0, 0) >> 24, 0xffu);
}

TEST(ImageTest, CutsAndResamplesOnlyInsideTheBitmap) {
  vx::ImageRef img = coded(10, 8);
  // The left edge rounds down from 7.5 to 7 and the right edge stops at 10, which leaves columns 7
  // to 9 and rows 6 and 7.
  vx::ImageRef part = img->croppedStored({7.5f, 6, 10, 10});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->pixelWidth(), 3);
  EXPECT_EQ(part->pixelHeight(), 2);
  EXPECT_EQ(part->pixel(0, 0), at(7, 6));
  EXPECT_FALSE(img->croppedStored({20, 20, 5, 5}));

  // The source is clipped to (0, 0, 4, 4) before it is scaled, so the result is a 1:1 copy.
  // Scaling the unclipped 8 x 8 area would shrink the picture.
  vx::ImageRef same = img->resampledStored({-4, -4, 8, 8}, 4, 4);
  ASSERT_TRUE(same);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(same->pixel(x, y), at(x, y));
  // Enlarged smoothly, a clipped part still shows only its own colours.
  vx::ImageRef big =
      vx::Image::createFilled(6, 6, 0xff0000ffu)->resampledStored({2, 2, 100, 100}, 50, 50);
  ASSERT_TRUE(big);
  for (int y = 0; y < 50; y += 7)
    for (int x = 0; x < 50; x += 7) EXPECT_EQ(big->pixel(x, y), 0xff0000ffu);
  EXPECT_FALSE(img->resampledStored({0, 0, 4, 4}, 0, 4));
  // Column 10 is the first one past the bitmap, so nothing is left after clipping.
  EXPECT_FALSE(img->resampledStored({10, 0, 4, 4}, 4, 4));
}

TEST(ImageTest, ConvertsBetweenLayouts) {
  // An opaque grey with equal channels loses nothing in Gray8 or by premultiplying, so one
  // expected value serves all the formats.
  vx::ImageRef img = vx::Image::createFilled(3, 2, 0xff808080u, 2, ImageOrientation::Down);
  for (PixelFormat f : {PixelFormat::Gray8, PixelFormat::ARGB32, PixelFormat::ARGB32Premultiplied,
                        PixelFormat::XRGB32}) {
    vx::ImageRef c = img->convertedTo(f);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pixelFormat(), f);
    EXPECT_EQ(c->scale(), 2.0f);
    EXPECT_EQ(c->orientation(), ImageOrientation::Down);
    EXPECT_EQ(c->pixel(2, 1), 0xff808080u);
  }
  EXPECT_EQ(img->convertedTo(PixelFormat::Gray8)->bitsPerPixel(), 8);
  EXPECT_FALSE(img->convertedTo(PixelFormat::Other));
}

}  // namespace
