/*
 * Shows a long list with cells for its visible rows only. computeLayout asks the data source and
 * delegate for counts and heights and turns them into y positions; updateVisibleCells then
 * compares those with the bounds, pools the cells that left and asks the data source for the ones
 * that came. Scrolling reaches it through setBounds, a new data source or height through a reload
 * on the next layout. Inserts and deletes first renumber the cells on show, then lay out again, or
 * wait for endUpdates inside a batch. The data source must already hold the changed rows when that
 * layout runs.
 */
#include "Platform/UI/TableView.h"

#include <algorithm>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Painter.h"

namespace vx {
namespace {

constexpr float kGroupedHeaderWithTitle = 36, kGroupedGap = 10, kPlainHeaderWithTitle = 22;
constexpr float kConfirmWidth = 64, kConfirmHeight = 30;

class ConfirmButton : public Control {
 public:
  ConfirmButton() : Control(Rect{0, 0, kConfirmWidth, kConfirmHeight}) {}
  void draw(Painter& p, Rect) override {
    Rect b = bounds();
    p.fillRoundedRect(
        b, 5, isHighlighted() ? Color::rgb(0.6f, 0.05f, 0.05f) : Color::rgb(0.8f, 0.1f, 0.1f));
    p.drawText("Delete", b, Font::boldSystemFontOfSize(14), Color::white(), TextAlignment::Center);
  }
};

std::shared_ptr<View> titleView(const std::string& title, bool grouped, float width, float height) {
  auto label = std::make_shared<Label>(title);
  label->setFont(Font::boldSystemFontOfSize(grouped ? 17 : 16));
  if (grouped) {
    label->setTextColor(Color::rgb(0.3f, 0.34f, 0.42f));
    label->setShadowColor(Color::white());
    label->setShadowOffset({0, 1});
    label->setFrame({20, 0, width - 40, height});
  } else {
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::rgb(0.58f, 0.64f, 0.7f, 0.9f));
    label->setFrame({0, 0, width, height});
  }
  auto holder = std::make_shared<View>(Rect{0, 0, width, height});
  holder->setUserInteractionEnabled(false);
  holder->addSubview(label);
  if (!grouped) label->setFrame({0, 0, width, height});
  return holder;
}

}  // namespace

TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      headerHeight_(style == TableViewStyle::Grouped ? kGroupedGap : 0),
      footerHeight_(style == TableViewStyle::Grouped ? kGroupedGap : 0) {
  setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgb(0.77f, 0.8f, 0.83f)
                                                      : Color::white());
  setClipsToBounds(true);
}

TableView::~TableView() {
  // Cells are shared and may outlive the table, so their raw pointers back to it are cleared, in
  // the pool too.
  for (auto& [path, cell] : visible_) cell->table_ = nullptr;
  for (auto& [id, cells] : reuse_)
    for (auto& c : cells) c->table_ = nullptr;
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
  dataSource_ = dataSource;
  // Nothing is asked of the new source yet; the reload runs in the next layoutSubviews, so several
  // setters in a row cost one.
  needsReload_ = true;
  setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
  tableDelegate_ = delegate;
  ScrollView::setDelegate(delegate);
  needsReload_ = true;
  setNeedsLayout();
}

void TableView::setSeparatorColor(Color color) {
  separatorColor_ = color;
  for (auto& [path, cell] : visible_) cell->setNeedsDisplay();
}

void TableView::setRowHeight(float height) {
  rowHeight_ = height;
  needsReload_ = true;
  setNeedsLayout();
}
void TableView::setSectionHeaderHeight(float height) {
  headerHeight_ = height;
  needsReload_ = true;
  setNeedsLayout();
}
void TableView::setSectionFooterHeight(float height) {
  footerHeight_ = height;
  needsReload_ = true;
  setNeedsLayout();
}

int TableView::numberOfRowsInSection(int section) const {
  return section >= 0 && section < int(rowCounts_.size()) ? rowCounts_[std::size_t(section)] : 0;
}

// ----- layout

