/*
 * Sets up the main screen's controller and takes it down again. Construction makes the pipeline
 * and subscribes to the application's notifications; loadView later builds the views and menus,
 * connects their controls to member functions and asks for the first render. The order inside
 * loadView matters, since the slider values and the render both need the menus. The remaining
 * methods are shared helpers that move the photo and present modal screens.
 */
#include "Classes/Main/MainController.h"

#include "Classes/Crop/CropMenu.h"
#include "Classes/Finetune/FinetuneMenu.h"
#include "Classes/FotoView/FotoView.h"
#include "Classes/Main/MainView.h"
#include "Classes/Style/StyleMenu.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"

namespace vx {
namespace {

constexpr double kMoveSeconds = 0.3;
// A drag that ends off the control still counts, so a slider let go outside its bounds applies its
// value too.
constexpr ControlEvents kReleased = ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside;

}  // namespace

MainController::MainController(RenderPipeline::Sources sources) : sources_(std::move(sources)) {
  // The worker reads the crop frame while touches are off, so nothing moves it meanwhile.
  if (!sources_.cropRectForImageWidth) {
    // fotoView_ is looked up at the time of the call, so this can be installed before loadView but
    // must not be called before it. A source given by the caller is kept.
    sources_.cropRectForImageWidth = [this](float w) {
      return fotoView_->cropView()->cropRectForImageWidth(w);
    };
  }
  // The stamper exists before the view is loaded, so the fine-tune values can reach it then.
  pipeline_ = std::make_unique<RenderPipeline>(sources_);
  // Each observer is registered under this, which lets the destructor remove them together.
  auto& center = NotificationCenter::defaultCenter();
  center.addObserver(
      kApplicationDidEnterBackgroundNotification,
      [this](const Notification&) { applicationDidEnterBackground(); }, this);
  center.addObserver(
      kApplicationWillEnterForegroundNotification,
      [this](const Notification&) { applicationWillEnterForeground(); }, this);
  center.addObserver(
      kApplicationWillTerminateNotification,
      [this](const Notification&) { applicationWillTerminate(); }, this);
}

MainController::~MainController() {
  // Has to come before the wait: waitForRender runs the main loop, and a notification delivered
  // there would start lifecycle work on a controller that is being destroyed.
  NotificationCenter::defaultCenter().removeObserversOf(this);
  // The worker uses the pipeline and enters the main thread with this controller's steps.
  waitForRender();
}

void MainController::loadView() {
  auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
  mainView_ = std::make_shared<MainView>(Rect{0, 0, 320, 480});
  root->addSubview(mainView_);
  fotoView_ = std::make_shared<FotoView>(Rect{0, 0, 320, 480});
  // Leaves 320 - 2 * 16 = 288 by 480 - 2 * 72 = 336 points for the picture.
  fotoView_->setContentEdgeInsets({72, 16, 72, 16});
  mainView_->insertSubview(fotoView_, 0);
  buildMenus();
  wireButtons();
  setView(root);
  // Does nothing without the fine-tune menu, so it must follow buildMenus; it precedes the render
  // so that the first picture already uses the slider values.
  applyFinetuneValues();
  ImageRef first = std::move(initialPhoto_);
  renderPreviewAndShowActivity(true, true, std::move(first), false, nullptr);
}

void MainController::buildMenus() {
  cropMenu_ = std::make_shared<CropMenu>();
  // The buttons share one handler, which tells them apart by the sender.
  for (const auto* b : {&cropMenu_->bCropFree(), &cropMenu_->bCrop11(), &cropMenu_->bCrop43(),
                        &cropMenu_->bCrop169()}) {
    (*b)->addTarget(this, &MainController::onButtonSetCrop, ControlEvent::TouchUpInside);
  }
  cropMenu_->bClose()->addTarget(this, &MainController::onButtonCropClose,
                                 ControlEvent::TouchUpInside);
  // The crop menu stays up until the new preview is shown; its close handler hides it then.
  cropMenu_->setHidesOnClose(false);

  finetuneMenu_ = std::make_shared<FinetuneMenu>();
  finetuneMenu_->bClose()->addTarget(this, &MainController::onButtonFinetuneClose, kReleased);
  finetuneMenu_->bRender()->addTarget(this, &MainController::onButtonFinetuneRender, kReleased);
  for (const auto* s :
       {&finetuneMenu_->sEdgeMode(), &finetuneMenu_->sEdge(), &finetuneMenu_->sTolerance()}) {
    (*s)->addTarget(this, &MainController::onButtonFinetuneChanged, kReleased);
  }

  presetsMenu_ = std::make_shared<PresetMenu>();
  presetsMenu_->setPresetEditMenu(std::make_shared<StyleMenu>());
  // Selections and edits come back through the presetMenuDid methods, which ask for a new render.
  presetsMenu_->setDelegate(this);
  presetsMenu_->bClose()->addTarget(this, &MainController::onButtonPresetClose,
                                    ControlEvent::TouchUpInside);
}

void MainController::wireButtons() {
  using Action = void (MainController::*)(Control*);
  const std::pair<const std::shared_ptr<JtButton>*, Action> wiring[] = {
      {&mainView_->bCamera(), &MainController::onButtonCamera},
      {&mainView_->bLoad(), &MainController::onButtonLoad},
      {&mainView_->bSave(), &MainController::onButtonSave},
      {&mainView_->bInfo(), &MainController::onButtonInfo},
      {&mainView_->bCrop(), &MainController::onButtonCrop},
      {&mainView_->bText(), &MainController::onButtonText},
      {&mainView_->bPreset(), &MainController::onButtonPreset},
      {&mainView_->bFinetune(), &MainController::onButtonFinetune},
  };
  for (const auto& [button, action] : wiring) {
    (*button)->addTarget(this, action, ControlEvent::TouchUpInside);
  }
}

// While this is null a render request has no effect, another reason why loadView builds the menus
// first.
VerbaluxPreset* MainController::currentPreset() const {
  return presetsMenu_ ? presetsMenu_->currentVerbaluxPreset() : nullptr;
}

// The x of 160 is the middle of the 320-point width. The photo rests at y = 240, the middle of
// 480; the crop menu lifts it 60 points to 180, the preset and fine-tune menus 90 points to 150.
void MainController::animateFotoCenter(float y) {
  Animation::animate(kMoveSeconds, [this, y] { fotoView_->setCenter({160, y}); });
}

void MainController::presentNavigationScreen(std::shared_ptr<ViewController> screen,
                                             const std::string& title, bool cancelButton) {
  screen->setTitle(title);
  screen->navigationItem().setTitle(title);
  // Only the label differs: Cancel and Done both just dismiss the screen.
  auto item = std::make_shared<BarButtonItem>(
      cancelButton ? BarButtonSystemItem::Cancel : BarButtonSystemItem::Done,
      [this](BarButtonItem*) { dismissModalViewControllerAnimatedYes(); });
  screen->navigationItem().setRightBarButtonItem(item);
  // The pointer is moved away here, so the title and the button must be set before this line.
  auto nav = std::make_shared<NavigationController>(std::move(screen));
  nav->navigationBar()->setBarStyle(BarStyle::Black);
  presentModalViewController(nav, true);
}

void MainController::dismissModalViewControllerAnimatedYes() {
  dismissModalViewControllerAnimated(true);
}

}  // namespace vx
