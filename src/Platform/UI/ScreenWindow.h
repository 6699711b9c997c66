// Inside the toolkit: the Qt window behind a vx::Window. Each of Qt's typed event handlers
// hands its event to the backend in the backend's terms (window points, touches, zoom steps,
// keys, lifecycle changes).
#pragma once

#include <QDropEvent>
#include <QNativeGestureEvent>
#include <QRasterWindow>

namespace vx {

class WindowBackend;

class ScreenWindow : public QRasterWindow {
 public:
  explicit ScreenWindow(WindowBackend* owner) : owner_(owner) {}

  WindowBackend* owner() const { return owner_; }
  QAccessibleInterface* accessibleRoot() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Events without a typed handler of their own.
  void nativeGestureEvent(QNativeGestureEvent* event);
  void dragEvent(QDragMoveEvent* event);
  void dropEvent(QDropEvent* event);
  void windowStateChanged();

  WindowBackend* owner_;
  bool pinching_ = false;
  bool rightPressed_ = false;
};

}  // namespace vx
