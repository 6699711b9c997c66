// A titled button of a navigation bar ("Done", "Cancel", "Edit"). The bar makes the view; the
// item holds the title, style and action.
#pragma once

#include <functional>
#include <string>

namespace vx {

enum class BarButtonStyle { Plain, Bordered, Done };
enum class BarButtonSystemItem { Done, Cancel, Edit, Save, Add };

class BarButtonItem {
 public:
  using Action = std::function<void(BarButtonItem* item)>;

  BarButtonItem(std::string title, BarButtonStyle style, Action action);
  // Titled "Done", "Cancel", "Edit", "Save" or "+"; Done and Save in the Done style.
  BarButtonItem(BarButtonSystemItem item, Action action);
  BarButtonItem(const BarButtonItem&) = delete;
  BarButtonItem& operator=(const BarButtonItem&) = delete;

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  BarButtonStyle style() const { return style_; }
  void setStyle(BarButtonStyle style);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  void setAction(Action action) { action_ = std::move(action); }
  // Runs the action (what a tap on the bar's button does).
  void trigger();

  // Called when the title, style or enabled state changes (the bar showing the item).
  std::function<void()> onChange;

 private:
  void changed();
  std::string title_;
  BarButtonStyle style_;
  Action action_;
  bool enabled_ = true;
  int tag_ = 0;
};

}  // namespace vx
