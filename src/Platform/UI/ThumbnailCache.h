// Thumbnails of pictures for the image picker, made off the main thread.
//
// A thumbnail is looked up in memory first, then in the desktop's shared thumbnail cache (the
// freedesktop layout: <dir>/normal (128 px) and <dir>/large (256 px), named after the MD5 of the
// file's URI, valid while its "Thumb::MTime" matches the file), and otherwise read from the
// picture at a reduced size and written back to the shared cache. The shared cache is used only
// where its folder already exists, so a desktop without one gets none created.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Platform/Graphics/Image.h"

namespace vx {

class ThumbnailCache {
 public:
  // dir: the shared cache's folder ("" for none); memoryLimit: thumbnails kept in memory.
  explicit ThumbnailCache(std::string dir = defaultDirectory(), std::size_t memoryLimit = 600);
  // The picker's cache, made on first use and kept for the process's life (background work may
  // still refer to it).
  static ThumbnailCache& shared();

  // $XDG_CACHE_HOME/thumbnails (or ~/.cache/thumbnails); below VERBALUX_HOME when it is set.
  static std::string defaultDirectory();
  // The shared cache's file for a picture and size class ("normal" or "large").
  static std::string cacheFileFor(const std::string& dir, const std::string& picturePath,
                                  const char* sizeClass);

  // The thumbnail in memory, or null.
  ImageRef cached(const std::string& path, int side) const;
  // On the calling thread: a thumbnail whose shorter side is at least `side` pixels (at most the
  // picture's own), or null for a picture that cannot be read.
  ImageRef make(const std::string& path, int side);
  // make() on the background queue; done runs on the main thread (with null on failure) unless
  // the request was cancelled meanwhile. Returns a ticket for cancel().
  std::uint64_t request(const std::string& path, int side, std::function<void(ImageRef)> done);
  void cancel(std::uint64_t ticket);

  const std::string& directory() const { return dir_; }

 private:
  ImageRef readShared(const std::string& path, int side, std::int64_t mtime) const;
  void writeShared(const std::string& path, const ImageRef& thumb, std::int64_t mtime,
                   const char* sizeClass) const;
  void remember(const std::string& key, ImageRef thumb);

  std::string dir_;
  std::size_t memoryLimit_;
  mutable std::mutex mutex_;
  std::list<std::string> order_;  // most recent first
  std::unordered_map<std::string, std::pair<ImageRef, std::list<std::string>::iterator>> memory_;
  // Main thread only: the cancel flags of requests not yet answered.
  std::unordered_map<std::uint64_t, std::shared_ptr<std::atomic<bool>>> pending_;
  std::uint64_t nextTicket_ = 1;
};

}  // namespace vx
