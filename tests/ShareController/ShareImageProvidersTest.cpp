// The share screen's blocks made from a render pipeline: each gives what the pipeline gives,
// with the render marked as in flight while it runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "Classes/Main/RenderPipeline.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/ScratchHome.h"
#include "ShareController/ShareImageProviders.h"

namespace {

// Fills a picture with varied content: red grows to the right, green downwards, and blue switches
// between 30 and 210 in diagonal bands 30 pixels wide. At the right edge of a 900 pixel row red is
// 899 * 255 / 900 = 254, so no channel spills into its neighbour.
vx::ImageRef makePhoto(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[static_cast<size_t>(y) * w + x] =
          0xFF000000u | (x * 255 / w) << 16 | (y * 255 / h) << 8 | (((x + y) / 30 % 2) ? 210 : 30);
  return vx::Image::createWithPixels(w, h, vx::PixelFormat::XRGB32, px.data(), w * 4);
}

// Gives each word a solid block in place of glyphs, 12 pixels per character with 2 to spare on
// each side: "share" is 60 wide in an image of 64. The second argument is ignored, so no font is
// needed.
JTImage* blockWordImage(const std::string& word, const std::string&) {
  const int inkW = 12 * static_cast<int>(word.size());
  JTImage* img = JTImageCreate(inkW + 4, 24, JTImageTypeValue8);
  for (int y = 2; y < 22; ++y) std::memset(JTImageRow8(img, y) + 2, 255, inkW);
  return img;
}

bool samePixels(const vx::Image& a, const vx::Image& b) {
  // Comparing sizes first keeps the loops within both images.
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

TEST(ShareImageProvidersTest, EachBlockIsThePipelinesProviderMarkedInFlight) {
  std::atomic<bool> isRendering{false};
  std::vector<bool> flagSeen;
  vx::RenderPipeline::Sources s;
  s.cropRectForImageWidth = [&](float) {
    // The pipeline calls this in the middle of its work, so it records whether the flag was set at
    // that moment.
    flagSeen.push_back(isRendering);
    return vx::Rect{100, 50, 600, 400};
  };
  s.pixelBudget = [] { return 200000; };
  s.wordSet = [] { return std::vector<std::string>{"share", "me"}; };
  s.resetWordSetToDefault = [] {};
  s.systemFontName = [](int) { return std::string("f"); };
  s.createWordImage = blockWordImage;
  // A constant time, so two renders cannot differ because of the clock.
  s.clock = [] { return 600000000.0; };
  s.originalImagePath = [] { return vx::paths::join(vx::paths::cachesDirectory(), "org.jpg"); };
  s.defaultImagePath = [] { return std::string(VX_RESOURCES_DIR) + "/defimage.jpg"; };
  vx::RenderPipeline pipeline(s);
  vx::VerbaluxPreset preset;
  vx::RenderPipeline::Request request;
  // Only the address is passed, so preset has to stay alive while the request is in use.
  request.preset = &preset;
  request.recreateWords = true;
  request.newOriginalImage = makePhoto(900, 600);
  request.installNewOriginalImage = [](const vx::ImageRef&) {};
  request.finish = [](bool) {};
  // Run directly and before the blocks are used, so that a photo and a preview exist for them.
  pipeline.runWorker(request);

  vx::ShareImageProviders blocks = vx::shareImageProviders(pipeline, isRendering);
  // The worker run above was not started through a block, so flags recorded during it say nothing
  // about them.
  flagSeen.clear();
  vx::ImageRef result = blocks.resultImageBlock();
  EXPECT_FALSE(isRendering) << "cleared when the block returns";
  ASSERT_TRUE(result);
  // The result is rendered at twice the preview's width and height.
  EXPECT_EQ(result->pixelWidth(), 2 * pipeline.previewImage()->w);
  EXPECT_EQ(result->pixelHeight(), 2 * pipeline.previewImage()->h);
  vx::ImageRef direct = pipeline.resultImage();
  ASSERT_TRUE(direct);
  EXPECT_TRUE(samePixels(*result, *direct)) << "the same picture the render tool writes";

  EXPECT_EQ(blocks.originalImageBlock(), pipeline.originalImage());
  vx::ImageRef cropped = blocks.croppedOriginalImageBlock();
  ASSERT_TRUE(cropped);
  // Without this an empty list would let the loop below pass without checking anything.
  EXPECT_FALSE(flagSeen.empty());
  for (bool seen : flagSeen) EXPECT_TRUE(seen) << "set while the provider runs";
  EXPECT_FALSE(isRendering);

  vx::ShareController share;
  vx::setShareImageProviders(share, blocks);
  // Shows that setShareImageProviders fills all three blocks of the screen; none of them is run
  // here.
  EXPECT_TRUE(share.resultImageBlock() && share.originalImageBlock() &&
              share.croppedOriginalImageBlock());
}

}  // namespace
