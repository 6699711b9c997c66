// The catalogue against the installed fonts: every system font name must be drawn in a face of
// its own, with every character the default word sets use.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Classes/FontPicker/FontPickerController.h"
#include "Platform/Graphics/BitmapContext.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/TextDrawing.h"

namespace {

using vx::FontPickerController;

// Letters of both cases, "!" ("MARRY", "ME!") and "'" ("I'm", "we're").
const std::string kWordSetCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!'";

// Draws the text in white on a small gray bitmap and looks for a byte that is not zero, which
// relies on a new context starting at zero. Rows are stepped by bytesPerRow because a row may be
// longer than its visible width.
bool drawsInk(const vx::Font& font, const std::string& text) {
  auto ctx = vx::BitmapContext::create(96, 96, vx::BitmapLayout::Gray8);
  ctx->setFillColor(vx::Color::white());
  vx::drawTextAtPoint(*ctx, text, {24, 8}, font);
  // Drawing has to be finished before the pixels are read.
  ctx->flush();
  for (int y = 0; y < ctx->height(); ++y) {
    for (int x = 0; x < ctx->width(); ++x) {
      if (ctx->pixels()[y * ctx->bytesPerRow() + x] != 0) return true;
    }
  }
  return false;
}

TEST(CatalogueFonts, EveryFontLoadsFromItsFileAndDrawsEveryWordSetCharacter) {
  std::set<std::string> files;
  for (int id : FontPickerController::availableFontIds()) {
    std::string name = FontPickerController::fontIdToSystemFontName(id);
    SCOPED_TRACE(name);
    std::string path = vx::FontRegistry::shared().pathForName(name);
    ASSERT_FALSE(path.empty()) << "not in the font manifest";
    // insert reports false in second when the path is already in the set, that is, when an earlier
    // name uses the same file.
    EXPECT_TRUE(files.insert(path).second) << path << " serves two names";
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " missing: run scripts/deps/fonts.sh";
    vx::Font font = vx::Font::fontWithName(name, 32);
    // A substitute font would also draw ink, so the character checks below would prove nothing
    // about this one.
    ASSERT_FALSE(font.isFallback());
    for (char c : kWordSetCharacters) {
      // Both checks are needed: a glyph can exist and be blank, and ink alone could come from a
      // missing-character box.
      EXPECT_TRUE(font.hasGlyph(static_cast<char32_t>(c))) << c;
      EXPECT_TRUE(drawsInk(font, std::string(1, c))) << c;
    }
  }
}

TEST(CatalogueFonts, UnknownIdsDrawInTheFallbackFont) {
  // Id 0 is unknown and maps to the fallback font's own name. The font is then found by the name
  // asked for, so it does not count as a substitute.
  vx::Font font = vx::Font::fontWithName(FontPickerController::fontIdToSystemFontName(0), 32);
  EXPECT_EQ(font.name(), vx::kFallbackFontName);
  EXPECT_FALSE(font.isFallback());
}

}  // namespace
