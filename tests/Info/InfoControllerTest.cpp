// The info page: our own page with the credits of every font and of the default photo, links
// that open the desktop's browser (down to the xdg-open the desktop services call), pages of
// the resource folder that open in place, and everything else left alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Info/InfoController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// A file that cannot be opened reads as an empty string. The browser test relies on this while it
// polls for a record that may not exist yet.
std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next line runs. An existing file is replaced.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Reads the HTML source itself, not what the web view shows, so that tags and attributes can be
// checked.
std::string infoPage() { return readText(std::string(VX_RESOURCES_DIR) + "/info.html"); }

// The rows of the font manifest: file name and licence.
std::vector<std::pair<std::string, std::string>> manifestFonts() {
  std::vector<std::pair<std::string, std::string>> fonts;
  std::istringstream in(readText(std::string(VX_RESOURCES_DIR) + "/fonts.tsv"));
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    // Comments and blank lines are skipped before the header is looked for, so the header is the
    // first line left, wherever it stands.
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> cols;
    std::stringstream row(line);
    for (std::string col; std::getline(row, col, '\t');) cols.push_back(col);
    // The file name is the second column and the licence the fifth. Shorter rows are dropped
    // silently here; the fixed count in the credits test would reveal them.
    if (cols.size() >= 5) fonts.emplace_back(cols[1], cols[4]);
  }
  return fonts;
}

class InfoPageTest : public ::testing::Test {
 protected:
  // The page as the main screen shows it: in a navigation screen with a Done button.
  void open() {
    // Members hold the controllers, so that the helpers and TearDown can reach them after this
    // returns.
    info = std::make_shared<InfoController>();
    info->navigationItem().setTitle("Info");
    // The button's action captures the fixture and not a shared pointer to the controller, so the
    // controller's own navigation item does not keep it alive.
    info->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(
        BarButtonSystemItem::Done,
        [this](BarButtonItem*) { info->dismissModalViewControllerAnimated(true); }));
    nav = std::make_shared<NavigationController>(info);
    nav->navigationBar()->setBarStyle(BarStyle::Black);
    ui.rootController().presentModalViewController(nav, false);
    // Lets the loading finish, so that tests can read the page as soon as open() returns.
    ui.runUntilIdle();
  }
  void TearDown() override {
    // Tests that only read the HTML file never call open(), so there may be no screen to dismiss.
    if (nav) ui.rootController().dismissModalViewControllerAnimated(false);
    // The bundle is shared by the whole process, so a folder set by resourcesWith must not outlast
    // its test.
    Bundle::main().setResourceDirectoryOverride("");
  }
  // Valid only after open(), which creates the controller.
  WebView& web() { return *info->webView(); }
  // A point of the page (the web view's content coordinates) on the link to `url`, scrolled
  // into view.
  std::optional<Point> linkPoint(const std::string& url) {
    WebView& w = web();
    // Probes the page from top to bottom on a grid of 5 x 3 points and takes the first hit. linkAt
    // answers with the resolved address, so a relative link has to be asked for by its full URL.
    for (float y = 0; y < w.contentSize().h; y += 3)
      for (float x = 0; x < w.bounds().w; x += 5) {
        if (w.linkAt({x, y}) != url) continue;
        // Brings the link to about 100 points below the top, or as near as the ends of the page
        // allow; a tap needs it on the visible part. The point returned stays valid because it is
        // in content coordinates, which scrolling does not change.
        w.setContentOffset(w.clampedOffset({0, y - 100}), false);
        ui.runUntilIdle();
        return Point{x, y};
      }
    return std::nullopt;
  }
  // Taps the page where it links to `url`, as the mouse would.
  void tapLink(const std::string& url) {
    std::optional<Point> p = linkPoint(url);
    // A failed ASSERT leaves this helper only, and the calling test goes on.
    ASSERT_TRUE(p) << "no link to " << url;
    // The conversion has to follow the scrolling in linkPoint, since it depends on the current
    // offset.
    ui.tap(web().convertPointTo(*p, nullptr));
    ui.runUntilIdle();
  }
  // A resource folder of the test's own with these pages.
  std::string resourcesWith(const std::vector<std::pair<std::string, std::string>>& pages) {
    std::string dir = test::scratchDirectory("info-pages");
    for (const auto& [name, html] : pages) writeText(dir + "/" + name, html);
    // The override must be in place before open() loads the page.
    Bundle::main().setResourceDirectoryOverride(dir);
    return dir;
  }

  // Declared first and so destroyed last: the harness outlives the controllers shown in it.
  test::UIHarness ui;
  std::shared_ptr<InfoController> info;
  std::shared_ptr<NavigationController> nav;
};

