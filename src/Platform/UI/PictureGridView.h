// The picker's grid: folder tiles first, then the pictures' thumbnails, four to a row. Only the
// rows in sight (and one beyond each edge) have tiles; tiles scrolled away are reused, and each
// thumbnail is made on the background queue, so folders of thousands of pictures scroll
// smoothly.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/ScrollView.h"

namespace vx {

class ThumbnailCache;
class GridTile;

struct GridEntry {
  enum class Kind { Folder, Picture } kind = Kind::Picture;
  std::string path;
  std::string label;  // folders only
};

class PictureGridView : public ScrollView {
 public:
  static constexpr float kSide = 75, kGap = 4;
  static constexpr int kColumns = 4;

  PictureGridView(Rect frame, ThumbnailCache& cache);
  ~PictureGridView() override;

  // Runs on a tap on entry i.
  std::function<void(std::size_t index, const GridEntry& entry)> onTap;

  void setEntries(std::vector<GridEntry> entries);
  const std::vector<GridEntry>& entries() const { return entries_; }
  // The frame of entry i in content coordinates.
  static Rect frameOfEntry(std::size_t index);
  // Entries that have a tile now, and thumbnails still being made (for tests and benchmarks).
  std::size_t tileCount() const { return tiles_.size(); }
  std::size_t pendingThumbnails() const;

  void setBounds(Rect bounds) override;

 private:
  void fill();
  void recycle(std::size_t index);
  std::shared_ptr<GridTile> dequeueTile();

  ThumbnailCache& cache_;
  std::vector<GridEntry> entries_;
  std::map<std::size_t, std::shared_ptr<GridTile>> tiles_;
  std::vector<std::shared_ptr<GridTile>> spare_;
};

}  // namespace vx
