#include "Platform/UI/ImagePickerController.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <map>

#include "Platform/Foundation/Paths.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/Graphics/QtBridge.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"

namespace vx {
namespace {

constexpr float kSide = ImagePickerController::kThumbnailSide;
constexpr float kGap = ImagePickerController::kThumbnailGap;
constexpr int kColumns = 4;

std::vector<std::string> listPictures(const std::string& dir) {
  QDir d(QString::fromStdString(dir));
  QStringList filters{"*.jpg", "*.jpeg", "*.png", "*.JPG", "*.JPEG", "*.PNG"};
  QFileInfoList files = d.entryInfoList(filters, QDir::Files | QDir::Readable, QDir::Time);
  std::vector<std::string> paths;
  for (const QFileInfo& f : files) paths.push_back(f.absoluteFilePath().toStdString());
  return paths;
}

// A small copy read at a reduced size (JPEG decoders skip most of the work).
ImageRef thumbnail(const std::string& path, float scale) {
  QImageReader reader(QString::fromStdString(path));
  reader.setAutoTransform(true);
  QSize size = reader.size();
  int side = int(kSide * scale);
  if (size.isValid() && size.width() > 0 && size.height() > 0) {
    double k = double(side) / std::min(size.width(), size.height());
    if (k < 1)
      reader.setScaledSize(QSize(int(size.width() * k + 0.5), int(size.height() * k + 0.5)));
  }
  QImage img = reader.read();
  if (img.isNull()) return nullptr;
  return qt::makeImage(std::move(img), scale);
}

class ThumbnailCell : public Control {
 public:
  explicit ThumbnailCell(Rect frame) : Control(frame) {
    image = std::make_shared<ImageView>(bounds());
    image->setContentMode(ContentMode::ScaleAspectFill);
    addSubview(image);
    setClipsToBounds(true);
    setBackgroundColor(Color::white(0.85f));
  }
  std::shared_ptr<ImageView> image;
};

// The grid: thumbnails are read only for the rows in sight.
class PictureGrid : public ScrollView {
 public:
  PictureGrid(Rect frame, ImagePickerController* picker) : ScrollView(frame), picker_(picker) {
    setBackgroundColor(Color::white());
  }
  void reload() {
    for (auto& [i, c] : cells_) c->removeFromSuperview();
    cells_.clear();
    paths_ = picker_->imagePaths();
    int rows = int((paths_.size() + kColumns - 1) / kColumns);
    setContentSize({bounds().w, kGap + rows * (kSide + kGap)});
    fill();
  }
  void setBounds(Rect b) override {
    ScrollView::setBounds(b);
    if (picker_) fill();
  }
  void fill() {
    Rect view = bounds();
    for (std::size_t i = 0; i < paths_.size(); ++i) {
      int row = int(i) / kColumns, col = int(i) % kColumns;
      Rect f{kGap + col * (kSide + kGap), kGap + row * (kSide + kGap), kSide, kSide};
      if (f.maxY() < view.y || f.y > view.maxY() || cells_.count(i)) continue;
      auto cell = std::make_shared<ThumbnailCell>(f);
      cell->image->setImage(thumbnail(paths_[i], Screen::scale()));
      cell->addAction(ControlEvent::TouchUpInside,
                      [this, i](Control*, const Event*) { picker_->pickImageAtIndex(i); });
      addSubview(cell);
      cells_[i] = cell;
    }
  }

 private:
  ImagePickerController* picker_;
  std::vector<std::string> paths_;
  std::map<std::size_t, std::shared_ptr<ThumbnailCell>> cells_;
};

class GridScreen : public ViewController {
 public:
  explicit GridScreen(ImagePickerController* picker) : picker_(picker) { setTitle("Photos"); }
  void reload() {
    if (isViewLoaded()) static_cast<PictureGrid*>(view())->reload();
  }

 protected:
  void loadView() override {
    auto grid =
        std::make_shared<PictureGrid>(Rect{0, 0, Screen::kWidth, Screen::kHeight - 44}, picker_);
    setView(grid);
  }
  void viewDidLoad() override { reload(); }

 private:
  ImagePickerController* picker_;
};

}  // namespace

ImagePickerController::ImagePickerController()
    : NavigationController(nullptr), directory_(paths::picturesDirectory()) {
  auto grid = std::make_shared<GridScreen>(this);
  grid->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(
      BarButtonSystemItem::Cancel, [this](BarButtonItem*) { cancel(); }));
  pushViewController(grid, false);
}

ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  return type != ImagePickerSourceType::Camera;
}

void ImagePickerController::setSourceType(ImagePickerSourceType type) {
  if (isSourceTypeAvailable(type)) source_ = type;
}

void ImagePickerController::setDirectory(std::string directory) {
  directory_ = std::move(directory);
  if (auto* grid = dynamic_cast<GridScreen*>(viewControllers().front().get())) grid->reload();
}

std::vector<std::string> ImagePickerController::imagePaths() const {
  return listPictures(directory_);
}

bool ImagePickerController::pickImageAtIndex(std::size_t index) {
  std::vector<std::string> paths = imagePaths();
  if (index >= paths.size()) return false;
  ImageLoadResult loaded = loadImageFile(paths[index]);
  if (!loaded) {
    auto alert = std::make_shared<AlertView>("", loaded.error, nullptr, "Ok");
    alert->show();
    return false;
  }
  if (delegate_) delegate_->didFinishPickingMediaWithInfo(this, {loaded.image, paths[index]});
  return true;
}

void ImagePickerController::cancel() {
  if (delegate_) delegate_->imagePickerControllerDidCancel(this);
}

}  // namespace vx
