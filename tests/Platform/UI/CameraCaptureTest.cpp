/*
 * Runs the image picker's camera source against a fake camera that the tests feed by hand. The
 * fixture installs a backend that says whether a camera exists and creates the fake. A test then
 * opens the picker, pushes frames through the shared state and reads the outcome from the recorder
 * acting as the picker's delegate. The backend has to be installed before the picker is opened.
 */
#include <gtest/gtest.h>

#include "Platform/UI/AlertView.h"
#include "Platform/UI/CameraCaptureController.h"
#include "Platform/UI/CameraFrameSource.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/PickRecorder.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

// A camera that shows what the test hands it and takes the last frame as its photo.
struct FakeCamera : CameraFrameSource {
  // Kept outside the camera because the code under test owns the camera. The test can set starts
  // beforehand and still read running after the camera is gone.
  struct State {
    bool starts = true, running = false;
    std::function<void(ImageRef)> onFrame;
  };
  explicit FakeCamera(std::shared_ptr<State> s) : state(std::move(s)) {}
  bool start(std::function<void(ImageRef)> onFrame, std::string* error) override {
    if (!state->starts) {
      *error = "The camera is in use by another program.";
      return false;
    }
    state->running = true;
    // Wraps the callback to remember the newest frame for capture(). It holds this, so a test may
    // push frames only while the camera exists.
    state->onFrame = [this, onFrame](ImageRef f) {
      last = f;
      onFrame(f);
    };
    return true;
  }
  void stop() override { state->running = false; }
  // Answers before returning, with an empty error text. Without an earlier frame the photo is a
  // null image.
  void capture(std::function<void(ImageRef, const std::string&)> done) override { done(last, ""); }
  std::shared_ptr<State> state;
  ImageRef last;
};

class CameraCaptureTest : public ::testing::Test {
 protected:
  void useCamera(bool present) {
    // The second function captures the fixture, so the backend must not outlive it. TearDown()
    // replaces it with an empty one.
    setCameraBackend(
        {[present] { return present; }, [this] { return std::make_unique<FakeCamera>(camera); }});
  }
  void TearDown() override { setCameraBackend({}); }
  std::shared_ptr<ImagePickerController> openPicker() {
    auto picker = std::make_shared<ImagePickerController>();
    picker->setDelegate(&picks);
    picker->setSourceType(ImagePickerSourceType::Camera);
    ui.rootController().presentModalViewController(picker, false);
    // Lets queued work run, so that the camera has been started, or has failed to, before the test
    // goes on.
    ui.runUntilIdle();
    return picker;
  }

  test::UIHarness ui;
  std::shared_ptr<FakeCamera::State> camera = std::make_shared<FakeCamera::State>();
  test::PickRecorder picks;
};

TEST_F(CameraCaptureTest, WithoutACameraThePickerStaysOnItsDefaultSource) {
  useCamera(false);
  EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
  auto picker = openPicker();
  // Asking for the camera when there is none leaves the source type as it was.
  EXPECT_EQ(picker->sourceType(), ImagePickerSourceType::PhotoLibrary);
  EXPECT_EQ(picker->viewControllers().size(), 1u);
}

TEST_F(CameraCaptureTest, TheShutterHandsTheLivePictureOverAsThePickedPhoto) {
  useCamera(true);
  auto picker = openPicker();
  auto* screen = dynamic_cast<CameraCaptureController*>(picker->topViewController());
  ASSERT_TRUE(screen);
  ASSERT_TRUE(camera->running);
  // Plays the part of the camera delivering a frame. It reaches the viewfinder and is also what
  // the shutter will hand over.
  camera->onFrame(Image::createFilled(640, 480, 0xFF336699u));
  EXPECT_EQ(screen->viewfinder()->image()->pixelWidth(), 640);

  ui.tapView(*screen->shutterButton());
  ASSERT_EQ(picks.picked.size(), 1u);
  EXPECT_EQ(picks.picked[0].originalImage->pixel(1, 1), 0xFF336699u);
  // A photo from the camera comes as an image only, with no file path.
  EXPECT_TRUE(picks.picked[0].path.empty());

  ui.tapView(*picker->navigationBar()->rightButton());  // Cancel
  EXPECT_EQ(picks.cancelled, 1);
  // Cancel is reported to the delegate, and the test then dismisses the picker itself. Once that
  // is done the camera must have been stopped.
  ui.rootController().dismissModalViewControllerAnimated(false);
  ui.runUntilIdle();
  EXPECT_FALSE(camera->running);
}

TEST_F(CameraCaptureTest, ACameraThatCannotStartIsExplainedAndThePickerCancels) {
  useCamera(true);
  // Has to be set before the picker opens, because start() reads it then.
  camera->starts = false;
  openPicker();
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
  EXPECT_EQ(AlertView::visibleAlerts()[0]->message(), "The camera is in use by another program.");
  EXPECT_EQ(picks.cancelled, 1);
  // The list of visible alerts is static, so the alert is closed here to keep it out of the next
  // test.
  AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, false);
}

}  // namespace
}  // namespace vx
