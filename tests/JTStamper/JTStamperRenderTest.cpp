// The two renderers and the background buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "JTCore/JTImageAdjust.h"
#include "JTCore/JTImageBlur.h"
#include "JTStamper/JTStamper.h"
#include "StamperTestUtil.h"
#include "support/TestPhoto.h"

namespace {

using namespace vxtest;

// The exact text printed for a word that would leave the picture. The tests compare the entire
// captured output with it, so a second line or any other print fails them.
const char* const kGuardLine =
    "!!!!!!!!!!!!!!!!!!!!!!!! This means there is a bug somewhere  "
    "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";

// Sizes are compared first, so memcmp never runs on images of different height. The type is not
// compared: callers must pass images of one type, whose rows are then equally long.
bool samePixels(const JTImage* a, const JTImage* b) {
  return a->w == b->w && a->h == b->h &&
         std::memcmp(a->d, b->d, static_cast<size_t>(a->bytesPerRow) * a->h) == 0;
}

// The new image has the same width and type, so its rows are as long as the original's and one
// copy of the whole block is enough.
ImagePtr copyOf(const JTImage* img) {
  ImagePtr c(JTImageCreate(img->w, img->h, img->type));
  std::memcpy(c->d, img->d, static_cast<size_t>(img->bytesPerRow) * img->h);
  return c;
}

// Sets up a 200 x 150 source and two words, with no log yet. A test either lets a render compute
// the log or replaces it through setLog, then draws the expected picture itself from the gray or
// source stamps and compares it pixel by pixel.
class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    source_.reset(photoScaledTo("by-the-water.jpg", 200, 150));
    in_.source = source_.get();
    // Stamp 0 is a block whose base gray stamp is 300 x 100 (sizes down to 12 x 4).
    in_.words = {drawBlock(596, 196, 4), drawWord("SUN", 8, 8)};
    in_.seed = 7;
    sr_ = makeStamper(in_);
  }
  // Replaces the computed log by the given entries.
  void setLog(std::initializer_list<uint64_t> entries) {
    // The placement is run first if there is no log, so that the renderers find a finished one and
    // draw the entries written here instead of computing their own.
    if (sr_->currLogIndex == 0) JTStamperComputeLog(sr_.get());
    uint32_t i = 0;
    for (uint64_t e : entries) sr_->log[i++] = e;
    // currLogIndex is the number of valid entries. Whatever the computation left behind them in
    // the log is no longer drawn.
    sr_->currLogIndex = i;
  }
  ImagePtr background(int scale) {
    // Takes the colour from the stamper's present style, so it has to be called after the style
    // has been set.
    ImagePtr bg(JTImageCreate(source_->w * scale, source_->h * scale, JTImageTypeXRGB32));
    JTImageSetAllPixels(bg.get(), static_cast<uint32_t>(sr_->style.bgRGB));
    return bg;
  }
  // The full-resolution working stamps of stamp k at size j, re-derived: each size resampled
  // from the previous one, starting at the cropped source stamp.
  ImagePtr fullResStamp(int k, int j, float* offX, float* offY) {
    ImagePtr work;
    // Starts again from size 0 on every call, because each size is made from the one before. Going
    // from the source stamp straight to size j would give slightly different pixels.
    for (int s = 0; s <= j; s++) {
      const JTImage* g = sr_->grayStamps[k * 128 + s];
      // The shrink grows with the cube of the size index, from nothing at size 0 to 10 percent at
      // size 19. In the middle it is small: about 0.5 percent at size 7.
      const float shrink = 0.1f * powf(static_cast<float>(s) / 19.0f, 3.0f);
      // Twice the gray stamp is the full-resolution box; the shrunken stamp is cut to whole pixels
      // and centred in it by the offsets. A 12 x 4 stamp has a box of 24 x 8, which gives 21.6 and
      // 7.2, so 21 x 7 with offsets 1.5 and 0.5.
      const int nw = static_cast<int>(static_cast<float>(2 * g->w) * (1.0f - shrink));
      const int nh = static_cast<int>(static_cast<float>(2 * g->h) * (1.0f - shrink));
      *offX = static_cast<float>(2 * g->w - nw) * 0.5f;
      *offY = static_cast<float>(2 * g->h - nh) * 0.5f;
      ImagePtr next(JTImageCreate(nw, nh, JTImageTypeValue8));
      // Only size 0 reads the cropped source stamp; later sizes read the image of the previous
      // round, which is released when the new one replaces it.
      JTImageCopyPixelsStretchedToFit(next.get(), work ? work.get() : sr_->srcStamps[k]);
      work = std::move(next);
    }
    return work;
  }
  ImagePtr source_;
  StamperInputs in_;
  StamperPtr sr_;
};

