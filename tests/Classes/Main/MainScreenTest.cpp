// The main screen on the headless harness: toolbar actions, render requests, touches during a
// render, the welcome alert, photos coming in (good and bad) and the lifecycle, each test in a
// scratch VERBALUX_HOME with a small pixel budget so that renders are quick.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Classes/AppSettings.h"
#include "Classes/Crop/CropMenu.h"
#include "Classes/Crop/CropView.h"
#include "Classes/Finetune/FinetuneMenu.h"
#include "Classes/FotoView/FotoView.h"
#include "Classes/JtAppDelegate.h"
#include "Classes/Main/MainController.h"
#include "Classes/Main/MainView.h"
#include "Classes/Presets/PresetMenu.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Classes/Style/StyleMenu.h"
#include "Classes/VerbaluxAppDelegate.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

std::string photo(const char* name) { return std::string(VX_PHOTOS_DIR) + "/" + name; }

// Takes button 0 without animation, so an alert from one step does not linger and count towards
// the next step's check.
void dismissAlerts() {
  for (AlertView* a : AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
}

// Holds the worker at the start of its style step until opened, so a test can act while a
// render is in flight.
struct Gate {
  // Atomic because the test changes it on its own thread while the worker polls it. A test that
  // closes the gate must open it again, or the wait for the render runs into its limit.
  std::atomic<bool> closed{false};
  void wait() const {
    while (closed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

// The fixture does not build the screen in SetUp. Each test calls start() itself, so it can first
// prepare files, settings or resources that the first render will meet.
class MainScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = test::scratchDirectory("mainscreen");
    // The variable must be set before the settings are reopened, since settingsFile() is expected
    // to lie in this test's own home.
    setenv(paths::kHomeEnvironmentVariable, home_.c_str(), 1);
    UserDefaults::standard().reopen(paths::settingsFile());
    dismissAlerts();
  }
  void TearDown() override {
    // A running render calls back into this fixture through sources(), so it has to end before the
    // members it uses are taken down. The controller is null when a test never called start().
    if (controller_) waitForRender();
    dismissAlerts();
    ui_.reset();
    // Taking the window down may bring the application back to the foreground and render.
    runMainLoopUntil([this] { return !controller_ || !controller_->isRendering(); }, 60);
    // Only now is no render left that could reach the controller through the currentStyle
    // callback.
    controller_.reset();
    // A window hidden by the test leaves the application in the background.
    Application::shared().enterForeground();
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }

  RenderPipeline::Sources sources() {
    RenderPipeline::Sources s;
    s.pixelBudget = [] { return 120000; };
    // Runs at the worker's style step. It waits at the gate first and reads the preset afterwards,
    // so a held render sees the preset as it is when the gate opens.
    s.currentStyle = [this] {
      gate_.wait();
      return controller_->currentPreset()->stamperStyle();
    };
    return s;
  }

  // Builds the screen (the first render starts) and waits for the first picture.
  MainController& start(float scale = 1) {
    // The controller comes first because the harness takes it as the content of its window, which
    // sets off the first render.
    controller_ = std::make_shared<MainController>(sources());
    ui_ = std::make_unique<test::UIHarness>(controller_, scale);
    waitForRender();
    return *controller_;
  }
  // A new process: settings as stored, a new controller on a new window.
  MainController& restart() {
    // The home directory is kept, so the photo and settings written before are found again.
    // References to the old controller are invalid after this call.
    waitForRender();
    ui_.reset();
    runMainLoopUntil([this] { return !controller_->isRendering(); }, 60);
    controller_.reset();
    UserDefaults::standard().reopen(paths::settingsFile());
    return start();
  }
  void waitForRender() {
    // On a timeout this returns from the helper alone. The failure is recorded, but the calling
    // test carries on.
    ASSERT_TRUE(ui_->runUntil([this] { return !controller_->isRendering(); }, 60));
    settle();
  }
  // Lets every animation end.
  void settle() {
    ui_->advance(1);
    ui_->runUntilIdle();
  }
  // Sends a real touch through the window, so it is dropped while the application ignores
  // interaction. Tests that call a handler directly bypass that barrier.
  void tap(const std::shared_ptr<JtButton>& button) { ui_->tapView(*button); }
  MainView& view() { return *controller_->mainView(); }
  FotoView& foto() { return *controller_->fotoView(); }
  std::string orgJpg() const { return paths::join(paths::cachesDirectory(), "org.jpg"); }

  std::string home_;
  Gate gate_;
  std::shared_ptr<MainController> controller_;
  std::unique_ptr<test::UIHarness> ui_;
};

TEST_F(MainScreenTest, FirstStartShowsTheDefaultPhotoAndItsPreview) {
  MainController& c = start();
  EXPECT_EQ(c.renderCount(), 1);
  ASSERT_TRUE(foto().orgImage());
  ASSERT_FALSE(foto().resImages().empty());
  EXPECT_FALSE(foto().activity());
  EXPECT_FALSE(c.pipeline().stampWords().empty());
  EXPECT_FALSE(Application::shared().isIgnoringInteractionEvents());
  // The view keeps the screen's size whatever frame it is given.
  auto other = std::make_shared<MainView>(Rect{0, 0, 100, 100});
  // Only the origin of a given frame is taken over: 100 by 100 and 640 by 960 both end as 320 by
  // 480.
  EXPECT_EQ(other->frame(), (Rect{0, 0, 320, 480}));
  other->setFrame({10, 20, 640, 960});
  EXPECT_EQ(other->frame(), (Rect{10, 20, 320, 480}));
  // The buttons sit where the bars put them.
  EXPECT_EQ(view().bSave()->frame(), (Rect{160, 0, 80, 54}));
  EXPECT_EQ(view().bFinetune()->frame(), (Rect{240, 6, 80, 54}));
}

TEST_F(MainScreenTest, CropButtonsCycleThePortraitFormsWithoutRendering) {
  MainController& c = start();
  tap(view().bCrop());
  settle();
  EXPECT_TRUE(foto().cropMode());
  // A negative y means that the header has slid out over the top edge to make room for the crop
  // screen.
  EXPECT_LT(view().header()->frame().y, 0);
  CropMenu& menu = *c.cropMenu();
  CropView& frame = *foto().cropView();
  // clang-format off
  const struct { const std::shared_ptr<JtButton>* button; int mode; } kPresses[] = {
      {&menu.bCrop43(), 2},
      {&menu.bCrop43(), 4},
      {&menu.bCrop43(), 2},
      {&menu.bCrop169(), 3},
      {&menu.bCrop169(), 5},
      {&menu.bCrop11(), 1},
      {&menu.bCropFree(), 0},
  };
  // clang-format on
  for (const auto& press : kPresses) {
    // Pressing the 4:3 button repeatedly alternates between modes 2 and 4, and 16:9 goes from 3 to
    // 5. The other two buttons have one mode each. The selected button must follow each press.
    tap(*press.button);
    ui_->runUntilIdle();
    EXPECT_EQ(frame.cropMode(), press.mode);
    EXPECT_EQ(menu.selectedButton(), press.button->get());
  }
  EXPECT_EQ(c.renderCount(), 1);
  EXPECT_FALSE(c.isRendering());
}

TEST_F(MainScreenTest, ClosingTheCropMenuKeepsItUntilTheNewPreviewIsShown) {
  MainController& c = start();
  tap(view().bCrop());
  settle();
  tap(c.cropMenu()->bCrop11());
  // Keeps the old picture alive, so the comparison at the end is between two distinct images and
  // not a reused address.
  const ImageRef before = foto().resImages().front();
  // The gate closes before the tap because closing the crop menu is what starts the render.
  // Holding it there makes the state in between visible.
  gate_.closed = true;
  tap(c.cropMenu()->bClose());
  settle();
  EXPECT_TRUE(c.isRendering());
  EXPECT_TRUE(foto().activity());
  EXPECT_TRUE(foto().cropMode());
  // The menu still touches the bottom edge of the 480 point screen even though settle() gave
  // animations time to end, so it is the pending render that keeps it there.
  EXPECT_EQ(c.cropMenu()->frame().y, 480 - c.cropMenu()->frame().h);
  EXPECT_EQ(c.openMenu(), c.cropMenu());
  gate_.closed = false;
  waitForRender();
  EXPECT_FALSE(foto().cropMode());
  EXPECT_EQ(c.cropMenu()->superview(), nullptr);
  EXPECT_EQ(view().header()->frame().y, 0);
  EXPECT_EQ(foto().center(), (Point{160, 240}));
  // The 1:1 crop reached the preview.
  const JTImage* preview = c.pipeline().previewImage();
  EXPECT_EQ(preview->w, preview->h);
  EXPECT_NE(foto().resImages().front(), before);
}

TEST_F(MainScreenTest, OpeningAndClosingMenusNeverRenders) {
  MainController& c = start();
  const ImageRef shown = foto().resImages().front();
  // clang-format off
  const struct { const std::shared_ptr<JtButton>* open; MenuView* menu; } kMenus[] = {
      {&view().bPreset(), c.presetsMenu()},
      {&view().bFinetune(), c.finetuneMenu()},
  };
  // clang-format on
  for (const auto& m : kMenus) {
    tap(*m.open);
    settle();
    EXPECT_EQ(c.openMenu(), m.menu);
    EXPECT_LT(view().header()->frame().y, 0);
    // With a menu open the photo's centre moves up by 90 points, from 240 to 150, and closing the
    // menu brings it back.
    EXPECT_EQ(foto().center(), (Point{160, 150}));
    tap(m.menu->bClose());
    settle();
    EXPECT_EQ(c.openMenu(), nullptr);
    EXPECT_EQ(m.menu->superview(), nullptr);
    EXPECT_EQ(view().header()->frame().y, 0);
    EXPECT_EQ(foto().center(), (Point{160, 240}));
  }
  EXPECT_EQ(c.renderCount(), 1);
  // Compares the image object itself: a new render with an equal picture would still fail here.
  EXPECT_EQ(foto().resImages().front(), shown);
}

TEST_F(MainScreenTest, TouchesDuringARenderHaveNoEffect) {
  MainController& c = start();
  tap(view().bFinetune());
  settle();
  gate_.closed = true;
  tap(c.finetuneMenu()->bRender());
  ASSERT_TRUE(c.isRendering());
  EXPECT_TRUE(Application::shared().isIgnoringInteractionEvents());
  // These three taps fall into the held render and must be lost, not queued. The count of 2
  // further down is the first render plus the single tap that came before them.
  tap(c.finetuneMenu()->bClose());
  tap(c.finetuneMenu()->bRender());
  tap(view().bCrop());
  settle();
  EXPECT_EQ(c.openMenu(), c.finetuneMenu());
  // Also rules out that one of the taps opened a screen on top of the menu.
  EXPECT_EQ(controller_->modalViewController(), nullptr);
  gate_.closed = false;
  waitForRender();
  EXPECT_EQ(c.renderCount(), 2);
  EXPECT_EQ(c.openMenu(), c.finetuneMenu());
  EXPECT_FALSE(Application::shared().isIgnoringInteractionEvents());
}

TEST_F(MainScreenTest, ReRenderDrawsNewWordsAndASliderKeepsThem) {
  MainController& c = start();
  tap(view().bFinetune());
  settle();
  const uint32_t seed = c.pipeline().seed();
  JtSlider& edge = *c.finetuneMenu()->sEdge();
  edge.setValue(1234);
  // Stands for the finger leaving the slider. The render it starts must take the new threshold but
  // keep the seed, and with it the words.
  edge.sendActionsForControlEvents(ControlEvent::TouchUpInside);
  waitForRender();
  EXPECT_EQ(c.renderCount(), 2);
  EXPECT_EQ(c.pipeline().seed(), seed);
  EXPECT_EQ(c.pipeline().stamper()->edgeThreshold, 1234);
  // A seed comes from the clock's seconds; step past the second the first one came from.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  tap(c.finetuneMenu()->bRender());
  waitForRender();
  EXPECT_EQ(c.renderCount(), 3);
  EXPECT_NE(c.pipeline().seed(), seed);
}

TEST_F(MainScreenTest, APickedPhotoResetsTheCropAndRendersWithTheSameWords) {
  MainController& c = start();
  tap(view().bCrop());
  settle();
  tap(c.cropMenu()->bCrop169());
  // Words and seed are copied before the photo changes, because the pipeline's own values may be
  // replaced by the render that follows.
  const auto words = c.pipeline().stampWords();
  const uint32_t seed = c.pipeline().seed();
  ASSERT_TRUE(c.openPhotoFile(photo("kite.jpg")));
  waitForRender();
  // The 16:9 choice made above belongs to the old photo, so both the menu's button and the crop
  // frame must go back to the free form.
  EXPECT_EQ(c.cropMenu()->selectedButton(), c.cropMenu()->bCropFree().get());
  EXPECT_EQ(foto().cropView()->cropMode(), 0);
  const ImageRef& org = c.pipeline().originalImage();
  // The file is decoded separately here, so the expected width comes from the photo itself and not
  // from a number that must be kept in step with it.
  const ImageLoadResult kite = loadImageFile(photo("kite.jpg"));
  EXPECT_EQ(org->pixelWidth(), kite.image->pixelWidth());
  EXPECT_EQ(c.pipeline().seed(), seed);
  EXPECT_EQ(c.pipeline().stampWords(), words);
}

TEST_F(MainScreenTest, BadPhotosAreRefusedAndChangeNothing) {
  MainController& c = start();
  const std::string dir = home_ + "/bad";
  fs::create_directories(dir);
  std::ifstream in(photo("kite.jpg"), std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string jpeg((std::istreambuf_iterator<char>(in)), {});
  // Returns the path it wrote, so the table below can create its files while it is being filled.
  // The missing file is named there without being written.
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    return dir + "/" + name;
  };
  std::string damaged = jpeg;
  // Overwrites each seventh byte from offset 600 on. The start of the file stays intact, so it
  // still looks like a JPEG and the damage is met in the data behind it.
  for (std::size_t i = 600; i < damaged.size(); i += 7) damaged[i] = static_cast<char>(0x5A);
  // clang-format off
  const std::string kFiles[] = {
      write("truncated.jpg", jpeg.substr(0, jpeg.size() / 3)),
      write("damaged.jpg", damaged),
      write("notes.jpg", "these are words, not a picture\n"),
      write("empty.png", ""),
      dir + "/missing.jpg",
  };
  // clang-format on
  const ImageRef org = c.pipeline().originalImage();
  const ImageRef shown = foto().resImages().front();
  for (const std::string& file : kFiles) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(c.openPhotoFile(file));
    ui_->runUntilIdle();
    // Exactly one alert per file. It has to be dismissed in each round, or the next file would
    // find two.
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    AlertView* alert = AlertView::visibleAlerts().front();
    EXPECT_EQ(alert->title(), "");
    EXPECT_FALSE(alert->message().empty());
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "Ok");
    dismissAlerts();
    EXPECT_FALSE(c.isRendering());
    // The refused photo must leave the same image objects in place, both in the pipeline and on
    // the screen.
    EXPECT_EQ(c.pipeline().originalImage(), org);
    EXPECT_EQ(foto().resImages().front(), shown);
  }
  // Too large: more pixels than the limit allows.
  UserDefaults::standard().setObject(kMaxPhotoPixelsDefaultsKey, Value(10000));
  // The limit of 10000 pixels, as in a 100 by 100 picture, takes effect on the running controller
  // without a restart. This goes through the call that takes a list of files.
  EXPECT_FALSE(c.openPhotoFiles({photo("kite.jpg")}));
  EXPECT_EQ(AlertView::visibleAlerts().size(), 1u);
  EXPECT_EQ(c.pipeline().originalImage(), org);
  EXPECT_EQ(c.renderCount(), 1);
}

