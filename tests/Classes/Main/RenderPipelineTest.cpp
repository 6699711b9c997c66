#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Classes/Main/RenderPipeline.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/ImageCodecs.h"

namespace vx {
namespace {

// Every file the pipeline touches lives below a scratch VERBALUX_HOME.
const std::string kHome = [] {
  char pattern[] = "/tmp/vx-pipeline-test-XXXXXX";
  std::string dir = mkdtemp(pattern);
  setenv("VERBALUX_HOME", dir.c_str(), 1);
  return dir;
}();
struct RemoveHome {
  ~RemoveHome() { std::filesystem::remove_all(kHome); }
} removeHome;

// A photo with structure, so that edges and colours vary: diagonal bands over a gradient.
ImageRef makePhoto(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t r = (x * 255) / w, g = (y * 255) / h, b = ((x + y) / 40 % 2) ? 200 : 40;
      px[static_cast<size_t>(y) * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  return Image::createWithPixels(w, h, PixelFormat::XRGB32, px.data(), w * 4);
}

// Stand-in word images: a block of ink as wide as the word is long, with a 2-pixel margin.
JTImage* blockWordImage(const std::string& word, const std::string& fontName) {
  const int inkW = 12 * static_cast<int>(word.size()) + 2 * static_cast<int>(fontName.size());
  JTImage* img = JTImageCreate(inkW + 4, 24, JTImageTypeValue8);
  for (int y = 2; y < 22; ++y) std::memset(JTImageRow8(img, y) + 2, 255, inkW);
  return img;
}

struct Harness {
  Rect crop{0, 0, 0, 0};  // empty: the whole photo
  int32_t budget = 300000;
  std::vector<std::string> words{"be", "my", "valentine"};
  double now = 600000000.0;
  int resets = 0;
  std::string defaultImage = std::string(VX_RESOURCES_DIR) + "/defimage.jpg";
  std::vector<ImageRef> installed;
  std::vector<bool> finished;
  VerbaluxPreset preset;

  RenderPipeline::Sources sources() {
    RenderPipeline::Sources s;
    s.cropRectForImageWidth = [this](float w) {
      return crop.w > 0 ? crop : Rect{0, 0, w, w * 0.625f};
    };
    s.pixelBudget = [this] { return budget; };
    s.wordSet = [this] { return words; };
    s.resetWordSetToDefault = [this] { ++resets; };
    s.systemFontName = [](int id) { return std::string(static_cast<size_t>(id % 4), 'f'); };
    s.createWordImage = blockWordImage;
    // The stand-in font names are no fonts: every character counts as drawable.
    s.checkWordCharacters = [](const std::string&, const std::string&) { return WordInkCheck{}; };
    s.clock = [this] { return now; };
    s.originalImagePath = [] { return kHome + "/org.jpg"; };
    s.defaultImagePath = [this] { return defaultImage; };
    return s;
  }

  RenderPipeline::Request request(bool recreateWords, bool updateCrop, ImageRef photo = {}) {
    RenderPipeline::Request r;
    r.preset = &preset;
    r.recreateWords = recreateWords;
    r.updateCrop = updateCrop;
    r.newOriginalImage = std::move(photo);
    r.installNewOriginalImage = [this](const ImageRef& p) { installed.push_back(p); };
    r.finish = [this](bool rendered) { finished.push_back(rendered); };
    return r;
  }
};

std::vector<uint8_t> pixelsOf(const JTImage* img) {
  return {img->d, img->d + static_cast<size_t>(img->bytesPerRow) * img->h};
}

TEST(RenderPipelineSizes, PreviewAndCroppedOriginal) {
  struct {
    Rect crop;
    int32_t budget;
    PixelSize preview, cropped;
  } cases[] = {
      {{0, 0, 1000, 500}, 300000, {387, 194}, {775, 387}},
      {{200, 200, 1000, 500}, 300000, {387, 194}, {775, 387}},
      {{0, 0, 2592, 1936}, 5018112, {1296, 968}, {2592, 1936}},
      {{0, 0, 500, 500}, 1920000, {693, 693}, {1386, 1386}},
      {{0, 0, 300, 400}, 1920000, {600, 800}, {1200, 1600}},
      // Far too long and thin for the engine's 4096-pixel sides: shrunk, ratio kept.
      {{0, 0, 10000, 100}, 5018112, {4096, 41}, {22401, 224}},
      // So thin that the shrunk side would round below the engine's 2 pixels.
      {{0, 0, 100000, 10}, 5018112, {4096, 2}, {224011, 22}},
      {{0, 0, 10, 100000}, 5018112, {2, 4096}, {22, 224011}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RenderPipelinePreviewSize(c.crop, c.budget), c.preview)
        << c.crop.w << "x" << c.crop.h;
    EXPECT_EQ(RenderPipelineCroppedOriginalSize(c.crop, c.budget), c.cropped)
        << c.crop.w << "x" << c.crop.h;
  }
}

TEST(RenderPipelineSeed, FromTimeAndNeverZero) {
  EXPECT_EQ(RenderPipelineTimeValue(600000000.75), 600000000u);
  EXPECT_EQ(RenderPipelineTimeValue(4294967296.0 + 5), 5u);  // truncated to 32 bits
  EXPECT_EQ(RenderPipelineSeedForTime(0), 12345u);
  EXPECT_EQ(RenderPipelineSeedForTime(1), 1103515245u + 12345u);
  // The one time value whose seed would be 0: t = -12345 / 1103515245 modulo 2^32.
  uint32_t inverse = 1103515245u;  // Newton's iteration for the inverse modulo 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - 1103515245u * inverse;
  const uint32_t t = (0u - 12345u) * inverse;
  ASSERT_EQ(t * 1103515245u + 12345u, 0u);
  EXPECT_NE(RenderPipelineSeedForTime(t), 0u);
}

TEST(RenderPipelinePairing, WordsRepeatUntilTheyCoverTheFonts) {
  struct {
    std::vector<std::string> words;
    std::vector<int> fonts;
    std::vector<std::string> wantWords;
  } cases[] = {
      {{"a", "b", "c"}, {7}, {"a", "b", "c"}},
      {{"a", "b"}, {1, 2, 3, 4, 5}, {"a", "b", "a", "b", "a", "b"}},
      {{"x"}, {3, 9}, {"x", "x"}},
      {{"a", "b", "c", "d", "e", "f", "g"}, {1, 2, 3}, {"a", "b", "c", "d", "e", "f", "g"}},
  };
  for (const auto& c : cases) {
    for (uint32_t t : {0u, 1u, 600000000u, 0xFFFFFFFFu}) {
      std::vector<std::string> words;
      std::vector<int> fonts;
      RenderPipeline::randomizeWords(c.words, c.fonts, &words, &fonts, t);
      EXPECT_EQ(words, c.wantWords);
      ASSERT_EQ(fonts.size(), words.size());
      // Every font is used, and none more than once more often than another.
      std::map<int, int> uses;
      for (int f : fonts) ++uses[f];
      ASSERT_EQ(uses.size(), c.fonts.size());
      int lo = 1 << 30, hi = 0;
      for (const auto& [font, n] : uses) lo = std::min(lo, n), hi = std::max(hi, n);
      EXPECT_LE(hi - lo, 1) << "t=" << t;
    }
  }
}

TEST(RenderPipelinePairing, ShuffleFollowsTheTime) {
  const std::vector<std::string> words{"a", "b", "c", "d", "e"};
  const std::vector<int> fonts{1, 2, 3, 4, 5};
  std::vector<std::string> w1, w2;
  std::vector<int> f1, f2, f3;
  RenderPipeline::randomizeWords(words, fonts, &w1, &f1, 1000);
  RenderPipeline::randomizeWords(words, fonts, &w2, &f2, 1000);
  EXPECT_EQ(f1, f2);
  bool changed = false;
  for (uint32_t t = 1001; t < 1010 && !changed; ++t) {
    RenderPipeline::randomizeWords(words, fonts, &w2, &f3, t);
    changed = f3 != f1;
  }
  EXPECT_TRUE(changed);
}

class RenderPipelineWorker : public ::testing::Test {
 protected:
  void SetUp() override { removeFile(kHome + "/org.jpg"); }
  Harness h;
};

TEST_F(RenderPipelineWorker, FirstStartRendersTheDefaultPhotoWithDefaultWords) {
  RenderPipeline p(h.sources());
  p.runWorker(h.request(true, false));
  ASSERT_EQ(h.installed.size(), 1u);
  ASSERT_TRUE(h.installed[0]);
  EXPECT_EQ(h.installed[0], p.originalImage());
  EXPECT_EQ(h.resets, 1);
  EXPECT_EQ(h.finished, std::vector<bool>{true});
  const Size photo = p.originalImage()->size();
  const PixelSize want = RenderPipelinePreviewSize({0, 0, photo.w, photo.w * 0.625f}, h.budget);
  ASSERT_TRUE(p.previewImage());
  EXPECT_EQ(p.previewImage()->w, want.w);
  EXPECT_EQ(p.previewImage()->h, want.h);
  EXPECT_EQ(p.stamper()->srcImg->w, want.w);
  EXPECT_GT(p.stamper()->currLogIndex, 0u);
  EXPECT_EQ(p.seed(), RenderPipelineSeedForTime(600000000u));
}

TEST_F(RenderPipelineWorker, StoredPhotoComesBeforeTheDefault) {
  {
    RenderPipeline saver(h.sources());
    saver.setOriginalImage(makePhoto(320, 200));
    saver.saveOriginalImageToDisk();
  }
  RenderPipeline p(h.sources());
  p.runWorker(h.request(true, false));
  ASSERT_EQ(h.installed.size(), 1u);
  EXPECT_EQ(p.originalImage()->size(), (Size{320, 200}));
  EXPECT_EQ(h.resets, 0);
}

TEST_F(RenderPipelineWorker, NoPhotoAtAllLogsAndStillFinishes) {
  h.defaultImage = kHome + "/missing.jpg";
  RenderPipeline p(h.sources());
  testing::internal::CaptureStderr();
  p.runWorker(h.request(true, true));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ERROR: Both images are nil\n"), std::string::npos) << log;
  EXPECT_TRUE(h.installed.empty());
  EXPECT_EQ(h.finished, std::vector<bool>{false});
  EXPECT_EQ(p.previewImage(), nullptr);
  EXPECT_EQ(p.resultImage(), nullptr);
}

TEST_F(RenderPipelineWorker, HeldPhotoIsCutAgainOnlyWithUpdateCrop) {
  const ImageRef photo = makePhoto(1200, 800);
  h.crop = {0, 0, 1000, 500};
  RenderPipeline p(h.sources());
  p.runWorker(h.request(true, false, photo));
  ASSERT_EQ(p.previewImage()->w, 387);
  ASSERT_EQ(p.previewImage()->h, 194);
  const JTImage* source = p.stamper()->srcImg;

  h.crop = {0, 0, 600, 600};
  p.runWorker(h.request(false, false, photo));  // the same object, no update crop
  EXPECT_EQ(h.installed.size(), 1u);
  EXPECT_EQ(p.stamper()->srcImg, source);
  EXPECT_EQ(p.previewImage()->w, 387);

  p.runWorker(h.request(false, true, photo));
  EXPECT_EQ(h.installed.size(), 1u);
  EXPECT_NE(p.stamper()->srcImg, source);
  EXPECT_EQ(p.previewImage()->w, 274);
  EXPECT_EQ(p.previewImage()->h, 274);
  EXPECT_EQ(h.finished, (std::vector<bool>{true, true, true}));
}

TEST_F(RenderPipelineWorker, WordsAndSeedChangeOnlyWhenRecreated) {
  const ImageRef photo = makePhoto(900, 600);
  RenderPipeline p(h.sources());
  p.runWorker(h.request(true, false, photo));
  const uint32_t seed = p.seed();
  const auto fonts = p.stampFonts();
  const auto preview = pixelsOf(p.previewImage());

  h.now += 777;
  h.words = {"other", "words"};
  p.runWorker(h.request(false, false));
  EXPECT_EQ(p.seed(), seed);
  EXPECT_EQ(p.stampFonts(), fonts);
  EXPECT_EQ(pixelsOf(p.previewImage()), preview);

  p.runWorker(h.request(true, false));
  EXPECT_EQ(p.seed(), RenderPipelineSeedForTime(600000777u));
  EXPECT_EQ(p.stampWords(), (std::vector<std::string>{"other", "words"}));
  EXPECT_NE(pixelsOf(p.previewImage()), preview);
}

TEST_F(RenderPipelineWorker, SameInputsSameSeedSamePicture) {
  const ImageRef photo = makePhoto(900, 600);
  std::vector<uint8_t> first;
  for (int run = 0; run < 2; ++run) {
    RenderPipeline p(h.sources());
    p.runWorker(h.request(true, false, photo));
    ImageRef result = p.resultImage();
    ASSERT_TRUE(result);
    const Bytes jpeg = encodeJPEG(*result, 0.9f);
    if (run == 0)
      first = jpeg;
    else
      EXPECT_EQ(jpeg, first);
  }
}

TEST_F(RenderPipelineWorker, SharingProvidersSizes) {
  h.crop = {100, 100, 1000, 500};
  const ImageRef photo = makePhoto(1200, 800);
  RenderPipeline p(h.sources());
  p.runWorker(h.request(true, false, photo));
  ImageRef result = p.resultImage();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->pixelWidth(), 774);
  EXPECT_EQ(result->pixelHeight(), 388);
  EXPECT_EQ(p.originalImageForSharing(), photo);
  ImageRef cropped = p.croppedOriginalImage();
  ASSERT_TRUE(cropped);
  EXPECT_EQ(cropped->pixelWidth(), 775);
  EXPECT_EQ(cropped->pixelHeight(), 387);
  // The crop's top-left pixel of the photo is the cropped picture's top-left pixel.
  EXPECT_EQ(cropped->pixel(0, 0) & 0xFFFFFF, photo->pixel(100, 100) & 0xFFFFFF);
}

TEST_F(RenderPipelineWorker, AFrameReachingPastThePhotoIsMovedOntoIt) {
  // A 6:1 panorama: the frame's minimum size reaches below it; a ratio frame overhangs an edge.
  const ImageRef photo = makePhoto(1200, 200);
  struct {
    Rect crop, onPhoto;
  } cases[] = {
      {{0, 0, 1200, 240}, {0, 0, 1200, 200}},
      {{-100, 50, 500, 500}, {0, 0, 500, 200}},
      {{900, 0, 600, 100}, {600, 0, 600, 100}},
      {{-50, -20, 320, 180}, {0, 0, 320, 180}},
  };
  for (const auto& c : cases) {
    h.crop = c.crop;
    RenderPipeline p(h.sources());
    p.runWorker(h.request(true, true, photo));
    const PixelSize want = RenderPipelinePreviewSize(c.onPhoto, h.budget);
    ASSERT_TRUE(p.previewImage());
    EXPECT_EQ(p.previewImage()->w, want.w) << c.crop.x << "," << c.crop.y;
    EXPECT_EQ(p.previewImage()->h, want.h) << c.crop.x << "," << c.crop.y;
    ImageRef cropped = p.croppedOriginalImage();
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->pixelWidth(), RenderPipelineCroppedOriginalSize(c.onPhoto, h.budget).w);
    EXPECT_EQ(cropped->pixelHeight(), RenderPipelineCroppedOriginalSize(c.onPhoto, h.budget).h);
    // The cropped picture starts at the moved frame's corner: nothing is stretched.
    EXPECT_EQ(cropped->pixel(0, 0) & 0xFFFFFF,
              photo->pixel(int(c.onPhoto.x), int(c.onPhoto.y)) & 0xFFFFFF);
  }
}

TEST_F(RenderPipelineWorker, RunsOnTheBackgroundQueueAndFinishesOnTheMainThread) {
  RenderPipeline p(h.sources());
  RenderPipeline::Request r = h.request(true, false, makePhoto(600, 400));
  bool installOnMain = false, finishOnMain = false, done = false;
  r.installNewOriginalImage = [&](const ImageRef&) { installOnMain = isMainThread(); };
  r.finish = [&](bool rendered) {
    finishOnMain = isMainThread();
    done = rendered;
  };
  p.startWorker(r);
  ASSERT_TRUE(runMainLoopUntil([&] { return done; }, 60));
  EXPECT_TRUE(installOnMain);
  EXPECT_TRUE(finishOnMain);
}

TEST_F(RenderPipelineWorker, AcrossABackgroundPeriod) {
  RenderPipeline p(h.sources());
  p.runWorker(h.request(true, false, makePhoto(640, 400)));
  // Leaving the foreground: the photo goes to its file and the engine is given up.
  p.saveOriginalImageToDisk();
  p.releaseEngine();
  EXPECT_EQ(p.stamper(), nullptr);
  EXPECT_EQ(p.originalImage(), nullptr);
  EXPECT_TRUE(p.ensureStamper());
  EXPECT_FALSE(p.ensureStamper());  // a second call keeps the stamper it made

  // Returning: the photo is read back and rendered with fresh words and the crop.
  p.runWorker(h.request(true, true));
  ASSERT_TRUE(p.originalImage());
  EXPECT_EQ(p.originalImage()->size(), (Size{640, 400}));
  EXPECT_EQ(h.resets, 0);
  EXPECT_EQ(h.finished, (std::vector<bool>{true, true}));

  // A new stamper given a photo but asked for neither cut nor words still renders.
  p.releaseEngine();
  p.ensureStamper();
  p.setOriginalImage(makePhoto(640, 400));
  p.runWorker(h.request(false, false));
  EXPECT_EQ(h.finished.back(), true);
  EXPECT_GT(p.stamper()->currLogIndex, 0u);
}

TEST_F(RenderPipelineWorker, PhotoFileWrittenReadBackAndRemoved) {
  const std::string path = kHome + "/org.jpg";
  RenderPipeline p(h.sources());
  EXPECT_EQ(p.loadOriginalImageFromDisk(), nullptr);

  p.setOriginalImage(makePhoto(640, 480));
  p.saveOriginalImageToDisk();
  ASSERT_TRUE(fileExists(path));
  ImageRef back = p.loadOriginalImageFromDisk();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size(), (Size{640, 480}));

