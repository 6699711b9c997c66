// Style editing speed.
//   BM_PresetTap         the tap on another preset button until the main screen is told
//                        (selection, settings written, preset read), through the harness
//   BM_PresetRender      the render that follows at the largest pixel budget: new word stamps,
//                        placement and preview, for 3 words in 1 font and 10 words in 5 fonts,
//                        with the word images' share as a counter
//   BM_ColorPickerStep   one step of a colour picker slider drag: the colour, the six tracks
//                        repainted, and the picker's frame drawn (60 frames a second is 16.7 ms)
// The tap's goal is the sum of the first two: under 200 ms for 3 words in 1 font.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/ColorPicker/ColorPicker.h"
#include "Classes/FontPicker/FontPickerController.h"
#include "Classes/Main/RenderPipeline.h"
#include "Classes/Presets/PresetMenu.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Classes/VerbaluxAppDelegate.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/UITestSupport.h"

using namespace vx;

namespace {

// A scratch home for the settings, made before anything reads them.
const std::string& home() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/vx-style-bench-XXXXXX";
    std::string d = mkdtemp(pattern);
    setenv("VERBALUX_HOME", d.c_str(), 1);
    return d;
  }();
  static const struct Remove {
    ~Remove() { std::filesystem::remove_all(dir); }
  } remove;
  return dir;
}

struct CountingDelegate : PresetMenuDelegate {
  int selections = 0;
  void presetMenuDidSelectPresetData(const std::shared_ptr<vx::PresetData>&) override {
    selections++;
  }
  void presetMenuDidChangePresetData(const std::shared_ptr<vx::PresetData>&,
                                     const std::optional<std::string>&) override {}
};

void BM_PresetTap(benchmark::State& state) {
  home();
  vx::test::UIHarness ui(2);
  auto menu = std::make_shared<PresetMenu>();
  CountingDelegate delegate;
  menu->setDelegate(&delegate);
  menu->show();
  ui.advance(0.5);
  ui.runUntilIdle();
  int slot = menu->currentIndex();  // the last run's selection is restored
  for (auto _ : state) {
    slot = (slot + 1) % 8;
    ui.tapView(*menu->presetButtons()[slot]);
  }
  if (delegate.selections != static_cast<int>(state.iterations()))
    state.SkipWithError("a tap did not select");
}
BENCHMARK(BM_PresetTap)->Unit(benchmark::kMillisecond);

void BM_PresetRender(benchmark::State& state) {
  home();
  vx::ensureFontSupport();
  const int words = static_cast<int>(state.range(0)), fonts = static_cast<int>(state.range(1));
  const char* kWords[] = {"YOUR", "WORDS", "IMAGE", "LIGHT", "SHADOW",
                          "CITY", "RIVER", "NIGHT", "STONE", "CLOUD"};
  std::vector<std::string> wordSet(kWords, kWords + words);
  std::vector<int> fontIds;
  for (int i = 0; i < fonts; i++)
    fontIds.push_back(vx::FontPickerController::availableFontIds()[i]);
  // Two presets to alternate between, as taps on two buttons do.
  std::unique_ptr<vx::VerbaluxPreset> presets[2] = {vx::VerbaluxPreset::presetWithIndex(0),
                                                    vx::VerbaluxPreset::presetWithIndex(2)};
  for (auto& p : presets) p->setFontIds(fontIds);

  vx::RenderPipeline::Sources sources;
  const int32_t budget = vx::VerbaluxAppDelegate::wordImageApproxNumPxForMachine("i386");
  sources.pixelBudget = [budget] { return budget; };
  sources.wordSet = [&] { return wordSet; };
  sources.resetWordSetToDefault = [] {};
  vx::RenderPipeline pipeline(sources);
  JTStamperSetEdgeThreshold(pipeline.stamper(), 1000);
  JTStamperSetGrayDiffTolerance(pipeline.stamper(), 30);
  JTStamperSetEdgeMode(pipeline.stamper(), 1);
  vx::RenderPipeline::Request first;
  first.preset = presets[0].get();
  first.recreateWords = true;
  first.newOriginalImage = vx::loadImageFile(std::string(VX_PHOTOS_DIR) + "/kite.jpg").image;
  if (!first.newOriginalImage) {
    state.SkipWithError("no sample photo");
    return;
  }
  pipeline.runWorker(first);

  double wordImages = 0, stamps = 0, placement = 0, preview = 0;
  int turn = 0;
  for (auto _ : state) {
    vx::RenderPipeline::Request request;
    request.preset = presets[++turn % 2].get();
    request.recreateWords = true;
    pipeline.runWorker(request);
    // What the photo view is handed.
    benchmark::DoNotOptimize(pipeline.previewPlatformImage());
    const auto& t = pipeline.lastTimings();
    wordImages += t.wordImages * 1e3;
    stamps += t.stamps * 1e3;
    placement += t.placement * 1e3;
    preview += t.preview * 1e3;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["words_ms"] = wordImages / n;
  state.counters["stamps_ms"] = stamps / n;
  state.counters["place_ms"] = placement / n;
  state.counters["preview_ms"] = preview / n;
}
BENCHMARK(BM_PresetRender)->Args({3, 1})->Args({10, 5})->Unit(benchmark::kMillisecond);

void BM_ColorPickerStep(benchmark::State& state) {
  home();
  vx::test::UIHarness ui(2);
  auto picker = std::make_shared<ColorPicker>();
  picker->show();
  ui.advance(0.5);
  ui.runUntilIdle();
  JtSlider& hue = *picker->sHue();
  float v = 0;
  for (auto _ : state) {
    v = v >= 1 ? 0 : v + 0.01f;
    hue.setValue(v);  // as a drag step does: the colour follows, the tracks are repainted
    benchmark::DoNotOptimize(ui.renderView(*picker));
  }
}
BENCHMARK(BM_ColorPickerStep)->Unit(benchmark::kMillisecond);

}  // namespace
