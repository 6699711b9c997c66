// Picking a photo: a navigation screen with a grid of the photo library's pictures (the user's
// pictures folder) and a Cancel button. Tapping a picture loads it and hands it to the
// delegate; the caller dismisses the picker. This desktop build has no camera source.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/Image.h"
#include "Platform/UI/NavigationController.h"

namespace vx {

class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

// What was picked.
struct PickedMediaInfo {
  ImageRef originalImage;
  std::string path;  // the picture's file
};

class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void didFinishPickingMediaWithInfo(ImagePickerController* /*picker*/,
                                             const PickedMediaInfo& /*info*/) {}
  virtual void imagePickerControllerDidCancel(ImagePickerController* /*picker*/) {}
};

class ImagePickerController : public NavigationController {
 public:
  static constexpr float kThumbnailSide = 75, kThumbnailGap = 4;

  ImagePickerController();
  ~ImagePickerController() override;

  // Photo library and saved photos: the pictures folder; the camera: never here.
  static bool isSourceTypeAvailable(ImagePickerSourceType type);
  ImagePickerSourceType sourceType() const { return source_; }
  // An unavailable source is ignored.
  void setSourceType(ImagePickerSourceType type);
  ImagePickerControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(ImagePickerControllerDelegate* delegate) { delegate_ = delegate; }

  // The folder listed (the pictures folder unless set, for tests and tools).
  const std::string& directory() const { return directory_; }
  void setDirectory(std::string directory);
  // The pictures offered, in the grid's order (newest first).
  std::vector<std::string> imagePaths() const;
  // What a tap on a thumbnail does; false when the picture could not be loaded (the user is
  // told in an alert and stays in the picker).
  bool pickImageAtIndex(std::size_t index);
  // What the Cancel button does.
  void cancel();

 private:
  std::string directory_;
  ImagePickerSourceType source_ = ImagePickerSourceType::PhotoLibrary;
  ImagePickerControllerDelegate* delegate_ = nullptr;
};

}  // namespace vx
