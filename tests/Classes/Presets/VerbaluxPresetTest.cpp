// Preset objects, their string form and the preset store over scratch settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Classes/Presets/PresetDataCoding.h"
#include "Classes/Presets/ScratchSettings.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Classes/Presets/VerbaluxPresetBlock.h"
#include "Platform/Foundation/Bundle.h"

namespace vx {
namespace {

using PresetTest = vx::testing::ScratchSettingsTest;
using vx::testing::FullDisk;

// Exercises presets as objects, as strings of key and value pairs, and as entries of two stored
// arrays of eight strings, one built-in and one custom. A slot read parses the stored entry and
// falls back to the compiled-in string when that is no use. A save puts the preset's string back
// into the array and slot it came from and flushes the settings. The tests look at both the shared
// settings in memory and, through storedValue, what has reached the file. The last test needs its
// own process because it changes which class is created.
JTStamperStyle styleOf(int32_t bgMode, int32_t bgRGB, float blur, JTImageAdj fg, JTImageAdj bg) {
  JTStamperStyle s;
  s.stampsPadding = 0;
  s.bgMode = bgMode;
  s.bgRGB = bgRGB;
  s.bgBlurAmount = blur;
  s.fgAdj = fg;
  s.bgAdj = bg;
  return s;
}

void expectSameStyle(const JTStamperStyle& a, const JTStamperStyle& b, const std::string& what) {
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what;
}

// Parses into a new preset without going through the store, and gives null when the string is
// refused. The object is built directly, so the class configured for presets plays no part.
std::unique_ptr<VerbaluxPreset> read(const std::string& s) {
  auto p = std::make_unique<VerbaluxPreset>();
  if (!p->setPresetFromUrlString(s)) return nullptr;
  return p;
}

TEST_F(PresetTest, ComicStringIsExact) {
  EXPECT_EQ(VerbaluxPreset::builtInPresetStrings()[2],
            "id=VX&ver=1.0&name=Comic&data=AQoAAAAAAQAAAAAAAABcjwI%2FCtcjPuF61D%2B4HsU%2FAAAAAP%2F%"
            "2F%2FwApXI%2B%2BheuRP83MTD8AAAAA%2F%2F%2F%2FAA%3D%3D");
  // The slot comes through the store: this first use fills the empty settings with the compiled-in
  // strings, and the preset is parsed from them. Writing it again has to give the same text, down
  // to the pair order and the escapes %2F, %2B and %3D for the Base64 characters /, + and =.
  auto comic = VerbaluxPreset::presetWithIndex(2);
  ASSERT_TRUE(comic);
  EXPECT_EQ(comic->presetAsUrlString(), VerbaluxPreset::builtInPresetStrings()[2]);
}

TEST_F(PresetTest, CompiledInStringsHoldTheBuiltInValues) {
  const JTImageAdj dim = {-0.3f, 1.0f, 1.0f, 0x000000, 0xFFFFFF};
  // clang-format off
  struct Case {
    const char* name;
    std::vector<int> fonts;
    JTStamperStyle style;
  } cases[] = {
      {"Classic Color", {1}, styleOf(0, 0x000000, 0.6f, {0.0f, 1.5f, 1.26f, 0, 0xFFFFFF}, {-0.21f, 0.79f, 1.0f, 0, 0xFFFFFF})},
      {"Classic Gray", {1}, styleOf(0, 0x000000, 0.0f, {0.04f, 1.55f, 0.0f, 0, 0xFFFFFF}, dim)},
      {"Comic", {10}, styleOf(1, 0x000000, 0.51f, {0.16f, 1.66f, 1.54f, 0, 0xFFFFFF}, {-0.28f, 1.14f, 0.8f, 0, 0xFFFFFF})},
      {"Black Label", {6}, styleOf(0, 0xFFFFFF, 0.17f, {0.03f, 4.0f, 0.0f, 0, 0xFFFFFF}, {0.41f, 2.43f, 0.0f, 0, 0xFFFFFF})},
      {"Howling", {12}, styleOf(0, 0x000000, 0.0f, {0.01f, 1.32f, 0.0f, 0x332600, 0xFFF2E0}, dim)},
      {"Prankzter", {11, 13, 9}, styleOf(0, 0x004500, 0.0f, {0.11f, 1.84f, 1.48f, 0x000300, 0xFFCFE8}, dim)},
      {"Romance", {17}, styleOf(1, 0xFFFFFF, 0.31f, {0.22f, 4.0f, 0.0f, 0, 0xFFFFFF}, {0.2f, 0.5f, 0.88f, 0x360000, 0xFFE5F7})},
      {"Blocky", {5}, styleOf(1, 0x38361C, 0.08f, {0.05f, 1.41f, 0.86f, 0, 0xFFFFFF}, {-0.13f, 1.42f, 1.0f, 0, 0xFFFFFF})},
  };
  // clang-format on
  for (int i = 0; i < 8; ++i) {
    const std::string& s = VerbaluxPreset::builtInPresetStrings()[i];
    EXPECT_EQ(s.rfind("id=VX&ver=1.0&name=", 0), 0u) << s;
    auto p = read(s);
    ASSERT_TRUE(p) << s;
    EXPECT_EQ(p->name(), cases[i].name);
    EXPECT_EQ(p->fontIds(), cases[i].fonts) << cases[i].name;
    expectSameStyle(p->stamperStyle(), cases[i].style, cases[i].name);

    const std::string& c = VerbaluxPreset::customPresetStrings()[i];
    const std::string customName = "Custom " + std::to_string(i + 1);
    // The name has a plain space here, although the writer escapes a space as %20.
    // NamesSurviveWriteAndRead checks that both forms read alike.
    EXPECT_NE(c.find("&name=" + customName + "&"), std::string::npos) << c;
    auto custom = read(c);
    ASSERT_TRUE(custom) << c;
    EXPECT_EQ(custom->name(), customName);
    EXPECT_EQ(custom->fontIds(), cases[0].fonts);
    expectSameStyle(custom->stamperStyle(), cases[0].style, customName);
  }
}

TEST_F(PresetTest, ReadingIgnoresOrderExtraKeysIdAndVersion) {
  // The temporary preset dies with this statement, so its text is copied out. Slot 5 has three
  // fonts, which makes a block of 60 bytes and Base64 without padding.
  const std::string data = *read(VerbaluxPreset::builtInPresetStrings()[5])->presetDataAsString();
  const std::string esc = stringByAddingPercentEscapes(data);
  const std::string canonical = "id=VX&ver=1.0&name=Prankzter&data=" + esc;
  // In turn: another order with an unknown key; a foreign id and version; a repeated data key; and
  // a mix of odd pairs with a key that differs only in case. AAAA holds three bytes, far below the
  // 57 of the smallest block, so taking it as the data would fail the read.
  const std::string variants[] = {
      "data=" + esc + "&name=Prankzter&x=1&ver=1.0&id=VX",
      "id=XY&ver=9.9&name=Prankzter&data=" + esc,
      "name=Prankzter&data=AAAA&data=" + esc,  // the second data pair counts
      "junk&name=Prankzter&a=b=c&&data=" + esc + "&Data=AAAA",
  };
  auto reference = read(canonical);
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->dataVersion(), "1.0");
  for (const std::string& v : variants) {
    auto p = read(v);
    ASSERT_TRUE(p) << v;
    EXPECT_EQ(p->name(), "Prankzter");
    EXPECT_EQ(p->fontIds(), reference->fontIds());
    expectSameStyle(p->stamperStyle(), reference->stamperStyle(), v);
  }
  EXPECT_EQ(read(variants[1])->dataVersion(), "9.9");
  EXPECT_EQ(read(variants[0])->dataVersion(), "1.0");
  EXPECT_EQ(read(variants[2])->dataVersion(), std::nullopt);
}

TEST_F(PresetTest, FailedReadKeepsContentButTakesNameAndVersion) {
  auto p = VerbaluxPreset::presetWithIndex(6);  // Romance
  ASSERT_TRUE(p);
  const JTStamperStyle style = p->stamperStyle();
  const std::vector<int> fonts = p->fontIds();
  auto threeFonts = VerbaluxPresetBlockBytes({1, 2, 3}, style);
  threeFonts.pop_back();  // 59 bytes for n = 3
  // In turn: no data, a percent escape that is not hexadecimal, a character outside Base64, a
  // block one byte short, and a background mode other than 0 and 1.
  const std::string failing[] = {
      "id=VX&ver=2.0&name=Broken",
      "id=VX&ver=2.0&name=Broken&data=%ZZ",
      "id=VX&ver=2.0&name=Broken&data=QUJD*",
      "id=VX&ver=2.0&name=Broken&data=" +
          stringByAddingPercentEscapes(base64EncodedString(threeFonts)),
      "ver=2.0&name=Broken&data=" + VerbaluxPresetBlockString({4}, styleOf(2, 0, 0, {}, {})),
  };
  for (const std::string& s : failing) {
    // The name is put back each time, so finding Broken afterwards proves that this very string
    // supplied it.
    p->setName("Romance");
    EXPECT_FALSE(p->setPresetFromUrlString(s)) << s;
    EXPECT_EQ(p->name(), "Broken") << s;
    EXPECT_EQ(p->dataVersion(), "2.0") << s;
    EXPECT_EQ(p->fontIds(), fonts) << s;
    expectSameStyle(p->stamperStyle(), style, s);
    EXPECT_FALSE(VerbaluxPreset::createPresetFromUrlString(s)) << s;
    EXPECT_FALSE(p->canSetPresetFromUrlString(s)) << s;
  }
  // A string without "ver" clears the version.
  EXPECT_TRUE(
      p->setPresetFromUrlString("data=" + stringByAddingPercentEscapes(*p->presetDataAsString())));
  EXPECT_EQ(p->dataVersion(), std::nullopt);
}

TEST_F(PresetTest, NamesSurviveWriteAndRead) {
  // Covers the characters that separate pairs, a lone percent sign, UTF-8, text that already looks
  // escaped, and an empty name, which must not turn into the default. One literal is split before
  // its last e because that letter is a hex digit and would be drawn into the escape before it.
  const std::string names[] = {"a&b",
                               "x=y",
                               "100%",
                               "Sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F"
                               "e",
                               "\xE6\x97\xA5\xE6\x9C\xAC",
                               "%20 & = %",
                               ""};
  for (const std::string& name : names) {
    VerbaluxPreset p;
    p.setName(name);
    p.setFontIds({2});
    auto back = VerbaluxPreset::createPresetFromUrlString(p.presetAsUrlString());
    ASSERT_TRUE(back) << name;
    EXPECT_EQ(back->name(), name);
  }
  const std::string& custom1 = VerbaluxPreset::customPresetStrings()[0];
  const std::string dataPair = custom1.substr(custom1.find("&data="));
  for (std::string written : {"name=Custom 1", "name=Custom%201"}) {
    auto p = read(written + dataPair);
    ASSERT_TRUE(p) << written;
    EXPECT_EQ(p->name(), "Custom 1") << written;
  }
}

TEST_F(PresetTest, EmptyFontListReadsAsTheFirstAvailableFont) {
  const JTStamperStyle style = VerbaluxPreset().stamperStyle();
  // A count of zero is a valid block, yet the preset does not keep an empty list: font 1 takes its
  // place.
  auto p =
      read("name=n&data=" + stringByAddingPercentEscapes(VerbaluxPresetBlockString({}, style)));
  ASSERT_TRUE(p);  // n = 0, 57 bytes
  EXPECT_EQ(p->fontIds(), std::vector<int>{1});

  VerbaluxPreset q;
  q.setFontIds({});
  EXPECT_EQ(q.fontIds(), std::vector<int>{1});
  EXPECT_EQ(q.presetDataAsString(), VerbaluxPresetBlockString({1}, style));

  q.setFontIds({1, 300});
  auto bytes = base64DecodedData(*q.presetDataAsString());
  ASSERT_TRUE(bytes);
  // The block has one byte per id, so 300 goes out as 300 - 256 = 44 and would come back as font
  // 44.
  EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->begin() + 3),
            (std::vector<uint8_t>{2, 1, 44}));
}

