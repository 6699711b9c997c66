// The picker's capture screen: the camera's live picture filling the screen and a round shutter
// button below it. A taken photo goes to onPhoto; a camera that cannot start, or a failed photo,
// is told in an alert (onFailure runs after a failed start, so the picker can close).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Graphics/Image.h"
#include "Platform/UI/ViewController.h"

namespace vx {

class CameraFrameSource;
class ImageView;
class Control;

class CameraCaptureController : public ViewController {
 public:
  explicit CameraCaptureController(std::unique_ptr<CameraFrameSource> source);
  ~CameraCaptureController() override;

  std::function<void(ImageRef photo)> onPhoto;
  std::function<void()> onFailure;

  // What the shutter button does.
  void takePhoto();
  ImageView* viewfinder() const { return viewfinder_.get(); }
  Control* shutterButton() const;
  bool isRunning() const { return running_; }

 protected:
  void loadView() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  void startCamera();
  std::unique_ptr<CameraFrameSource> source_;
  std::shared_ptr<ImageView> viewfinder_;
  std::shared_ptr<Control> shutter_;
  bool running_ = false;
  bool capturing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vx