TEST_F(MainScreenTest, APhotoArrivingDuringARenderFollowsIt) {
  MainController& c = start();
  gate_.closed = true;
  // Calls the handler directly, which starts the render without a touch.
  c.onButtonFinetuneRender(nullptr);
  ASSERT_TRUE(c.isRendering());
  // The photo is accepted although a render is in flight. It must wait its turn and neither be
  // refused nor disturb the running one.
  ASSERT_TRUE(c.openPhotoFile(photo("path.jpg")));
  gate_.closed = false;
  waitForRender();
  // The wait above may return in the gap between two renders, so this one asks for the count too:
  // the first picture, the held render and the photo's own make 3.
  ASSERT_TRUE(ui_->runUntil([&] { return c.renderCount() == 3 && !c.isRendering(); }, 60));
  const ImageLoadResult path = loadImageFile(photo("path.jpg"));
  EXPECT_EQ(c.pipeline().originalImage()->pixelWidth(), path.image->pixelWidth());
}

TEST_F(MainScreenTest, HeaderScreensOpenWithoutRendering) {
  MainController& c = start();
  // clang-format off
  const struct { const std::shared_ptr<JtButton>* button; const char* title; } kScreens[] = {
      {&view().bSave(), "Share"},
      {&view().bInfo(), "Info"},
      {&view().bText(), "Word Sets"},
  };
  // clang-format on
  for (const auto& screen : kScreens) {
    tap(*screen.button);
    settle();
    // The cast yields null both when no screen is open and when it is not a navigation controller,
    // so the next check covers the two cases.
    auto* nav = dynamic_cast<NavigationController*>(c.modalViewController());
    ASSERT_NE(nav, nullptr) << screen.title;
    EXPECT_EQ(nav->navigationBar()->barStyle(), BarStyle::Black);
    EXPECT_EQ(nav->topViewController()->navigationItem().title(), screen.title);
    ASSERT_TRUE(nav->topViewController()->navigationItem().rightBarButtonItem());
    // The screen has to be gone before the next round, whose tap is aimed at the toolbar
    // underneath it.
    c.dismissModalViewControllerAnimatedYes();
    settle();
    EXPECT_EQ(c.modalViewController(), nullptr);
  }
  EXPECT_EQ(c.renderCount(), 1);
  // Chosen words render with new words.
  tap(view().bText());
  settle();
  auto* nav = dynamic_cast<NavigationController*>(c.modalViewController());
  auto* words = dynamic_cast<WordController*>(nav->topViewController());
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->delegate(), &c);
  // Plays the word screen's report to its delegate without choosing in the list. The controller
  // must close the screen and start a render.
  c.didSelectWords(words, {"SUN", "SKY"});
  waitForRender();
  EXPECT_EQ(c.modalViewController(), nullptr);
  EXPECT_EQ(c.renderCount(), 2);
}

