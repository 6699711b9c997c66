/*
 * Connects the desktop's ways of giving input (shortcuts, clipboard, dropped files, command line,
 * quit signals, session end) to the main controller and the application. Pasted pictures and
 * copied files both end in the image loader, and the result or its error message goes to the
 * controller or an alert. A quit signal only writes a byte to a socket pair, and the event loop
 * reads it and quits. The installed callbacks keep the addresses of the controller and the
 * application, so both must outlive them.
 */
#include "App/DesktopInput.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSocketNotifier>
#include <QUrl>
#include <csignal>
#include <cstring>

#include "Classes/Main/MainController.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Application.h"

namespace vx {
namespace {

// The event loop reads end 0 and the signal handler writes end 1. Global because a handler is
// passed no context of its own.
int gSignalPipe[2] = {-1, -1};

void onQuitSignal(int) {
  const char byte = 1;
  // Only async-signal-safe work here; the event loop does the rest.
  (void)!write(gSignalPipe[1], &byte, 1);
}

std::string pathOfArgument(const std::string& arg) {
  if (arg.rfind("file://", 0) != 0) return arg;
  return QUrl(QString::fromStdString(arg)).toLocalFile().toStdString();
}

// Qt's own options that take a value; the value is no photo.
bool takesValue(const char* option) {
  static const char* const kOptions[] = {"-platform",      "-display",     "-geometry",
                                         "-style",         "-stylesheet",  "-qwindowgeometry",
                                         "-qwindowtitle",  "-qwindowicon", "-platformpluginpath",
                                         "-platformtheme", "-plugin",      "-name",
                                         "-title"};
  for (const char* o : kOptions) {
    // The second test accepts the two-dash spelling: --platform without its first dash is
    // -platform. A joined -platform=x matches neither, so the next argument is not swallowed.
    if (std::strcmp(option, o) == 0 || (option[0] == '-' && std::strcmp(option + 1, o) == 0)) {
      return true;
    }
  }
  return false;
}

ImageLoadResult encodedClipboardImage(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) {
    return {nullptr, "The pasted picture could not be read."};
  }
  return loadImageData(png.constData(), static_cast<std::size_t>(png.size()));
}

void pastePhoto(MainController& controller) {
  // Tells a clipboard without a photo, which is ignored silently, from a photo that failed to
  // load, which is worth an alert.
  bool found = false;
  ImageLoadResult loaded = clipboardPhoto(&found);
  if (!found) return;
  if (!loaded) {
    std::make_shared<AlertView>("", loaded.error, nullptr, "Ok")->show();
    return;
  }
  controller.takePhoto(loaded.image);
}

}  // namespace

ImageLoadResult clipboardPhoto(bool* found) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  *found = false;
  if (!data) return {};
  if (data->hasImage()) {
    *found = true;
    return encodedClipboardImage(qvariant_cast<QImage>(data->imageData()));
  }
  ImageLoadResult first;
  for (const QUrl& url : data->urls()) {
    // Web links do not count as found, so pasting one does nothing.
    if (!url.isLocalFile()) continue;
    *found = true;
    ImageLoadResult loaded = loadImageFile(url.toLocalFile().toStdString());
    if (loaded) return loaded;
    // The first file that loads wins; if none does, the first error message is the one returned.
    if (first.error.empty()) first = loaded;
  }
  return first;
}

void installDesktopInput(Application& application, MainController& controller) {
  MainController* c = &controller;
  // Like the header's buttons, which a screen presented over the main screen covers.
  application.addShortcut("Ctrl+O", [c] {
    if (!c->modalViewController()) c->onButtonLoad(nullptr);
  });
  application.addShortcut("Ctrl+S", [c] {
    if (!c->modalViewController()) c->onButtonSave(nullptr);
  });
  application.addShortcut("Ctrl+V", [c] { pastePhoto(*c); });
  application.addShortcut("Esc", [c] { c->closeOpenMenu(); });
  // Quitting works during a render too; the quit then waits for it and saves.
  application.addShortcut(
      "Ctrl+Q", [&application] { application.quit(0); }, Application::ShortcutAvailability::Always);
  application.setFileDropHandler(
      [c](const std::vector<std::string>& paths) { c->openPhotoFiles(paths); });
}

void installQuitHandlers(Application& application, MainController& controller) {
  // Without the pair the signals keep their previous handling, as the handler would have nowhere
  // to write.
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) == 0) {
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [&application] {
      // Takes the byte out; otherwise the socket stays readable and the notifier fires again and
      // again.
      char byte;
      (void)!read(gSignalPipe[0], &byte, 1);
      application.quit(0);
    });
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
  }
  MainController* c = &controller;
  QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest,
                   [c](QSessionManager&) { c->saveStateNow(); });
}

std::vector<std::string> photoArguments(int argc, char** argv) {
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      // In "-platform offscreen a.jpg" this steps over "offscreen", leaving a.jpg as the only
      // photo. An option at the very end just ends the loop.
      if (takesValue(argv[i])) ++i;
      continue;
    }
    paths.push_back(pathOfArgument(argv[i]));
  }
  return paths;
}

}  // namespace vx
