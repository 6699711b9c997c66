// The stamper record, style presets and stamp preparation.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "JTStamper/JTStamper.h"
#include "StamperTestUtil.h"
#include "support/TestPhoto.h"

namespace {

using namespace vxtest;

// Copies the bits with memcpy, since reading a float through a uint32_t pointer would be undefined
// behaviour. Comparing bits lets a test demand one exact float: 0x3FB33333 is 1.4f.
uint32_t floatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

TEST(JTStamperRecord, AllocStartsEmptyWithTheDefaults) {
  StamperPtr sr(JTStamperAlloc());
  EXPECT_EQ(sr->grayDiffTolerance, 120);
  EXPECT_EQ(sr->edgeThreshold, 1200);
  EXPECT_EQ(sr->seed, 0u);
  EXPECT_EQ(sr->edgeMode, 0);
  EXPECT_EQ(sr->numStamps, 0);
  EXPECT_EQ(sr->currLogIndex, 0u);
  EXPECT_EQ(sr->currSizeIndex, 0);
  EXPECT_EQ(sr->srcImg, nullptr);
  EXPECT_EQ(sr->intImg, nullptr);
  EXPECT_EQ(sr->edgeImg, nullptr);
  EXPECT_EQ(sr->currBinImg, nullptr);
  EXPECT_EQ(sr->bgBufImg, nullptr);
  // The byte comparison covers the whole record, so a new stamper has to hold exactly what preset
  // 0 writes, both adjustment records included.
  JTStamperStyle preset0;
  JTStamperStyleSetToPreset(&preset0, 0);
  EXPECT_EQ(std::memcmp(&sr->style, &preset0, sizeof preset0), 0);
}

TEST(JTStamperRecord, StylePresets) {
  JTStamperStyle s;
  // The fill gives every byte a known value that no preset is expected to leave, so that an
  // unknown preset number writing even one field shows up in the comparison below.
  std::memset(&s, 0xA5, sizeof s);
  const JTStamperStyle before = s;
  for (int other : {3, -1, 100}) {
    JTStamperStyleSetToPreset(&s, other);
    EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0) << other;
  }
  JTImageAdj def;
  JTImageAdjSetToDefault(&def);

  // The same record goes through presets 0, 1 and 2 in turn, so each must overwrite what the last
  // one left. Preset 2, for example, has to bring bgRGB back from 0xFFFFFF to 0 and the contrast
  // back from 1.4 to the default.
  JTStamperStyleSetToPreset(&s, 0);
  EXPECT_EQ(s.stampsPadding, 0);
  EXPECT_EQ(s.bgMode, JTStamperStyleBgModeRGB);
  EXPECT_EQ(s.bgRGB, 0);
  EXPECT_EQ(s.bgBlurAmount, 0.0f);
  EXPECT_EQ(std::memcmp(&s.fgAdj, &def, sizeof def), 0);
  EXPECT_EQ(std::memcmp(&s.bgAdj, &def, sizeof def), 0);

  JTStamperStyleSetToPreset(&s, 1);
  EXPECT_EQ(s.stampsPadding, 0);
  EXPECT_EQ(s.bgMode, JTStamperStyleBgModeRGB);
  EXPECT_EQ(s.bgRGB, 0xFFFFFF);
  EXPECT_EQ(floatBits(s.fgAdj.contrast), 0x3FB33333u);
  EXPECT_EQ(s.fgAdj.brightness, def.brightness);
  EXPECT_EQ(std::memcmp(&s.bgAdj, &def, sizeof def), 0);

  JTStamperStyleSetToPreset(&s, 2);
  EXPECT_EQ(s.stampsPadding, 2);
  EXPECT_EQ(s.bgMode, JTStamperStyleBgModeBlur);
  EXPECT_EQ(s.bgRGB, 0);
  EXPECT_EQ(s.bgBlurAmount, 0.5f);
  EXPECT_EQ(std::memcmp(&s.fgAdj, &def, sizeof def), 0);
}