TEST_F(MainScreenTest, PresetEditsRenderWithNewWordsOnlyForAFontChange) {
  MainController& c = start();
  PresetMenu& menu = *c.presetsMenu();
  ASSERT_NE(dynamic_cast<StyleMenu*>(menu.presetEditMenu().get()), nullptr);
  const std::shared_ptr<PresetData> preset = menu.currentPresetData();
  // clang-format off
  const struct { std::optional<std::string> info; bool newWords; } kEdits[] = {
      {std::nullopt, false},
      {std::string("VerbaluxPreset_ChangedFont"), true},
      {std::string("something else"), false},
  };
  // clang-format on
  int renders = c.renderCount();
  for (const auto& edit : kEdits) {
    menu.presetEditMenuDidChangePresetData(preset, edit.info);
    waitForRender();
    // Each edit costs exactly one render, so the expected count rises by one per round, from 2 to
    // 4.
    EXPECT_EQ(c.renderCount(), ++renders);
    // A count of word images above zero means that the words were drawn anew. Only the font
    // message may cause that; no message and an unknown one both reuse them.
    EXPECT_EQ(c.pipeline().lastTimings().wordImages > 0, edit.newWords)
        << edit.info.value_or("(none)");
  }
  // Selecting another slot renders with new words too.
  menu.onPresetButton(menu.presetButtons()[3].get());
  waitForRender();
  EXPECT_EQ(c.renderCount(), ++renders);
  EXPECT_GT(c.pipeline().lastTimings().wordImages, 0);
  EXPECT_EQ(c.currentPreset()->name(), menu.currentVerbaluxPreset()->name());
}

