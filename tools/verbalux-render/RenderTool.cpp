#include "RenderTool.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/Crop/CropFrame.h"
#include "Classes/FontPicker/FontPickerController.h"
#include "Classes/Main/RenderPipeline.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Classes/VerbaluxAppDelegate.h"
#include "Extensions/GeometryHelpers.h"
#include "JTCore/JTCheck.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Utf8.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/Screen.h"
#include "WordController/WordSets.h"

extern char** environ;

namespace vx::render_tool {

namespace {

constexpr const char* kTool = "verbalux-render";
constexpr const char* kEdgeModeKey = "JtFinetuneMenu_EdgeMode";
constexpr const char* kEdgeKey = "JtFinetuneMenu_Edge";
constexpr const char* kToleranceKey = "JtFinetuneMenu_Tolerance";
constexpr const char* kActiveTabKey = "JtPresetMenu_ActiveTab";
constexpr const char* kCurrentIndexKey = "JtPresetMenu_CurrentIndex";
constexpr int kMaxWords = 10;
// Budgets outside this range make stamps too small to place or previews too large to hold.
constexpr long long kMinBudget = 40000;
constexpr long long kMaxBudget = 4LL * 4096 * 4096;

void fail(const std::string& message) { std::fprintf(stderr, "%s: %s\n", kTool, message.c_str()); }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A stored fine-tune value as its slider shows it: the default when absent, kept in range.
float storedSliderValue(const char* key, float fallback, float lo, float hi) {
  UserDefaults& d = UserDefaults::standard();
  if (!d.objectForKey(key).isNumber()) return fallback;
  const float v = d.floatForKey(key);
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

// Everything a render needs, resolved once from options and settings.
struct Settings {
  std::unique_ptr<VerbaluxPreset> preset;
  std::vector<std::string> words;
  float edgeMode = 1, edgeThreshold = 1000, tolerance = 30;
  int32_t budget = 0;
  bool ownBudget = false;  // --budget given: word images sized from it
  uint32_t timeValue = 0;
  std::optional<int> cropMode;
  std::optional<Rect> cropRect;
  OutputKind kind = OutputKind::result;
  bool force = false;
  int builtInSlot = -1, customSlot = -1;  // the chosen slot, for --save-settings
};

bool resolvePreset(const Options& o, Settings* s, std::string* error) {
  if (o.presetString) {
    std::unique_ptr<PresetData> read = PresetData::createPresetFromUrlString(*o.presetString);
    auto* preset = dynamic_cast<VerbaluxPreset*>(read.get());
    if (!preset) {
      *error = "invalid preset string '" + *o.presetString + "'";
      return false;
    }
    read.release();
    s->preset.reset(preset);
    return true;
  }
  if (o.customSlot) {
    s->customSlot = *o.customSlot;
    s->preset = VerbaluxPreset::customPresetWithIndex(*o.customSlot);
  } else if (o.preset) {
    const std::string& want = *o.preset;
    if (want.size() == 1 && want[0] >= '0' && want[0] <= '7') {
      s->builtInSlot = want[0] - '0';
    } else {
      for (int i = 0; i < VerbaluxPreset::kSlotCount; ++i) {
        auto p = VerbaluxPreset::presetWithIndex(i);
        if (p && lower(p->name()) == lower(want)) {
          s->builtInSlot = i;
          break;
        }
      }
    }
    if (s->builtInSlot < 0) {
      *error = "unknown preset '" + want + "' (see --list-presets)";
      return false;
    }
    s->preset = VerbaluxPreset::presetWithIndex(s->builtInSlot);
  } else {
    // The current preset, as the preset menu restores it.
    UserDefaults& d = UserDefaults::standard();
    const int32_t slot = static_cast<int32_t>(d.integerForKey(kCurrentIndexKey));
    s->preset = d.integerForKey(kActiveTabKey) == 1 ? VerbaluxPreset::customPresetWithIndex(slot)
                                                    : VerbaluxPreset::presetWithIndex(slot);
  }
  if (!s->preset) {
    *error = "the preset store is not available";
    return false;
  }
  return true;
}

bool resolveWords(const Options& o, Settings* s, std::string* error) {
  if (o.words) {
    const auto& words = *o.words;
    if (words.size() > static_cast<size_t>(kMaxWords)) {
      *error = "at most ten words, not " + std::to_string(words.size());
      return false;
    }
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i].empty()) {
        *error = "word " + std::to_string(i + 1) + " of --words is empty";
        return false;
      }
      if (!utf8::isValid(words[i])) {
        *error = "word " + std::to_string(i + 1) + " of --words is not UTF-8 text";
        return false;
      }
      if (!WordSets::isWordOk(words[i])) {
        *error = "the word '" + words[i] + "' contains whitespace";
        return false;
      }
    }
    s->words = words;
  } else if (o.wordSet) {
    const auto sets = WordSets().__wordSets();
    if (*o.wordSet > static_cast<int>(sets.size())) {
      *error = "there is no word set " + std::to_string(*o.wordSet) + " (see --list-word-sets)";
      return false;
    }
    s->words = sets[static_cast<size_t>(*o.wordSet - 1)];
  } else {
    s->words = WordSets::wordSet();
  }
  return true;
}

