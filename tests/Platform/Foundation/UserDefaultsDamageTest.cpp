// Settings files that are partly or wholly damaged: one bad value loses only its key, and a file
// that cannot be read at all is either moved aside (the application) or left untouched (tools).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/ScratchHome.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

using vx::UserDefaults;

// A file that cannot be read gives the same empty text as an empty file.
std::string readText(const std::string& path) {
  auto bytes = vx::readFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The bool adds 0 or 1 per entry, and subfolders are not counted.
size_t filesIn(const std::string& dir) {
  size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
  return n;
}

// Restores the application's policy after a test that sets the tool's.
struct PolicyGuard {
  // The policy is static and outlives each test. A destructor puts it back even when a failed
  // ASSERT returns early.
  ~PolicyGuard() {
    UserDefaults::setUnreadableFilePolicy(UserDefaults::UnreadableFilePolicy::moveAside);
  }
};

TEST(UserDefaultsDamageTest, AValueOfTheWrongFormCountsAsAbsentForItsKeyAlone) {
  struct Case {
    const char* name;
    const char* badValue;
  };
  // clang-format off
  const Case cases[] = {
      {"bare number where a float is stored", "40"},
      {"bare string",                         "\"text\""},
      {"unknown type tag",                    "{\"colour\": 3}"},
      {"two members",                         "{\"float\": 1, \"integer\": 2}"},
      {"bad data block",                      "{\"data\": \"!!not base64!!\"}"},
      {"array with a bare element",           "{\"array\": [{\"string\": \"a\"}, 7]}"},
      {"float given as unknown text",         "{\"float\": \"lots\"}"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a folder of its own, so the count of one file at the end is not disturbed by
    // earlier cases.
    vxtest::ScratchDir dir;
    const std::string path = dir.file("settings.json");
    // The bad value is set beside a good one, as in {"JtFinetuneMenu_Edge": 40,
    // "JtPresetMenu_CurrentIndex": {"integer": 3}}. The whole stays well-formed JSON in each case,
    // so only the form of one value is at fault and the 3 must still be read.
    const std::string contents = std::string("{\"JtFinetuneMenu_Edge\": ") + c.badValue +
                                 ", \"JtPresetMenu_CurrentIndex\": {\"integer\": 3}}";
    ASSERT_TRUE(vx::writeFileAtomically(path, std::string_view(contents)));
    testing::internal::CaptureStderr();
    UserDefaults d(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(d.hasKey("JtFinetuneMenu_Edge"));
    EXPECT_EQ(d.integerForKey("JtPresetMenu_CurrentIndex"), 3);
    EXPECT_EQ(d.loadProblem(), "");
    EXPECT_EQ(filesIn(dir.path), 1u) << "nothing moved aside";
  }
}

TEST(UserDefaultsDamageTest, ToolPolicyLeavesAnUnreadableFileAloneAndNeverWritesOverIt) {
  PolicyGuard guard;
  // The policy must be set before the object is made, because the constructor is what reads the
  // file and acts on it.
  UserDefaults::setUnreadableFilePolicy(UserDefaults::UnreadableFilePolicy::leaveAlone);
  vxtest::ScratchDir dir;
  const std::string path = dir.file("settings.json");
  // The text stops inside a key, so it is not JSON as a whole. The complete entry before the cut
  // is not rescued either: its key counts as absent below.
  const std::string damaged = "{\n  \"JtPresetMenu_CurrentIndex\": {\"integer\": 3},\n  \"Jt";
  ASSERT_TRUE(vx::writeFileAtomically(path, std::string_view(damaged)));

  testing::internal::CaptureStderr();
  {
    // The block ends the object's life while stderr is still captured and before the file is
    // compared, so a write or a message from the destructor would be noticed too.
    UserDefaults d(path);
    EXPECT_TRUE(d.isHoldingUnreadableFile());
    EXPECT_NE(d.loadProblem().find(path), std::string::npos) << d.loadProblem();
    EXPECT_NE(d.loadProblem().find("left as it is"), std::string::npos) << d.loadProblem();
    EXPECT_FALSE(d.hasKey("JtPresetMenu_CurrentIndex"));
    d.setObject("JtPresetMenu_CurrentIndex", 5);
    EXPECT_FALSE(d.synchronize());
    EXPECT_NE(d.lastError().find("could not be read"), std::string::npos) << d.lastError();
  }  // the destructor's save is refused as well
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the tool reports in its own words";
  EXPECT_EQ(readText(path), damaged);
  EXPECT_EQ(filesIn(dir.path), 1u);
}

TEST(UserDefaultsDamageTest, ApplicationPolicyMovesTheFileAsideOnceAndSaysWhere) {
  vxtest::ScratchDir dir;
  const std::string path = dir.file("settings.json");
  ASSERT_TRUE(vx::writeFileAtomically(path, std::string_view("[1, 2, 3]")));
  testing::internal::CaptureStderr();
  UserDefaults d(path);
  // The captured text is dropped here; what the user is told is checked through loadProblem().
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(d.isHoldingUnreadableFile());
  // Only the fixed part of the new name is looked for, as the ending after the dash varies.
  EXPECT_NE(d.loadProblem().find("moved to " + path + ".unreadable-"), std::string::npos)
      << d.loadProblem();
  // Loading moves the file but writes no new one, so the path stays vacant until the synchronize()
  // below.
  EXPECT_FALSE(vx::fileExists(path));
  // A clean start afterwards has nothing to tell.
  d.setObject("a", 1);
  ASSERT_TRUE(d.synchronize());
  // Reopening reads the file just saved and also clears the problem kept from the first load.
  d.reopen(path);
  EXPECT_EQ(d.loadProblem(), "");
  EXPECT_EQ(d.integerForKey("a"), 1);
}

}  // namespace
