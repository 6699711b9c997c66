// The accessibility tree as a screen reader walks it through Qt, the actions it can take, the
// events it hears, and the keyboard: Tab order, the focus ring, pressing, sliders and tables.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/KeyboardFocus.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/UITestSupport.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {
namespace {

// A slider of the kind the widget kit makes: a control with a range, stepping by whole units.
class StepSlider : public Control {
 public:
  explicit StepSlider(Rect frame) : Control(frame) {}
  float value = 50;
  std::string accessibilityValue() const override { return std::to_string(int(value)); }
  std::optional<AccessibilityRange> accessibilityRange() const override {
    return AccessibilityRange{value, 0, 100, 1};
  }
  // Returns whether the value moved, and sends ValueChanged only then. At 100 a step of +1 is
  // clamped back to 100, so nothing is sent and the result is false; the key test relies on this
  // at the end of the range.
  bool accessibilityAdjust(float steps) override {
    float before = value;
    value = std::clamp(value + steps, 0.0f, 100.0f);
    if (value != before) sendActionsForControlEvents(ControlEvent::ValueChanged);
    return value != before;
  }
};

std::shared_ptr<Button> button(const std::string& title, Rect frame) {
  auto b = std::make_shared<Button>(frame);
  b->setTitle(title);
  return b;
}

// The role, value and state are copies from the time of the walk. The interface is live, so a test
// that changes something later asks it again instead of reading the copied state.
struct Node {
  QAccessible::Role role;
  std::string value;
  QAccessible::State state;
  QAccessibleInterface* iface;
};

// Every named node under `root`, by name.
void walk(QAccessibleInterface* iface, std::map<std::string, Node>& out) {
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* c = iface->child(i);
    // A fatal assertion leaves just this call of walk; the calls above it go on with their next
    // child.
    ASSERT_NE(c, nullptr);
    // Parent and index are checked against the way down, because a screen reader moves in both
    // directions and both must agree.
    EXPECT_EQ(c->parent(), iface) << c->text(QAccessible::Name).toStdString();
    EXPECT_EQ(iface->indexOfChild(c), i);
    // A second node with the same name would replace the first, so the views in these tests need
    // distinct names for the count of nodes to mean anything.
    out[c->text(QAccessible::Name).toStdString()] = {
        c->role(), c->text(QAccessible::Value).toStdString(), c->state(), c};
    walk(c, out);
  }
}

// Builds one screen with a view for each case of interest. The tests use the frames below as
// literal coordinates, so moving a view here means changing the points they tap and the pixels
// they sample.
class AccessibilityTest : public ::testing::Test {
 protected:
  AccessibilityTest() {
    View& root = ui.root();
    save = button("Save", {10, 10, 100, 40});
    camera = std::make_shared<Button>(Rect{120, 10, 60, 40});  // an icon, no title
    camera->setImage(Image::createFilled(20, 20, 0xFF202020u));
    camera->setAccessibilityLabel("Camera");
    tab = button("Presets", {190, 10, 120, 40});
    tab->setAccessibilityRole(AccessibilityRole::Tab);
    tab->setSelected(true);
    off = button("Off", {10, 60, 100, 40});
    off->setEnabled(false);
    label = std::make_shared<Label>("Hello");
    label->setFrame({120, 60, 100, 20});
    slider = std::make_shared<StepSlider>(Rect{10, 110, 300, 30});
    slider->setAccessibilityLabel("Blur");
    field = std::make_shared<TextField>(Rect{10, 150, 300, 30});
    field->setPlaceholder("Name");
    field->setText("abc");
    picture = std::make_shared<ImageView>(Rect{10, 190, 300, 150});
    picture->setAccessibilityLabel("Mosaic");
    picture->setAccessibilityDescription("Word mosaic of the photo with the words A, B");
    // It gets neither a label nor a description, so the tree is expected to leave it out.
    auto decoration = std::make_shared<ImageView>(Rect{0, 0, 320, 5});
    photo = std::make_shared<ScrollView>(Rect{0, 400, 320, 20});  // a zooming photo view
    photo->setAccessibilityDescription("Word mosaic of the photo with the words C");
    photo->setAccessibilityLabel("Photo");
    panel = std::make_shared<View>(Rect{0, 350, 320, 60});  // a plain container
    panel->addSubview(button("Inner", {10, 10, 100, 40}));
    hidden = button("Gone", {200, 360, 100, 40});
    hidden->setHidden(true);
    below = button("Below", {10, 490, 100, 40});  // a panel's button slid out of the screen
    for (auto v :
         std::vector<std::shared_ptr<View>>{save, camera, tab, off, label, slider, field, picture,
                                            decoration, panel, hidden, below, photo})
      root.addSubview(v);
    ui.runUntilIdle();
  }
  // The observer is shared by the whole program and may hold references to a test's locals.
  // Clearing it here covers a test that ends before clearing it itself.
  ~AccessibilityTest() override { Accessibility::setObserver({}); }

