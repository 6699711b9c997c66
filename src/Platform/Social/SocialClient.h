// The social network client: login and the graph interface, as the application uses them.
//
// All calls and callbacks are on the main thread. A request object is returned at once and
// exactly one of its delegate's callbacks follows, carrying that object.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Files.h"

namespace vx {

class SocialRequest;

class SocialSessionDelegate {
 public:
  virtual ~SocialSessionDelegate() = default;
  virtual void didLogin() = 0;
  // The login ended without a session: refused, cancelled, timed out or failed.
  virtual void didNotLogin(const std::string& /*reason*/) {}
};

struct SocialError {
  std::string message;  // a sentence for the user
  int httpStatus = 0;   // 0 when no answer came
  // The service no longer accepts the session (the stored login was dropped).
  bool sessionInvalid = false;
};

class SocialRequestDelegate {
 public:
  virtual ~SocialRequestDelegate() = default;
  virtual void didLoad(SocialRequest* request, const std::string& body) = 0;
  virtual void didFailWithError(SocialRequest* request, const SocialError& error) = 0;
};

// One parameter of a graph request: a file part when it has a file name, else a text field.
struct SocialParam {
  Bytes data;
  std::string fileName;
  std::string contentType;
};
using SocialParams = std::map<std::string, SocialParam>;

class SocialRequest {
 public:
  SocialRequest(std::string graphPath, SocialParams params, std::string method)
      : graphPath_(std::move(graphPath)), params_(std::move(params)), method_(std::move(method)) {}
  virtual ~SocialRequest() = default;
  const std::string& graphPath() const { return graphPath_; }
  const SocialParams& params() const { return params_; }
  const std::string& method() const { return method_; }

 private:
  std::string graphPath_;
  SocialParams params_;
  std::string method_;
};

class SocialClient {
 public:
  virtual ~SocialClient() = default;
  // True when a stored login is still usable for requests.
  virtual bool isSessionValid() = 0;
  virtual void authorize(const std::vector<std::string>& permissions,
                         SocialSessionDelegate* delegate) = 0;
  // True when the address was the login's answer, which then completes the login.
  virtual bool handleOpenURL(const std::string& url) = 0;
  virtual std::shared_ptr<SocialRequest> requestWithGraphPath(const std::string& graphPath,
                                                              SocialParams params,
                                                              const std::string& method,
                                                              SocialRequestDelegate* delegate) = 0;
};

}  // namespace vx
