/*
 * Drives the share list: a tapped row starts a save, an upload, a mail or the push of the original
 * image screen. The first three share one picture, resultImage_, which finishedPicture() fills on
 * the background queue while it is still empty. Their long work follows one pattern: the progress
 * alert goes up on the main thread, the picture is rendered in the background, and
 * dispatchSyncMain() brings the rest back to the main thread. Showing and hiding that alert must
 * stay paired, because they also begin and end the ignoring of input.
 */
#include "ShareController/ShareController.h"

#include <chrono>
#include <thread>

#include "Extensions/UIImage+JtExtensions.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PhotoLibrary.h"
#include "Platform/UI/TableViewCell.h"
#include "ShareController/OriginalImageController.h"
#include "ShareController/SocialUpload.h"

namespace vx {

namespace {

// One row of the list. Cells find their entry by path, so the order in kRows is free, but the
// paths must agree with the section and row counts reported to the table.
struct RowText {
  IndexPath path;
  const char* text;
  TableViewCellAccessory accessory;
};

// clang-format off
const RowText kRows[] = {
    {{0, 0}, "Save to Photo Library", TableViewCellAccessory::None},
    {{1, 0}, "Share on Facebook",     TableViewCellAccessory::None},
    {{1, 1}, "Email Image",           TableViewCellAccessory::None},
    {{2, 0}, "Original Image",        TableViewCellAccessory::DisclosureIndicator},
};
// clang-format on

// The platform the program really runs on, for the mail's line about where it was made.
const char* platformName() {
#if defined(__linux__)
  return "Linux";
#else
  return "desktop computers";
#endif
}

// Blocks the calling thread for the whole pause, so it belongs on the background queue. The
// constructor installs it as the default upload pause.
void sleepForUploadPause() {
  std::this_thread::sleep_for(std::chrono::duration<double>(ShareController::kUploadPauseSeconds));
}

}  // namespace

ShareController::ShareController() : uploadPause_(sleepForUploadPause) {}
ShareController::~ShareController() = default;

std::string ShareController::mailBody() {
  // A stored address wins; an empty one falls back to the default, so the mail's last line is not
  // left blank.
  std::string site = UserDefaults::standard().stringForKey(kWebSiteAddressKey);
  if (site.empty()) site = kDefaultWebSiteAddress;
  return std::string("Image created with Verbalux for ") + platformName() + ".\n" + site;
}

void ShareController::loadView() {
  tableView_ = std::make_shared<TableView>(Rect{0, 0, 320, 416}, TableViewStyle::Grouped);
  tableView_->setBackgroundPatternImage(imageNamed("bg"));
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  setView(tableView_);
}

int ShareController::numberOfSectionsInTableView(TableView*) { return 3; }

// Section 1 holds the upload and mail rows; sections 0 and 2 have one row each.
int ShareController::numberOfRowsInSection(TableView*, int section) { return section == 1 ? 2 : 1; }

std::shared_ptr<TableViewCell> ShareController::cellForRowAtIndexPath(TableView* tableView,
                                                                      IndexPath indexPath) {
  auto cell = tableView->dequeueReusableCellWithIdentifier("ShareCell");
  if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "ShareCell");
  cell->setSelectionStyle(TableViewCellSelectionStyle::Gray);
  // Text and accessory are set together, so a cell reused from the {2, 0} row loses its disclosure
  // indicator when it shows another row.
  for (const RowText& row : kRows) {
    if (row.path != indexPath) continue;
    cell->textLabel()->setText(row.text);
    cell->setAccessoryType(row.accessory);
  }
  return cell;
}

void ShareController::didSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) {
  tableView->deselectRowAtIndexPath(indexPath, true);
  // The four paths differ, so at most one action runs for a tap.
  if (indexPath == IndexPath{2, 0}) showOriginalImage();
  if (indexPath == IndexPath{0, 0}) saveToPhotoLibrary();
  if (indexPath == IndexPath{1, 0}) shareOnFacebook();
  if (indexPath == IndexPath{1, 1}) emailImage();
}

std::shared_ptr<ShareController> ShareController::self() {
  return std::static_pointer_cast<ShareController>(shared_from_this());
}

// Runs the block only while there is no picture. A null result is not remembered, so the next
// action tries again.
ImageRef ShareController::finishedPicture() {
  if (!resultImage_ && resultImageBlock_) resultImage_ = resultImageBlock_();
  return resultImage_;
}

void ShareController::saveToPhotoLibrary() {
  auto alert = showAlertAndActivityViewWithText("Saving image to Photo Library ...");
  dispatchAsyncBackground([me = self(), alert] {
    ImageRef picture = me->finishedPicture();
    // Capturing by reference relies on this call waiting until the block has run, since picture
    // lives on the background task's stack.
    dispatchSyncMain([&] {
      // The completion copies me and alert instead, so both outlive this block and the raw alert
      // pointer it passes on stays valid.
      PhotoLibrary::writeImageToSavedPhotosAlbum(
          picture, [me, alert](const ImageRef& image, const std::string& error) {
            me->didWriteImageToSavedPhotosAlbum(image, error, alert.get());
          });
    });
  });
}

