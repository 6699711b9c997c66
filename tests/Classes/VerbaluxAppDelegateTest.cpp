#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Classes/VerbaluxAppDelegate.h"
#include "JTCore/JTImage.h"
#include "Platform/Foundation/Device.h"

namespace {

using vx::VerbaluxAppDelegate;

// Chooses the machine identifier for this process's budget queries; null restores the default.
void setMachine(const char* identifier) {
  if (identifier) {
    setenv(vx::kDeviceModelEnvironmentVariable, identifier, 1);
  } else {
    unsetenv(vx::kDeviceModelEnvironmentVariable);
  }
}

struct Margins {
  int32_t left, top, right, bottom;
};

Margins marginsOf(const JTImage* img) {
  Margins m{};
  JTImageGetMargins(img, 0, &m.left, &m.top, &m.right, &m.bottom);
  return m;
}

class WordImageTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Keep the user's own settings (a chosen device model) out of these tests.
    std::string home = std::string(VX_BUILD_DIR) + "/test-home/word-images";
    std::filesystem::create_directories(home);
    setenv("VERBALUX_HOME", home.c_str(), 1);
  }
  void TearDown() override { setMachine(nullptr); }
};

TEST_F(WordImageTest, PixelBudgetTable) {
  struct Case {
    const char* machine;
    int budget;
  };
  // clang-format off
  const Case cases[] = {
      {"iPhone1,1", 1920000},
      {"iPhone1,2", 1920000},
      {"iPhone2,1", 3145728},
      {"iPhone3,1", 5018112},
      {"iPod1,1", 1920000},
      {"iPod2,1", 1920000},
      {"iPod3,1", 1920000},
      {"iPod4,1", 3145728},
      {"iPad1,1", 5018112},
      {"i386", 5018112},
      {"iPhone4,1", 5018112},
      {"iPad2,1", 5018112},
      {"iPhone", 5018112},
      {"iPod5,1", 3145728},
      {"x86_64", 1920000},
      {"", 1920000},
      {"iphone3,1", 1920000},  // the prefixes are case-sensitive
      {"i386 ", 1920000},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    EXPECT_EQ(VerbaluxAppDelegate::wordImageApproxNumPxForMachine(c.machine), c.budget);
    setMachine(c.machine);
    EXPECT_EQ(VerbaluxAppDelegate::wordImageApproxNumPx(), c.budget);
  }
  // A desktop counts as "i386".
  setMachine(nullptr);
  EXPECT_EQ(VerbaluxAppDelegate::wordImageApproxNumPx(), 5018112);
}

TEST_F(WordImageTest, ScalingOfTheWorkedExample) {
  // First render with ink in columns 42..150 and rows 36..58 of the 400 x 100 canvas.
  bool ok = false;
  JTWordImageScaling sc =
      JTWordImageScalingFromMargins(692, 346, 400, 100, 40, 30, 32, 42, 36, 249, 41, &ok);
  ASSERT_TRUE(ok);
  EXPECT_DOUBLE_EQ(sc.s, 692.0 / 113.0);
  EXPECT_EQ(sc.w, 692);
  EXPECT_EQ(sc.h, 165);
  EXPECT_EQ(sc.x, 0);
  // s x (30 - 34) = -24.496; the cast of 0.5 + that truncates towards 0.
  EXPECT_EQ(sc.y, -23);
  EXPECT_NEAR(sc.fontSize, 196, 0.5);

  // A word limited by the box height: rows 30..69, columns 100..119.
  sc = JTWordImageScalingFromMargins(1120, 560, 400, 100, 40, 30, 32, 100, 30, 280, 30, &ok);
  ASSERT_TRUE(ok);
  EXPECT_DOUBLE_EQ(sc.s, 560.0 / 44.0);
  EXPECT_EQ(sc.h, 560);
  EXPECT_EQ(sc.w, 305);   // 24 columns scaled by 12.73
  EXPECT_EQ(sc.x, -737);  // (int)(0.5 + 12.73 x (40 - 98)) = (int)(-737.7)
  EXPECT_EQ(sc.y, 25);    // (int)(0.5 + 12.73 x (30 - 28))

  // Nothing drawn: the margins span the canvas and there is no box to scale.
  JTWordImageScalingFromMargins(1120, 560, 400, 100, 40, 30, 32, 400, 100, 400, 100, &ok);
  EXPECT_FALSE(ok);
}

