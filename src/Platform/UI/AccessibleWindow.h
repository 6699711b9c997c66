// Inside the toolkit: the root of a window's accessibility tree, the object Qt's factory gives
// for our Qt window. Its children are the window's exposed views.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

#include "Platform/UI/ScreenWindow.h"

namespace vx {

class Window;

class AccessibleWindow : public QAccessibleInterface {
 public:
  explicit AccessibleWindow(ScreenWindow* window) : qwindow_(window) {}
  // Qt's factory: our windows' root objects, nothing else.
  static QAccessibleInterface* factory(const QString& className, QObject* object);

  bool isValid() const override;
  QObject* object() const override;
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Window; }
  QAccessible::State state() const override;

 private:
  Window* screen() const;
  QPointer<ScreenWindow> qwindow_;
};

}  // namespace vx
