// Inside the toolkit: what stands behind a vx::Window on the desktop. It paints the view tree
// scaled uniformly into whatever size the Qt window has (the tiled background image "bg"
// filling the margin), turns window coordinates into points, routes keys, remembers the
// window's frame in the user settings and reports hiding and showing as lifecycle changes.
#pragma once

#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <memory>
#include <string>

#include "Platform/Foundation/Geometry.h"
#include "Platform/UI/KeyboardFocus.h"
#include "Platform/UI/ScreenWindow.h"
#include "Platform/UI/TouchRouter.h"

namespace vx {

class View;
class Window;

// Where the screen sits in a window of some size: `scale` device pixels per point and the
// screen's top-left corner in device pixels. The largest uniform scale that fits, centred.
struct ScreenFit {
  float scale = 1;
  float x = 0, y = 0;
  static ScreenFit inside(Size screenPoints, float widthPx, float heightPx);
};

class WindowBackend {
 public:
  explicit WindowBackend(Window* window, float scale);
  ~WindowBackend();

  Window* window() const { return window_; }
  QWindow* qwindow() { return qwindow_.get(); }
  TouchRouter& router() { return router_; }
  KeyboardFocus& focus() { return focus_; }
  // The screen scale: the pixels per point of snapshots and of the window's first size.
  float scale() const { return scale_; }

  void show();
  void hide();
  bool isVisible() const;
  void setFullScreen(bool on);
  bool isFullScreen() const;

  // Asks for a repaint at the next event-loop pass (many requests make one repaint).
  void requestUpdate();
  static void requestUpdateAll();
  static void viewDestroyed(View* view);
  void viewLeftWindow(View* view);

  // Lays out every marked view of the tree.
  void layout();
  // The screen alone at the screen scale (laid out first): what snapshots show.
  QImage render();
  // The whole Qt window: background tiles and the screen fitted into it.
  void paint(QPainter& painter);
  // What paint() shows, at the Qt window's size in device pixels.
  QImage renderWindow();
  // The fit for the Qt window's present size.
  ScreenFit fit() const;

  // Qt's window coordinates per point at the present fit.
  float logicalPerPoint() const;
  // Qt window coordinates to points and back.
  Point toPoints(double x, double y) const;
  QPointF toWindow(Point p) const;

  // A key press: swallowed while the application ignores interaction, else typing for a text
  // field, keyboard focus, Esc for the open alert or modal screen, then the application's
  // shortcuts and F11 for full screen. True when used.
  bool keyPressed(const QKeyEvent& event);
  bool keyReleased(const QKeyEvent& event);
  // Hidden or minimised: the application leaves the foreground; shown: it returns.
  void visibilityChanged(bool visible);
  // Local files dragged over or dropped on the window.
  bool acceptsDrop(const QMimeData* data) const;
  bool drop(const QMimeData* data);

  // The user settings key the window's frame is kept under; empty keeps nothing.
  void setFrameAutosaveName(std::string key) { autosaveName_ = std::move(key); }
  const std::string& frameAutosaveName() const { return autosaveName_; }
  // The window moved, was resized or changed state: repaint, and store the frame soon.
  void frameChanged();
  // Stores the frame now.
  void saveFrame();

 private:
  bool typeIntoField(const QKeyEvent& event);
  bool escapeModal();
  bool restoreFrame();
  void paintBackground(QPainter& painter, const ScreenFit& fit, QSize devicePixels);

  Window* window_;
  float scale_;
  std::unique_ptr<ScreenWindow> qwindow_;
  TouchRouter router_;
  KeyboardFocus focus_;
  bool updatePending_ = false;
  bool saveScheduled_ = false;
  bool restoring_ = false;
  std::string autosaveName_ = "VerbaluxWindowFrame";

 public:
  bool closing = false;  // set while the Qt window is being destroyed
};

}  // namespace vx
