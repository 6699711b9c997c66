// The social network client over the service's web interface: OAuth 2.0 authorisation code
// login in the desktop's browser (loopback redirect on 127.0.0.1, PKCE S256, a random state
// that must come back unchanged), the token kept by TokenStore, and graph requests as
// multipart/form-data with the token in the Authorization header.
//
// Addresses come from SocialConfig; anything but https (or http to 127.0.0.1) is refused, and
// TLS certificates are checked. Redirects are not followed, so the token never reaches another
// host.
#pragma once

#include <memory>
#include <string>

#include "Platform/Social/SocialClient.h"
#include "Platform/Social/SocialConfig.h"

namespace vx {

class GraphClient : public SocialClient {
 public:
  GraphClient(std::string appId, SocialConfig config);
  ~GraphClient() override;

  bool isSessionValid() override;
  void authorize(const std::vector<std::string>& permissions,
                 SocialSessionDelegate* delegate) override;
  bool handleOpenURL(const std::string& url) override;
  std::shared_ptr<SocialRequest> requestWithGraphPath(const std::string& graphPath,
                                                      SocialParams params,
                                                      const std::string& method,
                                                      SocialRequestDelegate* delegate) override;

  // True while a login waits for the browser's answer.
  bool isLoggingIn() const;
  // The address last handed to the browser (tests play the browser with it).
  const std::string& lastAuthorizationURL() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// The real client for the application, configured by SocialConfig::current().
std::unique_ptr<SocialClient> makeGraphClient(const std::string& appId);

}  // namespace vx
