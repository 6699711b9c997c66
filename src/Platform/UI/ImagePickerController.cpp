/*
 * Lets the user browse folders for a picture or take a photo, and passes the outcome to the
 * delegate. The grid screen is the bottom of the navigation stack, and the camera screen is pushed
 * over it. setDirectory is the one place that changes the folder: it refreshes the entries, title,
 * Up button and grid together. Thumbnail taps, direct picks and camera photos all end in deliver,
 * while Cancel and a camera failure end in cancel. Neither closes the picker.
 */
#include "Platform/UI/ImagePickerController.h"

#include <QDir>
#include <algorithm>

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/CameraCaptureController.h"
#include "Platform/UI/CameraFrameSource.h"
#include "Platform/UI/PictureFolder.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ThumbnailCache.h"

namespace vx {
namespace {

void tellUser(const std::string& message) {
  std::make_shared<AlertView>("", message, nullptr, "Ok")->show();
}

// Draws the picker's entries and sends taps back to it. Entries may be set before the view exists:
// show then does nothing, and viewDidLoad fetches them from the picker later.
class GridScreen : public ViewController {
 public:
  explicit GridScreen(ImagePickerController* picker) : picker_(picker) {}
  PictureGridView* grid() { return static_cast<PictureGridView*>(view()); }
  void show(const std::vector<GridEntry>& entries) {
    if (isViewLoaded()) grid()->setEntries(entries);
  }

 protected:
  void loadView() override {
    auto grid = std::make_shared<PictureGridView>(Rect{0, 0, Screen::kWidth, Screen::kHeight - 44},
                                                  ThumbnailCache::shared());
    grid->onTap = [this](std::size_t, const GridEntry& e) {
      if (e.kind == GridEntry::Kind::Folder)
        picker_->setDirectory(e.path);
      else
        picker_->pickImageAtPathInBackground(e.path);
    };
    setView(grid);
  }
  void viewDidLoad() override { show(picker_->entries()); }

 private:
  // A plain pointer, because the picker's navigation stack holds this screen; a shared pointer
  // back would keep both alive.
  ImagePickerController* picker_;
};

// The folder the picker showed last in this run: a user picking several photos from one folder
// should not have to walk there again each time.
std::string& lastDirectory() {
  // Static, so the folder outlives each picker and a new one can start there.
  static std::string dir;
  return dir;
}

std::vector<GridEntry> entriesOf(const PictureFolder& folder) {
  std::vector<GridEntry> entries;
  // Compares paths as exact strings. With /home/u as home and /home/u/Pictures as the pictures
  // folder, listing the latter adds only the Home shortcut; listing /home/u adds neither if
  // Pictures is among its subfolders.
  auto listed = [&](const std::string& path) {
    return path == folder.path ||
           std::find(folder.folders.begin(), folder.folders.end(), path) != folder.folders.end();
  };
  // Shortcuts, unless the folder itself or one of its subfolders already is that place.
  std::string home = QDir::homePath().toStdString();
  std::string pictures = paths::picturesDirectory();
  if (!listed(home)) entries.push_back({GridEntry::Kind::Folder, home, "Home"});
  if (!pictures.empty() && !listed(pictures))
    entries.push_back({GridEntry::Kind::Folder, pictures, "Pictures"});
  for (const std::string& f : folder.folders)
    entries.push_back(
        {GridEntry::Kind::Folder, f, QDir(QString::fromStdString(f)).dirName().toStdString()});
  for (const std::string& p : folder.pictures) entries.push_back({GridEntry::Kind::Picture, p, ""});
  return entries;
}

}  // namespace

ImagePickerController::ImagePickerController() : NavigationController(nullptr) {
  auto grid = std::make_shared<GridScreen>(this);
  grid->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(
      BarButtonSystemItem::Cancel, [this](BarButtonItem*) { cancel(); }));
  grid->navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(
      "Up", BarButtonStyle::Bordered, [this](BarButtonItem*) { openParentDirectory(); }));
  // The grid screen and its left button must be in place before setDirectory, which reaches for
  // both.
  pushViewController(grid, false);
  const std::string& last = lastDirectory();
  // The remembered folder may have been removed since, and is empty for the first picker of a run.
  setDirectory(!last.empty() && QDir(QString::fromStdString(last)).exists()
                   ? last
                   : paths::picturesDirectory());
}

ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  return type != ImagePickerSourceType::Camera || isCameraAvailable();
}

