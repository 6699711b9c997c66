/*
 * Takes a picture through login and posting. uploadImageToFacebook parks the bytes in
 * fbUploadImageData_; with a valid session they are posted at once, otherwise didLogin posts them
 * after the login. Posted requests stay in bgTasks_, paired with their background tasks, until
 * didLoad or didFailWithError ends them. A request refused for an invalid session goes through the
 * login once more, and retries_ remembers the second request so that its refusal ends in a
 * message.
 */
#include "ShareController/SocialUpload.h"

#include <algorithm>

#include "Platform/Social/GraphClient.h"
#include "Platform/Social/SocialConfig.h"
#include "Platform/UI/AlertView.h"

namespace vx {

namespace {

SocialUpload* registered = nullptr;

void showAlert(const std::string& message) {
  auto alert = std::make_shared<AlertView>("", message, nullptr, "Ok");
  alert->show();
}

}  // namespace

SocialUpload::SocialUpload() : presenter_(showAlert) { registered = this; }

SocialUpload::~SocialUpload() {
  // A newer object may have registered since; its registration stays.
  if (registered == this) registered = nullptr;
  for (const BgTask& entry : bgTasks_) BackgroundTasks::end(entry.task);
}

SocialUpload& SocialUpload::instance() {
  if (registered) return *registered;
  static SocialUpload* fallback = new SocialUpload;  // lives as long as the process
  return *fallback;
}

void SocialUpload::uploadImageToFacebook(Bytes jpeg) {
  fbUploadImageData_ = std::move(jpeg);
  // A new picture gets a retry of its own, whatever became of the last one.
  waitingIsRetry_ = false;
  if (fbUploadImageData_.empty()) return;
  if (!client_) {
    const std::string appId = SocialConfig::current().appId;
    client_ = clientFactory_ ? clientFactory_(appId) : makeGraphClient(appId);
  }
  if (client_->isSessionValid())
    uploadPhotoToFacebook();
  else
    client_->authorize(SocialConfig::current().permissions, this);
}

void SocialUpload::uploadPhotoToFacebook() {
  if (!client_ || fbUploadImageData_.empty()) return;
  bgTask_ = BackgroundTasks::begin("the upload", [this] {
    BackgroundTasks::end(bgTask_);
    bgTask_ = kInvalidBackgroundTask;
  });
  SocialParams params{
      {kSourceParam, {std::move(fbUploadImageData_), "verbalux.jpg", "image/jpeg"}}};
  auto request = client_->requestWithGraphPath(kGraphPath, std::move(params), "POST", this);
  // The guard at the top tests for empty bytes, so another didLogin does not post the same picture
  // again.
  fbUploadImageData_.clear();
  // The raw pointer is taken before request is moved into bgTasks_ below, which leaves request
  // null.
  if (waitingIsRetry_) retries_.push_back(request.get());
  waitingIsRetry_ = false;
  bgTasks_.push_back({std::move(request), bgTask_});
}

void SocialUpload::endBackgroundTaskForRequest(SocialRequest* request) {
  auto it = std::find_if(bgTasks_.begin(), bgTasks_.end(),
                         [request](const BgTask& entry) { return entry.request.get() == request; });
  if (it == bgTasks_.end()) return;
  BackgroundTaskIdentifier task = it->task;
  // This may release the last reference to the request. From here on the pointer serves only as an
  // address to compare.
  bgTasks_.erase(it);
  // A pointer left behind could match a later request at the same address and cost it its retry.
  std::erase(retries_, request);
  if (task != kInvalidBackgroundTask) BackgroundTasks::end(task);
}

bool SocialUpload::handleOpenURL(const std::string& url) {
  return client_ ? client_->handleOpenURL(url) : false;
}

void SocialUpload::didLogin() { uploadPhotoToFacebook(); }

bool SocialUpload::isSetUp(std::string* why) const {
  if (clientFactory_ || !SocialConfig::current().appId.empty()) return true;
  if (why)
    *why = "Uploading to Facebook is not set up: no application id is set up for the upload.";
  return false;
}

void SocialUpload::didNotLogin(const std::string& reason) {
  tell("You could not be logged in to Facebook: " + reason);
}

void SocialUpload::didLoad(SocialRequest* request, const std::string& /*body*/) {
  endBackgroundTaskForRequest(request);
  tell(kUploadedMessage);
}

bool SocialUpload::retriedAfterRefusal(SocialRequest* request) const {
  return std::find(retries_.begin(), retries_.end(), request) != retries_.end();
}

void SocialUpload::didFailWithError(SocialRequest* request, const SocialError& error) {
  // An expired login is worth one new login for the same picture; a second refusal is final.
  const bool loginAgain = error.sessionInvalid && !retriedAfterRefusal(request) && client_;
  // The bytes are copied out before the request leaves bgTasks_, which may destroy it.
  Bytes bytes;
  if (loginAgain) {
    auto it = request->params().find(kSourceParam);
    if (it != request->params().end()) bytes = it->second.data;
  }
  endBackgroundTaskForRequest(request);
  if (loginAgain && !bytes.empty()) {
    fbUploadImageData_ = std::move(bytes);
    waitingIsRetry_ = true;
    client_->authorize(SocialConfig::current().permissions, this);
    return;
  }
  tell("The picture could not be uploaded to Facebook: " + error.message);
}

void SocialUpload::tell(const std::string& message) {
  if (presenter_) presenter_(message);
}

}  // namespace vx