  QAccessibleInterface* rootInterface() {
    return QAccessible::queryAccessibleInterface(ui.window().backend().qwindow());
  }
  std::map<std::string, Node> tree() {
    std::map<std::string, Node> nodes;
    walk(rootInterface(), nodes);
    return nodes;
  }
  std::vector<std::string> tabOrder() {
    // Names the focusable views in the order Tab would visit them, without moving the focus. A
    // button without a label of its own goes by its title.
    std::vector<std::string> names;
    for (View* v : ui.window().backend().focus().focusOrder())
      names.push_back(v->accessibilityLabel());
    return names;
  }

  // Declared first, so it is built before the views that the constructor adds to it and destroyed
  // after the pointers below.
  test::UIHarness ui;
  std::shared_ptr<Button> save, camera, tab, off, hidden, below;
  std::shared_ptr<Label> label;
  std::shared_ptr<StepSlider> slider;
  std::shared_ptr<TextField> field;
  std::shared_ptr<ImageView> picture;
  std::shared_ptr<ScrollView> photo;
  std::shared_ptr<View> panel;
};

TEST_F(AccessibilityTest, TheTreeShowsRolesNamesValuesAndStates) {
  QAccessibleInterface* root = rootInterface();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->role(), QAccessible::Window);
  EXPECT_EQ(root->text(QAccessible::Name).toStdString(), "Verbalux");
  std::map<std::string, Node> nodes = tree();
  // One row for each node expected in the tree. The states are independent: "Below" can take the
  // focus yet is invisible, because it lies off the screen, while "Off" is visible but cannot be
  // focused.
  struct Case {
    const char* name;
    QAccessible::Role role;
    const char* value;
    bool focusable, disabled, selected, checked, invisible;
  };
  // clang-format off
  const Case cases[] = {
      {"Save",    QAccessible::Button,       "",    true,  false, false, false, false},
      {"Camera",  QAccessible::Button,       "",    true,  false, false, false, false},
      {"Presets", QAccessible::PageTab,      "",    true,  false, true,  false, false},
      {"Off",     QAccessible::Button,       "",    false, true,  false, false, false},
      {"Hello",   QAccessible::StaticText,   "",    false, false, false, false, false},
      {"Blur",    QAccessible::Slider,       "50",  true,  false, false, false, false},
      {"Name",    QAccessible::EditableText, "abc", true,  false, false, false, false},
      {"Mosaic",  QAccessible::Graphic,      "",    false, false, false, false, false},
      {"Photo",   QAccessible::Graphic,      "",    false, false, false, false, false},
      {"Inner",   QAccessible::Button,       "",    true,  false, false, false, false},
      {"Gone",    QAccessible::Button,       "",    false, false, false, false, true},
      {"Below",   QAccessible::Button,       "",    true,  false, false, false, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Checked before the lookup below, as operator[] would add an empty node for a missing name
    // and spoil the count of nodes afterwards.
    ASSERT_TRUE(nodes.count(c.name)) << c.name;
    const Node& n = nodes[c.name];
    EXPECT_EQ(n.role, c.role) << c.name;
    EXPECT_EQ(n.value, c.value) << c.name;
    EXPECT_EQ(bool(n.state.focusable), c.focusable) << c.name;
    EXPECT_EQ(bool(n.state.disabled), c.disabled) << c.name;
    EXPECT_EQ(bool(n.state.selected), c.selected) << c.name;
    EXPECT_EQ(bool(n.state.checked), c.checked) << c.name;
    EXPECT_EQ(bool(n.state.invisible), c.invisible) << c.name;
  }
  // Decoration and plain containers stay out; the container's button is the window's child.
  EXPECT_EQ(nodes.size(), std::size(cases));
  // Inner's superview is the panel, but the panel has no node, so its button must move up to the
  // window in the tree.
  EXPECT_EQ(nodes["Inner"].iface->parent(), root);
  EXPECT_EQ(nodes["Mosaic"].iface->text(QAccessible::Description).toStdString(),
            "Word mosaic of the photo with the words A, B");
  // The slider's range, and where the save button is on the desktop.
  QAccessibleValueInterface* range = nodes["Blur"].iface->valueInterface();
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->minimumValue().toDouble(), 0);
  EXPECT_EQ(range->maximumValue().toDouble(), 100);
  EXPECT_EQ(range->minimumStepSize().toDouble(), 1);
  QRect r = nodes["Save"].iface->rect();  // desktop coordinates: logical window pixels
  // View frames are in points and the tree reports pixels, so position and size must both be
  // scaled. With a factor of 2, the 100 by 40 point button would be 200 by 80 pixels.
  float k = ui.window().backend().logicalPerPoint();
  QPointF topLeft = ui.window().backend().qwindow()->mapToGlobal(QPointF(10 * k, 10 * k));
  EXPECT_EQ(r.topLeft(), topLeft.toPoint());
  EXPECT_EQ(r.size(), QSize(int(100 * k), int(40 * k)));
  // Looking up the button's own centre must lead back to the same interface, which ties the hit
  // test to the reported rectangle.
  EXPECT_EQ(root->childAt(r.center().x(), r.center().y()), nodes["Save"].iface);
}

