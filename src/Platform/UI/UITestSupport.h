// Headless user-interface tests: an application on Qt's offscreen platform with one key
// window, a clock that moves only when the test advances it, input sent as the desktop would
// send it (mouse presses, moves and releases, trackpad pinches, Ctrl + wheel), and rendering
// to images whose pixels the test reads back.
//
//   vx::test::UIHarness ui;                        // scale 2, clock at 0 and manual
//   auto button = std::make_shared<JtButton>(...);
//   ui.root().addSubview(button);
//   ui.tap({40, 27});                              // window points
//   ui.advance(0.15);                              // halfway through a 0.3 s animation
//   vx::ImageRef shot = ui.renderScreen();         // 640 x 960 pixels
//   EXPECT_EQ(vx::test::pixelAt(*shot, {10, 10}), 0xFF000000u);
//
// Set QT_QPA_PLATFORM=offscreen in the environment (the tests' CMake helper does); the harness
// sets it too when it is unset. One application serves the whole test process; every harness
// makes a fresh window and root controller and takes them down again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Geometry.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace vx::test {

class UIHarness {
 public:
  // `scale` is the screen scale of this harness's window (1 or 2).
  explicit UIHarness(float scale = 2);
  // Uses `root` as the window's root view controller.
  UIHarness(std::shared_ptr<ViewController> root, float scale = 2);
  ~UIHarness();
  UIHarness(const UIHarness&) = delete;
  UIHarness& operator=(const UIHarness&) = delete;

  Application& app();
  Window& window();
  ViewController& rootController();
  // The root controller's view (320 x 480 points).
  View& root();

  // Mouse input at window points: press, drag, release, or all three.
  void touchDown(Point p);
  void touchMove(Point p);
  void touchUp(Point p);
  // Cancels the touch in progress (as when the window loses the mouse grab).
  void touchCancel();
  // A press and release at `p` with the tap count the views and recognisers see. Tests that
  // tap twice get two single taps unless they ask for more; 0 counts as a real mouse does
  // (quick taps on one place count up).
  void tap(Point p, int tapCount = 1);
  // Taps the middle of `view`.
  void tapView(const View& view);
  // A right-button click at `p`, which stands for a long press.
  void rightClick(Point p);
  // A press at `from`, `steps` moves along the line to `to` over `seconds` of clock time, and a
  // release at `to`.
  void drag(Point from, Point to, int steps = 8, double seconds = 0.2);
  // A trackpad pinch at `p` that scales by `factor` in total, in `steps` updates.
  void pinch(Point p, float factor, int steps = 4);
  // Ctrl + wheel at `p`; 120 units per notch, positive zooms in.
  void ctrlWheel(Point p, int angleDelta);
  // Keyboard input for the first responder (a text field): each character of `text` as one
  // key press, or one editing key.
  enum class Key { Backspace, Delete, Left, Right, Home, End, Return, Paste, Copy };
  void typeText(const std::string& text);
  void pressKey(Key key);
  // One key combination in Qt's portable text ("Ctrl+O", "Esc", "Shift+Tab"), pressed and
  // released; true when the window used the press.
  bool pressKeys(const std::string& keys);
  // Drags `paths` (local files) onto the window at `p` and drops them; true when the window
  // took the drop.
  bool dropFiles(const std::vector<std::string>& paths, Point p = {160, 240});
  // A double click at `p`, as the desktop sends it (the second press comes twice).
  void doubleClick(Point p);
  // The plain wheel at `p`; 120 units per notch, positive away from the user.
  void wheel(Point p, int angleDelta);
  // Resizes the Qt window to `width` x `height` of its logical pixels (the screen then scales
  // to fit) and lays out.
  void resizeWindow(int width, int height);
  // The whole Qt window as it is painted on the desktop, margins included (device pixels,
  // scale 1).
  ImageRef renderWindow();
  // Hides (minimises) and shows the window again.
  void hideWindow();
  void showWindow();

  // The addresses Application::openURL handed to the browser while this harness lived.
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }

  // Moves the UI clock forward (animations, timers, long presses, the spinner).
  void advance(double seconds);
  // Runs queued main-thread work and Qt events until nothing is left, then lays out and
  // repaints the window.
  void runUntilIdle();
  // Runs the main loop (clock stays manual) until `condition` holds or `timeoutSeconds` pass.
  bool runUntil(const std::function<bool()>& condition, double timeoutSeconds = 10);

  // The window's pixels as shown now (laid out and painted first).
  ImageRef renderScreen();
  // One view and its subviews on a transparent canvas of its bounds size at `scale` (0: the
  // screen scale).
  ImageRef renderView(View& view, float scale = 0);

 private:
  void setUp(std::shared_ptr<ViewController> root, float scale);
  std::shared_ptr<Window> window_;
  std::vector<std::string> openedURLs_;
};

// A fresh, empty folder for one test's files: below the system's temporary folder, named after
// `topic`, the process and a count, so tests running side by side never share one.
std::string scratchDirectory(const std::string& topic);

// The display pixel (0xAARRGGBB) under point `p` of an image (points times the image's scale).
std::uint32_t pixelAt(const Image& image, Point p);
// Alpha-free 0x00RRGGBB of the same pixel.
std::uint32_t rgbAt(const Image& image, Point p);

}  // namespace vx::test
