/*
 * Checks the brightness, contrast, saturation and tint adjustment, both on one colour word and on
 * images. Literal colours pin down JTImageAdjustRGB first, and the rectangle test then uses that
 * function as the reference for JTImageAdjustRect. The two agree there apart from the top byte,
 * which the image version sets to 0xFF, but they differ for the neutral record, so that case has
 * its own test. The death tests at the end match the text of each failed check.
 */
#include <gtest/gtest.h>

#include "JTCore/JTImageAdjust.h"
#include "JTCoreTestUtil.h"

using namespace jtcore_test;

namespace {

JTImageAdj defaultAdj() {
  JTImageAdj adj;
  JTImageAdjSetToDefault(&adj);
  return adj;
}

TEST(JTImageAdjSetToDefault, WritesTheNeutralRecord) {
  // Starting from 9 in each field shows that the call writes all five and leaves no old value
  // behind.
  JTImageAdj adj{9, 9, 9, 9, 9};
  JTImageAdjSetToDefault(&adj);
  EXPECT_EQ(adj.brightness, 0.0f);
  EXPECT_EQ(adj.contrast, 1.0f);
  EXPECT_EQ(adj.saturation, 1.0f);
  EXPECT_EQ(adj.rgbBlack, 0x000000u);
  EXPECT_EQ(adj.rgbWhite, 0xFFFFFFu);
  // Five fields of four bytes each, with no padding.
  EXPECT_EQ(sizeof(JTImageAdj), 20u);
}

// One row of the table below. The name is printed on failure, and adj is filled in the order
// brightness, contrast, saturation, rgbBlack, rgbWhite.
struct AdjCase {
  const char* name;
  JTImageAdj adj;
  uint32_t in, out;
};

// At saturation 0 the channels meet at one weighted gray: 0x336699 is 51, 102, 153, and 0.299 * 51
// + 0.587 * 102 + 0.114 * 153 is about 92.6, stored as 0x5C. Contrast turns around the middle, so
// 0x80 stays put at contrast 2. Results beyond the range stop at 0 or 255, as red and blue do at
// saturation 2.5.
TEST(JTImageAdjustRGB, KnownColours) {
  // clang-format off
  const AdjCase cases[] = {
      {"default keeps the word", {0, 1, 1, 0, 0xFFFFFF}, 0xAB123456, 0xAB123456},
      {"saturation 0", {0, 1, 0, 0, 0xFFFFFF}, 0xFF0000, 0x4C4C4C},
      {"saturation 0", {0, 1, 0, 0, 0xFFFFFF}, 0x336699, 0x5C5C5C},
      {"brightness 0.5", {0.5f, 1, 1, 0, 0xFFFFFF}, 0x000000, 0xBFBFBF},
      {"brightness 0.5", {0.5f, 1, 1, 0, 0xFFFFFF}, 0x808080, 0xFFFFFF},
      {"brightness -0.5", {-0.5f, 1, 1, 0, 0xFFFFFF}, 0xFFFFFF, 0x3E3E3E},
      {"contrast 2", {0, 2, 1, 0, 0xFFFFFF}, 0x808080, 0x808080},
      {"contrast 2", {0, 2, 1, 0, 0xFFFFFF}, 0xFF0000, 0xCB0000},
      {"shadows red", {0, 1, 1, 0xFF0000, 0xFFFFFF}, 0x000000, 0xFE0000},
      {"shadows red", {0, 1, 1, 0xFF0000, 0xFFFFFF}, 0x808080, 0xFE7F7F},
      {"highlights blue", {0, 1, 1, 0, 0x0000FF}, 0xFFFFFF, 0x0000FE},  // Off the neutral record the top byte of the input is dropped.
      {"contrast 2, top byte", {0, 2, 1, 0, 0xFFFFFF}, 0xAB808080, 0x808080},
      {"saturation 2.5 clamps", {0, 1, 2.5f, 0, 0xFFFFFF}, 0x3399CC, 0x00BCFF},
  };
  // clang-format on
  for (const AdjCase& c : cases)
    EXPECT_EQ(JTImageAdjustRGB(c.in, &c.adj), c.out) << c.name << " " << std::hex << c.in;
}

TEST(JTImageAdjustRGB, TopBytesOfTheTintsAreIgnored) {
  // Both tints are neutral once their top bytes are ignored, so the record still counts as neutral
  // and the input word comes back whole, 0xAB included.
  const JTImageAdj tagged{0, 1, 1, 0xFF000000, 0x00FFFFFF | 0xAB000000};
  EXPECT_EQ(JTImageAdjustRGB(0xAB123456, &tagged), 0xAB123456u);
  const JTImageAdj tinted{0, 1, 1, 0xAAFF0000, 0xFFFFFFFF};
  EXPECT_EQ(JTImageAdjustRGB(0x808080, &tinted), 0xFE7F7Fu);
}

// JTImageAdjustRGB hands a word back unchanged for the neutral record, but the image version still
// computes each pixel: 0xFF becomes 0xFE, 0x80 becomes 0x7F and 0 stays 0. The source's top byte
// is lost for ARGB32 too, as 0x12 turning into 0xFF shows.
TEST(JTImageAdjustRect, DefaultRecordDarkensByOneLevelAndSetsTheTopByte) {
  const JTImageAdj adj = defaultAdj();
  for (uint32_t type : {JTImageTypeXRGB32, JTImageTypeARGB32}) {
    ImagePtr src = makeImage(4, 1, type, {0x00FF0000, 0x00808080, 0x12FFFFFF, 0x00000000});
    ImagePtr dst = makeImage(4, 1, type);
    JTImageAdjust(dst.get(), src.get(), &adj);
    EXPECT_EQ(pixels(dst.get()),
              (std::vector<uint32_t>{0xFFFE0000, 0xFF7F7F7F, 0xFFFEFEFE, 0xFF000000}));
    EXPECT_EQ(pixel(src.get(), 2, 0), 0x12FFFFFFu);  // the source is only read
  }
}

TEST(JTImageAdjustRect, AgreesWithTheColourFunctionInsideTheRectangleOnly) {
  // The record must not be neutral here, or JTImageAdjustRGB would return its input and the two
  // functions would disagree.
  const JTImageAdj adj{0.2f, 1.7f, 1.4f, 0x102040, 0xF0E0A0};
  const int w = 9, h = 6, rx = 2, ry = 1, rw = 5, rh = 3;
  Lcg rng(2);
  std::vector<uint32_t> values;
  for (int i = 0; i < w * h; i++) values.push_back(rng.next());
  ImagePtr src = makeImage(w, h, JTImageTypeXRGB32, values);
  ImagePtr dst = makeImage(w, h, JTImageTypeXRGB32);
  ImagePtr inPlace = makeImage(w, h, JTImageTypeXRGB32, values);
  JTImageAdjustRect(dst.get(), src.get(), &adj, rx, ry, rw, rh);
  // The same image may be source and target, since each result depends on the one pixel it
  // replaces. Outside the rectangle this image keeps its random values, while dst keeps the zeros
  // it was created with.
  JTImageAdjustRect(inPlace.get(), inPlace.get(), &adj, rx, ry, rw, rh);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint32_t v = values[static_cast<size_t>(y * w + x)];
      const bool inside = x >= rx && x < rx + rw && y >= ry && y < ry + rh;
      EXPECT_EQ(pixel(dst.get(), x, y), inside ? JTImageAdjustRGB(v, &adj) | 0xFF000000u : 0u);
      EXPECT_EQ(pixel(inPlace.get(), x, y), inside ? JTImageAdjustRGB(v, &adj) | 0xFF000000u : v);
    }
}

