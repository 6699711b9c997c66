// The screen in a desktop window: fitting any window size, the tiled margin, sharp image sets,
// mouse buttons and wheel as touches, full screen and the remembered frame.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <filesystem>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/UITestSupport.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {
namespace {

// The scale is the smaller of w / 320 and h / 480, and the space left over is split evenly. For
// 1920 x 1080 that is min(6, 2.25) = 2.25, a screen 720 wide and a margin of (1920 - 720) / 2 =
// 600. An empty window yields scale 1 at the origin instead of scale 0.
TEST(ScreenFitTest, LargestUniformScaleCentredOnWholePixels) {
  struct Case {
    float w, h;
    ScreenFit fit;
  };
  // clang-format off
  const Case cases[] = {
      { 640,  960, {2,     0,   0}},
      { 320,  480, {1,     0,   0}},
      { 960,  960, {2,   160,   0}},
      {1920, 1080, {2.25f, 600, 0}},
      { 320, 1000, {1,     0, 260}},
      { 330,  480, {1,     5,   0}},
      {   0,    0, {1,     0,   0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    ScreenFit f = ScreenFit::inside({320, 480}, c.w, c.h);
    EXPECT_FLOAT_EQ(f.scale, c.fit.scale) << c.w << "x" << c.h;
    EXPECT_EQ(f.x, c.fit.x) << c.w << "x" << c.h;
    EXPECT_EQ(f.y, c.fit.y) << c.w << "x" << c.h;
  }
}

// Resource images of our own: the background tile and sets of one name at several scales.
class DesktopWindowTest : public ::testing::Test {
 protected:
  // The sets of "a" have different colours, so a drawn pixel tells which set was used. Both
  // background tiles are the same red, so the margin looks alike whichever one is chosen. The
  // harness is a member and therefore already exists when this body runs.
  DesktopWindowTest() {
    dir = test::scratchDirectory("ui-desktop-window");
    write("bg.png", Image::createFilled(4, 4, 0xFFFF0000u));
    write("bg@2x.png", Image::createFilled(8, 8, 0xFFFF0000u));
    write("a.png", Image::createFilled(10, 10, 0xFF110000u, 1));
    write("a@2x.png", Image::createFilled(20, 20, 0xFF002200u, 2));
    write("a@3x.png", Image::createFilled(30, 30, 0xFF000033u, 3));
    write("b@2x.png", Image::createFilled(20, 20, 0xFF222222u, 2));
    write("c.png", Image::createFilled(10, 10, 0xFF111111u));
    write("d@4x.png", Image::createFilled(40, 40, 0xFF444444u, 4));
    Bundle::main().setResourceDirectoryOverride(dir.string());
    // Drops images cached by name before the directory changed; otherwise a lookup could return
    // one from elsewhere.
    clearImageCache();
  }
  ~DesktopWindowTest() override {
    // The override and the cache outlive the fixture, so both are reset before the directory they
    // refer to is deleted.
    Bundle::main().setResourceDirectoryOverride("");
    clearImageCache();
    std::filesystem::remove_all(dir);
  }
  // A separate void function because ASSERT_TRUE returns from its caller on failure, which gtest
  // does not allow directly in a constructor.
  void write(const char* name, const ImageRef& img) {
    ASSERT_TRUE(writePNGFile(*img, (dir / name).string()));
  }
  QWindow& qwindow() { return *ui.window().backend().qwindow(); }
  // Builds a Qt mouse event and delivers it to the window at once, past the harness's own touch
  // helpers. The position is in window pixels, margin included. b is the button that changed and
  // bs the buttons still held afterwards, so a release passes NoButton for bs.
  void sendRaw(QEvent::Type type, QPointF at, Qt::MouseButton b, Qt::MouseButtons bs) {
    QMouseEvent e(type, at, at, qwindow().mapToGlobal(at), b, bs, Qt::NoModifier);
    QCoreApplication::sendEvent(&qwindow(), &e);
  }

  std::filesystem::path dir;
  test::UIHarness ui;
};

// A scale between two sets takes the larger one: 1.5 gives the 2x set and 2.5 the 3x set. A suffix
// or extension in the name does not pin the choice, so "a@2x" at scale 3 still gives the 3x set.
TEST_F(DesktopWindowTest, ImageSetsTakeTheSmallestAtOrAboveTheScale) {
  struct Case {
    const char* name;
    float scale;
    float set;
  };
  // clang-format off
  const Case cases[] = {
      {"a",     1,    1},
      {"a",     2,    2},
      {"a",     1.5f, 2},
      {"a",     2.5f, 3},
      {"a",     3,    3},
      {"a",     4,    3},  // none larger: the largest below
      {"a.png", 3,    3},
      {"a@2x",  3,    3},
      {"b",     1,    2},
      {"b",     3,    2},
      {"c",     4,    1},
      {"d",     1,    4},
  };
  // clang-format on
  for (const Case& c : cases) {
    ImageRef img = imageNamedAtScale(c.name, c.scale);
    ASSERT_TRUE(img) << c.name << " at " << c.scale;
    EXPECT_EQ(img->scale(), c.set) << c.name << " at " << c.scale;
    // The size in points is the same for every set: 30 pixels at scale 3 and 40 at scale 4 are
    // both 10 points.
    EXPECT_EQ(img->size(), (Size{10, 10})) << c.name << " at " << c.scale;
  }
  EXPECT_EQ(imageNamedAtScale("missing", 2), nullptr);
}

TEST_F(DesktopWindowTest, ThePainterDrawsTheSharpestSetOfANamedImage) {
  // The painter is always handed the 2x image and has to find the sharper set by itself.
  ImageRef twoX = imageNamedAtScale("a", 2);
  struct Case {
    float scale;
    std::uint32_t rgb;
  };
  // clang-format off
  const Case cases[] = {
      {1, 0x002200},  // the 2x set is enough: kept
      {2, 0x002200},
      {3, 0x000033},
      {4, 0x000033},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The canvas is measured in pixels, so 10 points need 10 times the scale; the image then fills
    // it and (5, 5) lies within the image in each case.
    Painter p(int(10 * c.scale), int(10 * c.scale), c.scale);
    p.drawImage(*twoX, {0, 0, 10, 10});
    EXPECT_EQ(test::rgbAt(*p.image(), {5, 5}), c.rgb) << c.scale;
  }
  // Zooming a view counts: a 2x canvas drawing at double size needs the 3x set (4x wanted).
  Painter zoomed(40, 40, 2);
  // The two scales multiply to 4, so the 40-pixel canvas is 10 points wide and the image covers
  // it. With no 4x set of "a", the 3x one is the best there is.
  zoomed.scaleBy(2, 2);
  zoomed.drawImage(*twoX, {0, 0, 10, 10});
  EXPECT_EQ(test::rgbAt(*zoomed.image(), {5, 5}), 0x000033u);
}

// The screen takes window columns 160 to 799 (320 points at scale 2). The button's 40 points end
// at column 160 + 80 = 240, so the samples at 239 and 241 sit on either side of its edge.
TEST_F(DesktopWindowTest, AResizedWindowScalesTheScreenOverTheTiledBackground) {
  ui.root().setBackgroundColor(Color::rgb(0, 0, 1));
  auto corner = std::make_shared<Button>(Rect{0, 0, 40, 40});
  corner->setBackgroundColor(Color::rgb(0, 1, 0));
  int taps = 0;
  corner->addAction(ControlEvent::TouchUpInside, [&](Control*, const Event*) { ++taps; });
  ui.root().addSubview(corner);
  ui.resizeWindow(960, 960);  // scale 2, a 160-pixel margin left and right
  // Window pixels below; with a device pixel ratio d each is d x d device pixels, which the
  // screen fills at its own scale times d.
  float d = float(qwindow().devicePixelRatio());
  // Renders the whole window, margin included, unlike renderScreen at the end.
  ImageRef shot = ui.renderWindow();
  ASSERT_EQ(shot->pixelWidth(), int(960 * d));
  ASSERT_EQ(shot->pixelHeight(), int(960 * d));
  struct Case {
    Point px;
    std::uint32_t rgb;
  };
  // clang-format off
  const Case cases[] = {
      {{ 80, 480}, 0xFF0000},  // margin: the tile
      {{900,  10}, 0xFF0000},
      {{170,  10}, 0x00FF00},  // the corner button, 40 points = 80 pixels
      {{239,  79}, 0x00FF00},
      {{241,  81}, 0x0000FF},  // the root view
      {{480, 480}, 0x0000FF},
      {{799, 959}, 0x0000FF},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(test::rgbAt(*shot, {c.px.x * d, c.px.y * d}), c.rgb) << c.px.x << "," << c.px.y;

  // A click lands where it is seen: at window pixel (200, 40), inside the button.
  sendRaw(QEvent::MouseButtonPress, {200, 40}, Qt::LeftButton, Qt::LeftButton);
  // In screen points the click is at ((200 - 160) / 2, 40 / 2) = (20, 20), within the 40-point
  // button.
  sendRaw(QEvent::MouseButtonRelease, {200, 40}, Qt::LeftButton, Qt::NoButton);
  // Column 100 is left of the screen, which starts at 160. The click must not be pulled onto the
  // button at the screen's edge, so the count stays at 1.
  sendRaw(QEvent::MouseButtonPress, {100, 40}, Qt::LeftButton, Qt::LeftButton);  // margin
  sendRaw(QEvent::MouseButtonRelease, {100, 40}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(taps, 1);
  // Snapshots stay the screen alone at the screen scale.
  EXPECT_EQ(ui.renderScreen()->pixelWidth(), 640);
}

// A right click reaches a long press recognizer as a finished press, with no waiting on the clock,
// and a control under it sends no touch-up.
TEST_F(DesktopWindowTest, ARightClickIsALongPressAndTapsNothing) {
  auto target = std::make_shared<View>(Rect{0, 0, 100, 100});
  std::vector<GestureState> states;
  auto hold = std::make_shared<LongPressGestureRecognizer>(
      [&](GestureRecognizer* g) { states.push_back(g->state()); });
  target->addGestureRecognizer(hold);
  auto button = std::make_shared<Button>(Rect{150, 0, 100, 100});
  int taps = 0;
  button->addAction(ControlEvent::TouchUpInside, [&](Control*, const Event*) { ++taps; });
  ui.root().addSubview(target);
  ui.root().addSubview(button);
  ui.rightClick({50, 50});
  // On the button, which has no recognizer: neither a tap nor another state may result.
  ui.rightClick({200, 50});
  EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Ended}));
  EXPECT_EQ(taps, 0);
  // The click must not leave a touch open, or later input would join it.
  EXPECT_FALSE(ui.window().backend().router().isTouching());
  ui.app().beginIgnoringInteractionEvents();
  // Right clicks are dropped like touches while interaction is ignored, so the two states from
  // before remain the only ones.
  ui.rightClick({50, 50});
  ui.app().endIgnoringInteractionEvents();
  EXPECT_EQ(states.size(), 2u);
}

TEST_F(DesktopWindowTest, ADoubleClickIsADoubleTap) {
  auto target = std::make_shared<View>(Rect{0, 0, 100, 100});
  int doubles = 0;
  auto tap2 = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer*) { ++doubles; });
  // Fires once for the pair of clicks, whereas the plain button next to it counts the clicks one
  // by one.
  tap2->setNumberOfTapsRequired(2);
  target->addGestureRecognizer(tap2);
  auto button = std::make_shared<Button>(Rect{150, 0, 100, 100});
  int taps = 0;
  button->addAction(ControlEvent::TouchUpInside, [&](Control*, const Event*) { ++taps; });
  ui.root().addSubview(target);
  ui.root().addSubview(button);
  ui.doubleClick({50, 50});
  ui.doubleClick({200, 50});
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(taps, 2);  // two clicks, not three presses
}

