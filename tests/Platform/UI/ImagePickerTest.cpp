#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

struct Picks : ImagePickerControllerDelegate {
  std::vector<PickedMediaInfo> picked;
  int cancelled = 0;
  void didFinishPickingMediaWithInfo(ImagePickerController*, const PickedMediaInfo& info) override {
    picked.push_back(info);
  }
  void imagePickerControllerDidCancel(ImagePickerController*) override { ++cancelled; }
};

class ImagePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::scratchDirectory("ui-test-pictures");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(
        writePNGFile(*Image::createFilled(40, 30, 0xFFFF0000u), (dir / "red.png").string()));
    ASSERT_TRUE(writeJPEGFile(*Image::createFilled(64, 48, 0xFF0000FFu), 0.9f,
                              (dir / "blue.jpg").string()));
    std::ofstream(dir / "broken.jpg") << "not a picture";
    std::ofstream(dir / "notes.txt") << "ignored";
    picker = std::make_shared<ImagePickerController>();
    picker->setDelegate(&picks);
    picker->setDirectory(dir.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::size_t indexOf(const std::string& name) {
    auto paths = picker->imagePaths();
    for (std::size_t i = 0; i < paths.size(); ++i)
      if (std::filesystem::path(paths[i]).filename() == name) return i;
    return paths.size();
  }

  Picks picks;
  test::UIHarness ui;
  std::filesystem::path dir;
  std::shared_ptr<ImagePickerController> picker;
};

TEST_F(ImagePickerTest, TappingAThumbnailHandsOverTheFullPicture) {
  EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
  picker->setSourceType(ImagePickerSourceType::Camera);
  EXPECT_EQ(picker->sourceType(), ImagePickerSourceType::PhotoLibrary);
  EXPECT_EQ(picker->imagePaths().size(), 3u);  // pictures only

  ui.rootController().presentModalViewController(picker, false);
  ui.runUntilIdle();
  std::size_t blue = indexOf("blue.jpg");
  Point cell{
      ImagePickerController::kThumbnailGap + ImagePickerController::kThumbnailSide * 0.5f,
      44 + ImagePickerController::kThumbnailGap + ImagePickerController::kThumbnailSide * 0.5f};
  cell.x +=
      float(blue) * (ImagePickerController::kThumbnailSide + ImagePickerController::kThumbnailGap);
  ui.tap(cell);
  ASSERT_EQ(picks.picked.size(), 1u);
  EXPECT_EQ(std::filesystem::path(picks.picked[0].path).filename(), "blue.jpg");
  ASSERT_TRUE(picks.picked[0].originalImage);
  EXPECT_EQ(picks.picked[0].originalImage->pixelWidth(), 64);

  ui.tapView(*picker->navigationBar()->rightButton());  // Cancel
  EXPECT_EQ(picks.cancelled, 1);
}

TEST_F(ImagePickerTest, AnUnreadablePictureIsExplainedAndNotHandedOver) {
  ui.rootController().presentModalViewController(picker, false);
  EXPECT_FALSE(picker->pickImageAtIndex(indexOf("broken.jpg")));
  EXPECT_TRUE(picks.picked.empty());
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
  EXPECT_FALSE(AlertView::visibleAlerts()[0]->message().empty());
  AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, false);
  EXPECT_FALSE(picker->pickImageAtIndex(99));
}

}  // namespace
}  // namespace vx
