// The edit menu: a small bar of commands (Copy, Paste) that points at a rectangle of a view.
// The client answers which commands it offers and performs them. The menu hides when a
// command is chosen, when it is told to, or when a touch lands outside it.
#pragma once

#include <memory>
#include <vector>

#include "Platform/Foundation/Geometry.h"

namespace vx {

class View;

enum class EditCommand { Copy, Paste };

class EditMenuClient {
 public:
  virtual ~EditMenuClient() = default;
  virtual bool canPerformEditCommand(EditCommand command) = 0;
  virtual void performEditCommand(EditCommand command) = 0;
};

class EditMenu {
 public:
  static EditMenu& shared();

  // Shows the commands `client` offers (in the order Copy, Paste), pointing at `target` (in
  // `view`'s coordinates). With none offered the menu stays hidden and this returns false.
  bool showFor(EditMenuClient* client, View* view, Rect target);
  void hide();
  bool isVisible() const;
  // What is shown, in order.
  std::vector<EditCommand> commands() const;
  // The target rectangle in window coordinates.
  Rect targetRect() const;
  // As if the command's item were tapped (false when it is not shown).
  bool perform(EditCommand command);
  // The menu's bar, while shown.
  View* menuView() const;

  // Drops a client that goes away while the menu points at it.
  void clientDestroyed(EditMenuClient* client);

 private:
  EditMenu();
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace vx
