/*
 * Lays out and paints one table row and passes its touches to the table. Setters that affect the
 * arrangement store a value and ask for layout; the layout pass then rebuilds the edit control and
 * accessory from that state, places the content and ends by refreshing the colours. Selection and
 * highlight skip layout and go straight to that refresh. The row's background and separators are
 * painted by the cell itself, beneath its subviews. Choosing what a touch or a tap on the edit
 * control leads to is left to the table, which the cell may be without.
 */
#include "Platform/UI/TableViewCell.h"

#include <algorithm>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/TableView.h"

namespace vx {
namespace {

constexpr float kMargin = 10;
const Color kSelectedBlue = Color::rgb(0.02f, 0.44f, 0.91f);
const Color kDefaultSeparator = Color::white(0.8f);

// The glyph of an accessory type: a chevron or a checkmark.
class AccessoryGlyph : public View {
 public:
  explicit AccessoryGlyph(TableViewCellAccessory type) : View(Rect{0, 0, 20, 20}), type_(type) {
    setUserInteractionEnabled(false);
  }
  // Set by the cell when the row is lit. As a plain field it triggers no repaint, so the cell asks
  // for one itself.
  bool light = false;
  void draw(Painter& p, Rect) override {
    Rect b = bounds();
    Point c = b.center();
    if (type_ == TableViewCellAccessory::DisclosureIndicator) {
      Color col = light ? Color::white() : Color::white(0.5f);
      p.drawLine({c.x - 3, c.y - 5}, {c.x + 2, c.y}, col, 2.5f, true);
      p.drawLine({c.x + 2, c.y}, {c.x - 3, c.y + 5}, col, 2.5f, true);
    } else {
      Color col = light ? Color::white() : Color::rgb(0.2f, 0.3f, 0.5f);
      p.drawLine({c.x - 6, c.y}, {c.x - 2, c.y + 5}, col, 2.5f, true);
      p.drawLine({c.x - 2, c.y + 5}, {c.x + 6, c.y - 6}, col, 2.5f, true);
    }
  }

 private:
  TableViewCellAccessory type_;
};

// The red (delete) or green (insert) round control at the left of an editing row.
class EditingControl : public Control {
 public:
  explicit EditingControl(TableViewCellEditingStyle style)
      : Control(Rect{0, 0, TableViewCell::kEditingIndent, 30}), style_(style) {}
  void draw(Painter& p, Rect) override {
    Rect b = bounds();
    Rect circle{b.midX() - 10, b.midY() - 10, 20, 20};
    bool del = style_ == TableViewCellEditingStyle::Delete;
    p.fillEllipse(circle, del ? Color::rgb(0.85f, 0.1f, 0.1f) : Color::rgb(0.2f, 0.7f, 0.2f));
    // The 12-wide bar leaves 4 on each side of the 20-wide circle. Insert adds the upright bar,
    // turning the minus into a plus.
    p.fillRect({circle.x + 4, circle.midY() - 1.5f, 12, 3}, Color::white());
    if (!del) p.fillRect({circle.midX() - 1.5f, circle.y + 4, 3, 12}, Color::white());
  }

 private:
  TableViewCellEditingStyle style_;
};

}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  contentView_ = std::make_shared<View>();
  addSubview(contentView_);
  imageView_ = std::make_shared<ImageView>();
  contentView_->addSubview(imageView_);
  textLabel_ = std::make_shared<Label>();
  textLabel_->setFont(Font::boldSystemFontOfSize(17));
  contentView_->addSubview(textLabel_);
  // The Default style never gets a detail label, so code shared by the styles must check for null
  // before using it.
  if (style != TableViewCellStyle::Default) {
    detailTextLabel_ = std::make_shared<Label>();
    detailTextLabel_->setFont(
        Font::systemFontOfSize(style == TableViewCellStyle::Subtitle ? 14 : 17));
    detailTextLabel_->setTextColor(
        style == TableViewCellStyle::Value1 ? Color::rgb(0.22f, 0.33f, 0.53f) : Color::white(0.5f));
    if (style == TableViewCellStyle::Value1)
      detailTextLabel_->setTextAlignment(TextAlignment::Right);
    contentView_->addSubview(detailTextLabel_);
  }
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::setAccessoryType(TableViewCellAccessory type) {
  accessory_ = type;
  setNeedsLayout();
}
void TableViewCell::setEditingAccessoryType(TableViewCellAccessory type) {
  editingAccessory_ = type;
  setNeedsLayout();
}
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
  // The old view must be detached here, because after the assignment layout knows only the new one
  // and could not remove it.
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(view);
  setNeedsLayout();
}
void TableViewCell::setEditingAccessoryView(std::shared_ptr<View> view) {
  if (editingAccessoryView_) editingAccessoryView_->removeFromSuperview();
  editingAccessoryView_ = std::move(view);
  setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool) {
  selected_ = selected;
  applyLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
  highlighted_ = highlighted;
  applyLook();
}

