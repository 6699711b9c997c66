#include "Platform/UI/Accessibility.h"

#include <QAccessible>
#include <algorithm>
#include <cmath>

#include "Platform/UI/AccessibleView.h"
#include "Platform/UI/AccessibleWindow.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

namespace vx {
namespace {

// The text of the first shown label inside `view`, depth first.
std::string firstLabelText(const View& view) {
  for (const auto& sub : view.subviews()) {
    if (sub->isHidden()) continue;
    if (auto* label = dynamic_cast<const Label*>(sub.get()); label && !label->text().empty())
      return label->text();
    std::string inner = firstLabelText(*sub);
    if (!inner.empty()) return inner;
  }
  return {};
}

// Roles a screen reader reads as one thing: their own labels and icons are not children.
bool isLeaf(AccessibilityRole role) {
  switch (role) {
    case AccessibilityRole::Button:
    case AccessibilityRole::Slider:
    case AccessibilityRole::Tab:
    case AccessibilityRole::Row:
    case AccessibilityRole::TextField:
    case AccessibilityRole::Image:
    case AccessibilityRole::Label:
      return true;
    default:
      return false;
  }
}

void collectExposed(const View& view, std::vector<View*>& out) {
  for (const auto& sub : view.subviews()) {
    if (sub->accessibilityRole() != AccessibilityRole::None)
      out.push_back(sub.get());
    else
      collectExposed(*sub, out);
  }
}

Accessibility::Observer& observer() {
  static auto* o = new Accessibility::Observer;
  return *o;
}

bool listening() { return bool(observer()) || QAccessible::isActive(); }

void post(QAccessibleEvent& event, View* view, Accessibility::Change change) {
  if (observer()) observer()(view, change);
  if (QAccessible::isActive()) QAccessible::updateAccessibility(&event);
}

// The view's object when something listens; nullptr spares making one.
AccessibleView* listened(View* view) {
  if (!view || !listening() || !view->window()) return nullptr;
  if (view->accessibilityRole() == AccessibilityRole::None) return nullptr;
  return AccessibleView::of(view);
}

}  // namespace

AccessibilityRole Accessibility::defaultRole(const View& view) {
  if (dynamic_cast<const Window*>(&view)) return AccessibilityRole::Window;
  if (dynamic_cast<const AlertView*>(&view)) return AccessibilityRole::Alert;
  if (dynamic_cast<const TextField*>(&view)) return AccessibilityRole::TextField;
  if (dynamic_cast<const TableView*>(&view)) return AccessibilityRole::Table;
  if (dynamic_cast<const TableViewCell*>(&view)) return AccessibilityRole::Row;
  if (auto* c = dynamic_cast<const Control*>(&view))
    return c->accessibilityRange() ? AccessibilityRole::Slider : AccessibilityRole::Button;
  if (auto* l = dynamic_cast<const Label*>(&view))
    return l->text().empty() ? AccessibilityRole::None : AccessibilityRole::Label;
  // A picture (an image view, or the photo view's scrolling one) counts when it says what it
  // shows; decoration stays silent.
  if (!view.accessibilityDescription().empty()) return AccessibilityRole::Image;
  return AccessibilityRole::None;
}

std::string Accessibility::defaultLabel(const View& view) {
  if (auto* b = dynamic_cast<const Button*>(&view); b && !b->currentTitle().empty())
    return b->currentTitle();
  if (auto* l = dynamic_cast<const Label*>(&view)) return l->text();
  if (auto* f = dynamic_cast<const TextField*>(&view)) return f->placeholder();
  if (auto* a = dynamic_cast<const AlertView*>(&view))
    return a->title().empty() ? a->message() : a->title();
  if (dynamic_cast<const Control*>(&view) || dynamic_cast<const TableViewCell*>(&view))
    return firstLabelText(view);
  return {};
}

std::string Accessibility::value(const View& view) {
  std::string v = view.accessibilityValue();
  if (!v.empty()) return v;
  if (auto* f = dynamic_cast<const TextField*>(&view)) return f->text();
  return {};
}

bool Accessibility::isSelected(const View& view) {
  if (auto* cell = dynamic_cast<const TableViewCell*>(&view)) return cell->isSelected();
  return view.isAccessibilitySelected();
}

bool Accessibility::activate(View& view) {
  auto* cell = dynamic_cast<TableViewCell*>(&view);
  if (!cell) return view.accessibilityActivate();
  TableView* table = nullptr;
  for (View* v = cell->superview(); v && !table; v = v->superview())
    table = dynamic_cast<TableView*>(v);
  std::optional<IndexPath> path = table ? table->indexPathForCell(cell) : std::nullopt;
  if (!path) return false;
  TableViewDelegate* d = table->tableDelegate();
  if (d) path = d->willSelectRowAtIndexPath(table, *path);
  if (!path) return false;
  table->selectRowAtIndexPath(*path, false);
  if (d) d->didSelectRowAtIndexPath(table, *path);
  return true;
}

bool Accessibility::isShown(const View& view) {
  if (!view.window()) return false;
  for (const View* v = &view; v; v = v->superview())
    if (v->isHidden() || v->alpha() < 0.01f) return false;
  return true;
}

Rect Accessibility::windowFrame(const View& view) {
  return view.convertRectTo(view.bounds(), nullptr);
}

std::vector<View*> Accessibility::exposedChildren(const View& view) {
  std::vector<View*> out;
  if (isLeaf(view.accessibilityRole())) return out;
  collectExposed(view, out);
  sortInReadingOrder(out);
  return out;
}

View* Accessibility::exposedParent(const View& view) {
  for (View* v = view.superview(); v; v = v->superview()) {
    if (dynamic_cast<Window*>(v)) return nullptr;
    if (v->accessibilityRole() != AccessibilityRole::None) return v;
  }
  return nullptr;
}

void Accessibility::sortInReadingOrder(std::vector<View*>& views) {
  struct Item {
    View* view;
    Rect frame;
  };
  std::vector<Item> items;
  for (View* v : views) items.push_back({v, windowFrame(*v)});
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.frame.y < b.frame.y; });
  // A row: the views whose middles lie within the height of the row's first (topmost) view.
  views.clear();
  for (std::size_t start = 0; start < items.size();) {
    const Rect& first = items[start].frame;
    std::size_t end = start + 1;
    while (end < items.size() && items[end].frame.center().y < first.y + first.h) ++end;
    std::stable_sort(items.begin() + long(start), items.begin() + long(end),
                     [](const Item& a, const Item& b) { return a.frame.x < b.frame.x; });
    for (std::size_t i = start; i < end; ++i) views.push_back(items[i].view);
    start = end;
  }
}