TEST_F(MainScreenTest, EscapeClosesTheOpenMenu) {
  MainController& c = start();
  // With no menu open the call reports false, so a caller can tell that nothing was closed.
  EXPECT_FALSE(c.closeOpenMenu());
  tap(view().bPreset());
  settle();
  EXPECT_TRUE(c.closeOpenMenu());
  settle();
  EXPECT_EQ(c.openMenu(), nullptr);
  tap(view().bCrop());
  settle();
  EXPECT_TRUE(c.closeOpenMenu());
  waitForRender();
  EXPECT_EQ(c.openMenu(), nullptr);
  EXPECT_FALSE(foto().cropMode());
  // The first picture and the closing of the crop menu make 2. Closing the preset menu adds none.
  EXPECT_EQ(c.renderCount(), 2);
}

TEST_F(MainScreenTest, LeavingWritesThePhotoAndReturningRendersItAgain) {
  MainController& c = start();
  ASSERT_TRUE(c.openPhotoFile(photo("kite.jpg")));
  waitForRender();
  // Hiding the window sends the application to the background, where it writes the photo to its
  // cache and lets go of the stamper and the images.
  ui_->hideWindow();
  ui_->runUntilIdle();
  EXPECT_TRUE(fs::exists(orgJpg()));
  EXPECT_EQ(c.pipeline().stamper(), nullptr);
  EXPECT_EQ(c.pipeline().originalImage(), nullptr);
  EXPECT_EQ(c.pipeline().previewImage(), nullptr);
  // The photo view keeps showing its own copies meanwhile.
  EXPECT_FALSE(foto().resImages().empty());
  ui_->showWindow();
  waitForRender();
  // The first picture, the opened photo and the return to the foreground each render once.
  EXPECT_EQ(c.renderCount(), 3);
  ASSERT_NE(c.pipeline().stamper(), nullptr);
  // The stamper is a new object after the return, so this checks that its settings were applied
  // again and not left at whatever it is created with.
  EXPECT_EQ(c.pipeline().stamper()->edgeThreshold, 1000);
  const ImageLoadResult kite = loadImageFile(photo("kite.jpg"));
  EXPECT_EQ(c.pipeline().originalImage()->pixelWidth(), kite.image->pixelWidth());
}