// Names the view to zoom. It holds a plain pointer and owns nothing, so the view has to outlive
// it.
class Zooms : public ScrollViewDelegate {
 public:
  explicit Zooms(View* v) : view_(v) {}
  View* viewForZoomingInScrollView(ScrollView*) override { return view_; }

 private:
  View* view_;
};

// The wheel acts on the scroll view under the pointer. The upper one has a delegate that names a
// view to zoom and a maximum scale of 4; the lower one has neither, and scrolls.
TEST_F(DesktopWindowTest, TheWheelZoomsWhatZoomsAndScrollsTheRest) {
  auto photo = std::make_shared<ScrollView>(Rect{0, 0, 320, 200});
  auto content = std::make_shared<View>(Rect{0, 0, 320, 200});
  photo->addSubview(content);
  photo->setContentSize({320, 200});
  Zooms zooms(content.get());
  photo->setDelegate(&zooms);
  photo->setMaximumZoomScale(4);
  auto list = std::make_shared<ScrollView>(Rect{0, 240, 320, 200});
  list->setContentSize({320, 2000});
  ui.root().addSubview(photo);
  ui.root().addSubview(list);
  // Qt counts 120 units for one wheel notch, so 480 is four.
  ui.wheel({160, 100}, 480);  // four notches: twice the scale
  // The zoom is read after half a second of harness time and with a tolerance, while the scroll
  // offset below is exact right away.
  ui.advance(0.5);
  EXPECT_NEAR(photo->zoomScale(), 2, 0.01);
  // One notch the other way, over the list, which has 2000 - 200 = 1800 points of room to scroll.
  ui.wheel({160, 300}, -120);
  EXPECT_EQ(list->contentOffset().y, 60);  // three lines of 20 points
  EXPECT_EQ(list->zoomScale(), 1);
  // The root view still holds the scroll view when the local delegate is destroyed, so the pointer
  // to it is cleared first.
  photo->setDelegate(nullptr);
}