// Fourteen words of 4 bytes make 56. The two adjustment records take 20 bytes each: fgAdj runs
// from 16 to 36 and bgAdj from 36 to 56. A field added or moved breaks these offsets.
TEST(JTStamperRecord, StyleLayoutIsFourteenWords) {
  EXPECT_EQ(sizeof(JTStamperStyle), 56u);
  EXPECT_EQ(offsetof(JTStamperStyle, bgBlurAmount), 12u);
  EXPECT_EQ(offsetof(JTStamperStyle, fgAdj), 16u);
  EXPECT_EQ(offsetof(JTStamperStyle, bgAdj), 36u);
  EXPECT_EQ(JTSTAMPS_MAX_SRC_STAMPS, 128);
  EXPECT_EQ(JTSTAMPS_NUM_STAMP_SIZES, 20);
}

// Builds stamps only (no source) from the given word images.
StamperPtr stampsOnly(const ImageList& images, int padding = 0) {
  // The style is copied, changed in one field and set before the images, so the binary stamps are
  // built with the wanted padding straight away. Without a source the result is fit for looking at
  // stamps, not for computing a log.
  StamperPtr sr(JTStamperAlloc());
  JTStamperStyle style = sr->style;
  style.stampsPadding = padding;
  JTStamperSetStyle(sr.get(), style);
  JTStamperSetStampImages(sr.get(), images.data(), images.size());
  return sr;
}

// The largest sum comes first: 160 + 20 = 180, then 80 + 80 = 160, then 100 + 50 = 150, which
// reverses the order in which the images are given.
TEST(JTStamperPrep, StampsAreOrderedByWidthPlusHeight) {
  // Whole images of 100 x 50, 80 x 80 and 160 x 20; their cropped inks tell them apart.
  ImageList images = {drawBlock(80, 30, 10), drawBlock(60, 60, 10), drawBlock(156, 16, 2)};
  StamperPtr sr = stampsOnly(images);
  ASSERT_EQ(sr->numStamps, 3);
  // Cropping leaves the block plus 2 pixels on each side, so the 80 x 30 block becomes 84 x 34
  // whatever margin it was drawn with.
  const int expected[3][2] = {{160, 20}, {64, 64}, {84, 34}};  // image 2, 1, 0
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(sr->srcStamps[k]->w, expected[k][0]) << k;
    EXPECT_EQ(sr->srcStamps[k]->h, expected[k][1]) << k;
  }

  // Equal sums: the image given later comes first.
  images = {drawBlock(40, 20, 10), drawBlock(30, 30, 10)};  // 60 x 40 and 50 x 50
  sr = stampsOnly(images);
  // Both sums are 100. The 30 x 30 block, given second, crops to 34 wide and leads; the 40 x 20
  // block crops to 44.
  EXPECT_EQ(sr->srcStamps[0]->w, 34);
  EXPECT_EQ(sr->srcStamps[1]->w, 44);
}

// The base size is half the cropped stamp, 600 x 200 to 300 x 100. Each height in the table is a
// third of the width rounded down, as in 269 / 3 = 89, so the proportions hold to within a pixel.
TEST(JTStamperPrep, TwentySizesOfA300By100BaseStamp) {
  ImageList images = {drawBlock(596, 196, 7)};  // cropped 600 x 200
  StamperPtr sr = stampsOnly(images);
  const int sizes[20][2] = {{300, 100}, {269, 89}, {240, 80}, {213, 71}, {188, 62},
                            {164, 54},  {143, 47}, {123, 41}, {105, 35}, {89, 29},
                            {74, 24},   {61, 20},  {50, 16},  {40, 13},  {32, 10},
                            {25, 8},    {20, 6},   {16, 5},   {13, 4},   {12, 4}};
  for (int j = 0; j < 20; j++) {
    const JTImage* g = sr->grayStamps[j];
    ASSERT_NE(g, nullptr) << j;
    EXPECT_EQ(g->type, JTImageTypeValue8);
    EXPECT_EQ(g->w, sizes[j][0]) << "size " << j;
    EXPECT_EQ(g->h, sizes[j][1]) << "size " << j;
  }
  // Each stamp owns 128 consecutive slots, indexed by stamp * 128 + size, of which the twenty
  // sizes fill the first. The rest of stamp 0's row must stay null.
  for (int j = 20; j < 128; j++) EXPECT_EQ(sr->grayStamps[j], nullptr);
}

