// The info page: the application's own "info" "html" resource in a web view, with relative
// addresses resolving among the resources. A tapped http or https link opens in the desktop's
// browser instead of the page; links to other schemes are not followed out of the application.
#pragma once

#include <string>

#include "Platform/UI/ViewController.h"
#include "Platform/UI/WebView.h"

namespace vx {

class InfoController : public ViewController, public WebViewDelegate {
 public:
  InfoController();
  ~InfoController() override;

  // The page's web view (loads the view).
  WebView* webView();

  // Web view delegate.
  bool shouldStartLoadWithRequest(WebView* webView, const URLRequest& request,
                                  WebViewNavigationType navigationType) override;
  void webViewDidStartLoad(WebView* webView) override;
  void webViewDidFinishLoad(WebView* webView) override;
  void didFailLoadWithError(WebView* webView, const std::string& error) override;

 protected:
  void loadView() override;

 private:
  std::shared_ptr<WebView> web_;
};

}  // namespace vx
