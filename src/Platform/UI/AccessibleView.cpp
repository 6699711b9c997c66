#include "Platform/UI/AccessibleView.h"

#include <QAccessible>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {
namespace {

std::unordered_map<const View*, QAccessible::Id>& registry() {
  static auto* ids = new std::unordered_map<const View*, QAccessible::Id>;
  return *ids;
}

QAccessibleInterface* parentOf(const View& view) {
  if (View* p = Accessibility::exposedParent(view)) return AccessibleView::of(p);
  Window* w = view.window();
  QWindow* qw = w ? w->backend().qwindow() : nullptr;
  return qw ? QAccessible::queryAccessibleInterface(qw) : nullptr;
}

// Actions are input like touches: refused while the application ignores interaction, and
// for what an open alert or modal screen covers.
bool refused(const View& view) {
  if (Application::exists() && Application::shared().isIgnoringInteractionEvents()) return true;
  Window* w = view.window();
  return !w || !w->backend().focus().isReachable(view) || !view.isAccessibilityEnabled();
}

QRect screenRect(const View& view) {
  Window* w = view.window();
  QWindow* qw = w ? w->backend().qwindow() : nullptr;
  if (!qw) return {};
  Rect f = Accessibility::windowFrame(view);
  QPointF a = w->backend().toWindow({f.x, f.y});
  QPointF b = w->backend().toWindow({f.x + f.w, f.y + f.h});
  QRectF local(a, b);
  return QRect(qw->mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
}

}  // namespace

QAccessible::Role qtRole(AccessibilityRole role) {
  switch (role) {
    case AccessibilityRole::Window:
      return QAccessible::Window;
    case AccessibilityRole::Button:
      return QAccessible::Button;
    case AccessibilityRole::Slider:
      return QAccessible::Slider;
    case AccessibilityRole::Tab:
      return QAccessible::PageTab;
    // A list, as screen readers handle rows best without cell navigation.
    case AccessibilityRole::Table:
      return QAccessible::List;
    case AccessibilityRole::Row:
      return QAccessible::ListItem;
    case AccessibilityRole::TextField:
      return QAccessible::EditableText;
    case AccessibilityRole::Image:
      return QAccessible::Graphic;
    case AccessibilityRole::Alert:
      return QAccessible::AlertMessage;
    case AccessibilityRole::Label:
      return QAccessible::StaticText;
    case AccessibilityRole::Group:
      return QAccessible::Grouping;
    case AccessibilityRole::None:
      break;
  }
  return QAccessible::NoRole;
}

AccessibleView* AccessibleView::of(View* view) {
  if (!view) return nullptr;
  if (AccessibleView* a = existing(view)) return a;
  auto* a = new AccessibleView(view);
  registry()[view] = QAccessible::registerAccessibleInterface(a);
  return a;
}

AccessibleView* AccessibleView::existing(const View* view) {
  auto it = registry().find(view);
  if (it == registry().end()) return nullptr;
  return static_cast<AccessibleView*>(QAccessible::accessibleInterface(it->second));
}

void AccessibleView::forget(View* view) {
  auto it = registry().find(view);
  if (it == registry().end()) return;
  QAccessible::Id id = it->second;
  registry().erase(it);
  QAccessible::deleteAccessibleInterface(id);
}

bool AccessibleView::isValid() const { return !view_.expired(); }

QWindow* AccessibleView::window() const {
  View* v = view();
  Window* w = v ? v->window() : nullptr;
  return w ? w->backend().qwindow() : nullptr;
}

QAccessibleInterface* AccessibleView::parent() const {
  View* v = view();
  return v ? parentOf(*v) : nullptr;
}

QAccessibleInterface* AccessibleView::child(int index) const {
  View* v = view();
  if (!v || index < 0) return nullptr;
  std::vector<View*> kids = Accessibility::exposedChildren(*v);
  return index < int(kids.size()) ? of(kids[std::size_t(index)]) : nullptr;
}

int AccessibleView::childCount() const {
  View* v = view();
  return v ? int(Accessibility::exposedChildren(*v).size()) : 0;
}

int AccessibleView::indexOfChild(const QAccessibleInterface* child) const {
  View* v = view();
  auto* c = dynamic_cast<const AccessibleView*>(child);
  if (!v || !c) return -1;
  std::vector<View*> kids = Accessibility::exposedChildren(*v);
  auto it = std::find(kids.begin(), kids.end(), c->view());
  return it == kids.end() ? -1 : int(it - kids.begin());
}

QAccessibleInterface* AccessibleView::childAt(int x, int y) const {
  for (int i = 0, n = childCount(); i < n; ++i) {
    QAccessibleInterface* c = child(i);
    if (c && c->rect().contains(x, y) && !c->state().invisible) return c;
  }
  return nullptr;
}

QAccessibleInterface* AccessibleView::focusChild() const {
  View* v = view();
  Window* w = v ? v->window() : nullptr;
  View* f = w ? w->backend().focus().focusedView() : nullptr;
  return f && f != v && f->isDescendantOf(v) ? of(f) : nullptr;
}

QString AccessibleView::text(QAccessible::Text t) const {
  View* v = view();
  if (!v) return {};
  switch (t) {
    case QAccessible::Name:
      return QString::fromStdString(v->accessibilityLabel());
    case QAccessible::Description:
      return QString::fromStdString(v->accessibilityDescription());
    case QAccessible::Value:
      return QString::fromStdString(Accessibility::value(*v));
    default:
      return {};
  }
}

QRect AccessibleView::rect() const {
  View* v = view();
  return v ? screenRect(*v) : QRect();
}

QAccessible::Role AccessibleView::role() const {
  View* v = view();
  return v ? qtRole(v->accessibilityRole()) : QAccessible::NoRole;
}

QAccessible::State AccessibleView::state() const {
  QAccessible::State s;
  View* v = view();
  if (!v) {
    s.invalid = true;
    return s;
  }
  AccessibilityRole r = v->accessibilityRole();
  Rect f = Accessibility::windowFrame(*v);
  Window* w = v->window();
  s.offscreen = !w || !Accessibility::overlaps(f, w->bounds());
  // A panel slid out below the screen is as unseen as a hidden one.
  s.invisible = !Accessibility::isShown(*v) || s.offscreen;
  s.disabled = !v->isAccessibilityEnabled();
  s.focusable = v->acceptsKeyboardFocus();
  s.focused = w && w->backend().focus().focusedView() == v;
  bool selected = Accessibility::isSelected(*v);
  if (r == AccessibilityRole::Tab || r == AccessibilityRole::Row) {
    s.selectable = true;
    s.selected = selected;
  } else if (r == AccessibilityRole::Button && selected) {
    s.checkable = true;
    s.checked = true;
  }
  s.editable = r == AccessibilityRole::TextField;
  // While the application ignores input (a render), everything says so and refuses actions.
  s.busy = Application::exists() && Application::shared().isIgnoringInteractionEvents();
  return s;
}

void* AccessibleView::interface_cast(QAccessible::InterfaceType type) {
  View* v = view();
  if (!v) return nullptr;
  if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
  if (type == QAccessible::ValueInterface && v->accessibilityRange())
    return static_cast<QAccessibleValueInterface*>(this);
  return nullptr;
}

QStringList AccessibleView::actionNames() const {
  View* v = view();
  QStringList names;
  if (!v) return names;
  if (v->accessibilityRange())
    names << increaseAction() << decreaseAction();
  else if (v->accessibilityRole() != AccessibilityRole::Label &&
           v->accessibilityRole() != AccessibilityRole::Image &&
           v->accessibilityRole() != AccessibilityRole::Alert)
    names << pressAction();
  if (v->acceptsKeyboardFocus()) names << setFocusAction();
  return names;
}

void AccessibleView::doAction(const QString& name) {
  View* v = view();
  if (!v || refused(*v)) return;
  std::shared_ptr<View> keep = v->weak_from_this().lock();
  if (name == pressAction()) {
    Accessibility::activate(*v);
  } else if (name == increaseAction() || name == decreaseAction()) {
    if (v->accessibilityAdjust(name == increaseAction() ? 1.0f : -1.0f))
      v->accessibilityAdjustEnded();
  } else if (name == setFocusAction()) {
    if (Window* w = v->window()) w->backend().focus().setFocusedView(v);
  }
}

QStringList AccessibleView::keyBindingsForAction(const QString& name) const {
  if (name == pressAction()) return {QStringLiteral("Space")};
  if (name == increaseAction()) return {QStringLiteral("Right")};
  if (name == decreaseAction()) return {QStringLiteral("Left")};
  return {};
}

QVariant AccessibleView::currentValue() const {
  View* v = view();
  auto r = v ? v->accessibilityRange() : std::nullopt;
  return r ? QVariant(double(r->value)) : QVariant();
}

void AccessibleView::setCurrentValue(const QVariant& value) {
  View* v = view();
  auto r = v ? v->accessibilityRange() : std::nullopt;
  if (!r || refused(*v) || !(r->step > 0)) return;
  if (v->accessibilityAdjust(float((value.toDouble() - r->value) / r->step)))
    v->accessibilityAdjustEnded();
}

QVariant AccessibleView::maximumValue() const {
  View* v = view();
  auto r = v ? v->accessibilityRange() : std::nullopt;
  return r ? QVariant(double(r->maximum)) : QVariant();
}

QVariant AccessibleView::minimumValue() const {
  View* v = view();
  auto r = v ? v->accessibilityRange() : std::nullopt;
  return r ? QVariant(double(r->minimum)) : QVariant();
}

QVariant AccessibleView::minimumStepSize() const {
  View* v = view();
  auto r = v ? v->accessibilityRange() : std::nullopt;
  return r ? QVariant(double(r->step)) : QVariant();
}

}  // namespace vx
