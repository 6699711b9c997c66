// The camera behind the picker's capture screen: live frames for the viewfinder and one still
// for the shutter. The default backend is the machine's first camera (Qt Multimedia); tests put
// in a backend of their own, so none needs a real camera.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Graphics/Image.h"

namespace vx {

class CameraFrameSource {
 public:
  virtual ~CameraFrameSource() = default;
  // Starts the camera; onFrame then gets viewfinder frames on the main thread. False, with a
  // sentence for the user in *error, when the camera cannot be started.
  virtual bool start(std::function<void(ImageRef frame)> onFrame, std::string* error) = 0;
  virtual void stop() = 0;
  // Takes a photo; done runs on the main thread with it, or with null and a sentence.
  virtual void capture(std::function<void(ImageRef photo, const std::string& error)> done) = 0;
};

struct CameraBackend {
  std::function<bool()> available;
  std::function<std::unique_ptr<CameraFrameSource>()> make;
};

// Whether a camera can be used, and a source for it (null without one).
bool isCameraAvailable();
std::unique_ptr<CameraFrameSource> makeCameraSource();
// Replaces the backend; an empty one restores the machine's camera.
void setCameraBackend(CameraBackend backend);

}  // namespace vx
