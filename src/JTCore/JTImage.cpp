/*
 * Keeps reference-counted pixel images and works on them: drawing one into another, bilinear
 * stretching, halving, measuring, cropping and gradients. An image starts with one reference from
 * JTImageCreate, which creating functions pass on to their caller, and is freed when
 * JTImageRelease drops the last one. Stretching runs from JTImageCopyPixelsStretchedToFit into a
 * resampler that works along x first and then blends two finished rows. Luminance, stamping and
 * most stretching loops go row by row to kernels through JTImageKernelRun. Drawing aborts on
 * unsupported types or rectangles that leave an image, while the gradients check only for an empty
 * size.
 */
#include "JTCore/JTImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "JTCore/JTCheck.h"
#include "JTCore/JTCore.h"
#include "JTCore/JTImageKernelRun.h"

namespace {

// Counts the row padding too. Both factors are widened first, so the product is not limited to the
// range of int.
inline size_t pixelBytes(const JTImage* img) {
  return static_cast<size_t>(img->bytesPerRow) * static_cast<size_t>(img->h);
}

// Bilinear weight of destination index i for the scale factor s: the source index and the
// 1/256 share of the next source index.
struct Tap {
  int i;
  int f;
};

// Both arguments are non-negative, so the cast rounds down and f stays within 0 to 255. Index 3 at
// scale 0.5 gives p = 1.5, hence {1, 128}.
inline Tap tapAt(int i, float s) {
  float p = static_cast<float>(i) * s;
  int ii = static_cast<int>(p);
  int f = static_cast<int>((p - static_cast<float>(ii)) * 256.0f);
  return {ii, f};
}

// Keeps a tap inside a source of n samples; the 0.999 in the scale already does this except for
// float rounding on very large destinations.
inline Tap clampTap(Tap t, int n) {
  // The last sample has no right neighbour, so its weight is forced to 0 and index n is never
  // read. With n = 1 every tap becomes {0, 0}.
  if (t.i >= n - 1) return {n - 1, 0};
  return t;
}

// Per-column taps of one resampling, worked out once instead of per pixel: the source column,
// the neighbour actually read (the column itself when its weight is 0) and the weight.
struct ColumnTaps {
  // window has one entry per full block of 8 destination columns: the first source byte of a
  // 16-byte span that covers the block, or -1 if there is no such span.
  std::vector<int32_t> x0, x1, window;
  std::vector<uint16_t> fx;
  // 16 entries per block, relative to its window: first the 8 left samples, then their 8 right
  // neighbours.
  std::vector<uint8_t> offsets;
  // Points into the vectors above, so it is valid only while they live and are not resized.
  JTResampleTaps taps;
  // readable: bytes from a Value8 source row's start that may be read (its padded length); 0
  // for other types, which need no windows.
  ColumnTaps(int W, int w, int readable) : x0(W), x1(W), fx(W) {
    // The divisor is just above W - 1, which keeps the last column short of the final source
    // sample. For w = 3 and W = 5 the scale is about 0.4999, and column 4 lands at 1.9995: index 1
    // with share 255. With W = 1 only column 0 exists, and it samples source column 0.
    const float sx = static_cast<float>(w - 1) / (static_cast<float>(W) - 0.999f);
    for (int j = 0; j < W; j++) {
      const Tap t = clampTap(tapAt(j, sx), w);
      x0[j] = t.i;
      x1[j] = t.f ? t.i + 1 : t.i;
      fx[j] = static_cast<uint16_t>(t.f);
    }
    if (readable > 0) {
      // Columns after the last full block of 8 get no window.
      const int blocks = W / 8;
      window.assign(static_cast<size_t>(blocks), -1);
      offsets.assign(static_cast<size_t>(blocks) * 16, 0);
      for (int b = 0; b < blocks; b++) {
        int first = x0[8 * b], last = x1[8 * b];
        for (int k = 1; k < 8; k++) {
          first = std::min(first, x0[8 * b + k]);
          last = std::max(last, x1[8 * b + k]);
        }
        // A block is left at -1 if its samples span more than 16 bytes, as when shrinking by 3 (7
        // steps cover about 21 bytes), or if a 16-byte read from first would pass the readable end
        // of the row.
        if (last - first > 15 || first + 16 > readable) continue;
        window[b] = first;
        for (int k = 0; k < 8; k++) {
          // The span test above keeps these differences within 0 to 15, so they fit a byte.
          offsets[16 * b + k] = static_cast<uint8_t>(x0[8 * b + k] - first);
          offsets[16 * b + 8 + k] = static_cast<uint8_t>(x1[8 * b + k] - first);
        }
      }
    }
    taps = {x0.data(), x1.data(), fx.data(), window.data(), offsets.data()};
  }
};

// Needs dst and src to be different images, because source rows are still read after destination
// rows have been written. row fills one buffer along x; blend mixes two such buffers by the
// vertical share.
template <typename Pixel, typename Row, typename Blend>
void resample(JTImage* dst, const JTImage* src, Row row, Blend blend) {
  const int W = dst->w, H = dst->h, w = src->w, h = src->h;
  if (W <= 0 || H <= 0) return;
  const float sy = static_cast<float>(h - 1) / (static_cast<float>(H) - 0.999f);
  const ColumnTaps taps(W, w, sizeof(Pixel) == 1 ? src->bytesPerRow : 0);
  std::vector<Pixel> bufs[2] = {std::vector<Pixel>(static_cast<size_t>(W)),
                                std::vector<Pixel>(static_cast<size_t>(W))};
  // Source row held by each buffer; -1 means none yet. Going from 3 rows to 5, the taps are 0,
  // 0/1, 0/1, 1/2 and 1/2, so each source row is resampled just once.
  int cached[2] = {-1, -1};
  // Source row r resampled along x, keeping the cached row `keep`.
  auto along = [&](int r, int keep) -> const Pixel* {
    for (int k = 0; k < 2; k++)
      if (cached[k] == r) return bufs[k].data();
    // Overwrites the buffer that does not hold keep. Without this, fetching the bottom row could
    // destroy the top row whose pointer is still in use.
    const int k = cached[0] == keep ? 1 : 0;
    cached[k] = r;
    row(bufs[k].data(), reinterpret_cast<const Pixel*>(JTImageRow8(src, r)), taps, W);
    return bufs[k].data();
  };
  for (int i = 0; i < H; i++) {
    const Tap ty = clampTap(tapAt(i, sy), h);
    Pixel* out = reinterpret_cast<Pixel*>(JTImageRow8(dst, i));
    // Names the bottom row as the one to keep, so that it survives if it is already cached.
    const Pixel* top = along(ty.i, ty.f ? ty.i + 1 : -1);
    if (ty.f == 0) {
      // A zero weight reads no second row: the result is the top row itself.
      std::memcpy(out, top, static_cast<size_t>(W) * sizeof(Pixel));
      continue;
    }
    const Pixel* bottom = along(ty.i + 1, ty.i);
    blend(out, top, bottom, static_cast<uint32_t>(ty.f), W);
  }
}

// An image resampled onto itself reads rows and pixels it has already written; this loop reads
// and writes in the same order as always, so that such a call keeps its result.
void resampleValue8InPlace(JTImage* img) {
  // Source and destination sizes are equal here, so both scales are just under 1 and a pixel past
  // the first mixes in a little of its left or upper neighbour.
  const int W = img->w, H = img->h;
  const float sx = static_cast<float>(W - 1) / (static_cast<float>(W) - 0.999f);
  const float sy = static_cast<float>(H - 1) / (static_cast<float>(H) - 0.999f);
  for (int i = 0; i < H; i++) {
    const Tap ty = clampTap(tapAt(i, sy), H);
    const uint8_t* r0 = JTImageRow8(img, ty.i);
    const uint8_t* r1 = ty.f ? JTImageRow8(img, ty.i + 1) : r0;
    const int fy = ty.f;
    uint8_t* out = JTImageRow8(img, i);
    for (int j = 0; j < W; j++) {
      const Tap tx = clampTap(tapAt(j, sx), W);
      const int fx = tx.f;
      const int x1 = fx ? tx.i + 1 : tx.i;
      const int p00 = r0[tx.i], p01 = r0[x1], p10 = r1[tx.i], p11 = r1[x1];
      // Each product is rounded on its own: two samples of 255 at share 128 give 127 + 127 = 254,
      // whereas rounding their sum once would give 255. Merging the shifts would therefore change
      // pixels.
      const int top = ((fx * p01 + 127) >> 8) + (((256 - fx) * p00 + 127) >> 8);
      const int bottom = ((fx * p11 + 127) >> 8) + (((256 - fx) * p10 + 127) >> 8);
      out[j] = static_cast<uint8_t>((((256 - fy) * top + 127) >> 8) + ((fy * bottom + 127) >> 8));
    }
  }
}

void resampleValue8(JTImage* dst, const JTImage* src) {
  if (dst == src) {
    resampleValue8InPlace(dst);
    return;
  }
  resample<uint8_t>(
      dst, src,
      [](uint8_t* out, const uint8_t* r, const ColumnTaps& t, int n) {
        // Row kernels take the unshifted pointers plus from, because the taps are indexed by
        // absolute column. The blend kernels below need no taps, so their pointers and count are
        // moved by from instead.
        JTImageKernelRun(&JTImageKernels::resampleRowValue8, n,
                         [&](auto kernel, int from) { return kernel(out, r, &t.taps, from, n); });
      },
      [](uint8_t* out, const uint8_t* a, const uint8_t* b, uint32_t fy, int n) {
        JTImageKernelRun(&JTImageKernels::blendRowsValue8, n, [&](auto kernel, int from) {
          return kernel(out + from, a + from, b + from, fy, n - from);
        });
      });
}

// Never called with an image as its own source: the caller returns early when sizes match, which
// covers that case.
void resampleXRGB32(JTImage* dst, const JTImage* src) {
  resample<uint32_t>(
      dst, src,
      [](uint32_t* out, const uint32_t* r, const ColumnTaps& t, int n) {
        JTImageKernelRun(&JTImageKernels::resampleRowXRGB32, n,
                         [&](auto kernel, int from) { return kernel(out, r, &t.taps, from, n); });
      },
      [](uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t fy, int n) {
        JTImageKernelRun(&JTImageKernels::blendRowsXRGB32, n, [&](auto kernel, int from) {
          return kernel(out + from, a + from, b + from, fy, n - from);
        });
      });
}

// True for an empty row. Bytes compare as 0 to 255, so a value outside that range matches no
// pixel.
inline bool rowIs(const uint8_t* row, int w, int value) {
  for (int x = 0; x < w; x++)
    if (row[x] != value) return false;
  return true;
}

// First and last index in the row whose byte differs from value, or (w, -1).
inline void rowInk(const uint8_t* row, int w, int value, int* first, int* last) {
  int a = 0;
  while (a < w && row[a] == value) a++;
  if (a == w) {
    *first = w;
    *last = -1;
    return;
  }
  // The backward scan needs no bound, since it stops at a at the latest.
  int b = w - 1;
  while (row[b] == value) b--;
  *first = a;
  *last = b;
}

// Expects c within 0 to 1 and rounds to nearest: 0.5 gives 128. Nothing is clamped, so 1.1 would
// give 281 and spill into the next channel once shifted.
inline uint32_t gradientComponent(float c) {
  return static_cast<uint32_t>(static_cast<int>(c * 255.0f + 0.5f));
}

// The gradients paint one row and copy it into the rows below.
void copyFirstRowDown(JTImage* img, int x, int y, int w, int h) {
  // The row at y must be painted before this runs, and the image must have 32-bit pixels.
  const uint32_t* first = JTImageRow32(img, y) + x;
  for (int r = 1; r < h; r++)
    std::memcpy(JTImageRow32(img, y + r) + x, first, static_cast<size_t>(w) * 4);
}

// 1 / (w - 1); a single column keeps the start colour instead of an undefined step.
inline float gradientStep(int w) { return w > 1 ? 1.0f / static_cast<float>(w - 1) : 0.0f; }

}  // namespace

