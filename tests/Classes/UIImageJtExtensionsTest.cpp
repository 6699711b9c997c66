/*
 * Checks cropping, box fitting and scaling of images by looking at the resulting pixels, sizes,
 * scales, tags and formats. Where positions matter, the source is built so that a pixel's colour
 * encodes its own stored coordinates, and an output pixel then tells where it came from. Uniform
 * sources serve for sizes, formats and edges. Cropping and box fitting work on the picture as
 * displayed, after its orientation tag, while scaling by an amount works on the stored bitmap and
 * keeps the tag. A refused request gives a null reference, which is distinct from a picture in
 * which nothing was drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Extensions/UIImage+JtExtensions.h"

namespace {

using vx::ImageOrientation;
using vx::Rect;
using vx::Size;

// Red and green hold the low eight bits of x and y, and blue holds the next four of each, so
// colours are unique only below 4096 per axis. For (1599, 1199), 1599 = 6 x 256 + 63 and 1199 = 4
// x 256 + 175, which gives 0xff3faf46.
uint32_t code(int x, int y) {
  return 0xff000000u | (uint32_t(x & 255) << 16) | (uint32_t(y & 255) << 8) |
         uint32_t(((x >> 8) & 15) | (((y >> 8) & 15) << 4));
}

// The codes follow stored coordinates whatever the tag; the tag changes only how the picture is
// displayed.
vx::ImageRef coded(int w, int h, ImageOrientation tag = ImageOrientation::Up) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = code(x, y);
  return vx::Image::createWithPixels(w, h, vx::PixelFormat::XRGB32, px.data(), w * 4, 1, tag);
}

// At the cut-out's own size the output is an exact copy of display pixels (X + i, Y + j).
void expectDisplayCopy(const vx::Image& src, const vx::Image& out, int X, int Y) {
  for (int j = 0; j < out.pixelHeight(); ++j)
    for (int i = 0; i < out.pixelWidth(); ++i)
      ASSERT_EQ(out.pixel(i, j), src.displayPixel(X + i, Y + j)) << i << "," << j;
}

// The crop is off-centre and not square, so a wrong turn or swapped axes would show. It also fits
// the 10 x 12 display that Left and Right give.
TEST(ImageWithSizeTest, CropsEveryPlainTagUpright) {
  const Rect crop{3, 2, 5, 4};
  for (ImageOrientation tag : {ImageOrientation::Up, ImageOrientation::Down, ImageOrientation::Left,
                               ImageOrientation::Right}) {
    SCOPED_TRACE(static_cast<int>(tag));
    vx::ImageRef src = coded(12, 10, tag);
    vx::ImageRef out = imageWithSize(*src, crop.size(), crop);
    ASSERT_TRUE(out);
    // The pixels have already been turned, so a tag carried over would turn them a second time.
    EXPECT_EQ(out->orientation(), ImageOrientation::Up);
    ASSERT_EQ(out->pixelWidth(), 5);
    ASSERT_EQ(out->pixelHeight(), 4);
    expectDisplayCopy(*src, *out, 3, 2);
  }
}

TEST(ImageWithSizeTest, PhotoTaggedRightCutsTheStoredCorner) {
  // Stored 1600 x 1200, this displays as 1200 x 1600, with display pixel (i, j) at stored (j, 1199
  // - i). The display's top left corner is therefore the stored bottom left one.
  vx::ImageRef photo = coded(1600, 1200, ImageOrientation::Right);
  vx::ImageRef out = imageWithSize(*photo, {100, 50}, {0, 0, 100, 50});
  ASSERT_TRUE(out);
  ASSERT_EQ(out->pixelWidth(), 100);
  ASSERT_EQ(out->pixelHeight(), 50);
  // The stored rectangle (0, 1100, 50, 100), turned clockwise.
  for (int j = 0; j < 50; ++j)
    for (int i = 0; i < 100; ++i) ASSERT_EQ(out->pixel(i, j), code(j, 1199 - i)) << i << "," << j;
}

TEST(ImageWithSizeTest, CropRectangleIsMadeIntegral) {
  vx::ImageRef src = coded(30, 30);
  // The edges move outwards: 10.2 and 10.7 go down to 10, while the far edges 15.3 and 15.8 go up
  // to 16. The 6 x 6 output thus matches the crop one to one.
  vx::ImageRef out = imageWithSize(*src, {6, 6}, {10.2f, 10.7f, 5.1f, 5.1f});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->pixelWidth(), 6);
  expectDisplayCopy(*src, *out, 10, 10);  // (10, 10, 6, 6)

  // Output size truncated, at the image's scale.
  vx::ImageRef two = vx::Image::createFilled(40, 40, 0xff000000u, 2);
  // 5.9 x 2 = 11.8 becomes 11 and 3.3 x 2 = 6.6 becomes 6.
  vx::ImageRef small = imageWithCropRect(*two, {1, 1, 5.9f, 3.3f});
  ASSERT_TRUE(small);
  EXPECT_EQ(small->pixelWidth(), 11);
  EXPECT_EQ(small->pixelHeight(), 6);
  EXPECT_EQ(small->scale(), 2.0f);
  EXPECT_FALSE(imageWithSize(*src, {0.4f, 5}, {0, 0, 5, 5})) << "no pixels, no picture";
}

TEST(ImageWithSizeTest, StretchesAndKeepsThePixelKind) {
  struct Case {
    const char* name;
    vx::ImageRef src;
    vx::PixelFormat out;
  };
  const uint32_t px[4] = {0x80ff0000u, 0x80ff0000u, 0x80ff0000u, 0x80ff0000u};
  // clang-format off
  const Case cases[] = {
      {"opaque", vx::Image::createFilled(8, 8, 0xff2040ffu), vx::PixelFormat::XRGB32},
      {"gray", vx::Image::createFilled(8, 8, 0xff808080u)->convertedTo(vx::PixelFormat::Gray8), vx::PixelFormat::Gray8},
      {"alpha", vx::Image::createWithPixels(2, 2, vx::PixelFormat::ARGB32, px, 8), vx::PixelFormat::ARGB32Premultiplied},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vx::ImageRef out = imageWithSize(*c.src, {13, 3}, {0, 0, 2, 2});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelFormat(), c.out);
    EXPECT_EQ(out->pixelWidth(), 13);
    EXPECT_EQ(out->pixelHeight(), 3);
    // The far corner of the output proves that the stretch reaches the last column and row.
    EXPECT_EQ(out->pixel(12, 2), c.src->pixel(0, 0));
  }
}

TEST(ImageWithSizeTest, RectangleBeyondThePhotoReadsOnlyThePhoto) {
  // A uniform photo: any pixel from outside it would show as another colour.
  for (ImageOrientation tag : {ImageOrientation::Up, ImageOrientation::Right}) {
    SCOPED_TRACE(static_cast<int>(tag));
    vx::ImageRef src = vx::Image::createFilled(16, 12, 0xff00c000u, 1, tag);
    // Only display rows from 8 on overlap the photo, yet the whole 20 x 20 output must carry its
    // colour, with no blank border.
    vx::ImageRef out = imageWithSize(*src, {20, 20}, {-5, 8, 30, 40});
    ASSERT_TRUE(out);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(out->pixel(x, y), 0xff00c000u) << x << "," << y;
  }
  vx::ImageRef src = vx::Image::createFilled(16, 12, 0xff00c000u);
  // Rectangles no one would draw give no picture or an empty one, never a crash.
  for (Rect wild : {Rect{NAN, 0, 4, 4}, Rect{-1e30f, -1e30f, 2e30f, 2e30f}, Rect{4, 4, -3, -3}})
    if (vx::ImageRef out = imageWithSize(*src, {4, 4}, wild)) EXPECT_EQ(out->pixelWidth(), 4);
  vx::ImageRef outside = imageWithSize(*src, {4, 4}, {100, 100, 4, 4});
  ASSERT_TRUE(outside);
  // The mask drops alpha, so only the colour has to be zero.
  EXPECT_EQ(outside->pixel(1, 1) & 0xffffffu, 0u) << "wholly outside: nothing drawn";
}

TEST(ImageWithSizeTest, MirroredTagsDrawNothing) {
  // White makes anything drawn show up as a non-zero colour.
  vx::ImageRef src = vx::Image::createFilled(16, 12, 0xffffffffu, 1, ImageOrientation::UpMirrored);
  vx::ImageRef out = imageWithSize(*src, {8, 8}, {0, 0, 8, 8});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->pixelWidth(), 8);
  EXPECT_EQ(out->pixel(4, 4) & 0xffffffu, 0u);
}

TEST(ImageWithBoundingSizeTest, FitsIntoTheBox) {
  struct Case {
    Size image, box, out;
  };
  // clang-format off
  const Case cases[] = {
      {{400, 300}, {200, 200}, {200, 150}},
      {{400, 300}, {100, 300}, {100, 75}},
      {{300, 400}, {200, 200}, {150, 200}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image.w);
    vx::ImageRef src = vx::Image::createFilled(int(c.image.w), int(c.image.h), 0xff102030u);
    // The tighter side sets the factor for both: 400 x 300 in 100 x 300 takes min(0.25, 1) and
    // gives 100 x 75.
    vx::ImageRef out = imageWithBoundingSize(*src, c.box);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), c.out);
  }
  // The display size counts: a photo stored 300 x 400 tagged left shows 400 x 300.
  vx::ImageRef left = vx::Image::createFilled(300, 400, 0xff102030u, 1, ImageOrientation::Left);
  // Fitting the stored 300 x 400 instead would give 150 x 200.
  EXPECT_EQ(imageWithBoundingSize(*left, {200, 200})->size(), (Size{200, 150}));
}

TEST(ImageScaledWithAmountTest, ScalesTheStoredBitmap) {
  vx::ImageRef src = vx::Image::createFilled(1001, 1001, 0xff405060u, 2, ImageOrientation::Right);
  vx::ImageRef out = imageScaledWithAmount(*src, 0.75f);
  ASSERT_TRUE(out);
  // 1001 x 0.75 = 750.75 gives 751, so this size is not truncated as the cropped one is. The
  // amount applies to pixels, not to points at scale 2.
  EXPECT_EQ(out->pixelWidth(), 751);
  EXPECT_EQ(out->pixelHeight(), 751);
  EXPECT_EQ(out->scale(), 2.0f);
  EXPECT_EQ(out->orientation(), ImageOrientation::Right) << "tag carried over, pixels not turned";
  EXPECT_EQ(out->pixelFormat(), vx::PixelFormat::XRGB32);
  EXPECT_EQ(out->pixel(700, 700), 0xff405060u);

  // An explicit {0, 0} does not shrink the result to nothing; the amount alone decides the size
  // here.
  vx::ImageRef half = imageScaledWithAmount(*coded(300, 200), 0.5f, {0, 0});
  ASSERT_TRUE(half);
  EXPECT_EQ(half->pixelWidth(), 150);
  EXPECT_EQ(half->pixelHeight(), 100);
  EXPECT_FALSE(imageScaledWithAmount(*src, 1.5f)) << "the bitmap cannot grow";
  EXPECT_FALSE(imageScaledWithAmount(*src, 0));
}

}  // namespace