TEST_F(DesktopWindowTest, F11TogglesFullScreen) {
  EXPECT_FALSE(ui.window().backend().isFullScreen());
  ui.pressKeys("F11");
  EXPECT_TRUE(ui.window().backend().isFullScreen());
  ui.pressKeys("F11");
  EXPECT_FALSE(ui.window().backend().isFullScreen());
}

// Points the shared user defaults at a file in a scratch directory for the length of a test, so
// stored frames neither come from nor end up in the settings used otherwise.
class RememberedFrameTest : public ::testing::Test {
 protected:
  RememberedFrameTest() {
    dir = test::scratchDirectory("ui-window-frame");
    UserDefaults::standard().reopen((std::filesystem::path(dir) / "settings.plist").string());
  }
  ~RememberedFrameTest() override {
    // Goes back to the earlier file before the scratch directory is removed, so the defaults never
    // refer to a deleted file.
    UserDefaults::standard().reopen(saved);
    std::filesystem::remove_all(dir);
  }
  // A window that keeps its frame under "TestFrame", shown.
  std::shared_ptr<Window> open() {
    auto w = std::make_shared<Window>();
    // The name is set before the window is shown, so the stored frame is known by the time it
    // appears.
    w->backend().setFrameAutosaveName("TestFrame");
    w->makeKeyAndVisible();
    // Lets pending window events run, so callers read the geometry after the window has settled.
    ui.runUntilIdle();
    return w;
  }
  // Initialised before the constructor body runs, so it holds the path in use before reopen()
  // replaces it.
  std::string saved = UserDefaults::standard().filePath();
  std::string dir;
  test::UIHarness ui;
};

