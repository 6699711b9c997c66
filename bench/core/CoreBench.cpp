// Image core throughput on photo-sized XRGB32 buffers (the preview and the full-size picture of
// the largest pixel budget). Every benchmark reports megapixels per second of the image it works
// on; the memcpy benchmark gives the memory speed of the same buffer for comparison.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "JTCore/JTImage.h"
#include "JTCore/JTImageAdjust.h"
#include "JTCore/JTImageBlur.h"
#include "JTCore/JTImageKernels.h"
#include "JTCore/JTImageOp.h"

namespace {

// Smooth ramps with some texture, so that no operator sees a trivially uniform image.
JTImage* makePhoto(int w, int h) {
  // The caller owns the returned image and must release it with JTImageRelease.
  JTImage* img = JTImageCreate(w, h, JTImageTypeXRGB32);
  // A fixed seed gives the same picture on each run, so timings of different runs work on equal
  // data.
  uint32_t seed = 12345;
  for (int y = 0; y < h; y++) {
    uint32_t* row = JTImageRow32(img, y);
    for (int x = 0; x < w; x++) {
      // The unsigned product wraps at 32 bits by design. Taking the top four bits gives noise from
      // 0 to 15.
      seed = seed * 1664525u + 1013904223u;
      const uint32_t noise = seed >> 28;
      // The ramp ends at 254, so noise can carry it past 255 and the mask wraps it: with w = 1296,
      // x = 1295 gives 254, plus 15 is 269, stored as 13. Bright edges therefore hold scattered
      // dark pixels.
      const uint32_t r = (x * 255 / w + noise) & 0xFF, g = (y * 255 / h + noise) & 0xFF;
      // Blue peaks at 126 + 45 = 171, so here the mask changes nothing.
      const uint32_t b = ((x + y) * 127 / (w + h) + noise * 3) & 0xFF;
      row[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  return img;
}

// Pass the pixels of one iteration, not of the whole run: the counter flag multiplies by the
// iteration count and divides by the measured time. For 1296 x 968 that is 1.254528 megapixels, so
// 100 iterations in one second show as about 125 MP/s.
void setMegapixels(benchmark::State& state, double pixels) {
  state.counters["MP/s"] =
      benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

int argW(const benchmark::State& s) { return static_cast<int>(s.range(0)); }
int argH(const benchmark::State& s) { return static_cast<int>(s.range(1)); }

// The second size doubles both sides and so has four times the pixels. An operator whose cost
// grows in step with the area shows about the same MP/s at both.
void sizes(benchmark::internal::Benchmark* b) {
  b->Args({1296, 968})->Args({2592, 1936})->Unit(benchmark::kMillisecond);
}

// Amount in tenths as the third argument.
void BM_BlurXRGB32(benchmark::State& state) {
  const int w = argW(state), h = argH(state);
  // Benchmark arguments are integers, hence the tenths: 15 becomes 1.5, 600 becomes 60 and 4800
  // becomes 480.
  const float amount = static_cast<float>(state.range(2)) / 10.0f;
  JTImage* img = makePhoto(w, h);
  for (auto _ : state) {
    // The image is not refilled between iterations, so each call after the first works on what the
    // previous one left.
    JTImageBlurXRGB32(img, amount, 0, 0, w, h);
    benchmark::DoNotOptimize(img->d);
  }
  setMegapixels(state, double(w) * h);
  JTImageRelease(img);
}
// Two separate products keep each width with its own height, giving 2 x 3 = 6 runs. A single
// product over both sizes would also pair 1296 with 1936.
BENCHMARK(BM_BlurXRGB32)
    ->ArgsProduct({{1296}, {968}, {15, 600, 4800}})
    ->ArgsProduct({{2592}, {1936}, {15, 600, 4800}})
    ->ArgNames({"w", "h", "amount_x10"})
    ->Unit(benchmark::kMillisecond);

void BM_BlurValue32(benchmark::State& state) {
  const int w = argW(state), h = argH(state);
  JTImage* photo = makePhoto(w, h);
  JTImage* img = JTImageCreateValue32(photo);
  for (auto _ : state) {
    JTImageBlurValue32(img, 1.5f, 0, 0, w, h);
    benchmark::DoNotOptimize(img->d);
  }
  setMegapixels(state, double(w) * h);
  JTImageRelease(img);
  JTImageRelease(photo);
}
BENCHMARK(BM_BlurValue32)->Apply(sizes);

// Shrinks to 0.9 of the width and height; megapixels of the destination.
void stretch(benchmark::State& state, uint32_t type) {
  const int w = argW(state), h = argH(state);
  // Integer division rounds down: 1296 x 968 becomes 1166 x 871. The rate is computed from these
  // rounded sides.
  const int W = w * 9 / 10, H = h * 9 / 10;
  JTImage* photo = makePhoto(w, h);
  // For XRGB32 src is just another name for photo; only the Value8 case makes a second image,
  // filled from the low byte (blue) of each pixel.
  JTImage* src = photo;
  if (type == JTImageTypeValue8) {
    src = JTImageCreate(w, h, JTImageTypeValue8);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) JTImageRow8(src, y)[x] = JTImageRow32(photo, y)[x] & 0xFF;
  }
  JTImage* dst = JTImageCreate(W, H, type);
  for (auto _ : state) {
    JTImageCopyPixelsStretchedToFit(dst, src);
    benchmark::DoNotOptimize(dst->d);
  }
  setMegapixels(state, double(W) * H);
  // Without this test the XRGB32 case would release the same image twice.
  if (src != photo) JTImageRelease(src);
  JTImageRelease(photo);
  JTImageRelease(dst);
}
void BM_StretchedToFitXRGB32(benchmark::State& state) { stretch(state, JTImageTypeXRGB32); }
void BM_StretchedToFitValue8(benchmark::State& state) { stretch(state, JTImageTypeValue8); }
BENCHMARK(BM_StretchedToFitXRGB32)->Apply(sizes);
BENCHMARK(BM_StretchedToFitValue8)->Apply(sizes);

// Megapixels of the source.
void BM_Create2x2To1x1(benchmark::State& state) {
  const int w = argW(state), h = argH(state);
  JTImage* photo = makePhoto(w, h);
  for (auto _ : state) {
    // Each call returns a new image, so allocating and releasing it are part of the measured time.
    JTImage* half = JTImageCreate2x2To1x1(photo);
    benchmark::DoNotOptimize(half->d);
    JTImageRelease(half);
  }
  setMegapixels(state, double(w) * h);
  JTImageRelease(photo);
}
BENCHMARK(BM_Create2x2To1x1)->Apply(sizes);

void BM_AdjustRect(benchmark::State& state) {
  const int w = argW(state), h = argH(state);
  JTImage* src = makePhoto(w, h);
  JTImage* dst = JTImageCreate(w, h, JTImageTypeXRGB32);
  const JTImageAdj adj{0.1f, 1.4f, 1.3f, 0x102030, 0xF0E0D0};
  for (auto _ : state) {
    // Writing to a separate image leaves src unchanged, so each iteration adjusts the same input.
    JTImageAdjustRect(dst, src, &adj, 0, 0, w, h);
    benchmark::DoNotOptimize(dst->d);
  }
  setMegapixels(state, double(w) * h);
  JTImageRelease(src);
  JTImageRelease(dst);
}
BENCHMARK(BM_AdjustRect)->Apply(sizes);

// One 60 x 20 stamp per iteration, walking over the picture; megapixels of stamp area.
void BM_DrawValue8WithRgb(benchmark::State& state) {
  const int w = argW(state), h = argH(state), sw = 60, sh = 20;
  JTImage* photo = makePhoto(w, h);
  JTImage* stamp = JTImageCreate(sw, sh, JTImageTypeValue8);
  for (int y = 0; y < sh; y++)
    for (int x = 0; x < sw; x++)
      JTImageRow8(stamp, y)[x] = static_cast<uint8_t>((x * 37 + y * 11) & 0xFF);
  // The position is advanced after each draw and checked before the next, so the stamp stays
  // wholly inside the picture. At 1296 x 968, px runs 0, 97, ... 1164 (13 places); 1261 + 60 would
  // pass the edge, so px returns to 0 and py moves down 31. After py = 930 the walk starts again
  // at the top.
  int px = 0, py = 0;
  for (auto _ : state) {
    JTImageDrawValue8WithRgb(photo, px, py, stamp, 0xC08040, 0, 0, sw, sh);
    px += 97;
    if (px + sw > w) px = 0, py = py + 31 + sh > h ? 0 : py + 31;
  }
  benchmark::DoNotOptimize(photo->d);
  setMegapixels(state, double(sw) * sh);
  // Adds a rate of stamps per second beside the megapixels.
  state.SetItemsProcessed(state.iterations());
  JTImageRelease(stamp);
  JTImageRelease(photo);
}
BENCHMARK(BM_DrawValue8WithRgb)->Args({1296, 968})->Args({2592, 1936});

// The edge operators change their input, so every iteration starts from the same luminance.
template <void (*Op)(JTImage*)>
void value32Op(benchmark::State& state) {
  const int w = argW(state), h = argH(state);
  JTImage* photo = makePhoto(w, h);
  JTImage* lum = JTImageCreateValue32(photo);
  JTImageBlurValue32(lum, 1.5f, 0, 0, w, h);
  JTImage* work = JTImageCreate(w, h, JTImageTypeValue32);
  // The pixels are copied as one block of four bytes each, so this relies on both images having
  // the same layout with no gaps between rows.
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  for (auto _ : state) {
    // Restoring the input must stay outside the timing, or the copy would be charged to the
    // operator.
    state.PauseTiming();
    std::memcpy(work->d, lum->d, bytes);
    state.ResumeTiming();
    Op(work);
    benchmark::DoNotOptimize(work->d);
  }
  setMegapixels(state, double(w) * h);
  JTImageRelease(work);
  JTImageRelease(lum);
  JTImageRelease(photo);
}
// value32Op takes a function with the image as its sole parameter, so this wrapper fixes the
// second argument at 6.
void filterWithSix(JTImage* img) { JTImageOpFilterBiggestNeighbours(img, 6); }
void BM_OpGammaCenterBulgeValue32(benchmark::State& s) {
  value32Op<JTImageOpGammaCenterBulgeValue32>(s);
}
void BM_OpGradientsValue32(benchmark::State& s) { value32Op<JTImageOpGradientsValue32>(s); }
void BM_OpFilterBiggestNeighbours6(benchmark::State& s) { value32Op<filterWithSix>(s); }
BENCHMARK(BM_OpGammaCenterBulgeValue32)->Apply(sizes);
BENCHMARK(BM_OpGradientsValue32)->Apply(sizes);
BENCHMARK(BM_OpFilterBiggestNeighbours6)->Apply(sizes);

// Memory speed: one copy of an XRGB32 buffer of the same size.
void BM_MemcpyXRGB32(benchmark::State& state) {
  const int w = argW(state), h = argH(state);
  JTImage* src = makePhoto(w, h);
  JTImage* dst = JTImageCreate(w, h, JTImageTypeXRGB32);
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  for (auto _ : state) {
    std::memcpy(dst->d, src->d, bytes);
    benchmark::DoNotOptimize(dst->d);
    // Makes the compiler treat the written buffer as read, so the copy cannot be dropped as having
    // no effect.
    benchmark::ClobberMemory();
  }
  setMegapixels(state, double(w) * h);
  // Each byte copied counts once, not once for the read and once for the write: 5,018,112 bytes
  // per iteration at 1296 x 968.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  JTImageRelease(src);
  JTImageRelease(dst);
}
BENCHMARK(BM_MemcpyXRGB32)->Apply(sizes);

// The same operations with each kernel set made active in turn (0 plain, 1 SSE2, 2 AVX2), at
// preview size; the set is the first argument, the operation the second. Megapixels of the
// image each operation writes.
enum KernelOp { kStretchUp, kStretchValue8, kAdjust, kBlur, kEdgeChain, kStamp, kNumOps };

void BM_KernelSet(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0));
  const KernelOp op = static_cast<KernelOp>(state.range(1));
  // Checked before anything is switched or allocated, so this early return has nothing to undo.
  if (!JTImageKernelsOfSet(set)) {
    state.SkipWithError("kernel set not available");
    return;
  }
  // The previous set is kept and made active again at the end; otherwise benchmarks that run later
  // would be measured with this one.
  const int before = JTImageKernelsUseSetForTesting(set);
  const int w = 1296, h = 968;
  JTImage* photo = makePhoto(w, h);
  // Indexed by KernelOp, so the labels must keep the order of the enum. A new operation needs a
  // label here, a branch below and an entry in the registration; without a branch it would fall
  // into the stamp case.
  const char* names[kNumOps] = {"stretch x2", "stretch Value8", "adjust",
                                "blur",       "edge chain",     "stamp"};
  state.SetLabel(std::string(JTImageKernelsOfSet(set)->name) + " " + names[op]);
  double pixels = double(w) * h;
  if (op == kStretchUp) {
    JTImage* big = JTImageCreate(2 * w, 2 * h, JTImageTypeXRGB32);
    for (auto _ : state) JTImageCopyPixelsStretchedToFit(big, photo);
    // The destination has twice the width and height, so it holds four times the photo's pixels.
    pixels *= 4;
    JTImageRelease(big);
  } else if (op == kStretchValue8) {
    // Word stamps shrink a little from one size to the next.
    JTImage* src = JTImageCreate(w, h, JTImageTypeValue8);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) JTImageRow8(src, y)[x] = JTImageRow32(photo, y)[x] & 0xFF;
    // Rounds down to 1231 x 919, which is why the pixel count is then taken from dst itself.
    JTImage* dst = JTImageCreate(w * 19 / 20, h * 19 / 20, JTImageTypeValue8);
    for (auto _ : state) JTImageCopyPixelsStretchedToFit(dst, src);
    pixels = double(dst->w) * dst->h;
    JTImageRelease(dst);
    JTImageRelease(src);
  } else if (op == kAdjust) {
    const JTImageAdj adj{0.1f, 1.4f, 1.3f, 0x102030, 0xF0E0D0};
    // Source and destination are the same image, so each iteration adjusts the result of the one
    // before, unlike BM_AdjustRect.
    for (auto _ : state) JTImageAdjust(photo, photo, &adj);
  } else if (op == kBlur) {
    for (auto _ : state) JTImageBlurXRGB32(photo, 60.0f, 0, 0, w, h);
  } else if (op == kEdgeChain) {
    for (auto _ : state) {
      // The steps below change the luminance in place, so a fresh one is made each time. Its
      // creation is timed as part of the chain, and the pixels count once although several passes
      // run over them.
      JTImage* lum = JTImageCreateValue32(photo);
      JTImageOpGammaCenterBulgeValue32(lum);
      JTImageBlurValue32(lum, 1.5f, 0, 0, w, h);
      JTImageOpGradientsValue32(lum);
      JTImageOpFilterBiggestNeighbours(lum, 6);
      benchmark::DoNotOptimize(lum->d);
      JTImageRelease(lum);
    }
  } else {
    // At 100, 100 this 400 x 120 stamp reaches to 500, 220, well inside the photo. Only its 48,000
    // pixels count as work.
    JTImage* stamp = JTImageCreate(400, 120, JTImageTypeValue8);
    for (int y = 0; y < stamp->h; y++)
      for (int x = 0; x < stamp->w; x++)
        JTImageRow8(stamp, y)[x] = static_cast<uint8_t>((x * 37 + y * 11) & 0xFF);
    for (auto _ : state)
      JTImageDrawValue8WithRgb(photo, 100, 100, stamp, 0xC08040, 0, 0, stamp->w, stamp->h);
    pixels = double(stamp->w) * stamp->h;
    JTImageRelease(stamp);
  }
  benchmark::DoNotOptimize(photo->d);
  setMegapixels(state, pixels);
  JTImageRelease(photo);
  JTImageKernelsUseSetForTesting(before);
}
BENCHMARK(BM_KernelSet)
    ->ArgsProduct({{0, 1, 2}, {kStretchUp, kStretchValue8, kAdjust, kBlur, kEdgeChain, kStamp}})
    ->ArgNames({"set", "op"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
