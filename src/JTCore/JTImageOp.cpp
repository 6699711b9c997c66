#include "JTCore/JTImageOp.h"

#include "JTCore/JTCheck.h"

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
template <typename F>
void neighbourhoodOp(JTImage* img, F f) {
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
  // Interior: the window slides right, loading one new column of three values per step.
  for (int y = 1; w > 2 && y < h - 1; y++) {
    const uint32_t* up = d + static_cast<intptr_t>(y - 1) * w;
    uint32_t* mid = d + static_cast<intptr_t>(y) * w;
    const uint32_t* down = d + static_cast<intptr_t>(y + 1) * w;
    Window win;
    win.ul = incoming(up[0]), win.u = incoming(up[1]);
    win.l = incoming(mid[0]), win.c = incoming(mid[1]);
    win.dl = incoming(down[0]), win.d = incoming(down[1]);
    for (int x = 1; x < w - 1; x++) {
      win.ur = incoming(up[x + 1]);
      win.r = incoming(mid[x + 1]);
      win.dr = incoming(down[x + 1]);
      mid[x] = f(win) << 16 | win.c;
      win.ul = win.u, win.u = win.ur;
      win.l = win.c, win.c = win.r;
      win.dl = win.d, win.d = win.dr;
    }
  }
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (size_t i = 0; i < n; i++) d[i] >>= 16;
}

inline uint32_t absDiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

void JTImageOpGammaCenterBulgeValue32(JTImage* img) {
  JTCheck(img);
  JTCheck(img->type == JTImageTypeValue32);
  for (int y = 0; y < img->h; y++) {
    uint32_t* row = JTImageRow32(img, y);
    for (int x = 0; x < img->w; x++) {
      const uint32_t v = row[x];
      const uint32_t k = (65535u - v) >> 8;
      const uint32_t out = v + ((k * (v + k * (v >> 8))) >> 9);
      row[x] = out > 65535u ? 65535u : out;
    }
  }
}

void JTImageOpGradientsValue32(JTImage* img) {
  JTCheck(img);
  JTCheck(img->type == JTImageTypeValue32);
  neighbourhoodOp(img, [](const Window& n) {
    return (absDiff(n.u, n.d) + absDiff(n.l, n.r) + absDiff(n.ul, n.dr) + absDiff(n.dl, n.ur)) >> 2;
  });
}

void JTImageOpFilterBiggestNeighbours(JTImage* img, int minSmallerCount) {
  JTCheck(img);
  JTCheck(img->type == JTImageTypeValue32);
  neighbourhoodOp(img, [minSmallerCount](const Window& n) {
    const uint32_t c = n.c;
    const int smaller = (n.ul < c) + (n.u < c) + (n.ur < c) + (n.l < c) + (n.r < c) + (n.dl < c) +
                        (n.d < c) + (n.dr < c);
    return smaller >= minSmallerCount ? c : 0u;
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
