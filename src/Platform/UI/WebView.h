// A page of HTML shown in a scrolling view: rich text, images and links, the subset of HTML
// that Qt's text documents lay out (no scripts, no network). Relative addresses resolve
// against the base address given with the page, so a page among the application's resources
// shows its images and links to its sibling pages. Before following any address the view asks
// its delegate; a tapped link that the delegate allows loads in place when it is a local file.
#pragma once

#include <memory>
#include <string>

#include "Platform/UI/ScrollView.h"

namespace vx {

class WebView;

struct URLRequest {
  std::string url;  // absolute ("file:///…/info.html", "https://…")
};

enum class WebViewNavigationType {
  LinkClicked,
  FormSubmitted,
  BackForward,
  Reload,
  FormResubmitted,
  Other
};

class WebViewDelegate : public ScrollViewDelegate {
 public:
  virtual bool shouldStartLoadWithRequest(WebView* /*webView*/, const URLRequest& /*request*/,
                                          WebViewNavigationType /*navigationType*/) {
    return true;
  }
  virtual void webViewDidStartLoad(WebView* /*webView*/) {}
  virtual void webViewDidFinishLoad(WebView* /*webView*/) {}
  virtual void didFailLoadWithError(WebView* /*webView*/, const std::string& /*error*/) {}
};

enum class DataDetectorTypes { None, PhoneNumber, Link, All };

class WebView : public ScrollView {
 public:
  static constexpr float kMargin = 8;

  WebView();
  explicit WebView(Rect frame);
  ~WebView() override;

  WebViewDelegate* webDelegate() const { return webDelegate_; }
  // Also the scroll view's delegate.
  void setDelegate(WebViewDelegate* delegate);
  DataDetectorTypes dataDetectorTypes() const { return detectors_; }
  void setDataDetectorTypes(DataDetectorTypes types) { detectors_ = types; }

  // Shows `html`; relative addresses resolve against `baseURL` (a folder as "file:///dir/" or
  // a plain path).
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  // Loads a local file ("file://" address or path); other addresses fail (no network here).
  void loadRequest(const URLRequest& request);
  const std::string& currentURL() const { return url_; }
  // The page's plain text (for tests and accessibility).
  std::string plainText() const;
  // The absolute address of the link at a point of the page (content coordinates), or "".
  std::string linkAt(Point contentPoint) const;
  // A tap on the page at a point in this view's coordinates: follows a link there.
  void tapAt(Point point);

  void layoutSubviews() override;

 private:
  struct Page;
  friend class WebPageView;
  void load(const URLRequest& request);  // without asking the delegate
  void show(const std::string& html, const std::string& baseURL, const std::string& url);
  WebViewDelegate* webDelegate_ = nullptr;
  DataDetectorTypes detectors_ = DataDetectorTypes::All;
  std::string url_;
  std::unique_ptr<Page> page_;
  std::shared_ptr<View> pageView_;
};

}  // namespace vx