void ImagePickerController::setSourceType(ImagePickerSourceType type) {
  // Choosing the current source again must not push a second camera screen.
  if (!isSourceTypeAvailable(type) || type == source_) return;
  source_ = type;
  if (type == ImagePickerSourceType::Camera) showCamera();
}

void ImagePickerController::showCamera() {
  auto camera = std::make_shared<CameraCaptureController>(makeCameraSource());
  camera->navigationItem().setHidesBackButton(true);
  camera->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(
      BarButtonSystemItem::Cancel, [this](BarButtonItem*) { cancel(); }));
  // A camera photo has no file, so its path is empty.
  camera->onPhoto = [this](ImageRef photo) { deliver(photo, ""); };
  camera->onFailure = [this] { cancel(); };
  pushViewController(camera, false);
}

void ImagePickerController::setDirectory(std::string directory) {
  PictureFolder folder = PictureFolder::list(directory);
  // Keeps the path as the listing gives it, which entriesOf also compares against.
  directory_ = folder.path;
  lastDirectory() = directory_;
  entries_ = entriesOf(folder);
  // The front controller is the GridScreen pushed by the constructor, even with the camera on top,
  // so the cast holds.
  auto* grid = static_cast<GridScreen*>(viewControllers().front().get());
  grid->setTitle(PictureFolder::displayName(directory_));
  grid->navigationItem().setTitle(grid->title());
  // Up is disabled where there is no parent, the same test by which openParentDirectory returns
  // false.
  grid->navigationItem().leftBarButtonItem()->setEnabled(
      !PictureFolder::parentOf(directory_).empty());
  grid->show(entries_);
}

bool ImagePickerController::openParentDirectory() {
  std::string parent = PictureFolder::parentOf(directory_);
  if (parent.empty()) return false;
  setDirectory(parent);
  return true;
}

std::vector<std::string> ImagePickerController::imagePaths() const {
  std::vector<std::string> paths;
  for (const GridEntry& e : entries_)
    if (e.kind == GridEntry::Kind::Picture) paths.push_back(e.path);
  return paths;
}

void ImagePickerController::deliver(const ImageRef& image, const std::string& path) {
  if (delegate_) delegate_->didFinishPickingMediaWithInfo(this, {image, path});
}

bool ImagePickerController::pickImageAtIndex(std::size_t index) {
  std::vector<std::string> paths = imagePaths();
  // The index counts pictures only. With two shortcuts and three subfolders listed first, index 0
  // is the sixth grid entry.
  if (index >= paths.size()) return false;
  ImageLoadResult loaded = loadImageFile(paths[index]);
  if (!loaded) {
    tellUser(loaded.error);
    return false;
  }
  deliver(loaded.image, paths[index]);
  return true;
}

void ImagePickerController::pickImageAtPathInBackground(const std::string& path) {
  // A large photo takes a good part of a second to decode; the screen keeps drawing meanwhile.
  Application::shared().beginIgnoringInteractionEvents();
  // Does not keep the picker alive, only tells whether it still exists when the loading is done.
  // shared_from_this needs a picker owned by a shared pointer, so this cannot be called from the
  // constructor.
  std::weak_ptr<ViewController> alive = shared_from_this();
  dispatchAsyncBackground([this, alive, path] {
    // Only the decoding runs in the background; the alert and the delegate call wait for the main
    // thread. The shared pointer lets the inner closure carry the result without copying it.
    auto loaded = std::make_shared<ImageLoadResult>(loadImageFile(path));
    dispatchAsyncMain([this, alive, path, loaded] {
      // Comes before the check for a vanished picker and before any error, so that each begin is
      // matched and the application takes touches again.
      Application::shared().endIgnoringInteractionEvents();
      if (alive.expired()) return;
      if (!*loaded) return tellUser(loaded->error);
      deliver(loaded->image, path);
    });
  });
}

void ImagePickerController::cancel() {
  if (delegate_) delegate_->imagePickerControllerDidCancel(this);
}

}  // namespace vx
