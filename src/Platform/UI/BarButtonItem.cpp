/*
 * Holds the title, style and action of a bar button and reports changes to whoever shows it. The
 * setters for title, style and enabled state store the value and then call onChange, while
 * trigger() runs the action only when the item is enabled and has one.
 */
#include "Platform/UI/BarButtonItem.h"

namespace vx {
namespace {

const char* systemTitle(BarButtonSystemItem item) {
  switch (item) {
    case BarButtonSystemItem::Done:
      return "Done";
    case BarButtonSystemItem::Cancel:
      return "Cancel";
    case BarButtonSystemItem::Edit:
      return "Edit";
    case BarButtonSystemItem::Save:
      return "Save";
    case BarButtonSystemItem::Add:
      return "+";
  }
  return "";
}

}  // namespace

BarButtonItem::BarButtonItem(std::string title, BarButtonStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(BarButtonSystemItem item, Action action)
    : title_(systemTitle(item)),
      style_(item == BarButtonSystemItem::Done || item == BarButtonSystemItem::Save
                 ? BarButtonStyle::Done
                 : BarButtonStyle::Bordered),
      action_(std::move(action)) {}

void BarButtonItem::setTitle(std::string title) {
  title_ = std::move(title);
  changed();
}

void BarButtonItem::setStyle(BarButtonStyle style) {
  style_ = style;
  changed();
}

void BarButtonItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  changed();
}

void BarButtonItem::trigger() {
  if (!enabled_ || !action_) return;
  Action a = action_;  // the action may replace itself
  a(this);
}

// Runs after the new value is stored, even when it equals the old one; onChange may be empty.
void BarButtonItem::changed() {
  if (onChange) onChange();
}

}  // namespace vx
