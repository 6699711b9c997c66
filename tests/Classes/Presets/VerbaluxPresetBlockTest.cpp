// The data block of a preset: layout byte for byte, lengths, and the styles that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Classes/Presets/PresetDataCoding.h"
#include "Classes/Presets/VerbaluxPresetBlock.h"

namespace vx {
namespace {

// Turns a style and its font ids into a block of bytes and back, and checks that nothing is lost
// and that bad input is refused without touching the output. A block is one count byte, n font id
// bytes and fourteen four-byte fields, so it is 57 + n bytes long. The tests start from the
// neutral style built here, change what they need, write the block and read it again. The writer
// encodes unusable values as they are, which lets the tests hand the reader styles it has to
// refuse.
JTStamperStyle plainStyle() {
  JTStamperStyle s;
  s.stampsPadding = 0;
  s.bgMode = JTStamperStyleBgModeRGB;
  s.bgRGB = 0;
  s.bgBlurAmount = 0.0f;
  s.fgAdj = {0.0f, 1.0f, 1.0f, 0x000000, 0xFFFFFF};
  s.bgAdj = s.fgAdj;
  return s;
}

// Puts four bytes together with the lowest first, whatever the byte order of the machine. Four
// bytes must exist from the offset on, since the length is not looked at here.
uint32_t u32At(const std::vector<uint8_t>& b, std::size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}

// Copies the bits instead of converting the value, so 1.0f gives 0x3F800000 and not 1.
uint32_t floatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

TEST(VerbaluxPresetBlock, LayoutIsLittleEndianAfterTheFontIds) {
  JTStamperStyle s = plainStyle();
  s.stampsPadding = 3;
  s.bgMode = JTStamperStyleBgModeBlur;
  s.bgRGB = 0x38361C;
  s.bgBlurAmount = 0.51f;
  s.fgAdj = {0.16f, 1.66f, 1.54f, 0x332600, 0xFFF2E0};
  s.bgAdj = {-0.28f, 1.14f, 0.8f, 0x360000, 0xFFE5F7};
  const std::vector<uint8_t> b = VerbaluxPresetBlockBytes({1, 300}, s);
  ASSERT_EQ(b.size(), 59u);
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[2], 44);  // low 8 bits of 300
  const uint32_t expected[14] = {3,
                                 1,
                                 0x38361C,
                                 floatBits(0.51f),
                                 floatBits(0.16f),
                                 floatBits(1.66f),
                                 floatBits(1.54f),
                                 0x332600,
                                 0xFFF2E0,
                                 floatBits(-0.28f),
                                 floatBits(1.14f),
                                 floatBits(0.8f),
                                 0x360000,
                                 0xFFE5F7};
  // The count byte and two font ids take offsets 0 to 2, so field i starts at 3 + 4 * i: the
  // background colour, field 2, at 11 and the last field at 55, which ends the block at 59.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(u32At(b, 3 + 4 * i), expected[i]) << "field " << i;
  EXPECT_EQ(b[3], 3);  // low byte first
  EXPECT_EQ(b[11], 0x1C);