// --- Records, sharing -------------------------------------------------------------------------

JTImage* JTImageCreate(int w, int h, uint32_t type) {
  JTImage* img = static_cast<JTImage*>(std::malloc(sizeof(JTImage)));
  JTCheck(img);
  int bytesPerRow = 0;
  switch (type) {
    case JTImageTypeARGB32:
    case JTImageTypeXRGB32:
    case JTImageTypeValue32:
      bytesPerRow = 4 * w;
      break;
    case JTImageTypeValue8:
      // Rounds the row up to a multiple of 4 bytes: a width of 5 takes 8.
      bytesPerRow = (w + 3) & ~3;
      break;
    default:
      JTCheck(0);
  }
  img->type = type;
  img->w = w;
  img->h = h;
  img->bytesPerRow = bytesPerRow;
  img->retainCounter = 1;
  // At least one byte, so that an empty image still owns memory.
  const size_t bytes = pixelBytes(img);
  // All pixels start at 0. A request for 0 bytes may return null, which the check below would take
  // for a failed allocation.
  img->d = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
  JTCheck(img->d);
  return img;
}

// Hands back the same pointer, so a call can be nested in an assignment; each retain needs its own
// release.
JTImage* JTImageRetain(JTImage* img) {
  if (!img) return img;
  JTCheck(img->retainCounter > 0);
  img->retainCounter++;
  return img;
}

