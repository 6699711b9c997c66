/*
 * Checks reading and writing of JPEG and PNG, mostly in memory: pictures are made or loaded,
 * encoded, sometimes altered byte by byte, and decoded again. An orientation found in a file
 * becomes a tag while the stored pixels stay as they are; encoding does the reverse and turns the
 * pixels, so its output needs no tag. Broken data, pictures over the pixel limit and failed writes
 * must give an error and leave existing files alone. The test of the limit changes the
 * process-wide settings and has to undo that.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/ScratchHome.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/ImageCodecs.h"

namespace {

using vx::Bytes;
using vx::ImageOrientation;

std::string photo(const char* name) { return std::string(VX_PHOTOS_DIR) + "/" + name; }

// An unreadable file gives empty bytes, so callers check for that before cutting the data up.
Bytes fileBytes(const std::string& path) {
  auto b = vx::readFile(path);
  return b ? *b : Bytes();
}

// A JPEG with an EXIF block holding only the orientation tag (1 to 8).
Bytes withExifOrientation(Bytes jpeg, int orientation) {
  // The length 34 counts itself (2), the "Exif" mark with two zeros (6), the TIFF header (8), the
  // entry count (2), one entry (12) and the offset of the next directory (4). "II" makes the TIFF
  // part little-endian, while the length before it is big-endian as in all JPEG segments. An added
  // entry would change the length.
  const Bytes app1 = {
      0xff, 0xe1, 0x00, 34,   'E',  'x',  'i',  'f',  0,
      0,    'I',  'I',  0x2a, 0x00, 0x08, 0x00, 0x00, 0,
      1,    0,  // one IFD entry
      0x12, 0x01, 0x03, 0x00, 0x01, 0,    0,    0,    Bytes::value_type(orientation),
      0,    0,    0,    0,    0,    0,    0};
  // Goes in right behind the two-byte start marker, ahead of the segments already there.
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

// Stored pixel (x, y) has red x * 8 and green y * 8, so orientation mistakes show.
vx::ImageRef gradient(int w, int h) {
  // Red wraps in pictures wider than 32: x = 39 gives 312, whose low byte is 56. The carry falls
  // on an alpha bit that is already set, so it changes nothing else.
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[y * w + x] = 0xff000000u | ((x * 8) << 16) | ((y * 8) << 8);
  return vx::Image::createWithPixels(w, h, vx::PixelFormat::XRGB32, px.data(), w * 4);
}

// Compares blue, green and red (shifts 0, 8 and 16) one by one. Alpha is ignored, so a test that
// cares about it has to compare it separately.
bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
  return true;
}

TEST(ImageCodecsTest, OpensJpegAndPngPhotos) {
  struct Case {
    const char* file;
    int w, h;
  };
  for (const Case& c : {Case{"kite.jpg", 2560, 1600}, Case{"path.jpg", 2560, 1600},
                        Case{"by-the-water.jpg", 2560, 1600}, Case{"astronaut.png", 512, 512},
                        Case{"coffee.png", 600, 400}}) {
    SCOPED_TRACE(c.file);
    vx::ImageLoadResult r = vx::loadImageFile(photo(c.file));
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(r.image->pixelWidth(), c.w);
    EXPECT_EQ(r.image->pixelHeight(), c.h);
    EXPECT_EQ(r.image->orientation(), ImageOrientation::Up);
    EXPECT_EQ(r.image->scale(), 1.0f);
    EXPECT_EQ(r.image->pixelFormat(), vx::PixelFormat::XRGB32);
  }
}

TEST(ImageCodecsTest, ExifOrientationBecomesTheTagWithoutTurningPixels) {
  // One encoded picture serves all cases; only the inserted tag differs.
  const Bytes plain = vx::encodeJPEG(*gradient(40, 20), 0.9f);
  ASSERT_FALSE(plain.empty());
  struct Case {
    int exif;
    ImageOrientation tag;
  };
  // clang-format off
  const Case cases[] = {
      {1, ImageOrientation::Up},
      {3, ImageOrientation::Down},
      {6, ImageOrientation::Right},
      {8, ImageOrientation::Left},
      {2, ImageOrientation::UpMirrored},
      {4, ImageOrientation::DownMirrored},
      {5, ImageOrientation::LeftMirrored},
      {7, ImageOrientation::RightMirrored},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exif);
    vx::ImageLoadResult r = vx::loadImageData(withExifOrientation(plain, c.exif));
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.image->orientation(), c.tag);
    EXPECT_EQ(r.image->pixelWidth(), 40);
    EXPECT_EQ(r.image->pixelHeight(), 20);
    // The stored top-right pixel must be the same for every tag, which shows that the pixels were
    // not turned. The tolerance of 12 makes room for JPEG loss.
    EXPECT_TRUE(near(r.image->pixel(39, 0), 0xff000000u | (39 * 8) << 16, 12));
    // Only the shown size follows the tag: with a quarter turn, 40 x 20 is shown 20 wide.
    EXPECT_EQ(r.image->size().w, vx::swapsSides(c.tag) ? 20.0f : 40.0f);
  }
}

// The first chunks of a PNG (signature, header) followed by a chunk that claims `length` bytes
// while only a few follow.
Bytes pngWithOversizedChunk(const Bytes& png, std::uint32_t length) {
  // The signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13, checksum 4.
  Bytes out(png.begin(), png.begin() + 33);  // signature and the header chunk
  const std::uint8_t header[8] = {std::uint8_t(length >> 24),
                                  std::uint8_t(length >> 16),
                                  std::uint8_t(length >> 8),
                                  std::uint8_t(length),
                                  't',
                                  'E',
                                  'X',
                                  't'};
  out.insert(out.end(), header, header + 8);
  for (int i = 0; i < 64; ++i) out.push_back(std::uint8_t('a' + i % 26));
  return out;
}

TEST(ImageCodecsTest, DamagedOrForeignFilesAreRefusedWithAMessage) {
  const Bytes kite = fileBytes(photo("kite.jpg"));
  const Bytes png = fileBytes(photo("coffee.png"));
  ASSERT_FALSE(kite.empty());
  // pngWithOversizedChunk() copies the first 33 bytes without checking, so the file has to be
  // longer than that.
  ASSERT_GT(png.size(), 33u);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // clang-format off
  const Case cases[] = {
      {"JPEG cut at 60%", Bytes(kite.begin(), kite.begin() + kite.size() * 6 / 10)},
      {"JPEG without its last two bytes", Bytes(kite.begin(), kite.end() - 2)},
      {"PNG cut in half", Bytes(png.begin(), png.begin() + png.size() / 2)},
      {"PNG whose text chunk claims 2 GB", pngWithOversizedChunk(png, 0x7FFFFF00u)},
      {"PNG whose text chunk claims 4 GB", pngWithOversizedChunk(png, 0xFFFFFFFFu)},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}},
      {"JPEG signature then noise", Bytes{0xff, 0xd8, 0xff, 0xe0, 1, 2, 3, 4, 5, 0xff, 0xd9}},
      {"empty", Bytes{}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    // Each case must come back as an empty result with a message, and must neither crash nor try
    // to supply the memory a chunk claims.
    vx::ImageLoadResult r = vx::loadImageData(c.bytes);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
  }
  // The cut JPEG is named as damaged and not just refused, so the user can tell it from an
  // unsupported file.
  EXPECT_NE(vx::loadImageData(cases[0].bytes).error.find("damaged"), std::string::npos);

  // Data after the end of the picture (a motion photo's video, a vendor trailer) is no damage,
  // even when it holds bytes that look like markers.
  Bytes trailed = kite;
  // Repeats 0xff, 0xda and a counting byte. The pair 0xff 0xda is the JPEG start-of-scan marker,
  // so a search for markers that ran past the end of the picture would be misled.
  for (int i = 0; i < 4096; ++i)
    trailed.push_back(i % 3 == 0 ? 0xff : (i % 3 == 1 ? 0xda : i & 255));
  EXPECT_TRUE(vx::loadImageData(trailed)) << vx::loadImageData(trailed).error;
  Bytes pngTrailed = png;
  // Read as a chunk, this tail would claim 65535 bytes of image data that are not there. It must
  // be ignored because it follows the end of the picture.
  pngTrailed.insert(pngTrailed.end(), {0, 0, 0xFF, 0xFF, 'I', 'D', 'A', 'T'});
  EXPECT_TRUE(vx::loadImageData(pngTrailed)) << vx::loadImageData(pngTrailed).error;
  EXPECT_NE(vx::loadImageData(pngWithOversizedChunk(png, 0x7FFFFF00u)).error.find("damaged"),
            std::string::npos);

  vxtest::ScratchDir dir;
  EXPECT_FALSE(vx::loadImageFile(dir.file("missing.jpg")));
  // A folder's path must fail like a missing file.
  EXPECT_FALSE(vx::loadImageFile(dir.path));
}

TEST(ImageCodecsTest, PixelLimitIsCheckedBeforeDecoding) {
  const std::string kite = photo("kite.jpg");  // 2560 x 1600 = 4.1 megapixels
  // The picture has 2560 x 1600 = 4,096,000 pixels, just over this limit. The limit of exactly
  // that number further down lets it pass, so the bound is inclusive.
  vx::ImageLoadResult r = vx::loadImageFile(kite, {4'000'000});
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("2560 x 1600"), std::string::npos) << r.error;
  EXPECT_TRUE(vx::loadImageFile(kite, {4'096'000}));

  vx::UserDefaults& defaults = vx::UserDefaults::standard();
  EXPECT_EQ(vx::maxPhotoPixels(), vx::kDefaultMaxPhotoPixels);
  // Without an explicit limit, loadImageFile() takes the one from the settings, and a change
  // counts from the next call on.
  defaults.setObject(vx::kMaxPhotoPixelsDefaultsKey, 1'000'000);
  EXPECT_EQ(vx::maxPhotoPixels(), 1'000'000);
  EXPECT_FALSE(vx::loadImageFile(kite));
  // The settings object is shared by all tests in the process; a limit left behind would make
  // later loads of large photos fail.
  defaults.removeObjectForKey(vx::kMaxPhotoPixelsDefaultsKey);
  EXPECT_TRUE(vx::loadImageFile(kite));
}

// Above Qt's own default allocation cap of 128 MB.
TEST(ImageCodecsTest, FortyEightMegapixelPhotoOpens) {
  // 8000 x 6000 pixels of four bytes are 192,000,000 bytes once decoded.
  vx::ImageRef big = vx::Image::createFilled(8000, 6000, 0xff3366ccu);
  const Bytes jpeg = vx::encodeJPEG(*big, 0.5f);
  ASSERT_FALSE(jpeg.empty());
  // Lets go of the source before decoding, so that two bitmaps of this size need not be held at
  // once.
  big.reset();
  vx::ImageLoadResult r = vx::loadImageData(jpeg);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.image->pixelWidth(), 8000);
  EXPECT_EQ(r.image->pixelHeight(), 6000);
  // The last pixel of the last row shows that the picture was decoded to its end.
  EXPECT_TRUE(near(r.image->pixel(7999, 5999), 0xff3366ccu, 4));
}

TEST(ImageCodecsTest, EncodedPicturesShowUpright) {
  // Stored as 30 x 20 but tagged with a quarter turn, so it is shown as 20 x 30, the size the
  // encoded files must have.
  vx::ImageRef right = gradient(30, 20)->withScaleAndOrientation(1, ImageOrientation::Right);
  for (const Bytes& bytes : {vx::encodeJPEG(*right, 0.95f), vx::encodePNG(*right)}) {
    vx::ImageLoadResult r = vx::loadImageData(bytes);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.image->orientation(), ImageOrientation::Up);
    ASSERT_EQ(r.image->pixelWidth(), 20);
    ASSERT_EQ(r.image->pixelHeight(), 30);
    // Three corners and an inner point tell a right turn from a wrong one or a mirrored one, since
    // red and green grow along different sides.
    for (auto [dx, dy] : {std::pair{0, 0}, std::pair{19, 0}, std::pair{0, 29}, std::pair{10, 15}})
      EXPECT_TRUE(near(r.image->pixel(dx, dy), right->displayPixel(dx, dy), 10)) << dx << "," << dy;
  }
  const vx::ImageRef kite = vx::loadImageFile(photo("kite.jpg")).image;
  ASSERT_TRUE(kite);
  EXPECT_LT(vx::encodeJPEG(*kite, 0.2f).size(), vx::encodeJPEG(*kite, 0.9f).size());
}

TEST(ImageCodecsTest, PngKeepsExactPixelsAndAlpha) {
  // Red 255 with alpha 128 exists only when colours are not premultiplied, so a round trip that
  // multiplied and did not divide again would show here.
  const uint32_t px[4] = {0xff102030u, 0x80ff0000u, 0x00000000u, 0xff00ff00u};
  vx::ImageRef img = vx::Image::createWithPixels(2, 2, vx::PixelFormat::ARGB32, px, 8);
  vx::ImageLoadResult r = vx::loadImageData(vx::encodePNG(*img));
  ASSERT_TRUE(r) << r.error;
  EXPECT_TRUE(r.image->hasAlpha());
  // Index i stands for pixel (i % 2, i / 2), so 2 is (0, 1). Colours may differ by 1 but alpha
  // must match exactly, and it has its own comparison because near() skips it.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(near(r.image->pixel(i % 2, i / 2), px[i], 1) &&
                (r.image->pixel(i % 2, i / 2) >> 24) == (px[i] >> 24))
        << i;
}

TEST(ImageCodecsTest, FailedPhotoWriteKeepsTheOldFile) {
  vxtest::ScratchDir dir;
  const std::string path = dir.file("org.jpg");
  vx::ImageRef img = gradient(16, 16);
  ASSERT_TRUE(vx::writeJPEGFile(*img, 0.9f, path));
  const Bytes before = fileBytes(path);
  ASSERT_TRUE(vx::loadImageFile(path));

  // From here to the end of the test each write fails as on a full disk, so the first JPEG has to
  // be stored before this line. Reading is not affected.
  vx::ScopedFileWriteOps full({[](int, const void*, std::size_t) {
                                 errno = ENOSPC;
                                 return -1L;
                               },
                               {}});
  std::string error;
  // The new picture differs from the stored one in size and colour, so even a partial overwrite
  // would show in the byte comparison below.
  EXPECT_FALSE(
      vx::writeJPEGFile(*vx::Image::createFilled(64, 64, 0xffffffffu), 0.9f, path, &error));
  EXPECT_FALSE(vx::writePNGFile(*img, path));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(fileBytes(path), before);
}

}  // namespace
