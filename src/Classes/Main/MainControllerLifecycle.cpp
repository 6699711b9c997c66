// Leaving and returning to the foreground, quitting, and photos from the desktop (files given
// on the command line or dropped on the window, pictures pasted from the clipboard).
#include "Classes/Finetune/FinetuneMenu.h"
#include "Classes/Main/MainController.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/AlertView.h"

namespace vx {

void MainController::applyFinetuneValues() {
  if (finetuneMenu_ && pipeline_->stamper()) finetuneMenu_->applyToStamper(pipeline_->stamper());
}

ImageRef MainController::loadOriginalImageFromDisk() const {
  return pipeline_->loadOriginalImageFromDisk();
}

void MainController::saveOriginalImageToDisk() const { pipeline_->saveOriginalImageToDisk(); }

void MainController::saveState() {
  // The preset menu writes its selection when it changes; only the sliders and the photo wait.
  if (finetuneMenu_) (void)finetuneMenu_->saveStateToDisk();
  (void)UserDefaults::standard().synchronize();
  saveOriginalImageToDisk();
}

void MainController::applicationDidEnterBackground() {
  if (isRendering_ || stateSaved_) return;
  saveState();
  pipeline_->releaseEngine();
  stateSaved_ = true;
}

void MainController::applicationWillEnterForeground() {
  if (isRendering_) return;
  stateSaved_ = false;
  if (pipeline_->ensureStamper()) applyFinetuneValues();
  if (!pipeline_->originalImage()) pipeline_->setOriginalImage(loadOriginalImageFromDisk());
  renderPreviewAndShowActivity(true, true, nullptr, true, nullptr);
}

bool MainController::waitForRender() {
  if (isRendering_) {
    runMainLoopUntil([this] { return !isRendering_.load(); }, kQuitRenderWaitSeconds);
  }
  return !isRendering_;
}

void MainController::applicationWillTerminate() {
  // Leaving skipped the save while a render ran; let it finish so the file and the settings
  // hold what the user last saw.
  if (!waitForRender() || stateSaved_) return;
  saveState();
  stateSaved_ = true;
}

void MainController::saveStateNow() {
  if (!waitForRender() || stateSaved_) return;
  saveState();
}

void MainController::showRefusal(const std::string& message) {
  auto alert = std::make_shared<AlertView>("", message, nullptr, "Ok");
  alert->show();
}

bool MainController::openPhotoFile(const std::string& path) {
  ImageLoadResult loaded = loadImageFile(path);
  if (!loaded) {
    showRefusal(loaded.error);
    return false;
  }
  takePhoto(loaded.image);
  return true;
}

bool MainController::openPhotoFiles(const std::vector<std::string>& paths) {
  std::string firstError;
  for (const std::string& path : paths) {
    ImageLoadResult loaded = loadImageFile(path);
    if (loaded) {
      takePhoto(loaded.image);
      return true;
    }
    if (firstError.empty()) firstError = loaded.error;
  }
  if (!firstError.empty()) showRefusal(firstError);
  return false;
}

}  // namespace vx
