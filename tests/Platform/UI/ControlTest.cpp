/*
 * Drives a Control with simulated touches and with direct sends, and checks which control events
 * come out and in what order. The fixture places one control in the harness's root view and
 * attaches a recorder that turns events into short names, so the touch tests compare names and
 * highlight state. The tests about detaching actions and about member function targets build their
 * own controls and count calls instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/Control.h"
#include "Platform/UI/UITestSupport.h"
#include "Platform/UI/Window.h"

namespace vx {
namespace {

// Records every control event by name, in order.
struct Recorder {
  std::vector<std::string> events;
  // The callbacks hold this recorder's address, so it must not be moved or copied away while the
  // control can still send. The name is captured as a string of its own.
  void attach(Control& c) {
    // clang-format off
    const std::pair<ControlEvent, const char*> names[] = {
        {ControlEvent::TouchDown, "down"},
        {ControlEvent::TouchDragInside, "in"},
        {ControlEvent::TouchDragOutside, "out"},
        {ControlEvent::TouchDragExit, "exit"},
        {ControlEvent::TouchDragEnter, "enter"},
        {ControlEvent::TouchUpInside, "upInside"},
        {ControlEvent::TouchUpOutside, "upOutside"},
        {ControlEvent::TouchCancel, "cancel"},
        {ControlEvent::ValueChanged, "value"},
    };
    // clang-format on
    for (auto [e, name] : names)
      c.addAction(e,
                  [this, n = std::string(name)](Control*, const Event*) { events.push_back(n); });
  }
};

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Covers x from 100 to 180 and y from 100 to 140, so (140, 120) in the tests below is its
    // centre.
    control = std::make_shared<Control>(Rect{100, 100, 80, 40});
    ui.root().addSubview(control);
    rec.attach(*control);
  }
  test::UIHarness ui;
  std::shared_ptr<Control> control;
  Recorder rec;
};

// The left and top edges belong to the control, the right and bottom ones do not: x = 100 is
// inside, while x = 180 (100 + 80) and y = 140 (100 + 40) are outside.
TEST_F(ControlTest, ReleaseInsideOrOutsideDecidesTheEvent) {
  // clang-format off
  struct Case {
    Point up;
    const char* last;
  } cases[] = {
      {{140, 120}, "upInside"},
      {{100, 100}, "upInside"},
      {{179.5f, 139.5f}, "upInside"},
      {{180, 120}, "upOutside"},
      {{140, 140}, "upOutside"},
      {{99, 120}, "upOutside"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The recorder is shared by the cases, so the names of the previous one have to go first.
    rec.events.clear();
    ui.touchDown({140, 120});
    EXPECT_TRUE(control->isHighlighted());
    // The move adds drag events that differ from case to case, which is why only the first and
    // last names are compared.
    ui.touchMove(c.up);
    ui.touchUp(c.up);
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events.front(), "down");
    EXPECT_EQ(rec.events.back(), c.last) << c.up.x << "," << c.up.y;
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_FALSE(control->isTracking());
  }
}

TEST_F(ControlTest, DraggingOutAndBackFollowsTheHighlight) {
  ui.touchDown({140, 120});
  // Well past the right edge at 180. Crossing the edge sends the crossing event before the drag
  // event: "exit" then "out" here, "enter" then "in" on the way back.
  ui.touchMove({300, 120});
  EXPECT_FALSE(control->isHighlighted());
  ui.touchMove({150, 120});
  EXPECT_TRUE(control->isHighlighted());
  ui.touchUp({150, 120});
  EXPECT_EQ(rec.events,
            (std::vector<std::string>{"down", "exit", "out", "enter", "in", "upInside"}));
}

TEST_F(ControlTest, CancelledTouchSendsCancelAndNoRelease) {
  ui.touchDown({140, 120});
  ui.touchCancel();
  // The touch is already over, so this release must add nothing after "cancel".
  ui.touchUp({140, 120});
  EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "cancel"}));
  EXPECT_FALSE(control->isHighlighted());
}

TEST_F(ControlTest, DisabledControlSendsNothing) {
  control->setEnabled(false);
  ui.tap({140, 120});
  EXPECT_TRUE(rec.events.empty());
  EXPECT_FALSE(control->isHighlighted());
}

// Three ways to detach are tried on one control: by the handle from addAction, by target for one
// event, and by target for everything.
TEST_F(ControlTest, ActionsDetachByHandleTargetAndEvent) {
  auto c = std::make_shared<Control>(Rect{0, 0, 10, 10});
  int a = 0, b = 0, both = 0;
  int targetA = 0, targetB = 0;  // their addresses name two targets
  auto ha = c->addAction(ControlEvent::TouchUpInside, [&](Control*, const Event*) { ++a; });
  c->addAction(
      ControlEvent::TouchUpInside, [&](Control*, const Event*) { ++b; }, &targetB);
  c->addAction(
      ControlEvent::TouchUpInside | ControlEvent::ValueChanged,
      [&](Control*, const Event*) { ++both; }, &targetA);
  c->sendActionsForControlEvents(ControlEvent::TouchUpInside);
  EXPECT_EQ((std::vector<int>{a, b, both}), (std::vector<int>{1, 1, 1}));

  c->removeAction(ha);
  // This action was added once for two events. Only its touch-up half is detached here.
  c->removeTarget(&targetA, ControlEvent::TouchUpInside);  // keeps its value-changed action
  c->sendActionsForControlEvents(ControlEvent::TouchUpInside);
  c->sendActionsForControlEvents(ControlEvent::ValueChanged);
  // After the removals the touch-up send reaches only b (1 to 2), and the value-changed send
  // reaches only the shared action (1 to 2); a stays at 1.
  EXPECT_EQ((std::vector<int>{a, b, both}), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(c->actionCount(ControlEvent::TouchUpInside), 1u);

  // A null target matches whatever target an action has, and leaving out the events covers them
  // all, so the two remaining actions go together.
  c->removeTarget(nullptr);
  EXPECT_EQ(c->allControlEvents(), ControlEvents());
}

TEST_F(ControlTest, ActionDetachedDuringSendIsNotCalled) {
  auto c = std::make_shared<Control>(Rect{0, 0, 10, 10});
  int later = 0;
  // Captured by reference, because the first action is added before the handle of the second
  // exists; it gets its value before the send.
  Control::ActionHandle second = 0;
  c->addAction(ControlEvent::ValueChanged,
               [&](Control* sender, const Event*) { sender->removeAction(second); });
  second = c->addAction(ControlEvent::ValueChanged, [&](Control*, const Event*) { ++later; });
  c->sendActionsForControlEvents(ControlEvent::ValueChanged);
  // Relies on actions running in the order they were added: the first removes the second while the
  // send is still under way, and the second must then be skipped.
  EXPECT_EQ(later, 0);
}

class Owner {
 public:
  int plain = 0;
  Control* lastSender = nullptr;
  void onTap() { ++plain; }
  void onSender(Control* sender) { lastSender = sender; }
};

// A subclass, so that a target can take the sender as its own type instead of as a plain Control.
class Toggle : public Control {
 public:
  using Control::Control;
  int selections = 0;
  void setSelected(bool s) override {
    Control::setSelected(s);
    ++selections;
  }
};

struct ToggleOwner {
  Toggle* got = nullptr;
  void onToggle(Toggle* t) { got = t; }
};

TEST_F(ControlTest, MemberFunctionTargetsReceiveTheSender) {
  auto t = std::make_shared<Toggle>(Rect{10, 300, 50, 50});
  ui.root().addSubview(t);
  Owner owner;
  ToggleOwner toggleOwner;
  // Three method shapes are accepted: no argument, a Control*, and a pointer to the sender's
  // subclass.
  t->addTarget(&owner, &Owner::onTap, ControlEvent::TouchUpInside);
  t->addTarget(&owner, &Owner::onSender, ControlEvent::TouchDown);
  t->addTarget(&toggleOwner, &ToggleOwner::onToggle, ControlEvent::TouchUpInside);
  ui.tap({30, 320});
  EXPECT_EQ(owner.plain, 1);
  EXPECT_EQ(owner.lastSender, t.get());
  EXPECT_EQ(toggleOwner.got, t.get());

  // Without an event this detaches both of the owner's actions, so the second tap leaves its count
  // at 1.
  t->removeTarget(&owner);
  ui.tap({30, 320});
  EXPECT_EQ(owner.plain, 1);
}

TEST_F(ControlTest, IgnoringInteractionDropsTouchesUntilEveryBeginIsEnded) {
  ui.app().beginIgnoringInteractionEvents();
  ui.app().beginIgnoringInteractionEvents();
  ui.tap({140, 120});
  // Begins and ends are counted: two begins and one end leave one open, so the next tap is still
  // dropped.
  ui.app().endIgnoringInteractionEvents();
  ui.tap({140, 120});
  EXPECT_TRUE(rec.events.empty());
  EXPECT_TRUE(ui.app().isIgnoringInteractionEvents());
  ui.app().endIgnoringInteractionEvents();
  ui.tap({140, 120});
  EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "upInside"}));
}

}  // namespace
}  // namespace vx
