/*
 * Checks that an atomic write either replaces the whole file or leaves the old one untouched, with
 * no temporary file left in the folder, and that reading, removing and testing for files handle
 * missing ones. ScopedFileWriteOps swaps the write and sync calls while it is in scope, which lets
 * the tests cause short writes and errors; an empty entry keeps the real call. Each test works in
 * its own scratch folder.
 */
#include "Platform/Foundation/Files.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "Platform/Foundation/ScratchHome.h"

namespace {

// A failed read gives a marker text, so a comparison fails with a clear message instead of using
// an empty result.
std::string readText(const std::string& path) {
  auto bytes = vx::readFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
}

// Hidden names are counted too, so a leftover temporary file shows up whatever it is called.
int entriesIn(const std::string& dir) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++n;
  }
  return n;
}

TEST(AtomicFileTest, WritesAndReplacesInSmallPieces) {
  vxtest::ScratchDir dir;
  // Nobody has created sub/dir, so the writer must make the missing folders itself.
  const std::string path = dir.file("sub/dir/file.txt");
  ASSERT_TRUE(vx::writeFileAtomically(path, std::string_view("first version")));
  EXPECT_EQ(readText(path), "first version");

  // A kernel may accept fewer bytes than asked; every piece must still arrive.
  vx::ScopedFileWriteOps trickle({[](int fd, const void* d, std::size_t n) {
                                    return static_cast<long>(::write(fd, d, n < 3 ? n : 3));
                                  },
                                  {}});
  // The 22 bytes need eight writes of at most 3 bytes, so the writer must go on from where the
  // last one stopped.
  ASSERT_TRUE(vx::writeFileAtomically(path, std::string_view("second, longer version")));
  EXPECT_EQ(readText(path), "second, longer version");
  EXPECT_EQ(entriesIn(dir.file("sub/dir")), 1) << "no temporary file is left behind";
}

TEST(AtomicFileTest, FailureKeepsTheOldFile) {
  struct Case {
    const char* name;
    vx::FileWriteOps ops;
  };
  const std::string big(100000, 'x');
  int calls = 0;
  const Case cases[] = {
      {"disk full at once",
       {[](int, const void*, std::size_t) {
          errno = ENOSPC;
          return -1L;
        },
        {}}},
      {"disk full after some bytes",
       {[&calls](int fd, const void* d, std::size_t n) {
          // A write that accepts nothing must count as a failure; simply trying again would loop
          // forever.
          if (calls++ > 0) return 0L;
          return static_cast<long>(::write(fd, d, n < 1000 ? n : 1000));
        },
        {}}},
      {"sync fails",
       {{},
        [](int) {
          errno = EIO;
          return -1;
        }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vxtest::ScratchDir dir;
    const std::string path = dir.file("settings.json");
    ASSERT_TRUE(vx::writeFileAtomically(path, std::string_view("old contents")));
    // Starts the count afresh, so that the first write of the case gets through and the next one
    // does not.
    calls = 0;
    std::string error;
    {
      // The inner block puts the real calls back before the results are checked and the next case
      // writes its old file.
      vx::ScopedFileWriteOps failing(c.ops);
      EXPECT_FALSE(vx::writeFileAtomically(path, std::string_view(big), &error));
    }
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(readText(path), "old contents");
    EXPECT_EQ(entriesIn(dir.path), 1) << "the temporary file is removed";
  }
}

// The real thing: a small file system that fills up.
TEST(AtomicFileTest, FullDiskKeepsTheOldFile) {
  vxtest::ScratchDir dir;
  // Mounting needs privileges that many machines do not give a test, so it is skipped there. The
  // 40000 old bytes fit into 64k, but the 100000 new ones cannot.
  if (::mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  // Declared after the scratch folder and so destroyed before it: the file system is unmounted
  // first, also when an ASSERT leaves the test early.
  struct Unmount {
    std::string dir;
    ~Unmount() { ::umount(dir.c_str()); }
  } unmount{dir.path};
  const std::string path = dir.file("org.jpg");
  const std::string old(40000, 'o');
  ASSERT_TRUE(vx::writeFileAtomically(path, std::string_view(old)));
  std::string error;
  EXPECT_FALSE(vx::writeFileAtomically(path, std::string_view(std::string(100000, 'n')), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(readText(path), old);
  EXPECT_EQ(entriesIn(dir.path), 1);
}

TEST(FilesTest, ReadRemoveAndExist) {
  vxtest::ScratchDir dir;
  const std::string path = dir.file("a.bin");
  std::string error;
  EXPECT_FALSE(vx::readFile(path, &error));
  EXPECT_NE(error.find("a.bin"), std::string::npos);
  EXPECT_TRUE(vx::removeFile(path)) << "removing what is not there succeeds";
  // The zero byte shows that binary contents are not cut off like a C string.
  const vx::Bytes bytes = {0, 1, 2, 255};
  ASSERT_TRUE(vx::writeFileAtomically(path, bytes));
  EXPECT_TRUE(vx::fileExists(path));
  EXPECT_EQ(*vx::readFile(path), bytes);
  EXPECT_TRUE(vx::removeFile(path));
  EXPECT_FALSE(vx::fileExists(path));
  EXPECT_FALSE(vx::readFile(dir.path)) << "a folder is not a file";
}

}  // namespace