bool resolveBudget(const Options& o, Settings* s, std::string* error) {
  if (!o.budget) {
    s->budget = VerbaluxAppDelegate::wordImageApproxNumPx();
    return true;
  }
  const std::string& b = *o.budget;
  const bool numeric = !b.empty() && std::all_of(b.begin(), b.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  if (!numeric) {
    s->budget = VerbaluxAppDelegate::wordImageApproxNumPxForMachine(b);
  } else {
    const long long n = b.size() > 12 ? kMaxBudget + 1 : std::stoll(b);
    if (n < kMinBudget || n > kMaxBudget) {
      *error = "--budget must be a device identifier or a number of pixels from " +
               std::to_string(kMinBudget) + " to " + std::to_string(kMaxBudget);
      return false;
    }
    s->budget = static_cast<int32_t>(n);
  }
  s->ownBudget = true;
  return true;
}

bool resolveSettings(const Options& o, Settings* s, std::string* error) {
  if (!resolvePreset(o, s, error) || !resolveWords(o, s, error) || !resolveBudget(o, s, error)) {
    return false;
  }
  s->edgeMode = o.edgeMode.value_or(storedSliderValue(kEdgeModeKey, 1, 0, 2));
  s->edgeThreshold = o.edgeThreshold.value_or(storedSliderValue(kEdgeKey, 1000, 400, 2000));
  s->tolerance = o.tolerance.value_or(storedSliderValue(kToleranceKey, 30, 1, 100));
  s->timeValue = o.seed ? *o.seed : RenderPipelineTimeValue(timeIntervalSinceReferenceDate());
  s->cropMode = o.cropMode;
  s->cropRect = o.cropRect;
  s->kind = o.kind;
  s->force = o.force;
  return true;
}

bool saveSettings(const Options& o, const Settings& s) {
  UserDefaults& d = UserDefaults::standard();
  if (s.builtInSlot >= 0 || s.customSlot >= 0) {
    d.setObject(kActiveTabKey, Value(s.customSlot >= 0 ? 1 : 0));
    d.setObject(kCurrentIndexKey, Value(s.customSlot >= 0 ? s.customSlot : s.builtInSlot));
  }
  if (o.words || o.wordSet) WordSets::setWordSet(s.words);
  if (o.edgeMode) d.setObject(kEdgeModeKey, Value(*o.edgeMode));
  if (o.edgeThreshold) d.setObject(kEdgeKey, Value(*o.edgeThreshold));
  if (o.tolerance) d.setObject(kToleranceKey, Value(*o.tolerance));
  if (!d.synchronize()) {
    fail("could not store the settings: " + d.lastError());
    return false;
  }
  return true;
}

// Word images in the box of a budget given on the command line, as the application sizes them
// for its own budget.
JTImage* wordImageForBudget(int32_t budget, const std::string& word, const std::string& font) {
  const int maxW = static_cast<int>(static_cast<int>(std::sqrt(static_cast<float>(budget))) * 0.5);
  const int maxH = static_cast<int>(maxW * 0.5);
  using D = VerbaluxAppDelegate;
  JTImage* img = JTImageFileCreateWordImageWithMaxSize(
      maxW, maxH, word.c_str(), font.c_str(), D::kWordImageCanvasW, D::kWordImageCanvasH,
      D::kWordImageTextX, D::kWordImageTextY, D::kWordImageFontSize);
  // The engine takes only stamps above 16 pixels a side once cut to their ink with a border of
  // 2 (and aborts on smaller ones); at the lower budgets a narrow word ("i", "|") is smaller.
  // Such a word is left out, as one that cannot be drawn; with none left the photo fails.
  if (img && img->type == JTImageTypeValue8) {
    int minX = img->w, maxX = -1, minY = img->h, maxY = -1;
    for (int y = 0; y < img->h; ++y) {
      const uint8_t* row = JTImageRow8(img, y);
      for (int x = 0; x < img->w; ++x) {
        if (!row[x]) continue;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = y;
      }
    }
    const int inkW = maxX < 0 ? img->w : maxX - minX + 1;
    const int inkH = maxY < 0 ? img->h : maxY - minY + 1;
    if (inkW + 4 <= 16 || inkH + 4 <= 16) {
      JTImageRelease(img);
      return nullptr;
    }
  }
  return img;
}

// The application's photos come from the camera and the library with the four plain tags, and
// its crop draws nothing for a mirrored one. Files can carry any EXIF orientation, so a mirrored
// photo is turned upright here, as its EXIF orientation says it is displayed.
ImageRef withoutMirroredTag(const ImageRef& photo) {
  if (!photo || !isMirrored(photo->orientation())) return photo;
  const int sw = photo->pixelWidth(), sh = photo->pixelHeight();
  const ImageOrientation o = photo->orientation();
  const bool turned = swapsSides(o);
  const int dw = turned ? sh : sw, dh = turned ? sw : sh;
  std::vector<uint32_t> px(static_cast<size_t>(dw) * dh);
  for (int dy = 0; dy < dh; ++dy) {
    for (int dx = 0; dx < dw; ++dx) {
      int x = dx, y = dy;
      switch (o) {
        case ImageOrientation::UpMirrored:  // EXIF 2: mirrored left to right
          x = sw - 1 - dx;
          break;
        case ImageOrientation::DownMirrored:  // EXIF 4: mirrored top to bottom
          y = sh - 1 - dy;
          break;
        case ImageOrientation::LeftMirrored:  // EXIF 5: transposed
          x = dy, y = dx;
          break;
        default:  // RightMirrored, EXIF 7: transposed across the other diagonal
          x = sw - 1 - dy, y = sh - 1 - dx;
          break;
      }
      px[static_cast<size_t>(dy) * dw + dx] = photo->pixel(x, y);
    }
  }
  return Image::createWithPixels(dw, dh, PixelFormat::ARGB32, px.data(), dw * 4, photo->scale());
}

// The crop frame lies over the photo as the main screen shows it, so that crop rectangles and
// picture sizes come out as in the application: the photo's display copy (fitted into the
// screen's pixels, whole pixels) fitted into the photo view's picture area, (16, 72, 288, 336)
// of the 320 x 480 point screen.
Size cropFrameBoundsFor(const Image& photo) {
  const float screenScale = Screen::scale();
  const Size box{Screen::kWidth * screenScale, Screen::kHeight * screenScale};
  const Size size = photo.size();
  const float aspect = size.w / size.h;
  const Size fit =
      aspect > box.w / box.h ? Size{box.w, box.w / aspect} : Size{box.h * aspect, box.h};
  const float s = photo.scale();
  const Size copy{static_cast<float>(clampToInt(fit.w * s)) / s,
                  static_cast<float>(clampToInt(fit.h * s)) / s};
  return CGRectFitInsideCentered(copy, {16, 72, 288, 336}).size();
}

// The part of a crop rectangle (units) that lies on the photo, [0, 1] x [0, maxY]; none when
// the two do not meet. The frame's rules are given that part: with the whole of a rectangle that
// reaches past the photo they hold its far corners where they are, which can leave the frame
// beside the photo or thinner than the frame's minimum.
std::optional<Rect> partOnPhoto(Rect r, float maxY) {
  if (r.x >= 0 && r.y >= 0 && r.x + r.w <= 1 && r.y + r.h <= maxY) return r;
  const float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
  const float x1 = std::min(r.x + r.w, 1.0f), y1 = std::min(r.y + r.h, maxY);
  if (!(x1 > x0 && y1 > y0)) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool hasPngExtension(const std::string& path) {
  return lower(std::filesystem::path(path).extension().string()) == ".png";
}

// One photo in, one picture out, through a pipeline kept for the whole run (as the application
// keeps its one stamper).
class Renderer {
 public:
  explicit Renderer(const Settings& s) : s_(s), pipeline_(sources()) {
    JTStamper* sr = pipeline_.stamper();
    JTStamperSetEdgeThreshold(sr, static_cast<int32_t>(s_.edgeThreshold));
    JTStamperSetGrayDiffTolerance(sr, static_cast<int32_t>(s_.tolerance));
    JTStamperSetEdgeMode(sr, static_cast<uint8_t>(s_.edgeMode));
  }

  // Writes the picture of photo to output; false with error set when anything failed.
  bool render(const std::string& photoPath, const std::string& output, std::string* error,
              std::string* summary) {
    if (!s_.force && fileExists(output)) {
      *error = output + " exists; use --force to replace it";
      return false;
    }
    ImageLoadResult loaded = loadImageFile(photoPath);
    if (!loaded) {
      *error = photoPath + ": " + loaded.error;
      return false;
    }
    loaded.image = withoutMirroredTag(loaded.image);
    if (s_.cropRect &&
        !partOnPhoto(*s_.cropRect, CropFrame(cropFrameBoundsFor(*loaded.image)).maxY())) {
      *error = photoPath + ": the crop rectangle lies outside the photo";
      return false;
    }
    ImageRef picture;
    if (s_.kind == OutputKind::croppedOriginal) {
      installPhoto(loaded.image);
      pipeline_.setOriginalImage(loaded.image);
      picture = pipeline_.croppedOriginalImage();
    } else {
      bool finished = false, rendered = false;
      RenderPipeline::Request r;
      r.preset = s_.preset.get();
      r.recreateWords = firstRender_;
      r.updateCrop = true;
      r.newOriginalImage = loaded.image;
      r.installNewOriginalImage = [this](const ImageRef& photo) { installPhoto(photo); };
      r.finish = [&](bool ok) {
        rendered = ok;
        finished = true;
      };
      pipeline_.startWorker(std::move(r));
      runMainLoopUntil([&] { return finished; }, 1e9);
      firstRender_ = false;
      // The source is cut: the full photo is not needed for the finished picture any more.
      pipeline_.setOriginalImage(nullptr);
      loaded.image.reset();
      if (!rendered) {
        *error = photoPath + ": no word fits into this photo at this size";
        return false;
      }
      picture = s_.kind == OutputKind::preview ? pipeline_.previewPlatformImage()
                                               : pipeline_.resultImage();
    }
    if (!picture) {
      *error = photoPath + ": the picture could not be made";
      return false;
    }
    if (!s_.force && fileExists(output)) {
      *error = output + " exists; use --force to replace it";
      return false;
    }
    std::string writeError;
    const bool ok = hasPngExtension(output) ? writePNGFile(*picture, output, &writeError)
                                            : writeJPEGFile(*picture, 0.9f, output, &writeError);
    if (!ok) {
      *error = "could not write " + output + ": " + writeError;
      return false;
    }
    char buf[128];
    if (s_.kind == OutputKind::croppedOriginal) {
      std::snprintf(buf, sizeof buf, " (%d x %d)", picture->pixelWidth(), picture->pixelHeight());
    } else {
      std::snprintf(buf, sizeof buf, " (%d x %d, seed %u)", picture->pixelWidth(),
                    picture->pixelHeight(), s_.timeValue);
    }
    *summary = buf;
    return true;
  }

 private:
  RenderPipeline::Sources sources() {
    RenderPipeline::Sources src;
    src.cropRectForImageWidth = [this](float w) { return frame_.cropRectForImageWidth(w); };
    const int32_t budget = s_.budget;
    src.pixelBudget = [budget] { return budget; };
    if (s_.ownBudget) {
      src.createWordImage = [budget](const std::string& word, const std::string& font) {
        return wordImageForBudget(budget, word, font);
      };
    }
    const std::vector<std::string> words = s_.words;
    src.wordSet = [words] { return words; };
    // The tool never changes the stored word set behind the user's back.
    src.resetWordSetToDefault = [] {};
    const double t = static_cast<double>(s_.timeValue);
    src.clock = [t] { return t; };
    const JTStamperStyle style = s_.preset->stamperStyle();
    src.currentStyle = [style] { return style; };
    // The application's photo file is the application's: the tool neither reads nor writes it.
    src.originalImagePath = [] { return std::string(); };
    return src;
  }

  // The photo view resets the crop frame for every new photo; then the crop options apply.
  void installPhoto(const ImageRef& photo) {
    frame_.setBoundsSize(cropFrameBoundsFor(*photo));
    frame_.resetCrop();
    if (s_.cropMode) frame_.setCropMode(*s_.cropMode);
    if (s_.cropRect) {
      if (auto part = partOnPhoto(*s_.cropRect, frame_.maxY())) frame_.setCropRect(*part);
    }
  }

  const Settings& s_;
  CropFrame frame_;
  RenderPipeline pipeline_;
  bool firstRender_ = true;
};

const char* suffixFor(OutputKind kind) {
  switch (kind) {
    case OutputKind::preview:
      return "-preview";
    case OutputKind::croppedOriginal:
      return "-cropped";
    case OutputKind::result:
      break;
  }
  return "-verbalux";
}

struct Job {
  std::string photo, output, error;
};

// Output paths: -o names the file for one photo, or a directory for each photo's own name.
std::vector<Job> planJobs(const Options& o, const std::vector<std::string>& photos) {
  std::vector<Job> jobs;
  std::error_code ec;
  const bool single = photos.size() == 1;
  const bool toDirectory =
      !single || (!o.output.empty() &&
                  (std::filesystem::is_directory(o.output, ec) || o.output.back() == '/'));
  std::string dir = o.output.empty() ? "." : o.output;
  std::set<std::string> taken;
  for (const std::string& photo : photos) {
    Job job{photo, {}, {}};
    if (!toDirectory) {
      job.output = o.output.empty() ? "verbalux.jpg" : o.output;
    } else {
      std::string stem = std::filesystem::path(photo).stem().string();
      job.output = paths::join(dir, stem + suffixFor(o.kind) + ".jpg");
    }
    if (!taken.insert(job.output).second) {
      job.error = photo + ": another photo of the same name already writes " + job.output;
    }
    jobs.push_back(job);
  }
  return jobs;
}

std::string selfExecutable() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

// Several photos at a time, each in a process of its own: the engine's random state is one per
// process, so renders in one process must take turns.
int runInChildren(const Options& o, const Settings& s, std::vector<Job>& jobs) {
  const std::string exe = selfExecutable();
  if (exe.empty()) {
    fail("cannot find this program's own file to run the jobs");
    return 1;
  }
  const size_t total = jobs.size();
  size_t next = 0, done = 0;
  int failures = 0;
  std::map<pid_t, size_t> running;
  auto report = [&](size_t i, bool ok) {
    ++done;
    std::fprintf(stderr, "[%zu/%zu] %s %s %s\n", done, total, jobs[i].photo.c_str(),
                 ok ? "->" : "failed, no", ok ? jobs[i].output.c_str() : "output");
  };
  while (next < total || !running.empty()) {
    while (next < total && running.size() < static_cast<size_t>(o.jobs)) {
      const size_t i = next++;
      if (!jobs[i].error.empty()) {
        fail(jobs[i].error);
        ++failures;
        report(i, false);
        continue;
      }
      std::vector<std::string> args{exe};
      args.insert(args.end(), o.sharedArguments.begin(), o.sharedArguments.end());
      // Every job renders with the same time value, so they match a run one by one.
      for (std::string extra :
           {std::string("--seed"), std::to_string(s.timeValue), std::string("--child"),
            std::string("-o"), jobs[i].output, std::string("--"), jobs[i].photo}) {
        args.push_back(extra);
      }
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      pid_t pid = 0;
      if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        fail(jobs[i].photo + ": could not start a job");
        ++failures;
        report(i, false);
        continue;
      }
      running[pid] = i;
    }
    if (running.empty()) continue;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) ++failures;
    if (!ok && !WIFEXITED(status)) fail(jobs[it->second].photo + ": the job stopped unexpectedly");
    report(it->second, ok);
    running.erase(it);
  }
  return failures == 0 ? 0 : 1;
}