TEST_F(AccessibilityTest, ActionsPressAndAdjustAsTouchesWould) {
  // Button presses and slider releases share one list, so the checks below cover their order as
  // well as their number.
  std::vector<std::string> fired;
  // The pointer is captured by value because the loop variable is gone by the time an action runs.
  for (auto& b : {save, camera, off})
    b->addAction(ControlEvent::TouchUpInside,
                 [&, b](Control*, const Event*) { fired.push_back(b->accessibilityLabel()); });
  slider->addAction(ControlEvent::TouchUpInside,
                    [&](Control*, const Event*) { fired.push_back("released"); });
  std::map<std::string, Node> nodes = tree();
  auto press = [&](const char* name) {
    QAccessibleActionInterface* a = nodes[name].iface->actionInterface();
    ASSERT_NE(a, nullptr) << name;
    a->doAction(QAccessibleActionInterface::pressAction());
  };
  press("Save");
  press("Camera");
  press("Off");  // disabled: nothing
  auto alert = std::make_shared<AlertView>("", "Wait", nullptr, "Ok");
  alert->show();
  press("Save");  // under an open alert: nothing, as for a tap
  alert->dismissWithClickedButtonIndex(0, false);
  ui.app().beginIgnoringInteractionEvents();
  // The live interface is asked here; the state copied into the node predates the start of the
  // ignoring.
  EXPECT_TRUE(nodes["Save"].iface->state().busy);
  press("Save");  // busy: nothing
  // Setting a value must be ignored while interaction is off, just like a press. The slider is
  // still expected at 50 below, with no release in the list.
  nodes["Blur"].iface->valueInterface()->setCurrentValue(80);
  ui.app().endIgnoringInteractionEvents();
  EXPECT_FALSE(nodes["Save"].iface->state().busy);
  EXPECT_EQ(fired, (std::vector<std::string>{"Save", "Camera"}));
  EXPECT_EQ(slider->value, 50);

  // One increase is one step of the slider's range, so 50 becomes 51.
  nodes["Blur"].iface->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  EXPECT_EQ(slider->value, 51);
  // From 51 to 70 is 19 steps, yet it must arrive as one adjustment with a single release, as if a
  // finger had dragged the slider and let go.
  nodes["Blur"].iface->valueInterface()->setCurrentValue(70);
  EXPECT_EQ(slider->value, 70);
  EXPECT_EQ(fired, (std::vector<std::string>{"Save", "Camera", "released", "released"}));
}

