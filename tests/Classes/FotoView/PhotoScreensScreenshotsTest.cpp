// The photo view's crop face with the crop menu, and the fine-tune menu over a result, as the
// main screen shows them; written as PNG files when VERBALUX_SCREENSHOTS names a folder.
// Without it the screens are still built, rendered and checked for what they must show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/Crop/CropMenu.h"
#include "Classes/Finetune/FinetuneMenu.h"
#include "Classes/FotoView/FotoView.h"
#include "Extensions/UIImage+JtExtensions.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

void save(const ImageRef& shot, const std::string& name, float scale) {
  const char* dir = std::getenv("VERBALUX_SCREENSHOTS");
  if (!dir || !*dir || !shot) return;
  std::string path = std::string(dir) + "/" + name + (scale == 2 ? "@2x" : "@1x") + ".png";
  std::string error;
  EXPECT_TRUE(writePNGFile(*shot, path, &error)) << path << ": " << error;
}

// Luminance-like sum of a pixel's components.
int brightness(std::uint32_t rgb) {
  return int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF);
}

// The main screen's photo view over the tiled background, with the photo as original and as
// the result, ready for its face to be chosen.
std::shared_ptr<FotoView> buildPhotoView(View& root, float scale) {
  root.setBackgroundPatternImage(imageNamed(std::string_view("bg")));
  auto foto = std::make_shared<FotoView>(Rect{0, 0, 320, 480});
  foto->setContentEdgeInsets({72, 16, 72, 16});
  root.addSubview(foto);
  ImageLoadResult loaded = loadImageFile(std::string(VX_PHOTOS_DIR) + "/kite.jpg");
  ImageRef photo = loaded.image ? loaded.image : Image::createFilled(800, 600, 0xFF5A8CCC);
  foto->setOrgImage(imageWithBoundingSize(*photo, {320 * scale, 480 * scale}));
  foto->setResImage(
      imageWithBoundingSize(*photo, {1296, 968})->withScaleAndOrientation(1, ImageOrientation::Up));
  foto->setActivity(false);
  return foto;
}

TEST(PhotoScreensScreenshots, CropModeAndFinetuneMenu) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    Screen::setScale(scale);
    clearImageCache();
    {
      test::UIHarness ui(scale);
      auto foto = buildPhotoView(ui.root(), scale);
      foto->setCropMode(true, true);
      auto menu = std::make_shared<CropMenu>();
      menu->show();
      ui.advance(0.7);
      ImageRef uncropped = ui.renderScreen();
      ui.tapView(*menu->bCrop43());
      foto->cropView()->setCropMode(menu->cropModeForButton(menu->bCrop43().get(), 0));
      foto->cropView()->setCropRect({0.15f, 0.1f, 0.6f, 0.45f});
      ImageRef shot = ui.renderScreen();
      ASSERT_TRUE(shot && uncropped);
      const Rect r = foto->orgView()->frame();
      // Outside the window the photo is darkened; inside it shows as it is.
      const Point corner{r.x + 4, r.y + 4}, middle{r.x + r.w * 0.45f, r.y + r.h * 0.4f};
      EXPECT_LT(brightness(test::rgbAt(*shot, corner)),
                brightness(test::rgbAt(*uncropped, corner)));
      EXPECT_EQ(test::rgbAt(*shot, middle), test::rgbAt(*uncropped, middle));
      save(shot, "crop_mode", scale);
    }
    {
      test::UIHarness ui(scale);
      buildPhotoView(ui.root(), scale);
      ImageRef before = ui.renderScreen();
      const std::string file = test::scratchDirectory("finetune-shot") + "/settings.json";
      UserDefaults defaults(file);
      auto menu = std::make_shared<FinetuneMenu>(defaults);
      menu->show();
      ui.advance(0.4);
      ImageRef shot = ui.renderScreen();
      ASSERT_TRUE(shot && before);
      // The panel covers the lower part of the screen.
      EXPECT_NE(test::rgbAt(*shot, {100, 400}), test::rgbAt(*before, {100, 400}));
      EXPECT_EQ(test::rgbAt(*shot, {100, 150}), test::rgbAt(*before, {100, 150}));
      save(shot, "finetune_menu", scale);
    }
  }
}

}  // namespace
}  // namespace vx
