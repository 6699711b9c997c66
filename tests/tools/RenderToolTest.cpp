// verbalux-render end to end: the program is run as a user runs it, in a scratch VERBALUX_HOME.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Main/RenderPipeline.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/ImageCodecs.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

const std::string kTool = std::string(VX_BUILD_DIR) + "/tools/verbalux-render/verbalux-render";
const std::string kPhotos = VX_PHOTOS_DIR;
// A small budget keeps every render quick; sizes follow from it as from any other.
constexpr int kBudget = 120000;

struct ToolRun {
  int status = -1;
  std::string out, err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

int countLines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

class RenderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx-render-tool-XXXXXX";
    home_ = mkdtemp(pattern);
    setenv("VERBALUX_HOME", home_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    UserDefaults::standard().reopen(paths::settingsFile());
  }
  void TearDown() override { fs::remove_all(home_); }

  ToolRun run(const std::vector<std::string>& args) {
    std::string cmd = quote(kTool);
    for (const auto& a : args) cmd += " " + quote(a);
    cmd += " >" + quote(home_ + "/stdout") + " 2>" + quote(home_ + "/stderr");
    ToolRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(home_ + "/stdout");
    r.err = slurp(home_ + "/stderr");
    return r;
  }
  std::string path(const std::string& name) const { return home_ + "/" + name; }
  std::vector<std::string> quick(std::vector<std::string> args) const {
    args.insert(args.end(), {"--budget", std::to_string(kBudget), "--seed", "4242"});
    return args;
  }
  static PixelSize sizeOf(const std::string& file) {
    ImageLoadResult r = loadImageFile(file);
    if (!r) return {};
    return {static_cast<int>(r.image->size().w), static_cast<int>(r.image->size().h)};
  }

  std::string home_;
};

// Within a pixel of the size the whole photo would give: the crop frame's bottom edge lies at
// (H - 1) / (W - 1) units of the on-screen photo, a hair short of its full height.
void expectNear(PixelSize got, PixelSize want, const std::string& what) {
  EXPECT_NEAR(got.w, want.w, 1) << what;
  EXPECT_NEAR(got.h, want.h, 1) << what;
}

TEST_F(RenderTool, OutputsHaveThePipelineSizes) {
  for (const std::string name : {"coffee.png", "astronaut.png", "kite.jpg"}) {
    const std::string photo = kPhotos + "/" + name;
    ImageLoadResult in = loadImageFile(photo);
    ASSERT_TRUE(in);
    const Rect whole{0, 0, in.image->size().w, in.image->size().h};
    PixelSize got[3];
    const char* kinds[3] = {"--preview", "--cropped-original", "--force"};
    for (int k = 0; k < 3; ++k) {
      ToolRun r = run(quick({kinds[k], "--force", "-o", path("out.jpg"), photo}));
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_NE(r.err.find("wrote " + path("out.jpg")), std::string::npos) << r.err;
      got[k] = sizeOf(path("out.jpg"));
    }
    expectNear(got[0], RenderPipelinePreviewSize(whole, kBudget), name + " preview");
    expectNear(got[1], RenderPipelineCroppedOriginalSize(whole, kBudget), name + " cropped");
    EXPECT_EQ(got[2], (PixelSize{2 * got[0].w, 2 * got[0].h})) << name << " finished picture";
  }
  // A square crop of a wide photo.
  ToolRun r =
      run(quick({"--crop", "1:1", "--preview", "-o", path("square.jpg"), kPhotos + "/kite.jpg"}));
  ASSERT_EQ(r.status, 0) << r.err;
  expectNear(sizeOf(path("square.jpg")), RenderPipelinePreviewSize({0, 0, 1, 1}, kBudget), "1:1");
}

TEST_F(RenderTool, DefaultPhotoAndSameSeedSameBytes) {
  ASSERT_EQ(run(quick({"-o", path("a.jpg")})).status, 0);
  ASSERT_EQ(run(quick({"-o", path("b.jpg")})).status, 0);
  ToolRun other = run({"--budget", std::to_string(kBudget), "--seed", "4243", "-o", path("c.jpg")});
  ASSERT_EQ(other.status, 0) << other.err;
  const std::string a = slurp(path("a.jpg"));
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, slurp(path("b.jpg")));
  EXPECT_NE(a, slurp(path("c.jpg")));
  // The default photo is a resource of 1600 x 1000.
  const PixelSize preview = RenderPipelinePreviewSize({0, 0, 1600, 1000}, kBudget);
  expectNear(sizeOf(path("a.jpg")), {2 * preview.w, 2 * preview.h}, "default photo");
}

