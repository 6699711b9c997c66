/*
 * Drives a real window in tests by sending Qt events straight to its QWindow, so input takes the
 * same way through the backend as a user's. Events are handled before the sending call returns,
 * while queued work waits for runUntilIdle() or runUntil(). The toolkit clock is set to manual,
 * and advance() moves it. Application, clock, screen scale and edit menu are shared by the whole
 * process, so the destructor undoes what would disturb the next harness.
 */
#include "Platform/UI/UITestSupport.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/QtBridge.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Clock.h"
#include "Platform/UI/EditMenu.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/WindowBackend.h"

namespace vx::test {
namespace {

// Qt keeps references to argc and argv, so they are static. The platform must be set before the
// application is built, since Qt loads its plugin then; the final 0 leaves a platform already
// chosen in the environment alone.
Application& application() {
  static int argc = 1;
  static char name[] = "vx-ui-test";
  static char* argv[] = {name, nullptr};
  if (!Application::exists()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static Application* app = new Application(argc, argv);  // one for the process
    (void)app;
  }
  return Application::shared();
}

QPointF toQt(const Window& w, Point p) { return const_cast<Window&>(w).backend().toWindow(p); }

// `button` is the one that changed and `buttons` those down afterwards: a left press passes left
// twice, a move none and left, a release left and none.
void sendMouse(Window& w, QEvent::Type type, Point p, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QWindow* qw = w.backend().qwindow();
  QPointF local = toQt(w, p);
  QMouseEvent e(type, local, local, qw ? qw->mapToGlobal(local) : local, button, buttons,
                Qt::NoModifier);
  if (qw) QCoreApplication::sendEvent(qw, &e);
}

}  // namespace

UIHarness::UIHarness(float scale) { setUp(std::make_shared<ViewController>(), scale); }

UIHarness::UIHarness(std::shared_ptr<ViewController> root, float scale) {
  setUp(std::move(root), scale);
}

void UIHarness::setUp(std::shared_ptr<ViewController> root, float scale) {
  // The application comes first because a Qt window cannot exist without one; scale and manual
  // clock are set before the window is built, so it starts out with both.
  application();
  Screen::setScale(scale);
  Clock::shared().setManual(true);
  window_ = std::make_shared<Window>();
  // Test windows keep no frame in the user's settings.
  window_->backend().setFrameAutosaveName({});
  window_->setRootViewController(std::move(root));
  window_->makeKeyAndVisible();
  // The opener holds this harness's address, so the destructor takes it away again. Returning true
  // reports the address as opened, and nothing leaves the test.
  app().setURLOpener([this](const std::string& url) {
    openedURLs_.push_back(url);
    return true;
  });
  runUntilIdle();
}

UIHarness::~UIHarness() {
  EditMenu::shared().hide();
  app().setURLOpener({});
  // The window stops being key before its Qt window goes, so tearing down posts no
  // background notifications.
  window_.reset();
  // A test may end in the background or with input still ignored; both would carry over to the
  // next harness through the shared application.
  if (app().isInBackground()) app().enterForeground();
  while (app().isIgnoringInteractionEvents()) app().endIgnoringInteractionEvents();
  drainMainQueue();
}

Application& UIHarness::app() { return application(); }
Window& UIHarness::window() { return *window_; }
ViewController& UIHarness::rootController() { return *window_->rootViewController(); }
View& UIHarness::root() { return *rootController().view(); }

void UIHarness::touchDown(Point p) {
  // The manual clock may stand still between two touches, so counting by time would turn separate
  // taps at one place into a double tap.
  window_->backend().router().setNextTapCount(1);
  sendMouse(*window_, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}

void UIHarness::touchMove(Point p) {
  sendMouse(*window_, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}

void UIHarness::touchUp(Point p) {
  sendMouse(*window_, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void UIHarness::touchCancel() { window_->cancelTouches(); }

void UIHarness::tap(Point p, int tapCount) {
  // One press carries the whole count: tap(p, 2) sends only the second tap of a double tap.
  // doubleClick() sends both.
  window_->backend().router().setNextTapCount(tapCount);
  sendMouse(*window_, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  touchUp(p);
}

void UIHarness::rightClick(Point p) {
  sendMouse(*window_, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
  sendMouse(*window_, QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
}

void UIHarness::tapView(const View& view) {
  Rect b = view.bounds();
  tap(view.convertPointTo(b.center(), nullptr));
}

void UIHarness::drag(Point from, Point to, int steps, double seconds) {
  touchDown(from);
  // At least one step, which also keeps the divisions below from dividing by zero.
  steps = steps < 1 ? 1 : steps;
  for (int i = 1; i <= steps; ++i) {
    // Time moves before the finger, so each move has a later timestamp. From x = 0 to 100 in 4
    // steps over 0.2 s, the moves reach 25, 50, 75 and 100, each 0.05 s after the last.
    advance(seconds / steps);
    float f = float(i) / float(steps);
    touchMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  touchUp(to);
}

void UIHarness::pinch(Point p, float factor, int steps) {
  QWindow* qw = window_->backend().qwindow();
  if (!qw || !(factor > 0)) return;
  const QPointingDevice* dev = QPointingDevice::primaryPointingDevice();
  QPointF local = toQt(*window_, p);
  QPointF global = qw->mapToGlobal(local);
  auto send = [&](Qt::NativeGestureType type, double value) {
    QNativeGestureEvent e(type, dev, 2, local, local, global, value, QPointF());
    QCoreApplication::sendEvent(qw, &e);
  };
  steps = steps < 1 ? 1 : steps;
  // The steps multiply up to the whole factor: 8 in 3 steps is 2 each. Qt's zoom value is the
  // change from 1, so each event carries 1; a shrinking pinch sends negative values.
  double stepFactor = std::pow(double(factor), 1.0 / steps);
  send(Qt::BeginNativeGesture, 0);
  for (int i = 0; i < steps; ++i) send(Qt::ZoomNativeGesture, stepFactor - 1);
  send(Qt::EndNativeGesture, 0);
}

void UIHarness::ctrlWheel(Point p, int angleDelta) {
  QWindow* qw = window_->backend().qwindow();
  if (!qw) return;
  QPointF local = toQt(*window_, p);
  // Differs from wheel() only in the Control modifier; the empty pixel delta makes it a notched
  // wheel, not a touchpad.
  QWheelEvent e(local, qw->mapToGlobal(local), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(qw, &e);
}

void UIHarness::typeText(const std::string& text) {
  QWindow* qw = window_->backend().qwindow();
  if (!qw) return;
  for (QChar c : QString::fromStdString(text)) {
    // Carries text but no key code, one press for each UTF-16 unit, and no releases.
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(qw, &e);
  }
}

void UIHarness::pressKey(Key key) {
  QWindow* qw = window_->backend().qwindow();
  if (!qw) return;
  int code = 0;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  switch (key) {
    case Key::Backspace:
      code = Qt::Key_Backspace;
      break;
    case Key::Delete:
      code = Qt::Key_Delete;
      break;
    case Key::Left:
      code = Qt::Key_Left;
      break;
    case Key::Right:
      code = Qt::Key_Right;
      break;
    case Key::Home:
      code = Qt::Key_Home;
      break;
    case Key::End:
      code = Qt::Key_End;
      break;
    case Key::Return:
      code = Qt::Key_Return;
      break;
    case Key::Paste:
      code = Qt::Key_V, mods = Qt::ControlModifier;
      break;
    case Key::Copy:
      code = Qt::Key_C, mods = Qt::ControlModifier;
      break;
  }
  // Sent without text, so the receiver has to act on the code and modifiers alone.
  QKeyEvent e(QEvent::KeyPress, code, mods);
  QCoreApplication::sendEvent(qw, &e);
}

void UIHarness::doubleClick(Point p) {
  window_->backend().router().setNextTapCount(1);
  sendMouse(*window_, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  touchUp(p);
  // Set just before the second press, because a press uses up the forced count. A Qt window gets a
  // plain press and then a double-click event for the second click, and both are sent here.
  window_->backend().router().setNextTapCount(2);
  sendMouse(*window_, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  sendMouse(*window_, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  touchUp(p);
}

void UIHarness::wheel(Point p, int angleDelta) {
  QWindow* qw = window_->backend().qwindow();
  if (!qw) return;
  QPointF local = toQt(*window_, p);
  QWheelEvent e(local, qw->mapToGlobal(local), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(qw, &e);
}

void UIHarness::resizeWindow(int width, int height) {
  QWindow* qw = window_->backend().qwindow();
  if (!qw) return;
  qw->resize(width, height);
  // Lets the events that the resize causes arrive, so the test sees the new layout.
  runUntilIdle();
}

ImageRef UIHarness::renderWindow() { return qt::makeImage(window_->backend().renderWindow(), 1); }

bool UIHarness::pressKeys(const std::string& keys) {
  QWindow* qw = window_->backend().qwindow();
  QKeySequence seq =
      QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
  // Exactly one key combination: "Ctrl+Shift+S" passes, while an empty string or a sequence such
  // as "Ctrl+K, Ctrl+C" is refused.
  if (!qw || seq.count() != 1) return false;
  QKeyCombination combo = seq[0];
  QString text;
  // Below Key_Escape, Qt's key codes are Unicode values and can serve as the text. Special keys,
  // and combinations with more than Shift, such as Ctrl+S, get none.
  if (!(combo.keyboardModifiers() & ~Qt::ShiftModifier) && combo.key() < Qt::Key_Escape)
    text = QChar(combo.key());
  QKeyEvent press(QEvent::KeyPress, combo.key(), combo.keyboardModifiers(), text);
  QCoreApplication::sendEvent(qw, &press);
  QKeyEvent release(QEvent::KeyRelease, combo.key(), combo.keyboardModifiers(), text);
  QCoreApplication::sendEvent(qw, &release);
  // A key event starts out accepted, so false means that a handler ignored it.
  return press.isAccepted();
}

bool UIHarness::dropFiles(const std::vector<std::string>& paths, Point p) {
  QWindow* qw = window_->backend().qwindow();
  if (!qw) return false;
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& path : paths)
    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
  data.setUrls(urls);
  QPointF local = toQt(*window_, p);
  QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(qw, &enter);
  // A drag refused on entry gets no drop, as on a desktop. Both events point to `data`, which
  // lives until this function returns.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(qw, &drop);
  return drop.isAccepted();
}

void UIHarness::hideWindow() { window_->backend().hide(); }
void UIHarness::showWindow() { window_->backend().show(); }

void UIHarness::advance(double seconds) { Clock::shared().advance(seconds); }

void UIHarness::runUntilIdle() {
  // Queued work may post events and events may queue work, so both get several turns. The fixed
  // number keeps work that queues itself again from running for ever. The clock does not move
  // here.
  for (int i = 0; i < 3; ++i) {
    drainMainQueue();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  window_->displayIfNeeded();
}

bool UIHarness::runUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  // For results from other threads, which runUntilIdle() does not wait for.
  return runMainLoopUntil(condition, timeoutSeconds);
}

ImageRef UIHarness::renderScreen() { return window_->snapshot(); }

ImageRef UIHarness::renderView(View& view, float scale) {
  if (scale <= 0) scale = window_->scale();
  // Layout comes before the bounds are read, since it may change the size of the canvas.
  window_->backend().layout();
  view.layoutIfNeeded();
  Rect b = view.bounds();
  Painter painter(int(std::lround(b.w * scale)), int(std::lround(b.h * scale)), scale);
  // The view's bounds at the canvas origin, unzoomed: undo its placement in the superview.
  Point c = view.presentationCenter();
  float z = view.presentationZoom();
  // A zoom of 0 would divide by zero below.
  if (z == 0) z = 1;
  // With bounds 100 x 40, centre (200, 120) and zoom 2, the view's corner lies at (100, 80) in its
  // superview. The translation moves that corner to the origin and the scale halves the 200 x 80
  // area to 100 x 40. The scale is set first so that the translation counts in superview points.
  painter.scaleBy(1 / z, 1 / z);
  painter.translate(-(c.x - z * b.w * 0.5f), -(c.y - z * b.h * 0.5f));
  view.renderInto(painter);
  return painter.image();
}

std::string scratchDirectory(const std::string& topic) {
  static int counter = 0;
  // Process id and counter keep parallel runs and repeated calls apart, for example cache-4711-1.
  std::string name = topic + "-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                     std::to_string(++counter);
  std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
  std::error_code ec;
  // An earlier process with the same id may have left files there. Errors are not reported; the
  // path is returned either way.
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}

std::uint32_t pixelAt(const Image& image, Point p) {
  float s = image.scale();
  // Points become pixels: at scale 2, (10.3, 4.9) reads pixel (20, 9). floor keeps a point just
  // left of the image at -1, where a plain cast would give column 0.
  return image.displayPixel(int(std::floor(p.x * s)), int(std::floor(p.y * s)));
}

// Drops the top byte, so 0xFF336699 compares equal to 0x336699.
std::uint32_t rgbAt(const Image& image, Point p) { return pixelAt(image, p) & 0x00FFFFFFu; }

}  // namespace vx::test
