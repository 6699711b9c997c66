// The desktop's ways in: the keyboard shortcuts, files dropped on the window, pictures pasted
// from the clipboard and photos named on the command line, on the headless harness.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "App/DesktopInput.h"
#include "Classes/Main/MainController.h"
#include "Classes/Presets/PresetMenu.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

void dismissAlerts() {
  for (AlertView* a : AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
}

// Gives each test its own scratch home and a main controller whose first render has finished, so
// renderCount starts at 1 and the tests count on from there.
class DesktopInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = test::scratchDirectory("desktopinput");
    // The home variable has to be set before settingsFile is asked for its path and before the
    // controller is built. The settings object is shared by the whole process, hence the reopen
    // for each test.
    setenv(paths::kHomeEnvironmentVariable, home_.c_str(), 1);
    UserDefaults::standard().reopen(paths::settingsFile());
    RenderPipeline::Sources sources;
    sources.pixelBudget = [] { return 120000; };
    controller_ = std::make_shared<MainController>(sources);
    ui_ = std::make_unique<test::UIHarness>(controller_, 1);
    installDesktopInput(ui_->app(), *controller_);
    dismissAlerts();
    waitForRender();
  }
  // The order matters: the render ends while the controller still exists, then the drop handler
  // and the shortcuts, which were installed with a reference to that controller, are replaced by
  // empty ones, and only then are the harness and the controller released.
  void TearDown() override {
    waitForRender();
    dismissAlerts();
    ui_->app().setFileDropHandler({});
    for (const char* keys : {"Ctrl+O", "Ctrl+S", "Ctrl+V", "Esc", "Ctrl+Q"})
      ui_->app().addShortcut(keys, {});
    ui_.reset();
    controller_.reset();
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }
  // With no render running the condition holds at once and only the settling steps remain. A
  // timeout fails the test, but the assertion returns from this helper alone, so the caller goes
  // on.
  void waitForRender() {
    ASSERT_TRUE(ui_->runUntil([this] { return !controller_->isRendering(); }, 60));
    ui_->advance(1);
    ui_->runUntilIdle();
  }
  bool press(const char* keys) { return ui_->app().performShortcut(keys); }
  std::string file(const char* name, const std::string& bytes) {
    const std::string path = home_ + "/" + name;
    // The temporary stream is destroyed at the end of the statement, so the file is closed and
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string home_;
  std::shared_ptr<MainController> controller_;
  std::unique_ptr<test::UIHarness> ui_;
};

TEST_F(DesktopInputTest, ShortcutsOpenTheLibraryAndShareAndEscClosesTheMenu) {
  press("Ctrl+O");
  ui_->runUntilIdle();
  ViewController* picker = controller_->modalViewController();
  EXPECT_NE(dynamic_cast<ImagePickerController*>(picker), nullptr);
  // Over a presented screen the header's shortcuts do nothing, as its covered buttons would.
  press("Ctrl+S");
  press("Ctrl+O");
  // Comparing with the pointer taken earlier shows that the same picker is still up, not a second
  // one or the share screen.
  EXPECT_EQ(controller_->modalViewController(), picker);
  controller_->dismissModalViewControllerAnimatedYes();
  ui_->advance(1);
  press("Ctrl+S");
  ui_->runUntilIdle();
  auto* nav = dynamic_cast<NavigationController*>(controller_->modalViewController());
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->topViewController()->title(), "Share");
  controller_->dismissModalViewControllerAnimatedYes();
  ui_->advance(1);

  controller_->onButtonPreset(nullptr);
  ui_->advance(1);
  press("Esc");
  ui_->advance(1);
  EXPECT_EQ(controller_->openMenu(), nullptr);
  // Still the first render: opening and closing these screens must not start another.
  EXPECT_EQ(controller_->renderCount(), 1);
}

