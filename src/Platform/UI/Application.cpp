/*
 * Wraps a Qt GUI application and its event loop in a single object that the rest of the toolkit
 * finds through a global pointer. main() builds it, asks the delegate to launch, announces the
 * active state and then runs the loop. Lifecycle calls move two flags, background and terminated,
 * and each change reaches the delegate before the notification centre. Key presses and file drops
 * come in through performShortcut() and dropFiles(), which check the same counter of ignore
 * requests. The end of the loop leads to terminate(), which goes through the background step
 * first.
 */
#include "Platform/UI/Application.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeySequence>
#include <QUrl>
#include <cstdlib>
#include <map>

#include "JTCore/JTCheck.h"
#include "Platform/Foundation/Notifications.h"
#include "Platform/UI/DesktopBrowser.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/WindowBackend.h"

namespace vx {
namespace {

// Set by the constructor and cleared by the destructor; it does not own the object.
Application* gApplication = nullptr;

// Without a display, Qt's offscreen platform keeps headless runs working.
void chooseHeadlessPlatformIfNeeded() {
  if (std::getenv("QT_QPA_PLATFORM")) return;
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
  // This must happen before the QGuiApplication is constructed, since Qt picks its platform plugin
  // then.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// One spelling per key combination ("ctrl+o" and "Ctrl+O" are the same shortcut); empty when
// Qt cannot read the text or it names more than one combination.
std::string normalizedKeys(const std::string& keys) {
  QKeySequence seq =
      QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
  // Text such as "Ctrl+K, Ctrl+C" parses to two combinations and empty text to none; both give an
  // empty result, which addShortcut() refuses.
  if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown) return {};
  return seq.toString(QKeySequence::PortableText).toStdString();
}

}  // namespace

struct Application::Impl {
  // Null when a Qt application already existed. Declared first, so it is destroyed last, after the
  // delegate and the stored callbacks.
  std::unique_ptr<QGuiApplication> ownQt;
  std::unique_ptr<ApplicationDelegate> delegate;
  Window* keyWindow = nullptr;
  int ignoring = 0;
  bool background = false;
  bool terminated = false;
  std::function<bool(const std::string&)> opener;
  std::map<std::string, std::pair<std::function<void()>, Application::ShortcutAvailability>>
      shortcuts;
  FileDropHandler dropHandler;
};

Application::Application(int& argc, char** argv) : d(std::make_unique<Impl>()) {
  JTCheck(gApplication == nullptr);
  gApplication = this;
  if (!QGuiApplication::instance()) {
    chooseHeadlessPlatformIfNeeded();
    d->ownQt = std::make_unique<QGuiApplication>(argc, argv);
  }
  // Qt emits aboutToQuit as the event loop ends, so quit() also passes through terminate().
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { terminate(); });
}

Application::~Application() {
  if (gApplication == this) gApplication = nullptr;
}

Application& Application::shared() {
  JTCheck(gApplication != nullptr);
  return *gApplication;
}

bool Application::exists() { return gApplication != nullptr; }

int Application::main(int argc, char** argv, std::unique_ptr<ApplicationDelegate> delegate) {
  static int savedArgc = argc;  // Qt keeps references to the arguments
  Application app(savedArgc, argv);
  app.setDelegate(std::move(delegate));
  // A delegate that refuses to launch ends the run with status 1, before it is told it became
  // active.
  if (app.delegate() && !app.delegate()->didFinishLaunching(app)) return 1;
  if (app.delegate()) app.delegate()->didBecomeActive(app);
  NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification, &app);
  return app.exec();
}

void Application::setDelegate(std::unique_ptr<ApplicationDelegate> delegate) {
  d->delegate = std::move(delegate);
}

ApplicationDelegate* Application::delegate() const { return d->delegate.get(); }

int Application::exec() { return QGuiApplication::exec(); }

void Application::quit(int status) { QCoreApplication::exit(status); }

