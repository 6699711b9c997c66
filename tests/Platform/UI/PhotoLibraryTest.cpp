// The photo library: new files with readable date-and-time names, never a replaced or partial
// picture, and a reason for the user when a save fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/ScratchHome.h"
#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/UI/PhotoLibrary.h"
#include "Platform/UI/UITestSupport.h"

namespace {

namespace fs = std::filesystem;

// 18 December 2026, 17:40:12 UTC.
constexpr std::time_t kWhen = 1797615612;

// Lists the names in the photo folder. A folder that does not exist gives an empty list, because
// the error code overload does not throw.
std::vector<std::string> entries() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(vx::PhotoLibrary::folder(), ec))
    names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

// Reads the whole file unchanged; a missing file reads as an empty string.
std::string contents(const std::string& name) {
  std::ifstream in(vx::paths::join(vx::PhotoLibrary::folder(), name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

vx::Bytes bytes(const std::string& s) { return vx::Bytes(s.begin(), s.end()); }

// The fixture has the same name as the class under test, so the tests must write vx::PhotoLibrary
// to reach the library.
struct PhotoLibrary : ::testing::Test {
  void SetUp() override {
    // File names use local time, so the zone is fixed to make them the same on every machine;
    // tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    std::error_code ec;
    // The tests share one folder and check its full contents, so each must start without the files
    // of the one before.
    fs::remove_all(vx::PhotoLibrary::folder(), ec);
  }
};

TEST_F(PhotoLibrary, NamesAreTheLocalDateAndTime) {
  // Dots separate the hours, minutes and seconds in the name.
  EXPECT_EQ(vx::PhotoLibrary::baseNameForTime(kWhen), "Verbalux 2026-12-18 17.40.12");
  EXPECT_EQ(fs::path(vx::PhotoLibrary::folder()).filename(), "Verbalux");
  EXPECT_EQ(fs::path(vx::PhotoLibrary::folder()).parent_path(), vx::paths::picturesDirectory());
}

TEST_F(PhotoLibrary, SavesInOneSecondGetNamesOfTheirOwn) {
  // The same time is passed three times to force a clash: the first save gets the plain name and
  // the later ones count up from (2).
  auto a = vx::PhotoLibrary::saveData(bytes("first"), ".jpg", kWhen);
  auto b = vx::PhotoLibrary::saveData(bytes("second"), ".jpg", kWhen);
  auto c = vx::PhotoLibrary::saveData(bytes("third"), ".jpg", kWhen);
  ASSERT_TRUE(a && b && c) << a.error << b.error << c.error;
  // In sorted order the plain name comes last, because the space before "(2)" sorts ahead of the
  // dot in ".jpg".
  const std::vector<std::string> expected{"Verbalux 2026-12-18 17.40.12 (2).jpg",
                                          "Verbalux 2026-12-18 17.40.12 (3).jpg",
                                          "Verbalux 2026-12-18 17.40.12.jpg"};
  EXPECT_EQ(entries(), expected);
  EXPECT_EQ(contents("Verbalux 2026-12-18 17.40.12.jpg"), "first");
  EXPECT_EQ(contents("Verbalux 2026-12-18 17.40.12 (3).jpg"), "third");
}

TEST_F(PhotoLibrary, AnExistingFileIsNeverTouched) {
  ASSERT_TRUE(vx::makeDirectories(vx::PhotoLibrary::folder()));
  const std::string taken =
      vx::paths::join(vx::PhotoLibrary::folder(), "Verbalux 2026-12-18 17.40.12.jpg");
  std::ofstream(taken) << "the user's own";
  // The owner may now only read the file, and the save must still move on to the next name.
  fs::permissions(taken, fs::perms::owner_read);
  auto saved = vx::PhotoLibrary::saveData(bytes("new"), ".jpg", kWhen);
  ASSERT_TRUE(saved) << saved.error;
  EXPECT_EQ(fs::path(saved.path).filename(), "Verbalux 2026-12-18 17.40.12 (2).jpg");
  EXPECT_EQ(contents("Verbalux 2026-12-18 17.40.12.jpg"), "the user's own");
  // Exactly two files also means that no temporary file stayed behind.
  EXPECT_EQ(entries().size(), 2u);

  bool exists = false;
  std::string error;
  // The writer below the library refuses a taken name as well, and the separate flag tells this
  // case from other failures.
  EXPECT_FALSE(vx::writeNewFileAtomically(taken, "x", 1, &error, &exists));
  EXPECT_TRUE(exists);
  EXPECT_EQ(contents("Verbalux 2026-12-18 17.40.12.jpg"), "the user's own");
}

TEST_F(PhotoLibrary, AFullDiskLeavesNoFileAndSaysWhy) {
  struct Case {
    const char* name;
    // The first function stands in for write and the second for the sync.
    vx::FileWriteOps ops;
  };
  // clang-format off
  const Case cases[] = {
      {"no room at all",     {[](int, const void*, std::size_t) { return 0L; }, {}}},
      {"room for a little",  {[](int fd, const void* d, std::size_t n) {
                                // Odd calls write at most 100 bytes and even calls fail with
                                // ENOSPC. A save of 5000 bytes therefore makes some progress
                                // before its error, so a partial file exists that has to be
                                // removed.
                                static int calls = 0;
                                if (++calls % 2 == 0) { errno = ENOSPC; return -1L; }
                                return static_cast<long>(::write(fd, d, n < 100 ? n : 100)); }, {}}},
      {"the sync fails",     {{}, [](int) { errno = EIO; return -1; }}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop, so each case installs its own functions.
    vx::ScopedFileWriteOps failing(c.ops);
    auto saved = vx::PhotoLibrary::saveData(vx::Bytes(5000, 'x'), ".jpg", kWhen);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.error.empty());
    EXPECT_TRUE(entries().empty()) << "neither the picture nor its temporary file is left";
  }
}

// Runs in the child process of a death test and reports through its exit code. SIGXFSZ is ignored
// because its default action would kill the process; with it ignored, the write returns an error
// that the save can handle.
[[noreturn]] void saveUnderAFileSizeLimit() {
  ::signal(SIGXFSZ, SIG_IGN);
  // The hard limit is lowered along with the soft one, and an ordinary process cannot raise it
  // again, so this must not run in the main test process.
  rlimit limit{4096, 4096};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  auto saved = vx::PhotoLibrary::saveData(vx::Bytes(100000, 'x'), ".jpg", kWhen);
  bool clean =
      !saved && saved.error.find("File too large") != std::string::npos && entries().empty();
  std::exit(clean ? 0 : 1);
}

// A file-size limit makes the kernel refuse the write itself, as a full disk does.
TEST_F(PhotoLibrary, AFileSizeLimitLeavesNoFile) {
  // The threadsafe style starts the test program anew for the child instead of continuing from a
  // bare fork, which matters if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(saveUnderAFileSizeLimit(), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(entries().empty());
}

TEST_F(PhotoLibrary, ASmallFileSystemThatFillsUp) {
  // The folder must exist before anything can be mounted on it.
  ASSERT_TRUE(vx::makeDirectories(vx::PhotoLibrary::folder()));
  // Mounting needs privileges that many test environments lack, so a refusal skips the test
  // instead of failing it.
  if (::mount("tmpfs", vx::PhotoLibrary::folder().c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  // Unmounts however the test ends, including an early return from a failed ASSERT; otherwise the
  // mount would remain for the tests that follow.
  struct Unmount {
    ~Unmount() { ::umount(vx::PhotoLibrary::folder().c_str()); }
  } unmount;
  // 40000 bytes fit in the 65536 of the mount, but the 100000 that come next cannot.
  auto first = vx::PhotoLibrary::saveData(vx::Bytes(40000, 'o'), ".jpg", kWhen);
  ASSERT_TRUE(first) << first.error;
  auto second = vx::PhotoLibrary::saveData(vx::Bytes(100000, 'n'), ".jpg", kWhen);
  EXPECT_FALSE(second);
  EXPECT_NE(second.error.find("No space left"), std::string::npos) << second.error;
  // The earlier picture stays, and nothing of the failed one remains.
  EXPECT_EQ(entries(), std::vector<std::string>{"Verbalux 2026-12-18 17.40.12.jpg"});
}

TEST_F(PhotoLibrary, AnImageIsWrittenAsJpegAndTheCompletionRunsOnTheMainThread) {
  vx::test::UIHarness ui;
  auto image = vx::Image::createFilled(64, 48, 0xFF2080C0);
  // Empty until the completion runs, which tells "not called yet" from "called with an empty
  // error", the sign of success.
  std::optional<std::string> error;
  vx::PhotoLibrary::writeImageToSavedPhotosAlbum(
      image, [&](const vx::ImageRef& img, const std::string& e) {
        EXPECT_EQ(img, image);
        error = e;
      });
  EXPECT_FALSE(error) << "the completion comes later, from the main loop";
  ASSERT_TRUE(ui.runUntil([&] { return error.has_value(); }));
  EXPECT_EQ(*error, "");
  ASSERT_EQ(entries().size(), 1u);
  auto loaded = vx::loadImageFile(vx::paths::join(vx::PhotoLibrary::folder(), entries()[0]));
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.image->pixelWidth(), 64);

  // Cleared so that the next wait cannot be satisfied by the first result.
  error.reset();
  vx::PhotoLibrary::writeImageToSavedPhotosAlbum(
      nullptr, [&](const vx::ImageRef&, const std::string& e) { error = e; });
  ASSERT_TRUE(ui.runUntil([&] { return error.has_value(); }));
  EXPECT_FALSE(error->empty()) << "no picture is an error, not a silent success";
}

}  // namespace
