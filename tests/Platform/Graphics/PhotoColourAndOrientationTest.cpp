// What the photo loader does beyond decoding: embedded colour profiles become sRGB, and a PNG's
// eXIf chunk gives the orientation tag as a JPEG's EXIF block does. And which characters the
// fonts, with the installed fallbacks, cannot draw.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/ImageCodecs.h"

namespace {

using vx::Bytes;
using vx::ImageOrientation;

constexpr QRgb kSrgbColour = qRgb(200, 60, 30);

// A 16 x 8 picture of kSrgbColour stored in another colour space, with that space's profile.
Bytes pictureInSpace(QColorSpace::NamedColorSpace space, const char* format) {
  QImage img(16, 8, QImage::Format_RGB32);
  img.fill(kSrgbColour);
  img.setColorSpace(QColorSpace(QColorSpace::SRgb));
  img.convertToColorSpace(QColorSpace(space));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(100);
  EXPECT_TRUE(writer.write(img));
  return Bytes(bytes.begin(), bytes.end());
}

int largestDifference(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16})
    d = std::max(d, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
  return d;
}

TEST(PhotoColourTest, EmbeddedProfilesAreConvertedToSrgb) {
  struct Case {
    const char* name;
    QColorSpace::NamedColorSpace space;
    const char* format;
  };
  // clang-format off
  const Case cases[] = {
      {"Adobe RGB PNG",  QColorSpace::AdobeRgb,   "png"},
      {"ProPhoto PNG",   QColorSpace::ProPhotoRgb, "png"},
      {"Display P3 PNG", QColorSpace::DisplayP3,  "png"},
      {"Adobe RGB JPEG", QColorSpace::AdobeRgb,   "jpeg"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = pictureInSpace(c.space, c.format);
    // The stored values are far from the colour shown: read as sRGB the photo looks washed out.
    QImage raw = QImage::fromData(file.data(), int(file.size()));
    ASSERT_FALSE(raw.isNull());
    ASSERT_GT(largestDifference(raw.pixel(8, 4), kSrgbColour), 6);
    vx::ImageLoadResult loaded = vx::loadImageData(file);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_LE(largestDifference(loaded.image->pixel(8, 4), kSrgbColour), 3)
        << std::hex << loaded.image->pixel(8, 4);
  }
}

uint32_t crc32Of(const uint8_t* d, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= d[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

void putBigEndian(Bytes& out, uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A TIFF block with one orientation entry, little- or big-endian.
Bytes exifBlock(int orientation, bool little) {
  auto u16 = [little](Bytes& b, uint32_t v) {
    if (little)
      b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
    else
      b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
  };
  Bytes b = little ? Bytes{'I', 'I'} : Bytes{'M', 'M'};
  u16(b, 42);
  u16(b, 8), u16(b, 0);  // the first directory at offset 8 (32 bits; the high half 0 either way)
  if (!little) std::swap(b[4], b[6]), std::swap(b[5], b[7]);
  u16(b, 1);                                        // one entry
  u16(b, 0x0112), u16(b, 3), u16(b, 1), u16(b, 0);  // orientation, SHORT, count 1
  u16(b, static_cast<uint32_t>(orientation)), u16(b, 0);
  b.insert(b.end(), {0, 0, 0, 0});  // no next directory
  return b;
}

// A 4 x 2 PNG with an eXIf chunk after its header chunk.
Bytes pngWithExif(const Bytes& exif) {
  vx::ImageRef img = vx::Image::createFilled(4, 2, 0xFF336699u);
  Bytes png = vx::encodePNG(*img);
  Bytes chunk;
  putBigEndian(chunk, static_cast<uint32_t>(exif.size()));
  chunk.insert(chunk.end(), {'e', 'X', 'I', 'f'});
  chunk.insert(chunk.end(), exif.begin(), exif.end());
  putBigEndian(chunk, crc32Of(chunk.data() + 4, chunk.size() - 4));
  const size_t afterHeader = 8 + 8 + 13 + 4;  // signature, IHDR length/type, data, CRC
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(afterHeader), chunk.begin(), chunk.end());
  return png;
}

TEST(PhotoOrientationTest, PngExifChunkGivesTheOrientationTag) {
  struct Case {
    int exif;
    ImageOrientation tag;
  };
  // clang-format off
  const Case cases[] = {
      {1, ImageOrientation::Up},           {2, ImageOrientation::UpMirrored},
      {3, ImageOrientation::Down},         {4, ImageOrientation::DownMirrored},
      {5, ImageOrientation::LeftMirrored}, {6, ImageOrientation::Right},
      {7, ImageOrientation::RightMirrored}, {8, ImageOrientation::Left},
      {0, ImageOrientation::Up},           {9, ImageOrientation::Up},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (bool little : {true, false}) {
      vx::ImageLoadResult loaded = vx::loadImageData(pngWithExif(exifBlock(c.exif, little)));
      ASSERT_TRUE(loaded) << loaded.error;
      EXPECT_EQ(loaded.image->orientation(), c.tag)
          << "EXIF " << c.exif << (little ? " II" : " MM");
      EXPECT_EQ(loaded.image->pixelWidth(), 4) << "the pixels are not turned";
    }
  }
  // A chunk too short for its directory is no orientation, not a failure.
  Bytes cut = exifBlock(6, true);
  cut.resize(12);
  vx::ImageLoadResult loaded = vx::loadImageData(pngWithExif(cut));
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.image->orientation(), ImageOrientation::Up);
}

TEST(FontCoverageTest, CharactersNoInstalledFontCanDraw) {
  vx::Font font = vx::Font::fontWithName(vx::kFallbackFontName, 32);
  struct Case {
    const char* text;
    char32_t undrawable;
  };
  // clang-format off
  const Case cases[] = {
      {"SUN",                   0},
      {"caf\u00E9",             0},
      {"\u4E2D\u6587",          0},        // Chinese, from an installed fallback font
      {"\u65E5\u672C\u8A9E",    0},        // Japanese
      {"\U0001F600",            0},        // emoji
      {"a\u200Db\u2060",        0},        // joiners need no glyph
      {"\u2764\uFE0F",          0},        // a variation selector neither
      {"ok\U000F0000",          0xF0000},  // private use, in no font
      {"\u0378",                0x0378},   // unassigned
      {"a\x01",                 0x01},     // control characters are never drawable
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(font.firstUndrawableCharacter(c.text), c.undrawable) << c.text;
  }
}

}  // namespace