// The entries mix both stamps, several sizes and positions from the top left corner to near the
// bottom right one.
TEST_F(Render, PreviewDrawsEachEntryAsItsGrayStampInTheAdjustedColour) {
  JTStamperStyle style = sr_->style;
  style.bgRGB = 0x203040;
  style.fgAdj.saturation = 0.5f;
  JTStamperSetStyle(sr_.get(), style);
  // Sizes in log order, as the computation writes them.
  // clang-format off
  const uint64_t entries[] = {
      encodeEntry(0xFF8000, 1, 0, 90, 60),
      encodeEntry(0x336699, 0, 7, 3, 5),
      encodeEntry(0x00FF00, 0, 12, 150, 2),
      encodeEntry(0x102030, 1, 19, 190, 140),
      encodeEntry(0xFFFFFF, 0, 19, 0, 0),
  };
  // clang-format on
  setLog({entries[0], entries[1], entries[2], entries[3], entries[4]});
  ImagePtr result(JTImageCreate(200, 150, JTImageTypeXRGB32));
  JTStamperRender(sr_.get(), result.get());
  ImagePtr expected(background(1));
  for (uint64_t raw : entries) {
    const Entry e = decodeEntry(raw);
    const JTImage* g = sr_->grayStamps[e.stamp * 128 + e.size];
    // The adjustment is applied once to the colour of the word and not to the drawn pixels, so the
    // soft edges blend adjusted colour into the background.
    JTImageDrawValue8WithRgb(expected.get(), e.x, e.y, g, JTImageAdjustRGB(e.colour, &style.fgAdj),
                             0, 0, g->w, g->h);
  }
  EXPECT_TRUE(samePixels(result.get(), expected.get()));
}

TEST_F(Render, FullResolutionRedrawsFromTheSourceStampsWithShrinkAndOffsets) {
  // Sizes 0 and 19 of the 300 x 100 base: 600 x 200 at (0, 0) and 21 x 7 at (1.5, 0.5).
  float offX = -1, offY = -1;
  ImagePtr s0(fullResStamp(0, 0, &offX, &offY));
  EXPECT_EQ(s0->w, 600);
  EXPECT_EQ(s0->h, 200);
  EXPECT_EQ(offX, 0.0f);
  EXPECT_EQ(offY, 0.0f);
  ImagePtr s19(fullResStamp(0, 19, &offX, &offY));
  EXPECT_EQ(sr_->grayStamps[19]->w, 12);
  EXPECT_EQ(sr_->grayStamps[19]->h, 4);
  EXPECT_EQ(s19->w, 21);
  EXPECT_EQ(s19->h, 7);
  EXPECT_EQ(offX, 1.5f);
  EXPECT_EQ(offY, 0.5f);

  // clang-format off
  const uint64_t entries[] = {
      encodeEntry(0xFF8000, 1, 0, 90, 60),
      encodeEntry(0x336699, 0, 7, 3, 5),
      encodeEntry(0x00FF00, 0, 12, 150, 2),
      encodeEntry(0x123456, 1, 12, 7, 9),
      encodeEntry(0x102030, 0, 19, 181, 141),
      encodeEntry(0xFFFFFF, 1, 19, 0, 0),
  };
  // clang-format on
  setLog({entries[0], entries[1], entries[2], entries[3], entries[4], entries[5]});
  ImagePtr result(JTImageCreate(400, 300, JTImageTypeXRGB32));
  JTStamperRenderFullRes(sr_.get(), result.get());
  ImagePtr expected(background(2));
  for (uint64_t raw : entries) {
    const Entry e = decodeEntry(raw);
    // The entries jump from size 0 to 7 and on to 12, while this helper passes through every size
    // between. The renderer matches only if it resamples the skipped sizes as well.
    ImagePtr s(fullResStamp(e.stamp, e.size, &offX, &offY));
    // The offset is added before the fraction is cut off. The entry at (181, 141) with size 19
    // gives 362 + 1.5 and 282 + 0.5, so it is drawn at (363, 282).
    const int X = static_cast<int>(static_cast<float>(2 * e.x) + offX);
    const int Y = static_cast<int>(static_cast<float>(2 * e.y) + offY);
    JTImageDrawValue8WithRgb(expected.get(), X, Y, s.get(), e.colour, 0, 0, s->w, s->h);
  }
  EXPECT_TRUE(samePixels(result.get(), expected.get()));
}

