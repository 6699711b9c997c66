// The program in a real X server: Xvfb on a free display, `verbalux` started with a photo,
// clicked through with xdotool, its window photographed with ImageMagick's import. It checks
// what a user sees: a mosaic in the photo area after STYLE, FINETUNE and "Re-Render", and the
// same photo again after Ctrl+Q and a new start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/UITestSupport.h"

extern char** environ;

namespace vx {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTimeoutSeconds = 90;

// Output of a shell command (stdout), trimmed.
std::string output(const std::string& command) {
  std::string text;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) text += buf;
    pclose(p);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// Waits for a child; its exit status, or -1 if it did not end in time.
int waitExit(pid_t pid, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// An X server of our own on the first free display.
class VirtualScreen {
 public:
  VirtualScreen() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1100x24", "-nolisten", "tcp"},
                 {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualScreen() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitExit(pid_, 10);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

class DesktopSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = test::scratchDirectory("desktop");
    ASSERT_FALSE(screen_.display().empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    if (app_ > 0 && waitExit(app_, 0) < 0) {
      kill(app_, SIGKILL);
      waitExit(app_, 10);
    }
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }

  std::string x(const std::string& command) {
    return output("DISPLAY=" + screen_.display() + " " + command + " 2>/dev/null");
  }

  void launch(std::vector<std::string> args) {
    args.insert(args.begin(), std::string(VX_BUILD_DIR) + "/bin/verbalux");
    std::vector<std::string> env = {"DISPLAY=" + screen_.display(), "VERBALUX_HOME=" + home_,
                                    "QT_QPA_PLATFORM=xcb", "HOME=" + home_};
    for (const char* keep : {"PATH", "VERBALUX_FONTS_DIR", "LANG"}) {
      if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
    }
    app_ = spawn(args, env);
    ASSERT_GT(app_, 0);
    const auto end = Clock::now() + std::chrono::duration<double>(kTimeoutSeconds);
    while (window_.empty() && Clock::now() < end) {
      window_ = x("xdotool search --onlyvisible --name '^Verbalux$' | head -1");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window_.empty()) << "no window appeared";
    const std::string size = x("xdotool getwindowgeometry --shell " + window_);
    const auto value = [&](const char* key) {
      const auto at = size.find(key);
      return at == std::string::npos ? 0 : std::stoi(size.substr(at + std::strlen(key)));
    };
    width_ = value("WIDTH=");
    height_ = value("HEIGHT=");
    ASSERT_GT(width_, 0);
  }

  // Window points of the 320 x 480 screen to window pixels (uniformly scaled, centred).
  std::pair<int, int> pixel(float px, float py) const {
    const float s = std::min(width_ / 320.f, height_ / 480.f);
    const float ox = (width_ - 320 * s) / 2, oy = (height_ - 480 * s) / 2;
    return {static_cast<int>(ox + px * s), static_cast<int>(oy + py * s)};
  }
  void click(float px, float py) {
    auto [wx, wy] = pixel(px, py);
    x("xdotool mousemove --window " + window_ + " " + std::to_string(wx) + " " +
      std::to_string(wy) + " click 1");
  }
  void key(const std::string& keys) {
    auto [wx, wy] = pixel(160, 240);
    x("xdotool mousemove --window " + window_ + " " + std::to_string(wx) + " " +
      std::to_string(wy) + " key " + keys);
  }

  // With VERBALUX_SCREENSHOTS set, the shots a user would see are kept there.
  void keep(const Image& image, const char* name) {
    if (const char* dir = std::getenv("VERBALUX_SCREENSHOTS")) {
      fs::create_directories(dir);
      EXPECT_TRUE(writePNGFile(image, std::string(dir) + "/" + name));
    }
  }

  ImageRef shot() {
    const std::string file = home_ + "/shot.png";
    x("import -window " + window_ + " png:" + file);
    return loadImageFile(file).image;
  }
  // A screenshot once the window has stopped changing (the spinner and slides are over).
  ImageRef settledShot() {
    ImageRef last = shot();
    const auto end = Clock::now() + std::chrono::duration<double>(kTimeoutSeconds);
    int still = 0;
    while (Clock::now() < end && still < 3) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      ImageRef now = shot();
      still = (now && last && difference(*now, *last) == 0) ? still + 1 : 0;
      last = now;
    }
    return last;
  }

  // Mean absolute difference of luminance over the photo area.
  double difference(const Image& a, const Image& b) const {
    double sum = 0;
    int n = 0;
    for (float py = 76; py < 404; py += 2) {
      for (float px = 20; px < 300; px += 2) {
        sum += std::abs(luma(a, px, py) - luma(b, px, py));
        ++n;
      }
    }
    return sum / n;
  }
  double luma(const Image& img, float px, float py) const {
    auto [wx, wy] = pixel(px, py);
    const float scale = img.pixelWidth() / static_cast<float>(width_);
    const uint32_t c = test::rgbAt(img, {wx * scale / img.scale(), wy * scale / img.scale()});
    return 0.299 * (c >> 16 & 255) + 0.587 * (c >> 8 & 255) + 0.114 * (c & 255);
  }
  // How much one row of the photo area varies: words make sharp steps, the background little.
  double rowContrast(const Image& img, float py) const {
    double sum = 0;
    int n = 0;
    for (float px = 24; px < 296; px += 1) {
      sum += std::abs(luma(img, px, py) - luma(img, px + 1, py));
      ++n;
    }
    return sum / n;
  }

  VirtualScreen screen_;
  std::string home_;
  pid_t app_ = -1;
  std::string window_;
  int width_ = 0, height_ = 0;
};

TEST_F(DesktopSessionTest, RenderQuitAndStartAgainWithTheSamePhoto) {
  const std::string photo = std::string(VX_PHOTOS_DIR) + "/astronaut.png";
  launch({photo});
  ImageRef first = settledShot();
  ASSERT_TRUE(first);
  key("Escape");  // the welcome alert of a first start
  first = settledShot();

  click(200, 450);  // STYLE
  settledShot();
  key("Escape");
  settledShot();
  click(280, 450);  // FINETUNE
  settledShot();
  click(238, 360);  // "Re-Render"
  keep(*settledShot(), "desktop-finetune.png");
  key("Escape");
  ImageRef rendered = settledShot();
  ASSERT_TRUE(rendered);
  keep(*rendered, "desktop-main-screen.png");
  // New words on the photo: the area changed, and rows across the square picture (above and
  // below where a wide picture would end) are full of letters' edges.
  EXPECT_GT(difference(*rendered, *first), 2.0);
  for (float row : {110.f, 240.f, 370.f}) EXPECT_GT(rowContrast(*rendered, row), 6.0) << row;

  key("ctrl+q");
  EXPECT_EQ(waitExit(app_, kTimeoutSeconds), 0);
  app_ = -1;
  window_.clear();
  EXPECT_TRUE(fs::exists(home_ + "/caches/org.jpg"));

  launch({});
  ImageRef again = settledShot();
  ASSERT_TRUE(again);
  keep(*again, "desktop-after-restart.png");
  for (float row : {110.f, 240.f, 370.f}) EXPECT_GT(rowContrast(*again, row), 6.0) << row;
  const ImageLoadResult kept = loadImageFile(home_ + "/caches/org.jpg");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.image->pixelWidth(), 512);
  EXPECT_EQ(kept.image->pixelHeight(), 512);
  key("ctrl+q");
  EXPECT_EQ(waitExit(app_, kTimeoutSeconds), 0);
  app_ = -1;
}

}  // namespace
}  // namespace vx
