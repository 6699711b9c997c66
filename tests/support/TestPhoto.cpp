/*
 * Makes the pictures that the engine's tests work on: photos decoded from files into XRGB32
 * pixels, and word or block stamps drawn as 8-bit images. Each drawing, cutting or scaling
 * function returns a new image that the caller has to release. The cached lookup keeps the decoded
 * photo for itself and hands out a fresh scaled copy each time, so callers cannot change what
 * later calls get. Stamps are built from filled rectangles that keep the brighter value where they
 * overlap.
 */
#include "support/TestPhoto.h"

#include <stb_image.h>

#include <cctype>
#include <cstring>
#include <map>

namespace vxtest {

std::string photoPath(const char* name) { return std::string(VX_PHOTOS_DIR) + "/" + name; }

JTImage* loadPhoto(const char* name) {
  int w = 0, h = 0, channels = 0;
  // The last argument asks for three channels whatever the file holds, which is why a source row
  // is w * 3 bytes long below.
  unsigned char* rgb = stbi_load(photoPath(name).c_str(), &w, &h, &channels, 3);
  if (!rgb) return nullptr;
  JTImage* img = JTImageCreate(w, h, JTImageTypeXRGB32);
  for (int y = 0; y < h; y++) {
    uint32_t* row = JTImageRow32(img, y);
    const unsigned char* p = rgb + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
    for (int x = 0; x < w; x++, p += 3)
      row[x] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
  }
  stbi_image_free(rgb);
  return img;
}

JTImage* cutCentre(const JTImage* img, int w, int h) {
  JTImage* out = JTImageCreate(w, h, JTImageTypeXRGB32);
  JTImageDrawImage(out, 0, 0, img, (img->w - w) / 2, (img->h - h) / 2, w, h);
  return out;
}

JTImage* scaled(const JTImage* img, int w, int h) {
  JTImage* out = JTImageCreate(w, h, JTImageTypeXRGB32);
  JTImageCopyPixelsStretchedToFit(out, img);
  // The resampler interpolates the top byte as well; photos keep it 0.
  for (int y = 0; y < h; y++) {
    uint32_t* row = JTImageRow32(out, y);
    for (int x = 0; x < w; x++) row[x] &= 0x00FFFFFFu;
  }
  return out;
}

JTImage* photoScaledTo(const char* name, int w, int h) {
  // Decoded photos live until the process ends.
  static struct Cache {
    std::map<std::string, JTImage*> photos;
    ~Cache() {
      for (auto& entry : photos) JTImageRelease(entry.second);
    }
  } cache;
  // A new name inserts a null entry. If loading fails it stays null, so the next call for that
  // name tries again.
  JTImage*& photo = cache.photos[name];
  if (!photo) photo = loadPhoto(name);
  if (!photo) return nullptr;
  return scaled(photo, w, h);
}

namespace {

// 3 x 5 glyphs, one row of three bits per line, top line first, bit 2 = left column.
const char* glyph(char c) {
  static const char* const letters[26] = {
      "010101111101101", "110101110101110", "011100100100011", "110101101101110", "111100110100111",
      "111100110100100", "011100101101011", "101101111101101", "111010010010111", "001001001101010",
      "101101110101101", "100100100100111", "101111111101101", "110101101101101", "010101101101010",
      "110101110100100", "010101101111011", "110101110101101", "011100010001110", "111010010010010",
      "101101101101111", "101101101101010", "101101111111101", "101101010101101", "101101010010010",
      "111001010100111"};
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c < 'A' || c > 'Z') return "111101101101111";
  return letters[c - 'A'];
}

// Raises pixels to v and never lowers them, so overlapping rectangles may be drawn in any order.
void fillRect(JTImage* img, int x, int y, int w, int h, uint8_t v) {
  for (int yy = y; yy < y + h; yy++) {
    uint8_t* row = JTImageRow8(img, yy);
    for (int xx = x; xx < x + w; xx++)
      if (row[xx] < v) row[xx] = v;
  }
}

}  // namespace

JTImage* drawWord(const char* word, int unit, int margin) {
  const int n = static_cast<int>(std::strlen(word));
  // A letter takes three units plus a gap of one, and the last gap is taken off: 3 letters at unit
  // 4 give 3 * 16 - 4 = 44 pixels.
  const int inkW = n * 4 * unit - unit;
  const int inkH = 5 * unit;
  // The extra 2 leaves one pixel on each side for the soft edge.
  JTImage* img = JTImageCreate(inkW + 2 * margin + 2, inkH + 2 * margin + 2, JTImageTypeValue8);
  for (int i = 0; i < n; i++) {
    const char* g = glyph(word[i]);
    for (int gy = 0; gy < 5; gy++) {
      for (int gx = 0; gx < 3; gx++) {
        if (g[gy * 3 + gx] != '1') continue;
        const int x = margin + 1 + (i * 4 + gx) * unit;
        const int y = margin + 1 + gy * unit;
        // One pixel larger on every side than the solid cell. The edge of a neighbouring cell
        // cannot dim ink already drawn, because fillRect keeps the maximum.
        fillRect(img, x - 1, y - 1, unit + 2, unit + 2, 128);  // soft edge
        fillRect(img, x, y, unit, unit, 255);
      }
    }
  }
  return img;
}

JTImage* drawBlock(int inkW, int inkH, int margin) {
  JTImage* img = JTImageCreate(inkW + 2 * margin, inkH + 2 * margin, JTImageTypeValue8);
  fillRect(img, margin, margin, inkW, inkH, 255);
  return img;
}

}  // namespace vxtest
