/*
 * Makes thumbnails through make(), which may run on several threads at once: memory_ and order_
 * are used only under mutex_, while files are read and written outside the lock. request() runs
 * make() on the background queue and carries the result back to the main thread, where pending_
 * and nextTicket_ need no lock. The size class, not the exact side, keys both the memory entries
 * and the shared files, so nearby sizes share one thumbnail.
 */
#include "Platform/UI/ThumbnailCache.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QUrl>
#include <cstdlib>

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/QtBridge.h"

namespace vx {
namespace {

// The freedesktop size classes: the longer side of a stored thumbnail.
struct SizeClass {
  const char* folder;
  int side;
};
constexpr SizeClass kNormal{"normal", 128};
constexpr SizeClass kLarge{"large", 256};

// A picture up to twice as long as it is wide still covers the asked side: at side 64 a large 2:1
// picture becomes 128 x 64, and from 65 on the 256 class takes over.
SizeClass sizeClassFor(int side) { return side <= 64 ? kNormal : kLarge; }

QString uriOf(const std::string& path) {
  return QString::fromLatin1(QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded());
}

// Whole seconds, as stored in Thumb::MTime; -1 tells make() that the file cannot be examined.
std::int64_t modificationTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return std::int64_t(st.st_mtime);
}

// Reads the picture scaled so that its longer side is at most `side` (JPEG decoders skip most
// of the work at reduced sizes), upright.
QImage readScaled(const std::string& path, int side) {
  QImageReader reader(QString::fromStdString(path));
  reader.setAutoTransform(true);
  QSize size = reader.size();
  if (size.isValid() && size.width() > 0 && size.height() > 0) {
    // Only shrinks: 4000 x 3000 at side 256 gives k = 0.064 and 256 x 192. A very thin picture
    // keeps at least one pixel: the height of 10000 x 10 would otherwise round to 0.
    double k = double(side) / std::max(size.width(), size.height());
    if (k < 1)
      reader.setScaledSize(QSize(std::max(1, int(size.width() * k + 0.5)),
                                 std::max(1, int(size.height() * k + 0.5))));
  }
  QImage img = reader.read();
  if (img.isNull()) return img;
  if (std::max(img.width(), img.height()) > side)  // a reader that ignored the scaled size
    img = img.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return img;
}

}  // namespace

ThumbnailCache::ThumbnailCache(std::string dir, std::size_t memoryLimit)
    : dir_(std::move(dir)), memoryLimit_(memoryLimit) {}

ThumbnailCache& ThumbnailCache::shared() {
  static auto* cache = new ThumbnailCache();
  return *cache;
}

std::string ThumbnailCache::defaultDirectory() {
  std::string home = paths::homeOverride();
  if (!home.empty()) return paths::join(home, "thumbnails");
  // An empty variable counts as unset.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return paths::join(xdg, "thumbnails");
  return QDir::homePath().toStdString() + "/.cache/thumbnails";
}

std::string ThumbnailCache::cacheFileFor(const std::string& dir, const std::string& picturePath,
                                         const char* sizeClass) {
  QByteArray md5 =
      QCryptographicHash::hash(uriOf(picturePath).toUtf8(), QCryptographicHash::Md5).toHex();
  return paths::join(paths::join(dir, sizeClass), md5.toStdString() + ".png");
}

ImageRef ThumbnailCache::cached(const std::string& path, int side) const {
  std::lock_guard lock(mutex_);
  auto it = memory_.find(path + '\n' + sizeClassFor(side).folder);
  return it == memory_.end() ? nullptr : it->second.first;
}

void ThumbnailCache::remember(const std::string& key, ImageRef thumb) {
  std::lock_guard lock(mutex_);
  // A key stored again loses its old list node first; otherwise order_ would hold the key twice
  // and a later eviction of the old node would remove the fresh entry.
  if (auto it = memory_.find(key); it != memory_.end()) {
    order_.erase(it->second.second);
    memory_.erase(it);
  }
  order_.push_front(key);
  memory_[key] = {std::move(thumb), order_.begin()};
  // The key stored longest ago leaves first; cached() does not reorder, so a lookup does not
  // prolong an entry's stay. With a limit of 0 the new entry itself goes.
  while (memory_.size() > memoryLimit_) {
    memory_.erase(order_.back());
    order_.pop_back();
  }
}

