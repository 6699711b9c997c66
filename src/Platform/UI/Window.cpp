/*
 * Acts as the root of a view tree and passes desktop work to its WindowBackend: showing, scaling,
 * rendering and touch routing. The application is told which window is key and when one is
 * destroyed. The backend exists from construction, but its desktop window is made only by the
 * first makeKeyAndVisible(), and until then setFullScreen() has no effect.
 */
#include "Platform/UI/Window.h"

#include "Platform/Graphics/QtBridge.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {

Window::Window(Rect frame) : View(frame.isEmpty() ? Screen::bounds() : frame) {
  backend_ = std::make_unique<WindowBackend>(this, Screen::scale());
  window_ = this;
  setBackgroundColor(Color::black());
}

Window::~Window() {
  // Subviews outlive nothing of the window: take them out before the backend goes.
  backend_->router().cancel();
  if (Application::exists()) Application::shared().windowDestroyed(this);
  // Iterates over a copy, because removeFromSuperview() changes the list being walked.
  for (auto& sub : std::vector<std::shared_ptr<View>>(subviews())) sub->removeFromSuperview();
}

void Window::makeKeyAndVisible() {
  // Becoming key comes first, since the backend reports visibility changes to the application only
  // for the key window.
  if (Application::exists()) Application::shared().setKeyWindow(this);
  backend_->show();
}

bool Window::isKeyWindow() const {
  return Application::exists() && Application::shared().keyWindow() == this;
}

bool Window::isVisible() const { return backend_->isVisible(); }

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (root_ == controller) return;
  // The isViewLoaded() test avoids loading a view merely to remove it.
  if (root_ && root_->isViewLoaded()) root_->view()->removeFromSuperview();
  root_ = std::move(controller);
  if (!root_) return;
  View* v = root_->view();
  v->setFrame(bounds());
  // Index 0 keeps the screen beneath views already in the window, such as a modal one.
  insertSubview(root_->sharedView(), 0);
}

void Window::setFullScreen(bool on) { backend_->setFullScreen(on); }
bool Window::isFullScreen() const { return backend_->isFullScreen(); }
// The stored frame is read at the first show, so a key set later affects only saving.
void Window::setFrameAutosaveName(std::string key) {
  backend_->setFrameAutosaveName(std::move(key));
}

float Window::scale() const { return backend_->scale(); }

void Window::displayIfNeeded() {
  backend_->layout();
  backend_->requestUpdate();
}

// Rendered at the backend's scale whatever the desktop window's size: 320 x 480 points at scale 2
// give 640 x 960 pixels.
ImageRef Window::snapshot() { return qt::makeImage(backend_->render(), backend_->scale()); }

View* Window::touchedView() const { return backend_->router().touchedView(); }

void Window::cancelTouches() { backend_->router().cancel(); }

}  // namespace vx