float TableView::headerHeightFor(int s) {
  // A delegate's height of 0 or more wins, so 0 removes the header; a negative one falls back to
  // 36 (grouped) or 22 points for a section with a title or a view of its own, else to
  // headerHeight_.
  float h = tableDelegate_ ? tableDelegate_->heightForHeaderInSection(this, s) : -1;
  if (h >= 0) return h;
  bool titled = (dataSource_ && !dataSource_->titleForHeaderInSection(this, s).empty()) ||
                (tableDelegate_ && tableDelegate_->viewForHeaderInSection(this, s));
  if (style_ == TableViewStyle::Grouped) return titled ? kGroupedHeaderWithTitle : headerHeight_;
  return titled ? kPlainHeaderWithTitle : headerHeight_;
}

float TableView::footerHeightFor(int s) {
  float h = tableDelegate_ ? tableDelegate_->heightForFooterInSection(this, s) : -1;
  if (h >= 0) return h;
  bool titled = dataSource_ && !dataSource_->titleForFooterInSection(this, s).empty();
  return titled ? kGroupedHeaderWithTitle : footerHeight_;
}

// Stacks header, rows and footer of each section down a running y. Two rows of 44 under a header
// of 36 start at 36 and 80, and the footer at 124. A negative count is taken as 0 and a negative
// row height as rowHeight_.
void TableView::computeLayout() {
  rowCounts_.clear();
  sections_.clear();
  int n = dataSource_ ? std::max(0, dataSource_->numberOfSectionsInTableView(this)) : 0;
  float y = 0;
  for (int s = 0; s < n; ++s) {
    Section sec;
    sec.headerY = y;
    sec.headerH = headerHeightFor(s);
    y += sec.headerH;
    sec.rowsY = y;
    int rows = std::max(0, dataSource_->numberOfRowsInSection(this, s));
    for (int r = 0; r < rows; ++r) {
      float h = tableDelegate_ ? tableDelegate_->heightForRowAtIndexPath(this, {s, r}) : -1;
      if (h < 0) h = rowHeight_;
      sec.rowY.push_back(y);
      sec.rowH.push_back(h);
      y += h;
    }
    sec.footerY = y;
    sec.footerH = footerHeightFor(s);
    y += sec.footerH;
    rowCounts_.push_back(rows);
    sections_.push_back(std::move(sec));
  }
  contentHeight_ = y;
  // Comes last because clamping the offset can lead through setBounds into updateVisibleCells,
  // which needs sections_ complete.
  setContentSize({bounds().w, y});
}

Rect TableView::rectForRowAtIndexPath(IndexPath p) const {
  // An unknown path gives an empty rect; updateVisibleCells and scrollToRowAtIndexPath take a
  // height of 0 or less as no row.
  if (p.section < 0 || p.section >= int(sections_.size())) return {};
  const Section& s = sections_[std::size_t(p.section)];
  if (p.row < 0 || p.row >= int(s.rowY.size())) return {};
  float inset = style_ == TableViewStyle::Grouped ? kGroupedMargin : 0;
  return {inset, s.rowY[std::size_t(p.row)], bounds().w - 2 * inset, s.rowH[std::size_t(p.row)]};
}

