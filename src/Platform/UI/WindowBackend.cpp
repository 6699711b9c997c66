#include "Platform/UI/WindowBackend.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/UI/AlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/PainterImpl.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextFieldInput.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace vx {
namespace {

std::vector<WindowBackend*>& backends() {
  static auto* all = new std::vector<WindowBackend*>;  // views may die during exit
  return *all;
}

// The local files of a drag, or none when it carries anything else.
std::vector<std::string> localFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  return paths;
}

// The screen presented last over `window`'s root screen, or nullptr.
ViewController* topModalScreen(Window& window) {
  ViewController* top = nullptr;
  for (ViewController* c = window.rootViewController(); c && c->modalViewController();)
    c = top = c->modalViewController();
  return top;
}

}  // namespace

// ----- the Qt window

void ScreenWindow::paintEvent(QPaintEvent*) {
  QImage frame = owner_->render();
  QPainter p(this);
  p.drawImage(QRectF(0, 0, width(), height()), frame);
}

bool ScreenWindow::event(QEvent* e) {
  if (owner_->closing) return QRasterWindow::event(e);
  TouchRouter& router = owner_->router();
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::RightButton && !router.isTouching())
        router.secondaryClick(owner_->toPoints(m->position().x(), m->position().y()));
      if (m->button() != Qt::LeftButton) return true;
      router.press(owner_->toPoints(m->position().x(), m->position().y()));
      return true;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->buttons() & Qt::LeftButton)
        router.move(owner_->toPoints(m->position().x(), m->position().y()));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() != Qt::LeftButton) return true;
      router.release(owner_->toPoints(m->position().x(), m->position().y()));
      return true;
    }
    case QEvent::FocusOut:
      router.cancel();
      break;
    case QEvent::NativeGesture: {
      auto* g = static_cast<QNativeGestureEvent*>(e);
      Point p = owner_->toPoints(g->position().x(), g->position().y());
      switch (g->gestureType()) {
        case Qt::BeginNativeGesture:
          router.zoomBegin(p);
          pinching_ = true;
          break;
        case Qt::ZoomNativeGesture:
          if (!pinching_) router.zoomBegin(p), pinching_ = true;
          router.zoomStep(p, float(1 + g->value()));
          break;
        case Qt::EndNativeGesture:
          router.zoomEnd();
          pinching_ = false;
          break;
        default:
          break;
      }
      return true;
    }
    case QEvent::Wheel: {
      auto* w = static_cast<QWheelEvent*>(e);
      Point p = owner_->toPoints(w->position().x(), w->position().y());
      if (w->modifiers() & Qt::ControlModifier) {
        // One notch (120) zooms by about 19 %, four notches double the scale.
        int delta = w->angleDelta().y();
        if (delta != 0) router.wheelZoom(p, float(std::pow(2.0, delta / 480.0)));
      } else {
        QPoint px = w->pixelDelta();
        QPointF d = px.isNull() ? QPointF(w->angleDelta()) / 120.0 * 40.0 : QPointF(px);
        router.wheelScroll(p, float(d.x()), float(d.y()));
      }
      return true;
    }
    case QEvent::KeyPress:
      if (owner_->keyPressed(*static_cast<QKeyEvent*>(e))) return true;
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(e);
      bool ok = Application::exists() && Application::shared().acceptsFileDrops() &&
                !localFiles(drag->mimeData()).empty();
      if (ok)
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(e);
      std::vector<std::string> paths = localFiles(drop->mimeData());
      if (Application::exists() && Application::shared().dropFiles(paths))
        drop->acceptProposedAction();
      else
        drop->ignore();
      return true;
    }
    case QEvent::Hide:
      owner_->visibilityChanged(false);
      break;
    case QEvent::Show:
      owner_->visibilityChanged(true);
      break;
    case QEvent::WindowStateChange:
      owner_->visibilityChanged(!(windowStates() & Qt::WindowMinimized) && isVisible());
      break;
    case QEvent::Close:
      if (Application::exists()) Application::shared().quit(0);
      break;
    default:
      break;
  }
  return QRasterWindow::event(e);
}

// ----- backend