TEST_F(AccessibilityTest, ChangesAreAnnounced) {
  using Change = Accessibility::Change;
  std::vector<std::pair<Change, std::string>> heard;
  Accessibility::setObserver([&](View* v, Change c) {
    heard.push_back({c, v->accessibilityLabel()});
  });
  // Nothing has the focus yet, so Tab goes to the first control, "Save", and gives the Focus
  // event.
  ui.pressKeys("Tab");
  slider->accessibilityAdjust(3);
  tab->setSelected(false);
  tab->setSelected(false);  // no change, no event
  camera->setAccessibilityLabel("Take photo");
  // The panel has no node of its own, so the event has to name the button inside it, which is what
  // disappears for a screen reader.
  panel->setHidden(true);
  auto menu = std::make_shared<View>(Rect{0, 300, 320, 180});  // a panel sliding in
  menu->addSubview(button("Close", {280, 0, 40, 40}));
  // Adding and removing a plain container is likewise reported through its button: "Close" is
  // heard as shown, then as hidden.
  ui.root().addSubview(menu);
  menu->removeFromSuperview();
  auto alert = std::make_shared<AlertView>("", "Photo is damaged", nullptr, "Ok");
  // Showing the alert gives two events in this order: the node appears, and then it is announced
  // as an alert.
  alert->show();
  // Listening stops before the dismissal, so the events of the closing alert do not join the list
  // compared below.
  Accessibility::setObserver({});
  alert->dismissWithClickedButtonIndex(0, false);
  EXPECT_EQ(heard, (std::vector<std::pair<Change, std::string>>{
                       {Change::Focus, "Save"},
                       {Change::Value, "Blur"},
                       {Change::State, "Presets"},
                       {Change::Name, "Take photo"},
                       {Change::Hidden, "Inner"},
                       {Change::Shown, "Close"},
                       {Change::Hidden, "Close"},
                       {Change::Shown, "Photo is damaged"},
                       {Change::Alert, "Photo is damaged"},
                   }));
}

TEST_F(AccessibilityTest, TabVisitsShownControlsInReadingOrderWithARing) {
  // Footer-like row with slightly uneven tops still reads left to right.
  auto right = button("Right", {200, 420, 100, 40});
  // Its top is 4 points lower than that of "Right", which was also added first. Sorting strictly
  // by top would put "Right" ahead, so nearly equal tops must count as one row.
  auto left = button("Left", {10, 424, 100, 40});
  ui.root().addSubview(right);
  ui.root().addSubview(left);
  // The disabled, hidden and off-screen buttons are left out, as are the label and the pictures.
  // "Inner" is placed by where it shows on the screen, at y 360, not by its position inside the
  // panel.
  EXPECT_EQ(tabOrder(), (std::vector<std::string>{"Save", "Camera", "Presets", "Blur", "Name",
                                                  "Inner", "Left", "Right"}));
  ui.pressKeys("Tab");
  ui.pressKeys("Tab");
  EXPECT_EQ(ui.window().backend().focus().focusedView(), camera.get());
  // From "Camera" the first step back reaches "Save", which is the first control, so the second
  // one has to wrap to "Right".
  ui.pressKeys("Shift+Tab");
  ui.pressKeys("Shift+Tab");  // wraps to the end
  EXPECT_EQ(ui.window().backend().focus().focusedView(), right.get());
  ui.pressKeys("Tab");
  EXPECT_EQ(ui.window().backend().focus().focusedView(), save.get());

  // The ring lies just outside the focused button: blue two points out, nothing inside.
  ImageRef shot = ui.renderScreen();
  // "Save" covers x from 10 to 110 and y from 10 to 50. The samples lie 2 points beyond its left,
  // top and right edges, and one lies 2 points inside. The mask drops the alpha byte, which the
  // sampled colour does not carry.
  EXPECT_EQ(test::rgbAt(*shot, {10 - 2, 30}), KeyboardFocus::kRingColor & 0xFFFFFFu);
  EXPECT_EQ(test::rgbAt(*shot, {60, 10 - 2}), KeyboardFocus::kRingColor & 0xFFFFFFu);
  EXPECT_EQ(test::rgbAt(*shot, {110 + 2, 30}), KeyboardFocus::kRingColor & 0xFFFFFFu);
  EXPECT_NE(test::rgbAt(*shot, {10 + 2, 30}), KeyboardFocus::kRingColor & 0xFFFFFFu);
  ui.window().backend().focus().setFocusedView(nullptr);
  // With the focus cleared, a fresh render must no longer show the ring at the point where it was
  // sampled first.
  EXPECT_NE(test::rgbAt(*ui.renderScreen(), {10 - 2, 30}), KeyboardFocus::kRingColor & 0xFFFFFFu);
}