TEST_F(Render, AWordOutsideThePictureIsSkippedWithTheGuardLine) {
  // The first word starts 5 pixels from the right edge at its largest size and sticks out; the
  // second fits. Rendering must go on after the skipped one.
  setLog({encodeEntry(0xFFFFFF, 1, 0, 195, 0), encodeEntry(0xFFFFFF, 1, 19, 2, 2)});
  ImagePtr result(JTImageCreate(200, 150, JTImageTypeXRGB32));
  testing::internal::CaptureStdout();
  JTStamperRender(sr_.get(), result.get());
  // Exactly one line for two entries: the word that fits prints nothing.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kGuardLine);
  ImagePtr expected(background(1));
  // Slot 128 + 19 is stamp 1 at its smallest size, the only word expected in the picture.
  const JTImage* g = sr_->grayStamps[128 + 19];
  JTImageDrawValue8WithRgb(expected.get(), 2, 2, g, 0xFFFFFF, 0, 0, g->w, g->h);
  EXPECT_TRUE(samePixels(result.get(), expected.get()));

  ImagePtr full(JTImageCreate(400, 300, JTImageTypeXRGB32));
  testing::internal::CaptureStdout();
  JTStamperRenderFullRes(sr_.get(), full.get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kGuardLine);
}

TEST_F(Render, SolidBackground) {
  JTStamperStyle style = sr_->style;
  style.bgRGB = 0x00FF00;
  JTStamperSetStyle(sr_.get(), style);
  setLog({encodeEntry(0xFFFFFF, 1, 19, 0, 0)});
  for (int scale : {1, 2}) {
    ImagePtr result(JTImageCreate(200 * scale, 150 * scale, JTImageTypeXRGB32));
    // Starts from white so that any pixel the renderer fails to overwrite with the background is
    // caught.
    JTImageSetAllPixels(result.get(), 0xFFFFFFFFu);
    scale == 1 ? JTStamperRender(sr_.get(), result.get())
               : JTStamperRenderFullRes(sr_.get(), result.get());
    // The one word sits at the top left in the smallest size, so rows from 30 down hold nothing
    // but background at either scale.
    for (int y = 30; y < result->h; y++)
      for (int x = 0; x < result->w; x++) ASSERT_EQ(JTImageRow32(result.get(), y)[x], 0x0000FF00u);
  }
}

