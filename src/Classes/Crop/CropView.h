// The crop frame as a view: a clear window with four corner knobs over the photo, everything
// outside the window darkened. Dragging a knob moves that corner, dragging inside the window
// moves the whole frame; the geometry (units, modes, clamps, layout) is CropFrame's.
//
// The view's bounds are the photo's on-screen rectangle; a new bounds size keeps the frame in
// units as it is (the photo view calls resetCrop for every new photo).
#pragma once

#include <memory>

#include "Classes/Crop/CropFrame.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/View.h"

namespace vx {

class CropView : public View {
 public:
  static constexpr float kDimAlpha = 0.4f;

  explicit CropView(Rect frame);
  ~CropView() override;

  // The knobs at the window's corners: A top-left, B top-right, C bottom-left, D bottom-right.
  const std::shared_ptr<ImageView>& knobA() const { return knobA_; }
  const std::shared_ptr<ImageView>& knobB() const { return knobB_; }
  const std::shared_ptr<ImageView>& knobC() const { return knobC_; }
  const std::shared_ptr<ImageView>& knobD() const { return knobD_; }
  const std::shared_ptr<ImageView>& knob(CropKnob knob) const;
  // The four dimming views around the window.
  const std::shared_ptr<View>& top() const { return top_; }
  const std::shared_ptr<View>& bottom() const { return bottom_; }
  const std::shared_ptr<View>& left() const { return left_; }
  const std::shared_ptr<View>& right() const { return right_; }
  // The clear window itself, which receives the touches of a whole-frame move.
  const std::shared_ptr<View>& cropView() const { return window_; }

  // The geometry behind the view, in units of the current bounds.
  const CropFrame& cropFrame() const { return frame_; }

  Rect cropRect() const { return frame_.cropRect(); }
  // Stores the rectangle, brings it into line with the mode and asks for a layout.
  void setCropRect(Rect rect);
  int cropMode() const { return frame_.cropMode(); }
  // Stores the mode, gives the current frame the new ratio and asks for a layout.
  void setCropMode(int mode);
  static float ascpectRatioForCropMode(int mode) {
    return CropFrame::ascpectRatioForCropMode(mode);
  }
  // Moves a corner (a knob) or the whole frame (none) by (dx, dy) units.
  void dragDx(float dx, float dy, CropKnob knob);
  // Free mode, whole photo.
  void resetCrop();
  // The frame in the pixels of an image of width w.
  Rect cropRectForImageWidth(float w) const { return frame_.cropRectForImageWidth(w); }
  // The window in this view's points, as the layout places it.
  Rect holeRect() const { return frame_.holeRect(); }

  // Inside the bounds, or inside a knob reaching past the photo's edge.
  bool pointInside(Point point, const Event* event) const override;
  void layoutSubviews() override;
  void setBounds(Rect bounds) override;

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

 private:
  std::shared_ptr<View> makeDimmingView();
  std::shared_ptr<ImageView> makeKnob();
  // Which part a touch that began in `view` drags, if any.
  bool partForView(const View* view, CropKnob* knob) const;

  std::shared_ptr<ImageView> knobA_, knobB_, knobC_, knobD_;
  std::shared_ptr<View> top_, bottom_, left_, right_;
  std::shared_ptr<View> window_;
  CropFrame frame_;
};

}  // namespace vx
