// The computing side of the main screen: the one stamper of the application and the worker that
// turns the photo, the crop rectangle, the active words and the current preset into a preview;
// the pairing of words with fonts; the photo file kept across background periods; and the three
// image providers of the share screen. No user interface here: the main screen's controller owns
// one of these and supplies the two main-thread steps, and the command-line renderer drives the
// very same code.
//
// Threads: runWorker runs on one thread at a time (startWorker hands it to the high-priority
// background queue) and enters the main thread synchronously twice, to install a new photo and
// to finish. Nothing else may touch the pipeline while a worker or provider runs; the
// application guarantees that by ignoring input meanwhile. The engine's random generator is one
// process-wide state, so two pipelines must never render at the same time in one process.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/WordImages.h"
#include "JTCore/JTImage.h"
#include "JTStamper/JTStamper.h"
#include "Platform/Foundation/Geometry.h"
#include "Platform/Graphics/Image.h"

namespace vx {

class VerbaluxPreset;

// True when a photo is too thin for the crop frame on the main screen: fitted into the photo
// area it is under two points across, where the frame's unit (its width less a point) no longer
// measures the photo. Such a photo is cut whole, for tall and wide photos alike.
bool RenderPipelinePhotoTooThinForCropFrame(Size photoSize);

// Preview size from the crop rectangle (photo pixels) and the pixel budget N: a = cw / ch,
// g = sqrt(N / a), W = lroundf(0.5 a g), H = lroundf(0.5 g), in single precision. A crop so
// long and thin that a side would exceed the engine's 4096 pixels is shrunk to fit, keeping its
// ratio, and no side is below the engine's 2 pixels.
struct PixelSize {
  int w = 0, h = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};
PixelSize RenderPipelinePreviewSize(Rect cropRect, int32_t pixelBudget);
// The cropped original for sharing: lroundf(a g) x lroundf(g), about twice the preview.
PixelSize RenderPipelineCroppedOriginalSize(Rect cropRect, int32_t pixelBudget);

// Seconds since 1 January 2001 (UTC) truncated to 32 bits, as the seed and the pairing use it.
uint32_t RenderPipelineTimeValue(double secondsSince2001);
// The stamper seed of a time value: t * 1103515245 + 12345 modulo 2^32, or 1 where that is 0
// (the stamper refuses 0).
uint32_t RenderPipelineSeedForTime(uint32_t t);

class RenderPipeline {
 public:
  struct Sources;
  // Fills every unset member of sources with the application's own source.
  static void fillDefaultSources(Sources* sources);

  // Where the pipeline gets what other modules own. Unset members fall back to the
  // application's own sources (WordController, FontPickerController, VerbaluxAppDelegate, the
  // clock, the caches directory, the bundle); the command-line renderer replaces some.
  struct Sources {
    // The crop rectangle in the pixels of a photo of the given width (crop frame); unset means
    // the whole photo. One reaching past the photo is moved onto it (and cut where it is larger)
    // before anything is sized.
    std::function<Rect(float imageWidth)> cropRectForImageWidth;
    // The device pixel budget.
    std::function<int32_t()> pixelBudget;
    // The active word set; never empty.
    std::function<std::vector<std::string>()> wordSet;
    // Called when the default photo replaces a missing photo.
    std::function<void()> resetWordSetToDefault;
    // The platform font name of a font id.
    std::function<std::string(int fontId)> systemFontName;
    // A new Value8 stamp image of a word in a font, owned by the caller.
    std::function<JTImage*(const std::string& word, const std::string& fontName)> createWordImage;
    // Whether a word's characters can be drawn in a font (checkWordCharacters when unset); a
    // word that fails is left out before its image is made.
    std::function<WordInkCheck(const std::string& word, const std::string& fontName)>
        checkWordCharacters;
    // Seconds since 1 January 2001, UTC.
    std::function<double()> clock;
    // The style of the current preset at the moment of rendering; unset takes the preset of the
    // request.
    std::function<JTStamperStyle()> currentStyle;
    // Path of "org.jpg" and of the resource "defimage.jpg".
    std::function<std::string()> originalImagePath;
    std::function<std::string()> defaultImagePath;
  };

  // One render. The two steps run on the main thread while the worker waits.
  struct Request {
    // The preset current when the render was requested: its fonts are paired with the words.
    const VerbaluxPreset* preset = nullptr;
    bool showActivity = true;
    bool recreateWords = false;
    bool updateCrop = false;
    // A photo that replaces the current one, or null.
    ImageRef newOriginalImage;
    // After the pipeline has taken the new photo (screen updates: crop menu, photo view, which
    // resets the crop frame before the source is cut).
    std::function<void(const ImageRef& photo)> installNewOriginalImage;
    // Last; told whether a preview was rendered.
    std::function<void(bool rendered)> finish;
    // Optional: the placement's progress, steps done and steps in all, on the worker's thread.
    std::function<void(int32_t done, int32_t total)> progress;
  };

