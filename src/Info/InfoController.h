// The info page: the application's own "info" "html" resource in a web view, with relative
// addresses resolving among the resources. A tapped http or https link opens in the desktop's
// browser instead of the page; a link to another page of the resource folder opens in the page;
// any other link (another scheme, a file elsewhere) is not followed.
#pragma once

#include <memory>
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
  // True for a page inside the folder of the info page (a relative link among the resources).
  bool isPageOfResources(const std::string& url) const;
  std::shared_ptr<WebView> web_;
  std::string pageFolderURL_;  // "file:///…/", with its trailing slash
};

}  // namespace vx
