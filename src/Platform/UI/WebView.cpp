/*
 * Shows local HTML by laying it out in a QTextDocument and painting that from a child view inside
 * the scroll view. Both public loads and a tapped link ask the delegate first; files then go
 * through load(), while HTML strings go straight to show(), which replaces page_ and lays it out
 * again. Layout, drawing and link lookup share kMargin, so a change to how one of them uses it has
 * to be matched in the others.
 */
#include "Platform/UI/WebView.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QUrl>
#include <cmath>

#include "Platform/UI/Painter.h"
#include "Platform/UI/PainterImpl.h"

namespace vx {

struct WebView::Page {
  // Laid out with no margin of its own; the view adds kMargin around it.
  QTextDocument doc;
  QUrl base;
};

// The laid-out page inside the scroll view; a tap on it follows the link under the finger.
class WebPageView : public View {
 public:
  explicit WebPageView(WebView* web) : web_(web) {}
  void draw(Painter& painter, Rect) override {
    if (!web_->page_) return;
    QPainter& p = *painter.impl().p;
    p.save();
    p.translate(WebView::kMargin, WebView::kMargin);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // A fresh context takes the application's palette, whose text may be light under a dark
    // desktop theme.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    web_->page_->doc.documentLayout()->draw(&p, ctx);
    p.restore();
  }

 protected:
  void touchesEnded(const TouchSet& touches, const Event&) override {
    Touch* t = touches.any();
    if (!t) return;
    // The location is taken in the web view's coordinates, which is what tapAt expects before it
    // converts to the page's own.
    web_->tapAt(t->locationIn(web_));
  }
  // Empty overrides replace the inherited handling, so only the end of a touch acts on the page.
  void touchesBegan(const TouchSet&, const Event&) override {}
  void touchesMoved(const TouchSet&, const Event&) override {}
  void touchesCancelled(const TouchSet&, const Event&) override {}

 private:
  WebView* web_;
};

namespace {

QUrl baseUrlFrom(const std::string& base) {
  QString s = QString::fromStdString(base);
  QUrl url = s.contains(QLatin1String("://")) ? QUrl(s) : QUrl::fromLocalFile(s);
  // A folder needs its trailing slash so that relative names resolve inside it.
  if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir() && !url.path().endsWith('/'))
    url.setPath(url.path() + '/');
  return url;
}

}  // namespace

WebView::WebView() : WebView(Rect{}) {}

WebView::WebView(Rect frame) : ScrollView(frame) {
  auto page = std::make_shared<WebPageView>(this);
  pageView_ = page;
  addSubview(pageView_);
}

// Defined here, where Page is complete, because the unique_ptr needs its full type to delete it.
WebView::~WebView() = default;

void WebView::setDelegate(WebViewDelegate* delegate) {
  webDelegate_ = delegate;
  // The base class keeps its own pointer for scroll events, so both have to change together.
  ScrollView::setDelegate(delegate);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  QUrl base = baseUrlFrom(baseURL);
  URLRequest request{base.toString().toStdString()};
  if (webDelegate_ &&
      !webDelegate_->shouldStartLoadWithRequest(this, request, WebViewNavigationType::Other))
    return;
  // A string has no address of its own, so currentURL() reports the base address afterwards.
  show(html, base.toString().toStdString(), request.url);
}

void WebView::loadRequest(const URLRequest& request) {
  if (webDelegate_ &&
      !webDelegate_->shouldStartLoadWithRequest(this, request, WebViewNavigationType::Other))
    return;
  load(request);
}

// Callers have already asked the delegate. Both failures return before show(), so the page on
// display and currentURL() stay as they were.
void WebView::load(const URLRequest& request) {
  QUrl url = baseUrlFrom(request.url);
  if (!url.isLocalFile()) {
    if (webDelegate_) webDelegate_->didFailLoadWithError(this, "Only local pages can be shown.");
    return;
  }
  QFile file(url.toLocalFile());
  if (!file.open(QIODevice::ReadOnly)) {
    if (webDelegate_) webDelegate_->didFailLoadWithError(this, "The page could not be read.");
    return;
  }
  std::string html = QString::fromUtf8(file.readAll()).toStdString();
  QUrl folder = url.adjusted(QUrl::RemoveFilename);
  show(html, folder.toString().toStdString(), url.toString().toStdString());
}

void WebView::show(const std::string& html, const std::string& baseURL, const std::string& url) {
  if (webDelegate_) webDelegate_->webViewDidStartLoad(this);
  // The old page is still in place during webViewDidStartLoad; from here on plainText() and
  // linkAt() read the new one.
  page_ = std::make_unique<Page>();
  page_->base = QUrl(QString::fromStdString(baseURL));
  // The base address goes in before the HTML, so relative image names can be resolved when the
  // document needs them.
  page_->doc.setBaseUrl(page_->base);
  page_->doc.setDocumentMargin(0);
  page_->doc.setHtml(QString::fromStdString(html));
  url_ = url;
  setContentOffset(minContentOffset());
  setNeedsLayout();
  // Laying out now gives the delegate the new content size by the time it hears that loading has
  // finished.
  layoutIfNeeded();
  pageView_->setNeedsDisplay();
  if (webDelegate_) webDelegate_->webViewDidFinishLoad(this);
}

void WebView::layoutSubviews() {
  Rect b = bounds();
  // At a width of 320 the text gets 304, 8 being left free on each side; the maximum stops a very
  // narrow view from giving a negative width.
  float width = std::max(0.0f, b.w - 2 * kMargin);
  float height = b.h;
  if (page_) {
    page_->doc.setTextWidth(width);
    // A text height of 500.3 rounds up to 501 and becomes 517 with both margins. A short page
    // still fills the view's height.
    height = std::max(height, float(std::ceil(page_->doc.size().height())) + 2 * kMargin);
  }
  pageView_->setFrame({0, 0, b.w, height});
  setContentSize({b.w, height});
  pageView_->setNeedsDisplay();
}

std::string WebView::plainText() const {
  return page_ ? page_->doc.toPlainText().toStdString() : std::string();
}

std::string WebView::linkAt(Point p) const {
  if (!page_) return {};
  QString href = page_->doc.documentLayout()->anchorAt(QPointF(p.x - kMargin, p.y - kMargin));
  if (href.isEmpty()) return {};
  // Relative links become absolute here, so the delegate and load() receive full addresses.
  return page_->base.resolved(QUrl(href)).toString().toStdString();
}

void WebView::tapAt(Point point) {
  Point content = pageView_->convertPointFrom(point, this);
  std::string link = linkAt(content);
  if (link.empty()) return;
  URLRequest request{link};
  if (webDelegate_ &&
      !webDelegate_->shouldStartLoadWithRequest(this, request, WebViewNavigationType::LinkClicked))
    return;
  load(request);
}

}  // namespace vx