int listPresets() {
  for (int custom = 0; custom < 2; ++custom) {
    for (int i = 0; i < VerbaluxPreset::kSlotCount; ++i) {
      auto p =
          custom ? VerbaluxPreset::customPresetWithIndex(i) : VerbaluxPreset::presetWithIndex(i);
      if (!p) continue;
      std::printf("%s %d\t%s\t%s\n", custom ? "custom" : "preset", i, p->name().c_str(),
                  p->presetAsUrlString().c_str());
    }
  }
  return 0;
}

int listFonts() {
  for (int id : FontPickerController::availableFontIds()) {
    const std::string system = FontPickerController::fontIdToSystemFontName(id);
    std::string file = FontRegistry::shared().pathForName(system);
    if (file.empty() || !fileExists(file))
      file = "(missing: " + (file.empty() ? system : file) + ")";
    std::printf("%d\t%s\t%s\t%s\n", id, FontPickerController::fontIdToUserFontName(id).c_str(),
                system.c_str(), file.c_str());
  }
  return 0;
}

std::string joinWords(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ",") + w;
  return out;
}

int listWordSets() {
  const auto sets = WordSets().__wordSets();
  for (size_t i = 0; i < sets.size(); ++i)
    std::printf("%zu\t%s\n", i + 1, joinWords(sets[i]).c_str());
  std::printf("active\t%s\n", joinWords(WordSets::wordSet()).c_str());
  return 0;
}

