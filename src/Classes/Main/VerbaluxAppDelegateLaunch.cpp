// The application delegate's launch: window, main controller, welcome alert. It lives with the
// main screen so that the word-image half of the delegate stays free of every screen.
#include "Classes/Main/MainController.h"
#include "Classes/VerbaluxAppDelegate.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace vx {

VerbaluxAppDelegate::VerbaluxAppDelegate() = default;

VerbaluxAppDelegate::VerbaluxAppDelegate(std::vector<std::string> photoPaths)
    : photoPaths_(std::move(photoPaths)) {}

VerbaluxAppDelegate::~VerbaluxAppDelegate() = default;

bool VerbaluxAppDelegate::didFinishLaunching(Application&) {
  window_ = std::make_shared<Window>(Screen::bounds());
  window_->makeKeyAndVisible();
  mainController_ = std::make_shared<MainController>();
  std::string refusal;
  for (const std::string& path : photoPaths_) {
    ImageLoadResult loaded = loadImageFile(path);
    if (loaded) {
      mainController_->setInitialPhoto(loaded.image);
      refusal.clear();
      break;
    }
    if (refusal.empty()) refusal = loaded.error;
  }
  window_->setRootViewController(mainController_);
  if (appStateFirstStart()) {
    auto welcome = std::make_shared<AlertView>(kWelcomeTitle, kWelcomeMessage, nullptr, "Ok");
    welcome->show();
  }
  if (!refusal.empty()) std::make_shared<AlertView>("", refusal, nullptr, "Ok")->show();
  return true;
}

}  // namespace vx
