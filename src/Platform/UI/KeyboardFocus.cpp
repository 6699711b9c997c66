#include "Platform/UI/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace vx {
namespace {

constexpr float kPageSteps = 10;

void collectFocusable(View& view, std::vector<View*>& out) {
  if (view.isHidden() || view.alpha() < 0.01f || !view.isUserInteractionEnabled()) return;
  if (view.acceptsKeyboardFocus()) {
    out.push_back(&view);
    // A table is one stop; its rows are reached with the arrows.
    if (view.accessibilityRole() == AccessibilityRole::Table) return;
  }
  for (auto& sub : view.subviews()) collectFocusable(*sub, out);
}

bool isPressKey(int key) {
  return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
         key == Qt::Key_Select;
}

// Steps a key moves a slider: arrows one, pages ten, Home and End to the ends.
float stepsForKey(int key, const AccessibilityRange& r) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      return -1;
    case Qt::Key_Right:
    case Qt::Key_Up:
      return 1;
    case Qt::Key_PageDown:
      return -kPageSteps;
    case Qt::Key_PageUp:
      return kPageSteps;
    case Qt::Key_Home:
      return r.step > 0 ? (r.minimum - r.value) / r.step : 0;
    case Qt::Key_End:
      return r.step > 0 ? (r.maximum - r.value) / r.step : 0;
    default:
      return 0;
  }
}

// Every row of every section, in order.
std::vector<IndexPath> allRows(const TableView& table) {
  std::vector<IndexPath> rows;
  for (int s = 0; s < table.numberOfSections(); ++s)
    for (int r = 0; r < table.numberOfRowsInSection(s); ++r) rows.push_back({s, r});
  return rows;
}

// The row a key moves the selection to from `current` (-1: none yet), or -1 for other keys.
long rowForKey(int key, long current, long last) {
  long page = long(kPageSteps);
  switch (key) {
    case Qt::Key_Down:
      return std::min(current + 1, last);
    case Qt::Key_Up:
      return std::max(current - 1, 0L);
    case Qt::Key_PageDown:
      return std::min(current + page, last);
    case Qt::Key_PageUp:
      return std::max(current - page, 0L);
    case Qt::Key_Home:
      return 0;
    case Qt::Key_End:
      return last;
    default:
      return -1;
  }
}

}  // namespace

View* KeyboardFocus::focusedView() const {
  // A field being edited has the keyboard, however it got it (a tap, the fields' own Tab).
  auto* editing = dynamic_cast<TextField*>(View::currentFirstResponder());
  if (editing && editing->window() == window_ && editing->acceptsKeyboardFocus() &&
      isReachable(*editing))
    return editing;
  std::shared_ptr<View> v = focused_.lock();
  // What an alert or modal screen now covers has lost the focus (and its ring).
  if (!v || v->window() != window_ || !v->acceptsKeyboardFocus() || !isReachable(*v))
    return nullptr;
  return v.get();
}

void KeyboardFocus::setFocusedView(View* view) {
  ringShown_ = true;
  focused_ = view ? view->weak_from_this() : std::weak_ptr<View>();
  // Moving on from a field ends its editing, however it began.
  View* editing = View::currentFirstResponder();
  if (editing && editing != view && editing->window() == window_ &&
      dynamic_cast<TextField*>(editing))
    editing->resignFirstResponder();
  if (view && view->canBecomeFirstResponder()) view->becomeFirstResponder();
  if (view) Accessibility::focusChanged(view);
  window_->setNeedsDisplay();
}

// The open alert, else the top modal screen, else the whole window.
View* KeyboardFocus::scope() const {
  std::vector<AlertView*> alerts = AlertView::visibleAlerts();  // the newest comes last
  for (auto it = alerts.rbegin(); it != alerts.rend(); ++it)
    if ((*it)->window() == window_) return *it;
  View* top = window_;
  for (ViewController* c = window_->rootViewController(); c && c->modalViewController();) {
    c = c->modalViewController();
    if (c->isViewLoaded()) top = c->view();
  }
  return top;
}

bool KeyboardFocus::isReachable(const View& view) const {
  View* root = scope();
  return &view == root || view.isDescendantOf(root);
}

std::vector<View*> KeyboardFocus::focusOrder() const {
  std::vector<View*> views;
  collectFocusable(*scope(), views);
  Rect screen = window_->bounds();
  // Controls slid outside the screen (a closed panel) are not visited.
  std::erase_if(views, [&](View* v) {
    return !Accessibility::overlaps(Accessibility::windowFrame(*v), screen) ||
           !Accessibility::isShown(*v);
  });
  Accessibility::sortInReadingOrder(views);
  return views;
}

void KeyboardFocus::moveFocus(bool forward) {
  std::vector<View*> order = focusOrder();
  if (order.empty()) return setFocusedView(nullptr);
  auto it = std::find(order.begin(), order.end(), focusedView());
  std::size_t n = order.size(), i;
  if (it == order.end())
    i = forward ? 0 : n - 1;
  else
    i = (std::size_t(it - order.begin()) + (forward ? 1 : n - 1)) % n;
  setFocusedView(order[i]);
}

