// The bar at the top of a navigation screen: the top item's title in the middle, its right
// button, and on the left its own left button or a back button titled after the item below.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/View.h"

namespace vx {

class Control;
class NavigationBar;

enum class BarStyle { Default, Black };

// What a screen shows in the bar while it is on top.
class NavigationItem {
 public:
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
  const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
  // The back button's title on the screen pushed over this one (empty: this title, or "Back").
  const std::string& backButtonTitle() const { return backTitle_; }
  void setBackButtonTitle(std::string title);
  bool hidesBackButton() const { return hidesBack_; }
  void setHidesBackButton(bool hides);

  // Called when anything above changes.
  std::function<void()> onChange;

 private:
  void changed() {
    if (onChange) onChange();
  }
  std::string title_, backTitle_;
  std::shared_ptr<BarButtonItem> right_, left_;
  bool hidesBack_ = false;
};

class NavigationBar : public View {
 public:
  static constexpr float kHeight = 44;

  NavigationBar();
  explicit NavigationBar(Rect frame);
  ~NavigationBar() override;

  BarStyle barStyle() const { return style_; }
  void setBarStyle(BarStyle style);
  // The items bottom to top; the last is shown.
  void setItems(std::vector<NavigationItem*> items);
  NavigationItem* topItem() const { return items_.empty() ? nullptr : items_.back(); }
  // Called when the back button is tapped.
  std::function<void()> onBack;

  // The button views, for tests and taps (nullptr when not shown).
  Control* backButton() const;
  Control* leftButton() const;
  Control* rightButton() const;
  std::string backButtonTitle() const;

  void layoutSubviews() override;
  void draw(Painter& painter, Rect dirty) override;

 private:
  void rebuild();
  void unhookButtonItems();
  BarStyle style_ = BarStyle::Default;
  std::vector<NavigationItem*> items_;
  std::shared_ptr<Control> back_, left_, right_;
  std::shared_ptr<View> title_;
  std::vector<std::weak_ptr<BarButtonItem>> hooked_;  // items whose onChange points here
};

}  // namespace vx
