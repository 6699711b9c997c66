#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "JTCore/JTBinImage.h"
#include "JTCore/JTImage.h"
#include "support/CheckPattern.h"

namespace {

using vxtest::checkPattern;

bool bit(const JTBinImage* bi, int x, int y) {
  return (bi->d[y * bi->uintsPerRow + x / 32] >> (x % 32)) & 1u;
}

void setBit(JTBinImage* bi, int x, int y) { bi->d[y * bi->uintsPerRow + x / 32] |= 1u << (x % 32); }

// A record of w x h with each pixel set with probability 1/den; columns from clearFrom on stay
// clear so that dilation has room on the right.
JTBinImage* randomBin(int w, int h, unsigned seed, int den = 3, int clearFrom = 1 << 30) {
  std::mt19937 gen(seed);
  JTBinImage* bi = JTBinImageCreate(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w && x < clearFrom; x++)
      if (gen() % den == 0) setBit(bi, x, y);
  return bi;
}

JTImage* value8Row(std::initializer_list<int> values) {
  JTImage* img = JTImageCreate(static_cast<int>(values.size()), 1, JTImageTypeValue8);
  int x = 0;
  for (int v : values) JTImageRow8(img, 0)[x++] = static_cast<uint8_t>(v);
  return img;
}

TEST(JTBinImage, CreateSizesWordsPerRowAndStartsClear) {
  // clang-format off
  struct Case {
    int w, h, uintsPerRow;
  } cases[] = {
      {32, 1, 1},
      {33, 1, 2},
      {1, 7, 1},
      {64, 3, 2},
      {65, 2, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    JTBinImage* bi = JTBinImageCreate(c.w, c.h);
    EXPECT_EQ(bi->w, c.w);
    EXPECT_EQ(bi->h, c.h);
    EXPECT_EQ(bi->uintsPerRow, c.uintsPerRow) << c.w;
    EXPECT_EQ(JTBinImageHasNoSetBit(bi), 1);
    JTBinImageRelease(bi);
  }
  JTBinImageRelease(nullptr);
}

TEST(JTBinImageDeathTest, CreateRejectsEmptySizes) {
  const std::string text = checkPattern("bi->uintsPerRow*32 >= w && w > 0 && h > 0");
  EXPECT_DEATH(JTBinImageCreate(0, 5), "JTBinImageCreate \\(JTCore/JTBinImage:[0-9]+\\): " + text);
  EXPECT_DEATH(JTBinImageCreate(5, 0), text);
  EXPECT_DEATH(JTBinImageCreate(-40, 1), text);
}

TEST(JTBinImage, ConversionByPixelType) {
  // Value8 bytes 0, 5, 255 with range 5..255 give bits 0, 1, 1.
  JTImage* v8 = value8Row({0, 5, 255});
  JTBinImage* bi = JTBinImageCreateFromRange(v8, 5, 255);
  EXPECT_EQ(bi->d[0], 6u);
  JTBinImageRelease(bi);
  JTImageRelease(v8);

  // XRGB32 and ARGB32 use (77 R + 150 G + 30 B) >> 8 and ignore the top byte.
  // clang-format off
  struct Case {
    uint32_t type, pixel;
    int v;
  } cases[] = {
      {JTImageTypeXRGB32, 0x00FF0000u, 76},
      {JTImageTypeXRGB32, 0xAAFFFFFFu, 255},
      {JTImageTypeARGB32, 0x0000FF00u, 149},
      {JTImageTypeARGB32, 0xFF0000FFu, 29},
      {JTImageTypeXRGB32, 0x00000000u, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    JTImage* img = JTImageCreate(1, 1, c.type);
    JTImageRow32(img, 0)[0] = c.pixel;
    for (int probe : {c.v - 1, c.v, c.v + 1}) {
      if (probe < 0 || probe > 255) continue;
      JTBinImage* b = JTBinImageCreateFromRange(img, probe, probe);
      EXPECT_EQ(b->d[0], probe == c.v ? 1u : 0u) << std::hex << c.pixel << " probe " << probe;
      JTBinImageRelease(b);
    }
    JTImageRelease(img);
  }

  // Value32 compares the whole word, up to 65535.
  JTImage* v32 = JTImageCreate(4, 1, JTImageTypeValue32);
  const uint32_t words[] = {0, 1199, 1200, 65535};
  for (int x = 0; x < 4; x++) JTImageRow32(v32, 0)[x] = words[x];
  JTBinImage* e = JTBinImageCreateFromRange(v32, 1200, 65535);
  EXPECT_EQ(e->d[0], 0xCu);
  JTBinImageRelease(e);
  JTImageRelease(v32);
}

TEST(JTBinImage, ConversionWritesOnlyTheImageWordsAndClearsTheRestOfTheLastOne) {
  // A 40 x 2 Value8 image into a 104 x 66 record (padding 64): words 0 and 1 of rows 0 and 1
  // are written, bits 40..63 of word 1 cleared; word 2 and rows 2.. keep what they held.
  JTImage* img = JTImageCreate(40, 2, JTImageTypeValue8);
  JTImageSetAllPixels(img, 255);
  JTBinImage* bi = JTBinImageCreate(104, 66);
  for (int i = 0; i < bi->h * bi->uintsPerRow; i++) bi->d[i] = 0xFFFFFFFFu;
  JTBinImageSetFromRangeWithAllowedPadding(bi, img, 5, 255, 64);
  for (int y = 0; y < 2; y++) {
    EXPECT_EQ(bi->d[y * 4 + 0], 0xFFFFFFFFu);
    EXPECT_EQ(bi->d[y * 4 + 1], 0x000000FFu);
    EXPECT_EQ(bi->d[y * 4 + 2], 0xFFFFFFFFu);
  }
  EXPECT_EQ(bi->d[2 * 4 + 0], 0xFFFFFFFFu);
  JTBinImageRelease(bi);
  JTImageRelease(img);
}

TEST(JTBinImageDeathTest, ConversionChecks) {
  JTImage* v8 = JTImageCreate(3, 3, JTImageTypeValue8);
  JTImage* v32 = JTImageCreate(3, 3, JTImageTypeValue32);
  JTBinImage* bi = JTBinImageCreate(3, 3);
  EXPECT_DEATH(JTBinImageSetFromRange(bi, v8, -1, 255),
               checkPattern("min >= 0 && max <= 255 && min <= max"));
  EXPECT_DEATH(JTBinImageSetFromRange(bi, v8, 0, 256),
               checkPattern("min >= 0 && max <= 255 && min <= max"));
  EXPECT_DEATH(JTBinImageSetFromRange(bi, v32, 7, 6),
               checkPattern("min >= 0 && max <= 65535 && min <= max"));
  EXPECT_DEATH(
      JTBinImageSetFromRangeWithAllowedPadding(bi, v8, 0, 255, 1),
      checkPattern("bi->w == img->w + allowedPadding && bi->h == img->h + allowedPadding"));
  EXPECT_DEATH(JTBinImageSetFromRange(nullptr, v8, 0, 255), checkPattern("bi"));
  EXPECT_DEATH(JTBinImageCreateFromRange(nullptr, 0, 255), checkPattern("img"));
  EXPECT_DEATH(JTBinImageCreateFromRangeAndDilateRightBottom(v8, 5, 255, 101),
               checkPattern("padding >= 0 && padding <= 100"));
  EXPECT_DEATH(JTBinImageCreateFromRangeAndDilateRightBottom(v8, 5, 255, -1),
               checkPattern("padding >= 0 && padding <= 100"));
  JTBinImageRelease(bi);
  JTImageRelease(v32);
  JTImageRelease(v8);
}

TEST(JTBinImage, DilatedConversionGrowsInkRightAndDown) {
  JTImage* one = value8Row({255});
  JTBinImage* a = JTBinImageCreateFromRangeAndDilateRightBottom(one, 5, 255, 2);
  ASSERT_EQ(a->w, 3);
  ASSERT_EQ(a->h, 3);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 3; x++) EXPECT_TRUE(bit(a, x, y)) << x << "," << y;
  JTBinImageRelease(a);
  JTImageRelease(one);

  // On a random Value8 image each set pixel is the top-left corner of a square of side
  // padding + 1, and padding 0 equals the plain conversion.
  std::mt19937 gen(7);
  JTImage* img = JTImageCreate(45, 13, JTImageTypeValue8);
  for (int y = 0; y < img->h; y++)
    for (int x = 0; x < img->w; x++) JTImageRow8(img, y)[x] = gen() % 9 == 0 ? 5 + gen() % 251 : 4;
  for (int padding : {0, 1, 3, 20}) {
    JTBinImage* b = JTBinImageCreateFromRangeAndDilateRightBottom(img, 5, 255, padding);
    ASSERT_EQ(b->w, img->w + padding);
    ASSERT_EQ(b->h, img->h + padding);
    for (int y = 0; y < b->h; y++) {
      for (int x = 0; x < b->w; x++) {
        bool expect = false;
        for (int yy = y - padding; yy <= y; yy++)
          for (int xx = x - padding; xx <= x; xx++)
            if (xx >= 0 && yy >= 0 && xx < img->w && yy < img->h && JTImageRow8(img, yy)[xx] >= 5)
              expect = true;
        ASSERT_EQ(bit(b, x, y), expect) << "padding " << padding << " at " << x << "," << y;
      }
    }
    if (padding == 0) {
      JTBinImage* plain = JTBinImageCreateFromRange(img, 5, 255);
      for (int i = 0; i < plain->h * plain->uintsPerRow; i++) EXPECT_EQ(plain->d[i], b->d[i]);
      JTBinImageRelease(plain);
    }
    JTBinImageRelease(b);
  }
  JTImageRelease(img);
}

TEST(JTBinImage, ShiftedCopyMovesEveryPixelRight) {
  JTBinImage* one = JTBinImageCreate(32, 1);
  setBit(one, 31, 0);
  JTBinImage* s31 = JTBinImageCreateShiftedCopy(one, 31);
  EXPECT_EQ(s31->w, 63);
  EXPECT_EQ(s31->uintsPerRow, 2);
  EXPECT_EQ(s31->d[0], 0u);
  EXPECT_EQ(s31->d[1], 1u << 30);
  JTBinImageRelease(s31);
  JTBinImageRelease(one);

  for (int w : {5, 32, 45, 64, 90}) {
    JTBinImage* src = randomBin(w, 4, static_cast<unsigned>(w));
    for (int s = 0; s < 32; s++) {
      JTBinImage* c = JTBinImageCreateShiftedCopy(src, s);
      ASSERT_EQ(c->w, w + s);
      ASSERT_EQ(c->h, src->h);
      if (s == 0) {
        for (int i = 0; i < src->h * src->uintsPerRow; i++) ASSERT_EQ(c->d[i], src->d[i]);
      }
      for (int y = 0; y < c->h; y++)
        for (int x = 0; x < c->uintsPerRow * 32; x++)
          ASSERT_EQ(bit(c, x, y), x >= s && x - s < w && bit(src, x - s, y))
              << "w " << w << " shift " << s << " at " << x << "," << y;
      JTBinImageRelease(c);
    }
    JTBinImageRelease(src);
  }
}

TEST(JTBinImageDeathTest, ShiftedCopyChecksShift) {
  JTBinImage* bi = JTBinImageCreate(8, 1);
  EXPECT_DEATH(JTBinImageCreateShiftedCopy(bi, 32), checkPattern("shifts >= 0 && shifts < 32"));
  EXPECT_DEATH(JTBinImageCreateShiftedCopy(bi, -1), checkPattern("shifts >= 0 && shifts < 32"));
  EXPECT_DEATH(JTBinImageCreateShiftedCopy(nullptr, 0), checkPattern("bi"));
  JTBinImageRelease(bi);
}

TEST(JTBinImage, CombiningOperations) {
  JTBinImage* a = randomBin(70, 5, 1, 2);
  JTBinImage* b = randomBin(70, 5, 2, 2);
  JTBinImage* copy = JTBinImageCreate(70, 5);
  JTBinImageSetAllBitsFromBinImage(copy, a);
  JTBinImageClrAllBitsFromBinImage(copy, b);
  for (int i = 0; i < a->h * a->uintsPerRow; i++) EXPECT_EQ(copy->d[i], a->d[i] & ~b->d[i]);
  JTBinImageSetAllBitsFromBinImage(copy, b);
  for (int i = 0; i < a->h * a->uintsPerRow; i++) EXPECT_EQ(copy->d[i], b->d[i]);
  JTBinImageRelease(copy);
  JTBinImageRelease(b);
  JTBinImageRelease(a);
}

TEST(JTBinImage, CheckerClearFreesHalfThePattern) {
  // clang-format off
  struct Case {
    int pattern;
    uint32_t even, odd;
  } cases[] = {
      {1, 0xAAAAAAAAu, 0x55555555u},
      {2, 0xCCCCCCCCu, 0x33333333u},
      {0, 0xAAAAAAAAu, 0x55555555u},
      {7, 0xAAAAAAAAu, 0x55555555u},
  };
  // clang-format on
  for (const Case& c : cases) {
    JTBinImage* a = JTBinImageCreate(64, 3);
    JTBinImage* b = JTBinImageCreate(64, 3);
    for (int i = 0; i < 6; i++) a->d[i] = b->d[i] = 0xFFFFFFFFu;
    b->d[5] = 0;  // row 2, word 1: nothing to clear
    JTBinImageClrCheckerBitsFromBinImage(a, b, c.pattern);
    EXPECT_EQ(a->d[0], c.even) << c.pattern;
    EXPECT_EQ(a->d[1], c.even) << c.pattern;
    EXPECT_EQ(a->d[2], c.odd) << c.pattern;
    EXPECT_EQ(a->d[3], c.odd) << c.pattern;
    EXPECT_EQ(a->d[4], c.even) << c.pattern;
    EXPECT_EQ(a->d[5], 0xFFFFFFFFu) << c.pattern;
    JTBinImageRelease(b);
    JTBinImageRelease(a);
  }
}

TEST(JTBinImageDeathTest, CombiningChecksSizes) {
  JTBinImage* a = JTBinImageCreate(40, 2);
  JTBinImage* b = JTBinImageCreate(41, 2);
  EXPECT_DEATH(JTBinImageSetAllBitsFromBinImage(a, b),
               checkPattern("bi1->w == bi2->w && bi1->h == bi2->h"));
  EXPECT_DEATH(JTBinImageClrAllBitsFromBinImage(a, nullptr), checkPattern("bi1 && bi2"));
  EXPECT_DEATH(
      JTBinImageClrCheckerBitsFromBinImage(a, b, 1),
      checkPattern("bi1->w == bi2->w && bi1->h == bi2->h && bi1->uintsPerRow == bi2->uintsPerRow"));
  EXPECT_DEATH(JTBinImageHasNoSetBit(nullptr), checkPattern("bi"));
  JTBinImageRelease(b);
  JTBinImageRelease(a);
}

TEST(JTBinImage, HasNoSetBitSeesEveryWord) {
  JTBinImage* bi = JTBinImageCreate(70, 3);
  EXPECT_EQ(JTBinImageHasNoSetBit(bi), 1);
  setBit(bi, 69, 2);
  EXPECT_EQ(JTBinImageHasNoSetBit(bi), 0);
  JTBinImageRelease(bi);
}

TEST(JTBinImage, DilationStepCrossesWords) {
  JTBinImage* bi = JTBinImageCreate(64, 2);
  setBit(bi, 31, 0);
  JTBinImageDilateRightBottom(bi);
  EXPECT_EQ(bi->d[0], 1u << 31);
  EXPECT_EQ(bi->d[1], 1u);
  EXPECT_EQ(bi->d[2], 1u << 31);
  EXPECT_EQ(bi->d[3], 1u);
  JTBinImageRelease(bi);

  // Against the definition: set when the pixel or its left, upper or upper-left neighbour was.
  for (int w : {7, 33, 96}) {
    JTBinImage* a = randomBin(w, 6, static_cast<unsigned>(w) + 100, 4, w - 1);
    std::vector<bool> before;
    for (int y = 0; y < a->h; y++)
      for (int x = 0; x < w; x++) before.push_back(bit(a, x, y));
    auto was = [&](int x, int y) { return x >= 0 && y >= 0 && before[y * w + x]; };
    JTBinImageDilateRightBottom(a);
    for (int y = 0; y < a->h; y++)
      for (int x = 0; x < w; x++)
        ASSERT_EQ(bit(a, x, y), was(x, y) || was(x - 1, y) || was(x, y - 1) || was(x - 1, y - 1))
            << w << ": " << x << "," << y;
    JTBinImageRelease(a);
  }
}

TEST(JTBinImage, EdgeMaskIsTheThresholdedCrestStrength) {
  // Noise has crests of gradient strength; the mask is the strength left in img, thresholded.
  std::mt19937 gen(3);
  JTImage* img = JTImageCreate(40, 20, JTImageTypeValue32);
  for (int y = 0; y < img->h; y++)
    for (int x = 0; x < img->w; x++) JTImageRow32(img, y)[x] = gen() % 65536;
  int32_t hist[256];
  JTBinImage* edges = JTBinImageCreateFromEdgesWithHist(img, 1200, hist);
  ASSERT_EQ(edges->w, 40);
  ASSERT_EQ(edges->h, 20);
  int total = 0;
  for (int v : hist) total += v;
  EXPECT_EQ(total, 40 * 20);
  int edgeCount = 0;
  for (int y = 0; y < 20; y++) {
    for (int x = 0; x < 40; x++) {
      EXPECT_EQ(bit(edges, x, y), JTImageRow32(img, y)[x] >= 1200) << x << "," << y;
      edgeCount += bit(edges, x, y);
    }
  }
  EXPECT_GT(edgeCount, 0);
  EXPECT_GT(hist[0], 0);  // the cleared flanks
  JTBinImageRelease(edges);
  JTImageRelease(img);

  JTImage* flat = JTImageCreate(16, 16, JTImageTypeValue32);
  JTImageSetAllPixels(flat, 30000);
  JTBinImage* none = JTBinImageCreateFromEdges(flat, 1);
  EXPECT_EQ(JTBinImageHasNoSetBit(none), 1);
  JTBinImageRelease(none);
  JTImageRelease(flat);
}

TEST(JTBinImageDeathTest, EdgeMaskChecks) {
  JTImage* v32 = JTImageCreate(8, 8, JTImageTypeValue32);
  JTImage* v8 = JTImageCreate(8, 8, JTImageTypeValue8);
  EXPECT_DEATH(JTBinImageCreateFromEdges(v8, 100), checkPattern("img->type == JTImageTypeValue32"));
  EXPECT_DEATH(JTBinImageCreateFromEdges(v32, 65537),
               checkPattern("edgeThreshold >= 0 && edgeThreshold <= 65536"));
  EXPECT_DEATH(JTBinImageCreateFromEdges(v32, -1),
               checkPattern("edgeThreshold >= 0 && edgeThreshold <= 65536"));
  // 65536 passes the function's own check and stops in the range conversion.
  EXPECT_DEATH(JTBinImageCreateFromEdges(v32, 65536),
               checkPattern("min >= 0 && max <= 65535 && min <= max"));
  JTImageRelease(v8);
  JTImageRelease(v32);
}

}  // namespace