Window* Application::keyWindow() const { return d->keyWindow; }
void Application::setKeyWindow(Window* window) { d->keyWindow = window; }
void Application::windowDestroyed(Window* window) {
  // Destroying a window that is no longer key leaves the current key window in place.
  if (d->keyWindow == window) d->keyWindow = nullptr;
}

void Application::beginIgnoringInteractionEvents() {
  // A touch in progress runs to its end (it usually is what started the work); new touches
  // are dropped.
  ++d->ignoring;
}

void Application::endIgnoringInteractionEvents() {
  // A surplus end is dropped at zero, so the next begin still takes the count to 1 and blocks
  // touches.
  if (d->ignoring > 0) --d->ignoring;
}

bool Application::isIgnoringInteractionEvents() const { return d->ignoring > 0; }

bool Application::isOpenableURL(const std::string& url) {
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (!u.isValid() || u.host().isEmpty()) return false;
  QString scheme = u.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool Application::openURL(const std::string& url) {
  if (!isOpenableURL(url)) return false;
  // A replacement opener gets only addresses that passed the check above.
  if (d->opener) return d->opener(url);
  return openInDesktopBrowser(url);
}

void Application::setURLOpener(std::function<bool(const std::string& url)> opener) {
  d->opener = std::move(opener);
}

bool Application::addShortcut(std::string keys, std::function<void()> action,
                              ShortcutAvailability availability) {
  std::string normal = normalizedKeys(keys);
  if (normal.empty()) return false;
  if (action)
    d->shortcuts[normal] = {std::move(action), availability};
  else
    d->shortcuts.erase(normal);
  return true;
}

bool Application::performShortcut(const std::string& keys) {
  // Unreadable keys normalise to empty text, which is never stored in the map, so they find
  // nothing.
  auto it = d->shortcuts.find(normalizedKeys(keys));
  if (it == d->shortcuts.end()) return false;
  if (isIgnoringInteractionEvents() && it->second.second != ShortcutAvailability::Always)
    return false;
  std::function<void()> action = it->second.first;  // the action may replace itself
  action();
  return true;
}

void Application::setFileDropHandler(FileDropHandler handler) {
  d->dropHandler = std::move(handler);
}

bool Application::acceptsFileDrops() const {
  return bool(d->dropHandler) && !isIgnoringInteractionEvents();
}

bool Application::dropFiles(const std::vector<std::string>& paths) {
  if (!acceptsFileDrops() || paths.empty()) return false;
  // Calling a copy lets the handler replace itself while it runs.
  FileDropHandler handler = d->dropHandler;
  handler(paths);
  return true;
}

void Application::enterBackground() {
  if (d->background) return;
  // Set before the callbacks, so a nested call from one of them returns at once.
  d->background = true;
  auto& center = NotificationCenter::defaultCenter();
  if (d->delegate) d->delegate->willResignActive(*this);
  center.post(kApplicationWillResignActiveNotification, this);
  if (d->delegate) d->delegate->didEnterBackground(*this);
  center.post(kApplicationDidEnterBackgroundNotification, this);
}

void Application::enterForeground() {
  if (!d->background || d->terminated) return;
  d->background = false;
  auto& center = NotificationCenter::defaultCenter();
  if (d->delegate) d->delegate->willEnterForeground(*this);
  center.post(kApplicationWillEnterForegroundNotification, this);
  if (d->delegate) d->delegate->didBecomeActive(*this);
  center.post(kApplicationDidBecomeActiveNotification, this);
}

bool Application::isInBackground() const { return d->background; }

void Application::terminate() {
  if (d->terminated) return;
  // Quitting by Ctrl+Q or a signal closes no window: keep its frame for the next run now.
  if (d->keyWindow) d->keyWindow->backend().saveFrame();
  // Does nothing if already in the background; otherwise the resign-active and background
  // callbacks come before will-terminate.
  enterBackground();
  d->terminated = true;
  if (d->delegate) d->delegate->willTerminate(*this);
  NotificationCenter::defaultCenter().post(kApplicationWillTerminateNotification, this);
}

}  // namespace vx