void JTImageRelease(JTImage* img) {
  if (!img) return;
  JTCheck(img->retainCounter > 0);
  // Only the last reference frees the pixels and then the record; other holders keep a valid
  // image.
  if (--img->retainCounter == 0) {
    std::free(img->d);
    img->d = nullptr;
    std::free(img);
  }
}

// Drops one reference per entry and skips null ones. The array itself is not freed, and its
// pointers are not reset.
void JTImageReleaseArray(JTImage** images, int count) {
  for (int i = 0; i < count; i++) JTImageRelease(images[i]);
}

// Value8 images take only the low byte of value, so 0x1FF fills with 255. Row padding is left
// untouched there.
void JTImageSetAllPixels(JTImage* img, uint32_t value) {
  JTCheck(img->d);
  JTCheck(img->retainCounter > 0);
  switch (img->type) {
    case JTImageTypeARGB32:
    case JTImageTypeXRGB32:
    case JTImageTypeValue32:
      for (int y = 0; y < img->h; y++) {
        uint32_t* row = JTImageRow32(img, y);
        for (int x = 0; x < img->w; x++) row[x] = value;
      }
      break;
    case JTImageTypeValue8:
      for (int y = 0; y < img->h; y++)
        std::memset(JTImageRow8(img, y), static_cast<int>(value & 0xFF),
                    static_cast<size_t>(img->w));
      break;
    default:
      JTCheck(0);
  }
}

