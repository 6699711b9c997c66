// The share screen: a grouped list that saves the finished picture into the pictures folder,
// uploads it to the user's social network photos, mails it, and leads to the original image
// screen.
//
// The screen is given blocks, not images: rendering the finished picture takes long, so
// resultImageBlock runs at most once per screen, on the background queue behind a button-less
// progress alert, and its image serves every later action of the visit. The blocks run off the
// main thread while the application ignores input; whoever supplies them marks the render as in
// flight around each call (ShareImageProviders.h builds the three blocks from a render pipeline
// that way).
//
// The main screen makes a new one per visit:
//
//   auto share = std::make_shared<vx::ShareController>();
//   vx::setShareImageProviders(*share, vx::shareImageProviders(pipeline, isRendering));
//   auto nav = std::make_shared<vx::NavigationController>(share);
//   ... black bar style, title "Share", Done button on the right, presented modally.
//
// The upload goes to SocialUpload::instance() (the application delegate).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Graphics/Image.h"
#include "Platform/Mail/MailComposeViewController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

namespace vx {

class AlertView;

using ImageBlock = std::function<ImageRef()>;

class ShareController : public ViewController,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public MailComposeViewControllerDelegate {
 public:
  // The progress alert's spinner.
  static constexpr int kActivityViewTag = 100;
  static constexpr float kJPEGQuality = 0.9f;
  static constexpr double kUploadPauseSeconds = 2.0;
  // The product's web site at the end of the mail body.
  static constexpr const char* kWebSiteAddressKey = "VerbaluxWebSiteAddress";
  static constexpr const char* kDefaultWebSiteAddress = "https://verbalux.example/";
  static constexpr const char* kMailSubject = "Check out my Verbalux!";
  static constexpr const char* kMailFileName = "verbalux.jpg";
  static constexpr const char* kMailMimeType = "image/jpeg";

  // "Image created with Verbalux for Linux.\n" and the web site address.
  static std::string mailBody();

  ShareController();
  ~ShareController() override;

  // The finished picture once rendered; kept for the life of the screen.
  const ImageRef& resultImage() const { return resultImage_; }
  void setResultImage(ImageRef image) { resultImage_ = std::move(image); }
  // Renders the finished picture (twice the preview's width and height, scale 1).
  const ImageBlock& resultImageBlock() const { return resultImageBlock_; }
  void setResultImageBlock(ImageBlock block) { resultImageBlock_ = std::move(block); }
  // The photo as held.
  const ImageBlock& originalImageBlock() const { return originalImageBlock_; }
  void setOriginalImageBlock(ImageBlock block) { originalImageBlock_ = std::move(block); }
  // The photo cut to the crop frame at about the finished picture's size.
  const ImageBlock& croppedOriginalImageBlock() const { return croppedOriginalImageBlock_; }
  void setCroppedOriginalImageBlock(ImageBlock block) {
    croppedOriginalImageBlock_ = std::move(block);
  }

  // A button-less alert titled text with a large white spinner (tag 100); the application
  // ignores touches until it is hidden again.
  static std::shared_ptr<AlertView> showAlertAndActivityViewWithText(const std::string& text);
  static void hideAlertAndActivityView(AlertView* alert);

  // Table data source and delegate: three sections of 1, 2 and 1 rows.
  int numberOfSectionsInTableView(TableView* tableView) override;
  int numberOfRowsInSection(TableView* tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView* tableView,
                                                       IndexPath indexPath) override;
  void didSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) override;

  // Completion of a photo library write; context is the progress alert, taken down here. A
  // failure is told in an alert.
  void didWriteImageToSavedPhotosAlbum(const ImageRef& image, const std::string& error,
                                       AlertView* context);
  // The composer is dismissed whatever the result; a mail saved as a file or not handed over
  // is told in an alert.
  void didFinishWithResult(MailComposeViewController* controller, MailComposeResult result,
                           const std::string& message) override;

  TableView* tableView() const { return tableView_.get(); }
  // The upload's pause when the picture was rendered before (a sleep of 2 s on the background
  // thread); tests replace it.
  void setUploadPause(std::function<void()> pause) { uploadPause_ = std::move(pause); }

 protected:
  void loadView() override;

 private:
  // Background thread: the finished picture, rendered on first use.
  ImageRef finishedPicture();
  void saveToPhotoLibrary();
  void shareOnFacebook();
  void emailImage();
  void openMail();
  void showOriginalImage();
  void presentMessage(const std::string& message);
  std::shared_ptr<ShareController> self();

  std::function<void()> uploadPause_;
  ImageRef resultImage_;
  ImageBlock resultImageBlock_;
  ImageBlock originalImageBlock_;
  ImageBlock croppedOriginalImageBlock_;
  std::shared_ptr<TableView> tableView_;
};

}  // namespace vx
