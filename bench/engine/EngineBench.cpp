// Engine timings on one core: a real photo cut to three preview sizes and three word stamps
// of up to 1120 x 560, as the render pipeline drives the stamper.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>

#include "JTStamper/JTStamper.h"
#include "support/TestPhoto.h"

namespace {

struct PreviewSize {
  int w, h;
};
// Benchmarks pick an entry by index, so DenseRange(0, 2) in the registrations must follow any
// change in the number of sizes.
constexpr PreviewSize kSizes[] = {{800, 600}, {1024, 768}, {1296, 968}};

// Three words as the word renderer sizes them: the widest 1120 x 560 at most.
struct Words {
  // Owned by this struct and released in its destructor. Pass Words by reference, as makeStamper
  // takes it: a copy would release the same images a second time.
  JTImage* images[3];
  Words() {
    images[0] = vxtest::drawWord("SUN", 100, 8);     // 1118 x 518
    images[1] = vxtest::drawWord("TREE", 70, 8);     // 1068 x 368
    images[2] = vxtest::drawWord("SKYLINE", 40, 8);  // 1098 x 218
  }
  ~Words() { JTImageReleaseArray(images, 3); }
};

// The caller owns the returned cut; the full photo is released here, so it does not stay in memory
// during the timing.
JTImage* photoCut(const char* name, PreviewSize s) {
  JTImage* photo = vxtest::loadPhoto(name);
  JTImage* cut = vxtest::cutCentre(photo, s.w, s.h);
  JTImageRelease(photo);
  return cut;
}

// A stamper ready to compute, with the application's start values.
JTStamper* makeStamper(JTImage* source, const Words& words) {
  // The caller frees the stamper with JTStamperFree. The benchmarks do so before they release the
  // source, and their Words live until the function ends, so both outlast the stamper.
  JTStamper* sr = JTStamperAlloc();
  JTStamperSetEdgeMode(sr, 1);
  JTStamperSetSeed(sr, 12345);
  JTStamperStyle style;
  JTStamperStyleSetToPreset(&style, 2);
  JTStamperSetStyle(sr, style);
  JTStamperSetSourceImage(sr, source);
  JTStamperSetStampImages(sr, words.images, 3);
  return sr;
}

PreviewSize sizeOf(const benchmark::State& state) { return kSizes[state.range(0)]; }

void setLabel(benchmark::State& state) {
  const PreviewSize s = sizeOf(state);
  state.SetLabel(std::to_string(s.w) + "x" + std::to_string(s.h));
}

void BM_SetStampImages(benchmark::State& state) {
  Words words;
  JTStamper* sr = JTStamperAlloc();
  // This stamper has no source image, style or seed set, so the loop times the preparation of the
  // three stamps alone.
  for (auto _ : state) JTStamperSetStampImages(sr, words.images, 3);
  JTStamperFree(sr);
}
BENCHMARK(BM_SetStampImages)->Unit(benchmark::kMillisecond);

void BM_SetSourceImage(benchmark::State& state) {
  const PreviewSize s = sizeOf(state);
  Words words;
  JTImage* a = photoCut("kite.jpg", s);
  JTImage* b = photoCut("path.jpg", s);
  JTStamper* sr = makeStamper(a, words);
  // makeStamper has already set a, so the first iteration sets b and the two then alternate. Each
  // call thus gets a different image from the one before.
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    JTStamperSetSourceImage(sr, flip ? b : a);
  }
  JTStamperFree(sr);
  JTImageRelease(a);
  JTImageRelease(b);
  setLabel(state);
}
BENCHMARK(BM_SetSourceImage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ComputeLog(benchmark::State& state) {
  const PreviewSize s = sizeOf(state);
  Words words;
  JTImage* src = photoCut("kite.jpg", s);
  JTStamper* sr = makeStamper(src, words);
  for (auto _ : state) {
    JTStamperSetSeed(sr, 12345);  // restarts
    JTStamperComputeLog(sr);
  }
  // The number of log entries after the last iteration. Runs can be compared fairly only when this
  // count agrees, since the work depends on it.
  state.counters["words"] = sr->currLogIndex;
  JTStamperFree(sr);
  JTImageRelease(src);
  setLabel(state);
}
BENCHMARK(BM_ComputeLog)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The reference fit test alone, for comparison with the bit-mask path above.
void BM_ComputeLogPlainFitTest(benchmark::State& state) {
  const PreviewSize s = sizeOf(state);
  Words words;
  JTImage* src = photoCut("kite.jpg", s);
  JTStamper* sr = makeStamper(src, words);
  // The switch takes no stamper, so it is not tied to this one. It must be set back to 0 after the
  // loop, or later benchmarks would run with the plain test too.
  JTStamperUsePlainFitTestForTesting(1);
  for (auto _ : state) {
    JTStamperSetSeed(sr, 12345);
    JTStamperComputeLog(sr);
  }
  JTStamperUsePlainFitTestForTesting(0);
  state.counters["words"] = sr->currLogIndex;
  JTStamperFree(sr);
  JTImageRelease(src);
  setLabel(state);
}
BENCHMARK(BM_ComputeLogPlainFitTest)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Render(benchmark::State& state) {
  const PreviewSize s = sizeOf(state);
  Words words;
  JTImage* src = photoCut("kite.jpg", s);
  JTStamper* sr = makeStamper(src, words);
  JTImage* result = JTImageCreate(s.w, s.h, JTImageTypeXRGB32);
  // The first render also has to compute the log. Doing it before the loop leaves only the drawing
  // to be timed.
  JTStamperRender(sr, result);
  for (auto _ : state) JTStamperRender(sr, result);
  state.counters["words"] = sr->currLogIndex;
  JTImageRelease(result);
  JTStamperFree(sr);
  JTImageRelease(src);
  setLabel(state);
}
BENCHMARK(BM_Render)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// What a preview costs after a restart: the log computed and drawn.
void BM_ComputeLogAndRender(benchmark::State& state) {
  const PreviewSize s = sizeOf(state);
  Words words;
  JTImage* src = photoCut("kite.jpg", s);
  JTStamper* sr = makeStamper(src, words);
  JTImage* result = JTImageCreate(s.w, s.h, JTImageTypeXRGB32);
  for (auto _ : state) {
    // Setting the seed discards the finished log, even though the value is the same, so the render
    // must compute it again. Without this line the loop would measure the same as BM_Render.
    JTStamperSetSeed(sr, 12345);
    JTStamperRender(sr, result);
  }
  state.counters["words"] = sr->currLogIndex;
  // Counts the pixels of one preview per iteration, such as 0.48 megapixels for 800 x 600.
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(s.w) * s.h * 1e-6,
                                              benchmark::Counter::kIsIterationInvariantRate);
  JTImageRelease(result);
  JTStamperFree(sr);
  JTImageRelease(src);
  setLabel(state);
}
BENCHMARK(BM_ComputeLogAndRender)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_RenderFullRes(benchmark::State& state) {
  const PreviewSize s = sizeOf(state);
  Words words;
  JTImage* src = photoCut("kite.jpg", s);
  JTStamper* sr = makeStamper(src, words);
  // Twice the preview's sides, so four times its pixels: 1296 x 968 gives 2592 x 1936. The factor
  // 4.0 in the rate below matches this.
  JTImage* result = JTImageCreate(s.w * 2, s.h * 2, JTImageTypeXRGB32);
  // Keeps the work of the first call, including the log, out of the timing.
  JTStamperRenderFullRes(sr, result);
  for (auto _ : state) JTStamperRenderFullRes(sr, result);
  state.counters["words"] = sr->currLogIndex;
  state.counters["MP/s"] =
      benchmark::Counter(4.0 * s.w * s.h * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
  JTImageRelease(result);
  JTStamperFree(sr);
  JTImageRelease(src);
  setLabel(state);
}
BENCHMARK(BM_RenderFullRes)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Adds two figures because glibc counts large blocks that it maps directly, as it may do for image
// buffers, apart from those in its arenas.
size_t heapInUse() {
  const struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

// Peak heap held by the stamper over its whole life (source and results excluded), sampled
// after every step of the computation, where the shifted copies of a size are alive.
void BM_StamperPeakMemory(benchmark::State& state) {
  const PreviewSize s = sizeOf(state);
  Words words;
  JTImage* src = photoCut("kite.jpg", s);
  JTImage* result = JTImageCreate(s.w, s.h, JTImageTypeXRGB32);
  JTImage* fullRes = JTImageCreate(s.w * 2, s.h * 2, JTImageTypeXRGB32);
  size_t peak = 0;
  for (auto _ : state) {
    // Taken when the words, source and result images already exist, so the differences below leave
    // them out.
    const size_t base = heapInUse();
    JTStamper* sr = makeStamper(src, words);
    peak = std::max(peak, heapInUse() - base);
    while (JTStamperComputeLogStep(sr) != 0) peak = std::max(peak, heapInUse() - base);
    // The step loop has ended, so the log is complete and the renders only draw. The sample after
    // them covers what the stamper still holds then; memory taken and given back within a single
    // call is not seen.
    JTStamperRender(sr, result);
    JTStamperRenderFullRes(sr, fullRes);
    peak = std::max(peak, heapInUse() - base);
    JTStamperFree(sr);
  }
  state.counters["peakMB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  JTImageRelease(fullRes);
  JTImageRelease(result);
  JTImageRelease(src);
  setLabel(state);
}
// One iteration covers a whole life of the stamper, and the peak is the figure of interest rather
// than the time.
BENCHMARK(BM_StamperPeakMemory)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