  p.setOriginalImage(nullptr);
  p.saveOriginalImageToDisk();
  EXPECT_FALSE(fileExists(path));

  // A damaged file counts as no photo.
  ASSERT_TRUE(writeFileAtomically(path, std::string_view("not a picture")));
  EXPECT_EQ(p.loadOriginalImageFromDisk(), nullptr);
}

// Word images as the fonts would draw such words: nothing, a sliver, or a normal block.
JTImage* inkByWord(const std::string& word, const std::string& fontName) {
  if (word == "blank") {
    JTImage* img = JTImageCreate(120, 30, JTImageTypeValue8);
    JTImageSetAllPixels(img, 0);
    return img;
  }
  if (word == "sliver") {
    JTImage* img = JTImageCreate(40, 30, JTImageTypeValue8);
    JTImageSetAllPixels(img, 0);
    for (int y = 5; y < 25; ++y) JTImageRow8(img, y)[10] = 255;  // 1 x 20 pixels of ink
    return img;
  }
  return blockWordImage(word, fontName);
}

WordInkCheck boxesAreMissing(const std::string& word, const std::string&) {
  if (word == "boxes") return {WordInkProblem::missingCharacter, 0x4E2D};
  return {};
}

TEST_F(RenderPipelineWorker, WordsTheEngineWouldRefuseAreLeftOutAndTheRestRender) {
  RenderPipeline::Sources src = h.sources();
  src.createWordImage = inkByWord;
  src.checkWordCharacters = boxesAreMissing;
  h.words = {"blank", "SUN", "sliver", "boxes", "SKY"};
  RenderPipeline p(src);
  p.runWorker(h.request(true, false, makePhoto(600, 400)));
  EXPECT_EQ(h.finished, (std::vector<bool>{true}));
  EXPECT_EQ(p.lastOutcome(), RenderPipeline::Outcome::rendered);
  std::vector<std::string> leftOut;
  for (const auto& w : p.leftOutWords()) {
    leftOut.push_back(w.word);
    EXPECT_EQ(w.check.problem,
              w.word == "boxes" ? WordInkProblem::missingCharacter : WordInkProblem::noInk)
        << w.word;
  }
  EXPECT_EQ(leftOut, (std::vector<std::string>{"blank", "sliver", "boxes"}));
  // Two words, each with every one of the preset's fonts it was paired with.
  EXPECT_EQ(p.stamper()->numStamps, static_cast<int32_t>(p.stampWords().size()) - 3);
  EXPECT_TRUE(p.resultImage());
}

