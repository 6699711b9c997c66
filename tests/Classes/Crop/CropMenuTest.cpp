/*
 * Presses the buttons of the crop menu and follows two results: which button is selected and which
 * crop mode the press stands for. The menu keeps the selection itself, but takes the current mode
 * as an argument and returns the next one, so the fixture holds the mode as the main screen would.
 * Each press therefore depends on the presses before it.
 */
#include <gtest/gtest.h>

#include "Classes/Crop/CropFrame.h"
#include "Classes/Crop/CropMenu.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

class CropMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu = std::make_shared<CropMenu>();
    // The main screen's own handler on the same buttons, as it sets the frame's mode.
    for (const auto& b : buttons())
      b->addAction(ControlEvent::TouchUpInside, [this](Control* sender, const Event*) {
        // The old mode is passed in because a second press on the same button depends on it.
        mode = menu->cropModeForButton(sender, mode);
      });
    menu->show();
    ui.advance(0.4);
  }
  // The order is the index used by the tables below: free, 1:1, 4:3, 16:9.
  std::vector<std::shared_ptr<JtButton>> buttons() const {
    return {menu->bCropFree(), menu->bCrop11(), menu->bCrop43(), menu->bCrop169()};
  }
  std::vector<bool> selection() const {
    std::vector<bool> s;
    for (const auto& b : buttons()) s.push_back(b->isSelected());
    return s;
  }

  // Declared before the menu, so it is destroyed after it.
  test::UIHarness ui{2};
  std::shared_ptr<CropMenu> menu;
  int mode = CropFrame::kCropModeFree;
};

TEST_F(CropMenuTest, BuildsTheFourModeButtonsWithFreeSelected) {
  EXPECT_EQ(menu->frame(), (Rect{0, 350, 320, 130}));
  const Rect frames[] = {{7, 52, 71, 72}, {85, 52, 71, 72}, {163, 52, 71, 72}, {241, 52, 71, 72}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(buttons()[i]->frame(), frames[i]) << i;
    EXPECT_EQ(buttons()[i]->superview(), menu.get()) << i;
    EXPECT_TRUE(buttons()[i]->iconView()->image()) << i;
  }
  EXPECT_EQ(selection(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(menu->selectedButton(), menu->bCropFree().get());
}

TEST_F(CropMenuTest, PressesSelectTheButtonAndGiveTheMode) {
  struct Step {
    int button;
    int mode;
    std::vector<bool> selection;
  };
  // clang-format off
  const Step steps[] = {
      {2, CropFrame::kCropMode4x3,  {false, false, true, false}},
      {2, CropFrame::kCropMode3x4,  {false, false, true, false}},
      {2, CropFrame::kCropMode4x3,  {false, false, true, false}},
      {3, CropFrame::kCropMode16x9, {false, false, false, true}},
      {3, CropFrame::kCropMode9x16, {false, false, false, true}},
      {2, CropFrame::kCropMode4x3,  {false, false, true, false}},
      {1, CropFrame::kCropMode1x1,  {false, true, false, false}},
      {1, CropFrame::kCropMode1x1,  {false, true, false, false}},
      {0, CropFrame::kCropModeFree, {true, false, false, false}},
  };
  // clang-format on
  int n = 0;
  // The steps form one sequence and cannot be reordered. A press on 4:3 while it is active turns
  // it to 3:4 and the next turns it back, but coming from another button it starts at 4:3 again.
  // 1:1 has no turned form and stays.
  for (const Step& s : steps) {
    ui.tapView(*buttons()[s.button]);
    EXPECT_EQ(mode, s.mode) << "step " << n;
    EXPECT_EQ(selection(), s.selection) << "step " << n;
    ++n;
  }
  EXPECT_FLOAT_EQ(CropFrame::ascpectRatioForCropMode(CropFrame::kCropMode3x4), 0.75f);
}

TEST_F(CropMenuTest, ANewPhotoSelectsFreeWhateverWasSelected) {
  for (const auto& b : buttons()) {
    // Selects every button in turn, free included, before going back to free.
    menu->selectButton(b.get());
    menu->selectButton(menu->bCropFree().get());
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false, false}));
  }
  // The close button stands for no mode and gives -1, even with a valid current mode.
  EXPECT_EQ(menu->cropModeForButton(menu->bClose().get(), 2), -1);
}

}  // namespace
}  // namespace vx
