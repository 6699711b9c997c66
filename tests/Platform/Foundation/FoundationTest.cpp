// Paths, bundle resources and settings, dates, notifications, work queues and the device model.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <thread>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Notifications.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/ScratchHome.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Value.h"
#include "Platform/Foundation/WorkQueue.h"

namespace {

namespace fs = std::filesystem;

// The scratch home stands in for the user's home, and every directory must lie below it and
// already exist when its path is returned.
TEST(PathsTest, OneVariableMovesSettingsCachesAndPictures) {
  const std::string home = vxtest::scratchHome();
  for (const std::string& dir : {vx::paths::settingsDirectory(), vx::paths::cachesDirectory(),
                                 vx::paths::picturesDirectory()}) {
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    EXPECT_EQ(dir.rfind(home + "/", 0), 0u) << dir;
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
  }
  EXPECT_EQ(fs::path(vx::paths::settingsFile()).parent_path(), vx::paths::settingsDirectory());
  EXPECT_NE(vx::paths::cachesDirectory(), vx::paths::picturesDirectory());
  // A slash already at the end of the first part is not doubled.
  EXPECT_EQ(vx::paths::join("/a/", "b"), "/a/b");
  EXPECT_EQ(vx::paths::join("/a", "b"), "/a/b");
}

TEST(PathsTest, WithoutTheVariableTheXdgPlacesAreUsed) {
  vxtest::ScratchDir xdg;
  // The environment belongs to the whole process, so the scratch home is remembered here and set
  // again below; later tests would otherwise touch the user's real folders. The checks in between
  // are EXPECTs, which do not leave the test before that happens.
  const std::string saved = vxtest::scratchHome();
  unsetenv("VERBALUX_HOME");
  setenv("XDG_CONFIG_HOME", xdg.file("config").c_str(), 1);
  setenv("XDG_CACHE_HOME", xdg.file("cache").c_str(), 1);
  EXPECT_EQ(vx::paths::settingsFile(), xdg.file("config") + "/verbalux/settings.json");
  EXPECT_EQ(vx::paths::cachesDirectory(), xdg.file("cache") + "/verbalux");
  setenv("VERBALUX_HOME", saved.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_CACHE_HOME");
}

TEST(BundleTest, StaticSettings) {
  vx::Bundle& b = vx::Bundle::main();
  EXPECT_FALSE(b.infoString("CFBundleVersion").empty());
  EXPECT_EQ(b.infoString("JtPresetDataId"), "VX");
  EXPECT_EQ(b.infoString("JtPresetDataVersion"), "1.0");
  EXPECT_EQ(b.infoString("JtPresetDataClass"), "VerbaluxPreset");
  EXPECT_TRUE(b.objectForInfoDictionaryKey("NoSuchKey").isNull());
  const std::string version = b.infoString("CFBundleVersion");
  // The bundle is shared by all tests in the process, so the changed version is put back at the
  // end.
  b.setInfoValue("CFBundleVersion", "9.9");
  EXPECT_EQ(b.infoString("CFBundleVersion"), "9.9");
  b.setInfoValue("CFBundleVersion", version);
}

// A name can be given with its extension, with a separate type, or with both. In the last form the
// extension is not added twice, so no file called defimage.jpg.jpg is looked for.
TEST(BundleTest, FindsResourcesByNameAndType) {
  vx::Bundle& b = vx::Bundle::main();
  const std::string path = b.pathForResource("defimage", "jpg");
  ASSERT_FALSE(path.empty()) << "the source tree's resources are found";
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(b.pathForResource("defimage.jpg"), path);
  EXPECT_EQ(b.pathForResource("defimage.jpg", "jpg"), path);
  EXPECT_EQ(b.pathForResource("no_such_resource", "txt"), "");
  EXPECT_EQ(b.pathForResource(""), "");

  // The environment variable comes first.
  vxtest::ScratchDir dir;
  ASSERT_TRUE(vx::writeFileAtomically(dir.file("defimage.jpg"), std::string_view("x")));
  // Set after the bundle has already answered lookups, so the variable must be read at each lookup
  // and not once at the start.
  setenv("VERBALUX_RESOURCES", dir.path.c_str(), 1);
  EXPECT_EQ(b.pathForResource("defimage", "jpg"), dir.file("defimage.jpg"));
  EXPECT_EQ(b.resourceDirectories().front(), dir.path);
  unsetenv("VERBALUX_RESOURCES");

  b.setResourceDirectoryOverride(dir.path);
  EXPECT_EQ(b.pathForResource("random_words", "txt"), "") << "only the override is searched";
  b.setResourceDirectoryOverride("");
  EXPECT_EQ(b.pathForResource("defimage", "jpg"), path);
}

TEST(DateTest, SecondsSinceTheFirstOfJanuary2001) {
  // std::time counts whole seconds from 1970, and 978307200 seconds lie between that and the start
  // of 2001. The tolerance of 2 covers the cut-off fraction and the time between the two calls.
  const double unix = static_cast<double>(std::time(nullptr));
  EXPECT_NEAR(vx::timeIntervalSinceReferenceDate(), unix - 978307200.0, 2.0);
  vx::setClockForTesting([] { return 12.5; });
  EXPECT_EQ(vx::timeIntervalSinceReferenceDate(), 12.5);
  vx::setClockForTesting({});
  // 7e8 seconds is about 22 years, far from the fake 12.5, so this shows that the real clock is
  // back.
  EXPECT_GT(vx::timeIntervalSinceReferenceDate(), 7e8);
}

// Observers run in the order they were added. The default centre outlives this test while the
// callbacks refer to its local variables, so all of them must be removed before it ends.
TEST(NotificationsTest, DeliveryOrderAndRemoval) {
  vx::NotificationCenter& c = vx::NotificationCenter::defaultCenter();
  std::string log;
  int owner = 0;
  const int sender = 0;
  // Declared before the first observer, whose callback needs the id by reference: it is filled in
  // only when the second observer is added.
  vx::NotificationCenter::ObserverId second = 0;
  auto first = c.addObserver("Moved", [&](const vx::Notification& n) {
    log += "1:" + n.userInfo.toString() + (n.object == &sender ? "s" : "") + " ";
    c.removeObserver(second);  // removed during delivery: not called for this post
  });
  second = c.addObserver("Moved", [&](const vx::Notification&) { log += "2 "; });
  c.addObserver(
      "Moved", [&](const vx::Notification&) { log += "3 "; }, &owner);
  c.addObserver(
      "Other", [&](const vx::Notification&) { log += "other "; }, &owner);

  c.post("Moved", &sender, vx::Value(7));
  // The first observer logs the value 7 and the matching sender, then removes the second, so the
  // third follows directly.
  EXPECT_EQ(log, "1:7s 3 ");
  log.clear();
  // Removes everything registered with this owner, under both names, in one call.
  c.removeObserversOf(&owner);
  c.removeObserver(first);
  c.post("Moved");
  c.post("Other");
  EXPECT_EQ(log, "");
}

TEST(WorkQueueTest, BackgroundWorkHandsOverToTheMainThread) {
  ASSERT_TRUE(vx::isMainThread());
  std::atomic<bool> ranInBackground{false}, mainStepOnMain{false}, finished{false};
  int order = 0, mainStepAt = 0, afterAt = 0;
  vx::dispatchAsyncBackground([&] {
    ranInBackground = !vx::isMainThread();
    // The background thread waits here until the main thread has run the block. That works only
    // because the main thread is running its loop below; if it were blocked, both would wait
    // forever.
    vx::dispatchSyncMain([&] {
      mainStepOnMain = vx::isMainThread();
      mainStepAt = ++order;
    });
    afterAt = ++order;  // only after the main-thread step has finished
    // Set last, since the main thread reads the other results as soon as it sees this flag.
    finished = true;
  });
  EXPECT_TRUE(vx::runMainLoopUntil([&] { return finished.load(); }, 10));
  EXPECT_TRUE(ranInBackground);
  EXPECT_TRUE(mainStepOnMain);
  EXPECT_EQ(mainStepAt, 1);
  EXPECT_EQ(afterAt, 2);

  bool direct = false;
  // Queueing and waiting would hang here, because the main thread is the one that empties the
  // queue.
  vx::dispatchSyncMain([&] { direct = true; });
  EXPECT_TRUE(direct) << "on the main thread it runs at once";

  bool queued = false;
  vx::dispatchAsyncMain([&] { queued = true; });
  // An asynchronous block waits for the queue even when it is sent from the main thread itself.
  EXPECT_FALSE(queued);
  vx::drainMainQueue();
  EXPECT_TRUE(queued);
  EXPECT_FALSE(vx::runMainLoopUntil([] { return false; }, 0.05)) << "gives up after the timeout";
}

TEST(WorkQueueTest, BackgroundQueueRunsConcurrently) {
  std::atomic<int> inside{0}, peak{0}, done{0};
  // Each task waits until two have been inside together. A queue that ran one task at a time would
  // leave the first waiting, and the main loop would give up after 10 seconds.
  for (int i = 0; i < 2; ++i)
    vx::dispatchAsyncBackground([&] {
      int now = ++inside;
      peak = std::max(peak.load(), now);
      while (peak < 2 && done == 0) std::this_thread::yield();
      --inside;
      ++done;
    });
  EXPECT_TRUE(vx::runMainLoopUntil([&] { return done == 2; }, 10));
  EXPECT_EQ(peak, 2);
}

TEST(DeviceTest, ModelComesFromTheEnvironmentThenTheSettingElseDesktop) {
  vx::UserDefaults& d = vx::UserDefaults::standard();
  // Both sources are cleared first, so that a value from the machine or an earlier test cannot
  // hide the fallback.
  unsetenv(vx::kDeviceModelEnvironmentVariable);
  d.removeObjectForKey(vx::kDeviceModelDefaultsKey);
  EXPECT_EQ(vx::deviceMachineIdentifier(), "i386");
  d.setObject(vx::kDeviceModelDefaultsKey, "iPhone2,1");
  EXPECT_EQ(vx::deviceMachineIdentifier(), "iPhone2,1");
  // The stored setting is still iPhone2,1 here, which shows that the environment wins over it.
  setenv(vx::kDeviceModelEnvironmentVariable, "iPod4,1", 1);
  EXPECT_EQ(vx::deviceMachineIdentifier(), "iPod4,1");
  unsetenv(vx::kDeviceModelEnvironmentVariable);
  d.removeObjectForKey(vx::kDeviceModelDefaultsKey);
}

// The to... functions convert where they can: "12" reads as 12, 3.75 as the integer 3, and an
// array as empty, zero or false. string() and array() do not convert and return something empty
// for any other type.
TEST(ValueTest, LenientAndStrictReads) {
  using vx::Value;
  struct Case {
    Value v;
    std::string s;
    long long i;
    double d;
    bool b;
  };
  // clang-format off
  const Case cases[] = {
      {Value(), "", 0, 0, false},
      {Value("12"), "12", 12, 12, true},
      {Value(3.75), "3.75", 3, 3.75, true},
      {Value(-2), "-2", -2, -2, true},
      {Value(true), "1", 1, 1, true},
      {Value(Value::Array{Value(1)}), "", 0, 0, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(c.v.toString(), c.s);
    EXPECT_EQ(c.v.toInteger(), c.i);
    EXPECT_EQ(c.v.toDouble(), c.d);
    EXPECT_EQ(c.v.toBool(), c.b);
  }
  EXPECT_EQ(Value(5).string(), "");
  EXPECT_TRUE(Value("x").array().empty());
  EXPECT_EQ(Value(Value::Array{Value("a")}).array().size(), 1u);
  // Equality looks at the kind of number as well as its size, so 1 and 1.0 differ, while a
  // std::size_t and an int with the same value are equal.
  EXPECT_NE(Value(1), Value(1.0)) << "integers and floats are kept apart";
  EXPECT_EQ(Value(std::size_t(8)), Value(8)) << "every integer type makes an integer";
}

}  // namespace
