/*
 * Checks the conversions between vx::Image and the raw JTImage buffer in both directions. Source
 * images whose pixels encode their own coordinates let a test read a destination pixel and tell
 * which stored pixel landed there, so orientation is checked pixel by pixel and not just by size.
 * Buffers are held in a unique_ptr that releases them, and are read and filled through the row
 * helpers. Later tests draw through a bitmap context into a buffer, and expect the process to die
 * for a type that has no bitmap format.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/JTImageIOS.h"
#include "support/CheckPattern.h"

using namespace vx;

namespace {

using vx::ImageOrientation;

// Stored pixel (x, y) encodes its coordinates: red x & 255, green y & 255, blue the high bits.
uint32_t code(int x, int y) {
  // Blue holds bits 8 to 11 of x in its low nibble and of y in its high nibble, so coordinates up
  // to 4095 stay distinct. For (1599, 0), 1599 is 6 * 256 + 63, which gives 0xff3f0006.
  return 0xff000000u | (uint32_t(x & 255) << 16) | (uint32_t(y & 255) << 8) |
         uint32_t(((x >> 8) & 15) | (((y >> 8) & 15) << 4));
}

// The tag and scale only accompany the pixels: the stored layout is the same for each tag, so a
// difference in the result comes from the conversion.
vx::ImageRef coded(int w, int h, ImageOrientation tag = ImageOrientation::Up, float scale = 1) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = code(x, y);
  return vx::Image::createWithPixels(w, h, vx::PixelFormat::XRGB32, px.data(), w * 4, scale, tag);
}

// Drops the top byte, which carries no colour in XRGB32. Expected values from code() need the same
// mask, because code() sets that byte to 0xff.
uint32_t rgb(const JTImage* img, int x, int y) { return JTImageRow32(img, y)[x] & 0xffffffu; }

struct Released {
  void operator()(JTImage* img) const { JTImageRelease(img); }
};
using Buffer = std::unique_ptr<JTImage, Released>;

// A destination pixel (dx, dy) comes from stored (dy, 1199 - dx), so the two opposite corners read
// (0, 1199) and (1599, 0), and the width and height change places.
TEST(JTImageIOSTest, PhotoTaggedRightBecomesUpright) {
  vx::ImageRef photo = coded(1600, 1200, ImageOrientation::Right);
  Buffer buf(createJTImageWithType(*photo, JTImageTypeXRGB32));
  ASSERT_TRUE(buf);
  EXPECT_EQ(buf->w, 1200);
  EXPECT_EQ(buf->h, 1600);
  EXPECT_EQ(rgb(buf.get(), 0, 0), code(0, 1199) & 0xffffffu);
  EXPECT_EQ(rgb(buf.get(), 1199, 1599), code(1599, 0) & 0xffffffu);
}

TEST(JTImageIOSTest, EveryPlainTagFollowsTheOrientationTable) {
  const int sw = 9, sh = 6;
  // sx and sy map a destination pixel back to the stored one. For Left, destination (0, 0) reads
  // stored (8, 0). The sides 9 and 6 differ, so a forgotten swap of width and height shows up in
  // the size check.
  struct Case {
    ImageOrientation tag;
    int w, h;
    int (*sx)(int dx, int dy);
    int (*sy)(int dx, int dy);
  };
  // clang-format off
  const Case cases[] = {
      {ImageOrientation::Up, sw, sh, [](int dx, int) { return dx; }, [](int, int dy) { return dy; }},
      {ImageOrientation::Down, sw, sh, [](int dx, int) { return sw - 1 - dx; }, [](int, int dy) { return sh - 1 - dy; }},
      {ImageOrientation::Left, sh, sw, [](int, int dy) { return sw - 1 - dy; }, [](int dx, int) { return dx; }},
      {ImageOrientation::Right, sh, sw, [](int, int dy) { return dy; }, [](int dx, int) { return sh - 1 - dx; }},  // Mirrored tags are drawn as up, without mirroring.
      {ImageOrientation::LeftMirrored, sw, sh, [](int dx, int) { return dx; }, [](int, int dy) { return dy; }},
      {ImageOrientation::DownMirrored, sw, sh, [](int dx, int) { return dx; }, [](int, int dy) { return dy; }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tag));
    Buffer buf(createJTImageWithType(*coded(sw, sh, c.tag), JTImageTypeXRGB32));
    ASSERT_TRUE(buf);
    // These must stop the test on a mismatch, because the loop below reads c.w by c.h pixels and
    // would run past a smaller buffer.
    ASSERT_EQ(buf->w, c.w);
    ASSERT_EQ(buf->h, c.h);
    for (int dy = 0; dy < c.h; ++dy)
      for (int dx = 0; dx < c.w; ++dx)
        ASSERT_EQ(rgb(buf.get(), dx, dy), code(c.sx(dx, dy), c.sy(dx, dy)) & 0xffffffu)
            << dx << "," << dy;
  }
}

TEST(JTImageIOSTest, ScaleStretchesTheBuffer) {
  // The 10 by 4 image turned left is 4 by 10, and scale 2 doubles that to 8 by 20.
  vx::ImageRef img = vx::Image::createFilled(10, 4, 0xff336699u, 2, ImageOrientation::Left);
  Buffer buf(createJTImageWithType(*img, JTImageTypeXRGB32));
  ASSERT_TRUE(buf);
  EXPECT_EQ(buf->w, 8);
  EXPECT_EQ(buf->h, 20);
  EXPECT_EQ(rgb(buf.get(), 7, 19), 0x336699u);

  Buffer gray(
      createJTImageWithType(*vx::Image::createFilled(5, 3, 0xffffffffu), JTImageTypeValue8));
  ASSERT_TRUE(gray);
  // Index 4 is the last of the row's five pixels and index 5 is the first byte behind them, so
  // this relies on rows being longer than their width.
  EXPECT_EQ(JTImageRow8(gray.get(), 2)[4], 255);
  EXPECT_EQ(JTImageRow8(gray.get(), 2)[5], 0) << "row padding stays zero";
}

TEST(JTImageIOSTest, BufferRoundTripKeepsColoursInPlace) {
  // At this size no channel overflows into its neighbour: x * 7 reaches 252, y * 11 reaches 242
  // and x ^ y stays below 64.
  Buffer src(JTImageCreate(37, 23, JTImageTypeXRGB32));
  for (int y = 0; y < src->h; ++y)
    for (int x = 0; x < src->w; ++x)
      JTImageRow32(src.get(), y)[x] =
          (uint32_t(x * 7) << 16) | (uint32_t(y * 11) << 8) | uint32_t(x ^ y);
  vx::ImageRef img = imageWithJTImage(src.get(), 2, ImageOrientation::Right);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->scale(), 1.0f) << "scale and orientation are not applied";
  EXPECT_EQ(img->orientation(), ImageOrientation::Up);
  JTImageSetAllPixels(src.get(), 0);  // the image holds a copy
  Buffer back(createJTImageWithType(*img, JTImageTypeXRGB32));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->w, 37);
  ASSERT_EQ(back->h, 23);
  for (int y = 0; y < back->h; ++y)
    for (int x = 0; x < back->w; ++x)
      ASSERT_EQ(rgb(back.get(), x, y),
                (uint32_t(x * 7) << 16) | (uint32_t(y * 11) << 8) | uint32_t(x ^ y))
          << x << "," << y;
}

TEST(JTImageIOSTest, ContextsDrawStraightIntoTheBuffer) {
  struct Case {
    uint32_t type;
    vx::Color fill;
    uint32_t expected;  // first pixel afterwards, as stored
  };
  // clang-format off
  const Case cases[] = {
      {JTImageTypeXRGB32, vx::Color::rgb(1, 0, 0), 0xff0000u},
      {JTImageTypeARGB32, vx::Color::rgb(0, 0, 1, 0.5f), 0x80000080u},  // premultiplied
      {JTImageTypeValue8, vx::Color::white(), 0xffu},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Buffer buf(JTImageCreate(6, 2, c.type));
    {
      // The context lives in its own scope, so it is gone before the buffer is read and drawing
      // cannot still be pending.
      auto ctx = CGBitmapContextCreateWithDataFromJTImage(buf.get());
      ASSERT_TRUE(ctx);
      ctx->setFillColor(c.fill);
      ctx->fillRect({0, 0, 1, 1});
    }
    uint32_t first =
        c.type == JTImageTypeValue8 ? JTImageRow8(buf.get(), 0)[0] : JTImageRow32(buf.get(), 0)[0];
    if (c.type == JTImageTypeXRGB32) first &= 0xffffffu;
    // Half of 255 is 127.5, which may round either way, so the lowest byte gets a tolerance of
    // one. The bytes above it must match exactly.
    EXPECT_NEAR(double(first & 0xff), double(c.expected & 0xff), 1);
    EXPECT_EQ(first >> 8, c.expected >> 8);
    vx::ImageRef copy = CGImageCreateFromJTImage(buf.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixelWidth(), 6);
  }
}

TEST(JTImageIOSDeathTest, Value32HasNoBitmapFormat) {
  Buffer buf(JTImageCreate(2, 2, JTImageTypeValue32));
  // The statement runs in a child process, so its death leaves this test running. The pattern
  // accepts any line number after the file name.
  EXPECT_DEATH(CGBitmapContextCreateWithDataFromJTImage(buf.get()),
               "CGBitmapContextCreateWithDataFromJTImage \\(Classes/JTImageIOS:[0-9]+\\): " +
                   vxtest::checkPattern("0"));
  EXPECT_DEATH(
      createJTImageWithType(*vx::Image::createFilled(2, 2, 0xffffffffu), JTImageTypeValue32),
      vxtest::checkPattern("0"));
}

}  // namespace
