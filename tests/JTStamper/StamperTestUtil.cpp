/*
 * Sets up stampers for the tests and recomputes by slow, direct loops what their results must
 * satisfy. placementViolations replays the log in order, since each word is checked against the
 * coverage left by the earlier ones, and stops at the first fault. The edge mask, binary stamps
 * and lightness table are derived again from the inputs, while the gray stamps are taken from the
 * stamper and serve as given. The edge mask still uses the engine's own image operations, so it
 * checks their sequence and the threshold, not the operations themselves.
 */
#include "StamperTestUtil.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "JTCore/JTImageBlur.h"
#include "JTCore/JTImageOp.h"
#include "support/TestPhoto.h"

namespace vxtest {

ImageList makeWords(int count, int unit) {
  static const char* const kWords[] = {"SUN", "TREE", "SKY", "WAVE", "LIGHT", "OK", "RIVER"};
  ImageList out;
  // From the eighth word on the texts repeat, so a larger count gives duplicates.
  for (int i = 0; i < count; i++) out.add(drawWord(kWords[i % 7], unit, unit));
  return out;
}

// The stamps come last because the computation starts once both inputs are present; settings
// changed after that could restart it.
StamperPtr makeStamper(const StamperInputs& in) {
  StamperPtr owner(JTStamperAlloc());
  JTStamper* sr = owner.get();
  JTStamperSetEdgeMode(sr, in.edgeMode);
  JTStamperSetEdgeThreshold(sr, in.edgeThreshold);
  JTStamperSetGrayDiffTolerance(sr, in.tolerance);
  JTStamperSetSeed(sr, in.seed);
  JTStamperStyle style = sr->style;
  style.stampsPadding = in.padding;
  JTStamperSetStyle(sr, style);
  JTStamperSetSourceImage(sr, in.source);
  JTStamperSetStampImages(sr, in.words.data(), in.words.size());
  return owner;
}

uint64_t logChecksum(const JTStamper* sr) {
  uint64_t h = 1469598103934665603ull;
  // Stops at currLogIndex, as entries beyond it are not valid. Bytes are taken from the lowest up
  // by shifting, so the result doesn't depend on the machine's byte order.
  for (uint32_t i = 0; i < sr->currLogIndex; i++) {
    for (int b = 0; b < 64; b += 8) {
      h ^= (sr->log[i] >> b) & 0xFF;
      h *= 1099511628211ull;
    }
  }
  return h;
}

// Every step works in place on the previous result, so the order is part of the definition. A
// value equal to the threshold counts as an edge.
std::vector<uint8_t> naiveEdgeMask(const JTImage* source, int threshold) {
  ImagePtr owner(JTImageCreateValue32(source));
  JTImage* v = owner.get();
  JTImageOpGammaCenterBulgeValue32(v);
  JTImageBlurValue32(v, 1.5f, 0, 0, v->w, v->h);
  JTImageOpGradientsValue32(v);
  JTImageOpFilterBiggestNeighbours(v, 6);
  std::vector<uint8_t> mask(static_cast<size_t>(v->w) * v->h);
  for (int y = 0; y < v->h; y++)
    for (int x = 0; x < v->w; x++)
      mask[y * v->w + x] = JTImageRow32(v, y)[x] >= static_cast<uint32_t>(threshold);
  return mask;
}

// The mask is larger than the gray stamp by the padding on the right and below, so the spread
// never leaves it. With padding 1, a gray pixel at 3,2 sets columns 3 and 4 in rows 2 and 3.
std::vector<uint8_t> naiveBinStamp(const JTImage* gray, int padding) {
  const int w = gray->w + padding, h = gray->h + padding;
  std::vector<uint8_t> mask(static_cast<size_t>(w) * h);
  for (int y = 0; y < gray->h; y++)
    for (int x = 0; x < gray->w; x++)
      if (JTImageRow8(gray, y)[x] >= 5)
        for (int yy = y; yy <= y + padding; yy++)
          for (int xx = x; xx <= x + padding; xx++) mask[yy * w + xx] = 1;
  return mask;
}

namespace {

// Tells whether a word may cover an edge pixel. Mode 0 frees half of the pixels at size 17, three
// quarters at 18 and all at 19; mode 1 does so one size later and never frees all. Any other mode
// or size frees none.
bool edgeAllowed(int mode, int size, int x, int y) {
  const bool p1 = ((x + y) & 1) == 0;                // one-pixel checkerboard
  const bool p2 = ((x & 2) == 0) == ((y & 1) == 0);  // pairs of pixels
  if (mode == 0) return size == 17 ? p1 : size == 18 ? (p1 || p2) : size == 19;
  if (mode == 1) return size == 18 ? p1 : size == 19 ? (p1 || p2) : false;
  return false;
}

// The lightness table of the half-size source, from its definition.
std::vector<uint32_t> lightnessTable(const JTImage* half) {
  const int w = half->w, h = half->h;
  std::vector<uint32_t> t(static_cast<size_t>(w) * h);
  // Drops the lowest bit of a component, so 255 becomes 127.
  auto comp = [&](int x, int y, int shift) {
    return (JTImageRow32(half, y)[x] >> (shift + 1)) & 127;
  };
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      // The first row and column weight the summed components and round once, while inner cells
      // round for each pixel. Three pixels with components of 127 give 382 here but would give 381
      // if rounded singly, so the two ways can't be swapped.
      if (x == 0 || y == 0) {
        uint32_t r = 0, g = 0, b = 0;
        for (int yy = 0; yy <= y; yy++)
          for (int xx = 0; xx <= x; xx++) {
            r += comp(xx, yy, 16);
            g += comp(xx, yy, 8);
            b += comp(xx, yy, 0);
          }
        t[y * w + x] = (77 * r + 150 * g + 30 * b) >> 8;
      } else {
        const uint32_t l = (77 * comp(x, y, 16) + 150 * comp(x, y, 8) + 30 * comp(x, y, 0)) >> 8;
        t[y * w + x] = t[(y - 1) * w + x] + t[y * w + x - 1] - t[(y - 1) * w + x - 1] + l;
      }
    }
  }
  return t;
}

}  // namespace

