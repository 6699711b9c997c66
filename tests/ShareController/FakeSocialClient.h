// A social network client that only records what it is asked and answers when the test says.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Social/SocialClient.h"

namespace vxtest {

// Answers run the delegate inside the call to login, load or fail, so their direct effects are
// there when it returns. Delegates are kept as bare pointers and must still be alive by then.
class FakeSocialClient : public vx::SocialClient {
 public:
  struct Issued {
    std::shared_ptr<vx::SocialRequest> request;
    std::string graphPath, method;
    vx::SocialParams params;
    vx::SocialRequestDelegate* delegate;
  };

  explicit FakeSocialClient(bool sessionValid) : sessionValid(sessionValid) {}

  bool isSessionValid() override { return sessionValid; }
  void authorize(const std::vector<std::string>& permissions,
                 vx::SocialSessionDelegate* delegate) override {
    this->permissions = permissions;
    loginDelegate = delegate;
    ++authorizations;
  }
  bool handleOpenURL(const std::string& url) override {
    openedURLs.push_back(url);
    // Each URL is recorded, but only one that starts with the login scheme is reported as handled.
    return url.rfind("verbalux-login:", 0) == 0;
  }
  std::shared_ptr<vx::SocialRequest> requestWithGraphPath(
      const std::string& graphPath, vx::SocialParams params, const std::string& method,
      vx::SocialRequestDelegate* delegate) override {
    auto request = std::make_shared<vx::SocialRequest>(graphPath, params, method);
    // The parameters are moved into the record only after the request has been built from them;
    // the other way round the request would get a moved-from value.
    requests.push_back({request, graphPath, method, std::move(params), delegate});
    return request;
  }

  // The service's answers.
  void login() {
    // Set first, so a delegate that asks isSessionValid from didLogin gets true. An authorize call
    // must have come before, as loginDelegate is null until then.
    sessionValid = true;
    loginDelegate->didLogin();
  }
  // The index follows the order of issue and must be below requests.size(), since it is not
  // checked.
  void load(std::size_t i) { requests[i].delegate->didLoad(requests[i].request.get(), "{}"); }
  void fail(std::size_t i, vx::SocialError error) {
    // Only an error that marks the session invalid ends it; after others the client still reports
    // a valid session.
    if (error.sessionInvalid) sessionValid = false;
    requests[i].delegate->didFailWithError(requests[i].request.get(), error);
  }

  bool sessionValid;
  int authorizations = 0;
  std::vector<std::string> permissions, openedURLs;
  vx::SocialSessionDelegate* loginDelegate = nullptr;
  std::vector<Issued> requests;
};

}  // namespace vxtest
