// The main job end to end. In process, stage by stage:
//   decode  (12-megapixel JPEG to a platform image)
//   cut     (crop, scale to the preview size, convert to XRGB32)
//   words   (word stamp images)
//   stamps  (stamp preparation at twenty sizes)
//   place   (placement log)
//   preview (preview render)
//   fullres (finished picture at twice the preview's sides)
//   encode  (JPEG, quality 0.9)
// Then the command-line tool as a process, with its peak resident memory, and a batch of 16
// photos one by one (-j 1) against -j <cores>. Run pinned to one core for the single-job figures
// (taskset -c 0); the batch needs all cores.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Main/RenderPipeline.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Classes/VerbaluxAppDelegate.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/ImageCodecs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A scratch home and a 4000 x 3000 JPEG made from one of the sample photos, once per run.
const std::string& workDir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/vx-pipeline-bench-XXXXXX";
    std::string d = mkdtemp(pattern);
    setenv("VERBALUX_HOME", d.c_str(), 1);
    return d;
  }();
  static const struct Remove {
    ~Remove() { fs::remove_all(dir); }
  } remove;
  return dir;
}

int runTool(std::vector<std::string> args, long* maxRssKiB);

// A 4000 x 3000 JPEG: the 4:3 crop of a sample photo scaled up, written by the tool itself so
// that this process stays small (see BM_ToolProcess).
const std::string& bigPhoto() {
  static const std::string path = [] {
    const std::string p = workDir() + "/photo-12mp.jpg";
    if (runTool({"--cropped-original", "--crop", "4:3", "--budget", "12000000", "--force", "-o", p,
                 std::string(VX_PHOTOS_DIR) + "/path.jpg"},
                nullptr) != 0) {
      std::fprintf(stderr, "cannot make the 12-megapixel photo\n");
      std::abort();
    }
    return p;
  }();
  return path;
}

// Runs the tool once; returns its exit status and adds its peak resident memory (KiB).
int runTool(std::vector<std::string> args, long* maxRssKiB) {
  const std::string tool = std::string(VX_BUILD_DIR) + "/tools/verbalux-render/verbalux-render";
  args.insert(args.begin(), tool);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) != 0) return -1;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  if (maxRssKiB) *maxRssKiB = std::max(*maxRssKiB, usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Registered first: a spawned child's peak memory counts the parent's as it was at the spawn
// (the kernel records the old address space's high-water mark at exec), so this runs before
// anything large is made in this process.
void BM_ToolProcess(benchmark::State& state) {
  const std::string photo = bigPhoto();
  long peak = 0;
  for (auto _ : state) {
    if (runTool({"--budget", "i386", "--seed", "1", "--force", "-o", workDir() + "/out.jpg", photo},
                &peak) != 0) {
      state.SkipWithError("verbalux-render failed");
      return;
    }
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_ToolProcess)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_WholeJobInProcess(benchmark::State& state) {
  vx::ensureFontSupport();
  const std::string photo = bigPhoto();
  std::unique_ptr<vx::VerbaluxPreset> preset = vx::VerbaluxPreset::presetWithIndex(0);
  const int32_t budget = vx::VerbaluxAppDelegate::wordImageApproxNumPxForMachine("i386");
  double decode = 0, cut = 0, words = 0, stamps = 0, place = 0, preview = 0, fullres = 0,
         encode = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    vx::ImageLoadResult loaded = vx::loadImageFile(photo);
    decode += msSince(t);

    vx::RenderPipeline::Sources sources;
    sources.pixelBudget = [budget] { return budget; };
    sources.wordSet = [] { return std::vector<std::string>{"YOUR", "WORDS", "IMAGE"}; };
    sources.clock = [] { return 600000000.0; };
    sources.resetWordSetToDefault = [] {};
    vx::RenderPipeline pipeline(sources);
    JTStamperSetEdgeThreshold(pipeline.stamper(), 1000);
    JTStamperSetGrayDiffTolerance(pipeline.stamper(), 30);
    JTStamperSetEdgeMode(pipeline.stamper(), 1);
    vx::RenderPipeline::Request request;
    request.preset = preset.get();
    request.recreateWords = true;
    request.newOriginalImage = loaded.image;
    pipeline.runWorker(request);
    const auto& tm = pipeline.lastTimings();
    cut += tm.cut * 1e3;
    words += tm.wordImages * 1e3;
    stamps += tm.stamps * 1e3;
    place += tm.placement * 1e3;
    preview += tm.preview * 1e3;

    t = Clock::now();
    vx::ImageRef result = pipeline.resultImage();
    fullres += msSince(t);
    t = Clock::now();
    vx::Bytes jpeg = vx::encodeJPEG(*result, 0.9f);
    encode += msSince(t);
    benchmark::DoNotOptimize(jpeg.data());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["decode_ms"] = decode / n;
  state.counters["cut_ms"] = cut / n;
  state.counters["words_ms"] = words / n;
  state.counters["stamps_ms"] = stamps / n;
  state.counters["place_ms"] = place / n;
  state.counters["preview_ms"] = preview / n;
  state.counters["fullres_ms"] = fullres / n;
  state.counters["encode_ms"] = encode / n;
  state.counters["photo_MP_per_s"] = benchmark::Counter(12.0 * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeJobInProcess)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_Batch16(benchmark::State& state) {
  const std::string photo = bigPhoto();
  std::vector<std::string> photos;
  for (int i = 0; i < 16; ++i) {
    const std::string p = workDir() + "/batch-" + std::to_string(i) + ".jpg";
    if (!fs::exists(p)) fs::copy_file(photo, p);
    photos.push_back(p);
  }
  const int jobs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<std::string> args{"--budget",
                                  "i386",
                                  "--seed",
                                  "1",
                                  "--force",
                                  "-j",
                                  std::to_string(jobs),
                                  "-o",
                                  workDir() + "/batch-out"};
    args.insert(args.end(), photos.begin(), photos.end());
    if (runTool(args, nullptr) != 0) {
      state.SkipWithError("verbalux-render failed");
      return;
    }
  }
  state.counters["photos_per_s"] = benchmark::Counter(
      16.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Batch16)
    ->Arg(1)
    ->Arg(static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

}  // namespace
