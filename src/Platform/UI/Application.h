// The application object: the event loop, the key window, the switch that makes the whole
// application ignore touches, the background/foreground notifications and opening web links.
//
// A program makes one Application (tests get it from the test support) and runs it:
//
//   int main(int argc, char** argv) {
//     return vx::Application::main(argc, argv, std::make_unique<MyDelegate>());
//   }
//
// Leaving the foreground is the window being hidden or minimised, and the application
// quitting; returning is the window being shown again. Each posts its notification through
// NotificationCenter::defaultCenter() and calls the delegate.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class Application;
class Window;

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual bool didFinishLaunching(Application& /*application*/) { return true; }
  virtual void didBecomeActive(Application& /*application*/) {}
  virtual void willResignActive(Application& /*application*/) {}
  virtual void didEnterBackground(Application& /*application*/) {}
  virtual void willEnterForeground(Application& /*application*/) {}
  virtual void willTerminate(Application& /*application*/) {}
  virtual void didReceiveMemoryWarning(Application& /*application*/) {}
  // A link of the application's own scheme opened from outside; true when handled.
  virtual bool handleOpenURL(Application& /*application*/, const std::string& /*url*/) {
    return false;
  }
};

// Notification names.
inline constexpr const char* kApplicationDidEnterBackgroundNotification =
    "ApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "ApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification =
    "ApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification =
    "ApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationWillTerminateNotification =
    "ApplicationWillTerminateNotification";

class Application {
 public:
  // Makes the application (and the Qt application under it, when none exists) without running
  // it. The arguments must outlive it.
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The one application; aborts when none was made.
  static Application& shared();
  static bool exists();

  // Makes the application, calls didFinishLaunching, runs the event loop and returns its exit
  // status.
  static int main(int argc, char** argv, std::unique_ptr<ApplicationDelegate> delegate);

  void setDelegate(std::unique_ptr<ApplicationDelegate> delegate);
  ApplicationDelegate* delegate() const;
  // Runs the event loop until quit(); returns the exit status.
  int exec();
  void quit(int status = 0);

  // The window made key last (Window::makeKeyAndVisible), or nullptr.
  Window* keyWindow() const;

  // Counted: touches are dropped until every begin has had its end.
  void beginIgnoringInteractionEvents();
  void endIgnoringInteractionEvents();
  bool isIgnoringInteractionEvents() const;

  // Opens an http or https address in the system browser. Any other scheme is refused (false).
  bool openURL(const std::string& url);
  static bool isOpenableURL(const std::string& url);
  // Replaces the system browser (tests record the addresses); an empty function restores it.
  void setURLOpener(std::function<bool(const std::string& url)> opener);

  // Keyboard shortcuts of the whole application, in Qt's portable key text ("Ctrl+O", "Esc",
  // "F11"). Esc goes to an open alert or modal screen first. Shortcuts do nothing while
  // interaction events are ignored. Adding keys again replaces their action; an empty action
  // removes them. Keys Qt cannot read are refused (false). A shortcut added as Always (quitting)
  // works while interaction events are ignored too.
  enum class ShortcutAvailability { WhenIdle, Always };
  bool addShortcut(std::string keys, std::function<void()> action,
                   ShortcutAvailability availability = ShortcutAvailability::WhenIdle);
  // Runs the action of `keys` (as the window does for a key press); false when there is none
  // or it is not available while interaction events are ignored.
  bool performShortcut(const std::string& keys);

  // Local files dropped on the window, as absolute paths in the order dropped. Without a
  // handler the window refuses drops.
  using FileDropHandler = std::function<void(const std::vector<std::string>& paths)>;
  void setFileDropHandler(FileDropHandler handler);
  bool acceptsFileDrops() const;
  // Hands `paths` to the handler (the window calls it for a drop); false without a handler,
  // with no paths, or while interaction events are ignored.
  bool dropFiles(const std::vector<std::string>& paths);

  // Lifecycle, called by the window when it is hidden, minimised or shown again, and on quit;
  // callable directly (tests). Each does nothing when already in that state.
  void enterBackground();
  void enterForeground();
  bool isInBackground() const;
  void terminate();

 private:
  friend class Window;
  void setKeyWindow(Window* window);
  void windowDestroyed(Window* window);
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace vx