TEST_F(Render, BlurBackgroundIsTheSourceBlurredAndAdjusted) {
  // clang-format off
  struct Case {
    float amount;
    float brightness;
  } cases[] = {
      {0.0f, 0.0f},
      {0.0f, 0.2f},
      {0.5f, -0.1f},
      {1.0f, 0.0f},
  };
  // clang-format on
  setLog({encodeEntry(0xFFFFFF, 1, 19, 0, 0)});
  // Covers no blur with and without an adjustment, a middle blur with an adjustment and the full
  // blur. Each round sets all the fields that vary, since the style carries over from the round
  // before.
  for (const Case& c : cases) {
    JTStamperStyle style = sr_->style;
    style.bgMode = JTStamperStyleBgModeBlur;
    style.bgBlurAmount = c.amount;
    style.bgAdj.brightness = c.brightness;
    JTStamperSetStyle(sr_.get(), style);
    ImagePtr expected(copyOf(source_.get()));
    const float half = static_cast<float>(std::min(source_->w, source_->h)) * 0.5f;
    // The blur is half the shorter side times the cube of the amount. For 200 x 150 that half is
    // 75, so amount 0.5 gives 75 * 0.125 = 9.375 and amount 1 gives 75. The power is taken in
    // double and cut to float at the end, as the pixels must match exactly.
    const float amount = static_cast<float>(half * std::pow(static_cast<double>(c.amount), 3.0));
    JTImageBlurXRGB32(expected.get(), amount, 0, 0, expected->w, expected->h);
    // The adjustment comes after the blur; the other order could give other pixels where values
    // are clipped or rounded.
    JTImageAdjust(expected.get(), expected.get(), &style.bgAdj);
    // The buffer is checked before any render, so setting the style alone must already have
    // redrawn it.
    EXPECT_TRUE(samePixels(sr_->bgBufImg, expected.get())) << c.amount << " " << c.brightness;

    ImagePtr result(JTImageCreate(200, 150, JTImageTypeXRGB32));
    JTStamperRender(sr_.get(), result.get());
    for (int y = 30; y < 150; y++)
      for (int x = 0; x < 200; x++)
        ASSERT_EQ(JTImageRow32(result.get(), y)[x], JTImageRow32(expected.get(), y)[x])
            << x << "," << y;
    ImagePtr full(JTImageCreate(400, 300, JTImageTypeXRGB32));
    JTStamperRenderFullRes(sr_.get(), full.get());
    ImagePtr fullExpected(JTImageCreate(400, 300, JTImageTypeXRGB32));
    // The large background is the finished small buffer stretched to double size, not a second
    // blur of an enlarged source.
    JTImageCopyPixelsStretchedToFit(fullExpected.get(), expected.get());
    for (int y = 30; y < 300; y++)
      for (int x = 0; x < 400; x++)
        ASSERT_EQ(JTImageRow32(full.get(), y)[x], JTImageRow32(fullExpected.get(), y)[x])
            << x << "," << y;
  }
}

TEST_F(Render, FullResolutionShowsTheSameWordsInTheSamePlaces) {
  // Edge mode 2 keeps words apart; bright word colours on black make every word visible.
  JTStamperSetEdgeMode(sr_.get(), 2);
  JTStamperStyle style = sr_->style;
  style.stampsPadding = 1;
  style.fgAdj.saturation = 0.0f;
  style.fgAdj.brightness = 0.5f;
  JTStamperSetStyle(sr_.get(), style);
  ImagePtr preview(JTImageCreate(200, 150, JTImageTypeXRGB32));
  ImagePtr full(JTImageCreate(400, 300, JTImageTypeXRGB32));
  JTStamperRender(sr_.get(), preview.get());
  JTStamperRenderFullRes(sr_.get(), full.get());
  // Keeps the test from passing on an empty or nearly empty log, where the loops below would check
  // next to nothing.
  ASSERT_GT(sr_->currLogIndex, 20u);
  // One byte for each pixel of the large picture, set where some word's doubled box lies. The two
  // checks together work both ways: every box shows a word, and nothing is drawn outside the
  // boxes.
  std::vector<uint8_t> inBox(400 * 300);
  for (uint32_t i = 0; i < sr_->currLogIndex; i++) {
    const Entry e = decodeEntry(sr_->log[i]);
    const JTImage* g = sr_->grayStamps[e.stamp * 128 + e.size];
    bool visible = false;
    // A preview word at (10, 20) of 30 x 10 pixels covers x from 20 to 79 and y from 40 to 59
    // here. The indexing relies on every logged word lying wholly inside the picture.
    for (int y = 2 * e.y; y < 2 * (e.y + g->h); y++)
      for (int x = 2 * e.x; x < 2 * (e.x + g->w); x++) {
        inBox[y * 400 + x] = 1;
        visible |= JTImageRow32(full.get(), y)[x] != 0;
      }
    EXPECT_TRUE(visible) << "entry " << i;
  }
  for (int y = 0; y < 300; y++)
    for (int x = 0; x < 400; x++)
      if (JTImageRow32(full.get(), y)[x] != 0) {
        ASSERT_TRUE(inBox[y * 400 + x]) << x << "," << y;
      }
}

