// Private scratch folders: owner-only, removed with their files, stale ones of ended processes
// cleared, and removed on SIGINT, SIGTERM and SIGHUP (checked in a forked child).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/ScratchCleanup.h"
#include "Platform/Foundation/ScratchFolder.h"
#include "Platform/Foundation/ScratchHome.h"

namespace {

namespace fs = std::filesystem;

// Returns 0 when stat fails, so a missing path cannot match the modes expected below. The mask
// 07777 drops the file type and keeps the permission bits together with setuid, setgid and sticky.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(ScratchFolderTest, IsPrivateHoldsPrivateFilesAndGoesWithItsFiles) {
  std::string error;
  auto folder = vx::ScratchFolder::create("vx-scratch-test", &error);
  ASSERT_TRUE(folder) << error;
  const std::string path = folder->path();
  // rfind with a start of 0 can match only at position 0, so a result of 0 means "starts with".
  EXPECT_EQ(path.rfind(vx::paths::cachesDirectory(), 0), 0u) << "below VERBALUX_HOME: " << path;
  EXPECT_EQ(modeOf(path), 0700u);
  const std::string file = folder->fileNamed("settings.json");
  ASSERT_TRUE(vx::writeFileAtomically(file, std::string_view("{}")));
  EXPECT_EQ(modeOf(file), 0600u);
  folder.reset();
  EXPECT_FALSE(fs::exists(path));
}

TEST(ScratchFolderTest, FoldersOfEndedProcessesAreClearedAndLiveOnesKept) {
  const std::string base = vx::ScratchFolder::baseDirectory();
  // The child ends at once and waitpid reaps it, so its number belongs to no running process when
  // the stale name is built. _exit skips static destructors; a plain exit would run the one that
  // deletes the scratch home the parent still uses.
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const std::string stale = base + "/vx-stale-test-" + std::to_string(ended) + "-abc123";
  const std::string live = base + "/vx-stale-test-" + std::to_string(getppid()) + "-def456";
  const std::string other = base + "/vx-other-test-" + std::to_string(ended) + "-ghi789";
  for (const std::string& d : {stale, live, other}) {
    fs::create_directories(d);
    ASSERT_TRUE(vx::writeFileAtomically(d + "/settings.json", std::string_view("{}")));
  }
  std::string error;
  auto folder = vx::ScratchFolder::create("vx-stale-test", &error);
  ASSERT_TRUE(folder) << error;
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live)) << "its process still runs";
  EXPECT_TRUE(fs::exists(other)) << "another prefix is not ours to clear";
  fs::remove_all(live);
  fs::remove_all(other);
}

TEST(ScratchFolderTest, StopSignalsRemoveTheFolderAndTemporaryFiles) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    // The pipe carries the folder's path to the parent and also tells it when to go on: the child
    // writes only after the clean-up is installed and the files are made, so the signal cannot
    // come too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
      vx::installScratchCleanupOnSignals();
      std::string error;
      auto folder = vx::ScratchFolder::create("vx-signal-test", &error);
      if (!folder) _exit(3);
      (void)vx::writeFileAtomically(folder->fileNamed("settings.json"), std::string_view("{}"));
      // A half-written output, as an atomic write has one while it writes.
      const std::string partial = folder->path() + "/out.jpg.tmp-partial";
      vx::registerScratchPath(partial);
      (void)vx::writeFileAtomically(partial, std::string_view("x"));
      const std::string line = folder->path() + "\n";
      (void)!write(ready[1], line.data(), line.size());
      // The child never leaves this loop by itself, so the folder's destructor does not run and
      // cannot be what removed the folder.
      for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that exits early makes read return 0
    // instead of blocking for good.
    close(ready[1]);
    char buf[4096] = {};
    ssize_t n = read(ready[0], buf, sizeof buf - 1);
    close(ready[0]);
    ASSERT_GT(n, 1);
    const std::string path(buf, static_cast<size_t>(n - 1));
    ASSERT_TRUE(fs::exists(path + "/settings.json"));
    kill(child, sig);
    int status = 0;
    waitpid(child, &status, 0);
    // WIFSIGNALED holds only for a process killed by a signal, so cleaning up and then exiting
    // with a status would not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "ends as the signal would";
    EXPECT_FALSE(fs::exists(path)) << path;
  }
}

}  // namespace
