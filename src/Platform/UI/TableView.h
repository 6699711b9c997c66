// A scrolling list of rows in sections, plain or grouped, filled by a data source. Only the
// rows inside the visible area have cells; cells leaving it are kept for reuse by identifier.
//
// Taps select a row (the delegate's didSelectRowAtIndexPath), a drag scrolls. In editing mode
// deletable rows show a delete control; its confirm button (or an insert control) asks the
// data source to commit the edit, which updates its data and calls deleteRowsAtIndexPaths or
// insertRowsAtIndexPaths, animated by fading; between beginUpdates and endUpdates the changes
// are gathered and animate together when the batch ends.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableViewCell.h"

namespace vx {

class TableView;

struct IndexPath {
  int section = 0, row = 0;
  friend bool operator==(const IndexPath&, const IndexPath&) = default;
  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { None, Fade };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView* /*tableView*/) { return 1; }
  virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView* tableView,
                                                               IndexPath indexPath) = 0;
  virtual std::string titleForHeaderInSection(TableView* /*tableView*/, int /*section*/) {
    return {};
  }
  virtual std::string titleForFooterInSection(TableView* /*tableView*/, int /*section*/) {
    return {};
  }
  virtual bool canEditRowAtIndexPath(TableView* /*tableView*/, IndexPath /*indexPath*/) {
    return true;
  }
  virtual void commitEditingStyle(TableView* /*tableView*/, TableViewCellEditingStyle /*style*/,
                                  IndexPath /*indexPath*/) {}
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  // Negative: the table's default (rowHeight, or the section header and footer defaults).
  virtual float heightForRowAtIndexPath(TableView* /*tableView*/, IndexPath /*indexPath*/) {
    return -1;
  }
  virtual float heightForHeaderInSection(TableView* /*tableView*/, int /*section*/) { return -1; }
  virtual float heightForFooterInSection(TableView* /*tableView*/, int /*section*/) { return -1; }
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView* /*tableView*/, int /*section*/) {
    return nullptr;
  }
  virtual std::shared_ptr<View> viewForFooterInSection(TableView* /*tableView*/, int /*section*/) {
    return nullptr;
  }
  virtual void willDisplayCell(TableView* /*tableView*/, TableViewCell* /*cell*/,
                               IndexPath /*indexPath*/) {}
  // The row to select instead, or nullopt to refuse the selection.
  virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView* /*tableView*/,
                                                            IndexPath indexPath) {
    return indexPath;
  }
  virtual void didSelectRowAtIndexPath(TableView* /*tableView*/, IndexPath /*indexPath*/) {}
  virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView* /*tableView*/,
                                                                  IndexPath /*indexPath*/) {
    return TableViewCellEditingStyle::Delete;
  }
};

class TableView : public ScrollView {
 public:
  static constexpr float kDefaultRowHeight = 44;
  static constexpr float kGroupedMargin = 10;  // a grouped section's inset from the sides
  static constexpr double kRowAnimationSeconds = 0.3;

  explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
  ~TableView() override;

  TableViewStyle tableStyle() const { return style_; }
  TableViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* dataSource);
  TableViewDelegate* tableDelegate() const { return tableDelegate_; }
  // Also the scroll view's delegate.
  void setDelegate(TableViewDelegate* delegate);

  float rowHeight() const { return rowHeight_; }
  void setRowHeight(float height);
  float sectionHeaderHeight() const { return headerHeight_; }
  void setSectionHeaderHeight(float height);
  float sectionFooterHeight() const { return footerHeight_; }
  void setSectionFooterHeight(float height);
  // The lines between rows and around grouped sections.
  Color separatorColor() const { return separatorColor_; }
  void setSeparatorColor(Color color);

  bool allowsSelectionDuringEditing() const { return selectDuringEditing_; }
  void setAllowsSelectionDuringEditing(bool allows) { selectDuringEditing_ = allows; }

  // Asks the data source for everything again.
  void reloadData();
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);
  // Call after the data source changed to match.
  void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  void beginUpdates();
  void endUpdates();

  int numberOfSections() const { return int(rowCounts_.size()); }
  int numberOfRowsInSection(int section) const;
  Rect rectForRowAtIndexPath(IndexPath path) const;
  Rect rectForHeaderInSection(int section) const;
  std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
  // The cell shown for a row, or nullptr when it is not visible.
  TableViewCell* cellForRowAtIndexPath(IndexPath path) const;
  std::vector<TableViewCell*> visibleCells() const;
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  void scrollToRowAtIndexPath(IndexPath path, TableViewScrollPosition position, bool animated);

  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  void selectRowAtIndexPath(IndexPath path, bool animated);
  void deselectRowAtIndexPath(IndexPath path, bool animated);

  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated);
  // The row whose delete confirmation is showing.
  std::optional<IndexPath> rowShowingDeleteConfirmation() const { return confirming_; }
  // As if the delete control (then the confirm button) of the row were tapped.
  void tapDeleteControl(IndexPath path);
  void commitEdit(IndexPath path);

  void layoutSubviews() override;
  void setBounds(Rect bounds) override;
  void draw(Painter& painter, Rect dirty) override;

 private:
  friend class TableViewCell;
  struct Section {
    float headerY = 0, headerH = 0, rowsY = 0, footerY = 0, footerH = 0;
    std::vector<float> rowY, rowH;
  };
  void computeLayout();
  void updateVisibleCells();
  void placeHeadersAndFooters(Rect visible);
  void placeSectionView(Rect visible, int section, float y, float h, bool header);
  void relayout();
  void fadeIn(const std::vector<IndexPath>& paths);
  static IndexPath shiftedForInsert(IndexPath p, const std::vector<IndexPath>& inserted);
  void configure(TableViewCell& cell, IndexPath path);
  void recycle(std::shared_ptr<TableViewCell> cell);
  void cellTouchBegan(TableViewCell* cell);
  void cellTouchEnded(TableViewCell* cell, bool inside);
  void shiftMapForInsert(const std::vector<IndexPath>& paths);
  void shiftMapForDelete(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  float headerHeightFor(int section);
  float footerHeightFor(int section);
  void showConfirmation(std::optional<IndexPath> path);

  TableViewStyle style_;
  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* tableDelegate_ = nullptr;
  float rowHeight_ = kDefaultRowHeight;
  float headerHeight_, footerHeight_;
  bool selectDuringEditing_ = false;
  bool editing_ = false;
  int updateDepth_ = 0;
  // Inside beginUpdates/endUpdates: rows inserted with a fade, and whether any change animates.
  std::vector<IndexPath> pendingFades_;
  bool pendingAnimated_ = false;
  bool needsReload_ = true;
  std::vector<int> rowCounts_;
  std::vector<Section> sections_;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::map<int, std::shared_ptr<View>> headers_, footers_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reuse_;
  std::optional<IndexPath> selected_, highlighted_, confirming_;
  std::shared_ptr<View> confirmButton_;
  float contentHeight_ = 0;
  Color separatorColor_ = Color::white(0.8f);
};

}  // namespace vx
