// The window: the root of a view tree shown on the desktop as the 320 x 480 point screen,
// first at the screen scale; resized or maximised, the whole screen scales uniformly over the
// tiled background "bg". It turns mouse, pinch, wheel and keys into touches, zoom steps and
// keyboard focus for its views, lays out and repaints what is marked, and reports hiding and
// showing to the application as leaving and returning to the foreground.
#pragma once

#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace vx {

class ViewController;
class WindowBackend;

class Window : public View {
 public:
  // The screen's bounds when `frame` is empty.
  explicit Window(Rect frame = {});
  ~Window() override;

  // Shows the window and makes it the application's key window.
  void makeKeyAndVisible();
  bool isKeyWindow() const;
  bool isVisible() const;

  // The desktop window: full screen on and off (F11 toggles it), and the user settings key
  // under which its size, place and state are kept across runs ("VerbaluxWindowFrame" by
  // default; empty keeps nothing).
  void setFullScreen(bool on);
  bool isFullScreen() const;
  void setFrameAutosaveName(std::string key);

  // The root controller's view fills the window, at the back.
  ViewController* rootViewController() const { return root_.get(); }
  void setRootViewController(std::shared_ptr<ViewController> controller);

  Window* window() const override { return const_cast<Window*>(this); }
  float scale() const;

  // Lays out and repaints what is marked, now.
  void displayIfNeeded();
  // The whole window as it is on screen now, at the screen scale.
  ImageRef snapshot();

  // The view the touch in progress began in (nullptr when no touch is down).
  View* touchedView() const;
  // Cancels the touch in progress (views and recognisers get their cancel calls).
  void cancelTouches();

  WindowBackend& backend() { return *backend_; }

 private:
  std::shared_ptr<ViewController> root_;
  std::unique_ptr<WindowBackend> backend_;
};

}  // namespace vx
