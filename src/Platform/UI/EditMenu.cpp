/*
 * Shows a bar of edit commands beside a rectangle and passes the chosen one to a client. showFor
 * asks the client what it offers, places the bar in the view's window and gives it one item per
 * command. A tap on an item goes through perform, the same path that callers can use directly. The
 * shared Impl holds one client and one bar at a time, and hide clears both.
 */
#include "Platform/UI/EditMenu.h"

#include <algorithm>

#include "Platform/UI/Application.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/Window.h"

namespace vx {
namespace {

constexpr float kItemWidth = 64, kBarHeight = 36, kArrow = 8, kGap = 2;

const char* titleOf(EditCommand c) { return c == EditCommand::Copy ? "Copy" : "Paste"; }

class MenuItem : public Control {
 public:
  explicit MenuItem(EditCommand command) : command_(command) {}
  EditCommand command() const { return command_; }
  void draw(Painter& p, Rect) override {
    Rect b = bounds();
    if (isHighlighted()) p.fillRect(b, Color::rgb(0.2f, 0.4f, 0.9f, 1));
    p.drawText(titleOf(command_), b, Font::boldSystemFontOfSize(14), Color::white(1),
               TextAlignment::Center);
  }

 private:
  EditCommand command_;
};

class MenuBar : public View {
 public:
  using View::View;
  bool pointsDown = true;  // the arrow points at a target below the bar
  void draw(Painter& p, Rect) override {
    Rect b = bounds();
    Rect body =
        pointsDown ? Rect{b.x, b.y, b.w, kBarHeight} : Rect{b.x, b.y + kArrow, b.w, kBarHeight};
    p.fillRoundedRect(body, 7, Color::rgb(0.1f, 0.1f, 0.1f, 0.92f));
  }
};

}  // namespace

struct EditMenu::Impl {
  // Not owned: a client that is destroyed while the menu shows must call clientDestroyed, or
  // perform would use a dangling pointer.
  EditMenuClient* client = nullptr;
  std::vector<EditCommand> commands;
  Rect target;
  std::shared_ptr<MenuBar> bar;
};

EditMenu& EditMenu::shared() {
  static EditMenu menu;
  return menu;
}

EditMenu::EditMenu() : d(std::make_unique<Impl>()) {}

bool EditMenu::showFor(EditMenuClient* client, View* view, Rect target) {
  // Hiding comes first, so a call that then fails also takes down a menu that was already showing.
  hide();
  if (!client || !view) return false;
  std::vector<EditCommand> commands;
  for (EditCommand c : {EditCommand::Copy, EditCommand::Paste})
    if (client->canPerformEditCommand(c)) commands.push_back(c);
  Window* window = view->window();
  if (commands.empty() || !window) return false;

  d->client = client;
  d->commands = commands;
  d->target = view->convertRectTo(target, nullptr);
  float w = kItemWidth * float(commands.size());
  float h = kBarHeight + kArrow;
  Rect screen = window->bounds();
  // Above the target when there is room, else below it.
  bool above = d->target.y - h - kGap >= 0;
  float y = above ? d->target.y - h - kGap : d->target.maxY() + kGap;
  // Centred on the target but kept 2 points from the screen's sides. Two commands make 128 points:
  // on a 320-point screen a target centred at 20 gives -44, which becomes 2, and the largest x is
  // 190. The clamp needs a window at least 4 points wider than the bar.
  float x = std::clamp(d->target.midX() - w * 0.5f, 2.0f, screen.w - w - 2);
  d->bar = std::make_shared<MenuBar>(Rect{x, y, w, h});
  d->bar->pointsDown = above;
  // The items follow the body drawn by MenuBar, which starts kArrow lower when the bar is below
  // its target.
  float itemY = above ? 0 : kArrow;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    auto item = std::make_shared<MenuItem>(commands[i]);
    item->setFrame({kItemWidth * float(i), itemY, kItemWidth, kBarHeight});
    EditCommand c = commands[i];
    item->addAction(ControlEvent::TouchUpInside, [this, c](Control*, const Event*) { perform(c); });
    d->bar->addSubview(item);
  }
  window->addSubview(d->bar);
  return true;
}

void EditMenu::hide() {
  if (d->bar) d->bar->removeFromSuperview();
  d->bar.reset();
  d->client = nullptr;
  d->commands.clear();
}

bool EditMenu::isVisible() const { return d->bar != nullptr; }

std::vector<EditCommand> EditMenu::commands() const { return d->commands; }

Rect EditMenu::targetRect() const { return d->target; }

bool EditMenu::perform(EditCommand command) {
  if (!d->client || std::find(d->commands.begin(), d->commands.end(), command) == d->commands.end())
    return false;
  EditMenuClient* client = d->client;
  std::shared_ptr<MenuBar> keep = d->bar;  // the item's action runs inside the bar
  // Hiding before the client acts leaves the client free to show the menu again from
  // performEditCommand. The client pointer is copied first because hide clears it.
  hide();
  client->performEditCommand(command);
  return true;
}

View* EditMenu::menuView() const { return d->bar.get(); }

void EditMenu::clientDestroyed(EditMenuClient* client) {
  // A client other than the current one leaves the menu as it is.
  if (d->client == client) hide();
}

}  // namespace vx