// The check the pipeline makes before handing a word image over is the engine's own: a stamp it
// calls usable is taken, one it refuses would have stopped the program.
TEST(RenderPipelineStampCheckDeathTest, AgreesWithTheEngine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int side = JTSTAMPS_MIN_CROPPED_STAMP_SIDE - 2 * JTSTAMPS_CROP_BORDER;
  struct Case {
    int inkW, inkH;
  };
  // clang-format off
  const Case cases[] = {
      {side - 1, 40}, {40, side - 1}, {side - 1, side - 1}, {side, side}, {side, 40}, {60, 40},
  };
  // clang-format on
  for (const Case& c : cases) {
    JTImage* img = JTImageCreate(c.inkW + 20, c.inkH + 20, JTImageTypeValue8);
    JTImageSetAllPixels(img, 0);
    for (int y = 10; y < 10 + c.inkH; ++y) std::memset(JTImageRow8(img, y) + 10, 255, c.inkW);
    auto stamp = [img] {
      JTStamper* sr = JTStamperAlloc();
      JTStamperSetStampImages(sr, &img, 1);
      JTStamperFree(sr);
    };
    if (isUsableStampImage(img)) {
      stamp();
      EXPECT_TRUE(c.inkW >= side && c.inkH >= side) << c.inkW << "x" << c.inkH;
    } else {
      EXPECT_DEATH(stamp(), "JTStamper/JTStamper") << c.inkW << "x" << c.inkH;
    }
    JTImageRelease(img);
  }
}

