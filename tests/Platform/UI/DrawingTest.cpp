/*
 * Draws into small canvases and reads single pixels back to check stretching, masks, alpha,
 * orientation and label shadows, and checks where image views place an image and which file a name
 * resolves to. Source images give different pixels or variants different colours, so a colour
 * found in the result tells which part of the source, or which file, it came from. The lookup
 * tests work on a scratch resource directory and need a harness alive, since it supplies the
 * screen scale.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// A 3 x 3 image: the nine pixels are the nine colours below, row by row.
ImageRef nineColours(float scale = 1) {
  static const std::uint32_t px[9] = {
      0xFFFF0000, 0xFF00FF00, 0xFF0000FF,  //
      0xFFFFFF00, 0xFFFFFFFF, 0xFF00FFFF,  //
      0xFFFF00FF, 0xFF808080, 0xFF000000,
  };
  // 12 is the length of a row in bytes: 3 pixels of 4 bytes.
  return Image::createWithPixels(3, 3, PixelFormat::ARGB32, px, 12, scale);
}

// Cuts off the alpha byte, so comparisons through this helper look at colour only.
std::uint32_t at(const Image& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

TEST(PainterTest, StretchingKeepsTheFixedPartsAtTheirSize) {
  ImageRef src = nineColours();
  Painter p(30, 30, 1);
  // The stretch area is given as fractions of the image. With a size of zero at 0.5 it falls on
  // pixel 1 of 3, leaving one fixed pixel on each side. In the 30-pixel result the middle spans 1
  // to 28, so (1, 1) and (28, 28) are already white and (29, 29) is the black corner.
  p.drawImageStretched(*src, {0, 0, 30, 30}, {0.5f, 0.5f, 0, 0});  // only the middle pixel
  ImageRef out = p.image();
  // clang-format off
  struct Case {
    int x, y;
    std::uint32_t rgb;
  } cases[] = {
      {0, 0, 0xFF0000},
      {15, 0, 0x00FF00},
      {29, 0, 0x0000FF},
      {0, 15, 0xFFFF00},
      {15, 15, 0xFFFFFF},
      {29, 15, 0x00FFFF},
      {0, 29, 0xFF00FF},
      {15, 29, 0x808080},
      {29, 29, 0x000000},
      {1, 1, 0xFFFFFF},
      {28, 28, 0xFFFFFF},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(at(*out, c.x, c.y), c.rgb) << c.x << "," << c.y;

  // Caps in points of a scale-2 image: one pixel is half a point, drawn at one pixel here.
  Painter q(20, 20, 2);
  // The canvas is 20 / 2 = 10 points wide, so the image fills it. A cap of 0.5 points is one
  // source pixel and one canvas pixel, which puts the corners at 0 and 19 and the stretched centre
  // from 1 to 18.
  q.drawImageWithCapInsets(*nineColours(2), {0, 0, 10, 10}, {0.5f, 0.5f, 0.5f, 0.5f});
  ImageRef out2 = q.image();
  EXPECT_EQ(at(*out2, 0, 0), 0xFF0000u);
  EXPECT_EQ(at(*out2, 1, 1), 0xFFFFFFu);
  EXPECT_EQ(at(*out2, 19, 19), 0x000000u);
  EXPECT_EQ(at(*out2, 10, 19), 0x808080u);
}

TEST(PainterTest, MaskFillAlphaAndSaveRestore) {
  // A mask whose left half is opaque.
  std::uint32_t px[4] = {0xFF000000, 0x00000000, 0xFF000000, 0x00000000};
  ImageRef mask = Image::createWithPixels(2, 2, PixelFormat::ARGB32, px, 8);
  Painter p(4, 2, 1);
  // The mask supplies only coverage and the colour comes from the fill: its black pixels come out
  // blue. Two mask columns over four pixels make columns 0 and 1 opaque, 2 and 3 clear; the
  // samples are taken at the outer ends, away from the boundary.
  p.fillImageMask(*mask, {0, 0, 4, 2}, Color::rgb(0, 0, 1));
  ImageRef out = p.image();
  EXPECT_EQ(out->pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(out->pixel(3, 1) >> 24, 0u);

  Painter a(2, 1, 1);
  a.save();
  a.multiplyAlpha(0.5f);
  EXPECT_FLOAT_EQ(a.alpha(), 0.5f);
  a.fillRect({0, 0, 1, 1}, Color::white());
  // Must bring alpha back to 1, or the second white pixel would come out half transparent too.
  a.restore();
  EXPECT_FLOAT_EQ(a.alpha(), 1);
  a.fillRect({1, 0, 1, 1}, Color::white());
  ImageRef o = a.image();
  // Half of 255 is 127.5, so rounding either way is accepted.
  EXPECT_NEAR(int(o->pixel(0, 0) >> 24), 128, 1);
  EXPECT_EQ(o->pixel(1, 0), 0xFFFFFFFFu);
}

// The image is 20 x 10 points in a view of 100 x 100. Fit uses the smaller ratio, 5, for 100 x 50
// with 25 above; fill uses the larger, 10, for 200 x 100 starting at (100 - 200) / 2 = -50. The
// other modes keep the size and only move it, so the bottom one starts at 100 - 10 = 90.
TEST(ImageViewTest, ContentModesPlaceTheImage) {
  auto img = Image::createFilled(40, 20, 0xFFFF0000u, 2);  // 20 x 10 points
  ImageView v(Rect{0, 0, 100, 100});
  v.setImage(img);
  // clang-format off
  struct Case {
    ContentMode mode;
    Rect rect;
  } cases[] = {
      {ContentMode::ScaleToFill, {0, 0, 100, 100}},
      {ContentMode::ScaleAspectFit, {0, 25, 100, 50}},
      {ContentMode::ScaleAspectFill, {-50, 0, 200, 100}},
      {ContentMode::Center, {40, 45, 20, 10}},
      {ContentMode::Bottom, {40, 90, 20, 10}},
      {ContentMode::TopRight, {80, 0, 20, 10}},
  };
  // clang-format on
  for (const Case& c : cases) {
    v.setContentMode(c.mode);
    EXPECT_EQ(v.imageRect(), c.rect) << int(c.mode);
  }
  // Built from an image alone, the view takes its size in points, 20 x 10, and not its 40 x 20
  // pixels.
  ImageView sized(img);
  EXPECT_EQ(sized.frame(), (Rect{0, 0, 20, 10}));
  EXPECT_FALSE(sized.isUserInteractionEnabled());
}

class ImageNamedTest : public ::testing::Test {
 protected:
  // The two "dot" files differ in colour, "one" exists only at 1x and "two" only at 2x, which
  // covers both an exact match and falling back to the other scale.
  void SetUp() override {
    dir = test::scratchDirectory("ui-test-images");
    std::filesystem::create_directories(dir);
    write("dot.png", Image::createFilled(2, 2, 0xFFFF0000u));
    write("dot@2x.png", Image::createFilled(4, 4, 0xFF0000FFu));
    write("one.png", Image::createFilled(3, 3, 0xFF00FF00u));
    write("two@2x.png", Image::createFilled(6, 6, 0xFF00FF00u));
    Bundle::main().setResourceDirectoryOverride(dir.string());
    // Cleared after the directory is switched, so later lookups read the files just written.
    clearImageCache();
  }
  void TearDown() override {
    // Undone in teardown because the override and the cache would otherwise carry over into other
    // tests.
    Bundle::main().setResourceDirectoryOverride("");
    clearImageCache();
    std::filesystem::remove_all(dir);
  }
  void write(const char* name, const ImageRef& img) {
    ASSERT_TRUE(writePNGFile(*img, (dir / name).string()));
  }
  std::filesystem::path dir;
};

TEST_F(ImageNamedTest, PicksTheVariantForTheScreenScale) {
  // clang-format off
  struct Case {
    float screen;
    const char* name;
    float scale;
    std::uint32_t rgb;
  } cases[] = {
      {2, "dot", 2, 0x0000FF},
      {2, "dot.png", 2, 0x0000FF},
      {2, "one", 1, 0x00FF00},
      {2, "two", 2, 0x00FF00},
      {1, "dot", 1, 0xFF0000},
      {1, "two", 2, 0x00FF00},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A new harness per case sets the screen scale the lookup goes by. The cache is not cleared
    // between cases, so "dot" at scale 1 must not return the 2x image loaded earlier.
    test::UIHarness ui(c.screen);
    ImageRef img = imageNamed(c.name);
    ASSERT_TRUE(img) << c.name;
    EXPECT_EQ(img->scale(), c.scale) << c.name << " at " << c.screen;
    EXPECT_EQ(img->pixel(0, 0) & 0xFFFFFF, c.rgb) << c.name << " at " << c.screen;
  }
  EXPECT_EQ(imageNamed("missing"), nullptr);
  test::UIHarness ui(2);
  // Compares addresses: the second lookup has to return the same object, not an equal copy.
  EXPECT_EQ(imageNamed("dot").get(), imageNamed("dot").get());  // cached
  EXPECT_EQ(imageNamed("dot")->size(), (Size{2, 2}));
}

TEST(LabelTest, SizesToItsTextAndDrawsTheShadowOffset) {
  test::UIHarness ui(1);
  auto label = std::make_shared<Label>("HSB");
  label->setFont(Font::boldSystemFontOfSize(20));
  label->sizeToFit();
  Size text = label->font().sizeWithText("HSB");
  EXPECT_EQ(label->frame().size(), text);
  EXPECT_FALSE(label->isUserInteractionEnabled());

  label->setText("");
  // Empty text takes no room at all, not even a line's height, whatever space is offered.
  EXPECT_EQ(label->sizeThatFits({100, 100}), (Size{0, 0}));

  // White text with a red shadow 4 points below: red shows under the glyphs.
  label->setText("HSB");
  label->setTextColor(Color::white());
  label->setShadowColor(Color::rgb(1, 0, 0));
  label->setShadowOffset({0, 4});
  // The frame is 4 points taller than the text, so the shadow has room below the glyphs.
  label->setFrame({0, 0, text.w, text.h + 4});
  label->setTextAlignment(TextAlignment::Center);
  ImageRef img = ui.renderView(*label, 1);
  int white = 0, red = 0;
  for (int y = 0; y < img->pixelHeight(); ++y)
    for (int x = 0; x < img->pixelWidth(); ++x) {
      std::uint32_t p = img->pixel(x, y);
      // Skips mostly transparent pixels. The exact colour tests after it also leave out blended
      // glyph edges, so only solid text and solid shadow are counted, and the limits below are low
      // because the counts depend on the font.
      if ((p >> 24) < 200) continue;
      if ((p & 0xFFFFFF) == 0xFFFFFF) ++white;
      if ((p & 0xFFFFFF) == 0xFF0000) ++red;
    }
  EXPECT_GT(white, 20);
  EXPECT_GT(red, 5);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Draws the same stored pixels under four orientations and compares the result with
// displayPixel(), so drawing and pixel lookup have to agree on what a tag means.
TEST(PainterTest, OrientationTagsTurnTheDrawnImage) {
  // 3 x 2 stored pixels, all different.
  const std::uint32_t px[6] = {0xFF100000, 0xFF200000, 0xFF300000,
                               0xFF400000, 0xFF500000, 0xFF600000};
  for (ImageOrientation o : {ImageOrientation::Up, ImageOrientation::Down, ImageOrientation::Left,
                             ImageOrientation::Right}) {
    ImageRef img = Image::createWithPixels(3, 2, PixelFormat::ARGB32, px, 12, 1, o);
    Size s = img->size();
    // Sized from the image's reported size rather than from 3 x 2, because a quarter turn swaps
    // the sides.
    Painter p(int(s.w), int(s.h), 1);
    p.drawImage(*img, {0, 0, s.w, s.h});
    ImageRef out = p.image();
    for (int y = 0; y < int(s.h); ++y)
      for (int x = 0; x < int(s.w); ++x)
        EXPECT_EQ(out->pixel(x, y), img->displayPixel(x, y)) << int(o) << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace vx
