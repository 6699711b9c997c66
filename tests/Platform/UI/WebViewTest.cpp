/*
 * Drives a web view with small pages and checks what its delegate is asked, what is shown and
 * which links leave the page. The fixture writes a second page into a scratch directory, which
 * also serves as the base for HTML given as a string. Tests tap the first line of text, then read
 * the delegate's records, the URLs the harness saw opened and the page's plain text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/UI/Application.h"
#include "Platform/UI/UITestSupport.h"
#include "Platform/UI/WebView.h"

namespace vx {
namespace {

// As the info page does: web links go to the browser, everything else loads in place.
struct InfoRules : WebViewDelegate {
  std::vector<std::string> asked, failed;
  int started = 0, finished = 0;
  bool shouldStartLoadWithRequest(WebView*, const URLRequest& r,
                                  WebViewNavigationType type) override {
    asked.push_back(r.url);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    bool web = r.url.rfind("http://", 0) == 0 || r.url.rfind("https://", 0) == 0;
    // Both conditions count: a web address that is loaded by a call rather than a click is still
    // allowed to load in place.
    if (web && type == WebViewNavigationType::LinkClicked) {
      Application::shared().openURL(r.url);
      return false;
    }
    return true;
  }
  void webViewDidStartLoad(WebView*) override { ++started; }
  void webViewDidFinishLoad(WebView*) override { ++finished; }
  void didFailLoadWithError(WebView*, const std::string& e) override { failed.push_back(e); }
};

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::scratchDirectory("ui-test-pages");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "more.html") << "<html><body><p>Second page</p></body></html>";
    web = std::make_shared<WebView>(Rect{0, 0, 320, 480});
    web->setDelegate(&rules);
    ui.root().addSubview(web);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The middle of the first line, where each test page puts its link.
  Point firstLine() { return {40, WebView::kMargin + 8}; }

  // The web view is given a bare pointer to this. Members are destroyed in reverse order, so
  // rules, declared first, outlives both web and the harness.
  InfoRules rules;
  test::UIHarness ui;
  std::filesystem::path dir;
  std::shared_ptr<WebView> web;
};

TEST_F(WebViewTest, WebLinksOpenTheBrowserAndLeaveThePage) {
  web->loadHTMLString("<p><a href=\"https://example.org/\">A link to the web</a></p>",
                      dir.string());
  EXPECT_EQ(rules.started, 1);
  EXPECT_EQ(rules.finished, 1);
  EXPECT_EQ(web->linkAt(firstLine()), "https://example.org/");
  ui.tap(firstLine());
  EXPECT_EQ(ui.openedURLs(), std::vector<std::string>{"https://example.org/"});
  EXPECT_NE(web->plainText().find("A link to the web"), std::string::npos);
}

TEST_F(WebViewTest, RelativeLinksLoadInPlace) {
  web->loadHTMLString("<p><a href=\"more.html\">More about it</a></p>", dir.string());
  ui.tap(firstLine());
  EXPECT_TRUE(ui.openedURLs().empty());
  EXPECT_NE(web->plainText().find("Second page"), std::string::npos);
  EXPECT_EQ(rules.asked.back(), "file://" + (dir / "more.html").string());
  // One finish for the HTML string and one for the page behind the link.
  EXPECT_EQ(rules.finished, 2);

  // A missing page fails and keeps what is shown.
  web->loadRequest({"file://" + (dir / "none.html").string()});
  EXPECT_EQ(rules.failed.size(), 1u);
  EXPECT_NE(web->plainText().find("Second page"), std::string::npos);
}

}  // namespace
}  // namespace vx