TEST_F(PresetTest, DescriptionAndBaseClass) {
  auto p = VerbaluxPreset::presetWithIndex(2);
  EXPECT_EQ(p->description(), "id=\"VX\" version=1.0 name=\"Comic\" url=" + p->presetAsUrlString());
  VerbaluxPreset fresh;
  EXPECT_EQ(fresh.name(), "No Name");
  EXPECT_EQ(fresh.description().substr(0, 33), "id=\"VX\" version=(null) name=\"No N");

  // The base class has no data block: its string ends after the name, and it refuses a string with
  // data although it takes the name from it.
  PresetData base;
  EXPECT_EQ(base.presetDataAsString(), std::nullopt);
  EXPECT_EQ(base.presetAsUrlString(), "id=VX&ver=1.0&name=No%20Name");
  EXPECT_FALSE(base.setPresetFromUrlString(VerbaluxPreset::builtInPresetStrings()[0]));
  EXPECT_EQ(base.name(), "Classic Color");
  // The string this object has just refused to set counts as settable, so the check does not
  // simply try this object's own setter. The name has to stay as it is.
  EXPECT_TRUE(base.canSetPresetFromUrlString(VerbaluxPreset::builtInPresetStrings()[0]));
  EXPECT_EQ(base.name(), "Classic Color");

  // Creation through the base class yields the configured class, which the cast checks.
  auto generic = PresetData::createPresetFromUrlString(VerbaluxPreset::builtInPresetStrings()[7]);
  ASSERT_TRUE(dynamic_cast<VerbaluxPreset*>(generic.get()));
  EXPECT_EQ(generic->name(), "Blocky");
  auto slot = PresetData::customPresetWithIndex(4);
  ASSERT_TRUE(dynamic_cast<VerbaluxPreset*>(slot.get()));
  EXPECT_EQ(slot->name(), "Custom 5");
}