TEST_F(AccessibilityTest, AClickHidesTheRingUntilTheNextFocusKey) {
  const std::uint32_t ring = KeyboardFocus::kRingColor & 0xFFFFFFu;
  ui.pressKeys("Tab");
  EXPECT_EQ(test::rgbAt(*ui.renderScreen(), {8, 30}), ring);
  // This point lies in the picture, which cannot take the focus, so the tap changes the ring but
  // not the focused view.
  ui.tap({160, 300});
  EXPECT_NE(test::rgbAt(*ui.renderScreen(), {8, 30}), ring);
  EXPECT_EQ(ui.window().backend().focus().focusedView(), save.get());  // the place is kept
  ui.pressKeys("Tab");
  // Tab went on from "Save" to "Camera", whose left edge is at x 120, and the ring is back around
  // it.
  EXPECT_EQ(test::rgbAt(*ui.renderScreen(), {120 - 2, 30}), ring);
}

TEST_F(AccessibilityTest, AModalScreenTakesTheFocusAndItsRing) {
  const std::uint32_t ring = KeyboardFocus::kRingColor & 0xFFFFFFu;
  KeyboardFocus& focus = ui.window().backend().focus();
  // The focus starts on a button that the modal screen will cover; the test is about what becomes
  // of it.
  focus.setFocusedView(save.get());
  int saved = 0;
  save->addAction(ControlEvent::TouchUpInside, [&](Control*, const Event*) { ++saved; });
  auto modal = std::make_shared<ViewController>();
  modal->view()->setBackgroundColor(Color::white());
  auto done = button("Done", {250, 10, 60, 30});
  modal->view()->addSubview(done);
  ui.rootController().presentModalViewController(modal, false);
  ui.runUntilIdle();
  // Presenting a screen over the focused view clears the focus, so a key cannot reach a control
  // the user no longer sees.
  EXPECT_EQ(focus.focusedView(), nullptr);
  EXPECT_NE(test::rgbAt(*ui.renderScreen(), {8, 30}), ring);  // no ring over the modal screen
  ui.pressKeys("Space");                                      // the covered button stays unpressed
  EXPECT_EQ(saved, 0);
  // Starts afresh among the modal screen's controls; the views beneath it take no part in the
  // order.
  ui.pressKeys("Tab");
  EXPECT_EQ(focus.focusedView(), done.get());
  ui.rootController().dismissModalViewControllerAnimated(false);
  EXPECT_EQ(focus.focusedView(), nullptr);  // its view left the window
}

TEST_F(AccessibilityTest, TabGoesOnFromWhereTheUserClicked) {
  KeyboardFocus& focus = ui.window().backend().focus();
  ui.tapView(*tab);
  // A click sets the place for the keyboard but shows no ring; the next Tab does both.
  EXPECT_EQ(focus.focusedView(), tab.get());
  EXPECT_FALSE(focus.isRingShown());
  ui.pressKeys("Tab");
  // "Off" comes next on the screen but is disabled, and "Hello" is a label, so the slider is the
  // next stop.
  EXPECT_EQ(focus.focusedView(), slider.get());  // the next after "Presets"
  EXPECT_TRUE(focus.isRingShown());
  ui.tap({160, 300});  // the picture: nothing to focus, the place stays
  EXPECT_EQ(focus.focusedView(), slider.get());
  ui.app().beginIgnoringInteractionEvents();
  ui.tapView(*save);  // ignored touches move nothing
  ui.app().endIgnoringInteractionEvents();
  EXPECT_EQ(focus.focusedView(), slider.get());
}