TEST_F(RenderTool, BadInputGivesOneLineAndNoOutput) {
  ASSERT_TRUE(writeFileAtomically(path("garbage.jpg"), std::string_view("no picture here")));
  const std::string jpeg = slurp(kPhotos + "/kite.jpg");
  ASSERT_TRUE(
      writeFileAtomically(path("cut.jpg"), std::string_view(jpeg).substr(0, jpeg.size() / 3)));
  const std::string photo = kPhotos + "/coffee.png";
  struct {
    const char* name;
    std::vector<std::string> args;
    const char* message;
    int status;
  } cases[] = {
      {"missing photo", {path("none.jpg")}, "none.jpg", 1},
      {"not a picture", {path("garbage.jpg")}, "garbage.jpg", 1},
      {"cut-short JPEG", {path("cut.jpg")}, "cut.jpg", 1},
      {"unknown preset", {"--preset", "Neon Dreams", photo}, "unknown preset", 1},
      {"slot out of range", {"--preset", "8", photo}, "unknown preset", 1},
      {"invalid preset string",
       {"--preset-string", "id=VX&ver=1.0&name=x&data=%%%", photo},
       "invalid preset string",
       1},
      {"empty word", {"--words", "one,,three", photo}, "empty", 1},
      {"word with whitespace", {"--words", "two words", photo}, "whitespace", 1},
      {"word with a tab", {"--words", "a\tb", photo}, "whitespace", 1},
      {"eleven words", {"--words", "a,b,c,d,e,f,g,h,i,j,k", photo}, "ten words", 1},
      {"word not UTF-8", {"--words", "ok,a\xff", photo}, "not UTF-8", 1},
      {"only a word too narrow for the budget", {"--words", "|", photo}, "none of the words", 1},
      {"crop rectangle beside the photo", {"--crop-rect", "1.5,0,0.5,0.5", photo}, "outside", 1},
      {"crop rectangle above the photo", {"--crop-rect", "0,-1,0.5,0.5", photo}, "outside", 1},
      {"unknown option", {"--colour", "red", photo}, "unknown option", 2},
      {"flag given a value", {"--force=yes", photo}, "--force takes no value", 2},
      {"fine-tune out of range", {"--tolerance", "500", photo}, "--tolerance", 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = quick(c.args);
    args.insert(args.end(), {"-o", path("out.jpg")});
    ToolRun r = run(args);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(countLines(r.err), 1) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_FALSE(fileExists(path("out.jpg"))) << c.name;
  }
  // Nothing half-written is left beside the output either.
  for (const auto& entry : fs::directory_iterator(home_)) {
    EXPECT_EQ(entry.path().filename().string().find("out.jpg"), std::string::npos) << entry.path();
  }
}

TEST_F(RenderTool, ExistingOutputNeedsForce) {
  ASSERT_TRUE(writeFileAtomically(path("out.jpg"), std::string_view("keep me")));
  ToolRun r = run(quick({"-o", path("out.jpg")}));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(path("out.jpg")), "keep me");
  r = run(quick({"--force", "-o", path("out.jpg")}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(slurp(path("out.jpg")), "keep me");
}

TEST_F(RenderTool, BatchGoesOnPastABadPhotoAndMatchesOneByOne) {
  ASSERT_TRUE(writeFileAtomically(path("broken.jpg"), std::string_view("broken")));
  const std::vector<std::string> photos = {kPhotos + "/coffee.png", path("broken.jpg"),
                                           kPhotos + "/astronaut.png", kPhotos + "/path.jpg"};
  for (const char* jobs : {"1", "3"}) {
    const std::string dir = path(std::string("out-j") + jobs);
    std::vector<std::string> args = quick({"-j", jobs, "-o", dir});
    args.insert(args.end(), photos.begin(), photos.end());
    ToolRun r = run(args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("broken.jpg"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[4/4]"), std::string::npos) << r.err;
    EXPECT_FALSE(fileExists(dir + "/broken-verbalux.jpg"));
    for (const char* name : {"coffee", "astronaut", "path"}) {
      EXPECT_TRUE(fileExists(dir + "/" + name + "-verbalux.jpg")) << jobs << " " << name;
    }
  }
  for (const char* name : {"coffee", "astronaut", "path"}) {
    const std::string file = std::string("/") + name + "-verbalux.jpg";
    EXPECT_EQ(slurp(path("out-j1") + file), slurp(path("out-j3") + file)) << name;
  }
  // A photo of the batch renders as it does alone.
  ASSERT_EQ(run(quick({"-o", path("alone.jpg"), kPhotos + "/path.jpg"})).status, 0);
  EXPECT_EQ(slurp(path("alone.jpg")), slurp(path("out-j3") + "/path-verbalux.jpg"));
}

// A 300 x 200 JPEG in four quadrants (red, blue / green, white) with an EXIF orientation.
std::string jpegWithOrientation(int orientation) {
  const int w = 300, h = 200;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool right = x >= w / 2, bottom = y >= h / 2;
      px[static_cast<size_t>(y) * w + x] =
          !bottom ? (right ? 0xFF0000FF : 0xFFFF0000) : (right ? 0xFFFFFFFF : 0xFF00FF00);
    }
  }
  ImageRef img = Image::createWithPixels(w, h, PixelFormat::XRGB32, px.data(), w * 4);
  Bytes jpeg = encodeJPEG(*img, 0.95f);
  const uint8_t exif[] = {0xFF,
                          0xE1,
                          0x00,
                          0x22,
                          'E',
                          'x',
                          'i',
                          'f',
                          0,
                          0,
                          'I',
                          'I',
                          0x2A,
                          0x00,
                          0x08,
                          0x00,
                          0x00,
                          0x00,  // TIFF header
                          0x01,
                          0x00,  // one entry
                          0x12,
                          0x01,
                          0x03,
                          0x00,
                          0x01,
                          0x00,
                          0x00,
                          0x00,  // orientation, short
                          static_cast<uint8_t>(orientation),
                          0x00,
                          0x00,
                          0x00,
                          0x00,
                          0x00,
                          0x00,
                          0x00};                    // no next IFD
  std::string out(jpeg.begin(), jpeg.begin() + 2);  // SOI
  out.append(reinterpret_cast<const char*>(exif), sizeof exif);
  out.append(jpeg.begin() + 2, jpeg.end());
  return out;
}

TEST_F(RenderTool, ExifOrientationIsHonoured) {
  constexpr uint32_t R = 0xFF0000, B = 0x0000FF, G = 0x00FF00, W = 0xFFFFFF;
  struct {
    int exif;
    bool turned;
    uint32_t topLeft, topRight, bottomLeft, bottomRight;  // as displayed
  } cases[] = {
      {1, false, R, B, G, W}, {2, false, B, R, W, G}, {3, false, W, G, B, R},
      {4, false, G, W, R, B}, {5, true, R, G, B, W},  {6, true, G, R, W, B},
      {7, true, W, B, G, R},  {8, true, B, W, R, G},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(writeFileAtomically(path("turned.jpg"), jpegWithOrientation(c.exif)));
    ToolRun r =
        run(quick({"--cropped-original", "--force", "-o", path("out.jpg"), path("turned.jpg")}));
    ASSERT_EQ(r.status, 0) << r.err;
    ImageLoadResult out = loadImageFile(path("out.jpg"));
    ASSERT_TRUE(out);
    const int w = out.image->pixelWidth(), h = out.image->pixelHeight();
    EXPECT_EQ(w < h, c.turned) << "EXIF " << c.exif;
    auto near = [](uint32_t got, uint32_t want) {
      for (int shift : {0, 8, 16}) {
        if (std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)) > 40) return false;
      }
      return true;
    };
    const uint32_t corners[4][3] = {
        {static_cast<uint32_t>(w / 4), static_cast<uint32_t>(h / 4), c.topLeft},
        {static_cast<uint32_t>(3 * w / 4), static_cast<uint32_t>(h / 4), c.topRight},
        {static_cast<uint32_t>(w / 4), static_cast<uint32_t>(3 * h / 4), c.bottomLeft},
        {static_cast<uint32_t>(3 * w / 4), static_cast<uint32_t>(3 * h / 4), c.bottomRight}};
    for (const auto& k : corners) {
      const uint32_t got = out.image->displayPixel(int(k[0]), int(k[1])) & 0xFFFFFF;
      EXPECT_TRUE(near(got, k[2])) << "EXIF " << c.exif << " at " << k[0] << "," << k[1] << std::hex
                                   << ": got " << got << " want " << k[2];
    }
  }
}

