// A new preview in the photo view. The copies of its pyramid are made on the background queue;
// the main thread only swaps images and lays out, so a render's end never stalls an animation
// (16 ms is one frame). Previews: 1296 x 968 (the desktop's budget) and 2592 x 1936.
#include <benchmark/benchmark.h>

#include "Classes/FotoView/FotoView.h"
#include "Extensions/UIImage+JtExtensions.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/UI/Screen.h"

namespace {

vx::ImageRef preview(int w, int h) {
  // A gradient, so the scaling has real work to do.
  std::vector<std::uint32_t> px(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[std::size_t(y) * w + x] =
          0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF);
  return vx::Image::createWithPixels(w, h, vx::PixelFormat::XRGB32, px.data(), w * 4);
}

// The background work: every copy of the pyramid for the main screen's fit, each from the last.
void BM_PyramidCopies(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  vx::ImageRef image = preview(w, h);
  const float fit = 288.0f / (w / 2.0f);
  for (auto _ : state) {
    vx::ImageRef last = image;
    for (float l = 0.75f; l > fit + 0.1f; l *= 0.75f) {
      last = imageScaledWithAmount(*last, 0.75f);
      benchmark::DoNotOptimize(last.get());
    }
  }
}
BENCHMARK(BM_PyramidCopies)->Args({1296, 968})->Args({2592, 1936})->Unit(benchmark::kMillisecond);

// The main thread's share: setResImage, from the hand-over to the call's return.
void BM_SetResImageOnTheMainThread(benchmark::State& state) {
  vx::Screen::setScale(2);
  auto foto = std::make_shared<vx::FotoView>(vx::Rect{0, 0, 320, 480});
  foto->setContentEdgeInsets({72, 16, 72, 16});
  const int w = int(state.range(0)), h = int(state.range(1));
  vx::ImageRef images[2] = {preview(w, h), preview(w, h)};
  int i = 0;
  for (auto _ : state) {
    foto->setResImage(images[i++ & 1]);
    state.PauseTiming();
    vx::runMainLoopUntil([&] { return !foto->isBuildingPyramid(); });
    state.ResumeTiming();
  }
}
// The waits for the copies are not timed, so the run is held to a fixed number of previews.
BENCHMARK(BM_SetResImageOnTheMainThread)
    ->Iterations(200)
    ->Args({1296, 968})
    ->Args({2592, 1936})
    ->Unit(benchmark::kMillisecond);

}  // namespace
