/*
 * Works out where an image belongs in the view's bounds and paints it there. The setters store a
 * value and ask for a redraw; draw then takes its rectangle from imageRect. The content stretch
 * has an effect only with ScaleToFill.
 */
#include "Platform/UI/ImageView.h"

#include <algorithm>

#include "Platform/UI/Painter.h"

namespace vx {

ImageView::ImageView() { setUserInteractionEnabled(false); }
ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }
// The base class reads the size before the body moves the image away.
ImageView::ImageView(ImageRef image) : View(image ? Rect::make({}, image->size()) : Rect{}) {
  setUserInteractionEnabled(false);
  image_ = std::move(image);
}

void ImageView::setImage(ImageRef image) {
  if (image == image_) return;
  image_ = std::move(image);
  setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode) {
  contentMode_ = mode;
  setNeedsDisplay();
}

void ImageView::setContentStretch(Rect stretch) {
  contentStretch_ = stretch;
  setNeedsDisplay();
}

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : bounds().size(); }

Rect ImageView::imageRect() const {
  Rect b = bounds();
  if (!image_) return b;
  Size s = image_->size();
  // An image without area would cause a division by zero below.
  if (s.w <= 0 || s.h <= 0) return b;
  switch (contentMode_) {
    case ContentMode::ScaleToFill:
      return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      // The smaller factor fits the image inside, the larger covers the bounds. For a 200x100
      // image in 100x100 bounds at the origin, Fit uses 0.5 and gives 100x50 at (0, 25); Fill uses
      // 1 and gives 200x100 at (-50, 0).
      float kx = b.w / s.w, ky = b.h / s.h;
      float k = contentMode_ == ContentMode::ScaleAspectFit ? std::min(kx, ky) : std::max(kx, ky);
      float w = s.w * k, h = s.h * k;
      return {b.x + (b.w - w) * 0.5f, b.y + (b.h - h) * 0.5f, w, h};
    }
    default:
      break;
  }
  // The remaining modes keep the image's own size and start centred. The first switch below moves
  // y and the second x, so corner modes appear in both and Center in neither.
  float x = b.x + (b.w - s.w) * 0.5f, y = b.y + (b.h - s.h) * 0.5f;
  switch (contentMode_) {
    case ContentMode::Top:
    case ContentMode::TopLeft:
    case ContentMode::TopRight:
      y = b.y;
      break;
    case ContentMode::Bottom:
    case ContentMode::BottomLeft:
    case ContentMode::BottomRight:
      y = b.maxY() - s.h;
      break;
    default:
      break;
  }
  switch (contentMode_) {
    case ContentMode::Left:
    case ContentMode::TopLeft:
    case ContentMode::BottomLeft:
      x = b.x;
      break;
    case ContentMode::Right:
    case ContentMode::TopRight:
    case ContentMode::BottomRight:
      x = b.maxX() - s.w;
      break;
    default:
      break;
  }
  return {x, y, s.w, s.h};
}

void ImageView::draw(Painter& painter, Rect) {
  if (!image_) return;
  Rect r = imageRect();
  if (contentMode_ == ContentMode::ScaleToFill)
    painter.drawImageStretched(*image_, r, contentStretch_);
  else
    painter.drawImage(*image_, r);
}

}  // namespace vx
