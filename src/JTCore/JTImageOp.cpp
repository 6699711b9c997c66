#include "JTCore/JTImageOp.h"

#include "JTCore/JTCheck.h"
#include "JTCore/JTImageKernelRun.h"

namespace {

// The 3 x 3 neighbourhood of a pixel, incoming values only.
struct Window {
  uint32_t ul, u, ur;
  uint32_t l, c, r;
  uint32_t dl, d, dr;
};

inline uint32_t incoming(uint32_t word) { return word & 0xFFFFu; }

inline int clampIndex(int i, int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

// Runs f over every pixel's clamped neighbourhood without a second image: the result goes into
// the upper 16 bits of each word while the lower 16 bits keep the incoming value for the
// neighbours still to come; a final sweep moves the results down.
template <typename F, typename Interior>
void neighbourhoodOp(JTImage* img, F f, Interior interior) {
  const int w = img->w, h = img->h;
  if (w <= 0 || h <= 0) return;
  uint32_t* d = JTImageRow32(img, 0);
  auto at = [&](int x, int y) {
    return incoming(d[static_cast<intptr_t>(clampIndex(y, h)) * w + clampIndex(x, w)]);
  };
  auto border = [&](int x, int y) {
    const Window win{at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1),
                     at(x - 1, y),     at(x, y),     at(x + 1, y),
                     at(x - 1, y + 1), at(x, y + 1), at(x + 1, y + 1)};
    uint32_t& word = d[static_cast<intptr_t>(y) * w + x];
    word = f(win) << 16 | incoming(word);
  };
  // Border walk: top and bottom rows, then the left and right columns between them.
  for (int x = 0; x < w; x++) {
    border(x, 0);
    if (h > 1) border(x, h - 1);
  }
  for (int y = 1; y < h - 1; y++) {
    border(0, y);
    if (w > 1) border(w - 1, y);
  }
  // Interior, row by row: the kernels keep the 3 x 3 window in registers.
  for (int y = 1; w > 2 && y < h - 1; y++) {
    uint32_t* mid = d + static_cast<intptr_t>(y) * w;
    interior(mid, mid - w, mid + w, w - 2);
  }
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (size_t i = 0; i < n; i++) d[i] >>= 16;
}

inline uint32_t absDiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

void JTImageOpGammaCenterBulgeValue32(JTImage* img) {
  JTCheck(img);
  JTCheck(img->type == JTImageTypeValue32);
  const int w = img->w;
  for (int y = 0; y < img->h; y++) {
    uint32_t* row = JTImageRow32(img, y);
    JTImageKernelRun(&JTImageKernels::bulgeRow, w,
                     [&](auto kernel, int from) { return kernel(row + from, w - from); });
  }
}

void JTImageOpGradientsValue32(JTImage* img) {
  JTCheck(img);
  JTCheck(img->type == JTImageTypeValue32);
  neighbourhoodOp(
      img,
      [](const Window& n) {
        return (absDiff(n.u, n.d) + absDiff(n.l, n.r) + absDiff(n.ul, n.dr) +
                absDiff(n.dl, n.ur)) >>
               2;
      },
      [](uint32_t* mid, const uint32_t* up, const uint32_t* down, int n) {
        JTImageKernelRun(&JTImageKernels::gradientsRow, n, [&](auto kernel, int from) {
          return kernel(mid + from, up + from, down + from, n - from);
        });
      });
}

void JTImageOpFilterBiggestNeighbours(JTImage* img, int minSmallerCount) {
  JTCheck(img);
  JTCheck(img->type == JTImageTypeValue32);
  neighbourhoodOp(
      img,
      [minSmallerCount](const Window& n) {
        const uint32_t c = n.c;
        const int smaller = (n.ul < c) + (n.u < c) + (n.ur < c) + (n.l < c) + (n.r < c) +
                            (n.dl < c) + (n.d < c) + (n.dr < c);
        return smaller >= minSmallerCount ? c : 0u;
      },
      [minSmallerCount](uint32_t* mid, const uint32_t* up, const uint32_t* down, int n) {
        JTImageKernelRun(&JTImageKernels::filterRow, n, [&](auto kernel, int from) {
          return kernel(mid + from, up + from, down + from, n - from, minSmallerCount);
        });
      });
}

void JTImageOpStretchValue8(JTImage* img) {
  JTCheck(img);
  JTCheck(img->type == JTImageTypeValue8);
  const int w = img->w, h = img->h;
  if (w <= 0 || h <= 0) return;
  int lo = 255, hi = 0;
  for (int y = 0; y < h; y++) {
    const uint8_t* row = JTImageRow8(img, y);
    for (int x = 0; x < w; x++) {
      if (row[x] < lo) lo = row[x];
      if (row[x] > hi) hi = row[x];
    }
  }
  if (lo == hi) {
    if (lo == 0)
      hi = 1;
    else
      lo = lo - 1;
  }
  const float scale = static_cast<float>(255.0 / static_cast<double>(hi - lo));
  // All 256 inputs share one mapping, so it is worked out once per image.
  uint8_t map[256];
  for (int v = 0; v < 256; v++) {
    const int m = v < lo ? 0 : static_cast<int>(static_cast<float>(v - lo) * scale + 0.5f);
    map[v] = static_cast<uint8_t>(m > 255 ? 255 : m);
  }
  for (int y = 0; y < h; y++) {
    uint8_t* row = JTImageRow8(img, y);
    for (int x = 0; x < w; x++) row[x] = map[row[x]];
  }
}
