#include "PhotoRenderer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <vector>

#include "Classes/AppSettings.h"
#include "Classes/WordImages.h"
#include "Extensions/GeometryHelpers.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/Screen.h"

namespace vx::render_tool {

namespace {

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
// screen's pixels, whole pixels) fitted into the photo view's picture area.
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
  return CGRectFitInsideCentered(copy, kMainPhotoArea).size();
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

// A command-line user expects a ratio crop of the middle of the photo (the application's frame
// keeps its bottom edge where the user had it): the largest frame of the ratio, centred.
Rect centredRatioFrame(float ratio, float maxY) {
  float w = 1, h = 1 / ratio;
  if (h > maxY) {
    h = maxY;
    w = h * ratio;
  }
  return {(1 - w) / 2, (maxY - h) / 2, w, h};
}

// The PNG library writes its own "libpng error" line straight to standard error before the
// loader gives its reason; the reason is the one line the user gets.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

ImageLoadResult loadPhoto(const std::string& path) {
  QuietStandardError quiet;
  if (path != kStandardStream) return loadImageFile(path);
  Bytes bytes;
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {nullptr, "Standard input could not be read."};
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  return loadImageData(bytes);
}

bool writeAll(int fd, const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string photoName(const std::string& path) {
  return path == kStandardStream ? "standard input" : path;
}

// "WORD": reason, once per word and reason, however many fonts the word was paired with.
std::vector<std::string> leftOutReasons(const std::vector<RenderPipeline::LeftOutWord>& words) {
  std::vector<std::string> lines;
  std::set<std::string> seen;
  for (const auto& w : words) {
    std::string line = "\"" + printableWord(w.word) + "\": " + wordInkReason(w.check);
    if (seen.insert(line).second) lines.push_back(line);
  }
  return lines;
}

}  // namespace

PhotoRenderer::PhotoRenderer(const Settings& s) : s_(s), pipeline_(sources()) {
  JTStamper* sr = pipeline_.stamper();
  JTStamperSetEdgeThreshold(sr, static_cast<int32_t>(s_.edgeThreshold));
  JTStamperSetGrayDiffTolerance(sr, static_cast<int32_t>(s_.tolerance));
  JTStamperSetEdgeMode(sr, static_cast<uint8_t>(s_.edgeMode));
}

bool PhotoRenderer::render(const std::string& photoPath, const std::string& output,
                           std::string* error, std::string* summary,
                           std::vector<std::string>* notices) {
  const bool toStdout = output == kStandardStream;
  if (!toStdout && !s_.force && fileExists(output)) {
    *error = output + " exists; use --force to replace it";
    return false;
  }
  const std::string name = photoName(photoPath);
  ImageLoadResult loaded = loadPhoto(photoPath);
  if (!loaded) {
    *error = name + ": " + loaded.error;
    return false;
  }
  loaded.image = withoutMirroredTag(loaded.image);
  if (s_.cropRect &&
      !partOnPhoto(*s_.cropRect, CropFrame(cropFrameBoundsFor(*loaded.image)).maxY())) {
    *error = name + ": the crop rectangle lies outside the photo";
    return false;
  }
  ImageRef picture = renderPicture(loaded.image, name, error, notices);
  loaded.image.reset();
  if (!picture) return false;
  if (!toStdout && !s_.force && fileExists(output)) {
    *error = output + " exists; use --force to replace it";
    return false;
  }
  if (!write(*picture, output, error)) return false;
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

ImageRef PhotoRenderer::renderPicture(const ImageRef& photo, const std::string& name,
                                      std::string* error, std::vector<std::string>* notices) {
  ImageRef picture;
  if (s_.kind == OutputKind::croppedOriginal) {
    installPhoto(photo);
    pipeline_.setOriginalImage(photo);
    picture = pipeline_.croppedOriginalImage();
  } else if (runWorker(photo, name, error, notices)) {
    picture =
        s_.kind == OutputKind::preview ? pipeline_.previewPlatformImage() : pipeline_.resultImage();
  } else {
    return nullptr;
  }
  if (!picture) *error = name + ": the picture could not be made";
  return picture;
}

bool PhotoRenderer::runWorker(const ImageRef& photo, const std::string& name, std::string* error,
                              std::vector<std::string>* notices) {
  bool finished = false, rendered = false;
  RenderPipeline::Request r;
  r.preset = s_.preset.get();
  r.recreateWords = firstRender_;
  r.updateCrop = true;
  r.newOriginalImage = photo;
  r.installNewOriginalImage = [this](const ImageRef& p) { installPhoto(p); };
  r.finish = [&](bool ok) {
    rendered = ok;
    finished = true;
  };
  pipeline_.startWorker(std::move(r));
  runMainLoopUntil([&] { return finished; }, 1e9);
  // The source is cut: the full photo is not needed for the finished picture any more.
  pipeline_.setOriginalImage(nullptr);

  const RenderPipeline::Outcome outcome = pipeline_.lastOutcome();
  const std::vector<std::string> reasons = leftOutReasons(pipeline_.leftOutWords());
  // The words are made once per run: their notices belong to the first photo.
  if (firstRender_ && outcome != RenderPipeline::Outcome::noDrawableWord) {
    for (const std::string& reason : reasons) notices->push_back("left out the word " + reason);
  }
  firstRender_ = false;
  if (rendered) return true;
  std::string why = RenderPipeline::outcomeMessage(outcome);
  if (outcome == RenderPipeline::Outcome::noDrawableWord && !reasons.empty()) {
    for (size_t i = 0; i < reasons.size(); ++i) why += (i ? "; " : " (") + reasons[i];
    why += ")";
  }
  *error = name + ": " + why;
  return false;
}

bool PhotoRenderer::write(const Image& picture, const std::string& output,
                          std::string* error) const {
  const OutputFormat format =
      s_.format.value_or(formatFromExtension(output).value_or(OutputFormat::jpeg));
  if (output == kStandardStream) {
    const Bytes bytes =
        format == OutputFormat::png ? encodePNG(picture) : encodeJPEG(picture, 0.9f);
    if (bytes.empty() || !writeAll(STDOUT_FILENO, bytes)) {
      *error = "could not write the picture to standard output";
      return false;
    }
    return true;
  }
  std::string writeError;
  const bool ok = format == OutputFormat::png ? writePNGFile(picture, output, &writeError)
                                              : writeJPEGFile(picture, 0.9f, output, &writeError);
  if (!ok) *error = "could not write " + output + ": " + writeError;
  return ok;
}

RenderPipeline::Sources PhotoRenderer::sources() {
  RenderPipeline::Sources src;
  src.cropRectForImageWidth = [this](float w) { return frame_.cropRectForImageWidth(w); };
  const int32_t budget = s_.budget;
  src.pixelBudget = [budget] { return budget; };
  if (s_.ownBudget) {
    src.createWordImage = [budget](const std::string& word, const std::string& font) {
      return createWordImageForBudget(word, font, budget);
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
void PhotoRenderer::installPhoto(const ImageRef& photo) {
  frame_.setBoundsSize(cropFrameBoundsFor(*photo));
  frame_.resetCrop();
  if (!s_.cropMode) {
    if (s_.cropRect) {
      if (auto part = partOnPhoto(*s_.cropRect, frame_.maxY())) frame_.setCropRect(*part);
    }
    return;
  }
  frame_.setCropMode(*s_.cropMode);
  if (s_.cropRect) {
    if (auto part = partOnPhoto(*s_.cropRect, frame_.maxY())) frame_.setCropRect(*part);
  } else if (*s_.cropMode != CropFrame::kCropModeFree) {
    frame_.setCropRect(
        centredRatioFrame(CropFrame::ascpectRatioForCropMode(*s_.cropMode), frame_.maxY()));
  }
}

}  // namespace vx::render_tool