TEST_F(AccessibilityTest, EnterAnswersAnAlertWithOneButton) {
  struct Case {
    std::vector<std::string> buttons;
    int answered;  // -1: stays open
  };
  // clang-format off
  const Case cases[] = {
      {{"Ok"},            0},
      {{"Keep", "Drop"}, -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    auto alert = std::make_shared<AlertView>("", "Photo is damaged", nullptr, "", c.buttons);
    int answered = -1;
    // Stays at -1 unless the alert closes, so the check also shows that Return left the two-button
    // alert open.
    alert->onDismiss = [&](AlertView*, int i) { answered = i; };
    alert->show();
    ui.pressKeys("Return");
    EXPECT_EQ(answered, c.answered) << c.buttons.size();
    // An alert still open would stay above the one of the next case and take its keys, so it is
    // closed before the turn ends.
    if (alert->isVisible()) alert->dismissWithClickedButtonIndex(0, false);
  }
}

TEST_F(AccessibilityTest, AnAlertKeepsTheFocusInside) {
  auto alert = std::make_shared<AlertView>("", "Delete?", nullptr, "Cancel",
                                           std::vector<std::string>{"Delete"});
  int chosen = -1;
  alert->onDismiss = [&](AlertView*, int i) { chosen = i; };
  alert->show();
  // While the alert is open, the order must hold its buttons and none of the controls beneath it.
  std::vector<std::string> order;
  for (View* v : ui.window().backend().focus().focusOrder())
    order.push_back(v->accessibilityLabel());
  EXPECT_EQ(order, (std::vector<std::string>{"Cancel", "Delete"}));
  // The first Tab lands on "Cancel" and the second on "Delete", so Space answers with index 1.
  ui.pressKeys("Tab");
  ui.pressKeys("Tab");
  ui.pressKeys("Space");
  EXPECT_EQ(chosen, 1);

  // Two alerts at once: the newer one has the keyboard.
  auto first = std::make_shared<AlertView>("", "First", nullptr, "One");
  auto second = std::make_shared<AlertView>("", "Second", nullptr, "Two");
  first->show();
  second->show();
  ui.pressKeys("Tab");
  // The views of the first alert are still on the screen, but Tab must choose from the one shown
  // last.
  EXPECT_EQ(ui.window().backend().focus().focusedView(), second->buttonAtIndex(0));
  second->dismissWithClickedButtonIndex(0, false);
  first->dismissWithClickedButtonIndex(0, false);
}

TEST_F(AccessibilityTest, KeysPressButtonsAndMoveSlidersUntilReleased) {
  int saved = 0, released = 0;
  save->addAction(ControlEvent::TouchUpInside, [&](Control*, const Event*) { ++saved; });
  slider->addAction(ControlEvent::TouchUpInside, [&](Control*, const Event*) { ++released; });
  KeyboardFocus& focus = ui.window().backend().focus();
  focus.setFocusedView(save.get());
  // Space and Return each press the focused button once, which makes the two presses counted
  // below.
  ui.pressKeys("Space");
  ui.pressKeys("Return");
  EXPECT_EQ(saved, 2);

  focus.setFocusedView(slider.get());
  // The rows run in order and each starts from the value the one before it left, beginning at 50.
  // Arrows move by 1 and page keys by 10, so "PgUp" takes 50 to 60; rows cannot be reordered
  // without new values.
  struct Case {
    const char* key;
    float value;
  };
  // clang-format off
  const Case cases[] = {
      {"Right",  51},
      {"Left",   50},
      {"Up",     51},
      {"Down",   50},
      {"PgUp",   60},
      {"PgDown", 50},
      {"End",   100},
      {"Right", 100},  // at the end: no move, so no release either
      {"Home",    0},
  };
  // clang-format on
  for (const Case& c : cases) {
    ui.pressKeys(c.key);
    EXPECT_EQ(slider->value, c.value) << c.key;
  }
  // Nine keys were pressed, and "Right" at 100 moved nothing, so eight of them end in a release.
  EXPECT_EQ(released, 8);

  // With interaction off, Right must leave the slider at 0 and Tab must leave the focus on it.
  ui.app().beginIgnoringInteractionEvents();
  ui.pressKeys("Right");
  ui.pressKeys("Tab");
  ui.app().endIgnoringInteractionEvents();
  EXPECT_EQ(slider->value, 0);
  EXPECT_EQ(focus.focusedView(), slider.get());
}

TEST_F(AccessibilityTest, AHeldKeyMovesOnAndReleasesOnce) {
  int released = 0;
  slider->addAction(ControlEvent::TouchUpInside, [&](Control*, const Event*) { ++released; });
  ui.window().backend().focus().setFocusedView(slider.get());
  QWindow* qw = ui.window().backend().qwindow();
  // Imitates a key held down: one real press, then three marked as auto-repeat. Each repeat is
  // preceded by a release with the same mark, as some platforms send them in pairs.
  for (int i = 0; i < 4; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, {}, i > 0);
    QCoreApplication::sendEvent(qw, &press);
    if (i < 3) {
      QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, {}, true);
      QCoreApplication::sendEvent(qw, &repeat);
    }
  }
  // The repeated releases do not mean that the key was let go, so the slider must not have been
  // released yet.
  EXPECT_EQ(released, 0);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
  QCoreApplication::sendEvent(qw, &up);
  // Each of the four presses moved the slider by one step, from 50 to 54, and the one real release
  // ends them all.
  EXPECT_EQ(slider->value, 54);
  EXPECT_EQ(released, 1);
}

