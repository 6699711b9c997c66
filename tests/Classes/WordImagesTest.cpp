// The checks that keep unusable words away from the engine, with the real display fonts and the
// installed fallbacks, and the stamp images they judge.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "Classes/WordImages.h"
#include "JTStamper/JTStamper.h"
#include "Platform/Graphics/Font.h"

namespace vx {
namespace {

// Three of the display fonts, by their system names.
const std::vector<std::string> kFonts = {"Luckiest Guy", "Anton", "Utility"};
constexpr int32_t kSmallBudget = 120000;

// A Value8 image of w x h with a block of ink inkW x inkH at (2, 3).
JTImage* blockImage(int w, int h, int inkW, int inkH) {
  // Every pixel is cleared before the block is drawn, so the block of 200s is the only ink the
  // check can find. The caller owns the image and releases it.
  JTImage* img = JTImageCreate(w, h, JTImageTypeValue8);
  JTImageSetAllPixels(img, 0);
  // Value8 holds one byte per pixel, so inkW is also the byte count. Nothing clips here: 2 + inkW
  // must stay within w and 3 + inkH within h. A height of 0 skips the loop and leaves a blank
  // image.
  for (int y = 3; y < 3 + inkH; ++y) std::memset(JTImageRow8(img, y) + 2, 200, inkW);
  return img;
}

TEST(WordImagesTest, UsableStampImagesMeetTheEnginesMinimum) {
  struct Case {
    const char* name;
    int w, h, inkW, inkH;
    bool usable;
  };
  // The crop adds a border on both sides of the ink, so ink of the minimum side less two borders
  // is the smallest that passes. Deriving it from the engine's constants keeps the one-pixel-short
  // rows exactly at the limit when those change.
  const int side = JTSTAMPS_MIN_CROPPED_STAMP_SIDE - 2 * JTSTAMPS_CROP_BORDER;
  // clang-format off
  const Case cases[] = {
      {"no ink at all",            200, 50, 0,        0,        false},
      {"ink one pixel short wide", 200, 50, side - 1, 30,       false},
      {"ink one pixel short high", 200, 50, 30,       side - 1, false},
      {"ink just large enough",    200, 50, side,     side,     true},
      {"a normal word",            400, 90, 300,      60,       true},
  };
  // clang-format on
  for (const Case& c : cases) {
    JTImage* img = blockImage(c.w, c.h, c.inkW, c.inkH);
    EXPECT_EQ(isUsableStampImage(img), c.usable) << c.name;
    JTImageRelease(img);
  }
  // A null image is answered with false, so a failed drawing can be passed straight in.
  EXPECT_FALSE(isUsableStampImage(nullptr));
  // This image is large enough at 100 x 100; its pixel type alone must get it refused.
  JTImage* colour = JTImageCreate(100, 100, JTImageTypeXRGB32);
  EXPECT_FALSE(isUsableStampImage(colour)) << "only gray word images";
  JTImageRelease(colour);
}

TEST(WordImagesTest, WordsThatDrawNoInkOrCannotBeDrawnAreNamed) {
  // A single control or missing character spoils a word, but an invisible one does not as long as
  // the rest draws ink. The bell literal is split in two because "\x07b" would be read as one
  // longer hex escape.
  struct Case {
    const char* name;
    const char* word;
    WordInkProblem problem;
  };
  // clang-format off
  const Case cases[] = {
      {"zero-width space",          "\u200B",     WordInkProblem::noInk},
      {"zero-width joiner",         "\u200D",     WordInkProblem::noInk},
      {"word joiner",               "\u2060",     WordInkProblem::noInk},
      {"byte-order mark",           "\uFEFF",     WordInkProblem::noInk},
      {"soft hyphen",               "\u00AD",     WordInkProblem::noInk},
      {"combining grapheme joiner", "\u034F",     WordInkProblem::noInk},
      {"braille blank",             "\u2800",     WordInkProblem::noInk},
      {"DEL",                       "\x7F",       WordInkProblem::controlCharacter},
      {"bell inside",               "a\x07" "b",  WordInkProblem::controlCharacter},
      {"C1 control",                "a\u0085",    WordInkProblem::controlCharacter},
      {"private use",               "\U000F0000", WordInkProblem::missingCharacter},
      {"a plain word",              "SUN",        WordInkProblem::none},
      {"an invisible in a word",    "S\u200BUN",  WordInkProblem::none},
      {"Chinese",                   "\u4E2D\u6587", WordInkProblem::none},
      {"Japanese",                  "\u65E5\u672C", WordInkProblem::none},
      {"emoji",                     "\U0001F600", WordInkProblem::none},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The display font is only the first choice: the Chinese, Japanese and emoji rows count on the
    // installed fallback fonts.
    const WordInkCheck check = checkWordInk(c.word, kFonts[0], kSmallBudget);
    EXPECT_EQ(check.problem, c.problem) << c.name;
    // The message must be empty exactly when there is no problem, so callers can use it as the
    // test itself.
    EXPECT_EQ(wordInkMessage(c.word, check).empty(), c.problem == WordInkProblem::none) << c.name;
  }
}

TEST(WordImagesTest, WordEditorCheckCoversEveryFont) {
  WordInkCheck problem;
  EXPECT_TRUE(wordDrawsInk("LOVE", kFonts, &problem));
  // The check converts to true when the word can be drawn, in spite of the variable's name here.
  EXPECT_TRUE(problem);
  EXPECT_FALSE(wordDrawsInk("\u200B\u200B", kFonts, &problem));
  EXPECT_EQ(problem.problem, WordInkProblem::noInk);
  // Invisible characters are spelled out by code point, once for each occurrence, since the quoted
  // word would otherwise look empty.
  EXPECT_EQ(
      wordInkMessage("\u200B\u200B", problem),
      "The word \"<U+200B><U+200B>\" cannot be drawn: it draws too little ink to be stamped.");
  // The x can be drawn, yet one character without a font is enough to refuse the whole word.
  EXPECT_FALSE(wordDrawsInk("x\U000F0001", kFonts, &problem));
  EXPECT_EQ(wordInkMessage("x\U000F0001", problem),
            "The word \"x\U000F0001\" cannot be drawn: no installed font has the character "
            "U+F0001 (\U000F0001).");
}

TEST(WordImagesTest, PrintableWordsShowInvisibleCharacters) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"SUN",          "SUN"},
      {"a\u200Bb",     "a<U+200B>b"},
      {"\u00AD",       "<U+00AD>"},
      {"\x7F",         "<U+007F>"},
      {"\u2800!",      "<U+2800>!"},
      {"caf\u00E9",    "caf\u00E9"},
      {"\U0001F600",   "\U0001F600"},
  };
  // clang-format on
  for (const auto& [word, shown] : cases) EXPECT_EQ(printableWord(word), shown) << shown;
  // A tab is a control character, while the zero-width space is not: it is caught by the ink check
  // instead.
  EXPECT_TRUE(containsControlCharacter("a\tb"));
  EXPECT_FALSE(containsControlCharacter("a\u200Bb"));
}

TEST(WordImagesTest, BudgetSizesTheBoxAsTheDeviceBudgetDoes) {
  // The box of 5018112 is 1120 x 560: a short word is as high as the box.
  JTImage* img = createWordImageForBudget("I", kFonts[0], 5018112);
  // The size checks below dereference the image, so a null result has to end the test here.
  ASSERT_TRUE(img);
  EXPECT_EQ(img->h, 560);
  EXPECT_LT(img->w, 1120);
  JTImageRelease(img);
}

}  // namespace
}  // namespace vx
