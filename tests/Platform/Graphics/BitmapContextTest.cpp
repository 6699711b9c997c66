/*
 * Draws into small bitmaps and compares single pixels or bytes with values worked out by hand.
 * Drawing goes to a context that either owns its memory or uses the caller's; results are read
 * from the raw bytes after flush(), or through makeImage(), which takes a copy. The tests cover
 * byte order, refused sizes, transforms with saved state, and drawing images scaled or cut at
 * their edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Graphics/BitmapContext.h"

namespace {

using vx::BitmapContext;
using vx::BitmapLayout;
using vx::Color;

TEST(BitmapContextTest, PixelLayoutsInCallerMemory) {
  struct Case {
    BitmapLayout layout;
    int bytesPerPixel;
    Color fill;
    // Only the bytes with a defined value are listed, so XRGB32 has three here although a pixel
    // takes four.
    std::vector<uint8_t> bytes;  // of one filled pixel
  };
  // clang-format off
  const Case cases[] = {
      {BitmapLayout::XRGB32, 4, Color::rgb(1, 0.5f, 0), {0, 128, 255}},  // B, G, R, (X)
      {BitmapLayout::ARGB32Premultiplied, 4, Color::rgb(1, 0, 0, 0.5f), {0, 0, 128, 128}},
      {BitmapLayout::Gray8, 1, Color::white(1), {255}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layout));
    // A row of 24 bytes is longer than its pixels need (5 x 4 = 20, or 5 for gray), which leaves
    // padding to check.
    const int w = 5, h = 3, bpr = 24;
    std::vector<uint8_t> memory(bpr * h, 0);
    auto ctx = BitmapContext::createWithData(memory.data(), w, h, bpr, c.layout);
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->pixels(), memory.data());
    ctx->setFillColor(c.fill);
    ctx->fillRect({1, 1, 2, 1});
    // Drawing may still be pending; the raw memory is read only after the flush.
    ctx->flush();
    // The address of pixel (1, 1), the first one filled: byte 24 + 4 = 28 with four bytes per
    // pixel, 25 for gray.
    const uint8_t* p = memory.data() + bpr + c.bytesPerPixel;
    // A tolerance of 1 allows either rounding of a half: 0.5 x 255 = 127.5.
    for (size_t i = 0; i < c.bytes.size(); ++i) EXPECT_NEAR(p[i], c.bytes[i], 1) << i;
    EXPECT_EQ(memory[0], 0) << "outside the rectangle nothing changes";
    // Pixel (3, 1), just right of the rectangle, which covers x = 1 and 2.
    EXPECT_EQ(memory[bpr + 3 * c.bytesPerPixel], 0);
    EXPECT_EQ(memory[bpr - 1], 0) << "row padding is not touched";
  }
}

TEST(BitmapContextTest, RefusesWhatIsNotABitmap) {
  std::vector<uint8_t> memory(64);
  EXPECT_FALSE(BitmapContext::createWithData(nullptr, 2, 2, 8, BitmapLayout::XRGB32));
  EXPECT_FALSE(BitmapContext::createWithData(memory.data(), 0, 2, 8, BitmapLayout::XRGB32));
  // Four pixels of four bytes need 16 bytes a row, but only 8 are given. The gray case after it
  // needs exactly 8 and is accepted.
  EXPECT_FALSE(BitmapContext::createWithData(memory.data(), 4, 2, 8, BitmapLayout::XRGB32));
  EXPECT_TRUE(BitmapContext::createWithData(memory.data(), 8, 2, 8, BitmapLayout::Gray8));
  EXPECT_FALSE(BitmapContext::create(-1, 3, BitmapLayout::Gray8));
}

TEST(BitmapContextTest, TransformsAndStateApplyToDrawing) {
  auto ctx = BitmapContext::create(10, 10, BitmapLayout::XRGB32);
  ASSERT_TRUE(ctx);
  ctx->saveState();
  ctx->setFillColor(Color::rgb(0, 0, 1));
  // A quarter turn about the top-left corner, moved back into view: x runs downwards.
  ctx->translate(10, 0);
  // A point (x, y) now lands at (10 - y, x). The 4 x 2 rectangle therefore covers columns 8 and 9
  // and rows 0 to 3, which is why (8, 3) is blue while (7, 0) and (9, 4) stay black.
  ctx->rotate(float(M_PI / 2));
  ctx->fillRect({0, 0, 4, 2});
  ctx->restoreState();
  ctx->fillRect({0, 9, 1, 1});  // the fill colour is black again
  vx::ImageRef img = ctx->makeImage();
  EXPECT_EQ(img->pixel(9, 0), 0xff0000ffu);
  EXPECT_EQ(img->pixel(8, 3), 0xff0000ffu);
  EXPECT_EQ(img->pixel(7, 0), 0xff000000u);
  EXPECT_EQ(img->pixel(9, 4), 0xff000000u);

  // The made image is a copy.
  ctx->setFillColor(Color::white());
  ctx->fillRect({0, 0, 10, 10});
  EXPECT_EQ(img->pixel(9, 0), 0xff0000ffu);
  ctx->clearRect({0, 0, 5, 10});
  // XRGB32 keeps no alpha, so a cleared pixel reads as opaque black.
  EXPECT_EQ(ctx->makeImage()->pixel(2, 2), 0xff000000u);
}

TEST(BitmapContextTest, DrawsImagesStretchedAndCut) {
  // A 4 x 4 picture: green inside, a red ring around it.
  std::vector<uint32_t> px(16, 0xffff0000u);
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) px[y * 4 + x] = 0xff00ff00u;
  vx::ImageRef ring = vx::Image::createWithPixels(4, 4, vx::PixelFormat::XRGB32, px.data(), 16);

  for (vx::InterpolationQuality q :
       {vx::InterpolationQuality::Default, vx::InterpolationQuality::None}) {
    SCOPED_TRACE(static_cast<int>(q));
    auto ctx = BitmapContext::create(40, 40, BitmapLayout::XRGB32);
    ctx->setInterpolationQuality(q);
    EXPECT_EQ(ctx->interpolationQuality(), q);
    // Only the green middle is enlarged, 20 times. Smoothing that reached past the part would mix
    // in red at the borders, hence the exact comparison.
    ctx->drawImage(*ring, {1, 1, 2, 2}, {0, 0, 40, 40});
    vx::ImageRef out = ctx->makeImage();
    // Steps of 3 run from 0 to 39, so both outer edges are sampled.
    for (int y = 0; y < 40; y += 3)
      for (int x = 0; x < 40; x += 3)
        ASSERT_EQ(out->pixel(x, y), 0xff00ff00u)
            << "no red from around the part at " << x << "," << y;
  }

  // Reduced: the whole picture averaged over its area.
  auto small = BitmapContext::create(2, 2, BitmapLayout::XRGB32);
  // Each target pixel covers 2 x 2 source pixels, three red and one green: 255 x 3/4 is about 191
  // and 255 x 1/4 about 64.
  small->drawImage(*ring, {0, 0, 2, 2});
  const uint32_t p = small->makeImage()->pixel(0, 0);
  EXPECT_NEAR((p >> 16) & 255, 191, 4);
  EXPECT_NEAR((p >> 8) & 255, 64, 4);

  // A part reaching beyond the picture is cut at its edge; the target shrinks with it.
  auto ctx = BitmapContext::create(8, 8, BitmapLayout::XRGB32);
  ctx->setInterpolationQuality(vx::InterpolationQuality::None);
  // The part asks for 4 x 4 pixels but only 2 x 2 lie inside the picture. The scale stays 8 / 4 =
  // 2, so just the top-left 4 x 4 of the target is drawn: (0, 0) comes from source (2, 2), green,
  // and (3, 3) from source (3, 3), red.
  ctx->drawImage(*ring, {2, 2, 4, 4}, {0, 0, 8, 8});
  vx::ImageRef out = ctx->makeImage();
  EXPECT_EQ(out->pixel(0, 0), 0xff00ff00u);
  EXPECT_EQ(out->pixel(3, 3), 0xffff0000u);
  EXPECT_EQ(out->pixel(5, 5), 0xff000000u) << "nothing drawn where the part had no pixels";
}

}  // namespace
