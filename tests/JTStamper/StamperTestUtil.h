// Helpers of the stamper tests: decoding log entries, building stampers from photos and drawn
// words, and re-deriving from the stamper's inputs what a correct placement must satisfy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "JTStamper/JTStamper.h"
#include "support/EnginePtrs.h"
#include "support/ImageList.h"

namespace vxtest {

struct Entry {
  uint32_t colour;
  int size, stamp, x, y;
  uint32_t spare;  // bits 38-39
};

inline Entry decodeEntry(uint64_t e) {
  return {static_cast<uint32_t>(e & 0xFFFFFF), static_cast<int>((e >> 24) & 0x7F),
          static_cast<int>((e >> 31) & 0x7F),  static_cast<int>((e >> 40) & 0xFFF),
          static_cast<int>((e >> 52) & 0xFFF), static_cast<uint32_t>((e >> 38) & 3)};
}

inline uint64_t encodeEntry(uint32_t colour, int stamp, int size, int x, int y) {
  return colour | static_cast<uint64_t>(stamp * 128 + size) << 24 | static_cast<uint64_t>(x) << 40 |
         static_cast<uint64_t>(y) << 52;
}

// The engine's generator, written out from its definition.
struct Lcg {
  uint32_t state;
  explicit Lcg(uint32_t seed) : state(seed * 1103515245u + 12345u) {}
  uint32_t draw() {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  }
};

// Word images of the tests: blocky capitals with soft edges.
ImageList makeWords(int count, int unit);

struct StamperInputs {
  JTImage* source = nullptr;  // not owned
  ImageList words;
  uint32_t seed = 1;
  uint8_t edgeMode = 1;
  int padding = 0;
  int tolerance = 120;
  int edgeThreshold = 1200;
};

// A stamper set up in the application's order: fine-tune values, seed, style, source, stamps.
StamperPtr makeStamper(const StamperInputs& in);

// FNV-1a over the valid log entries.
uint64_t logChecksum(const JTStamper* sr);

// Edge mask of a source re-derived from the edge detector's steps: bit per pixel, row-major.
std::vector<uint8_t> naiveEdgeMask(const JTImage* source, int threshold);

// Binary stamp of a gray stamp re-derived from its definition: a pixel is set when a gray
// pixel of value 5 or more lies at most padding to its left and at most padding above it.
std::vector<uint8_t> naiveBinStamp(const JTImage* gray, int padding);

// Checks every property a correct placement has and returns a description of the first
// violation, empty when there is none.
std::string placementViolations(const JTStamper* sr, const StamperInputs& in);

}  // namespace vxtest