void Accessibility::focusChanged(View* view) {
  if (AccessibleView* a = listened(view)) {
    QAccessibleEvent e(a, QAccessible::Focus);
    post(e, view, Change::Focus);
  }
}

void Accessibility::valueChanged(View* view) {
  AccessibleView* a = listened(view);
  if (!a) return;
  QAccessibleValueChangeEvent e(a, a->currentValue());
  post(e, view, Change::Value);
}

void Accessibility::stateChanged(View* view) {
  AccessibleView* a = listened(view);
  if (!a) return;
  QAccessible::State changed;
  changed.checked = changed.selected = changed.disabled = true;
  QAccessibleStateChangeEvent e(a, changed);
  post(e, view, Change::State);
}

void Accessibility::nameChanged(View* view) {
  if (AccessibleView* a = listened(view)) {
    QAccessibleEvent e(a, QAccessible::NameChanged);
    post(e, view, Change::Name);
  }
}

void Accessibility::shownChanged(View* view, bool shown) {
  if (!view || !listening() || !view->window()) return;
  // An unexposed container (a panel) is announced through what it holds.
  std::vector<View*> targets;
  if (view->accessibilityRole() != AccessibilityRole::None)
    targets.push_back(view);
  else
    targets = exposedChildren(*view);
  for (View* v : targets) {
    QAccessibleEvent e(AccessibleView::of(v),
                       shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    post(e, v, shown ? Change::Shown : Change::Hidden);
  }
}

void Accessibility::alertShown(View* alert) {
  if (AccessibleView* a = listened(alert)) {
    QAccessibleEvent e(a, QAccessible::Alert);
    post(e, alert, Change::Alert);
  }
}

void Accessibility::viewDestroyed(View* view) { AccessibleView::forget(view); }

void Accessibility::setObserver(Observer o) { observer() = std::move(o); }

void Accessibility::install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&AccessibleWindow::factory);
}

}  // namespace vx
