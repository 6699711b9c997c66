// The upload of the finished picture to the user's social network photos, as the application
// delegate carries it: login on demand, the graph request, and the background task that keeps
// the application from quitting under a running request.
//
// The application delegate derives from this class (one per process); its reopen-with-URL
// handler forwards to handleOpenURL. The share screen reaches it through instance(), which
// falls back to a process-wide default when no delegate has registered.
//
//   class JtAppDelegate : public ApplicationDelegate, public SocialUpload {
//     bool handleOpenURL(Application&, const std::string& url) override {
//       return SocialUpload::handleOpenURL(url);
//     }
//   };
//
// Everything here runs on the main thread. Outcomes reach the user in an alert: a refused or
// failed login, a failed or refused upload, and a finished one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Files.h"
#include "Platform/Social/SocialClient.h"
#include "Platform/UI/BackgroundTasks.h"

namespace vx {

class SocialUpload : public SocialSessionDelegate, public SocialRequestDelegate {
 public:
  static constexpr const char* kGraphPath = "/me/photos";
  static constexpr const char* kSourceParam = "source";
  static constexpr const char* kUploadedMessage =
      "The picture was uploaded to your Facebook photos.";

  // One upload under way: its request and the background task begun for it.
  struct BgTask {
    std::shared_ptr<SocialRequest> request;
    BackgroundTaskIdentifier task = kInvalidBackgroundTask;
  };
  using ClientFactory = std::function<std::unique_ptr<SocialClient>(const std::string& appId)>;

  // Registers this object as instance() until it is destroyed.
  SocialUpload();
  ~SocialUpload() override;
  SocialUpload(const SocialUpload&) = delete;
  SocialUpload& operator=(const SocialUpload&) = delete;

  static SocialUpload& instance();

  // Starts an upload of JPEG bytes, logging in first when needed; empty bytes only drop the
  // bytes still waiting for a login.
  void uploadImageToFacebook(Bytes jpeg);
  // False, with the sentence for the user, when this build has no application id to log in
  // with (asked before the picture is rendered, so the user does not wait for nothing).
  bool isSetUp(std::string* why) const;
  // Posts the waiting bytes.
  void uploadPhotoToFacebook();
  // Ends the background task of a finished request; unknown requests are ignored.
  void endBackgroundTaskForRequest(SocialRequest* request);
  // The login's answer when the application is reopened with an address; false without a
  // client.
  bool handleOpenURL(const std::string& url);

  const std::vector<BgTask>& bgTasks() const { return bgTasks_; }
  const Bytes& fbUploadImageData() const { return fbUploadImageData_; }
  BackgroundTaskIdentifier bgTask() const { return bgTask_; }
  SocialClient* client() const { return client_.get(); }

  // The client maker (the real client by default); tests put a scripted one here.
  void setClientFactory(ClientFactory factory) { clientFactory_ = std::move(factory); }
  // How an outcome is told (an alert without title and an "Ok" button by default).
  void setMessagePresenter(std::function<void(const std::string& message)> presenter) {
    presenter_ = std::move(presenter);
  }

  // Client callbacks.
  void didLogin() override;
  void didNotLogin(const std::string& reason) override;
  void didLoad(SocialRequest* request, const std::string& body) override;
  void didFailWithError(SocialRequest* request, const SocialError& error) override;

 private:
  void tell(const std::string& message);
  bool retriedAfterRefusal(SocialRequest* request) const;

  std::unique_ptr<SocialClient> client_;
  Bytes fbUploadImageData_;
  BackgroundTaskIdentifier bgTask_ = kInvalidBackgroundTask;
  std::vector<BgTask> bgTasks_;
  // A picture refused for an expired login is posted again once after a new login.
  bool waitingIsRetry_ = false;
  std::vector<SocialRequest*> retries_;
  ClientFactory clientFactory_;
  std::function<void(const std::string&)> presenter_;
};

}  // namespace vx
