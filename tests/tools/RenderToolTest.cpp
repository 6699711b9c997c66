// verbalux-render end to end: the program is run as a user runs it, in a scratch VERBALUX_HOME.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// A status of -1 stands for a run that did not end by exiting.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string. Two missing files would therefore compare
// equal, so a comparison of outputs needs a check of the run's status or of the files beside it.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Wraps an argument for the shell. Inside single quotes nothing is special but the quote itself,
// which is written by closing, escaping and reopening: it's becomes 'it'\''s'. The tests pass
// arguments with &, | and spaces that the shell would otherwise act on.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Counts line feeds, so a last line without one is not counted.
int countLines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// Gives each test its own home folder, which holds the settings, the caches and the captured
// output. The tool finds it through the environment it inherits from this process.
class RenderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char pattern[] = "/tmp/vx-render-tool-XXXXXX";
    home_ = mkdtemp(pattern);
    setenv("VERBALUX_HOME", home_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The test process has its own settings object, which must be moved to the new home after the
    // variable is set; otherwise it would still be on the file of the previous test.
    UserDefaults::standard().reopen(paths::settingsFile());
  }
  void TearDown() override { fs::remove_all(home_); }

  // Standard input comes from stdinPath (nothing by default).
  ToolRun run(const std::vector<std::string>& args, const std::string& stdinPath = "/dev/null") {
    std::string cmd = quote(kTool);
    for (const auto& a : args) cmd += " " + quote(a);
    // Both streams go to fixed names in the home folder, so each run overwrites what the one
    // before it captured.
    cmd += " <" + quote(stdinPath) + " >" + quote(home_ + "/stdout") + " 2>" +
           quote(home_ + "/stderr");
    ToolRun r;
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code, so the code has to be unpacked first.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(home_ + "/stdout");
    r.err = slurp(home_ + "/stderr");
    return r;
  }
  std::string path(const std::string& name) const { return home_ + "/" + name; }
  // Adds a small budget and a fixed seed behind the given arguments. The fixed seed is what lets
  // the tests compare pictures byte by byte.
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

// A photo of three horizontal bands, red over green over blue, as PNG.
bool writeBands(const std::string& file, int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Integer thirds: 600 rows give red 0 to 199, green 200 to 399 and blue 400 to 599, and 3 rows
    // give one of each.
    const uint32_t c = y < h / 3 ? 0xFFFF0000 : (y < 2 * h / 3 ? 0xFF00FF00 : 0xFF0000FF);
    std::fill_n(px.begin() + static_cast<ptrdiff_t>(y) * w, w, c);
  }
  // The last argument is the length of a row in bytes, four per pixel.
  ImageRef img = Image::createWithPixels(w, h, PixelFormat::XRGB32, px.data(), w * 4);
  return img && writePNGFile(*img, file);
}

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
    // The third entry repeats a flag that is passed anyway. It selects no special output, so that
    // run gives the finished picture.
    const char* kinds[3] = {"--preview", "--cropped-original", "--force"};
    for (int k = 0; k < 3; ++k) {
      ToolRun r = run(quick({kinds[k], "--force", "-o", path("out.jpg"), photo}));
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_NE(r.err.find("wrote " + path("out.jpg")), std::string::npos) << r.err;
      got[k] = sizeOf(path("out.jpg"));
    }
    expectNear(got[0], RenderPipelinePreviewSize(whole, kBudget), name + " preview");
    expectNear(got[1], RenderPipelineCroppedOriginalSize(whole, kBudget), name + " cropped");
    // Exact, unlike the two checks above: it is measured against the preview that the tool really
    // wrote, so the rounding of the crop is the same on both sides.
    EXPECT_EQ(got[2], (PixelSize{2 * got[0].w, 2 * got[0].h})) << name << " finished picture";
  }
  // A square crop of a wide photo.
  ToolRun r =
      run(quick({"--crop", "1:1", "--preview", "-o", path("square.jpg"), kPhotos + "/kite.jpg"}));
  ASSERT_EQ(r.status, 0) << r.err;
  // A unit square will do as the crop, since its proportions are what matters here.
  expectNear(sizeOf(path("square.jpg")), RenderPipelinePreviewSize({0, 0, 1, 1}, kBudget), "1:1");
}