void TableViewCell::setEditing(bool editing, bool) {
  editing_ = editing;
  setNeedsLayout();
}

void TableViewCell::setCellBackgroundColor(Color color) {
  cellBackground_ = color;
  setNeedsDisplay();
}

// Clears only selection, highlight and transparency. Text, image and accessories keep their
// previous values, so whoever refills the cell must set them.
void TableViewCell::prepareForReuse() {
  setSelected(false, false);
  setHighlighted(false, false);
  // Restores full opacity at once, even when called while changes are being animated.
  Animation::performWithoutAnimation([&] { setAlpha(1); });
}

// The lit test must match the one in draw, or the text would turn white without the coloured
// background behind it.
void TableViewCell::applyLook() {
  bool lit = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
  textLabel_->setHighlightedTextColor(Color::white());
  textLabel_->setHighlighted(lit);
  if (detailTextLabel_) {
    detailTextLabel_->setHighlightedTextColor(Color::white());
    detailTextLabel_->setHighlighted(lit);
  }
  if (auto* glyph = dynamic_cast<AccessoryGlyph*>(accessoryShown_.get())) glyph->light = lit;
  setNeedsDisplay();
  if (accessoryShown_) accessoryShown_->setNeedsDisplay();
}

void TableViewCell::layoutSubviews() {
  Rect b = bounds();
  // The editing control at the left.
  bool showControl = editing_ && editingStyle_ != TableViewCellEditingStyle::None;
  if (editingControl_) editingControl_->removeFromSuperview();
  editingControl_.reset();
  float indent = 0;
  if (showControl) {
    auto control = std::make_shared<EditingControl>(editingStyle_);
    control->setFrame({0, 0, kEditingIndent, b.h});
    // The row is looked up at tap time rather than captured, since insertions and deletions can
    // move the cell to another index path.
    control->addAction(ControlEvent::TouchUpInside, [this](Control*, const Event*) {
      if (table_) {
        if (auto path = table_->indexPathForCell(this)) table_->tapDeleteControl(*path);
      }
    });
    editingControl_ = control;
    addSubview(editingControl_);
    indent = kEditingIndent;
  }

  // The accessory at the right: a view of the caller's, or the glyph of a type.
  if (accessoryShown_) accessoryShown_->removeFromSuperview();
  accessoryShown_.reset();
  // Both caller views are detached, since switching editing on or off changes which one belongs on
  // screen.
  if (accessoryView_) accessoryView_->removeFromSuperview();
  if (editingAccessoryView_) editingAccessoryView_->removeFromSuperview();
  // A caller's view wins over a type. While editing, only the editing pair counts: if neither is
  // set, the row shows no accessory, even if it has a normal one.
  std::shared_ptr<View> accessory = editing_ ? editingAccessoryView_ : accessoryView_;
  TableViewCellAccessory type = editing_ ? editingAccessory_ : accessory_;
  if (!accessory && type != TableViewCellAccessory::None) {
    accessoryShown_ = std::make_shared<AccessoryGlyph>(type);
    accessory = accessoryShown_;
  }
  float right = b.w;
  if (accessory) {
    Size s = accessory->bounds().size();
    // In a 320 by 44 cell a 20 by 20 glyph lands at x = 320 - 10 - 20 = 290 and y = 12, and the
    // content view ends at 290.
    float x = b.w - kMargin - s.w;
    accessory->setFrame({x, std::round((b.h - s.h) * 0.5f), s.w, s.h});
    addSubview(accessory);
    right = x;
  }
  contentView_->setFrame({indent, 0, std::max(0.0f, right - indent), b.h});

  // Inside the content view: image, then the labels.
  Rect c = contentView_->bounds();
  float x = kMargin;
  if (imageView_->image()) {
    Size s = imageView_->image()->size();
    imageView_->setFrame({x, std::round((c.h - s.h) * 0.5f), s.w, s.h});
    x += s.w + kMargin;
  } else {
    imageView_->setFrame({});
  }
  // With content 290 wide, no image leaves 290 - 10 - 10 = 270 for text; a 30-wide image moves x
  // to 50 and leaves 230.
  float w = std::max(0.0f, c.w - x - kMargin);
  switch (style_) {
    case TableViewCellStyle::Default:
      textLabel_->setFrame({x, 0, w, c.h});
      break;
    case TableViewCellStyle::Value1: {
      // The title takes its natural width first, capped at w, and the detail gets the rest after a
      // gap of 4. With w = 270 and a title of 100, the detail starts at 114 and is 166 wide; a
      // title filling w leaves it zero.
      float tw = std::min(w, textLabel_->sizeThatFits({}).w);
      textLabel_->setFrame({x, 0, tw, c.h});
      detailTextLabel_->setFrame({x + tw + 4, 0, std::max(0.0f, w - tw - 4), c.h});
      break;
    }
    case TableViewCellStyle::Subtitle:
      textLabel_->setFrame({x, 2, w, c.h * 0.55f});
      detailTextLabel_->setFrame({x, c.h * 0.55f, w, c.h * 0.4f});
      break;
  }
  // Must come last: a glyph created above starts out dark and would stay so on a lit row.
  applyLook();
}