TEST_F(Render, StyleChangesOfColourOnlyRedrawTheSamePlacement) {
  ImagePtr first(JTImageCreate(200, 150, JTImageTypeXRGB32));
  JTStamperRender(sr_.get(), first.get());
  const uint32_t count = sr_->currLogIndex;
  const uint64_t checksum = logChecksum(sr_.get());
  // The extra reference keeps the buffer alive, so the pointer comparison after the style change
  // cannot be met by a new image at the same address.
  ImagePtr bg(JTImageRetain(sr_->bgBufImg));

  JTStamperStyle style = sr_->style;
  style.fgAdj.brightness = 0.3f;
  style.bgRGB = 0x404040;
  style.bgAdj.contrast = 2.0f;  // solid mode: the buffer is not redrawn
  // Remembers a pixel and then plants a marker in its place. If the style change redrew the buffer
  // in place the pointer would stay the same, but the marker would be gone.
  const uint32_t pixel = JTImageRow32(bg.get(), 0)[0];
  JTImageRow32(bg.get(), 0)[0] = 0x12345678;
  JTStamperSetStyle(sr_.get(), style);
  // Still at 20, with the same count and checksum: a change of colours must not reset the
  // placement.
  EXPECT_EQ(sr_->currSizeIndex, 20);
  EXPECT_EQ(sr_->currLogIndex, count);
  EXPECT_EQ(logChecksum(sr_.get()), checksum);
  EXPECT_EQ(sr_->bgBufImg, bg.get());
  EXPECT_EQ(JTImageRow32(bg.get(), 0)[0], 0x12345678u);
  // Puts the real pixel back, since the stamper still uses this buffer.
  JTImageRow32(bg.get(), 0)[0] = pixel;

  ImagePtr second(JTImageCreate(200, 150, JTImageTypeXRGB32));
  JTStamperRender(sr_.get(), second.get());
  EXPECT_EQ(logChecksum(sr_.get()), checksum);
  EXPECT_FALSE(samePixels(first.get(), second.get()));
  // Each word is drawn in its colour adjusted with the new record over the new background.
  ImagePtr expected(background(1));
  for (uint32_t i = 0; i < count; i++) {
    const Entry e = decodeEntry(sr_->log[i]);
    const JTImage* g = sr_->grayStamps[e.stamp * 128 + e.size];
    JTImageDrawValue8WithRgb(expected.get(), e.x, e.y, g, JTImageAdjustRGB(e.colour, &style.fgAdj),
                             0, 0, g->w, g->h);
  }
  EXPECT_TRUE(samePixels(second.get(), expected.get()));

  // A further render reuses the log: an entry changed by hand is drawn as it stands.
  sr_->log[0] = (sr_->log[0] & ~0xFFFFFFull) | 0x0000FF;
  // The entry above was changed in its low 24 bits only, which hold the colour, so the word keeps
  // its stamp, size and place and just turns blue.
  ImagePtr third(JTImageCreate(200, 150, JTImageTypeXRGB32));
  JTStamperRender(sr_.get(), third.get());
  EXPECT_EQ(sr_->currLogIndex, count);
  EXPECT_FALSE(samePixels(second.get(), third.get()));
}

TEST_F(Render, RenderComputesAMissingLogOnce) {
  // Makes sure the fixture has not computed anything yet; otherwise the test would say nothing
  // about the renderer.
  ASSERT_EQ(sr_->currLogIndex, 0u);
  ImagePtr full(JTImageCreate(400, 300, JTImageTypeXRGB32));
  JTStamperRenderFullRes(sr_.get(), full.get());  // either renderer computes it
  EXPECT_EQ(sr_->currSizeIndex, 20);
  EXPECT_GT(sr_->currLogIndex, 0u);
}

// Death tests run first, on their own, as the framework advises.
using RenderDeathTest = Render;