bool KeyboardFocus::keyPressed(const QKeyEvent& e) {
  int key = e.key();
  Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
  if (key == Qt::Key_Tab && !(mods & ~Qt::ShiftModifier)) {
    moveFocus(!(mods & Qt::ShiftModifier));
    return true;
  }
  if (key == Qt::Key_Backtab) {
    moveFocus(false);
    return true;
  }
  View* view = focusedView();
  if (!view && mods == Qt::NoModifier && isPressKey(key))
    return e.isAutoRepeat() ? false : pressOnlyButton();
  if (!view || mods != Qt::NoModifier) return false;
  // A focus outside the open alert or modal screen is stale: keys go elsewhere.
  if (!isReachable(*view)) return false;
  if (!ringShown_) {
    ringShown_ = true;
    window_->setNeedsDisplay();
  }
  if (auto* table = dynamic_cast<TableView*>(view)) return moveInTable(*table, key);
  if (view->accessibilityRange()) return adjustFocused(*view, key);
  if (isPressKey(key)) {
    if (!e.isAutoRepeat()) pressFocused(*view);
    return true;
  }
  return false;
}

bool KeyboardFocus::keyReleased(const QKeyEvent& e) {
  if (e.isAutoRepeat()) return adjusting_.lock() != nullptr;
  std::shared_ptr<View> slider = adjusting_.lock();
  if (!slider || e.key() != adjustingKey_) return false;
  adjusting_.reset();
  adjustingKey_ = 0;
  slider->accessibilityAdjustEnded();
  return true;
}

// Enter on an open alert with one button (a refusal's "Ok") answers it without a Tab first.
bool KeyboardFocus::pressOnlyButton() {
  auto* alert = dynamic_cast<AlertView*>(scope());
  if (!alert || alert->numberOfButtons() != 1) return false;
  if (Control* only = alert->buttonAtIndex(0)) only->accessibilityActivate();
  return true;
}

bool KeyboardFocus::pressFocused(View& view) {
  std::shared_ptr<View> keep = view.weak_from_this().lock();
  return Accessibility::activate(view);
}

bool KeyboardFocus::adjustFocused(View& view, int key) {
  std::optional<AccessibilityRange> range = view.accessibilityRange();
  float steps = range ? stepsForKey(key, *range) : 0;
  if (steps == 0) return key == Qt::Key_Home || key == Qt::Key_End;
  // A second key while one is held ends the first move before starting its own.
  std::shared_ptr<View> held = adjusting_.lock();
  if (held && adjustingKey_ != key) held->accessibilityAdjustEnded();
  if (view.accessibilityAdjust(steps)) {
    adjusting_ = view.weak_from_this();
    adjustingKey_ = key;
  }
  return true;
}

bool KeyboardFocus::moveInTable(TableView& table, int key) {
  std::vector<IndexPath> rows = allRows(table);
  if (rows.empty()) return false;
  std::optional<IndexPath> sel = table.indexPathForSelectedRow();
  auto at = sel ? std::find(rows.begin(), rows.end(), *sel) : rows.end();
  long current = at == rows.end() ? -1 : long(at - rows.begin());
  if (isPressKey(key)) {
    if (current < 0) return false;
    if (TableViewDelegate* d = table.tableDelegate())
      d->didSelectRowAtIndexPath(&table, rows[std::size_t(current)]);
    return true;
  }
  long to = rowForKey(key, current, long(rows.size()) - 1);
  if (to < 0) return false;
  IndexPath path = rows[std::size_t(to)];
  table.selectRowAtIndexPath(path, false);
  table.scrollToRowAtIndexPath(path, TableViewScrollPosition::None, false);
  if (TableViewCell* cell = table.cellForRowAtIndexPath(path)) Accessibility::focusChanged(cell);
  return true;
}

void KeyboardFocus::followPress(View* view) {
  hideRing();
  while (view && !view->acceptsKeyboardFocus()) view = view->superview();
  // Only the place moves: editing and first responders stay the touch's business.
  if (view && isReachable(*view)) focused_ = view->weak_from_this();
}

void KeyboardFocus::hideRing() {
  if (!ringShown_) return;
  ringShown_ = false;
  window_->setNeedsDisplay();
}

void KeyboardFocus::drawRing(Painter& painter) const {
  View* view = focusedView();
  if (!ringShown_ || !view || !Accessibility::isShown(*view)) return;
  Rect f = Accessibility::windowFrame(*view);
  auto grown = [&](float by) { return Rect{f.x - by, f.y - by, f.w + 2 * by, f.h + 2 * by}; };
  // Dark lines on both sides of the blue keep the ring visible on light and dark screens.
  Color edge = Color::black().withAlpha(0.8f);
  painter.strokeRect(grown(kRingWidth + 2), edge, 1);
  painter.strokeRect(grown(kRingWidth + 1), Color::fromPacked(kRingColor & 0xFFFFFFu), kRingWidth);
  painter.strokeRect(grown(1), edge, 1);
}

}  // namespace vx
