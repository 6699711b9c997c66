// Inside the toolkit: the Qt window behind a vx::Window. It paints the view tree at the
// screen scale and turns Qt's input and visibility events into touches, zoom steps and
// lifecycle changes.
#pragma once

#include <QImage>
#include <QKeyEvent>
#include <QRasterWindow>
#include <memory>

#include "Platform/Foundation/Geometry.h"
#include "Platform/UI/TouchRouter.h"

namespace vx {

class View;
class Window;
class WindowBackend;

class ScreenWindow : public QRasterWindow {
 public:
  explicit ScreenWindow(WindowBackend* owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  WindowBackend* owner_;
  bool pinching_ = false;
};

class WindowBackend {
 public:
  explicit WindowBackend(Window* window, float scale);
  ~WindowBackend();

  Window* window() const { return window_; }
  QWindow* qwindow() { return qwindow_.get(); }
  TouchRouter& router() { return router_; }
  float scale() const { return scale_; }

  void show();
  void hide();
  bool isVisible() const;

  // Asks for a repaint at the next event-loop pass (many requests make one repaint).
  void requestUpdate();
  static void requestUpdateAll();
  static void viewDestroyed(View* view);
  void viewLeftWindow(View* view);

  // Lays out every marked view of the tree.
  void layout();
  // The whole tree painted at the screen scale (laid out first).
  QImage render();

  // Qt's window coordinates per point: the screen scale over the desktop's device pixel
  // ratio, so one point is `scale` physical pixels on any desktop.
  float logicalPerPoint() const { return logicalPerPoint_; }
  // Qt window coordinates to points.
  Point toPoints(double x, double y) const {
    return {float(x / logicalPerPoint_), float(y / logicalPerPoint_)};
  }
  // A key press: swallowed while the application ignores interaction, else typing for a text
  // field, Esc for the open alert or modal screen, then the application's shortcuts. True
  // when used.
  bool keyPressed(const QKeyEvent& event);
  // Hidden or minimised: the application leaves the foreground; shown: it returns.
  void visibilityChanged(bool visible);

 private:
  bool typeIntoField(const QKeyEvent& event);
  bool escapeModal();

  Window* window_;
  float scale_;
  float logicalPerPoint_;
  std::unique_ptr<ScreenWindow> qwindow_;
  TouchRouter router_;
  bool updatePending_ = false;

 public:
  bool closing = false;  // set while the Qt window is being destroyed
};

}  // namespace vx