TEST_F(MainScreenTest, APhotoDroppedOnAHiddenWindowBringsTheEngineBack) {
  MainController& c = start();
  // Changed before the engine is dropped, so the value can reach the later stamper only from the
  // slider.
  c.finetuneMenu()->sTolerance()->setValue(42);
  ui_->hideWindow();
  ui_->runUntilIdle();
  ASSERT_EQ(c.pipeline().stamper(), nullptr);
  // Opening a photo must rebuild the stamper by itself, as the window stays hidden and no return
  // to the foreground does it.
  ASSERT_TRUE(c.openPhotoFile(photo("coffee.png")));
  waitForRender();
  ASSERT_NE(c.pipeline().stamper(), nullptr);
  EXPECT_EQ(c.pipeline().stamper()->grayDiffTolerance, 42);
  EXPECT_EQ(c.pipeline().originalImage()->pixelWidth(), 600);
  // Leaving again saves the new photo.
  ui_->showWindow();
  waitForRender();
  ui_->hideWindow();
  ui_->runUntilIdle();
  // Reads the file back from disk: it must hold the new photo, 600 pixels wide, and not the one
  // saved when the window was first hidden.
  EXPECT_EQ(loadImageFile(orgJpg()).image->pixelWidth(), 600);
}

TEST_F(MainScreenTest, LeavingDuringARenderWritesNothingAndKeepsTheStamper) {
  MainController& c = start();
  gate_.closed = true;
  c.onButtonFinetuneRender(nullptr);
  JTStamper* stamper = c.pipeline().stamper();
  ui_->hideWindow();
  ui_->runUntilIdle();
  EXPECT_FALSE(fs::exists(orgJpg()));
  // The same pointer as before: a stamper in use by the worker must not be freed on leaving.
  EXPECT_EQ(c.pipeline().stamper(), stamper);
  gate_.closed = false;
  waitForRender();
  ui_->showWindow();
  waitForRender();
  // The first picture, the held render and the one on return. The stamper is still the old one,
  // since leaving skipped the release.
  EXPECT_EQ(c.renderCount(), 3);
  EXPECT_EQ(c.pipeline().stamper(), stamper);
}