TEST_F(RenderTool, ReadsTheApplicationsSettingsAndChangesNone) {
  UserDefaults& d = UserDefaults::standard();
  d.setObject("JtPresetMenu_ActiveTab", Value(0));
  d.setObject("JtPresetMenu_CurrentIndex", Value(3));
  d.setObject("JtFinetuneMenu_Edge", Value(1500.0f));
  d.setObject("JtWordControllerWordSet", Value(Value::Array{Value("CARPE"), Value("DIEM")}));
  ASSERT_TRUE(d.synchronize());
  const std::string settings = slurp(d.filePath());

  const std::string photo = kPhotos + "/coffee.png";
  ASSERT_EQ(run(quick({"-o", path("stored.jpg"), photo})).status, 0);
  ASSERT_EQ(run(quick({"--preset", "3", "--edge-threshold", "1500", "--words", "CARPE,DIEM", "-o",
                       path("given.jpg"), photo}))
                .status,
            0);
  EXPECT_EQ(slurp(path("stored.jpg")), slurp(path("given.jpg")));
  // Word set 3 of the built-in list is "CARPE", "DIEM" as well.
  ASSERT_EQ(run(quick({"--word-set", "3", "-o", path("listed.jpg"), photo})).status, 0);
  EXPECT_EQ(slurp(path("stored.jpg")), slurp(path("listed.jpg")));
  ASSERT_EQ(run(quick({"-o", path("plain.jpg"), "--preset", "0", photo})).status, 0);
  EXPECT_NE(slurp(path("stored.jpg")), slurp(path("plain.jpg")));
  EXPECT_EQ(slurp(d.filePath()), settings);

  // Asked to, it stores the choices as the application would.
  ASSERT_EQ(run({"--save-settings", "--custom", "2", "--words", "hello,world", "--tolerance", "55",
                 "--list-word-sets"})
                .status,
            0);
  d.reopen(d.filePath());
  EXPECT_EQ(d.integerForKey("JtPresetMenu_ActiveTab"), 1);
  EXPECT_EQ(d.integerForKey("JtPresetMenu_CurrentIndex"), 2);
  EXPECT_FLOAT_EQ(d.floatForKey("JtFinetuneMenu_Tolerance"), 55.0f);
  EXPECT_EQ(d.arrayForKey("JtWordControllerWordSet"),
            (Value::Array{Value("hello"), Value("world")}));
}