TEST_F(WordImageTest, WordsFillTheBoxOfEachBudget) {
  struct Case {
    const char* machine;
    int maxW, maxH;
  };
  // clang-format off
  const Case cases[] = {
      {"iPhone1,1", 692, 346},
      {"iPod4,1", 886, 443},
      {"i386", 1120, 560},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    setMachine(c.machine);
    // A long word reaches the width first, "I" the height.
    JTImage* wide = VerbaluxAppDelegate::createImageWithWord("Thousand", "Anton");
    EXPECT_EQ(wide->w, c.maxW);
    EXPECT_LT(wide->h, c.maxH);
    JTImage* tall = VerbaluxAppDelegate::createImageWithWord("I", "Anton");
    EXPECT_EQ(tall->h, c.maxH);
    EXPECT_LT(tall->w, c.maxW);
    EXPECT_EQ(wide->type, JTImageTypeValue8);
    JTImageRelease(wide);
    JTImageRelease(tall);
  }
}

TEST_F(WordImageTest, InkKeepsAboutTwoScaledPixelsOfBackground) {
  struct Case {
    const char* word;
    const char* font;
  };
  // clang-format off
  const Case cases[] = {
      {"valentine", "Anton"},
      {"I", "Luckiest Guy"},
      {"ME!", "Bevan"},
      {"we're", "Ultra"},
      {"Halloween", "Ghoulish"},
      {"XMAS", "Veteran Typewriter"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " in " + c.font);
    // The scale of the second render, from the margins of the first.
    JTImage* first = JTImageFileCreateWordImage(c.word, c.font, 32, 400, 100, 40, 30);
    Margins m1 = marginsOf(first);
    JTImageRelease(first);
    bool ok = false;
    JTWordImageScaling sc = JTWordImageScalingFromMargins(1120, 560, 400, 100, 40, 30, 32, m1.left,
                                                          m1.top, m1.right, m1.bottom, &ok);
    ASSERT_TRUE(ok);

    JTImage* img =
        JTImageFileCreateWordImageWithMaxSize(1120, 560, c.word, c.font, 400, 100, 40, 30, 32);
    EXPECT_EQ(img->w, sc.w);
    EXPECT_EQ(img->h, sc.h);
    EXPECT_TRUE(img->w == 1120 || img->h == 560);
    // Each first-render margin is exact to one pixel, so the scaled one to about s.
    Margins m = marginsOf(img);
    for (int32_t side : {m.left, m.top, m.right, m.bottom}) {
      EXPECT_GE(side, 1);
      EXPECT_NEAR(side, 2 * sc.s, sc.s + 1);
    }
    JTImageRelease(img);
  }
}

TEST_F(WordImageTest, TextCornerIsTheTopOfTheLineBox) {
  // Drawn lower by some pixels, the ink moves down by exactly as many.
  JTImage* a = JTImageFileCreateWordImage("RULE", "Anton", 32, 400, 100, 40, 30);
  JTImage* b = JTImageFileCreateWordImage("RULE", "Anton", 32, 400, 100, 40, 37);
  Margins ma = marginsOf(a), mb = marginsOf(b);
  EXPECT_EQ(mb.top, ma.top + 7);
  EXPECT_EQ(mb.left, ma.left);
  // Capitals stand on the baseline, which lies one ascender below the corner; nothing of them
  // rises above the corner itself.
  EXPECT_GT(ma.top, 30);
  EXPECT_LT(ma.top, 30 + 32);
  JTImageRelease(a);
  JTImageRelease(b);
}

TEST_F(WordImageTest, WordWithoutInkGivesBackgroundOnly) {
  JTImage* img =
      JTImageFileCreateWordImageWithMaxSize(1120, 560, " ", "Anton", 400, 100, 40, 30, 32);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->w, 4);
  EXPECT_EQ(img->h, 4);
  EXPECT_EQ(marginsOf(img).left, 4);
  JTImageRelease(img);
}

TEST_F(WordImageTest, WorkersRenderTheSameImagesAsTheMainThread) {
  const char* words[] = {"best", "friends", "forever", "CARPE", "DIEM", "hello", "world", "UP"};
  const char* fonts[] = {"Coda", "Corben", "Sigmar One", "Holtwood One SC"};
  const int n = 8;
  std::vector<JTImage*> serial(n), parallel(n);
  for (int i = 0; i < n; ++i) {
    serial[i] = VerbaluxAppDelegate::createImageWithWord(words[i], fonts[i % 4]);
  }
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i) {
    threads.emplace_back(
        [&, i] { parallel[i] = VerbaluxAppDelegate::createImageWithWord(words[i], fonts[i % 4]); });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(words[i]);
    ASSERT_EQ(parallel[i]->w, serial[i]->w);
    ASSERT_EQ(parallel[i]->h, serial[i]->h);
    for (int y = 0; y < serial[i]->h; ++y) {
      ASSERT_EQ(0, memcmp(JTImageRow8(serial[i], y), JTImageRow8(parallel[i], y), serial[i]->w))
          << "row " << y;
    }
    JTImageRelease(serial[i]);
    JTImageRelease(parallel[i]);
  }
}

}  // namespace