WindowBackend::WindowBackend(Window* window, float scale)
    : window_(window), scale_(scale), logicalPerPoint_(scale), router_(window) {
  backends().push_back(this);
}

WindowBackend::~WindowBackend() {
  closing = true;
  qwindow_.reset();
  auto& all = backends();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void WindowBackend::show() {
  if (!qwindow_) {
    qwindow_ = std::make_unique<ScreenWindow>(this);
    qwindow_->setTitle(QStringLiteral("Verbalux"));
    double dpr = qwindow_->devicePixelRatio();
    logicalPerPoint_ = float(scale_ / (dpr > 0 ? dpr : 1.0));
    int w = int(std::lround(window_->bounds().w * logicalPerPoint_));
    int h = int(std::lround(window_->bounds().h * logicalPerPoint_));
    qwindow_->resize(w, h);
    qwindow_->setMinimumSize(QSize(w, h));
    qwindow_->setMaximumSize(QSize(w, h));
  }
  qwindow_->show();
  requestUpdate();
}

void WindowBackend::hide() {
  if (qwindow_) qwindow_->hide();
}

bool WindowBackend::isVisible() const { return qwindow_ && qwindow_->isVisible(); }

void WindowBackend::requestUpdate() {
  if (!qwindow_ || updatePending_) return;
  updatePending_ = true;
  qwindow_->update();
}

void WindowBackend::requestUpdateAll() {
  for (WindowBackend* b : backends()) b->requestUpdate();
}

void WindowBackend::viewDestroyed(View* view) {
  for (WindowBackend* b : backends()) b->router_.viewGone(view);
}

void WindowBackend::viewLeftWindow(View*) {}

void WindowBackend::layout() {
  // Layout may mark views again (a view placing its parts); a few passes settle it.
  for (int pass = 0; pass < 4 && window_->subtreeNeedsLayout(); ++pass) window_->layoutIfNeeded();
}

QImage WindowBackend::render() {
  updatePending_ = false;
  layout();
  Rect b = window_->bounds();
  QImage img(int(std::lround(b.w * scale_)), int(std::lround(b.h * scale_)),
             QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::black);
  {
    QPainter qp(&img);
    qp.scale(scale_, scale_);
    Painter painter(Painter::Impl::over(qp, scale_));
    window_->renderInto(painter);
  }
  return img;
}

bool WindowBackend::keyPressed(const QKeyEvent& e) {
  if (!Application::exists()) return false;
  Application& app = Application::shared();
  // Busy: every key is swallowed, none reaches Qt's own handling either.
  if (app.isIgnoringInteractionEvents()) return true;
  if (typeIntoField(e)) return true;
  if (e.key() == Qt::Key_Escape && e.modifiers() == Qt::NoModifier && escapeModal()) return true;
  QKeyCombination combo(e.modifiers() & ~Qt::KeypadModifier, Qt::Key(e.key()));
  return app.performShortcut(
      QKeySequence(combo).toString(QKeySequence::PortableText).toStdString());
}

bool WindowBackend::escapeModal() {
  std::vector<AlertView*> alerts = AlertView::visibleAlerts();
  if (!alerts.empty()) {
    AlertView* alert = alerts.back();
    int index = alert->cancelButtonIndex();
    if (index < 0 && alert->numberOfButtons() == 1) index = 0;
    // An alert without a way out (progress, or a real choice) keeps Esc from the screen below.
    if (Control* button = alert->buttonAtIndex(index))
      button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    return true;
  }
  ViewController* modal = topModalScreen(*window_);
  if (!modal) return false;
  modal->dismissModalViewControllerAnimated(true);
  return true;
}

bool WindowBackend::typeIntoField(const QKeyEvent& e) {
  auto* field = dynamic_cast<TextField*>(View::currentFirstResponder());
  if (!field || field->window() != window_) return false;
  return TextFieldInput::keyPress(*field, e);
}

void WindowBackend::visibilityChanged(bool visible) {
  if (!Application::exists() || !window_->isKeyWindow()) return;
  if (visible)
    Application::shared().enterForeground();
  else
    Application::shared().enterBackground();
}

}  // namespace vx