TEST_F(InfoPageTest, ShowsAboutStepsAndEveryCredit) {
  open();
  std::string text = web().plainText();
  for (const char* part : {"Verbalux turns a photo", "How to use it", "CROP", "WORDS", "STYLE",
                           "FINETUNE", "Credits", "Risto Saukon", "LGPL-3"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  // Every font the application draws with is credited with its own licence, in one row.
  const std::string page = infoPage();
  auto fonts = manifestFonts();
  // The fixed count keeps the loop below from passing on an empty or partly read manifest. It has
  // to change along with the number of fonts.
  ASSERT_EQ(fonts.size(), 27u);
  for (const auto& [file, licence] : fonts) {
    std::smatch row;
    // The dots of the file name are escaped to match literally, and [^\n] keeps the match on one
    // line. A table row of the page must therefore be written without line breaks.
    std::regex rowWithFile("<tr>[^\\n]*" + std::regex_replace(file, std::regex("\\."), "\\.") +
                           "[^\\n]*</tr>");
    ASSERT_TRUE(std::regex_search(page, row, rowWithFile)) << file;
    // The angle brackets demand that the licence be the whole text of an element, not part of a
    // longer one.
    EXPECT_NE(row.str().find(">" + licence + "<"), std::string::npos) << file;
  }
  EXPECT_EQ(web().backgroundColor(), Color::black());
  EXPECT_EQ(web().dataDetectorTypes(), DataDetectorTypes::None);
  // Searching backwards from position 0 can match only there, which makes this a test for the
  // prefix.
  EXPECT_EQ(web().currentURL().rfind("file://", 0), 0u);
}

// Works on the source text and needs no open page.
TEST_F(InfoPageTest, ThePageAsksNothingFromTheNetwork) {
  const std::string page = infoPage();
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<link"), std::string::npos);
  EXPECT_EQ(page.find("url("), std::string::npos);
  EXPECT_EQ(page.find("@import"), std::string::npos);
  std::regex source("src\\s*=\\s*\"([^\"]*)\"");
  // A colon in a src value would mean a scheme such as https:, so every image has to be named by a
  // plain path.
  for (auto it = std::sregex_iterator(page.begin(), page.end(), source);
       it != std::sregex_iterator(); ++it)
    EXPECT_EQ((*it)[1].str().find(':'), std::string::npos) << (*it)[1].str();
}

TEST_F(InfoPageTest, OnlyTappedWebLinksLeaveForTheBrowser) {
  open();
  // The address of the open page is that of its folder, so a file name can be appended directly to
  // form the URLs in the table.
  const std::string folder = web().currentURL();
  // A web address goes to the browser only when it was clicked, and even then the web view itself
  // must not load it. File addresses are allowed inside the resource folder alone, and stepping
  // out with dots is refused in both the plain and the percent-encoded spelling.
  struct Case {
    std::string url;
    WebViewNavigationType how;
    bool allowed, opened;
  };
  using N = WebViewNavigationType;
  // clang-format off
  const Case cases[] = {
      {"https://openfontlicense.org/",   N::LinkClicked, false, true},
      {"http://example.org/a?b=c",       N::LinkClicked, false, true},
      {"HTTPS://example.org/",           N::LinkClicked, false, true},
      {"https://example.org/",           N::Other,       false, false},
      {"javascript:alert(1)",            N::LinkClicked, false, false},
      {"JavaScript:alert(1)",            N::Other,       false, false},
      {"mailto:someone@example.org",     N::LinkClicked, false, false},
      {"file:///etc/passwd",             N::LinkClicked, false, false},
      {folder + "../../etc/passwd",      N::LinkClicked, false, false},
      {folder + "%2E%2E/secret.html",    N::LinkClicked, false, false},
      {folder + "second.html",           N::LinkClicked, true,  false},
      {folder + "info.html",             N::Other,       true,  false},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Opened addresses pile up over the rows, so each row is judged by how many it adds.
    std::size_t before = ui.openedURLs().size();
    // The decision is asked for directly and nothing is loaded, so the rows do not affect the page
    // or one another.
    EXPECT_EQ(info->shouldStartLoadWithRequest(&web(), {c.url}, c.how), c.allowed) << c.url;
    EXPECT_EQ(ui.openedURLs().size(), before + (c.opened ? 1 : 0)) << c.url;
    // The size is tested again because back() on an empty list is undefined, and the EXPECT above
    // does not stop the row.
    if (c.opened && ui.openedURLs().size() > before) EXPECT_EQ(ui.openedURLs().back(), c.url);
  }
}

TEST_F(InfoPageTest, TappingAWebLinkOpensTheBrowserAndLeavesThePage) {
  open();
  // Address and text are kept from before the tap, to show that the page did not move on.
  const std::string url = web().currentURL();
  const std::string text = web().plainText();
  tapLink("https://www.gnu.org/licenses/lgpl-3.0.html");
  EXPECT_EQ(ui.openedURLs(),
            std::vector<std::string>{"https://www.gnu.org/licenses/lgpl-3.0.html"});
  EXPECT_EQ(web().currentURL(), url);
  EXPECT_EQ(web().plainText(), text);
}

TEST_F(InfoPageTest, APageOfTheResourceFolderOpensInPlace) {
  // One relative link inside the folder and two that must be refused, a file elsewhere and a
  // script.
  resourcesWith({{"info.html",
                  "<p>First <a href=\"second.html\">next page</a></p>"
                  "<p><a href=\"file:///etc/hostname\">elsewhere</a></p>"
                  "<p><a href=\"javascript:alert(1)\">script</a></p>"},
                 {"second.html", "<p>The second page.</p>"}});
  open();
  const std::string folder = web().currentURL();
  // The refused links come first, while the page that holds them is still open.
  tapLink("javascript:alert(1)");
  tapLink("file:///etc/hostname");
  EXPECT_EQ(web().currentURL(), folder);
  EXPECT_NE(web().plainText().find("First"), std::string::npos);
  tapLink(folder + "second.html");
  EXPECT_EQ(web().currentURL(), folder + "second.html");
  EXPECT_EQ(web().plainText(), "The second page.");
  EXPECT_TRUE(ui.openedURLs().empty());
  // The black background has to survive the change of page.
  EXPECT_EQ(web().backgroundColor(), Color::black());
}

TEST_F(InfoPageTest, AMissingPageSaysSo) {
  // An empty list still switches to a new folder, which then has no info.html.
  resourcesWith({});
  open();
  EXPECT_NE(web().plainText().find("could not be read"), std::string::npos);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied at once, because the pointer from getenv may no longer be valid
    // after setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty optional means the variable was not set, which differs from set but empty, so it is
    // removed again.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // The pointer is kept without a copy, so the name must outlive the object, as a string literal
  // does.
  const char* name_;
  std::optional<std::string> old_;
};

// Through the desktop services down to xdg-open: a stub on PATH records what it was given.
TEST_F(InfoPageTest, TheDesktopBrowserGetsTheAddressThroughXdgOpen) {
  std::string dir = test::scratchDirectory("xdg-open-stub");
  std::string record = dir + "/opened.txt";
  // The stub puts each argument in brackets and ends the call with a newline. An address split in
  // two would show as two pairs of brackets, and the newline tells that the record is complete.
  writeText(dir + "/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> \"" +
                                   record + "\"\necho >> \"" + record + "\"\n");
  // The stub can be run as a command only with the execute permission.
  std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
  // The stub's folder comes first so that it is found before an installed xdg-open; the rest of
  // the path stays for other commands.
  std::string path = dir + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  // The desktop variables are removed so that the machine's own session or browser setting does
  // not steer the address past the stub. The old values return when the array is destroyed at the
  // end of the test.
  ScopedEnv env[] = {{"PATH", path.c_str()},
                     {"XDG_CURRENT_DESKTOP", nullptr},
                     {"DESKTOP_SESSION", nullptr},
                     {"BROWSER", nullptr},
                     {"DEFAULT_BROWSER", nullptr},
                     {"KDE_FULL_SESSION", nullptr},
                     {"GNOME_DESKTOP_SESSION_ID", nullptr}};
  ui.app().setURLOpener({});  // the real desktop services
  resourcesWith({{"info.html",
                  "<p><a href=\"javascript:alert(1)\">script</a></p>"
                  "<p><a href=\"file:///etc/hostname\">file</a></p>"
                  "<p><a href=\"https://example.org/verbalux?x=1&amp;y=2\">web</a></p>"}});
  open();
  tapLink("javascript:alert(1)");
  tapLink("file:///etc/hostname");
  // The page writes the ampersand as an entity, and the link's address holds the decoded
  // character.
  tapLink("https://example.org/verbalux?x=1&y=2");
  // The browser command runs as a process of its own, so the record has to be waited for. Its
  // newline is written last.
  ASSERT_TRUE(ui.runUntil([&] { return readText(record).find('\n') != std::string::npos; }, 10));
  // One address, as one argument, and nothing for the other two links.
  EXPECT_EQ(readText(record), "[https://example.org/verbalux?x=1&y=2]\n");
}

TEST_F(InfoPageTest, Screenshot) {
  open();
  ImageRef shot = ui.renderScreen();
  ASSERT_TRUE(shot);
  // The page's black under the black bar.
  EXPECT_EQ(test::rgbAt(*shot, {316, 240}), 0x000000u);
  EXPECT_EQ(test::rgbAt(*shot, {3, 300}), 0x000000u);
  // The picture is written only when the variable names a folder; the pixel checks above run
  // either way.
  if (const char* dir = std::getenv("VERBALUX_SCREENSHOTS"); dir && *dir) {
    std::string error;
    EXPECT_TRUE(writePNGFile(*shot, std::string(dir) + "/info@2x.png", &error)) << error;
  }
}

}  // namespace
}  // namespace vx