TEST_F(MainScreenTest, WithoutAnyPhotoTheScreenRecoversAndLeavingRemovesAStaleFile) {
  // An unreadable "org.jpg" and no default photo among the resources: nothing to render.
  fs::create_directories(paths::cachesDirectory());
  std::ofstream(orgJpg()) << "not a jpeg";
  const std::string empty = home_ + "/no-resources";
  fs::create_directories(empty);
  Bundle::main().setResourceDirectoryOverride(empty);
  // The override has to be in force while the screen is built, because that is when the default
  // photo is looked for.
  MainController& c = start();
  Bundle::main().setResourceDirectoryOverride("");
  // The request counts even though there was nothing to draw, and the activity sign and the touch
  // block must be lifted as after a normal render.
  EXPECT_EQ(c.renderCount(), 1);
  EXPECT_EQ(c.pipeline().originalImage(), nullptr);
  EXPECT_TRUE(foto().resImages().empty());
  EXPECT_FALSE(foto().activity());
  EXPECT_FALSE(Application::shared().isIgnoringInteractionEvents());
  ui_->hideWindow();
  ui_->runUntilIdle();
  // Leaving with no photo removes the unreadable file, so it does not turn up again at the next
  // launch.
  EXPECT_FALSE(fs::exists(orgJpg()));
}

TEST_F(MainScreenTest, WithoutACurrentPresetARequestChangesNothing) {
  MainController& c = start();
  // Holds on to the preset while the menu has none, so it can be put back below.
  const std::shared_ptr<PresetData> preset = c.presetsMenu()->currentPresetData();
  c.presetsMenu()->setCurrentPresetData(nullptr);
  c.onButtonFinetuneRender(nullptr);
  // A request that cannot run must not leave the render flag, the activity sign or the touch block
  // switched on, since no finished render would clear them.
  EXPECT_FALSE(c.isRendering());
  EXPECT_FALSE(foto().activity());
  EXPECT_FALSE(Application::shared().isIgnoringInteractionEvents());
  c.presetsMenu()->setCurrentPresetData(preset);
  ui_->runUntilIdle();
  EXPECT_EQ(c.renderCount(), 1);
}

