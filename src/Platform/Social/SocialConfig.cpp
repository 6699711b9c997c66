#include "Platform/Social/SocialConfig.h"

#include <QUrl>
#include <sstream>

#include "Platform/Foundation/UserDefaults.h"

#ifndef VERBALUX_SOCIAL_APP_ID
#define VERBALUX_SOCIAL_APP_ID ""
#endif
#ifndef VERBALUX_SOCIAL_AUTHORIZE_URL
#define VERBALUX_SOCIAL_AUTHORIZE_URL ""
#endif
#ifndef VERBALUX_SOCIAL_TOKEN_URL
#define VERBALUX_SOCIAL_TOKEN_URL ""
#endif
#ifndef VERBALUX_SOCIAL_GRAPH_URL
#define VERBALUX_SOCIAL_GRAPH_URL ""
#endif
#ifndef VERBALUX_SOCIAL_PERMISSIONS
#define VERBALUX_SOCIAL_PERMISSIONS "publish_stream"
#endif

namespace vx {

namespace {

std::string setting(const char* key, const char* buildValue) {
  UserDefaults& defaults = UserDefaults::standard();
  std::string value = defaults.hasKey(key) ? defaults.stringForKey(key) : std::string();
  return value.empty() ? std::string(buildValue) : value;
}

double seconds(const char* key, double fallback) {
  UserDefaults& defaults = UserDefaults::standard();
  double value = defaults.hasKey(key) ? defaults.doubleForKey(key) : 0;
  return value > 0 ? value : fallback;
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) items.push_back(item);
  return items;
}

}  // namespace

SocialConfig SocialConfig::current() {
  SocialConfig c;
  c.appId = setting(kAppIdKey, VERBALUX_SOCIAL_APP_ID);
  c.authorizeURL = setting(kAuthorizeURLKey, VERBALUX_SOCIAL_AUTHORIZE_URL);
  c.tokenURL = setting(kTokenURLKey, VERBALUX_SOCIAL_TOKEN_URL);
  c.graphURL = setting(kGraphURLKey, VERBALUX_SOCIAL_GRAPH_URL);
  c.permissions = splitList(setting(kPermissionsKey, VERBALUX_SOCIAL_PERMISSIONS));
  c.loginTimeoutSeconds = seconds(kLoginTimeoutKey, c.loginTimeoutSeconds);
  c.requestTimeoutSeconds = seconds(kRequestTimeoutKey, c.requestTimeoutSeconds);
  return c;
}

bool SocialConfig::isAcceptableURL(const std::string& url) {
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty()) return false;
  if (u.scheme() == "https") return true;
  return u.scheme() == "http" && u.host() == "127.0.0.1";
}

}  // namespace vx