// The tool reads the application's settings from a private copy, so that nothing it does (the
// preset store filling in its defaults, a damaged file being moved aside) changes the user's
// settings unless --save-settings asks for it.
class PrivateSettings {
 public:
  PrivateSettings() {
    const std::string real = paths::settingsFile();
    std::string dir = std::filesystem::temp_directory_path().string();
    std::string pattern = paths::join(dir, "verbalux-render-settings-XXXXXX");
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    close(fd);
    path_ = pattern;
    if (auto bytes = readFile(real)) {
      writeFileAtomically(path_, *bytes);
    } else {
      removeFile(path_);
    }
    UserDefaults::standard().reopen(path_);
  }
  ~PrivateSettings() {
    if (path_.empty()) return;
    UserDefaults::standard().reopen(path_);  // drops pending changes: nothing left to store
    removeFile(path_);
  }
  PrivateSettings(const PrivateSettings&) = delete;
  PrivateSettings& operator=(const PrivateSettings&) = delete;

 private:
  std::string path_;
};

int runWithSettings(const Options& o);

}  // namespace

int run(const Options& o) {
  if (o.saveSettings) return runWithSettings(o);
  PrivateSettings privateSettings;
  return runWithSettings(o);
}

namespace {

int runWithSettings(const Options& o) {
  Settings s;
  std::string error;
  if (o.saveSettings) {
    if (!resolveSettings(o, &s, &error)) {
      fail(error);
      return 1;
    }
    if (!saveSettings(o, s)) return 1;
  }
  if (o.listPresets || o.listFonts || o.listWordSets) {
    if (o.listPresets) listPresets();
    if (o.listFonts) listFonts();
    if (o.listWordSets) listWordSets();
    return 0;
  }
  if (!o.saveSettings && !resolveSettings(o, &s, &error)) {
    fail(error);
    return 1;
  }

  std::vector<std::string> photos = o.photos;
  if (photos.empty()) {
    const std::string def = Bundle::main().pathForResource("defimage.jpg");
    if (def.empty()) {
      fail("the default photo defimage.jpg is missing from the resources");
      return 1;
    }
    photos.push_back(def);
  }
  std::vector<Job> jobs = planJobs(o, photos);
  if (photos.size() > 1 || (!o.output.empty() && o.output.back() == '/')) {
    const std::string dir = o.output.empty() ? "." : o.output;
    if (!makeDirectories(dir)) {
      fail("cannot create the output directory " + dir);
      return 1;
    }
  }
  if (o.jobs > 1 && jobs.size() > 1) return runInChildren(o, s, jobs);

  Renderer renderer(s);
  int failures = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    std::string summary;
    bool ok = jobs[i].error.empty();
    if (!ok) {
      fail(jobs[i].error);
    } else if (!renderer.render(jobs[i].photo, jobs[i].output, &error, &summary)) {
      fail(error);
      ok = false;
    }
    if (!ok) ++failures;
    if (o.child) continue;
    if (jobs.size() > 1) {
      std::fprintf(stderr, "[%zu/%zu] %s %s %s\n", i + 1, jobs.size(), jobs[i].photo.c_str(),
                   ok ? "->" : "failed, no", ok ? (jobs[i].output + summary).c_str() : "output");
    } else if (ok) {
      std::fprintf(stderr, "%s: wrote %s%s\n", kTool, jobs[i].output.c_str(), summary.c_str());
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vx::render_tool
