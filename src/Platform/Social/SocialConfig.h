// Where the social network client goes and who it says it is. Each value is a build setting
// (CMake cache variables VERBALUX_SOCIAL_*) that a user setting of the same meaning overrides,
// so a test or a packager can point the client at another server without rebuilding.
#pragma once

#include <string>
#include <vector>

namespace vx {

struct SocialConfig {
  static constexpr const char* kAppIdKey = "VerbaluxSocialAppId";
  static constexpr const char* kAuthorizeURLKey = "VerbaluxSocialAuthorizeURL";
  static constexpr const char* kTokenURLKey = "VerbaluxSocialTokenURL";
  static constexpr const char* kGraphURLKey = "VerbaluxSocialGraphURL";
  static constexpr const char* kPermissionsKey = "VerbaluxSocialPermissions";  // comma-separated
  static constexpr const char* kLoginTimeoutKey = "VerbaluxSocialLoginTimeoutSeconds";
  static constexpr const char* kRequestTimeoutKey = "VerbaluxSocialRequestTimeoutSeconds";

  std::string appId;
  std::string authorizeURL;
  std::string tokenURL;
  std::string graphURL;  // the graph paths are appended to it
  std::vector<std::string> permissions;
  double loginTimeoutSeconds = 300;
  double requestTimeoutSeconds = 120;

  // The build settings with the user settings applied.
  static SocialConfig current();
  // https, or http to 127.0.0.1 only: nothing else carries a code, a token or a photo.
  static bool isAcceptableURL(const std::string& url);
};

}  // namespace vx
