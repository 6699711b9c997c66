/*
 * Turns Qt's window events into calls on the owning backend: pointer positions become points
 * through toPoints and go to the touch router, while keys, painting, visibility, frame changes and
 * drops go to the backend itself. event() picks out a few kinds and leaves the rest to Qt, which
 * calls the typed handlers. Two flags carry state between events: whether a pinch is open, and
 * whether a right press still needs its release.
 */
#include "Platform/UI/ScreenWindow.h"

#include <QAccessible>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "Platform/UI/Application.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {

QAccessibleInterface* ScreenWindow::accessibleRoot() const {
  return QAccessible::queryAccessibleInterface(const_cast<ScreenWindow*>(this));
}

bool ScreenWindow::event(QEvent* e) {
  // Once the backend is closing, events skip the switch below, so gestures, drops and state
  // changes no longer reach it from here.
  if (owner_->closing) return QRasterWindow::event(e);
  switch (e->type()) {
    case QEvent::NativeGesture:
      nativeGestureEvent(static_cast<QNativeGestureEvent*>(e));
      return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
      dragEvent(static_cast<QDragMoveEvent*>(e));
      return true;
    case QEvent::Drop:
      dropEvent(static_cast<QDropEvent*>(e));
      return true;
    case QEvent::WindowStateChange:
      windowStateChanged();
      // Breaks instead of returning, so Qt's own handling of the state change still runs.
      break;
    default:
      break;
  }
  return QRasterWindow::event(e);
}

void ScreenWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  owner_->paint(p);
}

void ScreenWindow::mousePressEvent(QMouseEvent* m) {
  Point p = owner_->toPoints(m->position().x(), m->position().y());
  if (m->button() == Qt::LeftButton) {
    owner_->router().press(p);
    // Has to follow press(), since touchedView() is read for the press just made.
    owner_->focus().followPress(owner_->router().touchedView());
  } else if (m->button() == Qt::RightButton) {
    // A right click is the desktop's long press.
    rightPressed_ = owner_->router().pressAndHold(p);
    owner_->focus().hideRing();
  }
}

// The second press of a double click arrives as a press too; the router counts the taps.
void ScreenWindow::mouseDoubleClickEvent(QMouseEvent*) {}

void ScreenWindow::mouseMoveEvent(QMouseEvent* m) {
  if (!(m->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
  owner_->router().move(owner_->toPoints(m->position().x(), m->position().y()));
}

void ScreenWindow::mouseReleaseEvent(QMouseEvent* m) {
  bool right = m->button() == Qt::RightButton;
  if (m->button() != Qt::LeftButton && !right) return;
  // A right release counts only if pressAndHold() returned true for its press, so the router gets
  // no unmatched release.
  if (right && !rightPressed_) return;
  rightPressed_ = false;
  owner_->router().release(owner_->toPoints(m->position().x(), m->position().y()));
}

void ScreenWindow::wheelEvent(QWheelEvent* w) {
  Point p = owner_->toPoints(w->position().x(), w->position().y());
  TouchRouter& router = owner_->router();
  // Over a zoomable view the wheel zooms like a pinch; elsewhere it scrolls.
  if ((w->modifiers() & Qt::ControlModifier) || router.canZoomAt(p)) {
    // One notch (120) zooms by about 19 %, four notches double the scale.
    int delta = w->angleDelta().y();
    // Opposite turns cancel: 120 gives 2^0.25 and -120 gives 2^-0.25, whose product is 1. A purely
    // horizontal turn has a delta of 0 and zooms nothing.
    if (delta != 0) router.wheelZoom(p, float(std::pow(2.0, delta / 480.0)));
    return;
  }
  // A notch scrolls three lines of 20 points; a touchpad's pixels are the window's, not points.
  QPoint px = w->pixelDelta();
  // Without a pixel delta the angle counts: 120 / 120 * 60 = 60 points. A pixel delta of 30 at 1.5
  // window pixels per point scrolls 20 points.
  QPointF d = px.isNull() ? QPointF(w->angleDelta()) / 120.0 * 60.0
                          : QPointF(px) / double(owner_->logicalPerPoint());
  router.wheelScroll(p, float(d.x()), float(d.y()));
}

void ScreenWindow::keyPressEvent(QKeyEvent* k) {
  if (!owner_->keyPressed(*k)) k->ignore();
}

void ScreenWindow::keyReleaseEvent(QKeyEvent* k) {
  if (!owner_->keyReleased(*k)) k->ignore();
}

void ScreenWindow::focusOutEvent(QFocusEvent*) { owner_->router().cancel(); }

void ScreenWindow::showEvent(QShowEvent*) { owner_->visibilityChanged(true); }

void ScreenWindow::hideEvent(QHideEvent*) { owner_->visibilityChanged(false); }

void ScreenWindow::closeEvent(QCloseEvent*) {
  owner_->saveFrame();
  if (Application::exists()) Application::shared().quit(0);
}

void ScreenWindow::resizeEvent(QResizeEvent*) { owner_->frameChanged(); }

void ScreenWindow::moveEvent(QMoveEvent*) { owner_->frameChanged(); }

void ScreenWindow::nativeGestureEvent(QNativeGestureEvent* g) {
  Point p = owner_->toPoints(g->position().x(), g->position().y());
  TouchRouter& router = owner_->router();
  switch (g->gestureType()) {
    case Qt::BeginNativeGesture:
      router.zoomBegin(p);
      pinching_ = true;
      break;
    case Qt::ZoomNativeGesture:
      // A step can come without a begin; opening the pinch here keeps zoomBegin ahead of the first
      // zoomStep. The value is a relative change: 0.1 gives the factor 1.1.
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
}

void ScreenWindow::dragEvent(QDragMoveEvent* drag) {
  if (owner_->acceptsDrop(drag->mimeData()))
    drag->acceptProposedAction();
  else
    drag->ignore();
}

void ScreenWindow::dropEvent(QDropEvent* drop) {
  if (owner_->drop(drop->mimeData()))
    drop->acceptProposedAction();
  else
    drop->ignore();
}

void ScreenWindow::windowStateChanged() {
  // Minimized counts as hidden even while isVisible() still holds.
  owner_->visibilityChanged(!(windowStates() & Qt::WindowMinimized) && isVisible());
  owner_->frameChanged();
}

}  // namespace vx
