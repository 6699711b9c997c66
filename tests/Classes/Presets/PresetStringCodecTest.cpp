// Percent escapes, base64 and the scan of a preset string, below the preset classes.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Classes/Presets/PresetDataCoding.h"
#include "Classes/Presets/PresetDataString.h"

namespace vx {
namespace {

TEST(PercentEscapes, EncodesEverythingButTheKeptCharacters) {
  // clang-format off
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Comic", "Comic"},
      {"AZaz09-_.!~*'()", "AZaz09-_.!~*'()"},
      {";/?:@&=$+{}<>,", "%3B%2F%3F%3A%40%26%3D%24%2B%7B%7D%3C%3E%2C"},
      {" %\"", "%20%25%22"},
      {"\xC3\xA9", "%C3%A9"},  // é
      {"#[]\\^`|\t", "%23%5B%5D%5C%5E%60%7C%09"},
      {"", ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(stringByAddingPercentEscapes(c.in), c.out) << c.in;
}

TEST(PercentEscapes, DecodesEscapesAndRefusesBrokenOnes) {
  // clang-format off
  struct Case {
    std::string in;
    std::optional<std::string> out;
  } cases[] = {
      {"Custom%201", "Custom 1"},
      {"Custom 1", "Custom 1"},
      {"%c3%A9", "\xC3\xA9"},       // either case of hex digit
      {"a+b", "a+b"},               // "+" is not a space here
      {"%25%26%3D", "%&="},
      {"", ""},
      {"%", std::nullopt},
      {"ab%4", std::nullopt},
      {"%zz", std::nullopt},
      {"%FF", std::nullopt},        // not UTF-8
      {"%C3", std::nullopt},        // cut-short sequence
      {"%ED%A0%80", std::nullopt},  // a surrogate
      {"%C0%AF", std::nullopt},     // overlong
      {"\xFF", std::nullopt},       // raw invalid byte
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(stringByReplacingPercentEscapes(c.in), c.out) << c.in;
}

std::optional<std::string> base64Text(std::string_view text) {
  auto bytes = base64DecodedData(text);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

TEST(Base64, DecodingRules) {
  // clang-format off
  struct Case {
    std::string in;
    std::optional<std::string> out;
  } cases[] = {
      {"QUJD", "ABC"},
      {"QUI=", "AB"},
      {"QQ==", "A"},
      {"QQ", "A"},
      {"", ""},
      {" Q U\tJ\nD\r\f", "ABC"},  // the five skipped white-space characters
      {"QUJD=", "ABC"},           // "=" elsewhere is skipped
      {"=QUJD", "ABC"},
      {"QU=JD", "ABC"},           // skipped, not an end: the group runs on
      {"QUJD==QUJD", "ABCABC"},
      {"Q==", ""},                // "=" after a group's first character needs a second "="
      {"Q= =", ""},
      {"Q=", std::nullopt},
      {"Q=A", std::nullopt},
      {"QUJDQ=E=", std::nullopt},
      {"QU*D", std::nullopt},
      {"QUJD\v", std::nullopt},   // vertical tab is not skipped
      {"QU-D", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(base64Text(c.in), c.out) << c.in;
}

TEST(Base64, EncodesWithPaddingAndRoundTrips) {
  EXPECT_EQ(base64EncodedString(std::vector<uint8_t>{'A'}), "QQ==");
  EXPECT_EQ(base64EncodedString(std::vector<uint8_t>{'A', 'B'}), "QUI=");
  EXPECT_EQ(base64EncodedString(std::vector<uint8_t>{'A', 'B', 'C'}), "QUJD");
  EXPECT_EQ(base64EncodedString(std::vector<uint8_t>{0xFB, 0xFF}), "+/8=");
  std::mt19937 rng(7);
  for (std::size_t n = 0; n < 70; ++n) {
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    EXPECT_EQ(base64DecodedData(base64EncodedString(bytes)), bytes) << n;
  }
}

TEST(PresetStringScan, PiecesKeysAndRepeats) {
  // clang-format off
  struct Case {
    std::string in;
    std::optional<std::string> version;
    bool hasName;
    std::optional<std::string> name;
    std::optional<std::string> data;
  } cases[] = {
      {"id=VX&ver=1.0&name=A&data=QQ%3D%3D", "1.0", true, "A", "QQ=="},
      {"data=QUJD&name=A&zz=1&ver=1.0&id=VX", "1.0", true, "A", "QUJD"},
      {"name=A&data=QQ==", std::nullopt, true, "A", std::nullopt},                  // unescaped "=": 4 parts
      {"data=AAAA&data=QQ%3D%3D", std::nullopt, false, std::nullopt, "QQ=="},       // last data wins
      {"data=QUJD&data=%ZZ", std::nullopt, false, std::nullopt, std::nullopt},
      {"name&ver=1=2&&data", std::nullopt, false, std::nullopt, std::nullopt},      // no two parts
      {"Name=A&VER=2&DATA=QUJD", std::nullopt, false, std::nullopt, std::nullopt},  // exact keys
      {"name=&ver=", "", true, "", std::nullopt},
      {"name=%C3", std::nullopt, true, std::nullopt, std::nullopt},                 // decodes to nothing
      {"", std::nullopt, false, std::nullopt, std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    const PresetDataStringScan scan = PresetDataScanString(c.in);
    EXPECT_EQ(scan.version, c.version) << c.in;
    EXPECT_EQ(scan.hasName, c.hasName) << c.in;
    EXPECT_EQ(scan.name, c.name) << c.in;
    EXPECT_EQ(scan.data, c.data) << c.in;
  }
}

TEST(PresetStringScan, WritesKeysInOrderAndReadsBack) {
  EXPECT_EQ(PresetDataMakeString("VX", "1.0", "a&b=c%d", std::nullopt),
            "id=VX&ver=1.0&name=a%26b%3Dc%25d");
  const std::string s = PresetDataMakeString("V X", "1.0", "Sch\xC3\xB6n & gut", "QQ==");
  EXPECT_EQ(s, "id=V%20X&ver=1.0&name=Sch%C3%B6n%20%26%20gut&data=QQ%3D%3D");
  const PresetDataStringScan scan = PresetDataScanString(s);
  EXPECT_EQ(scan.name, "Sch\xC3\xB6n & gut");
  EXPECT_EQ(scan.data, "QQ==");
}

}  // namespace
}  // namespace vx
