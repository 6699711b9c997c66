#include "Info/InfoController.h"

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Files.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"

namespace vx {
namespace {

constexpr const char* kMissingPage =
    "<html><body style=\"color:#ddd\"><p>The information page could not be read.</p></body>"
    "</html>";

std::string lowercase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The scheme of an absolute address in lower case ("" when there is none).
std::string schemeOf(const std::string& url) {
  std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  bool plain = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
  return plain ? lowercase(scheme) : std::string();
}

std::string folderURLOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  return "file://" + folder;
}

}  // namespace

InfoController::InfoController() = default;

InfoController::~InfoController() {
  if (web_) web_->setDelegate(nullptr);
}

WebView* InfoController::webView() {
  view();
  return web_.get();
}

void InfoController::loadView() {
  web_ = std::make_shared<WebView>(Rect{0, 0, 320, 480});
  web_->setBackgroundColor(Color::black());
  web_->setDataDetectorTypes(DataDetectorTypes::None);
  web_->setDelegate(this);
  setView(web_);
  const std::string path = Bundle::main().pathForResource("info", "html");
  std::optional<Bytes> bytes = path.empty() ? std::nullopt : readFile(path);
  std::string html = bytes ? std::string(bytes->begin(), bytes->end()) : std::string(kMissingPage);
  pageFolderURL_ = path.empty() ? std::string() : folderURLOf(path);
  web_->loadHTMLString(html, pageFolderURL_);
  // The folder as the page spells its addresses, so that links compare equal.
  if (!web_->currentURL().empty()) pageFolderURL_ = web_->currentURL();
}

// Web addresses the user taps go to the desktop's browser. Pages of the resource folder open
// here; nothing else is followed (no scripts, no other local files).
bool InfoController::shouldStartLoadWithRequest(WebView*, const URLRequest& request,
                                                WebViewNavigationType navigationType) {
  std::string scheme = schemeOf(request.url);
  if (navigationType == WebViewNavigationType::LinkClicked) {
    if (scheme == "http" || scheme == "https") {
      if (Application::exists()) Application::shared().openURL(request.url);
      return false;
    }
    return isPageOfResources(request.url);
  }
  return scheme.empty() || scheme == "file";
}

bool InfoController::isPageOfResources(const std::string& url) const {
  if (pageFolderURL_.empty() || url.rfind(pageFolderURL_, 0) != 0) return false;
  // No way up and out of the folder, written plainly or percent-encoded.
  std::string rest = lowercase(url.substr(pageFolderURL_.size()));
  return rest.find("..") == std::string::npos && rest.find("%2e") == std::string::npos;
}

void InfoController::webViewDidStartLoad(WebView* webView) {
  webView->setBackgroundColor(Color::black());
}

void InfoController::webViewDidFinishLoad(WebView*) {}

void InfoController::didFailLoadWithError(WebView*, const std::string&) {}

}  // namespace vx
