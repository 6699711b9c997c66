/*
 * Shows a CropFrame and turns touches into drags on it. The geometry lives in frame_; the methods
 * that change the crop update it and then ask for a layout, and layoutSubviews places the window,
 * dimming views and knobs from it.
 */
#include "Classes/Crop/CropView.h"

#include "Platform/UI/ImageNamed.h"

namespace vx {

CropView::CropView(Rect frame) : View(frame), frame_(frame.size()) {
  top_ = makeDimmingView();
  bottom_ = makeDimmingView();
  left_ = makeDimmingView();
  right_ = makeDimmingView();
  window_ = std::make_shared<View>();
  addSubview(window_);
  // Knobs last, so they lie over the dimming views and the window.
  knobA_ = makeKnob();
  knobB_ = makeKnob();
  knobC_ = makeKnob();
  knobD_ = makeKnob();
  setCropMode(CropFrame::kCropModeFree);
  setCropRect({0, 0, 1, 1});
}

CropView::~CropView() = default;

std::shared_ptr<View> CropView::makeDimmingView() {
  auto view = std::make_shared<View>();
  view->setBackgroundColor(Color::white(0, 1));
  view->setAlpha(kDimAlpha);
  addSubview(view);
  return view;
}

std::shared_ptr<ImageView> CropView::makeKnob() {
  auto knob = std::make_shared<ImageView>(Rect{0, 0, CropFrame::kKnobSize, CropFrame::kKnobSize});
  knob->setImage(imageNamed(std::string_view("crop_knob")));
  knob->setContentMode(ContentMode::Center);
  // Needed for a knob to take touches itself; pointInside also skips knobs that have it off.
  knob->setUserInteractionEnabled(true);
  addSubview(knob);
  return knob;
}

// `none` has no knob view and falls through to knob A.
const std::shared_ptr<ImageView>& CropView::knob(CropKnob knob) const {
  switch (knob) {
    case CropKnob::knobB:
      return knobB_;
    case CropKnob::knobC:
      return knobC_;
    case CropKnob::knobD:
      return knobD_;
    default:
      return knobA_;
  }
}

void CropView::setCropRect(Rect rect) {
  frame_.setCropRect(rect);
  setNeedsLayout();
}

void CropView::setCropMode(int mode) {
  frame_.setCropMode(mode);
  setNeedsLayout();
}

void CropView::dragDx(float dx, float dy, CropKnob knob) {
  frame_.dragDx(dx, dy, knob);
  setNeedsLayout();
}

void CropView::resetCrop() {
  frame_.resetCrop();
  setNeedsLayout();
}

// Keeps frame_ measuring by the view's current size. The crop rectangle is not refitted, so after
// a change of shape the caller has to use setCropRect or resetCrop.
void CropView::setBounds(Rect bounds) {
  View::setBounds(bounds);
  frame_.setBoundsSize(bounds.size());
}

// Knobs are centred on the corners and reach 21 points past them. With the window at the view's
// top left corner, a touch at (-10, -10) is outside the bounds but still on knob A.
bool CropView::pointInside(Point point, const Event* event) const {
  if (View::pointInside(point, event)) return true;
  for (const auto* k : {&knobA_, &knobB_, &knobC_, &knobD_}) {
    if ((*k)->isHidden() || !(*k)->isUserInteractionEnabled()) continue;
    if ((*k)->frame().contains(point)) return true;
  }
  return false;
}

void CropView::layoutSubviews() {
  // Top and bottom span the full width, left and right only the window's height, so the dimming
  // views do not overlap and darken twice. For 288 x 336 bounds and the rectangle (0, 0, 1, 1),
  // the window is 288 x 288 and the bottom view takes the remaining 48 points.
  const CropFrame::Layout l = frame_.layout();
  window_->setFrame(l.window);
  top_->setFrame(l.top);
  bottom_->setFrame(l.bottom);
  left_->setFrame(l.left);
  right_->setFrame(l.right);
  const float half = CropFrame::kKnobSize * 0.5f;
  const float size = CropFrame::kKnobSize;
  knobA_->setFrame({l.knobA.x - half, l.knobA.y - half, size, size});
  knobB_->setFrame({l.knobB.x - half, l.knobB.y - half, size, size});
  knobC_->setFrame({l.knobC.x - half, l.knobC.y - half, size, size});
  knobD_->setFrame({l.knobD.x - half, l.knobD.y - half, size, size});
}

// Leaves `knob` untouched when it returns false, so callers must test the result: `none` is a real
// answer, meaning the window.
bool CropView::partForView(const View* view, CropKnob* knob) const {
  const std::pair<const View*, CropKnob> parts[] = {
      {knobA_.get(), CropKnob::knobA}, {knobB_.get(), CropKnob::knobB},
      {knobC_.get(), CropKnob::knobC}, {knobD_.get(), CropKnob::knobD},
      {window_.get(), CropKnob::none},
  };
  for (const auto& [v, k] : parts) {
    if (v == view) {
      *knob = k;
      return true;
    }
  }
  return false;  // a dimming view, or the frame view itself
}

// The frame view takes its touches itself rather than passing them on to the photo view.
void CropView::touchesBegan(const TouchSet& /*touches*/, const Event& /*event*/) {}

void CropView::touchesMoved(const TouchSet& touches, const Event& /*event*/) {
  const Touch* touch = touches.any();
  if (!touch) return;
  CropKnob knob = CropKnob::none;
  if (!partForView(touch->view(), &knob)) return;
  // Both points are taken in this view, not in the knob, which itself moves with the drag. In a
  // view 288 points wide, 28.7 points of travel move the frame by 0.1 units.
  frame_.touchMoved(touch->locationIn(this), touch->previousLocationIn(this), knob);
  setNeedsLayout();
}

void CropView::touchesEnded(const TouchSet& /*touches*/, const Event& /*event*/) {}

void CropView::touchesCancelled(const TouchSet& /*touches*/, const Event& /*event*/) {}

}  // namespace vx
