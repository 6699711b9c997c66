/*
 * Ties a screen's view, navigation item and edit button to its controller, each made on first use,
 * and moves modal screens on and off the window. Presenting keeps the new controller in presented_
 * and points its parent_ and presenting_ back here; dismissing undoes both before the view goes.
 * Ownership runs from presenter to presented, while the links back are raw pointers, as is the
 * view's controller_, so they have to be cleared by hand.
 */
#include "Platform/UI/ViewController.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace vx {

ViewController::ViewController() = default;

ViewController::~ViewController() {
  // The view is shared and may outlive its controller. The comparison leaves controller_ alone
  // when another controller has taken the view over since.
  if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
}

View* ViewController::view() {
  if (!view_) {
    // view_ stays null until setView runs, so a loadView override that calls view() before that
    // would recurse without end. One that sets nothing gets a plain screen-sized view.
    loadView();
    if (!view_) setView(std::make_shared<View>(Screen::bounds()));
    viewDidLoad();
  }
  return view_.get();
}

std::shared_ptr<View> ViewController::sharedView() {
  view();
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
  view_ = std::move(view);
  if (view_) view_->controller_ = this;
}

void ViewController::setTitle(std::string title) {
  title_ = std::move(title);
  if (navigationItem_) navigationItem_->setTitle(title_);
}

NavigationItem& ViewController::navigationItem() {
  if (!navigationItem_) {
    navigationItem_ = std::make_unique<NavigationItem>();
    navigationItem_->setTitle(title_);
  }
  return *navigationItem_;
}

NavigationController* ViewController::navigationController() const {
  // The walk starts at the parent, so a navigation controller does not find itself. A modal
  // screen's parent_ is its presenter, so the search continues into the stack the presenter is on.
  for (ViewController* p = parent_; p; p = p->parent_)
    if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
  return nullptr;
}

void ViewController::setEditing(bool editing, bool) {
  editing_ = editing;
  if (editButton_) {
    editButton_->setTitle(editing ? "Done" : "Edit");
    editButton_->setStyle(editing ? BarButtonStyle::Done : BarButtonStyle::Bordered);
  }
}

std::shared_ptr<BarButtonItem> ViewController::editButtonItem() {
  if (!editButton_) {
    // The tap goes through the virtual setEditing, so overrides run as well, and that call also
    // relabels this button.
    editButton_ = std::make_shared<BarButtonItem>(
        editing_ ? "Done" : "Edit", editing_ ? BarButtonStyle::Done : BarButtonStyle::Bordered,
        [this](BarButtonItem*) { setEditing(!editing_, true); });
  }
  return editButton_;
}

void ViewController::loadView() { setView(std::make_shared<View>(Screen::bounds())); }

void ViewController::presentModalViewController(std::shared_ptr<ViewController> controller,
                                                bool animated) {
  if (!controller || presented_) return;
  // Only a loaded view is asked, since view() would load one just to look for a window. With no
  // key window either, nothing is presented and no link is set.
  Window* window = isViewLoaded() ? view_->window() : nullptr;
  if (!window && Application::exists()) window = Application::shared().keyWindow();
  if (!window) return;
  presented_ = controller;
  // Set before sharedView() so that the new screen's viewDidLoad can already reach its presenter.
  controller->presenting_ = this;
  controller->parent_ = this;
  std::shared_ptr<View> v = controller->sharedView();
  Rect screen = window->bounds();
  controller->viewWillAppear(animated);
  window->addSubview(v);
  if (animated) {
    // In a window 480 points high the view starts 480 lower, just past the bottom edge, and slides
    // up by that much.
    v->setFrame(screen.offsetBy(0, screen.h));
    std::weak_ptr<ViewController> weak = controller;
    Animation::animate(
        0.3, [&] { v->setFrame(screen); },
        [weak, animated](bool) {
          if (auto c = weak.lock()) c->viewDidAppear(animated);
        });
  } else {
    v->setFrame(screen);
    controller->viewDidAppear(false);
  }
}

void ViewController::dismissModalViewControllerAnimated(bool animated) {
  // Asked of the presented controller itself: its presenter takes it down.
  if (!presented_) {
    // Asked of a presented screen, or of a screen inside one (a navigation stack's).
    if (presenting_)
      presenting_->dismissModalViewControllerAnimated(animated);
    else if (parent_)
      parent_->dismissModalViewControllerAnimated(animated);
    return;
  }
  // This empties presented_, so the callbacks below already see no modal screen here, while c
  // keeps the controller alive.
  std::shared_ptr<ViewController> c = std::move(presented_);
  c->presenting_ = nullptr;
  c->parent_ = nullptr;
  // If A presents B and B presents C, dismissing from A takes C down first, unanimated, and then
  // slides B out.
  if (c->presented_) c->dismissModalViewControllerAnimated(false);
  c->viewWillDisappear(animated);
  std::shared_ptr<View> v = c->view_;
  if (!v) return;
  if (animated && v->window()) {
    Rect f = v->frame();
    Rect down = f.offsetBy(0, v->window()->bounds().h);
    // The completion holds c and v, so both last until the slide has ended and viewDidDisappear
    // has run.
    Animation::animate(
        0.3, [&] { v->setFrame(down); },
        [c, v](bool) {
          v->removeFromSuperview();
          c->viewDidDisappear(true);
        });
  } else {
    v->removeFromSuperview();
    c->viewDidDisappear(false);
  }
}

}  // namespace vx