TEST_F(RenderPipelineWorker, NoDrawableWordFailsAndNeverDrawsTheOldWords) {
  RenderPipeline::Sources src = h.sources();
  src.createWordImage = inkByWord;
  RenderPipeline p(src);
  p.runWorker(h.request(true, false, makePhoto(600, 400)));
  ASSERT_EQ(h.finished, (std::vector<bool>{true}));
  // A stored word set of words without ink replaces the words: nothing is drawn, not even the
  // stamps the engine still holds from before.
  h.words = {"blank", "sliver"};
  p.runWorker(h.request(true, false));
  EXPECT_EQ(h.finished.back(), false);
  EXPECT_EQ(p.lastOutcome(), RenderPipeline::Outcome::noDrawableWord);
  EXPECT_FALSE(p.resultImage());
  p.runWorker(h.request(false, true));  // a crop change keeps the words
  EXPECT_EQ(h.finished.back(), false);
  EXPECT_EQ(RenderPipeline::outcomeMessage(p.lastOutcome()), "none of the words can be drawn");
  // Drawable words again render again.
  h.words = {"SUN"};
  p.runWorker(h.request(true, false));
  EXPECT_EQ(h.finished.back(), true);
  EXPECT_TRUE(p.resultImage());
}

TEST(RenderPipelineThinPhotos, TooThinForTheCropFrameInEitherDirection) {
  struct Case {
    float w, h;
    bool tooThin;
  };
  // clang-format off
  const Case cases[] = {
      {3, 3000, true},   {3000, 3, true},   {8, 3000, true},   {3000, 8, true},
      {17, 3000, true},  {3000, 20, true},  {18, 3000, false}, {3000, 21, false},
      {640, 480, false}, {1, 1, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(RenderPipelinePhotoTooThinForCropFrame({c.w, c.h}), c.tooThin) << c.w << "x" << c.h;
  }
}

TEST_F(RenderPipelineWorker, TallThinPhotosAreTreatedLikeWideOnes) {
  // The crop frame over a photo under a point wide gives a square of the photo's width, as it
  // does on the main screen; the whole photo is cut instead, as for a wide photo.
  h.crop = {0, 0, 3, 3};
  h.budget = 120000;
  struct Result {
    RenderPipeline::Outcome outcome;
    int w, h;
  };
  std::vector<Result> results;
  for (Size size : {Size{3, 3000}, Size{3000, 3}}) {
    RenderPipeline p(h.sources());
    p.runWorker(h.request(true, true, makePhoto(int(size.w), int(size.h))));
    ASSERT_TRUE(p.previewImage());
    results.push_back({p.lastOutcome(), p.previewImage()->w, p.previewImage()->h});
  }
  EXPECT_EQ(results[0].w, results[1].h) << "the tall photo is cut whole, not as a square";
  EXPECT_EQ(results[0].h, results[1].w);
  // Words lie across: a strip four pixels wide holds none of them.
  EXPECT_EQ(results[0].outcome, RenderPipeline::Outcome::noWordFits);
}

TEST_F(RenderPipelineWorker, FailedPhotoSaveLeavesNoOutdatedPhoto) {
  const std::string path = kHome + "/org.jpg";
  RenderPipeline p(h.sources());
  p.setOriginalImage(makePhoto(64, 48));
  ASSERT_TRUE(p.saveOriginalImageToDisk());
  p.setOriginalImage(makePhoto(80, 40));
  {
    // A full disk.
    ScopedFileWriteOps full({[](int, const void*, std::size_t) { return 0L; }, {}});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.saveOriginalImageToDisk());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not be kept"), std::string::npos) << err;
  }
  EXPECT_FALSE(fileExists(path)) << "the earlier photo would be shown at the next start";
}

}  // namespace
}  // namespace vx