TEST_F(MainScreenTest, LeavingWhileTheShareScreenRendersKeepsEverything) {
  MainController& c = start();
  JTStamper* stamper = c.pipeline().stamper();
  const ImageRef photo = c.pipeline().originalImage();
  c.isRenderingFlag() = true;  // as a share provider sets it while it runs
  ui_->hideWindow();
  ui_->runUntilIdle();
  EXPECT_EQ(c.pipeline().stamper(), stamper);
  EXPECT_EQ(c.pipeline().originalImage(), photo);
  EXPECT_FALSE(fs::exists(orgJpg()));
  // Must be cleared before the wait below, because no worker is running that would reset it and
  // waitForRender() would run into its limit.
  c.isRenderingFlag() = false;
  ui_->showWindow();
  waitForRender();
  EXPECT_EQ(c.pipeline().stamper(), stamper);
  EXPECT_EQ(c.renderCount(), 2);
}

TEST_F(MainScreenTest, QuittingDuringARenderWaitsAndThenSaves) {
  MainController& c = start();
  c.finetuneMenu()->sTolerance()->setValue(55);
  gate_.closed = true;
  c.onButtonFinetuneRender(nullptr);
  // applicationWillTerminate() blocks this thread until the render ends, so the gate has to be
  // opened from another one. The delay lets the call begin while the render is still held.
  std::thread opener([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    gate_.closed = false;
  });
  c.applicationWillTerminate();
  // The thread must be joined before its object is destroyed, or the program would be terminated.
  opener.join();
  EXPECT_FALSE(c.isRendering());
  EXPECT_EQ(c.renderCount(), 2);
  EXPECT_TRUE(fs::exists(orgJpg()));
  // A fresh object on the same path reads what is on disk, so this shows that the setting was
  // written and not merely kept in memory.
  EXPECT_EQ(UserDefaults(paths::settingsFile()).floatForKey(kFinetuneToleranceKey), 55);
}

TEST_F(MainScreenTest, TheNextLaunchShowsTheSamePhotoAndSettings) {
  MainController& first = start();
  ASSERT_TRUE(first.openPhotoFile(photo("path.jpg")));
  waitForRender();
  first.finetuneMenu()->sEdge()->setValue(1500);
  first.applicationWillTerminate();
  // From here on the reference called first is dangling, because restart() destroys its
  // controller.
  MainController& second = restart();
  const ImageLoadResult path = loadImageFile(photo("path.jpg"));
  ASSERT_TRUE(second.pipeline().originalImage());
  EXPECT_EQ(second.pipeline().originalImage()->pixelWidth(), path.image->pixelWidth());
  EXPECT_EQ(second.pipeline().originalImage()->pixelHeight(), path.image->pixelHeight());
  EXPECT_EQ(second.finetuneMenu()->sEdge()->value(), 1500);
  // The restored value must reach the stamper as well as the slider, as the first render of the
  // new launch already uses it.
  EXPECT_EQ(second.pipeline().stamper()->edgeThreshold, 1500);
}

// With VERBALUX_SCREENSHOTS set, the main screen with a mosaic, in crop mode and with the
// fine-tune menu is written there; without it the shots are only checked for a picture.
TEST_F(MainScreenTest, MainScreenShots) {
  // Scale 2 turns the 320 point wide screen into the 640 pixels that each shot is checked for.
  MainController& c = start(2);
  ASSERT_TRUE(c.openPhotoFile(photo("by-the-water.jpg")));
  waitForRender();
  const char* dir = std::getenv("VERBALUX_SCREENSHOTS");
  auto shoot = [&](const char* name) {
    ImageRef shot = ui_->renderScreen();
    // A missing picture counts as width 0, so it is reported as a failure here and not
    // dereferenced.
    EXPECT_EQ(shot ? shot->pixelWidth() : 0, 640);
    if (!shot) return shot;
    if (dir) {
      fs::create_directories(dir);
      EXPECT_TRUE(writePNGFile(*shot, std::string(dir) + "/" + name));
    }
    return shot;
  };
  ImageRef mosaic = shoot("main-screen.png");
  ASSERT_TRUE(mosaic);
  // The photo area is no longer the plain background: the picture's middle differs from the
  // tiled margin.
  EXPECT_NE(test::rgbAt(*mosaic, {160, 240}), test::rgbAt(*mosaic, {4, 240}));
  tap(view().bCrop());
  settle();
  shoot("main-screen-crop.png");
  tap(c.cropMenu()->bClose());
  // Closing the crop menu starts a render, and a tap on the next button would be ignored until
  // that has finished.
  waitForRender();
  tap(view().bFinetune());
  settle();
  shoot("main-screen-finetune.png");
}

