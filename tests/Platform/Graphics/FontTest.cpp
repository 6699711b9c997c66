/*
 * Checks fonts by their numbers and by the ink they leave. Text is drawn in white on a gray bitmap
 * that starts black, and the box around the non-zero pixels is compared with what the font's
 * metrics foretell. Further tests cover how metrics scale with the point size, which face stands
 * in for a missing one and what is then reported. The font registry is shared by the process, so a
 * name registered in one test stays registered.
 */
#include "Platform/Graphics/Font.h"

#include <gtest/gtest.h>

#include <string>

#include "Platform/Graphics/BitmapContext.h"
#include "Platform/Graphics/TextDrawing.h"

namespace {

using vx::Font;

// Ink bounds of a gray bitmap (pixels above 0); empty when there is none.
struct InkBox {
  // The start values lie beyond any pixel, so the first ink pixel replaces all four. maxX stays -1
  // when none is found, which is what empty() tests.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  bool empty() const { return maxX < 0; }
};

// Flushes before reading, then steps by bytesPerRow(), since a row may be longer than its width.
// All four bounds are inclusive.
InkBox inkBox(vx::BitmapContext& ctx) {
  ctx.flush();
  InkBox box;
  const std::uint8_t* px = ctx.pixels();
  for (int y = 0; y < ctx.height(); ++y) {
    for (int x = 0; x < ctx.width(); ++x) {
      if (px[y * ctx.bytesPerRow() + x] == 0) continue;
      box.minX = std::min(box.minX, x);
      box.maxX = std::max(box.maxX, x);
      box.minY = std::min(box.minY, y);
      box.maxY = std::max(box.maxY, y);
    }
  }
  return box;
}

// Each call draws on a new bitmap, so the box holds this text alone.
InkBox drawnInk(const std::string& text, const Font& font, vx::Point at, int w, int h) {
  auto ctx = vx::BitmapContext::create(w, h, vx::BitmapLayout::Gray8);
  ctx->setFillColor(vx::Color::white());
  vx::drawTextAtPoint(*ctx, text, at, font);
  return inkBox(*ctx);
}

TEST(Font, InterfaceFontsComeFromTheManifest) {
  Font regular = Font::systemFontOfSize(17);
  Font bold = Font::boldSystemFontOfSize(17);
  for (const Font* f : {&regular, &bold}) {
    EXPECT_FALSE(f->isFallback()) << f->name();
    EXPECT_EQ(f->familyName(), "Inter");
    EXPECT_FLOAT_EQ(f->pointSize(), 17);
  }
  // Bold draws wider strokes: the same word takes more room.
  EXPECT_GT(bold.sizeWithText("Share").w, regular.sizeWithText("Share").w);
  EXPECT_EQ(Font().name(), vx::kSystemFontName);
}

TEST(Font, MetricsAndSizesGrowInProportionToThePointSize) {
  Font small = Font::fontWithName("Anton", 32);
  // From 32 to 96 points is a factor of 3, which the metrics and widths below must follow within 1
  // percent.
  Font large = small.fontWithSize(96);
  ASSERT_FALSE(small.isFallback());
  EXPECT_GT(small.ascender(), 0);
  EXPECT_GT(small.descender(), 0);
  EXPECT_GE(small.lineHeight(), small.ascender() + small.descender());
  EXPECT_NEAR(large.ascender(), 3 * small.ascender(), 0.01 * large.ascender());
  EXPECT_NEAR(large.descender(), 3 * small.descender(), 0.01 * large.descender());
  vx::Size s = small.sizeWithText("Thousand"), l = large.sizeWithText("Thousand");
  EXPECT_GT(s.w, 0);
  EXPECT_NEAR(l.w, 3 * s.w, 0.01 * l.w);
  // The height is that of the line box, whatever letters the text has.
  EXPECT_FLOAT_EQ(s.h, small.lineHeight());
  EXPECT_FLOAT_EQ(small.sizeWithText("").w, 0);
}

TEST(Font, TextIsPlacedByTheTopOfItsLineBox) {
  // "H" sits on the baseline, ascender() below the point given; its cap top is below the point.
  Font font = Font::fontWithName("Anton", 40);
  const vx::Point at = {20, 15};
  InkBox ink = drawnInk("H", font, at, 200, 120);
  ASSERT_FALSE(ink.empty());
  float baseline = at.y + font.ascender();
  // maxY is the last row with ink, so its lower edge lies at maxY + 1.
  EXPECT_NEAR(ink.maxY + 1, baseline, 1.0f);
  EXPECT_GT(ink.minY, at.y);
  EXPECT_GE(ink.minX, at.x - 1);
  EXPECT_LT(ink.maxX, at.x + font.sizeWithText("H").w + 1);

  // Moving the point moves the ink by the same amount, also to negative coordinates.
  InkBox moved = drawnInk("H", font, {at.x - 30, at.y - 10}, 200, 120);
  // The point moves from (20, 15) to (-10, 5). The left edge of the ink is not compared because it
  // can fall outside the bitmap, where nothing is recorded.
  EXPECT_EQ(moved.minY, ink.minY - 10);
  EXPECT_EQ(moved.maxY, ink.maxY - 10);
  EXPECT_EQ(moved.maxX, ink.maxX - 30);
}

TEST(Font, InkIsTheFillColour) {
  Font font = Font::fontWithName("Anton", 80);
  auto ctx = vx::BitmapContext::create(120, 120, vx::BitmapLayout::Gray8);
  ctx->setFillColor(vx::Color::white());
  vx::drawTextAtPoint(*ctx, "I", {10, 0}, font);
  InkBox ink = inkBox(*ctx);
  ASSERT_FALSE(ink.empty());
  // The middle of a thick vertical stem is fully covered.
  int cx = (ink.minX + ink.maxX) / 2, cy = (ink.minY + ink.maxY) / 2;
  // Full coverage must give the fill colour itself, 255, with no loss from blending.
  EXPECT_EQ(ctx->pixels()[cy * ctx->bytesPerRow() + cx], 255);
}

TEST(Font, MissingFileFallsBackWithOneWarning) {
  vx::FontRegistry& registry = vx::FontRegistry::shared();
  // The name is known to the registry but its file does not exist, unlike the name used further
  // down that the registry does not know at all.
  registry.setFontFile("Nowhere Sans", "/nonexistent/NowhereSans.ttf");
  Font reference = Font::fontWithName(vx::kFallbackFontName, 32);
  ASSERT_FALSE(reference.isFallback());

  testing::internal::CaptureStderr();
  Font first = Font::fontWithName("Nowhere Sans", 32);
  // The same missing name at another size must not warn again: three requests with two distinct
  // names give two lines.
  Font second = Font::fontWithName("Nowhere Sans", 48);
  Font unknown = Font::fontWithName("Not In The Manifest", 32);
  std::string err = testing::internal::GetCapturedStderr();

  for (const Font* f : {&first, &second, &unknown}) {
    EXPECT_TRUE(f->isFallback()) << f->name();
    EXPECT_EQ(f->familyName(), reference.familyName());
  }
  // The font keeps the name that was asked for; only the family tells which face is really in use.
  EXPECT_EQ(first.name(), "Nowhere Sans");
  // One line per missing name, naming it and the file.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  EXPECT_NE(err.find("\"Nowhere Sans\" (/nonexistent/NowhereSans.ttf)"), std::string::npos) << err;
  EXPECT_NE(err.find("\"Not In The Manifest\""), std::string::npos) << err;

  // Rendering goes on in the stand-in face.
  EXPECT_FALSE(drawnInk("Hello", first, {5, 5}, 200, 60).empty());
  EXPECT_FLOAT_EQ(first.sizeWithText("Hello").w, reference.sizeWithText("Hello").w);
}

// The answer is about this face alone: a character that some other installed font could supply
// still counts as missing.
TEST(Font, GlyphCoverageIsTheFacesOwn) {
  Font font = Font::fontWithName("Anton", 32);
  EXPECT_TRUE(font.hasGlyph(U'A'));
  EXPECT_TRUE(font.hasGlyph(U'!'));
  EXPECT_FALSE(font.hasGlyph(U'\u4e2d'));  // a Han character no Latin display face carries
}

}  // namespace
