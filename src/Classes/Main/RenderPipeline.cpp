#include "Classes/Main/RenderPipeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "Classes/AppSettings.h"
#include "Classes/JTImageIOS.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Extensions/GeometryHelpers.h"
#include "Extensions/UIImage+JtExtensions.h"
#include "JTCore/JTCheck.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/ImageCodecs.h"

namespace vx {

namespace {

constexpr uint32_t kLcgA = 1103515245u;
constexpr uint32_t kLcgC = 12345u;
// The engine takes sources of 2 to 4096 pixels on a side.
constexpr int kMinSourceSide = 2;
constexpr int kMaxSourceSide = 4096;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int sideOf(float v) { return std::max(1, static_cast<int>(lroundf(v))); }

// Photos reach the pipeline at scale 1; one of another scale is read as pixels all the same, so
// the cut has exactly the preview's pixel size.
ImageRef atScaleOne(const ImageRef& image) {
  if (!image || image->scale() == 1.0f) return image;
  return image->withScaleAndOrientation(1.0f, image->orientation());
}

}  // namespace

bool RenderPipelinePhotoTooThinForCropFrame(Size photoSize) {
  if (!(photoSize.w > 0 && photoSize.h > 0)) return false;
  const Size fit = CGSizeFitInside(photoSize, kMainPhotoArea.size());
  return fit.w < 2 || fit.h < 2;
}

PixelSize RenderPipelinePreviewSize(Rect cropRect, int32_t pixelBudget) {
  const float a = cropRect.w / cropRect.h;
  const float g = std::sqrt(static_cast<float>(pixelBudget) / a);
  PixelSize s{sideOf(0.5f * a * g), sideOf(0.5f * g)};
  if (s.w > kMaxSourceSide || s.h > kMaxSourceSide) {
    const float k = static_cast<float>(kMaxSourceSide) / static_cast<float>(std::max(s.w, s.h));
    s = {sideOf(s.w * k), sideOf(s.h * k)};
  }
  return {std::clamp(s.w, kMinSourceSide, kMaxSourceSide),
          std::clamp(s.h, kMinSourceSide, kMaxSourceSide)};
}

PixelSize RenderPipelineCroppedOriginalSize(Rect cropRect, int32_t pixelBudget) {
  const float a = cropRect.w / cropRect.h;
  const float g = std::sqrt(static_cast<float>(pixelBudget) / a);
  return {sideOf(a * g), sideOf(g)};
}

uint32_t RenderPipelineTimeValue(double secondsSince2001) {
  // Truncation to 32 bits; times before 2001 wrap like any other.
  return static_cast<uint32_t>(static_cast<int64_t>(secondsSince2001));
}

uint32_t RenderPipelineSeedForTime(uint32_t t) {
  const uint32_t seed = t * kLcgA + kLcgC;
  return seed != 0 ? seed : 1u;
}

RenderPipeline::RenderPipeline(Sources sources) : sources_(std::move(sources)) {
  fillDefaultSources(&sources_);
  if (!sources_.checkWordCharacters) sources_.checkWordCharacters = vx::checkWordCharacters;
  stamper_ = JTStamperAlloc();
}

RenderPipeline::~RenderPipeline() { releaseEngine(); }

void RenderPipeline::releaseEngine() {
  originalImage_.reset();
  JTImageRelease(previewImage_);
  previewImage_ = nullptr;
  if (stamper_) JTStamperFree(stamper_);
  stamper_ = nullptr;
}

bool RenderPipeline::ensureStamper() {
  if (stamper_) return false;
  stamper_ = JTStamperAlloc();
  // A new stamper has no source yet: the next render must cut one.
  JTImageRelease(previewImage_);
  previewImage_ = nullptr;
  return true;
}

void RenderPipeline::startWorker(Request request) {
  dispatchAsyncBackground([this, request = std::move(request)] { runWorker(request); });
}

void RenderPipeline::runWorker(const Request& request) {
  timings_ = {};
  JTCheck(stamper_ != nullptr);

  // 1. Choose the photo.
  ImageRef photo = request.newOriginalImage;
  if (!photo && !originalImage_) {
    photo = loadOriginalImageFromDisk();
    if (!photo) {
      const std::string path = sources_.defaultImagePath();
      if (!path.empty()) photo = loadImageFile(path).image;
      sources_.resetWordSetToDefault();
    }
  }
  bool cut = request.updateCrop;
  if (photo && photo != originalImage_) {
    dispatchSyncMain([&] {
      originalImage_ = photo;
      if (request.installNewOriginalImage) request.installNewOriginalImage(photo);
    });
    cut = true;
  }

  bool rendered = false;
  if (!originalImage_) {
    std::fprintf(stderr, "ERROR: Both images are nil\n");
    outcome_ = Outcome::noPhoto;
  } else {
    // A stamper without a source or without stamps cannot render: give it what it lacks even
    // when the request did not ask for it.
    if (cut || !previewImage_ || !stamper_->srcImg) cutSourceAndSizePreview();
    if (request.recreateWords || stamper_->numStamps == 0) recreateWords(request);
    applyStyle(request);
    rendered = render(request);
  }

  dispatchSyncMain([&] {
    if (request.finish) request.finish(rendered);
  });
}

Rect RenderPipeline::cropRectFor(const Image& photo) const {
  const Size size = photo.size();
  const Rect whole{0, 0, size.w, size.h};
  if (!sources_.cropRectForImageWidth || RenderPipelinePhotoTooThinForCropFrame(size)) return whole;
  Rect r = sources_.cropRectForImageWidth(size.w);
  if (r.x >= 0 && r.y >= 0 && r.x + r.w <= size.w && r.y + r.h <= size.h) return r;
  if (!(r.w > 0 && r.h > 0)) return whole;
  // The frame can reach past the photo: its minimum size exceeds a panorama's height, or in a
  // ratio mode a small frame near an edge ends beyond it. The cut would stretch the part on the
  // photo over the whole picture, so the frame is moved onto the photo, keeping its size and
  // ratio, and cut only along a side where it is larger than the photo.
  auto onPhoto = [](float& origin, float& length, float limit) {
    if (length >= limit) {
      origin = 0;
      length = limit;
    } else if (origin < 0) {
      origin = 0;
    } else if (origin + length > limit) {
      origin = limit - length;
    }
  };
  onPhoto(r.x, r.w, size.w);
  onPhoto(r.y, r.h, size.h);
  return r;
}

void RenderPipeline::cutSourceAndSizePreview() {
  const auto start = std::chrono::steady_clock::now();
  const ImageRef photo = atScaleOne(originalImage_);
  const Rect crop = cropRectFor(*photo);
  const PixelSize size = RenderPipelinePreviewSize(crop, sources_.pixelBudget());

  JTImage* source = nullptr;
  if (ImageRef cutImage =
          imageWithSize(*photo, {static_cast<float>(size.w), static_cast<float>(size.h)}, crop)) {
    source = createJTImageWithType(*cutImage, JTImageTypeXRGB32);
  }
  if (!source || source->w != size.w || source->h != size.h) {
    // The photo could not be drawn at that size: render a black source rather than stop.
    JTImageRelease(source);
    source = JTImageCreate(size.w, size.h, JTImageTypeXRGB32);
  }
  JTStamperSetSourceImage(stamper_, source);
  JTImageRelease(source);

  JTImageRelease(previewImage_);
  previewImage_ = JTImageCreate(size.w, size.h, JTImageTypeXRGB32);
  timings_.cut = secondsSince(start);
}

void RenderPipeline::recreateWords(const Request& request) {
  const std::vector<std::string> words = sources_.wordSet();
  std::vector<int> fonts;
  if (request.preset) fonts = request.preset->fontIds();
  if (fonts.empty()) fonts = VerbaluxPreset().fontIds();

  std::vector<std::string> pairedWords;
  std::vector<int> pairedFonts;
  randomizeWords(words, fonts, &pairedWords, &pairedFonts);
  // The stamper holds at most this many stamps; a longer stored word set keeps its first words.
  const size_t n = std::min<size_t>(pairedWords.size(), JTSTAMPS_MAX_SRC_STAMPS);
  pairedWords.resize(n);
  pairedFonts.resize(n);

  auto start = std::chrono::steady_clock::now();
  leftOutWords_.clear();
  std::vector<JTImage*> images;
  images.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string fontName = sources_.systemFontName(pairedFonts[i]);
    if (JTImage* img = createUsableWordImage(pairedWords[i], fontName)) images.push_back(img);
  }
  timings_.wordImages = secondsSince(start);