TEST_F(DesktopInputTest, ShortcutsDoNothingDuringARender) {
  controller_->onButtonFinetuneRender(nullptr);
  // Without this check the test could pass with no render in progress, and the key presses below
  // would prove nothing.
  ASSERT_TRUE(controller_->isRendering());
  press("Ctrl+O");
  press("Ctrl+S");
  waitForRender();
  // Looking only after the render has ended also shows that the shortcuts were dropped, not held
  // back until it was over.
  EXPECT_EQ(controller_->modalViewController(), nullptr);
}

TEST_F(DesktopInputTest, APastedPictureIsTakenAsAPickedPhoto) {
  QImage picture(300, 200, QImage::Format_RGB32);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) picture.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
  QGuiApplication::clipboard()->setImage(picture);
  press("Ctrl+V");
  waitForRender();
  // One render from SetUp plus one for the pasted picture.
  ASSERT_EQ(controller_->renderCount(), 2);
  EXPECT_EQ(controller_->pipeline().originalImage()->pixelWidth(), 300);
  EXPECT_EQ(controller_->pipeline().originalImage()->pixelHeight(), 200);
  EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(DesktopInputTest, PastingTextDoesNothingAndABadFileIsRefused) {
  // Kept to show below that a refused file leaves the current photo in place.
  const ImageRef before = controller_->pipeline().originalImage();
  QGuiApplication::clipboard()->setText("just some words");
  press("Ctrl+V");
  ui_->runUntilIdle();
  EXPECT_TRUE(AlertView::visibleAlerts().empty());

  // The clipboard takes ownership of the QMimeData in setMimeData, so the test does not delete it.
  auto* data = new QMimeData;
  // The name and the first bytes are those of a JPEG, but the file stops after three bytes, so it
  // can only be refused on reading, not by its extension.
  data->setUrls({QUrl::fromLocalFile(QString::fromStdString(file("cut.jpg", "\xFF\xD8\xFF")))});
  QGuiApplication::clipboard()->setMimeData(data);
  press("Ctrl+V");
  ui_->runUntilIdle();
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
  EXPECT_EQ(AlertView::visibleAlerts().front()->title(), "");
  EXPECT_EQ(controller_->pipeline().originalImage(), before);
  EXPECT_EQ(controller_->renderCount(), 1);
}

TEST_F(DesktopInputTest, ADropTakesTheFirstPhotoThatReads) {
  const std::string photo = std::string(VX_PHOTOS_DIR) + "/coffee.png";
  // The unreadable file comes first on purpose of the order: the drop still counts as handled, and
  // the missing alert shows that the text file was passed over silently.
  EXPECT_TRUE(ui_->app().dropFiles({file("notes.txt", "not a picture"), photo}));
  waitForRender();
  EXPECT_TRUE(AlertView::visibleAlerts().empty());
  EXPECT_EQ(controller_->pipeline().originalImage()->pixelWidth(), 600);
}

// Each case pairs a command line with the paths expected from it. The program name is skipped, an
// option such as -platform or --display takes its value with it ("xcb" and ":3" are not photos),
// while -reverse has no value and leaves "d.jpg" alone. A file address becomes a local path with
// %20 decoded to a space.
TEST(PhotoArguments, PathsAndFileAddressesWithoutQtsOptions) {
  // clang-format off
  const struct { std::vector<const char*> argv; std::vector<std::string> paths; } kCases[] = {
      {{"verbalux"}, {}},
      {{"verbalux", "a.jpg"}, {"a.jpg"}},
      {{"verbalux", "-platform", "xcb", "a.jpg"}, {"a.jpg"}},
      {{"verbalux", "--display", ":3", "b.png", "c.jpg"}, {"b.png", "c.jpg"}},
      {{"verbalux", "file:///tmp/my%20photo.jpg"}, {"/tmp/my photo.jpg"}},
      {{"verbalux", "-reverse", "d.jpg"}, {"d.jpg"}},
  };
  // clang-format on
  for (const auto& c : kCases) {
    // The pointers lead to string literals, so photoArguments must not write through them. No null
    // pointer closes this array, which leaves the count as its only bound.
    std::vector<char*> argv;
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(photoArguments(static_cast<int>(argv.size()), argv.data()), c.paths);
  }
}

}  // namespace
}  // namespace vx