class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  int numberOfRowsInSection(TableView*, int) override { return 3; }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView* t, IndexPath p) override {
    auto cell = t->dequeueReusableCellWithIdentifier("row");
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
    // Set on reused cells as well, since those still carry the text of the row they showed before.
    cell->textLabel()->setText("Row " + std::to_string(p.row));
    return cell;
  }
  // Records just the rows that were chosen, so moving the selection with the arrows must leave the
  // list alone.
  void didSelectRowAtIndexPath(TableView*, IndexPath p) override { chosen.push_back(p.row); }
  std::vector<int> chosen;
};

TEST(AccessibilityTableTest, ArrowsMoveTheSelectionAndEnterChooses) {
  test::UIHarness ui;
  Rows rows;
  auto table = std::make_shared<TableView>(Rect{0, 0, 320, 480});
  table->setDataSource(&rows);
  table->setDelegate(&rows);
  ui.root().addSubview(table);
  ui.runUntilIdle();
  ui.pressKeys("Tab");
  EXPECT_EQ(ui.window().backend().focus().focusedView(), table.get());
  // The first Down selects row 0 and the second row 1, which Return chooses. Two more stop at row
  // 2, the last, which Enter chooses, and Up goes back to row 1. This gives {1, 2} as chosen, with
  // row 1 selected at the end.
  ui.pressKeys("Down");
  ui.pressKeys("Down");
  ui.pressKeys("Return");
  ui.pressKeys("Down");
  ui.pressKeys("Down");  // stays on the last row
  ui.pressKeys("Enter");
  ui.pressKeys("Up");
  EXPECT_EQ(rows.chosen, (std::vector<int>{1, 2}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));

  // The table is the one view added to the root, so it is the window's first child in the tree.
  QAccessibleInterface* list =
      QAccessible::queryAccessibleInterface(ui.window().backend().qwindow())->child(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), 3);
  EXPECT_EQ(list->child(1)->role(), QAccessible::ListItem);
  EXPECT_EQ(list->child(1)->text(QAccessible::Name).toStdString(), "Row 1");
  // The tree must follow the selection as the arrows left it, not the row that was chosen last.
  EXPECT_TRUE(list->child(1)->state().selected);
  EXPECT_FALSE(list->child(0)->state().selected);
  // The harness was declared before rows and so outlives it, and its view tree holds the table.
  // The table is given plain pointers to rows, so they are cleared while rows still exists.
  table->setDataSource(nullptr);
  table->setDelegate(nullptr);
}

}  // namespace
}  // namespace vx