  start = std::chrono::steady_clock::now();
  // Without a word to hand over the engine keeps its old stamps; they must not be drawn.
  noDrawableWord_ = images.empty();
  if (!images.empty()) {
    JTStamperSetStampImages(stamper_, images.data(), static_cast<int32_t>(images.size()));
  }
  JTImageReleaseArray(images.data(), static_cast<int>(images.size()));
  timings_.stamps = secondsSince(start);

  seed_ = RenderPipelineSeedForTime(RenderPipelineTimeValue(sources_.clock()));
  JTStamperSetSeed(stamper_, seed_);
  stampWords_ = std::move(pairedWords);
  stampFonts_ = std::move(pairedFonts);
}

// The stamp image of a word, or null when the engine could not take it (it stops the program on
// a stamp without enough ink) or the word would show as empty boxes; such words are recorded.
JTImage* RenderPipeline::createUsableWordImage(const std::string& word,
                                               const std::string& fontName) {
  if (WordInkCheck chars = sources_.checkWordCharacters(word, fontName); !chars) {
    leftOutWords_.push_back({word, fontName, chars});
    return nullptr;
  }
  JTImage* img = sources_.createWordImage(word, fontName);
  if (isUsableStampImage(img)) return img;
  JTImageRelease(img);
  leftOutWords_.push_back({word, fontName, {WordInkProblem::noInk, 0}});
  return nullptr;
}

