// The toolkit's side of accessibility: what each kind of view is by default, which views a
// screen reader and the keyboard see and in what order, and the change events the views post.
// The events reach the desktop (AT-SPI on Linux) through Qt's accessibility layer; they cost
// nothing while no assistive technology listens.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace vx {

class Accessibility {
 public:
  // Role and name of a view that was given none.
  static AccessibilityRole defaultRole(const View& view);
  static std::string defaultLabel(const View& view);

  // The value text: the view's own, or a text field's text.
  static std::string value(const View& view);
  // Selected: a selected control or table row.
  static bool isSelected(const View& view);
  // The press action: a control's tap, a row's choice as a tap on it would make.
  static bool activate(View& view);

  // Shown: the view and its ancestors are visible, not transparent, and it is in a window.
  static bool isShown(const View& view);
  // The view's frame in window points.
  static Rect windowFrame(const View& view);
  // Two rectangles share some area.
  static bool overlaps(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  // The views a screen reader sees below `view`: exposed subviews (role other than None),
  // and in place of each unexposed one its own exposed descendants, in reading order.
  static std::vector<View*> exposedChildren(const View& view);
  // The nearest exposed ancestor, or nullptr when the window is next.
  static View* exposedParent(const View& view);
  // Top to bottom by rows (views whose middles share a line), left to right in a row.
  static void sortInReadingOrder(std::vector<View*>& views);

  // Change events.
  static void focusChanged(View* view);
  static void valueChanged(View* view);
  static void stateChanged(View* view);
  static void nameChanged(View* view);
  static void shownChanged(View* view, bool shown);
  // Announces an alert (its title and message) to screen readers.
  static void alertShown(View* alert);
  // Forgets the view's accessible object.
  static void viewDestroyed(View* view);

  // Every change event, also when Qt reports no listener (tests record them); an empty
  // function removes the observer.
  enum class Change { Focus, Value, State, Name, Shown, Hidden, Alert };
  using Observer = std::function<void(View* view, Change change)>;
  static void setObserver(Observer observer);

  // Turns the Qt side on: installs the factory that gives our windows their accessible
  // object. Called when the first window is shown; safe to call again.
  static void install();
};

}  // namespace vx
