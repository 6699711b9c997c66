// A screen's controller: it makes its view on first use (loadView, then viewDidLoad) and can
// present another controller modally over the whole screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace vx {

class BarButtonItem;
class NavigationController;
class NavigationItem;

class ViewController : public std::enable_shared_from_this<ViewController> {
 public:
  ViewController();
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The view, loaded on first access.
  View* view();
  std::shared_ptr<View> sharedView();
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<View> view);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);

  // Modal presentation: the presented controller's view covers the screen, sliding up from
  // the bottom when animated. Dismissing takes down the presented controller (or this one
  // when it is the presented one).
  void presentModalViewController(std::shared_ptr<ViewController> controller, bool animated);
  void dismissModalViewControllerAnimated(bool animated);
  ViewController* modalViewController() const { return presented_.get(); }
  ViewController* parentViewController() const { return parent_; }
  void setParentViewController(ViewController* parent) { parent_ = parent; }
  // The controller that presented this one modally (nullptr when it was not presented).
  ViewController* presentingViewController() const { return presenting_; }

  // What the navigation bar shows while this screen is on top (title defaults to title()).
  NavigationItem& navigationItem();
  // The navigation stack this screen is on, if any.
  NavigationController* navigationController() const;

  // Editing mode (tables show their delete and reorder controls). editButtonItem() toggles it
  // and reads "Edit" or "Done" accordingly.
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);
  std::shared_ptr<BarButtonItem> editButtonItem();

 protected:
  // Makes the view; the default is a plain view of the screen's size.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}

 private:
  friend class Window;
  friend class NavigationController;
  std::shared_ptr<View> view_;
  std::shared_ptr<ViewController> presented_;
  ViewController* parent_ = nullptr;
  ViewController* presenting_ = nullptr;
  std::string title_;
  std::unique_ptr<NavigationItem> navigationItem_;
  std::shared_ptr<BarButtonItem> editButton_;
  bool editing_ = false;
};

}  // namespace vx