void RenderPipeline::applyStyle(const Request& request) {
  if (sources_.currentStyle) {
    JTStamperSetStyle(stamper_, sources_.currentStyle());
  } else if (request.preset) {
    JTStamperSetStyle(stamper_, request.preset->stamperStyle());
  }
}

bool RenderPipeline::render(const Request& request) {
  // No word could be drawn (no fonts at all, or every word left out): nothing to place.
  if (stamper_->numStamps == 0 || noDrawableWord_) {
    outcome_ = Outcome::noDrawableWord;
    return false;
  }
  outcome_ = Outcome::noWordFits;
  auto start = std::chrono::steady_clock::now();
  if (stamper_->currSizeIndex < JTSTAMPS_NUM_STAMP_SIZES) {
    int32_t done = 0;
    for (int32_t left = JTStamperComputeLogStep(stamper_);;
         left = JTStamperComputeLogStep(stamper_)) {
      ++done;
      if (request.progress) request.progress(done, done + left);
      if (left == 0) break;
    }
  }
  timings_.placement = secondsSince(start);
  // A source too small for even the smallest word: the engine has nothing to draw.
  if (stamper_->currLogIndex == 0) return false;
  start = std::chrono::steady_clock::now();
  JTStamperRender(stamper_, previewImage_);
  timings_.preview = secondsSince(start);
  outcome_ = Outcome::rendered;
  return true;
}

void RenderPipeline::randomizeWords(const std::vector<std::string>& words,
                                    const std::vector<int>& fonts,
                                    std::vector<std::string>* toWords,
                                    std::vector<int>* toFonts) const {
  randomizeWords(words, fonts, toWords, toFonts, RenderPipelineTimeValue(sources_.clock()));
}