JTImage* JTImageCreateValue32(const JTImage* img) {
  JTCheck(img);
  JTCheck(img->type == JTImageTypeARGB32 || img->type == JTImageTypeXRGB32);
  JTImage* out = JTImageCreate(img->w, img->h, JTImageTypeValue32);
  const int w = img->w;
  for (int y = 0; y < img->h; y++) {
    const uint32_t* s = JTImageRow32(img, y);
    uint32_t* d = JTImageRow32(out, y);
    // from is the column a kernel starts at, so pointers and remaining count shift together.
    JTImageKernelRun(&JTImageKernels::luminanceRow, w,
                     [&](auto kernel, int from) { return kernel(d + from, s + from, w - from); });
  }
  return out;
}

// --- Drawing and resampling -------------------------------------------------------------------

void JTImageDrawImage(JTImage* di, int dx, int dy, const JTImage* si, int sx, int sy, int sw,
                      int sh) {
  JTCheck(di);
  JTCheck(si);
  // There is no clipping: a rectangle that sticks out by one pixel aborts. Callers have to cut it
  // to size first.
  JTCheck(dx >= 0 && dy >= 0 && dx + sw <= di->w && dy + sh <= di->h);
  JTCheck(sx >= 0 && sy >= 0 && sx + sw <= si->w && sy + sh <= si->h);
  const uint32_t dt = di->type, st = si->type;
  if (dt == JTImageTypeValue8 && st == JTImageTypeValue8) {
    // A negative width passes the checks above and would become a huge size_t in memmove. The
    // loops of the other branches simply do not run for it.
    if (sw <= 0) return;
    for (int y = 0; y < sh; y++)
      std::memmove(JTImageRow8(di, dy + y) + dx, JTImageRow8(si, sy + y) + sx,
                   static_cast<size_t>(sw));
    return;
  }
  if (dt == JTImageTypeARGB32 && st == JTImageTypeValue8) {
    for (int y = 0; y < sh; y++) {
      const uint8_t* s = JTImageRow8(si, sy + y) + sx;
      uint32_t* d = JTImageRow32(di, dy + y) + dx;
      // Repeats the grey byte in three channels: 0x40 gives 0xFF404040. The product is at most
      // 0xFFFFFF, so the sum cannot carry into alpha.
      for (int x = 0; x < sw; x++) d[x] = 0xFF000000u + s[x] * 0x010101u;
    }
    return;
  }
  if (dt == JTImageTypeARGB32 && st == JTImageTypeValue32) {
    for (int y = 0; y < sh; y++) {
      const uint32_t* s = JTImageRow32(si, sy + y) + sx;
      uint32_t* d = JTImageRow32(di, dy + y) + dx;
      // Keeps the high byte of the 16-bit luminance: 0x8040 becomes 0xFF808080.
      for (int x = 0; x < sw; x++) d[x] = 0xFF000000u + ((s[x] >> 8) & 0xFF) * 0x010101u;
    }
    return;
  }
  if (dt == JTImageTypeARGB32 && st == JTImageTypeARGB32) {
    for (int y = 0; y < sh; y++) {
      const uint32_t* s = JTImageRow32(si, sy + y) + sx;
      uint32_t* d = JTImageRow32(di, dy + y) + dx;
      for (int x = 0; x < sw; x++) d[x] = JTImageAlphaBlendNonPremultARGB32(d[x], s[x]);
    }
    return;
  }
  if (dt == JTImageTypeARGB32 && st == JTImageTypeXRGB32) {
    for (int y = 0; y < sh; y++) {
      const uint32_t* s = JTImageRow32(si, sy + y) + sx;
      uint32_t* d = JTImageRow32(di, dy + y) + dx;
      for (int x = 0; x < sw; x++) d[x] = s[x] | 0xFF000000u;
    }
    return;
  }
  if (dt == JTImageTypeXRGB32 && st == JTImageTypeARGB32) {
    for (int y = 0; y < sh; y++) {
      const uint32_t* s = JTImageRow32(si, sy + y) + sx;
      uint32_t* d = JTImageRow32(di, dy + y) + dx;
      // The unused top byte of the destination counts as full opacity, so the stored result has
      // alpha 255.
      for (int x = 0; x < sw; x++)
        d[x] = JTImageAlphaBlendNonPremultARGB32(d[x] | 0xFF000000u, s[x]);
    }
    return;
  }
  if (dt == JTImageTypeXRGB32 && st == JTImageTypeXRGB32) {
    if (sw <= 0) return;
    for (int y = 0; y < sh; y++)
      std::memmove(JTImageRow32(di, dy + y) + dx, JTImageRow32(si, sy + y) + sx,
                   static_cast<size_t>(sw) * 4);
    return;
  }
  // Any other pair of types ends here, for example a colour source drawn into a Value8 image.
  JTCheck(0);
}

