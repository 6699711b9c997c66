/*
 * Drives the image picker through its thumbnail grid, its navigation bar and direct calls, against
 * a scratch folder rebuilt for each test. The fixture writes two real pictures, one file that has
 * only a picture's extension and one text file, then points the picker there. Taps go through the
 * harness to the presented picker, and picks and cancels come back through the recorder set as its
 * delegate. Grid entries and image paths are numbered separately, because the grid also lists
 * shortcuts and folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Foundation/Paths.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/PickRecorder.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

class ImagePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::scratchDirectory("ui-test-pictures");
    // Files left by an interrupted run would change the counts checked below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(
        writePNGFile(*Image::createFilled(40, 30, 0xFFFF0000u), (dir / "red.png").string()));
    ASSERT_TRUE(writeJPEGFile(*Image::createFilled(64, 48, 0xFF0000FFu), 0.9f,
                              (dir / "blue.jpg").string()));
    // It still counts among the three pictures, since the list goes by file name; the bad content
    // shows only when the file is read.
    std::ofstream(dir / "broken.jpg") << "not a picture";
    std::ofstream(dir / "notes.txt") << "ignored";
    picker = std::make_shared<ImagePickerController>();
    picker->setDelegate(&picks);
    picker->setDirectory(dir.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Gives a position in the grid, shortcuts and folders included. A name that is not there gives
  // the entry count, an index past the end.
  std::size_t entryIndexOf(const std::string& name) {
    const auto& entries = picker->entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (std::filesystem::path(entries[i].path).filename() == name) return i;
    return entries.size();
  }
  // Gives a position among the pictures alone, which is the numbering pickImageAtIndex takes.
  std::size_t indexOf(const std::string& name) {
    auto paths = picker->imagePaths();
    for (std::size_t i = 0; i < paths.size(); ++i)
      if (std::filesystem::path(paths[i]).filename() == name) return i;
    return paths.size();
  }

  // Declared before the picker so that it is destroyed after it: the picker is given a plain
  // pointer to it.
  test::PickRecorder picks;
  test::UIHarness ui;
  std::filesystem::path dir;
  std::shared_ptr<ImagePickerController> picker;
};

TEST_F(ImagePickerTest, TappingAThumbnailHandsOverTheFullPicture) {
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
  EXPECT_EQ(picker->imagePaths().size(), 3u);  // pictures only

  ui.rootController().presentModalViewController(picker, false);
  ui.runUntilIdle();
  std::size_t blue = entryIndexOf("blue.jpg");
  Rect cell = PictureGridView::frameOfEntry(blue);
  // The cell's frame is relative to the grid, which begins 44 points down, below the navigation
  // bar.
  ui.tap({cell.midX(), 44 + cell.midY()});
  // The photo is read off the main thread; touches wait meanwhile.
  ASSERT_TRUE(ui.runUntil([&] { return !picks.picked.empty(); }));
  EXPECT_FALSE(ui.app().isIgnoringInteractionEvents());
  EXPECT_EQ(std::filesystem::path(picks.picked[0].path).filename(), "blue.jpg");
  ASSERT_TRUE(picks.picked[0].originalImage);
  // 64 is the width SetUp gave the file, so a reduced thumbnail would not pass.
  EXPECT_EQ(picks.picked[0].originalImage->pixelWidth(), 64);

  // A pick does not close the picker by itself, so Cancel can still be tapped.
  ui.tapView(*picker->navigationBar()->rightButton());  // Cancel
  EXPECT_EQ(picks.cancelled, 1);
}

TEST_F(ImagePickerTest, FoldersAreBrowsedDownAndUp) {
  std::filesystem::create_directories(dir / "b trip");
  std::filesystem::create_directories(dir / "A day");
  std::filesystem::create_directories(dir / ".hidden");
  ASSERT_TRUE(
      writePNGFile(*Image::createFilled(8, 8, 0xFF00FF00u), (dir / "b trip/g.png").string()));
  // Set again because the folders were made after SetUp had chosen this directory.
  picker->setDirectory(dir.string());
  ui.rootController().presentModalViewController(picker, false);
  ui.runUntilIdle();

  std::vector<std::string> labels;
  for (const GridEntry& e : picker->entries())
    labels.push_back(e.kind == GridEntry::Kind::Folder ? e.label : "picture");
  // Shortcuts, then the folders by name whatever their case, hidden ones left out, then pictures.
  EXPECT_EQ(labels, (std::vector<std::string>{"Home", "Pictures", "A day", "b trip", "picture",
                                              "picture", "picture"}));

  // Entry 3 is "b trip": Home is 0, Pictures is 1 and "A day" is 2.
  Rect trip = PictureGridView::frameOfEntry(3);
  ui.tap({trip.midX(), 44 + trip.midY()});
  ui.runUntilIdle();
  EXPECT_EQ(std::filesystem::path(picker->directory()), dir / "b trip");
  ASSERT_EQ(picker->imagePaths().size(), 1u);
  EXPECT_EQ(picker->navigationBar()->topItem()->title(), "b trip");

  ui.tapView(*picker->navigationBar()->leftButton());  // Up
  EXPECT_EQ(std::filesystem::path(picker->directory()), dir);
  // A subfolder that is one of the shortcut places is not offered twice.
  picker->setDirectory(std::filesystem::path(paths::picturesDirectory()).parent_path().string());
  std::size_t pictures = 0;
  // Each comparison adds 0 or 1, so this counts the entries that lead to the pictures folder.
  for (const GridEntry& e : picker->entries()) pictures += e.path == paths::picturesDirectory();
  EXPECT_EQ(pictures, 1u);
  // The next picker opens where this one was left.
  EXPECT_EQ(ImagePickerController().directory(), picker->directory());

  // The root has no parent, so the call reports false and the Up button is disabled.
  picker->setDirectory("/");
  EXPECT_FALSE(picker->openParentDirectory());
  EXPECT_FALSE(picker->navigationBar()->topItem()->leftBarButtonItem()->isEnabled());
}

TEST_F(ImagePickerTest, AnUnreadablePictureIsExplainedAndNotHandedOver) {
  ui.rootController().presentModalViewController(picker, false);
  // Unlike a tap on the grid, this call has its result and its alert ready on return, without
  // running the loop.
  EXPECT_FALSE(picker->pickImageAtIndex(indexOf("broken.jpg")));
  EXPECT_TRUE(picks.picked.empty());
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
  EXPECT_FALSE(AlertView::visibleAlerts()[0]->message().empty());
  AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, false);
  // An index beyond the three pictures is refused with the same false.
  EXPECT_FALSE(picker->pickImageAtIndex(99));
}

}  // namespace
}  // namespace vx
