/*
 * Shows a grid of folders and pictures with cells only for the rows near the visible area. Setting
 * entries or changing the bounds runs fill(), which recycles cells that left the range, takes
 * spare or new ones for the indices that entered it, and asks the cache for missing thumbnails. A
 * cell is either in tiles_ under its entry index or hidden in spare_. Thumbnail callbacks hold raw
 * cell pointers, so a pending request is cancelled before its cell is reused or the view goes
 * away.
 */
#include "Platform/UI/PictureGridView.h"

#include "Platform/UI/Control.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ThumbnailCache.h"

namespace vx {

// One reusable cell: a thumbnail, or a folder drawn as a tab-topped card with its name.
class GridTile : public Control {
 public:
  explicit GridTile(Rect frame) : Control(frame) {
    image = std::make_shared<ImageView>(bounds());
    image->setContentMode(ContentMode::ScaleAspectFill);
    // The image and label ignore touches so that the tile itself receives the tap.
    image->setUserInteractionEnabled(false);
    addSubview(image);
    label = std::make_shared<Label>(Rect{2, bounds().h - 22, bounds().w - 4, 20});
    label->setFont(Font::systemFontOfSize(11));
    label->setTextAlignment(TextAlignment::Center);
    label->setTextColor(Color::white(0.2f));
    label->setUserInteractionEnabled(false);
    addSubview(label);
    setClipsToBounds(true);
  }
  void show(const GridEntry& e) {
    folder = e.kind == GridEntry::Kind::Folder;
    // Clears the previous entry's thumbnail, which would otherwise show in a reused cell until the
    // new one arrives.
    image->setImage(nullptr);
    image->setHidden(folder);
    label->setHidden(!folder);
    label->setText(e.label);
    setBackgroundColor(folder ? Color::white(0.96f) : Color::white(0.85f));
    setNeedsDisplay();
  }
  void draw(Painter& p, Rect dirty) override {
    Control::draw(p, dirty);
    if (!folder) return;
    Color c = isHighlighted() ? Color::rgb(0.35f, 0.55f, 0.85f) : Color::rgb(0.45f, 0.65f, 0.92f);
    // The small tab is drawn first and the card overlaps its lower part, so the two read as one
    // folder shape.
    p.fillRoundedRect({14, 12, 22, 10}, 3, c);
    p.fillRoundedRect({14, 17, 47, 32}, 4, c);
  }
  void setHighlighted(bool h) override {
    Control::setHighlighted(h);
    setNeedsDisplay();
  }

  std::shared_ptr<ImageView> image;
  std::shared_ptr<Label> label;
  bool folder = false;
  std::size_t index = 0;
  // Nonzero while a thumbnail request is pending; the callback and recycle() set it back to 0.
  std::uint64_t ticket = 0;
};

PictureGridView::PictureGridView(Rect frame, ThumbnailCache& cache)
    : ScrollView(frame), cache_(cache) {
  setBackgroundColor(Color::white());
}

PictureGridView::~PictureGridView() {
  for (auto& [i, tile] : tiles_)
    if (tile->ticket) cache_.cancel(tile->ticket);
}

Rect PictureGridView::frameOfEntry(std::size_t index) {
  // Entries run left to right, then down: with 4 columns, index 5 would be row 1, column 1.
  int row = int(index) / kColumns, col = int(index) % kColumns;
  return {kGap + col * (kSide + kGap), kGap + row * (kSide + kGap), kSide, kSide};
}

std::size_t PictureGridView::pendingThumbnails() const {
  std::size_t n = 0;
  for (const auto& [i, tile] : tiles_) n += tile->ticket != 0;
  return n;
}

void PictureGridView::setEntries(std::vector<GridEntry> entries) {
  while (!tiles_.empty()) recycle(tiles_.begin()->first);
  // The old cells are recycled before this, since their indices refer to the old entries.
  entries_ = std::move(entries);
  // Rounds up so that a partly filled last row counts: with 4 columns, 9 entries would need 3
  // rows.
  int rows = int((entries_.size() + kColumns - 1) / kColumns);
  setContentSize({bounds().w, kGap + rows * (kSide + kGap)});
  setContentOffset(minContentOffset());
  fill();
}

void PictureGridView::setBounds(Rect b) {
  ScrollView::setBounds(b);
  fill();
}

void PictureGridView::recycle(std::size_t index) {
  auto it = tiles_.find(index);
  if (it == tiles_.end()) return;
  auto tile = it->second;
  if (tile->ticket) cache_.cancel(tile->ticket);
  tile->ticket = 0;
  // A spare cell stays a subview and is only hidden, so reuse needs no new addSubview().
  tile->setHidden(true);
  spare_.push_back(tile);
  tiles_.erase(it);
}

std::shared_ptr<GridTile> PictureGridView::dequeueTile() {
  if (!spare_.empty()) {
    auto tile = spare_.back();
    spare_.pop_back();
    tile->setHidden(false);
    return tile;
  }
  auto tile = std::make_shared<GridTile>(Rect{0, 0, kSide, kSide});
  GridTile* raw = tile.get();
  // The action captures a raw pointer because a shared one would make the tile own itself. It
  // reads the index at tap time, so it follows the cell through reuse.
  tile->addAction(ControlEvent::TouchUpInside, [this, raw](Control*, const Event*) {
    if (onTap && raw->index < entries_.size()) onTap(raw->index, entries_[raw->index]);
  });
  addSubview(tile);
  return tile;
}

void PictureGridView::fill() {
  if (entries_.empty() && tiles_.empty()) return;
  Rect view = bounds();
  float rowH = kSide + kGap;
  // One row is added on each side so cells exist before they scroll into view: a top edge at row
  // 3.4 starts at row 2, and a bottom edge at 7.2 ends with row 8.
  long firstRow = std::max(0L, long((view.y - kGap) / rowH) - 1);
  long lastRow = long((view.maxY() - kGap) / rowH) + 1;
  std::size_t first = std::size_t(firstRow) * kColumns;
  std::size_t end = std::min(entries_.size(), std::size_t(lastRow + 1) * kColumns);
  // Indices are collected first because recycle() erases from the map being walked.
  std::vector<std::size_t> gone;
  for (auto& [i, tile] : tiles_)
    if (i < first || i >= end) gone.push_back(i);
  for (std::size_t i : gone) recycle(i);
  // The thumbnail side in device pixels; the lookup and the request must use the same value to
  // mean the same thumbnail.
  int px = int(kSide * Screen::scale());
  for (std::size_t i = first; i < end; ++i) {
    // Cells already in place keep their image and any pending request, so repeated calls while
    // scrolling are cheap.
    if (tiles_.count(i)) continue;
    auto tile = dequeueTile();
    tile->index = i;
    tile->setFrame(frameOfEntry(i));
    tile->show(entries_[i]);
    tiles_[i] = tile;
    if (entries_[i].kind != GridEntry::Kind::Picture) continue;
    if (ImageRef hit = cache_.cached(entries_[i].path, px)) {
      tile->image->setImage(hit);
      continue;
    }
    GridTile* raw = tile.get();
    raw->ticket = cache_.request(entries_[i].path, px, [raw](ImageRef thumb) {
      raw->ticket = 0;
      raw->image->setImage(std::move(thumb));
    });
  }
}

}  // namespace vx