TEST_F(RenderTool, PresetByNameSlotOrString) {
  ToolRun list = run({"--list-presets"});
  ASSERT_EQ(list.status, 0);
  // "preset 2<TAB>Comic<TAB>id=..."
  const size_t at = list.out.find("preset 2\t");
  ASSERT_NE(at, std::string::npos) << list.out;
  const size_t tab = list.out.find('\t', at + 9);
  const std::string name = list.out.substr(at + 9, tab - at - 9);
  const std::string string = list.out.substr(tab + 1, list.out.find('\n', tab) - tab - 1);

  const std::string photo = kPhotos + "/coffee.png";
  const std::vector<std::vector<std::string>> ways = {
      {"--preset", "2"}, {"--preset", name}, {"--preset-string", string}};
  std::string first;
  for (const auto& way : ways) {
    std::vector<std::string> args = quick(way);
    args.insert(args.end(), {"--force", "-o", path("out.jpg"), photo});
    ToolRun r = run(args);
    ASSERT_EQ(r.status, 0) << way[1] << ": " << r.err;
    const std::string bytes = slurp(path("out.jpg"));
    if (first.empty()) first = bytes;
    EXPECT_EQ(bytes, first) << way[0] << " " << way[1];
  }
  ToolRun other = run(quick({"--preset", "0", "--force", "-o", path("out.jpg"), photo}));
  ASSERT_EQ(other.status, 0);
  EXPECT_NE(slurp(path("out.jpg")), first);
}

TEST_F(RenderTool, ListsAndHelp) {
  ToolRun r = run({"--list-presets"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(countLines(r.out), 16);
  EXPECT_EQ(r.out.rfind("preset 0\tClassic Color\tid=", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("custom 7\t"), std::string::npos);

  r = run({"--list-fonts"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(countLines(r.out), 25);
  EXPECT_EQ(r.out.rfind("1\t", 0), 0u) << r.out;

  r = run({"--list-word-sets"});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("1\tbe,my,valentine\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("active\tYOUR,WORDS,IMAGE\n"), std::string::npos) << r.out;

  r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage: verbalux-render"), std::string::npos);
}

}  // namespace
}  // namespace vx
