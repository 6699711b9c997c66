// The share screen and the original image screen as the main screen presents them, written as
// PNG files when VERBALUX_SCREENSHOTS names a folder; always rendered and checked for the
// black bar and the row texts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Foundation/ScratchHome.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/UITestSupport.h"
#include "ShareController/OriginalImageController.h"
#include "ShareController/ShareController.h"

namespace {

void save(const vx::ImageRef& shot, const std::string& name) {
  const char* dir = std::getenv("VERBALUX_SCREENSHOTS");
  if (!dir || !*dir || !shot) return;
  const std::string path = std::string(dir) + "/" + name + "@2x.png";
  std::string error;
  EXPECT_TRUE(vx::writePNGFile(*shot, path, &error)) << path << ": " << error;
}

// Every channel has to be below 80: 0x4F4F4F (79 each) is dark, 0x505050 is not, and neither is a
// strong single colour such as 0xFF0000.
bool isDark(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) < 80 && ((rgb >> 8) & 0xFF) < 80 && (rgb & 0xFF) < 80;
}

TEST(ShareScreenshots, ShareAndOriginalImageScreens) {
  auto share = std::make_shared<vx::ShareController>();
  share->setTitle("Share");
  auto nav = std::make_shared<vx::NavigationController>(share);
  nav->navigationBar()->setBarStyle(vx::BarStyle::Black);
  share->navigationItem().setRightBarButtonItem(
      std::make_shared<vx::BarButtonItem>(vx::BarButtonSystemItem::Done, nullptr));
  vx::test::UIHarness ui(nav);
  ui.runUntilIdle();

  vx::ImageRef shot = ui.renderScreen();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(isDark(vx::test::rgbAt(*shot, {4, 30}))) << "the black bar";
  vx::TableViewCell* save0 = share->tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_NE(save0, nullptr);
  EXPECT_EQ(save0->textLabel()->text(), "Save to Photo Library");
  save(shot, "share");

  // The row is picked through the table delegate method, not by a tap, so this covers what section
  // 2, row 0 opens but not the touch handling.
  share->didSelectRowAtIndexPath(share->tableView(), {2, 0});
  ui.advance(0.4);
  ui.runUntilIdle();
  // The cast gives null for any other kind of controller, so the assertion below also proves which
  // screen was pushed.
  auto* original = dynamic_cast<vx::OriginalImageController*>(nav->topViewController());
  ASSERT_NE(original, nullptr);
  vx::ImageRef second = ui.renderScreen();
  ASSERT_TRUE(second);
  ASSERT_NE(original->tableView()->cellForRowAtIndexPath({0, 1}), nullptr);
  EXPECT_EQ(original->tableView()->cellForRowAtIndexPath({0, 1})->textLabel()->text(),
            "Save Cropped Original Image");
  save(second, "original_image");
}

}  // namespace
