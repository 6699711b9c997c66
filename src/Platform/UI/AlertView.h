// An alert: a panel with a title, a message and buttons, shown centred over a dimmed screen in
// the key window. Tapping a button dismisses it and reports the button's index (buttons count
// from 0 in the order they were added; the cancel button, when given, is button 0).
//
// Extra subviews added to the alert (a spinner for a progress alert) sit in the panel's
// coordinates; a button-less alert leaves room at its bottom for them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace vx {

class AlertView;
class Control;

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void clickedButtonAtIndex(AlertView* /*alert*/, int /*index*/) {}
  virtual void didDismissWithButtonIndex(AlertView* /*alert*/, int /*index*/) {}
};

class AlertView : public View {
 public:
  static constexpr float kWidth = 284;

  AlertView(std::string title, std::string message, AlertViewDelegate* delegate = nullptr,
            std::string cancelButtonTitle = {}, std::vector<std::string> otherButtonTitles = {});
  ~AlertView() override;

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::string& message() const { return message_; }
  void setMessage(std::string message);
  AlertViewDelegate* delegate() const { return delegate_; }
  void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }
  // Called with the index of the button that dismissed the alert (after the delegate).
  std::function<void(AlertView* alert, int index)> onDismiss;

  // Returns the new button's index.
  int addButtonWithTitle(std::string title);
  int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
  const std::string& buttonTitleAtIndex(int index) const;
  int cancelButtonIndex() const { return cancelIndex_; }

  // Puts the alert over the key window's screen (with a short fade) and keeps it alive until
  // it is dismissed.
  void show();
  bool isVisible() const { return visible_; }
  // Takes the alert down (fading when animated): didDismissWithButtonIndex and onDismiss are
  // called at once with `index`. A tapped button calls clickedButtonAtIndex first, then this.
  void dismissWithClickedButtonIndex(int index, bool animated);
  // The button views, for tests and for taps (nullptr for a bad index).
  Control* buttonAtIndex(int index) const;
  // The alerts shown and not yet dismissed, oldest first.
  static std::vector<AlertView*> visibleAlerts();

  void layoutSubviews() override;
  void draw(Painter& painter, Rect dirty) override;

 private:
  void rebuildButtons();
  float contentHeight() const;

  std::string title_, message_;
  AlertViewDelegate* delegate_;
  std::vector<std::string> buttonTitles_;
  std::vector<std::shared_ptr<Control>> buttons_;
  int cancelIndex_ = -1;
  bool visible_ = false;
  std::shared_ptr<View> dimmer_;
  std::shared_ptr<AlertView> keepAlive_;
};

}  // namespace vx