// Runs without naming a photo, so the built-in one is used. Equal seeds must give equal files, and
// a seed one higher a different one.
TEST_F(RenderTool, DefaultPhotoAndSameSeedSameBytes) {
  ASSERT_EQ(run(quick({"-o", path("a.jpg")})).status, 0);
  ASSERT_EQ(run(quick({"-o", path("b.jpg")})).status, 0);
  // Spelled out instead of using quick, which would add its own seed after this one.
  ToolRun other = run({"--budget", std::to_string(kBudget), "--seed", "4243", "-o", path("c.jpg")});
  ASSERT_EQ(other.status, 0) << other.err;
  const std::string a = slurp(path("a.jpg"));
  // Guards the comparisons below, because two empty or missing files would be equal too.
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, slurp(path("b.jpg")));
  EXPECT_NE(a, slurp(path("c.jpg")));
  // The default photo is a resource of 1600 x 1000.
  const PixelSize preview = RenderPipelinePreviewSize({0, 0, 1600, 1000}, kBudget);
  expectNear(sizeOf(path("a.jpg")), {2 * preview.w, 2 * preview.h}, "default photo");
}

// Each case must fail with a single line on standard error that contains the given text. Status 2
// goes with arguments that are wrong in themselves; status 1 goes with well-formed arguments whose
// photo, words or crop cannot be used.
TEST_F(RenderTool, BadInputGivesOneLineAndNoOutput) {
  ASSERT_TRUE(writeFileAtomically(path("garbage.jpg"), std::string_view("no picture here")));
  ASSERT_TRUE(writeBands(path("tall.png"), 3, 3000));
  ASSERT_TRUE(writeBands(path("wide.png"), 3000, 3));
  // A PNG whose compressed rows are damaged in the middle: the PNG library complains itself.
  std::string png = slurp(kPhotos + "/coffee.png");
  // Replaces 16 bytes by 16 others, so the file keeps its length and its intact beginning.
  png.replace(png.size() / 2, 16, std::string(16, '\0'));
  ASSERT_TRUE(writeFileAtomically(path("damaged.png"), std::string_view(png)));
  const std::string jpeg = slurp(kPhotos + "/kite.jpg");
  // The first third still starts like a JPEG, but its data ends early; this differs from the
  // garbage file, which is no picture from its first byte.
  ASSERT_TRUE(
      writeFileAtomically(path("cut.jpg"), std::string_view(jpeg).substr(0, jpeg.size() / 3)));
  const std::string photo = kPhotos + "/coffee.png";
  struct {
    const char* name;
    std::vector<std::string> args;
    const char* message;
    int status;
  } cases[] = {
      // clang-format off
      {"missing photo", {path("none.jpg")}, "none.jpg", 1},
      {"not a picture", {path("garbage.jpg")}, "garbage.jpg", 1},
      {"cut-short JPEG", {path("cut.jpg")}, "cut.jpg", 1},
      {"damaged PNG", {path("damaged.png")}, "damaged.png", 1},
      {"unknown preset", {"--preset", "Neon Dreams", photo}, "unknown preset", 2},
      {"slot out of range", {"--preset", "8", photo}, "unknown preset", 2},
      {"invalid preset string", {"--preset-string", "id=VX&ver=1.0&name=x&data=%%%", photo}, "invalid preset string", 2},
      {"empty word", {"--words", "one,,three", photo}, "empty", 2},
      {"word with whitespace", {"--words", "two words", photo}, "whitespace", 2},
      {"word with a tab", {"--words", "a\tb", photo}, "whitespace", 2},
      {"eleven words", {"--words", "a,b,c,d,e,f,g,h,i,j,k", photo}, "ten words", 2},
      {"word not UTF-8", {"--words", "ok,a\xff", photo}, "not UTF-8", 2},
      {"only a word too narrow for the budget", {"--words", "|", photo}, "none of the words", 1},
      {"only words without ink", {"--words", "\u200B,\u00AD,\u2800,\u2060", photo}, "none of the words", 1},
      {"only a word no font has", {"--words", "\U000F0000", photo}, "U+F0000", 1},
      {"word with a control character", {"--words", "a\x01" "b", photo}, "control character", 2},
      {"word of DEL", {"--words", "\x7F", photo}, "control character", 2},
      {"tall photo 3 wide", {path("tall.png")}, "no word fits", 1},
      {"wide photo 3 high", {path("wide.png")}, "no word fits", 1},
      {"budget 0", {"--budget", "0", photo}, "--budget", 2},
      {"budget too large", {"--budget", "99999999999999999999", photo}, "--budget", 2},
      {"tolerance 0", {"--tolerance", "0", photo}, "--tolerance", 2},
      {"seed below 0", {"--seed", "-1", photo}, "--seed", 2},
      {"no jobs", {"-j", "0", photo}, "-j", 2},
      {"custom slot 9", {"--custom", "9", photo}, "--custom", 2},
      {"word set 0", {"--word-set", "0", photo}, "--word-set", 2},
      {"no such word set", {"--word-set", "999", photo}, "no word set 999", 2},
      {"unknown format", {"--format", "gif", photo}, "--format", 2},
      {"preview and cropped original", {"--preview", "--cropped-original", photo}, "either", 2},
      {"cropped original and preview", {"--cropped-original", "--preview", photo}, "either", 2},
      {"standard input twice", {"-", "-"}, "standard input", 2},
      {"crop rectangle beside the photo", {"--crop-rect", "1.5,0,0.5,0.5", photo}, "outside", 1},
      {"crop rectangle above the photo", {"--crop-rect", "0,-1,0.5,0.5", photo}, "outside", 1},
      {"unknown option", {"--colour", "red", photo}, "unknown option", 2},
      {"flag given a value", {"--force=yes", photo}, "--force takes no value", 2},
      {"fine-tune out of range", {"--tolerance", "500", photo}, "--tolerance", 2},
      // clang-format on
  };
  for (const auto& c : cases) {
    // A valid budget and seed follow the case's own arguments. For {"--budget", "0"} the line
    // therefore reads --budget 0 ... --budget 120000, and the bad first value must be refused even
    // though a good one comes later.
    std::vector<std::string> args = quick(c.args);
    args.insert(args.end(), {"-o", path("out.jpg")});
    ToolRun r = run(args);
    EXPECT_EQ(r.status, c.status) << c.name;
    // One line also means that messages printed by the image libraries themselves must not get
    // through.
    EXPECT_EQ(countLines(r.err), 1) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    // Checked in every case, which also keeps the shared output name free for the next one.
    EXPECT_FALSE(fileExists(path("out.jpg"))) << c.name;
  }
  // Nothing half-written is left beside the output either.
  for (const auto& entry : fs::directory_iterator(home_)) {
    // Searches for the name anywhere in the entry, so a temporary file named after the output is
    // caught as well.
    EXPECT_EQ(entry.path().filename().string().find("out.jpg"), std::string::npos) << entry.path();
  }
}