void TableViewCell::draw(Painter& p, Rect) {
  Rect b = bounds();
  const Color kSeparator = table_ ? table_->separatorColor() : kDefaultSeparator;
  bool lit = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
  // When the row is not lit, a background colour set on the view takes precedence over the cell's
  // own.
  Color fill = lit ? (selectionStyle_ == TableViewCellSelectionStyle::Gray ? Color::white(0.6f)
                                                                           : kSelectedBlue)
                   : backgroundColor().value_or(cellBackground_);
  if (!grouped_) {
    p.fillRect(b, fill);
    p.fillRect({b.x, b.maxY() - 1, b.w, 1}, kSeparator);
    return;
  }
  // Grouped: the section's ends are rounded; rows are parted by a line.
  constexpr float r = 8;
  Rect shape = b;
  // Sides that join a neighbouring row are pushed 8 beyond the cell, so the clip cuts off their
  // rounded corners. A middle row 44 high gets a shape 60 high starting 8 above it, showing
  // straight edges; a section's only row keeps all four corners.
  if (!firstInSection_) shape = {shape.x, shape.y - r, shape.w, shape.h + r};
  if (!lastInSection_) shape.h += r;
  p.save();
  p.clipToRect(b);
  p.fillRoundedRect(shape, r, kSeparator);
  // Filling 1 inside the separator-coloured shape leaves a thin border. On joined sides that
  // border lies outside the clip, hence the separate line below.
  p.fillRoundedRect({shape.x + 1, shape.y + 1, shape.w - 2, shape.h - 2}, r - 1, fill);
  if (!lastInSection_) p.fillRect({b.x, b.maxY() - 1, b.w, 1}, kSeparator);
  p.restore();
}

void TableViewCell::touchesBegan(const TouchSet&, const Event&) {
  touchInside_ = true;
  if (table_) table_->cellTouchBegan(this);
}

void TableViewCell::touchesMoved(const TouchSet& touches, const Event&) {
  Touch* t = touches.any();
  if (!t) return;
  bool inside = bounds().contains(t->locationIn(this));
  // Acts only on the move that leaves the row. Sliding back in does not restore the highlight
  // here.
  if (inside != touchInside_ && !inside && highlighted_) setHighlighted(false, false);
  touchInside_ = inside;
}

void TableViewCell::touchesEnded(const TouchSet& touches, const Event&) {
  Touch* t = touches.any();
  // Tested afresh at the lift, not taken from the last move; an empty touch set counts as outside.
  bool inside = t && bounds().contains(t->locationIn(this));
  if (table_) table_->cellTouchEnded(this, inside);
}

void TableViewCell::touchesCancelled(const TouchSet&, const Event&) {
  // A cancelled touch is reported like a lift outside the row.
  if (table_) table_->cellTouchEnded(this, false);
}

}  // namespace vx
