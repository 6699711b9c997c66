/*
 * Checks the one-bit images of the engine: their layout, conversion from gray and colour images,
 * shifting, combining, dilation and edge masks. A row is a run of 32-bit words whose lowest bit is
 * the leftmost pixel. The small bit helpers read that layout one pixel at a time, so word-wise
 * operations can be compared with a plain per-pixel definition. Random inputs come from fixed
 * seeds and repeat on every run. The death tests expect a broken precondition to end the process
 * with the text of the failed check.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "JTCore/JTBinImage.h"
#include "JTCore/JTImage.h"
#include "support/CheckPattern.h"
#include "support/EnginePtrs.h"

namespace {

using vxtest::BinImagePtr;
using vxtest::checkPattern;
using vxtest::ImagePtr;

// Pixel 69 of row 2 in an image 70 wide, with 3 words per row, is bit 5 of word 2 * 3 + 2 = 8. The
// coordinates are not checked, so callers must stay inside the record.
bool bit(const JTBinImage* bi, int x, int y) {
  return (bi->d[y * bi->uintsPerRow + x / 32] >> (x % 32)) & 1u;
}

// Only sets bits, so it counts on a new record starting clear.
void setBit(JTBinImage* bi, int x, int y) { bi->d[y * bi->uintsPerRow + x / 32] |= 1u << (x % 32); }

// A record of w x h with each pixel set with probability 1/den; columns from clearFrom on stay
// clear so that dilation has room on the right.
BinImagePtr randomBin(int w, int h, unsigned seed, int den = 3, int clearFrom = 1 << 30) {
  // The seed fixes the whole pattern, so a failure can be repeated.
  std::mt19937 gen(seed);
  BinImagePtr bi(JTBinImageCreate(w, h));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w && x < clearFrom; x++)
      if (gen() % den == 0) setBit(bi.get(), x, y);
  return bi;
}

ImagePtr value8Row(std::initializer_list<int> values) {
  ImagePtr img(JTImageCreate(static_cast<int>(values.size()), 1, JTImageTypeValue8));
  int x = 0;
  // Values have to lie in 0..255, since the cast keeps the low byte only.
  for (int v : values) JTImageRow8(img.get(), 0)[x++] = static_cast<uint8_t>(v);
  return img;
}

TEST(JTBinImage, CreateSizesWordsPerRowAndStartsClear) {
  // clang-format off
  struct Case {
    // The width is rounded up to whole words: 32 pixels fit in one, 33 need two and 65 need three.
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
    BinImagePtr bi(JTBinImageCreate(c.w, c.h));
    EXPECT_EQ(bi->w, c.w);
    EXPECT_EQ(bi->h, c.h);
    EXPECT_EQ(bi->uintsPerRow, c.uintsPerRow) << c.w;
    EXPECT_EQ(JTBinImageHasNoSetBit(bi.get()), 1);
  }
  // Releasing null must be accepted without effect.
  JTBinImageRelease(nullptr);
}

TEST(JTBinImageDeathTest, CreateRejectsEmptySizes) {
  const std::string text = checkPattern("bi->uintsPerRow*32 >= w && w > 0 && h > 0");
  // This first case also pins down the prefix with function and file name. The digits are left
  // open, so the check may move within its file.
  EXPECT_DEATH(JTBinImageCreate(0, 5), "JTBinImageCreate \\(JTCore/JTBinImage:[0-9]+\\): " + text);
  EXPECT_DEATH(JTBinImageCreate(5, 0), text);
  EXPECT_DEATH(JTBinImageCreate(-40, 1), text);
}

TEST(JTBinImage, ConversionByPixelType) {
  // Value8 bytes 0, 5, 255 with range 5..255 give bits 0, 1, 1.
  ImagePtr v8(value8Row({0, 5, 255}));
  BinImagePtr bi(JTBinImageCreateFromRange(v8.get(), 5, 255));
  // 6 is binary 110: the lowest bit is the first pixel, whose 0 lies outside the range. The 5
  // shows that the lower bound is included.
  EXPECT_EQ(bi->d[0], 6u);

  // XRGB32 and ARGB32 use (77 R + 150 G + 30 B) >> 8 and ignore the top byte.
  // clang-format off
  struct Case {
    // Pure red gives 77 * 255 = 19635, shifted by 8 to 76. The weights add up to 257, so white
    // comes to 65535 and still ends at 255.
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
    ImagePtr img(JTImageCreate(1, 1, c.type));
    JTImageRow32(img.get(), 0)[0] = c.pixel;
    // A range of a single value sets the bit only for exactly that gray, so trying the neighbours
    // as well pins the conversion down to the unit.
    for (int probe : {c.v - 1, c.v, c.v + 1}) {
      // Bounds outside 0..255 would stop the process in the conversion's own check.
      if (probe < 0 || probe > 255) continue;
      BinImagePtr b(JTBinImageCreateFromRange(img.get(), probe, probe));
      EXPECT_EQ(b->d[0], probe == c.v ? 1u : 0u) << std::hex << c.pixel << " probe " << probe;
    }
  }

  // Value32 compares the whole word, up to 65535.
  ImagePtr v32(JTImageCreate(4, 1, JTImageTypeValue32));
  const uint32_t words[] = {0, 1199, 1200, 65535};
  for (int x = 0; x < 4; x++) JTImageRow32(v32.get(), 0)[x] = words[x];
  BinImagePtr e(JTBinImageCreateFromRange(v32.get(), 1200, 65535));
  // 0xC has bits 2 and 3 set, for 1200 and 65535; 1199 falls just below the range.
  EXPECT_EQ(e->d[0], 0xCu);
}

TEST(JTBinImage, ConversionWritesOnlyTheImageWordsAndClearsTheRestOfTheLastOne) {
  // A 40 x 2 Value8 image into a 104 x 66 record (padding 64): words 0 and 1 of rows 0 and 1
  // are written, bits 40..63 of word 1 cleared; word 2 and rows 2.. keep what they held.
  ImagePtr img(JTImageCreate(40, 2, JTImageTypeValue8));
  JTImageSetAllPixels(img.get(), 255);
  BinImagePtr bi(JTBinImageCreate(104, 66));
  // Starting from all ones makes a word that was left alone differ from one that was cleared.
  for (int i = 0; i < bi->h * bi->uintsPerRow; i++) bi->d[i] = 0xFFFFFFFFu;
  JTBinImageSetFromRangeWithAllowedPadding(bi.get(), img.get(), 5, 255, 64);
  for (int y = 0; y < 2; y++) {
    // 104 pixels take 4 words per row, hence the factor 4 in the indices.
    EXPECT_EQ(bi->d[y * 4 + 0], 0xFFFFFFFFu);
    // Of the 40 pixels 32 fill word 0, so 8 bits remain here.
    EXPECT_EQ(bi->d[y * 4 + 1], 0x000000FFu);
    EXPECT_EQ(bi->d[y * 4 + 2], 0xFFFFFFFFu);
  }
  EXPECT_EQ(bi->d[2 * 4 + 0], 0xFFFFFFFFu);
}

TEST(JTBinImageDeathTest, ConversionChecks) {
  ImagePtr v8(JTImageCreate(3, 3, JTImageTypeValue8));
  // The upper limit depends on the pixel type: 255 for Value8 and 65535 for Value32, as the
  // different check texts show.
  ImagePtr v32(JTImageCreate(3, 3, JTImageTypeValue32));
  BinImagePtr bi(JTBinImageCreate(3, 3));
  EXPECT_DEATH(JTBinImageSetFromRange(bi.get(), v8.get(), -1, 255),
               checkPattern("min >= 0 && max <= 255 && min <= max"));
  EXPECT_DEATH(JTBinImageSetFromRange(bi.get(), v8.get(), 0, 256),
               checkPattern("min >= 0 && max <= 255 && min <= max"));
  EXPECT_DEATH(JTBinImageSetFromRange(bi.get(), v32.get(), 7, 6),
               checkPattern("min >= 0 && max <= 65535 && min <= max"));
  // A padding of 1 requires a record of 4 x 4 for this 3 x 3 image.
  EXPECT_DEATH(
      JTBinImageSetFromRangeWithAllowedPadding(bi.get(), v8.get(), 0, 255, 1),
      checkPattern("bi->w == img->w + allowedPadding && bi->h == img->h + allowedPadding"));
  EXPECT_DEATH(JTBinImageSetFromRange(nullptr, v8.get(), 0, 255), checkPattern("bi"));
  EXPECT_DEATH(JTBinImageCreateFromRange(nullptr, 0, 255), checkPattern("img"));
  EXPECT_DEATH(JTBinImageCreateFromRangeAndDilateRightBottom(v8.get(), 5, 255, 101),
               checkPattern("padding >= 0 && padding <= 100"));
  EXPECT_DEATH(JTBinImageCreateFromRangeAndDilateRightBottom(v8.get(), 5, 255, -1),
               checkPattern("padding >= 0 && padding <= 100"));
}

TEST(JTBinImage, DilatedConversionGrowsInkRightAndDown) {
  ImagePtr one(value8Row({255}));
  BinImagePtr a(JTBinImageCreateFromRangeAndDilateRightBottom(one.get(), 5, 255, 2));
  // The padding of 2 enlarges the 1 x 1 image to 3 x 3, and the single pixel fills all of it.
  ASSERT_EQ(a->w, 3);
  ASSERT_EQ(a->h, 3);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 3; x++) EXPECT_TRUE(bit(a.get(), x, y)) << x << "," << y;

  // On a random Value8 image each set pixel is the top-left corner of a square of side
  // padding + 1, and padding 0 equals the plain conversion.
  std::mt19937 gen(7);
  ImagePtr img(JTImageCreate(45, 13, JTImageTypeValue8));
  for (int y = 0; y < img->h; y++)
    for (int x = 0; x < img->w; x++)
      JTImageRow8(img.get(), y)[x] = gen() % 9 == 0 ? 5 + gen() % 251 : 4;
  // The padding of 20 widens the 45 columns to 65, so ink also has to cross into a third word.
  for (int padding : {0, 1, 3, 20}) {
    BinImagePtr b(JTBinImageCreateFromRangeAndDilateRightBottom(img.get(), 5, 255, padding));
    ASSERT_EQ(b->w, img->w + padding);
    ASSERT_EQ(b->h, img->h + padding);
    for (int y = 0; y < b->h; y++) {
      for (int x = 0; x < b->w; x++) {
        bool expect = false;
        // The definition read backwards: an output pixel is set when ink lies at most padding
        // pixels to the left and above. Positions outside the source count as empty.
        for (int yy = y - padding; yy <= y; yy++)
          for (int xx = x - padding; xx <= x; xx++)
            if (xx >= 0 && yy >= 0 && xx < img->w && yy < img->h &&
                JTImageRow8(img.get(), yy)[xx] >= 5)
              expect = true;
        ASSERT_EQ(bit(b.get(), x, y), expect) << "padding " << padding << " at " << x << "," << y;
      }
    }
    if (padding == 0) {
      BinImagePtr plain(JTBinImageCreateFromRange(img.get(), 5, 255));
      for (int i = 0; i < plain->h * plain->uintsPerRow; i++) EXPECT_EQ(plain->d[i], b->d[i]);
    }
  }
}

TEST(JTBinImage, ShiftedCopyMovesEveryPixelRight) {
  BinImagePtr one(JTBinImageCreate(32, 1));
  setBit(one.get(), 31, 0);
  BinImagePtr s31(JTBinImageCreateShiftedCopy(one.get(), 31));
  EXPECT_EQ(s31->w, 63);
  EXPECT_EQ(s31->uintsPerRow, 2);
  EXPECT_EQ(s31->d[0], 0u);
  // Pixel 31 moves to 62, which is bit 30 of the second word.
  EXPECT_EQ(s31->d[1], 1u << 30);

  // The widths include whole words, where every shift but 0 needs another word, and partly filled
  // ones.
  for (int w : {5, 32, 45, 64, 90}) {
    BinImagePtr src(randomBin(w, 4, static_cast<unsigned>(w)));
    for (int s = 0; s < 32; s++) {
      BinImagePtr c(JTBinImageCreateShiftedCopy(src.get(), s));
      ASSERT_EQ(c->w, w + s);
      ASSERT_EQ(c->h, src->h);
      if (s == 0) {
        for (int i = 0; i < src->h * src->uintsPerRow; i++) ASSERT_EQ(c->d[i], src->d[i]);
      }
      // The loop runs to the end of the last word and not just to the width, so the unused bits
      // must be clear too. The range tests come first in the expression, so the source is read
      // only inside its width.
      for (int y = 0; y < c->h; y++)
        for (int x = 0; x < c->uintsPerRow * 32; x++)
          ASSERT_EQ(bit(c.get(), x, y), x >= s && x - s < w && bit(src.get(), x - s, y))
              << "w " << w << " shift " << s << " at " << x << "," << y;
    }
  }
}

TEST(JTBinImageDeathTest, ShiftedCopyChecksShift) {
  BinImagePtr bi(JTBinImageCreate(8, 1));
  // Shifts run from 0 to 31; shifting a 32-bit word by 32 is undefined in C++.
  EXPECT_DEATH(JTBinImageCreateShiftedCopy(bi.get(), 32),
               checkPattern("shifts >= 0 && shifts < 32"));
  EXPECT_DEATH(JTBinImageCreateShiftedCopy(bi.get(), -1),
               checkPattern("shifts >= 0 && shifts < 32"));
  EXPECT_DEATH(JTBinImageCreateShiftedCopy(nullptr, 0), checkPattern("bi"));
}

TEST(JTBinImage, CombiningOperations) {
  BinImagePtr a(randomBin(70, 5, 1, 2));
  BinImagePtr b(randomBin(70, 5, 2, 2));
  BinImagePtr copy(JTBinImageCreate(70, 5));
  JTBinImageSetAllBitsFromBinImage(copy.get(), a.get());
  // Clears in the first image what is set in the second, and leaves the second as it was.
  JTBinImageClrAllBitsFromBinImage(copy.get(), b.get());
  for (int i = 0; i < a->h * a->uintsPerRow; i++) EXPECT_EQ(copy->d[i], a->d[i] & ~b->d[i]);
  // This shows that the call replaces the content: combining the bits with OR would give a | b
  // here, not b.
  JTBinImageSetAllBitsFromBinImage(copy.get(), b.get());
  for (int i = 0; i < a->h * a->uintsPerRow; i++) EXPECT_EQ(copy->d[i], b->d[i]);
}

TEST(JTBinImage, CheckerClearFreesHalfThePattern) {
  // clang-format off
  struct Case {
    // Pattern 1 clears every other pixel and pattern 2 every other pair, and odd rows clear the
    // opposite columns. Other numbers, tried here as 0 and 7, act like 1.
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
    BinImagePtr a(JTBinImageCreate(64, 3));
    BinImagePtr b(JTBinImageCreate(64, 3));
    for (int i = 0; i < 6; i++) a->d[i] = b->d[i] = 0xFFFFFFFFu;
    b->d[5] = 0;  // row 2, word 1: nothing to clear
    JTBinImageClrCheckerBitsFromBinImage(a.get(), b.get(), c.pattern);
    EXPECT_EQ(a->d[0], c.even) << c.pattern;
    EXPECT_EQ(a->d[1], c.even) << c.pattern;
    EXPECT_EQ(a->d[2], c.odd) << c.pattern;
    EXPECT_EQ(a->d[3], c.odd) << c.pattern;
    EXPECT_EQ(a->d[4], c.even) << c.pattern;
    // A bit is cleared only where the second image has it set, so the word facing zeros stays
    // full.
    EXPECT_EQ(a->d[5], 0xFFFFFFFFu) << c.pattern;
  }
}

TEST(JTBinImageDeathTest, CombiningChecksSizes) {
  BinImagePtr a(JTBinImageCreate(40, 2));
  // Widths 40 and 41 both take 2 words per row, so only comparing the widths in pixels can tell
  // these records apart.
  BinImagePtr b(JTBinImageCreate(41, 2));
  EXPECT_DEATH(JTBinImageSetAllBitsFromBinImage(a.get(), b.get()),
               checkPattern("bi1->w == bi2->w && bi1->h == bi2->h"));
  EXPECT_DEATH(JTBinImageClrAllBitsFromBinImage(a.get(), nullptr), checkPattern("bi1 && bi2"));
  EXPECT_DEATH(
      JTBinImageClrCheckerBitsFromBinImage(a.get(), b.get(), 1),
      checkPattern("bi1->w == bi2->w && bi1->h == bi2->h && bi1->uintsPerRow == bi2->uintsPerRow"));
  EXPECT_DEATH(JTBinImageHasNoSetBit(nullptr), checkPattern("bi"));
}

TEST(JTBinImage, HasNoSetBitSeesEveryWord) {
  BinImagePtr bi(JTBinImageCreate(70, 3));
  EXPECT_EQ(JTBinImageHasNoSetBit(bi.get()), 1);
  // This is the last pixel of the last row, so a scan that stops one word early would miss it.
  setBit(bi.get(), 69, 2);
  EXPECT_EQ(JTBinImageHasNoSetBit(bi.get()), 0);
}

TEST(JTBinImage, DilationStepCrossesWords) {
  BinImagePtr bi(JTBinImageCreate(64, 2));
  // Pixel 31 is the top bit of its word, so its right neighbour is bit 0 of the next one. The step
  // also copies both down to row 1.
  setBit(bi.get(), 31, 0);
  JTBinImageDilateRightBottom(bi.get());
  EXPECT_EQ(bi->d[0], 1u << 31);
  EXPECT_EQ(bi->d[1], 1u);
  EXPECT_EQ(bi->d[2], 1u << 31);
  EXPECT_EQ(bi->d[3], 1u);

  // Against the definition: set when the pixel or its left, upper or upper-left neighbour was.
  for (int w : {7, 33, 96}) {
    // The last column stays clear, because ink there would have to grow beyond the width.
    BinImagePtr a(randomBin(w, 6, static_cast<unsigned>(w) + 100, 4, w - 1));
    // The dilation works in place, so the old pixels are copied first to compare against.
    std::vector<bool> before;
    for (int y = 0; y < a->h; y++)
      for (int x = 0; x < w; x++) before.push_back(bit(a.get(), x, y));
    // Only the left and top borders need a test, because the neighbours asked for lie in no other
    // direction.
    auto was = [&](int x, int y) { return x >= 0 && y >= 0 && before[y * w + x]; };
    JTBinImageDilateRightBottom(a.get());
    for (int y = 0; y < a->h; y++)
      for (int x = 0; x < w; x++)
        ASSERT_EQ(bit(a.get(), x, y),
                  was(x, y) || was(x - 1, y) || was(x, y - 1) || was(x - 1, y - 1))
            << w << ": " << x << "," << y;
  }
}

TEST(JTBinImage, EdgeMaskIsTheThresholdedCrestStrength) {
  // Noise has crests of gradient strength; the mask is the strength left in img, thresholded.
  std::mt19937 gen(3);
  ImagePtr img(JTImageCreate(40, 20, JTImageTypeValue32));
  for (int y = 0; y < img->h; y++)
    for (int x = 0; x < img->w; x++) JTImageRow32(img.get(), y)[x] = gen() % 65536;
  int32_t hist[256];
  // The call overwrites img with the crest strength, which is what the mask is compared with
  // below. The noise put in above is gone by then.
  BinImagePtr edges(JTBinImageCreateFromEdgesWithHist(img.get(), 1200, hist));
  ASSERT_EQ(edges->w, 40);
  ASSERT_EQ(edges->h, 20);
  int total = 0;
  for (int v : hist) total += v;
  // The histogram counts each pixel once, so its bins add up to 800.
  EXPECT_EQ(total, 40 * 20);
  int edgeCount = 0;
  for (int y = 0; y < 20; y++) {
    for (int x = 0; x < 40; x++) {
      EXPECT_EQ(bit(edges.get(), x, y), JTImageRow32(img.get(), y)[x] >= 1200) << x << "," << y;
      edgeCount += bit(edges.get(), x, y);
    }
  }
  // Without this, a mask and image left entirely at zero would pass the loop above.
  EXPECT_GT(edgeCount, 0);
  EXPECT_GT(hist[0], 0);  // the cleared flanks

  ImagePtr flat(JTImageCreate(16, 16, JTImageTypeValue32));
  JTImageSetAllPixels(flat.get(), 30000);
  // A flat image has no gradient, so even the threshold of 1 finds no edge.
  BinImagePtr none(JTBinImageCreateFromEdges(flat.get(), 1));
  EXPECT_EQ(JTBinImageHasNoSetBit(none.get()), 1);
}

TEST(JTBinImageDeathTest, EdgeMaskChecks) {
  ImagePtr v32(JTImageCreate(8, 8, JTImageTypeValue32));
  ImagePtr v8(JTImageCreate(8, 8, JTImageTypeValue8));
  // Edges can be taken only from Value32 images; the Value8 one is refused although the threshold
  // is in range.
  EXPECT_DEATH(JTBinImageCreateFromEdges(v8.get(), 100),
               checkPattern("img->type == JTImageTypeValue32"));
  EXPECT_DEATH(JTBinImageCreateFromEdges(v32.get(), 65537),
               checkPattern("edgeThreshold >= 0 && edgeThreshold <= 65536"));
  EXPECT_DEATH(JTBinImageCreateFromEdges(v32.get(), -1),
               checkPattern("edgeThreshold >= 0 && edgeThreshold <= 65536"));
  // 65536 passes the function's own check and stops in the range conversion.
  EXPECT_DEATH(JTBinImageCreateFromEdges(v32.get(), 65536),
               checkPattern("min >= 0 && max <= 65535 && min <= max"));
}

}  // namespace