// Without the flag the run fails, names the flag in its message and leaves the old bytes alone;
// with it the same command replaces them.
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

// Renders the same four photos with one job and with three, the second photo being broken. The
// good ones must be written in both runs and come out identical, whatever order the jobs finish
// in.
TEST_F(RenderTool, BatchGoesOnPastABadPhotoAndMatchesOneByOne) {
  ASSERT_TRUE(writeFileAtomically(path("broken.jpg"), std::string_view("broken")));
  const std::vector<std::string> photos = {kPhotos + "/coffee.png", path("broken.jpg"),
                                           kPhotos + "/astronaut.png", kPhotos + "/path.jpg"};
  for (const char* jobs : {"1", "3"}) {
    // A folder for each job count, so that the two sets of files can be compared after the loop.
    const std::string dir = path(std::string("out-j") + jobs);
    std::vector<std::string> args = quick({"-j", jobs, "-o", dir});
    args.insert(args.end(), photos.begin(), photos.end());
    ToolRun r = run(args);
    // One bad photo makes the whole batch end with 1, although the other three are written.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("broken.jpg"), std::string::npos) << r.err;
    // The count covers the failed photo too; otherwise it would stop at three.
    EXPECT_NE(r.err.find("[4/4]"), std::string::npos) << r.err;
    // Every photo's line names the seed, so a batch without --seed can be repeated.
    for (const char* name : {"coffee", "astronaut", "path"}) {
      // Finds the output name and then looks for the seed between there and the end of that line,
      // so a seed on another photo's line does not count.
      const size_t at = r.err.find(std::string(name) + "-verbalux.jpg");
      ASSERT_NE(at, std::string::npos) << r.err;
      EXPECT_EQ(r.err.substr(at, r.err.find('\n', at) - at).find("seed 4242") == std::string::npos,
                false)
          << jobs << ": " << r.err;
    }
    EXPECT_FALSE(fileExists(dir + "/broken-verbalux.jpg"));
    for (const char* name : {"coffee", "astronaut", "path"}) {
      EXPECT_TRUE(fileExists(dir + "/" + name + "-verbalux.jpg")) << jobs << " " << name;
    }
  }
  for (const char* name : {"coffee", "astronaut", "path"}) {
    const std::string file = std::string("/") + name + "-verbalux.jpg";
    // With the seed fixed, the number of jobs must not show in the result.
    EXPECT_EQ(slurp(path("out-j1") + file), slurp(path("out-j3") + file)) << name;
  }
  // A photo of the batch renders as it does alone.
  ASSERT_EQ(run(quick({"-o", path("alone.jpg"), kPhotos + "/path.jpg"})).status, 0);
  // The photo was last of four in the batch, so nothing carried over from the photos before it may
  // influence its picture.
  EXPECT_EQ(slurp(path("alone.jpg")), slurp(path("out-j3") + "/path-verbalux.jpg"));
}

