// A view that shows an image, placed by its content mode. With ScaleToFill (the default) a
// content stretch rectangle (0..1 units of the image) says which part stretches: (0, 0, 1, 1)
// stretches all of it, (0.5, 0.5, 0, 0) only the middle pixel row and column, so images with
// fixed corners fit any size. Image views ignore touches unless interaction is enabled.
#pragma once

#include "Platform/UI/View.h"

namespace vx {

enum class ContentMode {
  ScaleToFill,
  ScaleAspectFit,
  ScaleAspectFill,
  Center,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
};

class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(Rect frame);
  // Sized to the image's size in points, at (0, 0).
  explicit ImageView(ImageRef image);

  const ImageRef& image() const { return image_; }
  void setImage(ImageRef image);
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);
  Rect contentStretch() const { return contentStretch_; }
  void setContentStretch(Rect stretch);

  // The image's size, or the current size without an image.
  Size sizeThatFits(Size size) const override;
  void draw(Painter& painter, Rect dirty) override;

  // Where the image is drawn in bounds coordinates (the bounds for ScaleToFill).
  Rect imageRect() const;

 private:
  ImageRef image_;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  Rect contentStretch_{0, 0, 1, 1};
};

}  // namespace vx