// --- The store ---

std::vector<std::string> strings(const Value& v) {
  std::vector<std::string> out;
  for (const Value& e : v.array()) out.push_back(e.string());
  return out;
}

std::vector<std::string> compiledIn(bool custom) {
  const auto& a =
      custom ? VerbaluxPreset::customPresetStrings() : VerbaluxPreset::builtInPresetStrings();
  return std::vector<std::string>(a.begin(), a.end());
}

TEST_F(PresetTest, FirstUseCreatesBothArrays) {
  EXPECT_TRUE(storedValue(VerbaluxPreset::kPresetArrayKey).isNull());
  auto p = VerbaluxPreset::presetWithIndex(3);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name(), "Black Label");
  EXPECT_EQ(p->__index(), 3);
  EXPECT_FALSE(p->__custom());
  // Flushed: a later process sees both arrays.
  EXPECT_EQ(strings(storedValue(VerbaluxPreset::kPresetArrayKey)), compiledIn(false));
  EXPECT_EQ(strings(storedValue(VerbaluxPreset::kCustomArrayKey)), compiledIn(true));
}

// An array that exists is left alone even with the wrong length, since creation fills in only a
// missing key.
TEST_F(PresetTest, FirstUseRecreatesOnlyTheMissingArray) {
  const Value custom = Value::Array{"kept", "as", "it", "is"};
  {
    // A second settings object plays an earlier process. The shared one has already opened the
    // file and needs the reopen below to see what is written here.
    UserDefaults other(file_);
    other.setObject(VerbaluxPreset::kCustomArrayKey, custom);
    ASSERT_TRUE(other.synchronize());
  }
  defaults().reopen(file_);
  auto p = VerbaluxPreset::customPresetWithIndex(1);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name(), "Custom 2");  // four entries are ignored for reads
  EXPECT_TRUE(p->__custom());
  EXPECT_EQ(p->__index(), 1);
  EXPECT_EQ(storedValue(VerbaluxPreset::kCustomArrayKey), custom);
  EXPECT_EQ(strings(storedValue(VerbaluxPreset::kPresetArrayKey)), compiledIn(false));
}

