// One row of a table: a content view with a text label (and, by style, a detail label and an
// image), an accessory at the right (a disclosure indicator, a checkmark or any view), and the
// selected and highlighted looks. Cells are made by the data source and reused by identifier.
#pragma once

#include <memory>
#include <string>

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace vx {

class TableView;

enum class TableViewCellStyle { Default, Value1, Subtitle };
enum class TableViewCellAccessory { None, DisclosureIndicator, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue, Gray };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewCell : public View {
 public:
  static constexpr float kAccessoryWidth = 20;
  static constexpr float kEditingIndent = 32;

  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                         std::string reuseIdentifier = {});
  ~TableViewCell() override;

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  TableViewCellStyle style() const { return style_; }
  // Subviews of a cell go here; it shrinks for the accessory and the editing control.
  View* contentView() const { return contentView_.get(); }
  Label* textLabel() const { return textLabel_.get(); }
  // Value1 and Subtitle only (nullptr otherwise).
  Label* detailTextLabel() const { return detailTextLabel_.get(); }
  ImageView* imageView() const { return imageView_.get(); }

  TableViewCellAccessory accessoryType() const { return accessory_; }
  void setAccessoryType(TableViewCellAccessory type);
  TableViewCellAccessory editingAccessoryType() const { return editingAccessory_; }
  void setEditingAccessoryType(TableViewCellAccessory type);
  // A view in place of the accessory type (a button, a switch).
  View* accessoryView() const { return accessoryView_.get(); }
  void setAccessoryView(std::shared_ptr<View> view);
  View* editingAccessoryView() const { return editingAccessoryView_.get(); }
  void setEditingAccessoryView(std::shared_ptr<View> view);

  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated);
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);
  // The row background when no background colour is set (white); the grouped style rounds
  // the section ends of either.
  Color cellBackgroundColor() const { return cellBackground_; }
  void setCellBackgroundColor(Color color);

  // Called before the table hands the cell out again.
  virtual void prepareForReuse();

  TableView* tableView() const { return table_; }
  void layoutSubviews() override;
  void draw(Painter& painter, Rect dirty) override;

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;
  bool drawsOwnBackground() const override { return true; }

 private:
  friend class TableView;
  void applyLook();

  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_, detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<View> accessoryView_, editingAccessoryView_;
  std::shared_ptr<View> accessoryShown_;  // the view drawn for an accessory type
  std::shared_ptr<View> editingControl_;
  TableViewCellAccessory accessory_ = TableViewCellAccessory::None;
  TableViewCellAccessory editingAccessory_ = TableViewCellAccessory::None;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
  TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
  Color cellBackground_ = Color::white();
  bool selected_ = false, highlighted_ = false, editing_ = false;
  bool touchInside_ = false;
  // Set by the table: where in its section the cell sits (for the grouped look).
  bool firstInSection_ = true, lastInSection_ = true, grouped_ = false;
  TableView* table_ = nullptr;
};

}  // namespace vx