  // How the last worker run ended.
  enum class Outcome {
    rendered,
    noPhoto,         // neither a photo nor the default photo ("ERROR: Both images are nil")
    noDrawableWord,  // every word was left out (see leftOutWords)
    noWordFits,      // the photo or its crop is too small or thin for even the smallest word
  };
  // One sentence for the user about an outcome other than rendered.
  static std::string outcomeMessage(Outcome outcome);

  // A word of the word set that was not handed to the engine, with the font it was paired with
  // and why (the engine would stop on its stamp, or the word would show as empty boxes).
  struct LeftOutWord {
    std::string word, fontName;
    WordInkCheck check;
  };

  // Where each part of the last worker run went, in seconds (for benchmarks and the tool).
  struct Timings {
    double cut = 0, wordImages = 0, stamps = 0, placement = 0, preview = 0;
  };

  // Allocates the stamper.
  explicit RenderPipeline(Sources sources = {});
  ~RenderPipeline();
  RenderPipeline(const RenderPipeline&) = delete;
  RenderPipeline& operator=(const RenderPipeline&) = delete;

  // Hands runWorker to the high-priority background queue and returns at once. The request's
  // preset must stay alive until its finish step has run.
  void startWorker(Request request);
  // The worker itself, on the calling thread (a background thread in the application).
  void runWorker(const Request& request);

  // Pairs every word with a font; both outputs get the same length (the word list repeated
  // until it covers the fonts). Uses the clock for its shuffle; the second form takes the
  // time value itself.
  void randomizeWords(const std::vector<std::string>& words, const std::vector<int>& fonts,
                      std::vector<std::string>* toWords, std::vector<int>* toFonts) const;
  static void randomizeWords(const std::vector<std::string>& words, const std::vector<int>& fonts,
                             std::vector<std::string>* toWords, std::vector<int>* toFonts,
                             uint32_t timeValue);

  // The three image providers of the share screen (any thread, nothing else running; the
  // caller marks the render as in flight around them, as for a preview).
  // The finished picture at twice the preview's width and height; null before any render.
  ImageRef resultImage();
  // The photo as held.
  ImageRef originalImageForSharing() const { return originalImage_; }
  // The photo's crop rectangle at about the result's size; null without a photo.
  ImageRef croppedOriginalImage() const;

  // The photo read from "org.jpg", or null when it is missing or unreadable.
  ImageRef loadOriginalImageFromDisk() const;
  // With a photo: writes it to "org.jpg" (JPEG, quality 0.9), replacing an older file; without
  // one: removes the file. False when that failed: the file then no longer holds an outdated
  // photo (it is removed), so the next start shows the default photo instead of an old one, and
  // one line on standard error says so. Nothing else is affected.
  bool saveOriginalImageToDisk() const;

  // State the screens and lifecycle handlers use (main thread, no worker running).
  JTStamper* stamper() const { return stamper_; }
  // Drops the stamper, the photo and the preview buffer (leaving the foreground).
  void releaseEngine();
  // Allocates a stamper when none is held; true when a new one was made (the caller then applies
  // the fine-tune values).
  bool ensureStamper();
  const ImageRef& originalImage() const { return originalImage_; }
  void setOriginalImage(ImageRef image) { originalImage_ = std::move(image); }
  // The preview buffer the stamper renders into (XRGB32); null before the first cut.
  JTImage* previewImage() const { return previewImage_; }
  // The preview as a platform image (scale 1, upright); null without one.
  ImageRef previewPlatformImage() const;
  // The words and fonts of the last word recreation, and the seed then set.
  const std::vector<std::string>& stampWords() const { return stampWords_; }
  const std::vector<int>& stampFonts() const { return stampFonts_; }
  uint32_t seed() const { return seed_; }
  const Timings& lastTimings() const { return timings_; }
  Outcome lastOutcome() const { return outcome_; }
  // The words the last word recreation left out, in the order of the pairing (a word paired
  // with several fonts can appear once per font).
  const std::vector<LeftOutWord>& leftOutWords() const { return leftOutWords_; }
  const Sources& sources() const { return sources_; }

 private:
  Rect cropRectFor(const Image& photo) const;
  void cutSourceAndSizePreview();
  void recreateWords(const Request& request);
  JTImage* createUsableWordImage(const std::string& word, const std::string& fontName);
  void applyStyle(const Request& request);
  bool render(const Request& request);

  Sources sources_;
  JTStamper* stamper_ = nullptr;
  ImageRef originalImage_;
  JTImage* previewImage_ = nullptr;
  std::vector<std::string> stampWords_;
  std::vector<int> stampFonts_;
  uint32_t seed_ = 0;
  Timings timings_;
  Outcome outcome_ = Outcome::rendered;
  std::vector<LeftOutWord> leftOutWords_;
  // The last word recreation had no word to hand over: the engine's stamps are stale.
  bool noDrawableWord_ = false;
};

}  // namespace vx
