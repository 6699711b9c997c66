// The toolbar's and the menus' actions. Opening and closing menus never renders; closing the
// crop menu renders and keeps the menu up until the new preview is shown.
#include "Classes/Crop/CropMenu.h"
#include "Classes/Finetune/FinetuneMenu.h"
#include "Classes/FotoView/FotoView.h"
#include "Classes/Main/MainController.h"
#include "Classes/Main/MainView.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Info/InfoController.h"
#include "ShareController/ShareImageProviders.h"

namespace vx {

void MainController::presentPicker(ImagePickerSourceType source) {
  auto picker = std::make_shared<ImagePickerController>();
  picker->setDelegate(this);
  // An unavailable source is not set, and the picker keeps the one it started with. The outcome
  // arrives in the delegate methods below, which dismiss the picker.
  if (ImagePickerController::isSourceTypeAvailable(source)) picker->setSourceType(source);
  presentModalViewController(picker, true);
}

void MainController::onButtonCamera(Control*) {
  // Without a camera the picker opens on its default source.
  presentPicker(ImagePickerSourceType::Camera);
}

void MainController::onButtonLoad(Control*) {
  // Unlike the camera button, this one opens nothing when neither source is available.
  if (ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary)) {
    presentPicker(ImagePickerSourceType::PhotoLibrary);
  } else if (ImagePickerController::isSourceTypeAvailable(
                 ImagePickerSourceType::SavedPhotosAlbum)) {
    presentPicker(ImagePickerSourceType::SavedPhotosAlbum);
  }
}

void MainController::didFinishPickingMediaWithInfo(ImagePickerController*,
                                                   const PickedMediaInfo& info) {
  dismissModalViewControllerAnimated(true);
  // A result without an original image only closes the picker and leaves the current photo alone.
  if (info.originalImage) takePhoto(info.originalImage);
}

void MainController::imagePickerControllerDidCancel(ImagePickerController*) {
  dismissModalViewControllerAnimated(true);
}

void MainController::onButtonSave(Control*) {
  // A new screen per visit: it renders the finished picture at most once.
  auto share = std::make_shared<ShareController>();
  // The providers get the same flag that renders use, so while they work closeOpenMenu and the
  // background and foreground handlers hold back as they do during a preview render.
  setShareImageProviders(*share, shareImageProviders(*pipeline_, isRendering_));
  presentNavigationScreen(share, "Share", false);
}

void MainController::onButtonInfo(Control*) {
  presentNavigationScreen(std::make_shared<InfoController>(), "Info", false);
}

void MainController::onButtonText(Control*) {
  auto words = std::make_shared<WordController>();
  words->setDelegate(this);
  presentNavigationScreen(words, "Word Sets", true);
}

void MainController::didSelectWords(WordController*, const WordSet&) {
  dismissModalViewControllerAnimated(true);
  // The chosen set is not passed on from here; the first true shows the activity, the second has
  // the words made anew. The null photo keeps the present one.
  renderPreviewAndShowActivity(true, true, nullptr, false, nullptr);
}

void MainController::onButtonCrop(Control*) {
  // openMenu_ is the lock for all the menus: while it is set, a tap on any of their toolbar
  // buttons is ignored.
  if (openMenu_) return;
  openMenu_ = cropMenu_.get();
  cropMenu_->show();
  mainView_->hideHeader();
  fotoView_->setCropMode(true, true);
  animateFotoCenter(180);
}

void MainController::onButtonSetCrop(Control* sender) {
  CropView& frame = *fotoView_->cropView();
  // The menu works out the new mode from the button and the current mode; a negative answer leaves
  // the frame as it is.
  const int mode = cropMenu_->cropModeForButton(sender, frame.cropMode());
  if (mode >= 0) frame.setCropMode(mode);
}

void MainController::onButtonCropClose(Control*) {
  // The words are kept and the crop is updated from the frame. The screen is put back only in the
  // finished block, when the new preview is in place, so the old result does not show in between.
  // Until then openMenu_ stays set and no other menu can open.
  renderPreviewAndShowActivity(true, false, nullptr, true, [this] {
    openMenu_ = nullptr;
    cropMenu_->hide();
    mainView_->showHeader();
    fotoView_->setCropMode(false, true);
    animateFotoCenter(240);
  });
}

// The preset and fine-tune menus slide in over the footer the same way; the photo moves up.
void MainController::showEditingMenu(MenuView* menu) {
  if (openMenu_) return;
  openMenu_ = menu;
  mainView_->hideHeader();
  menu->show();
  animateFotoCenter(150);
  // Returns to the fitted size, so the whole picture is in view while it is edited.
  fotoView_->resetZoomAnimated(true);
}

// No render is needed on closing, because preset changes and slider releases ask for theirs as
// they happen. The zoom is left as it is.
void MainController::hideEditingMenu(MenuView* menu) {
  openMenu_ = nullptr;
  mainView_->showHeader();
  menu->hide();
  animateFotoCenter(240);
}

void MainController::onButtonPreset(Control*) { showEditingMenu(presetsMenu_.get()); }

void MainController::onButtonPresetClose(Control*) { hideEditingMenu(presetsMenu_.get()); }

void MainController::onButtonFinetune(Control*) { showEditingMenu(finetuneMenu_.get()); }

void MainController::onButtonFinetuneClose(Control*) { hideEditingMenu(finetuneMenu_.get()); }

void MainController::onButtonFinetuneRender(Control*) {
  // Asks for new words with the settings unchanged, whereas a slider change below keeps the words.
  renderPreviewAndShowActivity(true, true, nullptr, false, nullptr);
}

void MainController::onButtonFinetuneChanged(Control* sender) {
  if (!pipeline_->stamper()) return;
  // A false answer means there is nothing new to draw, and the render is skipped.
  if (finetuneMenu_->applySliderToStamper(sender, pipeline_->stamper())) {
    renderPreviewAndShowActivity(true, false, nullptr, false, nullptr);
  }
}

void MainController::presetMenuDidSelectPresetData(const std::shared_ptr<PresetData>&) {
  renderPreviewAndShowActivity(true, true, nullptr, false, nullptr);
}

void MainController::presetMenuDidChangePresetData(const std::shared_ptr<PresetData>&,
                                                   const std::optional<std::string>& info) {
  // Only the changed-font info calls for new words; a missing or different info redraws with the
  // present ones.
  const bool newWords = info && *info == VerbaluxPreset::kChangedFontInfo;
  renderPreviewAndShowActivity(true, newWords, nullptr, false, nullptr);
}

bool MainController::closeOpenMenu() {
  // Closing the crop menu leaves openMenu_ set until its render is done, so without the
  // isRendering_ test a second call in that time would request another render.
  if (isRendering_ || !openMenu_) return false;
  if (openMenu_ == cropMenu_.get()) {
    onButtonCropClose(cropMenu_->bClose().get());
  } else if (openMenu_ == finetuneMenu_.get()) {
    onButtonFinetuneClose(finetuneMenu_->bClose().get());
  } else {
    // The preset menu is the one left, since openMenu_ is only ever set to one of these three.
    onButtonPresetClose(presetsMenu_->bClose().get());
  }
  // For the crop menu true means that closing has begun; it is still up until the preview is
  // shown.
  return true;
}

}  // namespace vx
