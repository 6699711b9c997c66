// Geometry of the crop frame: the crop rectangle in normalised units, the crop modes with their
// aspect ratios, corner and whole-frame drags with their clamps, and where the window falls in
// the frame view's pixels. No user interface here: CropView wraps this and adds knobs, dimming
// views and touches; the render pipeline and the command-line tool use it directly.
//
// Units: with W x H the frame view's bounds, one unit is W - 1 points on both axes, so x runs
// from 0 to 1 and y from 0 to maxY() = (H - 1) / (W - 1). All arithmetic is single precision.
#pragma once

#include "Platform/Foundation/Geometry.h"

namespace vx {

// The four corner knobs; `none` stands for the window itself (a whole-frame move).
enum class CropKnob { none, knobA, knobB, knobC, knobD };

class CropFrame {
 public:
  // Crop modes: free, 1:1, 4:3, 16:9 and the portrait forms 3:4 and 9:16.
  enum : int {
    kCropModeFree = 0,
    kCropMode1x1 = 1,
    kCropMode4x3 = 2,
    kCropMode16x9 = 3,
    kCropMode3x4 = 4,
    kCropMode9x16 = 5,
  };
  static constexpr float kMinCropSize = 0.2f;  // no side shorter than this by dragging
  static constexpr float kKnobSize = 42.0f;    // knob views, centred on their corners

  // Where the layout puts the window, the four dimming views and the knob centres.
  struct Layout {
    Rect window, top, bottom, left, right;
    Point knobA, knobB, knobC, knobD;
  };

  // Free mode and the rectangle (0, 0, 1, 1), brought into line with the bounds.
  explicit CropFrame(Size bounds = {});

  // The frame view's bounds size; changing it keeps the rectangle as it is (call resetCrop or
  // setCropRect to fit it to new bounds).
  Size boundsSize() const { return bounds_; }
  void setBoundsSize(Size bounds) { bounds_ = bounds; }
  // Bottom edge in units, (H - 1) / (W - 1).
  float maxY() const;
  // Points per unit, W - 1 (1 for degenerate bounds, so nothing divides by zero).
  float unitLength() const;

  Rect cropRect() const { return cropRect_; }
  // Stores the rectangle and brings it into line with the mode and the bounds.
  void setCropRect(Rect rect);

  int cropMode() const { return cropMode_; }
  // Stores the mode and gives the current rectangle the new ratio.
  void setCropMode(int mode);

  // Width / height of a mode; 0 means free (also for unknown modes).
  static float ascpectRatioForCropMode(int mode);

  // Moves one corner (a knob) or the whole frame (none) by (dx, dy) units.
  void dragDx(float dx, float dy, CropKnob knob);
  // A finger moved from `previous` to `current` (frame view points) on `knob`.
  void touchMoved(Point current, Point previous, CropKnob knob);

  // Free mode, whole photo.
  void resetCrop();

  // The frame in the pixels of an image of width w (both axes scaled by the width).
  Rect cropRectForImageWidth(float w) const;

  // The window in the frame view's pixels, as the layout places it.
  Rect holeRect() const;
  Layout layout() const;
  // A knob's 42 x 42 frame around its corner; knob must not be none.
  Rect knobFrame(CropKnob knob) const;

 private:
  // The whole frame shifted, its size kept, stopping at the photo's edges.
  void moveFrame(float dx, float dy);

  Size bounds_;
  Rect cropRect_{0, 0, 1, 1};
  int cropMode_ = kCropModeFree;
};

}  // namespace vx
