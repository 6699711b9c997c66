// Inside the toolkit: a view as Qt's accessibility layer sees it (role, name, value, state,
// actions), made on first request and registered with Qt until the view goes.
#pragma once

#include <QAccessibleInterface>
#include <memory>

#include "Platform/UI/View.h"

namespace vx {

class AccessibleView : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleValueInterface {
 public:
  // The registered object of `view` (made now when it has none).
  static AccessibleView* of(View* view);
  // Unregisters the view's object, if it has one.
  static void forget(View* view);
  // The registered object of `view` when it has one, else nullptr.
  static AccessibleView* existing(const View* view);

  View* view() const { return view_.lock().get(); }

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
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
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

 private:
  explicit AccessibleView(View* view) : view_(view->weak_from_this()) {}
  std::weak_ptr<View> view_;
};

// The accessibility role Qt is told for ours.
QAccessible::Role qtRole(AccessibilityRole role);

}  // namespace vx