Rect TableView::rectForHeaderInSection(int section) const {
  if (section < 0 || section >= int(sections_.size())) return {};
  const Section& s = sections_[std::size_t(section)];
  return {0, s.headerY, bounds().w, s.headerH};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
  for (int s = 0; s < int(sections_.size()); ++s)
    for (int r = 0; r < int(sections_[std::size_t(s)].rowY.size()); ++r)
      if (rectForRowAtIndexPath({s, r}).contains(p)) return IndexPath{s, r};
  return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
  for (auto& [path, c] : visible_)
    if (c.get() == cell) return path;
  return std::nullopt;
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath path) const {
  auto it = visible_.find(path);
  return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<TableViewCell*> TableView::visibleCells() const {
  std::vector<TableViewCell*> cells;
  for (auto& [path, c] : visible_) cells.push_back(c.get());
  return cells;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(
    const std::string& identifier) {
  auto it = reuse_.find(identifier);
  if (it == reuse_.end() || it->second.empty()) return nullptr;
  std::shared_ptr<TableViewCell> cell = it->second.back();
  it->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

// Takes the cell out of the view tree but not out of visible_; that is left to the caller. A cell
// without an identifier could never be found again, so the table lets go of it instead of pooling
// it.
void TableView::recycle(std::shared_ptr<TableViewCell> cell) {
  cell->removeFromSuperview();
  if (!cell->reuseIdentifier().empty())
    reuse_[cell->reuseIdentifier()].push_back(std::move(cell));
  else
    cell->table_ = nullptr;
}

// Runs on kept cells as well as new ones, since an insert or delete can change which row is first
// or last and where it lies. Editing mode and selection live in the table and are copied to the
// cell here, so a cell scrolled into sight takes them on.
void TableView::configure(TableViewCell& cell, IndexPath path) {
  const Section& s = sections_[std::size_t(path.section)];
  cell.table_ = this;
  cell.grouped_ = style_ == TableViewStyle::Grouped;
  cell.firstInSection_ = path.row == 0;
  cell.lastInSection_ = path.row == int(s.rowY.size()) - 1;
  bool editable = dataSource_ && dataSource_->canEditRowAtIndexPath(this, path);
  cell.editingStyle_ =
      editable && tableDelegate_
          ? tableDelegate_->editingStyleForRowAtIndexPath(this, path)
          : (editable ? TableViewCellEditingStyle::Delete : TableViewCellEditingStyle::None);
  if (cell.editing_ != editing_) cell.setEditing(editing_, false);
  bool selected = selected_ && *selected_ == path;
  if (cell.selected_ != selected) cell.setSelected(selected, false);
  cell.setFrame(rectForRowAtIndexPath(path));
  cell.setNeedsLayout();
}

void TableView::updateVisibleCells() {
  if (!dataSource_ || sections_.empty()) {
    for (auto& [p, c] : std::map(visible_)) recycle(c);
    visible_.clear();
    return;
  }
  Rect view = bounds();
  // Cells leaving the visible area go to the reuse pool.
  for (auto it = visible_.begin(); it != visible_.end();) {
    Rect r = rectForRowAtIndexPath(it->first);
    // A row that only touches an edge counts as gone: with a view from 100 to 580, one ending at
    // 100 or starting at 580 shows nothing. Paths past the end of the data have an empty rect and
    // go too.
    bool gone = r.h <= 0 || r.maxY() <= view.y || r.y >= view.maxY();
    if (gone) {
      recycle(it->second);
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }
  for (int s = 0; s < int(sections_.size()); ++s) {
    const Section& sec = sections_[std::size_t(s)];
    // Rows are in y order: start at the last one beginning above the visible area, so long
    // lists cost only their visible rows per scroll step.
    auto first = std::upper_bound(sec.rowY.begin(), sec.rowY.end(), view.y);
    // Rows of 44 start at 0, 44, 88 and 132; for a view from 100 the search finds 132, and one
    // step back gives row 2, which spans 100. The maximum covers a section starting below the
    // edge, where stepping back would give -1.
    int start = std::max(0, int(first - sec.rowY.begin()) - 1);
    for (int r = start; r < int(sec.rowY.size()); ++r) {
      float y = sec.rowY[std::size_t(r)], h = sec.rowH[std::size_t(r)];
      if (y >= view.maxY()) break;
      if (y + h <= view.y) continue;
      IndexPath path{s, r};
      auto it = visible_.find(path);
      if (it != visible_.end()) {
        // Not shielded from animation, unlike the new cells below: in an animated relayout the
        // kept rows slide to their new places, while a new cell must not fly in from its old
        // frame.
        configure(*it->second, path);
        continue;
      }
      std::shared_ptr<TableViewCell> cell = dataSource_->cellForRowAtIndexPath(this, path);
      if (!cell) continue;
      Animation::performWithoutAnimation([&] { configure(*cell, path); });
      if (tableDelegate_) tableDelegate_->willDisplayCell(this, cell.get(), path);
      addSubview(cell);
      visible_[path] = cell;
    }
  }
  // Section headers and footers: the delegate's views, or titles; placed, never animated.
  Animation::performWithoutAnimation([&] { placeHeadersAndFooters(view); });
  if (confirmButton_) bringSubviewToFront(confirmButton_.get());
}

// Drops and rebuilds the section views on each pass. They sit at their fixed place in the content,
// so plain headers too scroll away with their rows.
void TableView::placeHeadersAndFooters(Rect view) {
  for (auto* map : {&headers_, &footers_})
    for (auto& [s, v] : *map) v->removeFromSuperview();
  headers_.clear();
  footers_.clear();
  for (int s = 0; s < int(sections_.size()); ++s) {
    const Section& sec = sections_[std::size_t(s)];
    placeSectionView(view, s, sec.headerY, sec.headerH, true);
    placeSectionView(view, s, sec.footerY, sec.footerH, false);
  }
}

// A section's header or footer: the delegate's view, else a view for its title, moved down to
// where the section's band starts. Nothing when the band is empty or outside `view`.
void TableView::placeSectionView(Rect view, int section, float y, float h, bool header) {
  if (h <= 0 || y >= view.maxY() || y + h <= view.y) return;
  std::shared_ptr<View> v;
  if (tableDelegate_)
    v = header ? tableDelegate_->viewForHeaderInSection(this, section)
               : tableDelegate_->viewForFooterInSection(this, section);
  std::string title = header ? dataSource_->titleForHeaderInSection(this, section)
                             : dataSource_->titleForFooterInSection(this, section);
  if (!v && !title.empty()) v = titleView(title, style_ == TableViewStyle::Grouped, bounds().w, h);
  if (!v) return;
  Rect f = v->frame();
  v->setFrame({f.x, y + f.y, f.w, f.h});
  addSubview(v);
  (header ? headers_ : footers_)[section] = v;
}

void TableView::reloadData() {
  for (auto& [p, c] : visible_) recycle(c);
  visible_.clear();
  showConfirmation(std::nullopt);
  needsReload_ = false;
  computeLayout();
  // The selection is kept by position, not by content: it survives if its row number still exists,
  // whatever that row now shows.
  if (selected_ && (selected_->section >= numberOfSections() ||
                    selected_->row >= numberOfRowsInSection(selected_->section)))
    selected_.reset();
  updateVisibleCells();
}

void TableView::layoutSubviews() {
  if (needsReload_) return reloadData();
  updateVisibleCells();
}

void TableView::relayout() {
  computeLayout();
  updateVisibleCells();
}

void TableView::setBounds(Rect b) {
  Rect before = bounds();
  ScrollView::setBounds(b);
  // Before the first layout there is nothing to place. After it, a scroll step just swaps cells,
  // while a new width measures all sections again, since the content width follows it.
  if (sections_.empty()) return;
  if (b.w != before.w) computeLayout();
  if (!(b == before)) updateVisibleCells();
}

void TableView::draw(Painter&, Rect) {}

// ----- updates

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
  for (const IndexPath& p : paths) {
    auto it = visible_.find(p);
    // Rows out of sight need nothing: they get a cell when they scroll in. Pooling a visible one
    // leaves its place empty, so relayout asks the data source for it afresh.
    if (it == visible_.end()) continue;
    recycle(it->second);
    visible_.erase(it);
  }
  relayout();
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
  std::vector<IndexPath> paths;
  for (auto& [p, c] : visible_)
    if (std::find(sections.begin(), sections.end(), p.section) != sections.end())
      paths.push_back(p);
  reloadRowsAtIndexPaths(paths, animation);
}

void TableView::shiftMapForInsert(const std::vector<IndexPath>& paths) {
  std::vector<IndexPath> sorted = paths;
  // Ascending order makes each path mean a row in the final numbering. Inserting 1 and 2 moves old
  // row 1 to 2 and then to 3; rows 1 and 2 are left without a cell, which the next layout asks
  // for.
  std::sort(sorted.begin(), sorted.end());
  for (const IndexPath& ins : sorted) {
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    for (auto& [p, c] : visible_) {
      IndexPath q = p;
      if (q.section == ins.section && q.row >= ins.row) ++q.row;
      moved[q] = c;
    }
    visible_ = std::move(moved);
    if (selected_ && selected_->section == ins.section && selected_->row >= ins.row)
      ++selected_->row;
  }
}

void TableView::shiftMapForDelete(const std::vector<IndexPath>& paths,
                                  TableViewRowAnimation animation) {
  std::vector<IndexPath> sorted = paths;
  // Descending order lets the paths keep their meaning from before the update. Deleting 1 and 3 of
  // rows 0 to 4 first turns 4 into 3, then 2 into 1 and 3 into 2; going upwards, the second delete
  // would hit old row 4.
  std::sort(sorted.rbegin(), sorted.rend());
  for (const IndexPath& del : sorted) {
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    for (auto& [p, c] : visible_) {
      if (p == del) {
        // The deleted row's cell fades out where it is, then goes to the pool.
        std::shared_ptr<TableViewCell> gone = c;
        if (animation == TableViewRowAnimation::Fade) {
          // The completion may run after the table is gone; the weak pointer then keeps it from
          // touching this. Until it runs, the cell is on screen but not in visible_, so a layout
          // does not move it.
          std::weak_ptr<View> table = weak_from_this();
          Animation::animate(
              kRowAnimationSeconds, [&] { gone->setAlpha(0); },
              [this, gone, table](bool) {
                if (table.expired()) return gone->removeFromSuperview();
                recycle(gone);
              });
        } else {
          recycle(gone);
        }
        continue;
      }
      IndexPath q = p;
      if (q.section == del.section && q.row > del.row) --q.row;
      moved[q] = c;
    }
    visible_ = std::move(moved);
    if (selected_ && *selected_ == del)
      selected_.reset();
    else if (selected_ && selected_->section == del.section && selected_->row > del.row)
      --selected_->row;
  }
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                       TableViewRowAnimation animation) {
  showConfirmation(std::nullopt);
  shiftMapForInsert(paths);
  if (updateDepth_ > 0) {
    // Kept for the end of the batch, which knows where the rows land.
    if (animation == TableViewRowAnimation::Fade) {
      // Rows waiting to fade move with this insert: a pending row 2 becomes 3 when row 0 is
      // inserted.
      for (IndexPath& p : pendingFades_) p = shiftedForInsert(p, paths);
      pendingFades_.insert(pendingFades_.end(), paths.begin(), paths.end());
    }
    pendingAnimated_ = pendingAnimated_ || animation != TableViewRowAnimation::None;
    return;
  }
  if (animation == TableViewRowAnimation::None) return relayout();
  Animation::animate(kRowAnimationSeconds, [&] { relayout(); });
  fadeIn(paths);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                       TableViewRowAnimation animation) {
  showConfirmation(std::nullopt);
  shiftMapForDelete(paths, animation);
  if (updateDepth_ > 0) {
    pendingAnimated_ = pendingAnimated_ || animation != TableViewRowAnimation::None;
    return;
  }
  if (animation == TableViewRowAnimation::None) return relayout();
  Animation::animate(kRowAnimationSeconds, [&] { relayout(); });
}

// The rows' new cells start transparent and fade in.
void TableView::fadeIn(const std::vector<IndexPath>& paths) {
  for (const IndexPath& p : paths)
    if (TableViewCell* c = cellForRowAtIndexPath(p)) {
      // Set outside any animation, so the fade has 0 as its starting point. A row outside the view
      // has no cell and is passed over.
      Animation::performWithoutAnimation([&] { c->setAlpha(0); });
      Animation::animate(kRowAnimationSeconds, [&] { c->setAlpha(1); });
    }
}

IndexPath TableView::shiftedForInsert(IndexPath p, const std::vector<IndexPath>& inserted) {
  std::vector<IndexPath> sorted = inserted;
  std::sort(sorted.begin(), sorted.end());
  for (const IndexPath& ins : sorted)
    if (p.section == ins.section && p.row >= ins.row) ++p.row;
  return p;
}

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
  // Batches nest and just the outermost end lays out: a depth of 2 drops to 1 and returns. An end
  // without a begin is ignored.
  if (updateDepth_ == 0 || --updateDepth_ > 0) return;
  std::vector<IndexPath> fades = std::move(pendingFades_);
  pendingFades_.clear();
  bool animated = pendingAnimated_;
  pendingAnimated_ = false;
  if (!animated) return relayout();
  Animation::animate(kRowAnimationSeconds, [&] { relayout(); });
  fadeIn(fades);
}

void TableView::scrollToRowAtIndexPath(IndexPath path, TableViewScrollPosition position,
                                       bool animated) {
  Rect r = rectForRowAtIndexPath(path);
  if (r.h <= 0) return;
  Rect b = bounds();
  float y = b.y;
  switch (position) {
    case TableViewScrollPosition::Top:
      y = r.y;
      break;
    case TableViewScrollPosition::Middle:
      y = r.midY() - b.h * 0.5f;
      break;
    case TableViewScrollPosition::Bottom:
      y = r.maxY() - b.h;
      break;
    // Scrolls as little as needed: with a view from 0 to 480, a row from 500 to 544 moves it to
    // 544 - 480 = 64, and a row already in full view moves nothing.
    case TableViewScrollPosition::None:
      if (r.y < b.y)
        y = r.y;
      else if (r.maxY() > b.maxY())
        y = r.maxY() - b.h;
      break;
  }
  setContentOffset(clampedOffset({b.x, y}), animated);
}

// ----- selection

void TableView::selectRowAtIndexPath(IndexPath path, bool animated) {
  // Works for rows out of sight too: selected_ is kept and configure() marks the cell once it
  // appears. The delegate is not told here; cellTouchEnded does that.
  if (selected_ && *selected_ != path)
    if (TableViewCell* old = cellForRowAtIndexPath(*selected_)) old->setSelected(false, animated);
  selected_ = path;
  if (TableViewCell* c = cellForRowAtIndexPath(path)) c->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool animated) {
  if (TableViewCell* c = cellForRowAtIndexPath(path)) c->setSelected(false, animated);
  if (selected_ && *selected_ == path) selected_.reset();
}

void TableView::cellTouchBegan(TableViewCell* cell) {
  if (editing_ && !selectDuringEditing_) return;
  // A touch while the button shows just dismisses it; highlighted_ stays unset, so cellTouchEnded
  // selects nothing.
  if (confirming_) return showConfirmation(std::nullopt);
  cell->setHighlighted(true, false);
  highlighted_ = indexPathForCell(cell);
}

void TableView::cellTouchEnded(TableViewCell* cell, bool inside) {
  std::optional<IndexPath> path = indexPathForCell(cell);
  // The cell must still show the row that was highlighted when the touch began; one renumbered or
  // pooled in between selects nothing.
  bool wasHighlighted = highlighted_ && path && *highlighted_ == *path;
  highlighted_.reset();
  cell->setHighlighted(false, false);
  if (!inside || !wasHighlighted || !path) return;
  std::optional<IndexPath> target = path;
  // The delegate can turn the selection down with nullopt or send it to another row.
  if (tableDelegate_) target = tableDelegate_->willSelectRowAtIndexPath(this, *path);
  if (!target) return;
  selectRowAtIndexPath(*target, false);
  if (tableDelegate_) tableDelegate_->didSelectRowAtIndexPath(this, *target);
}

// ----- editing

void TableView::setEditing(bool editing, bool animated) {
  if (editing == editing_) return;
  editing_ = editing;
  showConfirmation(std::nullopt);
  for (auto& [p, c] : visible_) c->setEditing(editing, animated);
}

void TableView::showConfirmation(std::optional<IndexPath> path) {
  if (confirmButton_) confirmButton_->removeFromSuperview();
  confirmButton_.reset();
  confirming_ = path;
  if (!path) return;
  Rect r = rectForRowAtIndexPath(*path);
  auto button = std::make_shared<ConfirmButton>();
  // Eight points from the row's right edge and centred in its height: for a row 320 wide and 44
  // high, x is 320 - 64 - 8 = 248 and y is the row's plus 7.
  button->setFrame({r.maxX() - kConfirmWidth - 8, r.y + std::round((r.h - kConfirmHeight) * 0.5f),
                    kConfirmWidth, kConfirmHeight});
  // A copy of the path is enough: reloadData, inserts and deletes withdraw the button before rows
  // shift.
  IndexPath p = *path;
  button->addAction(ControlEvent::TouchUpInside,
                    [this, p](Control*, const Event*) { commitEdit(p); });
  confirmButton_ = button;
  addSubview(confirmButton_);
}

void TableView::tapDeleteControl(IndexPath path) {
  TableViewCell* cell = cellForRowAtIndexPath(path);
  TableViewCellEditingStyle style = cell ? cell->editingStyle_ : TableViewCellEditingStyle::None;
  if (style == TableViewCellEditingStyle::Insert) return commitEdit(path);
  if (style != TableViewCellEditingStyle::Delete) return;
  showConfirmation(confirming_ && *confirming_ == path ? std::nullopt
                                                       : std::optional<IndexPath>(path));
}

void TableView::commitEdit(IndexPath path) {
  TableViewCell* cell = cellForRowAtIndexPath(path);
  // A row scrolled out of sight has no cell to ask; Delete fits, as tapDeleteControl raises the
  // button for that style alone.
  TableViewCellEditingStyle style = cell ? cell->editingStyle_ : TableViewCellEditingStyle::Delete;
  showConfirmation(std::nullopt);
  // No row is removed or added here; it is for the data source to change its data and call
  // deleteRowsAtIndexPaths or insertRowsAtIndexPaths.
  if (dataSource_) dataSource_->commitEditingStyle(this, style, path);
}

}  // namespace vx