using JTImageAdjustDeathTest = DeathTestBase;

// Each call meets the conditions tested above it and breaks just the one it names. The calls go
// through JTImageAdjust, yet the reports name JTImageAdjustRect, because the checks are made
// there.
TEST_F(JTImageAdjustDeathTest, ChecksInOrder) {
  const JTImageAdj adj = defaultAdj();
  ImagePtr x = makeImage(4, 4, JTImageTypeXRGB32);
  ImagePtr a = makeImage(4, 4, JTImageTypeARGB32);
  ImagePtr v8 = makeImage(4, 4, JTImageTypeValue8);
  ImagePtr small = makeImage(4, 3, JTImageTypeXRGB32);
  // checkFailure puts the colon and line number straight after the file name, so the report has to
  // give the source name without an extension.
  auto text = [](const char* c) {
    return checkFailure("JTImageAdjustRect", "JTCore/JTImageAdjust", c);
  };
  EXPECT_DEATH(JTImageAdjust(nullptr, x.get(), &adj), text("dstImg"));
  EXPECT_DEATH(JTImageAdjust(x.get(), nullptr, &adj), text("srcImg"));
  EXPECT_DEATH(JTImageAdjust(v8.get(), v8.get(), &adj),
               text("dstImg->type == JTImageTypeXRGB32 || dstImg->type == JTImageTypeARGB32"));
  EXPECT_DEATH(JTImageAdjust(x.get(), a.get(), &adj), text("dstImg->type == srcImg->type"));
  EXPECT_DEATH(JTImageAdjust(x.get(), small.get(), &adj),
               text("dstImg->w == srcImg->w && dstImg->h == srcImg->h"));
}

}  // namespace