  // One font makes 58 bytes, 19 groups of three and one byte left over, so Base64 pads the
  // twentieth group with two signs. Three fonts make 60 bytes, exactly 20 groups, and need no
  // padding.
  EXPECT_EQ(VerbaluxPresetBlockString({1}, s).size(), 80u);
  EXPECT_EQ(VerbaluxPresetBlockString({1}, s).substr(78), "==");
  EXPECT_EQ(VerbaluxPresetBlockString({1, 2, 3}, s).size(), 80u);
  EXPECT_EQ(VerbaluxPresetBlockString({1, 2, 3}, s).find('='), std::string::npos);
}

TEST(VerbaluxPresetBlock, LengthFollowsTheFontCount) {
  std::vector<uint8_t> full = VerbaluxPresetBlockBytes({11, 13, 9}, plainStyle());
  ASSERT_EQ(full.size(), 60u);
  struct Case {
    std::vector<uint8_t> bytes;
    VerbaluxPresetBlockError error;
    std::vector<int> fontIds;
  };
  // 59 bytes would be a complete block for two fonts, but the count byte still says three, so 60
  // are needed.
  std::vector<uint8_t> shorter(full.begin(), full.end() - 1);
  std::vector<uint8_t> longer = full;
  longer.push_back(0xEE);
  const std::vector<uint8_t> none = VerbaluxPresetBlockBytes({}, plainStyle());
  // clang-format off
  const Case cases[] = {
      {full, VerbaluxPresetBlockError::Ok, {11, 13, 9}},
      {longer, VerbaluxPresetBlockError::Ok, {11, 13, 9}},  // bytes after the style ignored
      {shorter, VerbaluxPresetBlockError::TooShort, {}},
      {none, VerbaluxPresetBlockError::Ok, {}},             // n = 0, 57 bytes
      {{}, VerbaluxPresetBlockError::TooShort, {}},
      {{200}, VerbaluxPresetBlockError::TooShort, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Font 42 marks the output, so a failed read that wrote to it anyway would show.
    VerbaluxPresetBlock block{{42}, plainStyle()};
    const auto error = VerbaluxPresetBlockRead(base64EncodedString(c.bytes), &block);
    EXPECT_EQ(error, c.error) << c.bytes.size();
    EXPECT_EQ(block.fontIds,
              c.error == VerbaluxPresetBlockError::Ok ? c.fontIds : std::vector<int>{42});
  }
  VerbaluxPresetBlock block{{42}, plainStyle()};
  EXPECT_EQ(VerbaluxPresetBlockRead(std::nullopt, &block), VerbaluxPresetBlockError::NoText);
  EXPECT_EQ(VerbaluxPresetBlockRead("AQ*A", &block), VerbaluxPresetBlockError::NotBase64);
}

TEST(VerbaluxPresetBlock, ReadsBackEveryFieldExactly) {
  JTStamperStyle s = plainStyle();
  s.stampsPadding = 100;
  s.bgMode = JTStamperStyleBgModeBlur;
  s.bgRGB = 0xFFFFFF;
  s.bgBlurAmount = 1.0f;
  s.fgAdj = {-0.5f, 4.0f, 2.5f, 0xFF123456, 0xFFFFFFFF};  // tint top bytes are ignored
  s.bgAdj = {0.5f, 0.5f, 0.0f, 0, 0};
  VerbaluxPresetBlock block;
  ASSERT_EQ(VerbaluxPresetBlockRead(VerbaluxPresetBlockString({25, 255, 0}, s), &block),
            VerbaluxPresetBlockError::Ok);
  EXPECT_EQ(block.fontIds, (std::vector<int>{25, 255, 0}));
  // Compares raw memory, so the tint words have to come back whole, top bytes included, and not
  // just as the same colours.
  EXPECT_EQ(std::memcmp(&block.stamperStyle, &s, sizeof s), 0);
}

// A style the stamper would stop on at the next render never reaches a preset.
TEST(VerbaluxPresetBlock, RefusesStylesTheRendererCannotUse) {
  // NaN fails every ordered comparison, so a check that only looks for values below 0 or above 1
  // would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // clang-format off
  struct Case {
    const char* what;
    std::function<void(JTStamperStyle&)> change;
    bool usable;
  } cases[] = {
      {"padding 100", [](auto& s) { s.stampsPadding = 100; }, true},
      {"padding 101", [](auto& s) { s.stampsPadding = 101; }, false},
      {"padding -1", [](auto& s) { s.stampsPadding = -1; }, false},
      {"bgMode 1", [](auto& s) { s.bgMode = 1; }, true},
      {"bgMode 2", [](auto& s) { s.bgMode = 2; }, false},
      {"bgMode -1", [](auto& s) { s.bgMode = -1; }, false},
      {"bgRGB 0xFFFFFF", [](auto& s) { s.bgRGB = 0xFFFFFF; }, true},
      {"bgRGB 0x1000000", [](auto& s) { s.bgRGB = 0x1000000; }, false},
      {"bgRGB -1", [](auto& s) { s.bgRGB = -1; }, false},
      {"blur 1", [](auto& s) { s.bgBlurAmount = 1.0f; }, true},
      {"blur above 1", [](auto& s) { s.bgBlurAmount = std::nextafter(1.0f, 2.0f); }, false},
      {"blur below 0", [](auto& s) { s.bgBlurAmount = -std::numeric_limits<float>::denorm_min(); }, false},
      {"blur NaN", [=](auto& s) { s.bgBlurAmount = nan; }, false},  // The colour adjustment takes any values (it saturates absurd ones), so none is refused.
      {"fg brightness 0.51", [](auto& s) { s.fgAdj.brightness = 0.51f; }, true},
      {"fg contrast inf", [=](auto& s) { s.fgAdj.contrast = inf; }, true},
      {"bg contrast NaN", [=](auto& s) { s.bgAdj.contrast = nan; }, true},
      {"bg saturation 1e9", [](auto& s) { s.bgAdj.saturation = 1e9f; }, true},
      {"tint top bytes", [](auto& s) { s.bgAdj.rgbBlack = 0xFF000000; }, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    JTStamperStyle style = plainStyle();
    c.change(style);
    EXPECT_EQ(VerbaluxPresetStyleIsUsable(style), c.usable) << c.what;
    // The same style goes through the predicate and through a full read, so both have to draw the
    // limits alike. Font 7 remains only when the read was refused.
    VerbaluxPresetBlock block{{7}, plainStyle()};
    const auto error = VerbaluxPresetBlockRead(VerbaluxPresetBlockString({3}, style), &block);
    EXPECT_EQ(error,
              c.usable ? VerbaluxPresetBlockError::Ok : VerbaluxPresetBlockError::StyleOutOfRange)
        << c.what;
    EXPECT_EQ(block.fontIds, c.usable ? std::vector<int>{3} : std::vector<int>{7}) << c.what;
  }
}

TEST(VerbaluxPresetBlock, RefusesMoreFontsThanARenderCanPair) {
  // Pairing repeats a word set of w words (at most ten) until it covers the n fonts.
  auto stamps = [](int n, int w) { return n <= w ? w : (n + w - 1) / w * w; };
  // With n = 11 and w = 10 the words are used twice, giving 20 stamps; with w = 4 three times,
  // giving 12. The rounding differs with w, so each word count is tried.
  for (int w = 1; w <= 10; ++w) {
    EXPECT_LE(stamps(VerbaluxPresetMaxBlockFonts, w), JTSTAMPS_MAX_SRC_STAMPS) << w;
  }
  // Rounding to tens steps up only just past a multiple of ten, so this and the loop hold together
  // only while the font limit is a multiple of ten.
  EXPECT_GT(stamps(VerbaluxPresetMaxBlockFonts + 1, 10), JTSTAMPS_MAX_SRC_STAMPS);

  VerbaluxPresetBlock block;
  // Parentheses matter here: braces would make a list of two ids instead of this many copies of
  // font 1. Repeated ids are accepted.
  const std::vector<int> most(VerbaluxPresetMaxBlockFonts, 1);
  EXPECT_EQ(VerbaluxPresetBlockRead(VerbaluxPresetBlockString(most, plainStyle()), &block),
            VerbaluxPresetBlockError::Ok);
  const std::vector<int> tooMany(VerbaluxPresetMaxBlockFonts + 1, 1);
  EXPECT_EQ(VerbaluxPresetBlockRead(VerbaluxPresetBlockString(tooMany, plainStyle()), &block),
            VerbaluxPresetBlockError::TooManyFonts);
}

}  // namespace
}  // namespace vx