TEST_F(RenderDeathTest, Checks) {
  // One pixel too wide for the preview and far from the 400 x 300 of the full resolution, so it
  // serves the size checks of both renderers.
  ImagePtr wrong(JTImageCreate(201, 150, JTImageTypeXRGB32));
  EXPECT_DEATH(JTStamperRender(sr_.get(), wrong.get()),
               "JTStamperRender \\(JTStamper/JTStamper:[0-9]+\\): " +
                   checkPattern("resultImg->w == stamper->srcImg->w && resultImg->h == "
                                "stamper->srcImg->h"));
  ImagePtr gray(JTImageCreate(200, 150, JTImageTypeValue8));
  EXPECT_DEATH(JTStamperRender(sr_.get(), gray.get()),
               checkPattern("resultImg->type == JTImageTypeXRGB32"));
  EXPECT_DEATH(JTStamperRender(sr_.get(), nullptr), checkPattern("resultImg"));
  EXPECT_DEATH(JTStamperRenderFullRes(sr_.get(), wrong.get()),
               checkPattern("fullResImg->w == stamper->srcImg->w*2 && "
                            "fullResImg->h == stamper->srcImg->h*2"));
  EXPECT_DEATH(JTStamperRender(nullptr, wrong.get()), checkPattern("stamper"));

  // Only stamps 0 and 1 exist, so the slot for stamp 5 is empty. The log is replaced in the parent
  // process, and each child started below sees it.
  setLog({encodeEntry(0xFFFFFF, 5, 0, 0, 0)});  // a stamp that does not exist
  ImagePtr ok(JTImageCreate(200, 150, JTImageTypeXRGB32));
  ImagePtr okFull(JTImageCreate(400, 300, JTImageTypeXRGB32));
  EXPECT_DEATH(JTStamperRender(sr_.get(), ok.get()), checkPattern("stamps[stampIndex]"));
  EXPECT_DEATH(JTStamperRenderFullRes(sr_.get(), okFull.get()), checkPattern("stamps[stampIndex]"));

  StamperPtr noStamps(JTStamperAlloc());
  // The source is set so that the result image has a matching size and the render gets as far as
  // the check for stamps.
  JTStamperSetSourceImage(noStamps.get(), source_.get());
  EXPECT_DEATH(JTStamperRender(noStamps.get(), ok.get()), checkPattern("stamper->srcStamps[0]"));
}

// With threshold 0 every pixel is an edge: in edge mode 2 no word fits anywhere, and both renders
// show the background alone.
TEST(RenderEmptyLog, NoWordFitsGivesTheBackgroundAlone) {
  ImagePtr noise(photoScaledTo("path.jpg", 160, 120));
  StamperInputs in;
  in.source = noise.get();
  in.words = makeWords(3, 10);
  in.edgeMode = 2;
  in.edgeThreshold = 0;
  StamperPtr sr = makeStamper(in);
  JTStamperStyle style = sr->style;
  style.bgRGB = 0x123456;
  JTStamperSetStyle(sr.get(), style);
  ImagePtr preview(JTImageCreate(160, 120, JTImageTypeXRGB32));
  ImagePtr full(JTImageCreate(320, 240, JTImageTypeXRGB32));
  JTStamperRender(sr.get(), preview.get());
  JTStamperRenderFullRes(sr.get(), full.get());
  // No entries but all twenty sizes done: currSizeIndex is what tells a finished empty log from
  // one not yet computed.
  EXPECT_EQ(sr->currLogIndex, 0u);
  EXPECT_EQ(sr->currSizeIndex, 20);
  // Both pictures are checked from the first row to the last, as no word may cover any of the
  // background.
  for (const JTImage* img : {preview.get(), full.get()})
    for (int y = 0; y < img->h; y++)
      for (int x = 0; x < img->w; x++) ASSERT_EQ(JTImageRow32(img, y)[x], 0x123456u);
}

TEST(RenderFullResSizeDeathTest, DoubleOfAnOddSource) {
  ImagePtr src(photoScaledTo("coffee.png", 387, 194));
  StamperInputs in;
  in.source = src.get();
  in.words = makeWords(2, 10);
  StamperPtr sr = makeStamper(in);
  ImagePtr ok(JTImageCreate(774, 388, JTImageTypeXRGB32));
  // 387 x 194 doubles to 774 x 388. This call has to succeed in the test process itself before the
  // image one pixel wider is shown to fail.
  JTStamperRenderFullRes(sr.get(), ok.get());
  ImagePtr wide(JTImageCreate(775, 388, JTImageTypeXRGB32));
  EXPECT_DEATH(JTStamperRenderFullRes(sr.get(), wide.get()),
               checkPattern("fullResImg->w == stamper->srcImg->w*2 && "
                            "fullResImg->h == stamper->srcImg->h*2"));
}

}  // namespace