TEST_F(RememberedFrameTest, TheWindowComesBackWhereItWas) {
  {
    // The inner scope releases this window, so the second one can learn the frame only from the
    // stored setting.
    auto w = open();
    QWindow* qw = w->backend().qwindow();
    qw->setGeometry(30, 40, 500, 700);
    w->backend().saveFrame();
  }
  // Stored as x, y, width, height and a state word, separated by spaces.
  EXPECT_EQ(UserDefaults::standard().stringForKey("TestFrame"), "30 40 500 700 normal");
  auto again = open();
  EXPECT_EQ(again->backend().qwindow()->geometry(), QRect(30, 40, 500, 700));
  // Maximised, the normal frame is kept for the way back.
  again->backend().qwindow()->showMaximized();
  // Maximising takes effect through window events, which have to be handled before the frame is
  // saved.
  ui.runUntilIdle();
  again->backend().saveFrame();
  EXPECT_EQ(UserDefaults::standard().stringForKey("TestFrame"), "30 40 500 700 maximized");
}

// A frame needs four numbers with a positive size, and the state word: "10 20 400 600" fails for
// lack of the word alone. Anything unusable gives the default size. A valid frame that lies off
// the screens is kept but moved.
TEST_F(RememberedFrameTest, UnusableFramesAreIgnored) {
  QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* stored;
    bool restored;
  };
  // clang-format off
  const Case cases[] = {
      {"",                            false},
      {"garbage",                     false},
      {"1 2 0 0 normal",              false},
      {"1 2 -5 300 normal",           false},
      {"10 20 400 600",               false},
      {"100000 100000 400 600 normal", true},  // on no screen: brought onto the primary one
  };
  // clang-format on
  for (const Case& c : cases) {
    // Stored before the window is opened, since that is when the frame is read back.
    UserDefaults::standard().setObject("TestFrame", Value(std::string(c.stored)));
    auto w = open();
    QRect g = w->backend().qwindow()->geometry();
    if (c.restored) {
      EXPECT_EQ(g.size(), QSize(400, 600)) << c.stored;
      // The exact place is left open; the window only has to overlap the usable area of the
      // primary screen, with its stored size intact.
      EXPECT_TRUE(screen.intersects(g)) << c.stored;
    } else {
      EXPECT_EQ(g.size(), QSize(640, 960)) << c.stored;  // the screen at scale 2
    }
  }
}

}  // namespace
}  // namespace vx