void RenderPipeline::randomizeWords(const std::vector<std::string>& words,
                                    const std::vector<int>& fonts,
                                    std::vector<std::string>* toWords, std::vector<int>* toFonts,
                                    uint32_t t) {
  JTCheck(toWords != nullptr && toFonts != nullptr);
  std::vector<std::string> outWords = words;
  std::vector<int> outFonts = fonts;
  const uint32_t m = static_cast<uint32_t>(fonts.size());
  if (m == 0 || words.empty()) {
    // Nothing to pair with: no stamps rather than an endless loop or a division by zero.
    toWords->clear();
    toFonts->clear();
    return;
  }
  while (outWords.size() < outFonts.size())
    outWords.insert(outWords.end(), words.begin(), words.end());
  uint32_t r = (t * kLcgA + kLcgC) * kLcgA + kLcgC;
  uint32_t k = (r >> 16) % m;
  while (outFonts.size() < outWords.size()) {
    k = (k + 1) % m;
    outFonts.push_back(outFonts[k]);
  }
  for (size_t i = 0; i < outFonts.size(); ++i) {
    r = r * kLcgA + kLcgC;
    const size_t j = (r >> 16) % static_cast<uint32_t>(outFonts.size());
    std::swap(outFonts[i], outFonts[j]);
  }
  *toWords = std::move(outWords);
  *toFonts = std::move(outFonts);
}

ImageRef RenderPipeline::resultImage() {
  if (!stamper_ || !stamper_->srcImg || stamper_->numStamps == 0 || noDrawableWord_) return nullptr;
  // The renderer stops on an empty log; a source too small for any word has nothing to show.
  if (stamper_->currSizeIndex < JTSTAMPS_NUM_STAMP_SIZES) JTStamperComputeLog(stamper_);
  if (stamper_->currLogIndex == 0) return nullptr;
  JTImage* full =
      JTImageCreate(2 * stamper_->srcImg->w, 2 * stamper_->srcImg->h, JTImageTypeXRGB32);
  JTStamperRenderFullRes(stamper_, full);
  ImageRef image = imageWithJTImage(full, 1.0f, ImageOrientation::Up);
  JTImageRelease(full);
  return image;
}

ImageRef RenderPipeline::croppedOriginalImage() const {
  const ImageRef photo = atScaleOne(originalImage_);
  if (!photo) return nullptr;
  const Rect crop = cropRectFor(*photo);
  const PixelSize size = RenderPipelineCroppedOriginalSize(crop, sources_.pixelBudget());
  return imageWithSize(*photo, {static_cast<float>(size.w), static_cast<float>(size.h)}, crop);
}

ImageRef RenderPipeline::previewPlatformImage() const {
  if (!previewImage_) return nullptr;
  return imageWithJTImage(previewImage_, 1.0f, ImageOrientation::Up);
}

ImageRef RenderPipeline::loadOriginalImageFromDisk() const {
  const std::string path = sources_.originalImagePath();
  if (path.empty() || !fileExists(path)) return nullptr;
  return loadImageFile(path).image;
}

bool RenderPipeline::saveOriginalImageToDisk() const {
  const std::string path = sources_.originalImagePath();
  if (path.empty()) return true;
  if (!originalImage_) return removeFile(path);
  std::string error;
  if (writeJPEGFile(*originalImage_, 0.9f, path, &error)) return true;
  // The old file holds an earlier photo: showing it at the next start would be wrong.
  const bool removed = removeFile(path);
  std::fprintf(stderr, "Verbalux: the photo could not be kept for the next start (%s)%s.\n",
               error.c_str(), removed ? "" : "; an earlier photo may be shown instead");
  return false;
}

std::string RenderPipeline::outcomeMessage(Outcome outcome) {
  switch (outcome) {
    case Outcome::rendered:
      break;
    case Outcome::noPhoto:
      return "there is no photo to render";
    case Outcome::noDrawableWord:
      return "none of the words can be drawn";
    case Outcome::noWordFits:
      return "no word fits into this photo at this size";
  }
  return {};
}

}  // namespace vx