TEST(JTStamperPrep, TheSmallestBaseStillHasTwentySizesOfAtLeastFourPixels) {
  // Cropped 17 x 17, the least a stamp may be: base 8 x 8, every size at least 4 x 4.
  ImageList images = {drawBlock(13, 13, 4)};
  StamperPtr sr = stampsOnly(images);
  EXPECT_EQ(sr->srcStamps[0]->w, 17);
  EXPECT_EQ(sr->grayStamps[0]->w, 8);
  for (int j = 0; j < 20; j++) {
    const JTImage* g = sr->grayStamps[j];
    ASSERT_NE(g, nullptr) << j;
    ASSERT_NE(sr->binStamps[j], nullptr) << j;
    EXPECT_GE(g->w, 4);
    EXPECT_GE(g->h, 4);
    // Neighbouring sizes may be equally wide: twenty sizes between 8 and 4 pixels have just five
    // widths to share, so the test asks for "not wider" and not for "narrower".
    if (j > 0) {
      EXPECT_LE(g->w, sr->grayStamps[j - 1]->w);
    }
  }
}

TEST(JTStamperPrep, BinaryStampsAreInkGrownByThePadding) {
  for (int padding : {0, 1, 3}) {
    ImageList images = makeWords(3, 9);
    StamperPtr sr = stampsOnly(images, padding);
    // Without a faint pixel in the sample the comparison with the mask would pass even if the ink
    // limit were wrong, so the test also insists on having met one.
    bool sawFaintPixel = false;  // values 1 to 4 must not count as ink
    for (int k = 0; k < sr->numStamps; k++) {
      for (int j = 0; j < 20; j++) {
        const JTImage* g = sr->grayStamps[k * 128 + j];
        const JTBinImage* b = sr->binStamps[k * 128 + j];
        // Gray and binary stamps exist in pairs; a size missing from one table must be missing
        // from the other.
        ASSERT_EQ(g == nullptr, b == nullptr);
        if (!g) continue;
        ASSERT_EQ(b->w, g->w + padding);
        ASSERT_EQ(b->h, g->h + padding);
        const std::vector<uint8_t> mask = naiveBinStamp(g, padding);
        // Binary rows pack 32 pixels into a word, lowest bit first: x = 37 is bit 5 of word 1. The
        // mask has one byte per pixel and no row padding.
        for (int y = 0; y < b->h; y++)
          for (int x = 0; x < b->w; x++)
            ASSERT_EQ((b->d[y * b->uintsPerRow + x / 32] >> (x % 32)) & 1, mask[y * b->w + x])
                << "stamp " << k << " size " << j << " padding " << padding << " at " << x << ","
                << y;
        for (int y = 0; y < g->h; y++)
          for (int x = 0; x < g->w; x++) {
            const int v = JTImageRow8(g, y)[x];
            sawFaintPixel |= v >= 1 && v <= 4;
          }
      }
    }
    EXPECT_TRUE(sawFaintPixel);
  }
}

