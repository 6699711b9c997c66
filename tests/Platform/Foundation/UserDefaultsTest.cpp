/*
 * Checks the settings store by writing values through one UserDefaults object and reading them
 * back through another on the same file, which stands for a restart of the program. Changes stay
 * in memory until synchronize() or the destructor stores them, so inner blocks end an object's
 * life before the file is looked at again. Damaged files and failing writes are staged in scratch
 * folders. The last test uses the object shared by the whole process and must point it back at its
 * own file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/ScratchHome.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

using vx::UserDefaults;
using vx::Value;

std::string readText(const std::string& path) {
  auto bytes = vx::readFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Lists files by the mark that moving aside puts into their names; the order is whatever the
// directory gives.
std::vector<std::string> asideFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".unreadable-") != std::string::npos)
      out.push_back(e.path().string());
  return out;
}

TEST(UserDefaultsTest, EveryKindOfValueSurvivesARestart) {
  vxtest::ScratchDir dir;
  const std::string path = dir.file("settings.json");
  const Value nested(Value::Dictionary{
      {"words", Value(Value::Array{Value("alpha"), Value("beta")})},
      {"slots", Value(Value::Array{Value(1), Value(2.5), Value(false)})},
  });
  {
    // The block destroys the writing object before the reading one is made, so the values below
    // can come only from the file.
    UserDefaults d(path);
    d.setObject("JtLastCFBundleVersion", "1.0.0");
    d.setObject("JtPresetMenu_CurrentIndex", 3);
    d.setObject("JtFinetuneMenu_Edge", 1000.0f);
    d.setObject("Fraction", 0.1);
    d.setObject("Flag", true);
    // 2 to the power of 60 does not fit 32 bits, so a narrower integer anywhere on the way would
    // lose it.
    d.setObject("Big", static_cast<long long>(1) << 60);
    // The bytes hold a zero, a value that is not valid UTF-8 and both line-end characters, which
    // plain text storage could cut or change.
    d.setObject("Blob", Value::Data{0, 255, 10, 13});
    d.setObject("Nested", nested);
    // JSON has no number for NaN, so the value needs a form of its own in the file. It is read
    // back with isnan because NaN never equals itself.
    d.setObject("Odd", std::nan(""));
    d.setObject("Unicode", "Grüße ✓");
    ASSERT_TRUE(d.synchronize());
  }
  UserDefaults d(path);
  EXPECT_EQ(d.stringForKey("JtLastCFBundleVersion"), "1.0.0");
  // The kind is checked as well as the number: an integer 3 must not return as a float, nor the
  // float 1000 as an integer.
  EXPECT_TRUE(d.objectForKey("JtPresetMenu_CurrentIndex").isInteger());
  EXPECT_EQ(d.integerForKey("JtPresetMenu_CurrentIndex"), 3);
  EXPECT_TRUE(d.objectForKey("JtFinetuneMenu_Edge").isFloat());
  EXPECT_EQ(d.floatForKey("JtFinetuneMenu_Edge"), 1000.0f);
  // Compared exactly, so the file must hold enough digits to give the same double again.
  EXPECT_EQ(d.doubleForKey("Fraction"), 0.1);
  EXPECT_TRUE(d.boolForKey("Flag"));
  EXPECT_EQ(d.integerForKey("Big"), static_cast<long long>(1) << 60);
  EXPECT_EQ(d.dataForKey("Blob"), (Value::Data{0, 255, 10, 13}));
  EXPECT_EQ(d.objectForKey("Nested"), nested);
  EXPECT_TRUE(std::isnan(d.doubleForKey("Odd")));
  EXPECT_EQ(d.stringForKey("Unicode"), "Grüße ✓");
}

TEST(UserDefaultsTest, AbsentKeysReadAsEmptyAndRemovalIsStored) {
  vxtest::ScratchDir dir;
  const std::string path = dir.file("settings.json");
  {
    UserDefaults d(path);
    EXPECT_FALSE(d.hasKey("x"));
    EXPECT_TRUE(d.objectForKey("x").isNull());
    EXPECT_EQ(d.integerForKey("x"), 0);
    EXPECT_EQ(d.floatForKey("x"), 0.0f);
    EXPECT_EQ(d.stringForKey("x"), "");
    EXPECT_TRUE(d.arrayForKey("x").empty());
    d.setObject("a", 1);
    d.setObject("b", 2);
    d.setObject("c", 3);
    // The three values are saved first, so the removals that follow have to take something out of
    // the file and not just out of memory.
    ASSERT_TRUE(d.synchronize());
    d.removeObjectForKey("a");
    // Setting a null value works as a removal: b is absent after the restart, just like a.
    d.setObject("b", Value());
    // Numbers convert among themselves; another type reads as empty.
    EXPECT_EQ(d.floatForKey("c"), 3.0f);
    EXPECT_TRUE(d.arrayForKey("c").empty());
  }  // unsaved changes are stored on destruction
  UserDefaults d(path);
  EXPECT_FALSE(d.hasKey("a"));
  EXPECT_FALSE(d.hasKey("b"));
  EXPECT_EQ(d.integerForKey("c"), 3);
}

TEST(UserDefaultsTest, DamagedFileIsReportedKeptAsideAndStartsEmpty) {
  struct Case {
    const char* name;
    std::string contents;
  };
  // clang-format off
  const Case cases[] = {
      {"garbage", "\x89PNG\r\n\x1a\n not settings"},
      {"empty file", ""},
      {"cut short", "{\n  \"JtPresetMenu_CurrentIndex\": {\"integer\": 3},\n  \"Jt"},
      {"not an object", "[1, 2, 3]"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vxtest::ScratchDir dir;
    const std::string path = dir.file("settings.json");
    ASSERT_TRUE(vx::writeFileAtomically(path, std::string_view(c.contents)));

    testing::internal::CaptureStderr();
    UserDefaults d(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path), std::string::npos) << err;
    // The first line break must be the last character, so the message is exactly one line. Empty
    // text is ruled out by the check before it.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "reported once: " << err;
    EXPECT_FALSE(d.hasKey("JtPresetMenu_CurrentIndex"));

    auto aside = asideFiles(dir.path);
    // Exactly one file is set aside, and it holds the damaged bytes unchanged.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readText(aside[0]), c.contents);

    // The object stays usable after the bad load: the new value goes to a new file at the old
    // path, beside the one set aside.
    d.setObject("JtPresetMenu_CurrentIndex", 5);
    ASSERT_TRUE(d.synchronize());
    EXPECT_EQ(readText(aside[0]), c.contents) << "the damaged file is not overwritten";
    EXPECT_EQ(UserDefaults(path).integerForKey("JtPresetMenu_CurrentIndex"), 5);
  }
}

TEST(UserDefaultsTest, FailedSaveKeepsTheOldFileAndTheChanges) {
  vxtest::ScratchDir dir;
  const std::string path = dir.file("settings.json");
  UserDefaults d(path);
  d.setObject("k", "stored");
  ASSERT_TRUE(d.synchronize());
  const std::string before = readText(path);

  d.setObject("k", "pending");
  {
    // While this object lives, each write fails as on a full disk, returning -1 with errno set to
    // ENOSPC. It ends with the block, so the later synchronize() writes for real.
    vx::ScopedFileWriteOps full({[](int, const void*, std::size_t) {
                                   errno = ENOSPC;
                                   return -1L;
                                 },
                                 {}});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(d.synchronize());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be saved"), std::string::npos);
    EXPECT_FALSE(d.lastError().empty());
  }
  EXPECT_EQ(readText(path), before);
  // The failed save touches neither side: the file still says "stored" and memory still says
  // "pending".
  EXPECT_EQ(d.stringForKey("k"), "pending");
  EXPECT_TRUE(d.synchronize()) << "the changes stay pending and are stored later";
  EXPECT_TRUE(d.lastError().empty());
  EXPECT_EQ(UserDefaults(path).stringForKey("k"), "pending");
}

TEST(UserDefaultsTest, StandardSettingsLiveUnderTheHomeOverride) {
  UserDefaults& d = UserDefaults::standard();
  EXPECT_EQ(d.filePath(), vx::paths::settingsFile());
  EXPECT_EQ(d.filePath().rfind(vxtest::scratchHome(), 0), 0u) << d.filePath();
  EXPECT_EQ(&d, &UserDefaults::standard());

  vxtest::ScratchDir dir;
  {
    // This object is never synchronized by hand; its destructor stores the 42 that reopen() finds
    // below.
    UserDefaults other(dir.file("s.json"));
    other.setObject("Reopened", 42);
  }
  d.setObject("Unsaved", 1);
  d.reopen(dir.file("s.json"));
  EXPECT_EQ(d.integerForKey("Reopened"), 42);
  EXPECT_FALSE(d.hasKey("Unsaved"));
  // The shared object must leave the scratch file before the folder goes, because later tests in
  // the same process use it too.
  d.reopen(vx::paths::settingsFile());
}

}  // namespace
