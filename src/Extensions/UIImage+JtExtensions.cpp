#include <cmath>

#include "Extensions/UIImage+JtExtensions.h"

namespace vx {

namespace {

using vx::ImageOrientation;
using vx::PixelFormat;

// The output keeps the source's kind of pixels: gray stays gray, no alpha stays no alpha (with
// a skipped byte), any alpha becomes premultiplied.
PixelFormat outputFormat(const vx::Image& image) {
  switch (image.pixelFormat()) {
    case PixelFormat::Gray8:
    case PixelFormat::XRGB32:
      return image.pixelFormat();
    case PixelFormat::ARGB32:
    case PixelFormat::ARGB32Premultiplied:
      return PixelFormat::ARGB32Premultiplied;
    default:
      return image.hasAlpha() ? PixelFormat::ARGB32Premultiplied : PixelFormat::XRGB32;
  }
}

vx::ImageRef emptyBitmap(int w, int h, PixelFormat format, float scale) {
  vx::ImageRef blank = vx::Image::createFilled(w, h, 0x00000000u);
  vx::ImageRef converted = blank ? blank->convertedTo(format) : nullptr;
  return converted ? converted->withScaleAndOrientation(scale, ImageOrientation::Up) : nullptr;
}

}  // namespace

vx::ImageRef imageWithSize(const vx::Image& image, vx::Size size, vx::Rect cropRect) {
  const float s = image.scale();
  const int sw = image.pixelWidth(), sh = image.pixelHeight();

  // Integral in pixels: origin rounded down, far edges rounded up.
  const int X = vx::clampToInt(std::floor(cropRect.x * s));
  const int Y = vx::clampToInt(std::floor(cropRect.y * s));
  const int W = vx::clampToInt(std::ceil((cropRect.x + cropRect.w) * s)) - X;
  const int H = vx::clampToInt(std::ceil((cropRect.y + cropRect.h) * s)) - Y;

  const int ow = vx::clampToInt(size.w * s), oh = vx::clampToInt(size.h * s);
  if (ow <= 0 || oh <= 0) return nullptr;
  const PixelFormat format = outputFormat(image);

  vx::Rect stored;
  ImageOrientation turn = ImageOrientation::Up;
  switch (image.orientation()) {
    case ImageOrientation::Up:
      stored = {float(X), float(Y), float(W), float(H)};
      break;
    case ImageOrientation::Down:
      stored = {float(sw) - X - W, float(sh) - Y - H, float(W), float(H)};
      turn = ImageOrientation::Down;
      break;
    case ImageOrientation::Left:
      stored = {float(sw) - Y - H, float(X), float(H), float(W)};
      turn = ImageOrientation::Left;
      break;
    case ImageOrientation::Right:
      stored = {float(Y), float(sh) - X - W, float(H), float(W)};
      turn = ImageOrientation::Right;
      break;
    default:  // mirrored: nothing is drawn
      return emptyBitmap(ow, oh, format, s);
  }
  const bool sideways = turn == ImageOrientation::Left || turn == ImageOrientation::Right;

  // Only the part of the rectangle inside the bitmap is cut out, and that part fills the
  // output; a rectangle wholly outside gives an empty picture.
  vx::ImageRef cut = image.resampledStored(stored, sideways ? oh : ow, sideways ? ow : oh);
  if (!cut) return emptyBitmap(ow, oh, format, s);
  vx::ImageRef upright = cut->withScaleAndOrientation(1, turn)->upright();
  vx::ImageRef out = upright ? upright->convertedTo(format) : nullptr;
  return out ? out->withScaleAndOrientation(s, ImageOrientation::Up) : nullptr;
}

vx::ImageRef imageWithCropRect(const vx::Image& image, vx::Rect rect) {
  return imageWithSize(image, rect.size(), rect);
}

vx::ImageRef imageWithBoundingSize(const vx::Image& image, vx::Size box) {
  const vx::Size size = image.size();
  const float w = size.w, h = size.h;
  const float aspect = w / h;
  const vx::Size out =
      aspect > box.w / box.h ? vx::Size{box.w, box.w / aspect} : vx::Size{box.h * aspect, box.h};
  return imageWithSize(image, out, {0, 0, w, h});
}

vx::ImageRef imageScaledWithAmount(const vx::Image& image, float amount, vx::Point /*center*/) {
  // The new bitmap keeps the source's row length, so it cannot grow.
  if (!(amount > 0) || amount > 1) return nullptr;
  const int w = vx::clampToInt(std::round(image.pixelWidth() * amount));
  const int h = vx::clampToInt(std::round(image.pixelHeight() * amount));
  vx::ImageRef scaled =
      image.resampledStored({0, 0, float(image.pixelWidth()), float(image.pixelHeight())}, w, h);
  vx::ImageRef out = scaled ? scaled->convertedTo(outputFormat(image)) : nullptr;
  return out ? out->withScaleAndOrientation(image.scale(), image.orientation()) : nullptr;
}

vx::ImageRef imageScaledWithAmount(const vx::Image& image, float amount) {
  return imageScaledWithAmount(image, amount, {0.5f, 0.5f});
}

}  // namespace vx