// A 300 x 200 JPEG in four quadrants (red, blue / green, white) with an EXIF orientation.
std::string jpegWithOrientation(int orientation) {
  // Sizes that differ, so that a quarter turn shows in the width and height as well as in the
  // colours.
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
  // The segment's length field counts itself and everything after the two marker bytes: the array
  // has 36 bytes, so it holds 34, or 0x22. Change it along with the array.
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
  // The orientation segment goes directly behind the two opening bytes of the encoded file, and
  // the rest of the JPEG follows unchanged.
  std::string out(jpeg.begin(), jpeg.begin() + 2);  // SOI
  out.append(reinterpret_cast<const char*>(exif), sizeof exif);
  out.append(jpeg.begin() + 2, jpeg.end());
  return out;
}

// Stores the same four quadrants with each orientation from 1 to 8 and checks where the colours
// end up. For 6 the picture is turned a quarter clockwise, so the stored bottom left, green,
// appears at the top left and the stored top left, red, at the top right.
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
    // Orientations 5 to 8 swap the sides, which turns the 300 x 200 photo into one taller than
    // wide.
    EXPECT_EQ(w < h, c.turned) << "EXIF " << c.exif;
    auto near = [](uint32_t got, uint32_t want) {
      for (int shift : {0, 8, 16}) {
        // JPEG is lossy and the photo is encoded twice, so each channel may be off by up to 40.
        // The four colours differ by 255 in at least one channel and cannot be confused.
        if (std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)) > 40) return false;
      }
      return true;
    };
    // Samples the middle of each quadrant, far from the borders where compression mixes
    // neighbouring colours.
    const uint32_t corners[4][3] = {
        {static_cast<uint32_t>(w / 4), static_cast<uint32_t>(h / 4), c.topLeft},
        {static_cast<uint32_t>(3 * w / 4), static_cast<uint32_t>(h / 4), c.topRight},
        {static_cast<uint32_t>(w / 4), static_cast<uint32_t>(3 * h / 4), c.bottomLeft},
        {static_cast<uint32_t>(3 * w / 4), static_cast<uint32_t>(3 * h / 4), c.bottomRight}};
    for (const auto& k : corners) {
      // The top byte is masked off because the expected colours have none.
      const uint32_t got = out.image->displayPixel(int(k[0]), int(k[1])) & 0xFFFFFF;
      EXPECT_TRUE(near(got, k[2])) << "EXIF " << c.exif << " at " << k[0] << "," << k[1] << std::hex
                                   << ": got " << got << " want " << k[2];
    }
  }
}

// A render with choices stored in the settings must equal one with the same choices given as
// options. The file is then compared with its earlier bytes, since rendering alone must not write
// to it.
TEST_F(RenderTool, ReadsTheApplicationsSettingsAndChangesNone) {
  UserDefaults& d = UserDefaults::standard();
  d.setObject("JtPresetMenu_ActiveTab", Value(0));
  d.setObject("JtPresetMenu_CurrentIndex", Value(3));
  d.setObject("JtFinetuneMenu_Edge", Value(1500.0f));
  d.setObject("JtWordControllerWordSet", Value(Value::Array{Value("CARPE"), Value("DIEM")}));
  // The tool is a separate process and sees the settings only once they are in the file.
  ASSERT_TRUE(d.synchronize());
  const std::string settings = slurp(d.filePath());

  const std::string photo = kPhotos + "/coffee.png";
  ASSERT_EQ(run(quick({"-o", path("stored.jpg"), photo})).status, 0);
  // Every stored choice is repeated here, so whether the settings or the options supply a value
  // cannot change the picture.
  ASSERT_EQ(run(quick({"--preset", "3", "--edge-threshold", "1500", "--words", "CARPE,DIEM", "-o",
                       path("given.jpg"), photo}))
                .status,
            0);
  EXPECT_EQ(slurp(path("stored.jpg")), slurp(path("given.jpg")));
  // Word set 3 of the built-in list is "CARPE", "DIEM" as well.
  ASSERT_EQ(run(quick({"--word-set", "3", "-o", path("listed.jpg"), photo})).status, 0);
  EXPECT_EQ(slurp(path("stored.jpg")), slurp(path("listed.jpg")));
  // An option wins over the stored preset, while the stored edge value and words still apply.
  ASSERT_EQ(run(quick({"-o", path("plain.jpg"), "--preset", "0", photo})).status, 0);
  EXPECT_NE(slurp(path("stored.jpg")), slurp(path("plain.jpg")));
  // Compared after all the renders above, so a write by any one of them would show.
  EXPECT_EQ(slurp(d.filePath()), settings);

  // Asked to, it stores the choices as the application would.
  ASSERT_EQ(run({"--save-settings", "--custom", "2", "--words", "hello,world", "--tolerance", "55",
                 "--list-word-sets"})
                .status,
            0);
  // The object in this process still holds the values set at the start of the test; opening the
  // file again brings in what the tool wrote.
  d.reopen(d.filePath());
  // Choosing a custom slot stores two values, the tab and the index within it.
  EXPECT_EQ(d.integerForKey("JtPresetMenu_ActiveTab"), 1);
  EXPECT_EQ(d.integerForKey("JtPresetMenu_CurrentIndex"), 2);
  EXPECT_FLOAT_EQ(d.floatForKey("JtFinetuneMenu_Tolerance"), 55.0f);
  EXPECT_EQ(d.arrayForKey("JtWordControllerWordSet"),
            (Value::Array{Value("hello"), Value("world")}));
}

