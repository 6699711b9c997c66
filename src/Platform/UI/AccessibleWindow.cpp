/*
 * Presents a Qt window to Qt's accessibility layer as a root node, answering questions about
 * children, hit tests, focus and state. The tree answers go through screen(), so they turn empty
 * once the window is closing or gone, while title, geometry and state read the Qt window itself.
 * Children are worked out afresh on each call and handed out as AccessibleView objects, so an
 * index holds only until the views change.
 */
#include "Platform/UI/AccessibleWindow.h"

#include <QGuiApplication>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/AccessibleView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {

// Objects of other kinds fail the cast and give nullptr, which leaves them to Qt's other
// factories.
QAccessibleInterface* AccessibleWindow::factory(const QString&, QObject* object) {
  auto* w = dynamic_cast<ScreenWindow*>(object);
  return w ? new AccessibleWindow(w) : nullptr;
}

Window* AccessibleWindow::screen() const {
  return qwindow_ && !qwindow_->owner()->closing ? qwindow_->owner()->window() : nullptr;
}

bool AccessibleWindow::isValid() const { return screen() != nullptr; }

QObject* AccessibleWindow::object() const { return qwindow_.data(); }

QWindow* AccessibleWindow::window() const { return qwindow_.data(); }

QAccessibleInterface* AccessibleWindow::parent() const {
  return QAccessible::queryAccessibleInterface(qApp);
}

QAccessibleInterface* AccessibleWindow::child(int index) const {
  Window* w = screen();
  if (!w || index < 0) return nullptr;
  std::vector<View*> kids = Accessibility::exposedChildren(*w);
  return index < int(kids.size()) ? AccessibleView::of(kids[std::size_t(index)]) : nullptr;
}

int AccessibleWindow::childCount() const {
  Window* w = screen();
  return w ? int(Accessibility::exposedChildren(*w).size()) : 0;
}

int AccessibleWindow::indexOfChild(const QAccessibleInterface* child) const {
  // Comparing pointers works because AccessibleView::of returns the one registered object of a
  // view. child(i) gathers the children again on each pass, so the cost grows with the square of
  // their number.
  for (int i = 0, n = childCount(); i < n; ++i)
    if (this->child(i) == child) return i;
  return -1;
}

QAccessibleInterface* AccessibleWindow::childAt(int x, int y) const {
  Window* w = screen();
  if (!w) return nullptr;
  // What a tap there would reach, frontmost first: an alert or panel over the screen wins.
  QPointF local = qwindow_->mapFromGlobal(QPointF(x, y));
  Event event;
  View* hit = w->hitTest(qwindow_->owner()->toPoints(local.x(), local.y()), &event);
  View* top = nullptr;
  // Climbs towards the window and keeps the last view that has a role, so the outermost wins: a
  // touch on a label inside a button, both with roles, gives the button.
  for (View* v = hit; v && v != w; v = v->superview())
    if (v->accessibilityRole() != AccessibilityRole::None) top = v;
  return top ? AccessibleView::of(top) : nullptr;
}

QAccessibleInterface* AccessibleWindow::focusChild() const {
  Window* w = screen();
  View* f = w ? w->backend().focus().focusedView() : nullptr;
  return f ? AccessibleView::of(f) : nullptr;
}

QString AccessibleWindow::text(QAccessible::Text t) const {
  if (t == QAccessible::Name && qwindow_) return qwindow_->title();
  return {};
}

QRect AccessibleWindow::rect() const { return qwindow_ ? qwindow_->geometry() : QRect(); }

QAccessible::State AccessibleWindow::state() const {
  QAccessible::State s;
  s.active = qwindow_ && qwindow_->isActive();
  s.invisible = !qwindow_ || !qwindow_->isVisible();
  s.busy = Application::exists() && Application::shared().isIgnoringInteractionEvents();
  return s;
}

}  // namespace vx
