/*
 * Runs a camera screen: frames from source_ go into an image view, and a tap on the round button
 * asks the same source for one still. Appearing starts the source, and disappearing or destruction
 * stops it, with running_ recording whether there is anything to stop. While capturing_ is set,
 * further photo requests are dropped. The callbacks given to the source hold a weak pointer to
 * alive_, which expires with the controller, so a late frame or photo is discarded before it
 * touches a member.
 */
#include "Platform/UI/CameraCaptureController.h"

#include "Platform/UI/AlertView.h"
#include "Platform/UI/CameraFrameSource.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/Screen.h"

namespace vx {
namespace {

constexpr float kShutterSide = 66, kShutterBar = 96, kBarHeight = 44;

// A white ring around a white disc that dims while pressed.
class ShutterButton : public Control {
 public:
  using Control::Control;
  void draw(Painter& p, Rect) override {
    Rect b = bounds();
    p.fillEllipse(b, Color::white());
    // Insets of 4 and 7 points leave, on the 66-point button, a 4-point white ring, a 3-point
    // black gap and a 52-point disc.
    p.fillEllipse({b.x + 4, b.y + 4, b.w - 8, b.h - 8}, Color::black());
    float a = isHighlighted() ? 0.5f : (isEnabled() ? 1.0f : 0.3f);
    p.fillEllipse({b.x + 7, b.y + 7, b.w - 14, b.h - 14}, Color::white(1, a));
  }
  void setHighlighted(bool h) override {
    Control::setHighlighted(h);
    setNeedsDisplay();
  }
};

void tellUser(const std::string& message) {
  std::make_shared<AlertView>("", message, nullptr, "Ok")->show();
}

}  // namespace

CameraCaptureController::CameraCaptureController(std::unique_ptr<CameraFrameSource> source)
    : source_(std::move(source)) {
  setTitle("Camera");
}

CameraCaptureController::~CameraCaptureController() {
  *alive_ = false;
  if (source_ && running_) source_->stop();
}

Control* CameraCaptureController::shutterButton() const { return shutter_.get(); }

void CameraCaptureController::loadView() {
  float h = Screen::kHeight - kBarHeight;
  auto root = std::make_shared<View>(Rect{0, 0, Screen::kWidth, h});
  root->setBackgroundColor(Color::black());
  viewfinder_ = std::make_shared<ImageView>(Rect{0, 0, Screen::kWidth, h - kShutterBar});
  viewfinder_->setContentMode(ContentMode::ScaleAspectFit);
  root->addSubview(viewfinder_);
  shutter_ = std::make_shared<ShutterButton>(
      Rect{(Screen::kWidth - kShutterSide) / 2, h - kShutterBar + (kShutterBar - kShutterSide) / 2,
           kShutterSide, kShutterSide});
  shutter_->addAction(ControlEvent::TouchUpInside, [this](Control*, const Event*) { takePhoto(); });
  root->addSubview(shutter_);
  setView(root);
}

void CameraCaptureController::viewDidAppear(bool) { startCamera(); }

void CameraCaptureController::viewWillDisappear(bool) {
  if (source_ && running_) source_->stop();
  running_ = false;
}

void CameraCaptureController::startCamera() {
  if (running_ || !source_) return;
  std::string error;
  std::weak_ptr<bool> alive = alive_;
  running_ = source_->start(
      [this, alive](ImageRef frame) {
        if (!alive.expired()) viewfinder_->setImage(std::move(frame));
      },
      &error);
  if (!running_) {
    tellUser(error.empty() ? "The camera could not be started." : error);
    if (onFailure) onFailure();
  }
}

void CameraCaptureController::takePhoto() {
  if (!running_ || capturing_) return;
  // Set before capture() is called, because a source may answer before capture() returns, as the
  // Qt source does when it hands over its last frame. Set afterwards, the flag would undo the
  // callback's reset and block every later photo.
  capturing_ = true;
  shutter_->setEnabled(false);
  std::weak_ptr<bool> alive = alive_;
  source_->capture([this, alive](ImageRef photo, const std::string& error) {
    if (alive.expired()) return;
    // The button is usable again before the outcome is reported, so the user can retry after a
    // failure.
    capturing_ = false;
    shutter_->setEnabled(true);
    if (!photo) return tellUser(error.empty() ? "The photo could not be taken." : error);
    if (onPhoto) onPhoto(std::move(photo));
  });
}

}  // namespace vx
