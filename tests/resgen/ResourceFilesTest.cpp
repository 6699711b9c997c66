// The resources the build draws into its Resources folder: each image at scales 1 to 4, each
// larger scale exactly that many times the 1x pixels, and the application icon at every
// hicolor size as a square with clear corners around an opaque tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Graphics/ImageCodecs.h"

namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(VX_BUILD_DIR) / "Resources";

vx::ImageRef load(const fs::path& file) {
  vx::ImageLoadResult r = vx::loadImageFile(file.string());
  EXPECT_TRUE(r) << file << ": " << r.error;
  return r.image;
}

// Names of the 1x images: files without a scale suffix.
std::vector<std::string> baseNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(kResources)) {
    const std::string file = e.path().filename().string();
    if (e.path().extension() == ".png" && file.find('@') == std::string::npos)
      names.push_back(e.path().stem().string());
  }
  return names;
}

TEST(ResourceFiles, EveryImageHasEveryScaleAtExactlyThatManyPixels) {
  const std::vector<std::string> names = baseNames();
  ASSERT_GT(names.size(), 40u) << "resources missing in " << kResources;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const vx::ImageRef one = load(kResources / (name + ".png"));
    ASSERT_TRUE(one);
    for (int scale : {2, 3, 4}) {
      const vx::ImageRef img = load(kResources / (name + "@" + std::to_string(scale) + "x.png"));
      ASSERT_TRUE(img) << scale;
      EXPECT_EQ(img->pixelWidth(), one->pixelWidth() * scale);
      EXPECT_EQ(img->pixelHeight(), one->pixelHeight() * scale);
    }
  }
}

TEST(ResourceFiles, TheApplicationIconComesInEveryHicolorSize) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    const std::string n = std::to_string(size);
    const vx::ImageRef icon =
        load(kResources / "icons/hicolor" / (n + "x" + n) / "apps/verbalux.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixelWidth(), size);
    EXPECT_EQ(icon->pixelHeight(), size);
    // Rounded tile: the corners stay clear, the middle is opaque and not one flat colour.
    EXPECT_EQ(icon->pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(icon->pixel(size - 1, size - 1) >> 24, 0u);
    EXPECT_EQ(icon->pixel(size / 2, size / 2) >> 24, 0xFFu);
    std::vector<std::uint32_t> colours;
    for (int y = size / 4; y < size * 3 / 4; y++) {
      const std::uint32_t c = icon->pixel(size / 2, y);
      if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    }
    EXPECT_GE(colours.size(), 3u) << "the words of the picture are missing";
  }
}

}  // namespace
