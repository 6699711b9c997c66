// Small helpers shared by the image core tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "JTCore/JTImage.h"
#include "support/EnginePtrs.h"

namespace jtcore_test {

using vxtest::ImagePtr;

inline ImagePtr makeImage(int w, int h, uint32_t type) {
  return ImagePtr(JTImageCreate(w, h, type));
}

// Fills an image row by row from a list of w * h values (bytes for Value8, words otherwise).
inline ImagePtr makeImage(int w, int h, uint32_t type, const std::vector<uint32_t>& values) {
  ImagePtr img = makeImage(w, h, type);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint32_t v = values[static_cast<size_t>(y * w + x)];
      if (type == JTImageTypeValue8)
        JTImageRow8(img.get(), y)[x] = static_cast<uint8_t>(v);
      else
        JTImageRow32(img.get(), y)[x] = v;
    }
  return img;
}

// A byte-for-byte copy, row padding included.
inline ImagePtr copyOf(const JTImage* img) {
  ImagePtr out = makeImage(img->w, img->h, img->type);
  std::memcpy(out->d, img->d, static_cast<size_t>(img->bytesPerRow) * img->h);
  return out;
}

// Same size and the same bytes, row padding included.
inline bool sameBytes(const JTImage* a, const JTImage* b) {
  return a->w == b->w && a->h == b->h && a->bytesPerRow == b->bytesPerRow &&
         std::memcmp(a->d, b->d, static_cast<size_t>(a->bytesPerRow) * a->h) == 0;
}

inline uint32_t pixel(const JTImage* img, int x, int y) {
  return img->type == JTImageTypeValue8 ? JTImageRow8(img, y)[x] : JTImageRow32(img, y)[x];
}

// All w * h pixels row by row.
inline std::vector<uint32_t> pixels(const JTImage* img) {
  std::vector<uint32_t> out;
  for (int y = 0; y < img->h; y++)
    for (int x = 0; x < img->w; x++) out.push_back(pixel(img, x, y));
  return out;
}

// Regular expression for the report of a failed check: function, source file, any line, and
// the condition text taken literally.
inline std::string checkFailure(const std::string& function, const std::string& file,
                                const std::string& condition) {
  auto escape = [](const std::string& s) {
    std::string out;
    for (char c : s) {
      if (std::string(".[]{}()\\*+?^$|").find(c) != std::string::npos) out += '\\';
      out += c;
    }
    return out;
  };
  return escape(function) + " \\(" + escape(file) + ":[0-9]+\\): check failed: \"" +
         escape(condition) + "\"";
}

// Deterministic pseudo-random words for filling test images.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}
  uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_;
  }

 private:
  uint32_t state_;
};

}  // namespace jtcore_test

namespace jtcore_test {

// Death tests in the threadsafe style: the child re-runs the test binary up to the check.
class DeathTestBase : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

}  // namespace jtcore_test