// The delegate's launch on a window of its own, as the program starts it.
class LaunchTest : public MainScreenTest {
 protected:
  // The caller owns the delegate and must destroy it before launching again. The class state is
  // reset first, so each call behaves like a new process while the stored settings remain.
  std::unique_ptr<VerbaluxAppDelegate> launch(std::vector<std::string> photos = {}) {
    JtAppDelegate::resetClassStateForTesting();
    auto delegate = std::make_unique<VerbaluxAppDelegate>(std::move(photos));
    delegate->didFinishLaunching(Application::shared());
    EXPECT_EQ(JtAppDelegate::instance(), delegate.get());
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(ui_->runUntil([&] { return delegate->mainController()->renderCount() == 1; }, 60));
    return delegate;
  }
  void SetUp() override {
    MainScreenTest::SetUp();
    setenv(kDeviceModelVariable, "iPhone1,1", 1);
    // The harness gets no controller here, as the delegate builds its own. The fixture's
    // controller_ stays null, which the inherited TearDown allows for.
    ui_ = std::make_unique<test::UIHarness>(1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    unsetenv(kDeviceModelVariable);
    MainScreenTest::TearDown();
  }
  static constexpr const char* kDeviceModelVariable = "VERBALUX_DEVICE_MODEL";
};

TEST_F(LaunchTest, TheWelcomeAlertShowsOnTheFirstLaunchOnly) {
  auto first = launch();
  EXPECT_TRUE(JtAppDelegate::appStateFirstStart());
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
  AlertView* welcome = AlertView::visibleAlerts().front();
  EXPECT_EQ(welcome->title(), "Welcome to Verbalux!");
  EXPECT_EQ(welcome->message(),
            "To get a feel for what you can do with Verbalux, try the different preset styles "
            "and words on the image beneath.");
  EXPECT_EQ(welcome->numberOfButtons(), 1);
  EXPECT_EQ(welcome->buttonTitleAtIndex(0), "Ok");
  dismissAlerts();
  first.reset();
  const std::string version = Bundle::main().infoString("CFBundleVersion");
  EXPECT_EQ(UserDefaults(paths::settingsFile()).stringForKey("JtLastCFBundleVersion"), version);

  // The same version again, then another one: no alert, the stored version follows.
  auto second = launch();
  EXPECT_FALSE(JtAppDelegate::appStateFirstStart());
  EXPECT_TRUE(AlertView::visibleAlerts().empty());
  second.reset();
  Bundle::main().setInfoValue("CFBundleVersion", Value("9.9.9"));
  auto third = launch();
  // Bundle::main() is shared by the tests in this process, so the real version is put back as soon
  // as the launch has read the changed one.
  Bundle::main().setInfoValue("CFBundleVersion", Value(version));
  EXPECT_FALSE(JtAppDelegate::appStateFirstStart());
  EXPECT_TRUE(AlertView::visibleAlerts().empty());
  EXPECT_EQ(UserDefaults(paths::settingsFile()).stringForKey("JtLastCFBundleVersion"), "9.9.9");
}

TEST_F(LaunchTest, APhotoOnTheCommandLineIsShownAndABadOneRefused) {
  // A stored version makes this a later launch, so the welcome alert stays away and an alert seen
  // below can only concern the photo.
  UserDefaults::standard().setObject("JtLastCFBundleVersion", Value("1"));
  // The first path does not exist, but a later one loads, so that photo is shown without an alert.
  // With the missing path alone, as below, there is one.
  auto good = launch({home_ + "/none.jpg", photo("by-the-water.jpg")});
  const ImageLoadResult water = loadImageFile(photo("by-the-water.jpg"));
  EXPECT_EQ(good->mainController()->pipeline().originalImage()->pixelWidth(),
            water.image->pixelWidth());
  EXPECT_TRUE(AlertView::visibleAlerts().empty());
  good.reset();
  auto bad = launch({home_ + "/none.jpg"});
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
  // The empty title tells this alert from the welcome alert, which has one.
  EXPECT_EQ(AlertView::visibleAlerts().front()->title(), "");
}

}  // namespace
}  // namespace vx
