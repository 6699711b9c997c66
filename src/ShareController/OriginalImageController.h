// The original image screen: saves the unaltered photo, whole or cut to the crop frame, into
// the pictures folder. Like the share screen it gets blocks, runs each at most once on the
// background queue behind the progress alert, and keeps the images for later taps.
#pragma once

#include <memory>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "ShareController/ShareController.h"

namespace vx {

class OriginalImageController : public ViewController,
                                public TableViewDataSource,
                                public TableViewDelegate {
 public:
  OriginalImageController();
  ~OriginalImageController() override;

  const ImageRef& originalImage() const { return originalImage_; }
  void setOriginalImage(ImageRef image) { originalImage_ = std::move(image); }
  const ImageRef& croppedOriginalImage() const { return croppedOriginalImage_; }
  void setCroppedOriginalImage(ImageRef image) { croppedOriginalImage_ = std::move(image); }
  const ImageBlock& originalImageBlock() const { return originalImageBlock_; }
  void setOriginalImageBlock(ImageBlock block) { originalImageBlock_ = std::move(block); }
  const ImageBlock& croppedOriginalImageBlock() const { return croppedOriginalImageBlock_; }
  void setCroppedOriginalImageBlock(ImageBlock block) {
    croppedOriginalImageBlock_ = std::move(block);
  }

  int numberOfSectionsInTableView(TableView* tableView) override;
  int numberOfRowsInSection(TableView* tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView* tableView,
                                                       IndexPath indexPath) override;
  void didSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) override;

  // Takes the progress alert passed as context down; a failure is told in an alert.
  void didWriteImageToSavedPhotosAlbum(const ImageRef& image, const std::string& error,
                                       AlertView* context);

  TableView* tableView() const { return tableView_.get(); }

 protected:
  void loadView() override;

 private:
  // Background thread: the row's image, obtained on first use.
  ImageRef imageForRow(int row);

  ImageRef originalImage_;
  ImageRef croppedOriginalImage_;
  ImageBlock originalImageBlock_;
  ImageBlock croppedOriginalImageBlock_;
  std::shared_ptr<TableView> tableView_;
};

}  // namespace vx
