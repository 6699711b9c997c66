// The list and the editor as a user sees them, written as PNG files when VERBALUX_SCREENSHOTS
// names a folder; without it they are still rendered and checked for the pixels they must have.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Graphics/ImageCodecs.h"
#include "WordScreensFixture.h"

namespace vx::testing {
namespace {

void save(const ImageRef& shot, const std::string& name) {
  const char* dir = std::getenv("VERBALUX_SCREENSHOTS");
  if (!dir || !*dir || !shot) return;
  std::string path = std::string(dir) + "/" + name + "@2x.png";
  std::string error;
  EXPECT_TRUE(writePNGFile(*shot, path, &error)) << path << ": " << error;
}

bool dark(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) < 0x50 && ((rgb >> 8) & 0xFF) < 0x50 && (rgb & 0xFF) < 0x50;
}

using WordScreenshots = WordScreensTest;

TEST_F(WordScreenshots, ListAndEditor) {
  open();
  ImageRef shot = ui->renderScreen();
  ASSERT_TRUE(shot);
  save(shot, "word_sets");
  EXPECT_TRUE(dark(test::rgbAt(*shot, {100, 20})));  // the black bar
  Rect row = table().convertRectTo(table().rectForRowAtIndexPath({1, 0}), nullptr);
  EXPECT_EQ(test::rgbAt(*shot, {row.maxX() - 20, row.midY()}), 0xFFFFFFu);  // a white row
  // The header's white label on the patterned background.
  Rect header = table().convertRectTo(table().rectForHeaderInSection(1), nullptr);
  bool light = false;
  for (float x = 18; x < 120; x += 0.5f)
    light = light || test::rgbAt(*shot, {x, header.y + 17}) > 0xE0E0E0u;
  EXPECT_TRUE(light);

  tapEdit();
  save(ui->renderScreen(), "word_sets_editing");

  tapRow(table(), {1, 0});
  tap(field(2));
  type("s");
  EXPECT_EQ(field(2)->text(), "valentines");
  shot = ui->renderScreen();
  save(shot, "word_set_editor");
  EXPECT_TRUE(dark(test::rgbAt(*shot, {100, 20})));
  // Each row: the delete control at the left, the dice button at the right.
  Rect first = editorTable().convertRectTo(editorTable().rectForRowAtIndexPath({0, 0}), nullptr);
  EXPECT_GT((test::rgbAt(*shot, {first.x + 16, first.midY()}) >> 16) & 0xFF, 0xA0u);
  EXPECT_NE(editorTable().cellForRowAtIndexPath({0, 0})->accessoryView(), nullptr);
}

}  // namespace
}  // namespace vx::testing
