// Inside the toolkit: the keyboard focus of one window. Tab and Shift+Tab move it through the
// shown controls in reading order (only within the open alert or the top modal screen when
// there is one); Space and Enter press the focused control; arrows and Page Up/Down move a
// focused slider, the key's release ending the move as a released drag would; in a table the
// arrows move the selection and Enter chooses the row. The focused view gets a ring drawn
// over everything.
#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <memory>
#include <vector>

namespace vx {

class Painter;
class TableView;
class View;
class Window;

class KeyboardFocus {
 public:
  static constexpr float kRingWidth = 2;
  static constexpr std::uint32_t kRingColor = 0xFF1E90FFu;  // opaque, bright blue

  explicit KeyboardFocus(Window* window) : window_(window) {}

  // The focused view while it can still take the focus, else nullptr.
  View* focusedView() const;
  // Focuses `view` (nullptr: nothing) and tells screen readers.
  void setFocusedView(View* view);
  // Inside the open alert or top modal screen (or anywhere when neither is open): what a
  // touch could reach now.
  bool isReachable(const View& view) const;
  // The views Tab visits now, in order.
  std::vector<View*> focusOrder() const;
  // One Tab step (false: Shift+Tab), wrapping around.
  void moveFocus(bool forward);

  bool keyPressed(const QKeyEvent& event);
  bool keyReleased(const QKeyEvent& event);
  // The ring around the focused view, in window points, while the keyboard is in use: a
  // mouse press hides it (the focus stays), the next focus key shows it again.
  void drawRing(Painter& painter) const;
  void hideRing();
  // A press of the mouse on `view` (the view the touch began in, nullptr when the press was
  // ignored): the focus moves to it, or to the control holding it, with the ring hidden, so
  // that Tab goes on from where the user clicked.
  void followPress(View* view);
  bool isRingShown() const { return ringShown_; }

 private:
  View* scope() const;
  bool pressFocused(View& view);
  bool pressOnlyButton();
  bool adjustFocused(View& view, int key);
  bool moveInTable(TableView& table, int key);

  Window* window_;
  std::weak_ptr<View> focused_;
  std::weak_ptr<View> adjusting_;  // the slider whose key is still down
  int adjustingKey_ = 0;
  bool ringShown_ = true;
};

}  // namespace vx
