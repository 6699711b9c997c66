// A drawing context over a bitmap in memory (the caller's or its own).
//
// Coordinates are in pixels with the origin at the top-left corner and y growing downwards
// (the text-drawing orientation; no flip is needed before drawing text). The transformation
// starts as the identity and is changed with translate/scale/rotate; saveState/restoreState
// keep it together with the fill colour and interpolation quality.
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/Foundation/Geometry.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"

namespace vx {

enum class BitmapLayout {
  XRGB32,               // device RGB, 32-bit little-endian words, bytes B, G, R, X; X skipped
  ARGB32Premultiplied,  // device RGB, 32-bit little-endian words, alpha first, premultiplied
  Gray8,                // device gray, one byte per pixel, no alpha
};

namespace detail {
struct ContextData;
}

class BitmapContext {
 public:
  // Over caller memory, which must outlive the context. Null when the arguments do not describe
  // a bitmap (non-positive size, bytesPerRow too small, no memory).
  static std::unique_ptr<BitmapContext> createWithData(void* data, int w, int h, int bytesPerRow,
                                                       BitmapLayout layout);
  // Over its own zeroed memory.
  static std::unique_ptr<BitmapContext> create(int w, int h, BitmapLayout layout);
  ~BitmapContext();
  BitmapContext(const BitmapContext&) = delete;
  BitmapContext& operator=(const BitmapContext&) = delete;

  int width() const;
  int height() const;
  int bytesPerRow() const;
  BitmapLayout layout() const;
  std::uint8_t* pixels();

  void saveState();
  void restoreState();
  void translate(float tx, float ty);
  void scale(float sx, float sy);
  // Radians; positive turns from +x towards +y (clockwise on screen).
  void rotate(float radians);
  // Interpolation used when a drawn image is stretched.
  void setInterpolationQuality(InterpolationQuality quality);
  InterpolationQuality interpolationQuality() const;

  void setFillColor(Color color);
  // Fills with the fill colour, blended over what is there.
  void fillRect(Rect r);
  // Sets the rectangle to transparent (black for layouts without alpha).
  void clearRect(Rect r);

  // Draws the image's stored bitmap (the orientation tag is not applied) stretched into r.
  void drawImage(const Image& image, Rect r);
  // Draws the stored pixel rectangle src (clipped to the bitmap; nothing outside it is read)
  // stretched into r.
  void drawImage(const Image& image, Rect src, Rect r);

  // Completes pending drawing; the pixel memory is up to date afterwards.
  void flush();
  // A copy of the current pixels as an image of scale 1, tag Up.
  ImageRef makeImage();

  detail::ContextData& data() { return *data_; }

 private:
  explicit BitmapContext(std::unique_ptr<detail::ContextData> data);
  std::unique_ptr<detail::ContextData> data_;
};

}  // namespace vx
