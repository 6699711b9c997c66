/*
 * Shows a single section of two rows and saves the photo that belongs to the tapped one. A tap
 * puts up the progress alert, obtains the image on the background queue, then goes back to the
 * main thread to start the library write. The write's completion takes the alert down and tells of
 * an error, if there was one. The progress alert comes from ShareController, whose helpers also
 * switch input off and on, so showing and hiding must stay paired.
 */
#include "ShareController/OriginalImageController.h"

#include "Platform/Foundation/WorkQueue.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/PhotoLibrary.h"
#include "Platform/UI/TableViewCell.h"

namespace vx {

namespace {

// The texts of one row. The position in kRows is the row number, and imageForRow() relies on the
// same order: 0 is the whole photo, 1 the cropped one.
struct Row {
  const char* text;
  const char* progress;
};

// clang-format off
const Row kRows[] = {
    {"Save Original Image",         "Saving original image to Photo Library ..."},
    {"Save Cropped Original Image", "Saving cropped original image to Photo Library ..."},
};
// clang-format on

}  // namespace

OriginalImageController::OriginalImageController() = default;
OriginalImageController::~OriginalImageController() = default;

void OriginalImageController::loadView() {
  tableView_ = std::make_shared<TableView>(Rect{0, 0, 320, 416}, TableViewStyle::Grouped);
  tableView_->setBackgroundPatternImage(imageNamed("bg"));
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  setView(tableView_);
}

int OriginalImageController::numberOfSectionsInTableView(TableView*) { return 1; }

int OriginalImageController::numberOfRowsInSection(TableView*, int section) {
  return section == 0 ? 2 : 0;
}

std::shared_ptr<TableViewCell> OriginalImageController::cellForRowAtIndexPath(TableView* tableView,
                                                                              IndexPath indexPath) {
  auto cell = tableView->dequeueReusableCellWithIdentifier("OriginalCell");
  if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "OriginalCell");
  cell->setSelectionStyle(TableViewCellSelectionStyle::Gray);
  if (indexPath.row >= 0 && indexPath.row < 2)
    cell->textLabel()->setText(kRows[indexPath.row].text);
  return cell;
}

// Binds the row's field by reference, so the block's result lands in the member and a later call
// returns it without running the block. A null result leaves the field empty, and the next tap
// runs the block again.
ImageRef OriginalImageController::imageForRow(int row) {
  ImageRef& image = row == 0 ? originalImage_ : croppedOriginalImage_;
  const ImageBlock& block = row == 0 ? originalImageBlock_ : croppedOriginalImageBlock_;
  if (!image && block) image = block();
  return image;
}

void OriginalImageController::didSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) {
  tableView->deselectRowAtIndexPath(indexPath, true);
  // Row numbers index kRows below, so a path without an entry there stops here, before input is
  // switched off.
  if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row > 1) return;
  const int row = indexPath.row;
  auto alert = ShareController::showAlertAndActivityViewWithText(kRows[row].progress);
  // The tasks and the completion hold this pointer, which keeps the screen alive until the write
  // has reported back.
  auto me = std::static_pointer_cast<OriginalImageController>(shared_from_this());
  dispatchAsyncBackground([me, alert, row] {
    ImageRef image = me->imageForRow(row);
    dispatchSyncMain([&] {
      PhotoLibrary::writeImageToSavedPhotosAlbum(
          image, [me, alert](const ImageRef& saved, const std::string& error) {
            me->didWriteImageToSavedPhotosAlbum(saved, error, alert.get());
          });
    });
  });
}

void OriginalImageController::didWriteImageToSavedPhotosAlbum(const ImageRef& /*image*/,
                                                              const std::string& error,
                                                              AlertView* context) {
  if (context) ShareController::hideAlertAndActivityView(context);
  if (error.empty()) return;
  auto alert =
      std::make_shared<AlertView>("", "The picture could not be saved. " + error, nullptr, "Ok");
  alert->show();
}

}  // namespace vx
