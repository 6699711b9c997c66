// The picker's costs: making one thumbnail of a 2560 x 1600 photo (background queue), reading it
// back from the shared thumbnail cache, and one scroll step of a 3000-picture grid on the main
// thread (tiles moved and thumbnails requested, none decoded there).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Platform/Foundation/WorkQueue.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/PictureGridView.h"
#include "Platform/UI/ThumbnailCache.h"

namespace {

namespace fs = std::filesystem;

const std::string kPhoto = std::string(VX_PHOTOS_DIR) + "/by-the-water.jpg";

vx::Application& app() {
  static int argc = 1;
  static char name[] = "picker_bench";
  static char* argv[] = {name, nullptr};
  static auto* a = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new vx::Application(argc, argv);
  }();
  return *a;
}

fs::path scratch() {
  fs::path dir = fs::temp_directory_path() / "verbalux-picker-bench";
  fs::create_directories(dir / "thumbnails");
  return dir;
}

void BM_MakeThumbnail(benchmark::State& state) {
  app();
  for (auto _ : state) {
    vx::ThumbnailCache cache("");  // no shared cache, no memory hit: a full decode each time
    benchmark::DoNotOptimize(cache.make(kPhoto, 150));
  }
}
BENCHMARK(BM_MakeThumbnail)->Unit(benchmark::kMillisecond);

void BM_ThumbnailFromSharedCache(benchmark::State& state) {
  app();
  std::string dir = (scratch() / "thumbnails").string();
  vx::ThumbnailCache(dir).make(kPhoto, 150);
  for (auto _ : state) {
    vx::ThumbnailCache cache(dir);
    benchmark::DoNotOptimize(cache.make(kPhoto, 150));
  }
}
BENCHMARK(BM_ThumbnailFromSharedCache)->Unit(benchmark::kMillisecond);

void BM_GridScrollStepOnMainThread(benchmark::State& state) {
  app();
  vx::ThumbnailCache cache("");
  auto grid = std::make_shared<vx::PictureGridView>(vx::Rect{0, 0, 320, 436}, cache);
  grid->setEntries(
      std::vector<vx::GridEntry>(3000, vx::GridEntry{vx::GridEntry::Kind::Picture, kPhoto, ""}));
  float y = 0;
  const float step = 3 * (vx::PictureGridView::kSide + vx::PictureGridView::kGap);
  for (auto _ : state) {
    y += step;
    if (y > 3000 / 4 * step / 3) y = 0;
    grid->setContentOffset({0, y});
  }
  vx::runMainLoopUntil([] { return false; }, 0.2);  // let the cancelled requests drain
}
BENCHMARK(BM_GridScrollStepOnMainThread)->Unit(benchmark::kMicrosecond);

}  // namespace