// Takes one line of the listing apart and feeds its parts back, so the name and the string are
// tested in the form in which the tool prints them.
TEST_F(RenderTool, PresetByNameSlotOrString) {
  ToolRun list = run({"--list-presets"});
  ASSERT_EQ(list.status, 0);
  // "preset 2<TAB>Comic<TAB>id=..."
  const size_t at = list.out.find("preset 2\t");
  // The prefix "preset 2" and its tab are nine characters, so the name starts at at + 9 and runs
  // to the next tab. The string takes up the rest of the line.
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
    // The first way supplies the reference that the other two are compared with.
    if (first.empty()) first = bytes;
    EXPECT_EQ(bytes, first) << way[0] << " " << way[1];
  }
  ToolRun other = run(quick({"--preset", "0", "--force", "-o", path("out.jpg"), photo}));
  ASSERT_EQ(other.status, 0);
  // Shows that the preset does change the picture; without this, equal files above would also
  // result from an ignored option.
  EXPECT_NE(slurp(path("out.jpg")), first);
}

TEST_F(RenderTool, ListsAndHelp) {
  ToolRun r = run({"--list-presets"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(countLines(r.out), 16);
  // rfind with position 0 can match at the very start only, so this checks how the output begins.
  EXPECT_EQ(r.out.rfind("preset 0\tClassic Color\tid=", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("custom 7\t"), std::string::npos);

  r = run({"--list-fonts"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(countLines(r.out), 25);
  EXPECT_EQ(r.out.rfind("1\t", 0), 0u) << r.out;

  r = run({"--list-word-sets"});
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("1\tbe,my,valentine\n"), std::string::npos) << r.out;
  // The scratch home has no settings file, so the active set is the built-in default.
  EXPECT_NE(r.out.find("active\tYOUR,WORDS,IMAGE\n"), std::string::npos) << r.out;

  r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage: verbalux-render"), std::string::npos);
  // The tool and this process must arrive at the same path from the same environment variable.
  EXPECT_NE(r.out.find("Settings file: " + paths::settingsFile() + "\n"), std::string::npos)
      << r.out;

  r = run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("verbalux-render ", 0), 0u) << r.out;
  EXPECT_EQ(countLines(r.out), 1);
}

TEST_F(RenderTool, WordsThatCannotBeDrawnAreLeftOutByName) {
  const std::string photo = kPhotos + "/coffee.png";
  // Three of the four words cannot be drawn: two have no visible ink, and the third has a
  // character that no installed font covers. One drawable word is enough for the run to succeed.
  ToolRun r = run(quick({"--words", "\u200B,SUN,\u00AD,\U000F0000", "-o", path("out.jpg"), photo}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("left out the word \"<U+200B>\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("left out the word \"<U+00AD>\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no installed font has the character U+F0000"), std::string::npos) << r.err;
  EXPECT_EQ(countLines(r.err), 4) << "one line per word left out, then the written file: " << r.err;
  // The picture is the one of the drawable word alone.
  ASSERT_EQ(run(quick({"--words", "SUN", "-o", path("sun.jpg"), photo})).status, 0);
  // Equal bytes mean the dropped words also leave no mark on the seeded placement of the remaining
  // one.
  EXPECT_EQ(slurp(path("out.jpg")), slurp(path("sun.jpg")));

  // Stored, such words make every later render leave them out as well, never stop it.
  ASSERT_EQ(run({"--save-settings", "--words", "\u200B,SUN", "--list-word-sets"}).status, 0);
  // No words are given here, so the list with the undrawable one comes from the settings just
  // saved.
  r = run(quick({"-o", path("stored.jpg"), photo}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("<U+200B>"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(path("stored.jpg")), slurp(path("sun.jpg")));
}

TEST_F(RenderTool, OtherScriptsAreDrawnWithAnInstalledFont) {
  // Chinese, Japanese and an emoji: the display fonts lack them, the installed fallbacks have
  // them, so nothing is left out and the words differ from one another in the picture.
  const std::string photo = kPhotos + "/coffee.png";
  // Starts empty, so the first comparison merely shows that a file was written. After that each
  // picture is compared with the one before it.
  std::string first;
  for (const char* words : {"中文", "日本語", "\U0001F600"}) {
    ToolRun r = run(quick({"--words", words, "--force", "-o", path("out.png"), photo}));
    ASSERT_EQ(r.status, 0) << words << ": " << r.err;
    EXPECT_EQ(r.err.find("left out"), std::string::npos) << words << ": " << r.err;
    const std::string bytes = slurp(path("out.png"));
    EXPECT_NE(bytes, first) << words;
    first = bytes;
  }
}

TEST_F(RenderTool, SettingsOfTheWrongFormAreSkippedAndAnUnreadableFileIsLeftAlone) {
  const std::string file = paths::settingsFile();
  const std::string photo = kPhotos + "/coffee.png";
  // The reference is rendered while there is no settings file, with the preset given as an option.
  ASSERT_EQ(run(quick({"--preset", "3", "-o", path("given.jpg"), photo})).status, 0);
  // One value of the wrong form (a bare number where {"float": ...} is stored) costs that key.
  const std::string partly =
      "{\"JtFinetuneMenu_Edge\": 40, \"JtPresetMenu_CurrentIndex\": {\"integer\": 3}}";
  ASSERT_TRUE(writeFileAtomically(file, std::string_view(partly)));
  ToolRun r = run(quick({"-o", path("partly.jpg"), photo}));
  ASSERT_EQ(r.status, 0) << r.err;
  // The one line is that of the written file, so the skipped key is passed over without a message.
  EXPECT_EQ(countLines(r.err), 1) << r.err;
  // Equal to the picture made with preset 3: the good key after the bad one still took effect.
  EXPECT_EQ(slurp(path("partly.jpg")), slurp(path("given.jpg")));
  // Skipping a bad value must not lead to a tidied file being written back.
  EXPECT_EQ(slurp(file), partly);

  // A file that does not parse: one line, the defaults, and the file as it was.
  const std::string damaged = "{\"JtPresetMenu_CurrentIndex\": {\"integer\": 3}, \"Jt";
  ASSERT_TRUE(writeFileAtomically(file, std::string_view(damaged)));
  r = run(quick({"-o", path("damaged.jpg"), photo}));
  ASSERT_EQ(r.status, 0) << r.err;
  // One line about the settings and one for the written picture.
  EXPECT_EQ(countLines(r.err), 2) << r.err;
  EXPECT_NE(r.err.find("could not be read"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("left as it is"), std::string::npos) << r.err;
  // Saving would write over it: refused in one line, the file kept.
  r = run({"--save-settings", "--tolerance", "40", "--list-word-sets"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(countLines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("could not store the settings"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(file), damaged);
  // The settings file must be the sole entry of its folder, which rules out a backup copy and a
  // leftover temporary file.
  for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path())) {
    EXPECT_EQ(entry.path().string(), file) << "nothing moved aside or left beside it";
  }
}

TEST_F(RenderTool, FailedSettingsSaveIsOneLine) {
  // A folder where the settings file belongs: the new file cannot replace it.
  const std::string file = paths::settingsFile();
  // Creates a folder under the very name of the settings file, which makes the save fail without
  // depending on permissions; those would not stop a test run as root.
  fs::create_directories(file);
  ToolRun r = run({"--save-settings", "--tolerance", "41", "--list-word-sets"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(countLines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("could not store the settings"), std::string::npos) << r.err;
  fs::remove(file);
}

// The private settings copy and the scratch folders of the tool, under the caches folder.
std::vector<fs::path> scratchFolders(const std::string& caches) {
  std::vector<fs::path> out;
  // With an error code the loop simply does not run when the caches folder is absent, where the
  // other form would throw.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(caches, ec)) {
    if (entry.path().filename().string().rfind("verbalux-render-", 0) == 0)
      out.push_back(entry.path());
  }
  return out;
}

// Starts the tool three times, waits until its private folder exists, checks the permissions and
// ends it with a different signal each time. Neither that folder nor a partly written output may
// remain.
TEST_F(RenderTool, PrivateCopyIsOwnerOnlyAndGoneAfterEveryKindOfStop) {
  const std::string caches = paths::cachesDirectory();
  // A folder of a run that crashed earlier is cleared at the next start.
  pid_t ended = fork();
  // The child leaves at once through _exit, which skips the test program's own cleanup. Once it
  // has been waited for, its process id belongs to a run that is known to be over.
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  // The folder name carries the process id, which lets the tool tell a dead run's folder from that
  // of a live one.
  const fs::path stale =
      fs::path(caches) / ("verbalux-render-" + std::to_string(ended) + "-x1y2z3");
  fs::create_directories(stale);
  ASSERT_TRUE(writeFileAtomically((stale / "settings.json").string(), std::string_view("{}")));
  ASSERT_TRUE(writeFileAtomically(paths::settingsFile(), std::string_view("{}")));

  const std::string photo = kPhotos + "/kite.jpg";
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const std::string out = path("out-" + std::to_string(sig) + ".png");
    // Forked by hand because run blocks until the tool ends, while here its process id is needed
    // to send a signal in the middle.
    const pid_t pid = fork();
    if (pid == 0) {
      freopen("/dev/null", "w", stderr);
      // No small budget is given, so the render takes long enough to be still going when the
      // signal arrives.
      execl(kTool.c_str(), kTool.c_str(), "--seed", "1", "-o", out.c_str(), photo.c_str(),
            static_cast<char*>(nullptr));
      // Reached only if the tool could not be started. It must not return, or the child would go
      // on running the tests a second time.
      _exit(127);
    }
    // Once the private copy exists, the run is under way: check it, then stop the run.
    fs::path copy;
    // Looks up to 2000 times with a pause of a millisecond, so a tool that never makes its folder
    // fails the test after a few seconds instead of hanging it.
    for (int i = 0; i < 2000 && copy.empty(); ++i) {
      for (const fs::path& f : scratchFolders(caches)) {
        // The stale folder holds a settings file as well and has to be left out, or it would be
        // taken for the new run's copy.
        if (f != stale && fs::exists(f / "settings.json")) copy = f;
      }
      if (copy.empty()) usleep(1000);
    }
    ASSERT_FALSE(copy.empty()) << "no private copy appeared";
    // By the time the run has its own copy, the old folder must already have been cleared.
    EXPECT_FALSE(fs::exists(stale)) << "stale folder of an ended run";
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type: full access to the folder for
    // the owner, then read and write for the file below, and nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((copy / "settings.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    kill(pid, sig);
    int status = 0;
    // Waits for the tool to be gone before looking, as it needs a moment to clean up after the
    // signal.
    waitpid(pid, &status, 0);
    for (const fs::path& left : scratchFolders(caches)) {
      std::string files;
      for (const auto& e : fs::directory_iterator(left))
        files += " " + e.path().filename().string();
      ADD_FAILURE() << "left behind after signal " << sig << ": " << left << ":" << files
                    << " status " << status;
    }
    for (const auto& entry : fs::directory_iterator(home_)) {
      // Catches a partly written output that was still under its temporary name when the signal
      // came.
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
  }
  // And after a normal end.
  ASSERT_EQ(run(quick({"-o", path("done.jpg"), photo})).status, 0);
  EXPECT_TRUE(scratchFolders(caches).empty());
}

TEST_F(RenderTool, StandardStreamsAndOutputFormats) {
  const std::string photo = kPhotos + "/coffee.png";
  ASSERT_EQ(run(quick({"-o", path("file.jpg"), photo})).status, 0);
  // "-" reads the photo from standard input; "-o -" writes the picture to standard output.
  ToolRun r = run(quick({"-o", "-", "-"}), photo);
  ASSERT_EQ(r.status, 0) << r.err;
  // Writing to standard output must give the same bytes as a file, so no message may be mixed in;
  // those belong on standard error.
  EXPECT_EQ(r.out, slurp(path("file.jpg")));
  EXPECT_NE(r.err.find("wrote standard output"), std::string::npos) << r.err;
  // A dash must not be taken for a file name; the path is relative because the tool shares the
  // working directory of this process.
  EXPECT_FALSE(fileExists("-"));

  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* magic;  // the written file's first bytes, or null when none is written
  };
  const std::string png = "\x89PNG", jpeg = "\xFF\xD8\xFF";
  // clang-format off
  const Case cases[] = {
      {"webp refused",           {"-o", path("x.webp")},                    2, nullptr},
      {"no extension refused",   {"-o", path("x")},                         2, nullptr},
      {"webp named as png",      {"--format", "png", "-o", path("y.webp")}, 0, "\x89PNG"},
      {"no extension as jpeg",   {"--format", "jpeg", "-o", path("y")},     0, "\xFF\xD8\xFF"},
      {"upper-case extension",   {"-o", path("y.PNG")},                     0, "\x89PNG"},
      {"jpeg extension",         {"-o", path("y.jpeg")},                    0, "\xFF\xD8\xFF"},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::vector<std::string> args = quick(c.args);
    args.push_back(photo);
    r = run(args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    // Taken from the case's own arguments, before the photo and the quick options are added, so
    // each case has to name its output last.
    const std::string& out = c.args.back();
    if (!c.magic) {
      EXPECT_EQ(countLines(r.err), 1) << c.name << ": " << r.err;
      EXPECT_FALSE(fileExists(out)) << c.name;
    } else {
      // The content has to follow the chosen format even where the extension says something else,
      // as with y.webp written as PNG.
      EXPECT_EQ(slurp(out).rfind(c.magic, 0), 0u) << c.name;
    }
  }
}

TEST_F(RenderTool, RatioCropIsCentredOnThePhoto) {
  // A portrait photo of three bands; the centred square covers the middle of the green band,
  // a square at the bottom edge would show blue there.
  ASSERT_TRUE(writeBands(path("bands.png"), 300, 600));
  struct Case {
    const char* mode;
    uint32_t centre;
  };
  // clang-format off
  const Case cases[] = {
      {"1:1",  0x00FF00},
      {"16:9", 0x00FF00},
      {"4:3",  0x00FF00},
  };
  // clang-format on
  for (const Case& c : cases) {
    ToolRun r = run(quick({"--crop", c.mode, "--cropped-original", "--force", "-o",
                           path("crop.png"), path("bands.png")}));
    ASSERT_EQ(r.status, 0) << r.err;
    ImageLoadResult out = loadImageFile(path("crop.png"));
    ASSERT_TRUE(out);
    const int w = out.image->pixelWidth(), h = out.image->pixelHeight();
    // The output is PNG, so the colour can be compared exactly, without the allowance that the
    // JPEG test needs.
    EXPECT_EQ(out.image->displayPixel(w / 2, h / 2) & 0xFFFFFF, c.centre) << c.mode;
    // Centred: as much red above the middle as blue below it.
    const uint32_t top = out.image->displayPixel(w / 2, 0) & 0xFFFFFF;
    const uint32_t bottom = out.image->displayPixel(w / 2, h - 1) & 0xFFFFFF;
    // Either both outer bands show or neither does. The 16:9 crop is about 169 rows high and lies
    // wholly in the green band, so both sides are false there, while the square reaches red and
    // blue alike.
    EXPECT_EQ(top == 0xFF0000, bottom == 0x0000FF) << c.mode;
  }
}

// The peak memory of a run, in kilobytes.
long peakKilobytes(const std::vector<std::string>& args) {
  // A process of its own for each measurement, because the peak is recorded per process and never
  // goes down again.
  const pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stderr);
    std::vector<char*> argv{const_cast<char*>(kTool.c_str())};
    // execv wants non-const pointers but does not change the strings, and args outlives the call.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(kTool.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  // wait4 reports the usage of this one child; the total for all children would also include
  // earlier runs.
  wait4(pid, &status, 0, &usage);
  // A failed run gives -1, which the caller's checks for a value above 0 turn into a test failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

TEST_F(RenderTool, LongBatchStaysNearOnePhotosPeakMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator holds freed memory back on purpose";
#endif
  std::vector<std::string> batch = {"--budget", "iPhone1,1", "--seed", "1", "-o", path("batch")};
  for (int i = 0; i < 10; ++i) {
    const std::string link = path("photo" + std::to_string(i) + ".jpg");
    // Ten links to the same photo: every item costs the same, yet each has a name of its own to be
    // written under.
    fs::create_symlink(kPhotos + "/kite.jpg", link);
    batch.push_back(link);
  }
  // batch[6] is the first photo, behind the three options and their values. Keep the index in step
  // with the list above.
  const long one =
      peakKilobytes({"--budget", "iPhone1,1", "--seed", "1", "-o", path("one.jpg"), batch[6]});
  const long all = peakKilobytes(batch);
  ASSERT_GT(one, 0);
  ASSERT_GT(all, 0);
  // Ten photos may need at most a quarter more than one. A batch that held on to finished pictures
  // would grow with each photo and go past that.
  EXPECT_LT(all, one + one / 4) << "one photo " << one << " KB, ten photos " << all << " KB";
}

}  // namespace
}  // namespace vx
