// Render requests: touches off, the pipeline's worker on the background queue, and its two
// main-thread steps (a new photo into the photo view, the finished preview onto the screen).
#include <algorithm>

#include "Classes/Crop/CropMenu.h"
#include "Classes/FotoView/FotoView.h"
#include "Classes/Main/MainController.h"
#include "Extensions/UIImage+JtExtensions.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"

namespace vx {

void MainController::renderPreviewAndShowActivity(bool showActivity, bool recreateWords,
                                                  ImageRef newOriginalImage, bool updateCrop,
                                                  std::function<void()> finishedBlock) {
  VerbaluxPreset* preset = currentPreset();
  if (!preset || isRendering_) return;
  // The request's preset must outlive the worker, even if the menu were to replace it.
  std::shared_ptr<PresetData> keepAlive = presetsMenu_->currentPresetData();
  // A request while the engine is given up (a photo dropped on a minimised window) brings it
  // back first, as returning to the foreground would.
  if (pipeline_->ensureStamper()) applyFinetuneValues();
  stateSaved_ = false;
  Application::shared().beginIgnoringInteractionEvents();
  isRendering_ = true;
  fotoView_->setActivity(showActivity);

  RenderPipeline::Request request;
  request.preset = preset;
  request.showActivity = showActivity;
  request.recreateWords = recreateWords;
  request.updateCrop = updateCrop;
  request.newOriginalImage = std::move(newOriginalImage);
  request.installNewOriginalImage = [this](const ImageRef& photo) {
    installNewOriginalImage(photo);
  };
  request.finish = [this, keepAlive, done = std::move(finishedBlock)](bool rendered) {
    finishRender(rendered, done);
  };
  pipeline_->startWorker(std::move(request));
}

void MainController::installNewOriginalImage(const ImageRef& photo) {
  cropMenu_->selectButton(cropMenu_->bCropFree().get());
  const float scale = Screen::scale();
  const Rect b = fotoView_->bounds();
  fotoView_->setOrgImage(imageWithBoundingSize(*photo, {b.w * scale, b.h * scale}));
}

std::string MainController::mosaicDescription(const std::vector<std::string>& words) {
  std::string text = "Word mosaic of the photo with the words";
  std::vector<std::string> seen;
  for (const std::string& w : words) {
    if (std::find(seen.begin(), seen.end(), w) != seen.end()) continue;
    text += (seen.empty() ? " " : ", ") + w;
    seen.push_back(w);
  }
  return text;
}

void MainController::finishRender(bool rendered, const std::function<void()>& finishedBlock) {
  fotoView_->setActivity(false);
  if (rendered) {
    fotoView_->setResImage(pipeline_->previewPlatformImage());
    fotoView_->resView()->setAccessibilityDescription(mosaicDescription(pipeline_->stampWords()));
  }
  isRendering_ = false;
  ++renderCount_;
  if (finishedBlock) finishedBlock();
  Application::shared().endIgnoringInteractionEvents();
  startPendingPhoto();
}

void MainController::takePhoto(ImageRef photo) {
  if (!photo) return;
  pendingPhoto_ = std::move(photo);
  startPendingPhoto();
}

void MainController::startPendingPhoto() {
  if (!pendingPhoto_ || isRendering_ || !isViewLoaded()) return;
  ImageRef photo = std::move(pendingPhoto_);
  pendingPhoto_ = nullptr;
  renderPreviewAndShowActivity(true, false, std::move(photo), false, nullptr);
}

}  // namespace vx
