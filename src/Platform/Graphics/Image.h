// The platform image: a stored bitmap, a scale (points to pixels) and an orientation tag that
// says how the stored bitmap is turned for display. Images are immutable and shared (ImageRef).
//
// Display pixel (dx, dy) shows stored pixel:
//   Up    (dx, dy)                     Down  (sw - 1 - dx, sh - 1 - dy)
//   Left  (sw - 1 - dy, dx)            Right (dy, sh - 1 - dx)
// The display size in points is (sw, sh) / scale, exchanged for Left and Right (and their
// mirrored forms).
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/Foundation/Geometry.h"

namespace vx {

enum class ImageOrientation : int {
  Up = 0,
  Down = 1,
  Left = 2,   // stored bitmap turned 90 degrees counter-clockwise for display
  Right = 3,  // stored bitmap turned 90 degrees clockwise for display
  UpMirrored = 4,
  DownMirrored = 5,
  LeftMirrored = 6,
  RightMirrored = 7,
};

inline bool isMirrored(ImageOrientation o) { return static_cast<int>(o) >= 4; }
// Left, Right and their mirrored forms exchange width and height.
inline bool swapsSides(ImageOrientation o) {
  int v = static_cast<int>(o);
  return v == 2 || v == 3 || v == 6 || v == 7;
}

// Layout of the stored bitmap.
enum class PixelFormat {
  XRGB32,               // 32-bit native words 0xXXRRGGBB (bytes B, G, R, X), no alpha
  ARGB32Premultiplied,  // 32-bit native words 0xAARRGGBB, colour premultiplied by alpha
  ARGB32,               // 32-bit native words 0xAARRGGBB, not premultiplied
  Gray8,                // one byte per pixel, no alpha
  Other,                // anything else a decoder produced (e.g. 16 bits per component)
};

// Interpolation used when a bitmap is drawn or resampled at another size; Default is smooth
// (area averaging when reducing, bilinear when enlarging), None takes the nearest pixel.
enum class InterpolationQuality { Default, None, Low, Medium, High };

class Image;
using ImageRef = std::shared_ptr<const Image>;

namespace detail {
struct ImageData;
}

class Image {
 public:
  // A copy of caller pixels (rows of bytesPerRow bytes, format XRGB32, ARGB32Premultiplied,
  // ARGB32 or Gray8). Null for a non-positive size or the format Other.
  static ImageRef createWithPixels(int w, int h, PixelFormat format, const void* pixels,
                                   int bytesPerRow, float scale = 1,
                                   ImageOrientation orientation = ImageOrientation::Up);
  // A w x h bitmap of one colour 0xAARRGGBB (XRGB32 when fully opaque).
  static ImageRef createFilled(int w, int h, std::uint32_t argb, float scale = 1,
                               ImageOrientation orientation = ImageOrientation::Up);

  // The same stored bitmap with another scale and tag (shares the pixels).
  ImageRef withScaleAndOrientation(float scale, ImageOrientation orientation) const;

  // Stored bitmap (sw x sh pixels).
  int pixelWidth() const;
  int pixelHeight() const;
  float scale() const { return scale_; }
  ImageOrientation orientation() const { return orientation_; }
  // Display size in points.
  Size size() const;

  PixelFormat pixelFormat() const;
  bool hasAlpha() const;
  int bitsPerComponent() const;
  int bitsPerPixel() const;
  int bytesPerRow() const;

  // Stored pixel (x, y) as non-premultiplied 0xAARRGGBB; 0 outside the bitmap.
  std::uint32_t pixel(int x, int y) const;
  // Display pixel (dx, dy) after applying the orientation tag (mirrored tags as plain ones).
  std::uint32_t displayPixel(int dx, int dy) const;

  // The stored rectangle (intersected with the bitmap; pixel units) as a new image of scale 1,
  // tag Up. Null when the intersection is empty.
  ImageRef croppedStored(Rect storedPixels) const;
  // The stored rectangle src (pixels, clipped to the bitmap; nothing outside it is read)
  // resampled to w x h pixels, as an image of scale 1, tag Up. Null when the clipped rectangle
  // or the size is empty.
  ImageRef resampledStored(Rect src, int w, int h,
                           InterpolationQuality quality = InterpolationQuality::Default) const;
  // The same pixels in another layout (not Other), same scale and tag.
  ImageRef convertedTo(PixelFormat format) const;
  // The stored bitmap turned upright (tag applied, mirrored tags as plain ones), same scale,
  // tag Up.
  ImageRef upright() const;

  const detail::ImageData& data() const { return *data_; }
  explicit Image(std::shared_ptr<const detail::ImageData> data, float scale,
                 ImageOrientation orientation);

 private:
  std::shared_ptr<const detail::ImageData> data_;
  float scale_ = 1;
  ImageOrientation orientation_ = ImageOrientation::Up;
};

}  // namespace vx
