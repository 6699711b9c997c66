// The main screen at the largest pixel budget (the desktop's device class), on the headless
// harness at scale 2, timed with the wall clock:
//   SliderReleaseToPreview  a fine-tune slider released until the new preview is painted
//   PickedPhotoToPreview    a 12-megapixel photo picked until its preview is painted
//   StartupToFirstPicture   the screen built (window, controller, menus) until the first
//                           picture is painted, with "org.jpg" from an earlier session
// Each also reports main_busy_ms: the longest single pass of the main loop (queued work,
// events, layout and painting) while the render ran, the time the interface could not react.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/Finetune/FinetuneMenu.h"
#include "Classes/Main/MainController.h"
#include "Extensions/UIImage+JtExtensions.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/UITestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

const std::string& home() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/vx-mainscreen-bench-XXXXXX";
    std::string d = mkdtemp(pattern);
    setenv("VERBALUX_HOME", d.c_str(), 1);
    unsetenv("VERBALUX_DEVICE_MODEL");
    vx::UserDefaults::standard().reopen(vx::paths::settingsFile());
    return d;
  }();
  static const struct Remove {
    ~Remove() { fs::remove_all(dir); }
  } remove;
  return dir;
}

// A picked photo of 4000 x 3000 pixels, made once from a sample photo.
vx::ImageRef twelveMegapixelPhoto() {
  static const vx::ImageRef photo = [] {
    vx::ImageLoadResult kite = vx::loadImageFile(std::string(VX_PHOTOS_DIR) + "/kite.jpg");
    return imageWithSize(*kite.image, {4000, 3000}, {0, 0, 2560, 1600});
  }();
  return photo;
}

// The main screen on a window of its own.
struct Screen {
  std::shared_ptr<vx::MainController> controller = std::make_shared<vx::MainController>();
  std::unique_ptr<vx::test::UIHarness> ui;
  Screen() {
    home();
    ui = std::make_unique<vx::test::UIHarness>(controller, 2);
    for (vx::AlertView* a : vx::AlertView::visibleAlerts())
      a->dismissWithClickedButtonIndex(0, false);
  }
  ~Screen() { waitForPicture(); }
  // Runs the main loop pass by pass until the render is over and painted; returns the longest
  // pass in milliseconds.
  double waitForPicture() {
    double longest = 0;
    while (controller->isRendering()) {
      const auto pass = Clock::now();
      ui->runUntilIdle();
      longest = std::max(longest, msSince(pass));
    }
    const auto pass = Clock::now();
    ui->runUntilIdle();
    return std::max(longest, msSince(pass));
  }
};

void report(benchmark::State& state, double totalMs, double busyMs) {
  state.counters["ms"] = benchmark::Counter(totalMs / state.iterations());
  state.counters["main_busy_ms"] = busyMs;
}

void SliderReleaseToPreview(benchmark::State& state) {
  Screen screen;
  screen.waitForPicture();
  vx::FinetuneMenu& menu = *screen.controller->finetuneMenu();
  double total = 0, busy = 0;
  int i = 0;
  for (auto _ : state) {
    menu.sEdge()->setValue(++i % 2 ? 1200 : 1000);
    const auto start = Clock::now();
    menu.sEdge()->sendActionsForControlEvents(vx::ControlEvent::TouchUpInside);
    busy = std::max(busy, screen.waitForPicture());
    const double ms = msSince(start);
    total += ms;
    state.SetIterationTime(ms / 1000);
  }
  report(state, total, busy);
}
BENCHMARK(SliderReleaseToPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void PickedPhotoToPreview(benchmark::State& state) {
  Screen screen;
  screen.waitForPicture();
  const vx::ImageRef photo = twelveMegapixelPhoto();
  double total = 0, busy = 0;
  for (auto _ : state) {
    // A fresh object each time: the same one again would only re-render.
    vx::ImageRef picked = imageWithCropRect(*photo, {0, 0, 4000, 3000});
    const auto start = Clock::now();
    screen.controller->takePhoto(picked);
    busy = std::max(busy, screen.waitForPicture());
    const double ms = msSince(start);
    total += ms;
    state.SetIterationTime(ms / 1000);
  }
  report(state, total, busy);
}
BENCHMARK(PickedPhotoToPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void StartupToFirstPicture(benchmark::State& state) {
  {
    // An earlier session left a 12-megapixel photo behind.
    Screen earlier;
    earlier.waitForPicture();
    earlier.controller->takePhoto(twelveMegapixelPhoto());
    earlier.waitForPicture();
    earlier.controller->applicationWillTerminate();
  }
  double total = 0, busy = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    Screen screen;
    busy = std::max(busy, screen.waitForPicture());
    const double ms = msSince(start);
    total += ms;
    state.SetIterationTime(ms / 1000);
  }
  report(state, total, busy);
}
BENCHMARK(StartupToFirstPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