void JTImageDrawValue8WithRgb(JTImage* di, int dx, int dy, const JTImage* si, uint32_t rgb, int sx,
                              int sy, int sw, int sh) {
  JTCheck(di);
  JTCheck(si);
  JTCheck(dx >= 0 && dy >= 0 && dx + sw <= di->w && dy + sh <= di->h);
  JTCheck(sx >= 0 && sy >= 0 && sx + sw <= si->w && sy + sh <= si->h);
  // The only accepted pair. rgb is passed unchanged to the kernel for each row, with si supplying
  // one byte per pixel.
  JTCheck(di->type == JTImageTypeXRGB32 && si->type == JTImageTypeValue8);
  for (int y = 0; y < sh; y++) {
    const uint8_t* s = JTImageRow8(si, sy + y) + sx;
    uint32_t* d = JTImageRow32(di, dy + y) + dx;
    JTImageKernelRun(&JTImageKernels::stampRow, sw, [&](auto kernel, int from) {
      return kernel(d + from, s + from, rgb, sw - from);
    });
  }
}

// Mixes each colour channel by the source alpha alone; the destination alpha affects only the
// resulting alpha. Source 0x80FFFFFF over 0xFF000000 has a = 128/255, which gives 128 per channel
// and alpha 255: 0xFF808080.
uint32_t JTImageAlphaBlendNonPremultARGB32(uint32_t dst, uint32_t src) {
  const float a = static_cast<float>((src >> 24) & 0xFF) / 255.0f;
  const float na = 1.0f - a;
  auto channel = [&](int shift) -> uint32_t {
    const float cs = static_cast<float>((src >> shift) & 0xFF) / 255.0f;
    const float cd = static_cast<float>((dst >> shift) & 0xFF) / 255.0f;
    return static_cast<uint32_t>(static_cast<int>((a * cs + na * cd) * 255.0f + 0.5f));
  };
  const float ad = static_cast<float>((dst >> 24) & 0xFF) / 255.0f;
  const uint32_t alpha = static_cast<uint32_t>(static_cast<int>((a + na * ad) * 255.0f + 0.5f));
  return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void JTImageCopyPixelsStretchedToFit(JTImage* self, const JTImage* image) {
  JTCheck(self);
  JTCheck(image);
  JTCheck(self->type == image->type);
  // An empty source has nothing to sample; the destination is left as it is.
  const bool emptySource = image->w <= 0 || image->h <= 0;
  // Value8 images of equal size are resampled too, not copied. With 5 columns the scale is 4 /
  // 4.001, so column 1 takes 255/256 of itself and 1/256 of column 0.
  if (self->type == JTImageTypeValue8) {
    if (!emptySource) resampleValue8(self, image);
  } else if (self->type == JTImageTypeXRGB32) {
    if (self->w == image->w && self->h == image->h && self->bytesPerRow == image->bytesPerRow) {
      // memcpy must not be given overlapping memory, so an image copied onto itself is skipped.
      if (self != image) std::memcpy(self->d, image->d, pixelBytes(self));
      return;
    }
    if (!emptySource) resampleXRGB32(self, image);
  } else {
    JTCheck(0);
  }
}

JTImage* JTImageCreate2x2To1x1(const JTImage* img) {
  JTCheck(img);
  if (img->type != JTImageTypeValue8 && img->type != JTImageTypeXRGB32) JTCheck(0);
  // An odd last column or row is dropped: 5 x 3 becomes 2 x 1, and a width of 1 gives an empty
  // image.
  const int w = img->w / 2, h = img->h / 2;
  JTImage* out = JTImageCreate(w, h, img->type);
  if (img->type == JTImageTypeValue8) {
    for (int y = 0; y < h; y++) {
      const uint8_t* s0 = JTImageRow8(img, 2 * y);
      const uint8_t* s1 = JTImageRow8(img, 2 * y + 1);
      uint8_t* d = JTImageRow8(out, y);
      // Adding 2 before the shift rounds to nearest: 1, 2, 2, 2 sum to 7, and 9 >> 2 is 2.
      for (int x = 0; x < w; x++)
        d[x] =
            static_cast<uint8_t>((s0[2 * x] + s0[2 * x + 1] + s1[2 * x] + s1[2 * x + 1] + 2) >> 2);
    }
  } else {
    // Clearing the lowest bit of each channel leaves room for the carry of the channel below, so
    // three channels can be averaged in one addition. Two blues of 0xFE sum to 0x1FC, and the
    // shift brings the carry back: 0xFE. The price is precision: four white pixels give 0xFEFEFE.
    constexpr uint32_t m = 0x00FEFEFEu;
    for (int y = 0; y < h; y++) {
      const uint32_t* s0 = JTImageRow32(img, 2 * y);
      const uint32_t* s1 = JTImageRow32(img, 2 * y + 1);
      uint32_t* d = JTImageRow32(out, y);
      for (int x = 0; x < w; x++) {
        // The second mask clears the low bits again, which the addition of top and bottom relies
        // on.
        const uint32_t top = (((s0[2 * x] & m) + (s0[2 * x + 1] & m)) >> 1) & m;
        const uint32_t bottom = (((s1[2 * x] & m) + (s1[2 * x + 1] & m)) >> 1) & m;
        d[x] = (top + bottom) >> 1;
      }
    }
  }
  return out;
}

// --- Measuring --------------------------------------------------------------------------------

void JTImageGetMargins(const JTImage* img, int value, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom) {
  JTCheck(img->type == JTImageTypeValue8);
  const int w = img->w, h = img->h;
  // A column run ends at the nearest non-matching pixel of any row, so the left and right runs
  // are the minimum over the rows; scanning rows keeps the memory access sequential.
  int l = w, r = w;
  for (int y = 0; y < h; y++) {
    int first, last;
    rowInk(JTImageRow8(img, y), w, value, &first, &last);
    if (first < l) l = first;
    // The right margin is a count of columns, not an index: width 10 with ink ending at column 6
    // gives 3. A row without ink has last = -1 and sets no limit. If no row has ink, left and
    // right both stay w, so they must not both be subtracted from the width.
    if (last >= 0 && w - 1 - last < r) r = w - 1 - last;
  }
  int t = 0;
  while (t < h && rowIs(JTImageRow8(img, t), w, value)) t++;
  int b = 0;
  while (b < h && rowIs(JTImageRow8(img, h - 1 - b), w, value)) b++;
  *left = l;
  *top = t;
  *right = r;
  *bottom = b;
}

JTImage* JTImageCreateAutoCropped(JTImage* img, int bgValue, int border) {
  JTCheck(img);
  if (img->type != JTImageTypeValue8) JTCheck(0);
  const int w = img->w, h = img->h;
  int miny = 0;
  while (miny < h && rowIs(JTImageRow8(img, miny), w, bgValue)) miny++;
  // This case writes to the caller's image, not to a copy.
  if (miny == h) {
    // No ink at all: the whole image counts as one block of ink.
    JTImageSetAllPixels(img, 255);
    miny = 0;
  }
  int maxy = h - 1;
  while (maxy >= 0 && rowIs(JTImageRow8(img, maxy), w, bgValue)) maxy--;
  // Holds after the fill above only if bgValue is not 255; a blank image with that background
  // stops here, as does one without rows.
  JTCheck(maxy >= miny);
  int minx = w, maxx = -1;
  // Only rows between the first and last ink are scanned. Row miny has ink, so minx and maxx both
  // get real columns.
  for (int y = miny; y <= maxy; y++) {
    int first, last;
    rowInk(JTImageRow8(img, y), w, bgValue, &first, &last);
    if (first < minx) minx = first;
    if (last > maxx) maxx = last;
  }
  JTCheck(minx < w);
  JTCheck(maxx >= minx);
  JTCheck(minx >= 0 && miny >= 0 && maxx <= w && maxy <= h && minx <= maxx && miny <= maxy);
  const int cw = maxx - minx + 1, ch = maxy - miny + 1;
  // The border is 0 whatever bgValue is, because new images start cleared. Ink in columns 3 to 6
  // and rows 2 to 8 with border 1 gives 6 x 9. A negative border is stopped by the bounds check in
  // JTImageDrawImage.
  JTImage* out = JTImageCreate(cw + 2 * border, ch + 2 * border, JTImageTypeValue8);
  JTImageDrawImage(out, border, border, img, minx, miny, cw, ch);
  return out;
}

void JTImageComputeHistogramValue32(const JTImage* img, int32_t* hist) {
  for (int i = 0; i < 256; i++) hist[i] = 0;
  for (int y = 0; y < img->h; y++) {
    const uint32_t* row = JTImageRow32(img, y);
    for (int x = 0; x < img->w; x++) {
      const uint32_t v = row[x];
      // Values of 0 to 65535 fall into 256 bins by their high byte: 0x80FF counts in bin 128.
      // Larger ones would index past hist, so the counters add up to the pixel count only if none
      // occurs.
      if (v <= 65535)
        hist[v >> 8]++;
      else
        std::printf("Out of range pixel is ignored in histogram!\n");
    }
  }
}

float JTImagePerceptualRgbToGrayUint(uint32_t rgb) {
  const float r = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
  const float g = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
  const float b = static_cast<float>(rgb & 0xFF) / 255.0f;
  // The weights sum to 1, so white gives 1 and black 0; pure green gives about 0.77. Squaring
  // before weighting makes this differ from a plain weighted mean.
  return std::sqrt(0.3f * r * r + 0.59f * g * g + 0.11f * b * b);
}

// --- Gradients --------------------------------------------------------------------------------

void JTImageDrawRGBGradient(JTImage* img, float r0, float g0, float b0, float r1, float g1,
                            float b1, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  // Makes the last column reach the end colour: for w = 3 the step is 0.5, and red from 0 to 1
  // gives 0, 128 and 255.
  const float step = gradientStep(w);
  // The rectangle is not checked against the image, so the caller must keep it inside. The pixels
  // written have a top byte of 0.
  uint32_t* row = JTImageRow32(img, y) + x;
  for (int i = 0; i < w; i++) {
    const float t = static_cast<float>(i);
    const float r = r0 + (r1 - r0) * t * step;
    const float g = g0 + (g1 - g0) * t * step;
    const float b = b0 + (b1 - b0) * t * step;
    row[i] = gradientComponent(r) << 16 | gradientComponent(g) << 8 | gradientComponent(b);
  }
  copyFirstRowDown(img, x, y, w, h);
}

void JTImageDrawHSVGradient(JTImage* img, float hue0, float saturation0, float value0, float hue1,
                            float saturation1, float value1, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const float step = gradientStep(w);
  uint32_t* row = JTImageRow32(img, y) + x;
  for (int i = 0; i < w; i++) {
    const float t = static_cast<float>(i);
    // Runs straight from hue0 to hue1, not the shorter way round: 0.9 to 0.1 passes through 0.5.
    // To cross red, pass 0.9 and 1.1; the conversion below wraps the hue.
    const float hue = hue0 + (hue1 - hue0) * t * step;
    const float sat = saturation0 + (saturation1 - saturation0) * t * step;
    const float val = value0 + (value1 - value0) * t * step;
    float r, g, b;
    // Saturation and value within 0 to 1 keep r, g and b in the range gradientComponent needs.
    JTCoreHSVToRGB(hue, sat, val, &r, &g, &b);
    row[i] = gradientComponent(r) << 16 | gradientComponent(g) << 8 | gradientComponent(b);
  }
  copyFirstRowDown(img, x, y, w, h);
}