TEST(JTStamperPrep, CallerImagesAreOnlyRead) {
  ImageList images = makeWords(2, 8);
  std::vector<std::vector<uint8_t>> before;
  // The snapshot takes whole rows by bytesPerRow, so a write into the padding at the end of a row
  // would be noticed too.
  for (JTImage* img : images)
    before.emplace_back(img->d, img->d + static_cast<size_t>(img->bytesPerRow) * img->h);
  StamperPtr sr = stampsOnly(images);
  for (int32_t i = 0; i < images.size(); i++) {
    // A count still at 1 shows that the stamper holds no reference to the caller's image.
    EXPECT_EQ(images[i]->retainCounter, 1);
    EXPECT_EQ(std::memcmp(images[i]->d, before[i].data(), before[i].size()), 0);
  }
  images.clear();  // the stamper keeps its own copies

  // A word image without ink counts as one block of ink and is left as it was.
  ImagePtr blank(JTImageCreate(30, 20, JTImageTypeValue8));
  JTImage* const blankArray[1] = {blank.get()};
  JTStamperSetStampImages(sr.get(), blankArray, 1);
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 30; x++) ASSERT_EQ(JTImageRow8(blank.get(), y)[x], 0);
  // The 30 x 20 image is treated as solid ink and gets the usual 2 pixel border: 34 x 24. Ink
  // therefore runs from (2, 2) to (31, 21), the corners checked below.
  ASSERT_EQ(sr->srcStamps[0]->w, 34);
  ASSERT_EQ(sr->srcStamps[0]->h, 24);
  EXPECT_EQ(JTImageRow8(sr->srcStamps[0], 1)[1], 0);
  EXPECT_EQ(JTImageRow8(sr->srcStamps[0], 2)[2], 255);
  EXPECT_EQ(JTImageRow8(sr->srcStamps[0], 21)[31], 255);
  ImagePtr src(photoScaledTo("kite.jpg", 160, 120));
  JTStamperSetSeed(sr.get(), 3);
  JTStamperSetSourceImage(sr.get(), src.get());
  JTStamperComputeLog(sr.get());
  // A log with entries shows that the stamp made from a blank image can really be placed.
  EXPECT_GT(sr->currLogIndex, 0u);
}

TEST(JTStamperPrep, PaddingChangeReplacesOnlyTheBinaryStamps) {
  ImageList images = makeWords(2, 8);
  StamperPtr sr = stampsOnly(images, 0);
  ImageList grays;
  std::vector<int> widths;
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 20; j++)
      if (JTImage* g = sr->grayStamps[k * 128 + j]) {
        // Holding a reference keeps the old image alive, so a rebuilt stamp could not land on the
        // same address and pass the pointer comparison below.
        grays.add(JTImageRetain(g));
        widths.push_back(sr->binStamps[k * 128 + j]->w);
      }
  JTStamperStyle style = sr->style;
  style.stampsPadding = 2;
  JTStamperSetStyle(sr.get(), style);
  // Counts through the kept images in the order they were collected. The final check on n catches
  // a gray stamp that has disappeared, the assertion in the loop one that has been added.
  size_t n = 0;
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 20; j++)
      if (JTImage* g = sr->grayStamps[k * 128 + j]) {
        ASSERT_LT(n, grays.size());
        EXPECT_EQ(g, grays[n]);
        EXPECT_EQ(g->retainCounter, 2);  // kept, not rebuilt
        EXPECT_EQ(sr->binStamps[k * 128 + j]->w, widths[n] + 2);
        EXPECT_EQ(sr->binStamps[k * 128 + j]->h, g->h + 2);
        n++;
      }
  EXPECT_EQ(n, grays.size());
}