TEST_F(PresetTest, SlotReadsFallBackToTheCompiledInStrings) {
  std::vector<std::string> builtIn = compiledIn(false);
  // Makes slot 0 differ from its compiled-in string, so the cases can tell which of the two a
  // preset came from.
  builtIn[0] = builtIn[4];  // slot 0 holds "Howling"
  std::vector<std::string> custom = compiledIn(true);
  custom[2] = custom[2].substr(0, custom[2].size() - 12);  // data block cut short
  custom[5] = "id=VX&ver=1.0&name=Valid%20Five&data=" +
              stringByAddingPercentEscapes(
                  VerbaluxPresetBlockString({7, 8}, VerbaluxPreset().stamperStyle()));
  Value::Array customValues(custom.begin(), custom.end());
  customValues[6] = Value(int64_t{42});  // not a string
  JTStamperStyle wide = VerbaluxPreset().stamperStyle();
  wide.stampsPadding = 101;  // the stamper would stop on it at the next render
  customValues[4] = "id=VX&ver=1.0&name=Too%20Wide&data=" +
                    stringByAddingPercentEscapes(VerbaluxPresetBlockString({1}, wide));
  defaults().setObject(VerbaluxPreset::kPresetArrayKey,
                       Value::Array(builtIn.begin(), builtIn.end()));
  defaults().setObject(VerbaluxPreset::kCustomArrayKey, customValues);

  // clang-format off
  struct Case {
    // Index 8 shows the rule for bad indexes: the result is the compiled-in Classic Color, not the
    // stored Howling of slot 0, and the preset reports slot 0 as its place. Custom slots 2, 4 and
    // 6 hold unusable entries and yield the compiled-in string of the same slot, while slot 5 is
    // valid and yields the stored one.
    bool custom;
    int32_t index;
    const char* name;
    int32_t slot;
  } cases[] = {
      {false, 0, "Howling", 0},
      {false, 8, "Classic Color", 0},
      {false, -1, "Classic Color", 0},
      {false, 7, "Blocky", 7},
      {true, 2, "Custom 3", 2},
      {true, 5, "Valid Five", 5},
      {true, 6, "Custom 7", 6},
      {true, 4, "Custom 5", 4},
      {true, 100, "Custom 1", 0},
      {true, INT32_MIN, "Custom 1", 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    auto p = c.custom ? VerbaluxPreset::customPresetWithIndex(c.index)
                      : VerbaluxPreset::presetWithIndex(c.index);
    ASSERT_TRUE(p) << c.index;
    EXPECT_EQ(p->name(), c.name) << c.index;
    EXPECT_EQ(p->__index(), c.slot) << c.index;
    EXPECT_EQ(p->__custom(), c.custom) << c.index;
  }
  // Reads leave the stored entries as they were.
  EXPECT_EQ(defaults().objectForKey(VerbaluxPreset::kCustomArrayKey), Value(customValues));

  // An array of another length is ignored for every slot.
  builtIn.pop_back();
  // Seven entries are left. Slot 0 still holds a readable Howling, but the length alone rules out
  // the array.
  defaults().setObject(VerbaluxPreset::kPresetArrayKey,
                       Value::Array(builtIn.begin(), builtIn.end()));
  EXPECT_EQ(VerbaluxPreset::presetWithIndex(0)->name(), "Classic Color");
}

TEST_F(PresetTest, SavingReplacesOneEntryAndFlushes) {
  auto p = VerbaluxPreset::customPresetWithIndex(3);
  ASSERT_TRUE(p);
  p->setName("Mine & yours");
  p->setFontIds({4, 21});
  JTStamperStyle s = p->stamperStyle();
  s.stampsPadding = 2;
  s.bgMode = JTStamperStyleBgModeBlur;
  s.fgAdj.contrast = 3.25f;
  p->setStamperStyle(s);
  EXPECT_TRUE(p->savePresetToDisk());

  std::vector<std::string> expected = compiledIn(true);
  // Only this entry may change; the seven others and the built-in array have to stay as first
  // created.
  expected[3] = p->presetAsUrlString();
  EXPECT_EQ(strings(storedValue(VerbaluxPreset::kCustomArrayKey)), expected);
  EXPECT_EQ(strings(storedValue(VerbaluxPreset::kPresetArrayKey)), compiledIn(false));

  auto back = VerbaluxPreset::customPresetWithIndex(3);
  EXPECT_EQ(back->name(), "Mine & yours");
  EXPECT_EQ(back->fontIds(), (std::vector<int>{4, 21}));
  expectSameStyle(back->stamperStyle(), s, "saved slot");
  EXPECT_NE(back.get(), p.get());

  // A built-in preset goes back into the built-in list.
  auto b = VerbaluxPreset::presetWithIndex(7);
  b->setName("Blockier");
  b->savePresetToDisk();
  EXPECT_EQ(VerbaluxPreset::presetWithIndex(7)->name(), "Blockier");
  // Index 7 exists in both lists. The preset knows which list it came from, so the custom slot of
  // that number keeps its name.
  EXPECT_EQ(VerbaluxPreset::customPresetWithIndex(7)->name(), "Custom 8");
}

TEST_F(PresetTest, SavingOnAFullDiskReportsItAndTheNextSaveStoresBoth) {
  // Creates and flushes both arrays while writing still works. Otherwise the file would hold no
  // list to compare with after the failed save.
  VerbaluxPreset::presetWithIndex(0);  // first use on this file
  auto p = VerbaluxPreset::customPresetWithIndex(2);
  p->setName("Kept");
  {
    FullDisk full;
    EXPECT_FALSE(p->savePresetToDisk());
  }
  // The failed write leaves the old file whole: it still reads as the original list.
  EXPECT_EQ(strings(storedValue(VerbaluxPreset::kCustomArrayKey)), compiledIn(true));
  EXPECT_EQ(VerbaluxPreset::customPresetWithIndex(2)->name(), "Kept");  // pending in memory

  auto q = VerbaluxPreset::customPresetWithIndex(4);
  q->setName("Later");
  // This save writes the pending settings as well, so the rename of slot 2 that was held back goes
  // out together with slot 4.
  EXPECT_TRUE(q->savePresetToDisk());
  std::vector<std::string> expected = compiledIn(true);
  expected[2] = p->presetAsUrlString();
  expected[4] = q->presetAsUrlString();
  EXPECT_EQ(strings(storedValue(VerbaluxPreset::kCustomArrayKey)), expected);
}

TEST_F(PresetTest, SavingIntoAnArrayReadsWouldIgnoreRebuildsIt) {
  VerbaluxPreset::presetWithIndex(0);  // first use on this file
  // Two entries are neither missing nor usable, so the read below yields the compiled-in Custom 6,
  // and the save starts again from the eight compiled-in strings, dropping a and b.
  defaults().setObject(VerbaluxPreset::kCustomArrayKey, Value::Array{"a", "b"});
  auto p = VerbaluxPreset::customPresetWithIndex(5);
  p->setName("Five");
  p->savePresetToDisk();
  std::vector<std::string> expected = compiledIn(true);
  expected[5] = p->presetAsUrlString();
  EXPECT_EQ(strings(storedValue(VerbaluxPreset::kCustomArrayKey)), expected);
  EXPECT_EQ(VerbaluxPreset::customPresetWithIndex(5)->name(), "Five");

  // With the key gone the save arrives at the same list: the compiled-in strings with this preset
  // in slot 5.
  defaults().removeObjectForKey(VerbaluxPreset::kCustomArrayKey);
  p->savePresetToDisk();
  EXPECT_EQ(strings(storedValue(VerbaluxPreset::kCustomArrayKey)), expected);
}

// The configured class is looked up once per process, so this runs in a fresh process.
TEST(PresetClassName, UnknownClassLeavesNothingToCreate) {
  // In this style the child process runs the test program anew instead of going on from a fork of
  // the current state, so no class looked up by earlier tests is carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Order matters in the child: the scratch home is set before the settings are opened, and the
  // class name before the first preset call looks it up. Failed expectations in the child would
  // not count in the parent, so the checks are joined into one flag that leaves as the exit code.
  EXPECT_EXIT(
      {
        vx::testing::scratchHome();
        UserDefaults::standard().reopen(vx::testing::scratchHome() + "/unknown-class.json");
        Bundle::main().setInfoValue("JtPresetDataClass", Value("NoSuchPreset"));
        const std::string s = VerbaluxPreset::builtInPresetStrings()[0];
        const bool none =
            !PresetData::createPreset() && !PresetData::createPresetFromUrlString(s) &&
            !PresetData::presetWithIndex(0) && !PresetData::customPresetWithIndex(0) &&
            !VerbaluxPreset::presetWithIndex(1) && !VerbaluxPreset::createPresetFromUrlString(s) &&
            PresetData::presetDataClassName() == "NoSuchPreset";
        std::exit(none ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vx
