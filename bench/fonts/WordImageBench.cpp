// Word stamp images on the largest budget (box 1120 x 560), as the render pipeline makes them
// when words or fonts change: one image per word, each in its own font.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Classes/FontPicker/FontPickerController.h"
#include "Classes/VerbaluxAppDelegate.h"
#include "JTCore/JTImage.h"
#include "Platform/Foundation/Device.h"

namespace {

using vx::FontPickerController;
using vx::VerbaluxAppDelegate;

const char* const kWords[] = {"I",     "LOVE", "YOU",      "Happy", "Halloween",
                              "MARRY", "ME!",  "Thousand", "Words", "we're"};

void largestBudget() { setenv(vx::kDeviceModelEnvironmentVariable, "i386", 1); }

// One word after another, cycling through the words and the 25 fonts.
void BM_CreateImageWithWord(benchmark::State& state) {
  largestBudget();
  const auto& ids = FontPickerController::availableFontIds();
  size_t i = 0;
  int64_t pixels = 0;
  for (auto _ : state) {
    std::string font = FontPickerController::fontIdToSystemFontName(ids[i % ids.size()]);
    JTImage* img = VerbaluxAppDelegate::createImageWithWord(kWords[i % 10], font);
    pixels += int64_t(img->w) * img->h;
    JTImageRelease(img);
    ++i;
  }
  state.counters["MP/s"] = benchmark::Counter(double(pixels) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CreateImageWithWord)->Unit(benchmark::kMillisecond);

// The same word in one font: the cost without the first use of each face.
void BM_CreateImageWithWordOneFont(benchmark::State& state) {
  largestBudget();
  for (auto _ : state) {
    JTImage* img = VerbaluxAppDelegate::createImageWithWord("Halloween", "Anton");
    benchmark::DoNotOptimize(img->d);
    JTImageRelease(img);
  }
}
BENCHMARK(BM_CreateImageWithWordOneFont)->Unit(benchmark::kMillisecond);

// The first, measuring render alone (400 x 100 at 32 points).
void BM_FirstRender(benchmark::State& state) {
  for (auto _ : state) {
    JTImage* img = JTImageFileCreateWordImage("Halloween", "Anton", 32, 400, 100, 40, 30);
    benchmark::DoNotOptimize(img->d);
    JTImageRelease(img);
  }
}
BENCHMARK(BM_FirstRender)->Unit(benchmark::kMicrosecond);

}  // namespace
