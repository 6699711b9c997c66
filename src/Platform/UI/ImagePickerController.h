// Picking a photo: a navigation screen with a grid of a folder's subfolders and pictures (the
// user's pictures folder first), an Up button and a Cancel button; or, with the camera as its
// source, the capture screen. Tapping a folder opens it; tapping a picture loads it off the main
// thread and hands it to the delegate; the caller dismisses the picker. A picture that cannot
// be read is told in an alert and the picker stays open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PictureGridView.h"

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

  // Photo library and saved photos: the pictures folder; the camera: when the machine has one.
  static bool isSourceTypeAvailable(ImagePickerSourceType type);
  ImagePickerSourceType sourceType() const { return source_; }
  // An unavailable source is ignored.
  void setSourceType(ImagePickerSourceType type);
  ImagePickerControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(ImagePickerControllerDelegate* delegate) { delegate_ = delegate; }

  // The folder listed: at first the one shown last in this run, else the pictures folder.
  // Opening one lists it at once.
  const std::string& directory() const { return directory_; }
  void setDirectory(std::string directory);
  // What the Up button does; false at the top.
  bool openParentDirectory();
  // The grid's entries: shortcuts to the home and pictures folders (where not there already),
  // the subfolders, then the pictures (newest first).
  const std::vector<GridEntry>& entries() const { return entries_; }
  // The pictures offered, in the grid's order.
  std::vector<std::string> imagePaths() const;
  // Loads picture i on the calling thread and hands it over; false when it could not be loaded
  // (the user is told in an alert and stays in the picker).
  bool pickImageAtIndex(std::size_t index);
  // What a tap on a thumbnail does: the same, with the loading on the background queue while
  // the application ignores touches.
  void pickImageAtPathInBackground(const std::string& path);
  // What the Cancel button does.
  void cancel();

 private:
  void showCamera();
  void deliver(const ImageRef& image, const std::string& path);
  std::string directory_;
  std::vector<GridEntry> entries_;
  ImagePickerSourceType source_ = ImagePickerSourceType::PhotoLibrary;
  ImagePickerControllerDelegate* delegate_ = nullptr;
};

}  // namespace vx