std::string placementViolations(const JTStamper* sr, const StamperInputs& in) {
  std::ostringstream why;
  const JTImage* src = in.source;
  const int W = src->w, H = src->h;
  const std::vector<uint8_t> edges = naiveEdgeMask(src, in.edgeThreshold);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      if (((sr->edgeImg->d[y * sr->edgeImg->uintsPerRow + x / 32] >> (x % 32)) & 1) !=
          edges[y * W + x]) {
        why << "edge mask differs at " << x << "," << y;
        return why.str();
      }

  const ImagePtr halfOwner(JTImageCreate2x2To1x1(src));
  const JTImage* half = halfOwner.get();
  const int hw = half->w;
  const std::vector<uint32_t> dl = lightnessTable(half);
  // Sum over a rectangle with both corners included. Positions at -1 count as 0, and unsigned
  // wrap-around in between cancels out.
  auto tableSum = [&](int x1, int y1, int x2, int y2) {
    auto at = [&](int x, int y) { return x < 0 || y < 0 ? 0u : dl[y * hw + x]; };
    return at(x2, y2) - at(x1 - 1, y2) - at(x2, y1 - 1) + at(x1 - 1, y1 - 1);
  };
  // Doubles the 7-bit mean back to the 8-bit scale and rounds: a sum of 7 over 4 pixels gives (14
  // + 2) / 4 = 4. The count must not be 0.
  auto mean = [](uint64_t sum, uint64_t n) {
    return static_cast<int>((2 * sum + (n + 1) / 2) / n);
  };

  std::vector<uint8_t> cover(static_cast<size_t>(W) * H);
  std::map<int, std::vector<uint8_t>> bins;
  int prevSize = 0;
  for (uint32_t i = 0; i < sr->currLogIndex; i++) {
    const Entry e = decodeEntry(sr->log[i]);
    why << "entry " << i << " (stamp " << e.stamp << ", size " << e.size << ", at " << e.x << ","
        << e.y << "): ";
    if (e.spare != 0) return why.str() + "bits 38-39 set";
    if (e.size < prevSize) return why.str() + "size index decreased";
    prevSize = e.size;
    if (e.stamp >= sr->numStamps) return why.str() + "no such stamp";
    const JTImage* gray = sr->grayStamps[e.stamp * 128 + e.size];
    if (!gray) return why.str() + "no gray stamp at that size";
    const int gw = gray->w, gh = gray->h;
    const int bw = gw + in.padding, bh = gh + in.padding;
    if (e.x + bw > W || e.y + bh > H) return why.str() + "outside the source";
    auto found = bins.find(e.stamp * 128 + e.size);
    if (found == bins.end())
      found = bins.emplace(e.stamp * 128 + e.size, naiveBinStamp(gray, in.padding)).first;
    const std::vector<uint8_t>& mask = found->second;
    for (int py = 0; py < bh; py++) {
      for (int px = 0; px < bw; px++) {
        if (!mask[py * bw + px]) continue;
        const int X = e.x + px, Y = e.y + py;
        // Edge pixels never enter the coverage, so two words may share one where the mode allows
        // it.
        if (edges[Y * W + X]) {
          if (!edgeAllowed(in.edgeMode, e.size, X, Y)) {
            why << "covers edge pixel " << X << "," << Y;
            return why.str();
          }
        } else if (cover[Y * W + X]++) {
          // The count is raised after it is read: the first word finds 0 and passes, the second
          // finds 1.
          why << "overlaps an earlier word at " << X << "," << Y;
          return why.str();
        }
      }
    }
    // Colour: the mean of the half-size source under the word.
    const int x1 = e.x / 2, y1 = e.y / 2, x2 = (e.x + gw) / 2 - 1, y2 = (e.y + gh) / 2 - 1;
    uint64_t r = 0, g = 0, b = 0;
    for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++) {
        const uint32_t p = JTImageRow32(half, y)[x];
        r += (p >> 17) & 127;
        g += (p >> 9) & 127;
        b += (p >> 1) & 127;
      }
    const uint64_t n = static_cast<uint64_t>(x2 - x1 + 1) * (y2 - y1 + 1);
    const uint32_t colour = mean(r, n) << 16 | mean(g, n) << 8 | mean(b, n);
    if (colour != e.colour) {
      why << std::hex << "colour " << e.colour << " instead of " << colour;
      return why.str();
    }
    // Evenness: blocks sharing their borders, spread of means within the tolerance.
    if (gw > 8 && gh > 8) {
      // The block side follows the larger side of the word, held between 2 and 10. A 40 by 100
      // word gives 5 and 12, the latter cut to 10, so B is 10.
      auto f = [](int v) { return v <= 1 ? 2 : v >= 10 ? 10 : v; };
      const int B = std::max(f(gw >> 3), f(gh >> 3));
      const int xa = e.x / 2, xe = xa + gw / 2, ya = e.y / 2, ye = ya + gh / 2;
      int lo = 255, hi = 0;
      bool done = false;
      for (int ty = ya; ty < ye && !done; ty += B) {
        // The last row of a block is the first of the next. A remainder of a single row or column
        // forms no block.
        const int ty2 = std::min(ye - 1, ty + B);
        if (ty >= ty2) break;
        for (int tx = xa; tx < xe; tx += B) {
          const int tx2 = std::min(xe - 1, tx + B);
          if (tx2 <= tx) break;
          const int l = mean(tableSum(tx, ty, tx2, ty2),
                             static_cast<uint64_t>(tx2 - tx + 1) * (ty2 - ty + 1));
          lo = std::min(lo, l);
          hi = std::max(hi, l);
          // A spread equal to the tolerance still passes.
          if (hi - lo > in.tolerance) {
            why << "uneven: lightness " << lo << " to " << hi;
            return why.str();
          }
        }
      }
    }
    why.str("");
  }
  return "";
}

}  // namespace vxtest
