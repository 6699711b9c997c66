/*
 * Runs the thumbnail cache on a real picture in a scratch directory and checks the stored file's
 * name, metadata and permissions, when it is reused, and when thumbnails stay in memory only. A
 * picture grid then loads thumbnails through the cache in the background. Where a result has to
 * come from disk, the test makes a new cache object on the same directory, since one already used
 * could answer from memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QImage>
#include <filesystem>

#include "Platform/Graphics/ImageCodecs.h"
#include "Platform/Graphics/QtBridge.h"
#include "Platform/UI/PictureGridView.h"
#include "Platform/UI/ThumbnailCache.h"
#include "Platform/UI/UITestSupport.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class ThumbnailCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::scratchDirectory("thumbnail-cache");
    // Files left by an earlier run could pass for valid thumbnails.
    fs::remove_all(root);
    // Must exist beforehand, because the cache does not create a missing shared directory.
    fs::create_directories(root / "thumbnails");
    fs::create_directories(root / "photos");
    photo = (root / "photos" / "a b#c.jpg").string();  // a name that URI encoding changes
    ASSERT_TRUE(writeJPEGFile(*Image::createFilled(1200, 900, 0xFF2080C0u), 0.9f, photo));
  }
  void TearDown() override { fs::remove_all(root); }

  test::UIHarness ui;
  fs::path root;
  std::string photo;
};

TEST_F(ThumbnailCacheTest, WritesTheSharedCacheAndReadsItBackWhileTheFileIsUnchanged) {
  std::string dir = (root / "thumbnails").string();
  ThumbnailCache first(dir);
  ImageRef thumb = first.make(photo, 150);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->pixelWidth(), 256);  // the large class, longer side 256
  // 1200 by 900 scaled to a longer side of 256 gives 256 * 900 / 1200 = 192.
  EXPECT_EQ(thumb->pixelHeight(), 192);

  // The desktop's naming: the MD5 of the file's URI, percent-encoded.
  std::string file = ThumbnailCache::cacheFileFor(dir, photo, "large");
  EXPECT_EQ(fs::path(file).parent_path(), fs::path(dir) / "large");
  QImage stored(QString::fromStdString(file));
  ASSERT_FALSE(stored.isNull());
  EXPECT_EQ(stored.text("Thumb::URI").toStdString(),
            "file://" + (root / "photos").string() + "/a%20b%23c.jpg");
  struct stat st {};
  ASSERT_EQ(::stat(photo.c_str(), &st), 0);
  EXPECT_EQ(stored.text("Thumb::MTime").toLongLong(), st.st_mtime);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Another program's thumbnail for the same file and time is taken as it is.
  stored.fill(Qt::red);
  ASSERT_TRUE(stored.save(QString::fromStdString(file), "PNG"));
  EXPECT_EQ(qt::bitmap(*ThumbnailCache(dir).make(photo, 150)).pixel(5, 5), 0xFFFF0000u);

  // A changed picture makes its stored thumbnail stale.
  struct utimbuf later {
    // The stored time is in whole seconds, so a shift of ten is sure to differ.
    st.st_atime, st.st_mtime + 10
  };
  ASSERT_EQ(::utime(photo.c_str(), &later), 0);
  EXPECT_NE(qt::bitmap(*ThumbnailCache(dir).make(photo, 150)).pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(QImage(QString::fromStdString(file)).text("Thumb::MTime").toLongLong(),
            st.st_mtime + 10);
}

TEST_F(ThumbnailCacheTest, NoSharedCacheIsCreatedWhereTheDesktopKeepsNone) {
  std::string dir = (root / "none").string();
  ThumbnailCache cache(dir);
  ASSERT_TRUE(cache.make(photo, 60));
  EXPECT_FALSE(fs::exists(dir));
  EXPECT_TRUE(cache.cached(photo, 60));  // still kept in memory
  // A picture that cannot be read gives a null image.
  EXPECT_FALSE(cache.make((root / "photos" / "missing.jpg").string(), 60));
}

TEST_F(ThumbnailCacheTest, AGridOfThousandsHasTilesOnlyForRowsInSightAndLoadsThemAsync) {
  ThumbnailCache cache((root / "thumbnails").string());
  auto grid = std::make_shared<PictureGridView>(Rect{0, 0, 320, 436}, cache);
  ui.root().addSubview(grid);
  std::vector<GridEntry> entries(3000, GridEntry{GridEntry::Kind::Picture, photo, ""});
  grid->setEntries(entries);
  std::size_t inSight = grid->tileCount();
  EXPECT_LE(inSight, 9u * PictureGridView::kColumns);  // 6 rows in sight and a margin
  EXPECT_GT(grid->pendingThumbnails(), 0u);            // nothing decoded on the main thread
  ASSERT_TRUE(ui.runUntil([&] { return grid->pendingThumbnails() == 0; }));

  // Each jump of 1500 points is far more than the height of 436, so all rows in sight change and
  // the tiles must be given up or reused.
  for (int i = 1; i <= 40; ++i) grid->setContentOffset({0, float(i) * 1500});
  EXPECT_LE(grid->tileCount(), inSight);
  ASSERT_TRUE(ui.runUntil([&] { return grid->pendingThumbnails() == 0; }));
  // The root view outlives this function's cache, so the grid built on it has to leave first.
  grid->removeFromSuperview();
}

}  // namespace
}  // namespace vx
