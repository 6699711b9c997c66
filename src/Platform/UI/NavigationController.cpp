/*
 * Keeps a stack of screens and moves their views in and out beneath the bar. Push and pop change
 * the stack first, then call the appearance hooks, place the views and refresh the bar, and leave
 * the closing hooks to a finish step that runs at once or after the slide. Until this controller's
 * own view is loaded they change just the stack and parent links, and viewDidLoad later shows
 * whatever is on top. The bar holds raw pointers into the screens' navigation items, so a screen
 * must stay alive until the bar has been given a new list.
 */
#include "Platform/UI/NavigationController.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Screen.h"

namespace vx {
namespace {

constexpr double kSlideSeconds = 0.3;

}  // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
  if (!root) return;
  root->setParentViewController(this);
  stack_.push_back(std::move(root));
}

NavigationController::~NavigationController() {
  // The bar may outlive the screens (their views hold it no longer, ours does): let go of
  // their items first.
  if (bar_) bar_->setItems({});
  for (auto& c : stack_)
    if (c->parentViewController() == this) c->setParentViewController(nullptr);
}

NavigationBar* NavigationController::navigationBar() {
  // Asking for the view loads it, and loadView is what creates bar_.
  view();
  return bar_.get();
}

void NavigationController::loadView() {
  auto v = std::make_shared<View>(Screen::bounds());
  v->setClipsToBounds(true);
  bar_ = std::make_shared<NavigationBar>(Rect{0, 0, v->bounds().w, NavigationBar::kHeight});
  bar_->onBack = [this] { popViewControllerAnimated(true); };
  v->addSubview(bar_);
  setView(v);
}

void NavigationController::viewDidLoad() {
  if (!stack_.empty()) show(stack_.back().get());
  updateBar();
}

void NavigationController::viewWillAppear(bool animated) {
  if (ViewController* top = topViewController()) top->viewWillAppear(animated);
}
void NavigationController::viewDidAppear(bool animated) {
  if (ViewController* top = topViewController()) top->viewDidAppear(animated);
}
void NavigationController::viewWillDisappear(bool animated) {
  if (ViewController* top = topViewController()) top->viewWillDisappear(animated);
}
void NavigationController::viewDidDisappear(bool animated) {
  if (ViewController* top = topViewController()) top->viewDidDisappear(animated);
}

Rect NavigationController::contentRect() const {
  // Before loading, the screen's bounds stand in, so that asking for the rectangle does not force
  // a load. For a 320 by 480 view the result is {0, 44, 320, 436} with the bar and the full view
  // without it.
  Rect b =
      isViewLoaded() ? const_cast<NavigationController*>(this)->view()->bounds() : Screen::bounds();
  float top = barHidden_ ? 0 : NavigationBar::kHeight;
  return {0, top, b.w, b.h - top};
}

void NavigationController::setNavigationBarHidden(bool hidden) {
  barHidden_ = hidden;
  if (!isViewLoaded()) return;
  bar_->setHidden(hidden);
  // Just the top screen is resized here; one further down gets its frame from show when it comes
  // back.
  if (ViewController* top = topViewController()) top->view()->setFrame(contentRect());
}

// Puts a screen's view into the content area, below the bar.
void NavigationController::show(ViewController* c) {
  View* v = c->view();
  v->setFrame(contentRect());
  view()->insertSubviewBelow(c->sharedView(), bar_.get());
}