// Steps through the placement by hand, because the shifted copies exist only between the first and
// last step of a size and are gone before and after the whole run.
TEST(JTStamperPrep, ShiftedCopiesExistWhileASizeIsPlaced) {
  ImagePtr src(photoScaledTo("path.jpg", 200, 150));
  StamperInputs in;
  in.source = src.get();
  in.words = makeWords(3, 8);
  in.padding = 1;
  StamperPtr sr = makeStamper(in);
  for (JTBinImage* b : sr->currBinStamps) ASSERT_EQ(b, nullptr);
  while (sr->currSizeIndex < 20) {
    const int size = sr->currSizeIndex;
    JTStamperComputeLogStep(sr.get());
    if (sr->currSizeIndex != size) continue;  // the size is finished and its copies gone
    for (int k = 0; k < 128; k++) {
      // Stamps past numStamps and sizes a stamp lacks have no binary stamp, and then all 32 of
      // their copies must be null.
      const JTBinImage* bin = k < sr->numStamps ? sr->binStamps[k * 128 + size] : nullptr;
      for (int s = 0; s < 32; s++) {
        const JTBinImage* c = sr->currBinStamps[k * 32 + s];
        if (!bin) {
          ASSERT_EQ(c, nullptr);
          continue;
        }
        ASSERT_NE(c, nullptr) << "stamp " << k << " size " << size << " shift " << s;
        // Copy s is s pixels wider, one for each bit position in a 32-bit word: a stamp 40 wide
        // has a copy 47 wide for shift 7. The height does not change.
        ASSERT_EQ(c->w, bin->w + s);
        ASSERT_EQ(c->h, bin->h);
      }
    }
  }
  for (JTBinImage* b : sr->currBinStamps) ASSERT_EQ(b, nullptr);
}

TEST(JTStamperPrepDeathTest, StampImageChecks) {
  // One image more than the capacity of 128, so the same list serves both the refused and the
  // accepted count.
  ImageList images = makeWords(129, 4);
  StamperPtr sr(JTStamperAlloc());
  const std::string count =
      checkPattern("numStampImages > 0 && numStampImages <= JTSTAMPS_MAX_SRC_STAMPS");
  EXPECT_DEATH(JTStamperSetStampImages(sr.get(), images.data(), 129),
               "__create_src_gray_and_bin_stamps \\(JTStamper/JTStamper:[0-9]+\\): " + count);
  EXPECT_DEATH(JTStamperSetStampImages(sr.get(), images.data(), 0), count);
  // EXPECT_DEATH runs its statement in a child process, so the stamper here is untouched by the
  // failures above and is really filled for the first time.
  JTStamperSetStampImages(sr.get(), images.data(), 128);  // the capacity itself is fine
  EXPECT_EQ(sr->numStamps, 128);

  JTImage* withNull[2] = {images[0], nullptr};
  EXPECT_DEATH(JTStamperSetStampImages(sr.get(), withNull, 2), checkPattern("stampImages[i]"));
  ImagePtr colour(JTImageCreate(40, 40, JTImageTypeXRGB32));
  JTImage* wrongType[1] = {colour.get()};
  EXPECT_DEATH(JTStamperSetStampImages(sr.get(), wrongType, 1),
               checkPattern("stampImages[i]->type == JTImageTypeValue8"));
  ImagePtr tiny(drawBlock(11, 30, 5));  // cropped 15 pixels wide
  JTImage* tooSmall[1] = {tiny.get()};
  EXPECT_DEATH(JTStamperSetStampImages(sr.get(), tooSmall, 1), checkPattern("0"));
  // The crop accepts 16 pixels and refuses 15, but the size computation needs more than 16. The
  // least usable cropped side is therefore 17.
  ImagePtr narrow(drawBlock(12, 30, 5));  // cropped 16 wide: passes the crop, not the sizes
  JTImage* notEnough[1] = {narrow.get()};
  EXPECT_DEATH(JTStamperSetStampImages(sr.get(), notEnough, 1),
               checkPattern("srcStampPt && srcStampPt->w > 16 && srcStampPt->h > 16"));
  EXPECT_DEATH(JTStamperSetStampImages(nullptr, images.data(), 1), checkPattern("sr"));

  // Padding above 100 passes the style check but not the binary stamp construction.
  JTStamperStyle style = sr->style;
  // The stamper still holds the 128 stamps set above, so changing the padding makes it rebuild the
  // binary stamps, where the upper limit is checked.
  style.stampsPadding = 101;
  EXPECT_DEATH(JTStamperSetStyle(sr.get(), style),
               checkPattern("sr->style.stampsPadding >= 0 && sr->style.stampsPadding <= 100"));
}

}  // namespace
