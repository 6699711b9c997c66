// The desktop program: `verbalux [photo...]`. The first photo that can be read is shown instead
// of the one kept from the last session.
#include <memory>

#include "App/DesktopInput.h"
#include "Classes/Main/MainController.h"
#include "Classes/VerbaluxAppDelegate.h"
#include "Platform/UI/Application.h"

namespace {

// Adds the desktop's input once the delegate has built the main screen.
class DesktopAppDelegate : public vx::VerbaluxAppDelegate {
 public:
  using VerbaluxAppDelegate::VerbaluxAppDelegate;
  bool didFinishLaunching(vx::Application& application) override {
    if (!VerbaluxAppDelegate::didFinishLaunching(application)) return false;
    vx::installDesktopInput(application, *mainController());
    vx::installQuitHandlers(application, *mainController());
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  auto delegate = std::make_unique<DesktopAppDelegate>(vx::photoArguments(argc, argv));
  return vx::Application::main(argc, argv, std::move(delegate));
}