void NavigationController::updateBar() {
  // The bar does not exist before loadView; viewDidLoad calls this again once it does.
  if (!bar_) return;
  std::vector<NavigationItem*> items;
  for (auto& c : stack_) items.push_back(&c->navigationItem());
  bar_->setItems(items);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller,
                                              bool animated) {
  if (!controller) return;
  controller->setParentViewController(this);
  std::shared_ptr<ViewController> below = stack_.empty() ? nullptr : stack_.back();
  stack_.push_back(controller);
  if (!isViewLoaded()) return;
  // A screen's appearance hooks may use its view, so it is loaded before they run.
  controller->view();
  controller->viewWillAppear(animated);
  if (below) below->viewWillDisappear(animated);
  show(controller.get());
  updateBar();
  Rect r = contentRect();
  std::shared_ptr<View> newView = controller->sharedView();
  std::shared_ptr<View> oldView = below ? below->sharedView() : nullptr;
  // The captured pointers keep both screens alive until the slide ends. If the old view has
  // already left its superview, it is not removed again and its disappearance is not reported from
  // here.
  auto finish = [controller, below, oldView, animated](bool) {
    if (oldView && oldView->superview() && below && below != controller) {
      oldView->removeFromSuperview();
      below->viewDidDisappear(animated);
    }
    controller->viewDidAppear(animated);
  };
  if (!animated) return finish(true);
  // The start position is set without animation, so the slide begins just off the right edge. At a
  // width of 320 the new view goes from x 320 to 0 while the old one goes from 0 to -320.
  Animation::performWithoutAnimation([&] { newView->setFrame(r.offsetBy(r.w, 0)); });
  Animation::animate(
      kSlideSeconds,
      [&] {
        newView->setFrame(r);
        if (oldView) oldView->setFrame(r.offsetBy(-r.w, 0));
      },
      finish);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  // The root is never popped.
  if (stack_.size() < 2) return nullptr;
  std::shared_ptr<ViewController> top = stack_.back();
  stack_.pop_back();
  std::shared_ptr<ViewController> below = stack_.back();
  if (!isViewLoaded()) {
    top->setParentViewController(nullptr);
    return top;
  }
  top->viewWillDisappear(animated);
  below->viewWillAppear(animated);
  Rect r = contentRect();
  show(below.get());
  // show has just put the lower screen's view directly under the bar and so above the leaving one.
  // The leaving view is raised over it to slide away on top, then the bar is raised over both.
  view()->bringSubviewToFront(top->view());
  view()->bringSubviewToFront(bar_.get());
  // The popped item is still in the bar's old list at this point; the local pointer top keeps it
  // valid while the bar unhooks it.
  updateBar();
  std::shared_ptr<View> topView = top->sharedView();
  std::shared_ptr<View> belowView = below->sharedView();
  auto finish = [this, top, below, topView, animated](bool) {
    // Pushed again meanwhile: leave it on screen.
    bool back = std::find(stack_.begin(), stack_.end(), top) != stack_.end();
    if (!back) {
      topView->removeFromSuperview();
      top->setParentViewController(nullptr);
    }
    top->viewDidDisappear(animated);
    below->viewDidAppear(animated);
  };
  if (!animated) {
    finish(true);
    return top;
  }
  // The revealed view starts one width to the left, the mirror image of a push.
  Animation::performWithoutAnimation([&] { belowView->setFrame(r.offsetBy(-r.w, 0)); });
  Animation::animate(
      kSlideSeconds,
      [&] {
        belowView->setFrame(r);
        topView->setFrame(r.offsetBy(r.w, 0));
      },
      finish);
  return top;
}

void NavigationController::popToRootViewControllerAnimated(bool animated) {
  // Kept alive until the bar has dropped their items.
  std::vector<std::shared_ptr<ViewController>> dropped;
  // Screens between the root and the top are taken out from the upper end: A, B, C, D loses C,
  // then B, and leaves A, D. The pop below then slides from D straight to A. The screens dropped
  // here get no appearance calls.
  while (stack_.size() > 2) {
    std::shared_ptr<ViewController> c = stack_[stack_.size() - 2];
    stack_.erase(stack_.end() - 2);
    if (c->isViewLoaded()) c->view()->removeFromSuperview();
    c->setParentViewController(nullptr);
    dropped.push_back(std::move(c));
  }
  popViewControllerAnimated(animated);
  updateBar();
}

}  // namespace vx
