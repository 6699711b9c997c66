// A stack of screens under a navigation bar. Pushing slides the new screen in from the right,
// popping slides it out again; the bar follows the top screen's navigation item. Screens get
// the area below the bar.
#pragma once

#include <memory>
#include <vector>

#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/ViewController.h"

namespace vx {

class NavigationController : public ViewController {
 public:
  explicit NavigationController(std::shared_ptr<ViewController> root);
  ~NavigationController() override;

  void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
  // Returns the popped screen (nullptr with only the root left).
  std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  void popToRootViewControllerAnimated(bool animated);
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  ViewController* topViewController() const {
    return stack_.empty() ? nullptr : stack_.back().get();
  }

  NavigationBar* navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden);
  // The rectangle a screen's view gets, in this controller's view.
  Rect contentRect() const;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  // Passed on to the top screen.
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  void updateBar();
  void show(ViewController* c);
  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<NavigationBar> bar_;
  bool barHidden_ = false;
};

}  // namespace vx