ImageRef ThumbnailCache::readShared(const std::string& path, int side, std::int64_t mtime) const {
  if (dir_.empty()) return nullptr;
  SizeClass sc = sizeClassFor(side);
  QImage img(QString::fromStdString(cacheFileFor(dir_, path, sc.folder)), "PNG");
  // Both texts must match: a thumbnail from before the picture was edited carries another time and
  // is passed over, and make() then tries to replace it.
  if (img.isNull() || img.text("Thumb::URI") != uriOf(path) ||
      img.text("Thumb::MTime").toLongLong() != mtime)
    return nullptr;
  return qt::makeImage(std::move(img));
}

void ThumbnailCache::writeShared(const std::string& path, const ImageRef& thumb, std::int64_t mtime,
                                 const char* sizeClass) const {
  // Only into a cache the desktop already keeps; its folders are private to the user.
  if (dir_.empty() || !QFileInfo(QString::fromStdString(dir_)).isDir()) return;
  QString folder = QString::fromStdString(paths::join(dir_, sizeClass));
  if (!QDir().mkpath(folder)) return;
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QImage img = qt::bitmap(*thumb);
  img.setText("Thumb::URI", uriOf(path));
  img.setText("Thumb::MTime", QString::number(mtime));
  img.setText("Thumb::Size", QString::number(QFileInfo(QString::fromStdString(path)).size()));
  img.setText("Software", "Verbalux");
  // QSaveFile writes a temporary file and renames it on commit(), so other programs using the
  // shared cache never see half a PNG. When save() fails, nothing is committed and the old file
  // stays.
  QSaveFile file(QString::fromStdString(cacheFileFor(dir_, path, sizeClass)));
  if (!file.open(QIODevice::WriteOnly)) return;
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  if (img.save(&file, "PNG")) file.commit();
}

ImageRef ThumbnailCache::make(const std::string& path, int side) {
  SizeClass sc = sizeClassFor(side);
  std::string key = path + '\n' + sc.folder;
  if (ImageRef hit = cached(path, side)) return hit;
  // Taken before the picture is read: if the file changes meanwhile, the thumbnail is stored under
  // the older time and will not pass for the newer picture.
  std::int64_t mtime = modificationTime(path);
  if (mtime < 0) return nullptr;
  ImageRef thumb = readShared(path, side, mtime);
  if (!thumb) {
    QImage img = readScaled(path, sc.side);
    if (img.isNull()) return nullptr;
    thumb = qt::makeImage(std::move(img));
    writeShared(path, thumb, mtime, sc.folder);
  }
  remember(key, thumb);
  return thumb;
}

std::uint64_t ThumbnailCache::request(const std::string& path, int side,
                                      std::function<void(ImageRef)> done) {
  std::uint64_t ticket = nextTicket_++;
  // Shared by pending_ and the job, so the worker can still read the flag after cancel() has
  // erased the map entry.
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  pending_[ticket] = cancelled;
  dispatchAsyncBackground([this, path, side, ticket, cancelled, done = std::move(done)] {
    // Rows scrolled past before their turn came are skipped without reading anything.
    if (*cancelled) return;
    ImageRef thumb = make(path, side);
    dispatchAsyncMain([this, ticket, cancelled, thumb, done] {
      pending_.erase(ticket);
      // Tested again because a cancel may come while the picture is being read. cancel() runs on
      // this same thread, so none can slip in between the test and done.
      if (!*cancelled) done(thumb);
    });
  });
  return ticket;
}

void ThumbnailCache::cancel(std::uint64_t ticket) {
  auto it = pending_.find(ticket);
  if (it == pending_.end()) return;
  *it->second = true;
  pending_.erase(it);
}

}  // namespace vx
