#include "Info/InfoController.h"

namespace vx {

InfoController::InfoController() = default;
InfoController::~InfoController() = default;
WebView* InfoController::webView() {
  view();
  return web_.get();
}
bool InfoController::shouldStartLoadWithRequest(WebView*, const URLRequest&,
                                                WebViewNavigationType) {
  return true;
}
void InfoController::webViewDidStartLoad(WebView*) {}
void InfoController::webViewDidFinishLoad(WebView*) {}
void InfoController::didFailLoadWithError(WebView*, const std::string&) {}
void InfoController::loadView() { ViewController::loadView(); }

}  // namespace vx