void ShareController::didWriteImageToSavedPhotosAlbum(const ImageRef& /*image*/,
                                                      const std::string& error,
                                                      AlertView* context) {
  if (context) hideAlertAndActivityView(context);
  if (!error.empty()) presentMessage("The picture could not be saved. " + error);
}

void ShareController::shareOnFacebook() {
  // Asked before the progress alert goes up, so this early return has no alert to hide and no
  // input to give back.
  if (std::string why; !SocialUpload::instance().isSetUp(&why)) return presentMessage(why);
  auto alert = showAlertAndActivityViewWithText("Uploading image to facebook ...");
  dispatchAsyncBackground([me = self(), alert] {
    // A picture from an earlier action needs no rendering, so the pause takes its place; an empty
    // pause function is skipped.
    if (me->resultImage_) {
      if (me->uploadPause_) me->uploadPause_();
    } else {
      me->finishedPicture();
    }
    dispatchSyncMain([&] {
      // Comes first, so that the early return below cannot leave the alert up and input ignored.
      hideAlertAndActivityView(alert.get());
      ImageRef picture = me->resultImage_;
      // A missing picture passes through as a null half and then as empty bytes, so the single
      // check on jpeg covers a failed render and a failed encoding alike.
      ImageRef half = picture ? imageScaledWithAmount(*picture, 0.5f) : nullptr;
      Bytes jpeg = half ? encodeJPEG(*half, kJPEGQuality) : Bytes();
      if (jpeg.empty()) return me->presentMessage("There is no picture to upload.");
      SocialUpload::instance().uploadImageToFacebook(std::move(jpeg));
    });
  });
}

void ShareController::emailImage() {
  // With the picture at hand the composer opens at once, without alert or background work.
  if (resultImage_) return openMail();
  auto alert = showAlertAndActivityViewWithText("Please wait ...");
  dispatchAsyncBackground([me = self(), alert] {
    me->finishedPicture();
    dispatchSyncMain([&] {
      hideAlertAndActivityView(alert.get());
      me->openMail();
    });
  });
}

// Needs the rendering to be over: it reads resultImage_ as it is and does not call the block.
// Unlike the upload, the mail gets the picture at full size.
void ShareController::openMail() {
  Bytes jpeg = resultImage_ ? encodeJPEG(*resultImage_, kJPEGQuality) : Bytes();
  if (jpeg.empty()) return presentMessage("There is no picture to mail.");
  auto composer = std::make_shared<MailComposeViewController>();
  composer->setMailComposeDelegate(this);
  composer->setSubject(kMailSubject);
  composer->setMessageBody(mailBody(), false);
  composer->addAttachmentData(std::move(jpeg), kMailMimeType, kMailFileName);
  presentModalViewController(composer, true);
}

void ShareController::didFinishWithResult(MailComposeViewController* controller,
                                          MailComposeResult result, const std::string& message) {
  // Detaches this screen first, so the composer no longer refers to it while it is being
  // dismissed.
  controller->setMailComposeDelegate(nullptr);
  // Only the composer: asked without one, this screen itself would be taken down.
  if (modalViewController() == controller) dismissModalViewControllerAnimated(true);
  // Only these two results carry a message to show; after any other the composer just closes.
  if (result == MailComposeResult::Saved || result == MailComposeResult::Failed)
    presentMessage(message);
}

void ShareController::showOriginalImage() {
  // A new screen for each push, so images it obtained earlier are not carried over. It gets copies
  // of the two blocks and runs them itself when a row is tapped.
  auto original = std::make_shared<OriginalImageController>();
  original->setOriginalImageBlock(originalImageBlock_);
  original->setCroppedOriginalImageBlock(croppedOriginalImageBlock_);
  navigationItem().setBackButtonTitle("Back");
  if (NavigationController* nav = navigationController()) nav->pushViewController(original, true);
}

void ShareController::presentMessage(const std::string& message) {
  auto alert = std::make_shared<AlertView>("", message, nullptr, "Ok");
  alert->show();
}

std::shared_ptr<AlertView> ShareController::showAlertAndActivityViewWithText(
    const std::string& text) {
  Application::shared().beginIgnoringInteractionEvents();
  auto alert = std::make_shared<AlertView>(text, "");
  auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
  spinner->setTag(kActivityViewTag);
  alert->addSubview(spinner);
  alert->show();
  // Read after show(), so the spinner is placed by the size the alert has once shown. It sits
  // centred, 46 points above the bottom edge: bounds of 280 by 140 would give (140, 94).
  Rect b = alert->bounds();
  spinner->setCenter({b.w * 0.5f, b.h - 46});
  spinner->startAnimating();
  return alert;
}

// The alert must not be null. The spinner is found again by its tag, and a missing one is passed
// over, so the alert still goes away and input still returns.
void ShareController::hideAlertAndActivityView(AlertView* alert) {
  if (auto* spinner = dynamic_cast<ActivityIndicator*>(alert->viewWithTag(kActivityViewTag)))
    spinner->stopAnimating();
  alert->dismissWithClickedButtonIndex(0, true);
  // Balances the begin call made when the alert was put up.
  Application::shared().endIgnoringInteractionEvents();
}

}  // namespace vx
