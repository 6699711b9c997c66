/*
 * Creates, reads and transforms bitmaps kept in a QImage behind a shared pointer to const data.
 * The factories and transforms check their input, build a new QImage and pass it through
 * qt::makeImage, the one place where a failed (null) QImage becomes a null ImageRef. Stored pixels
 * are not written after that, which is why images differing only in scale or orientation can share
 * them. Cropping and resampling work in stored pixels and ignore the orientation tag; size(),
 * displayPixel() and upright() apply it.
 */
#include "Platform/Graphics/Image.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Graphics/QtBridge.h"

namespace vx {

namespace {

// Format_Invalid is the refusal signal that createWithPixels and convertedTo test for.
// Image::pixelFormat holds the reverse mapping, so a new format belongs in both.
QImage::Format qtFormat(PixelFormat f) {
  switch (f) {
    case PixelFormat::XRGB32:
      return QImage::Format_RGB32;
    case PixelFormat::ARGB32Premultiplied:
      return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat::ARGB32:
      return QImage::Format_ARGB32;
    case PixelFormat::Gray8:
      return QImage::Format_Grayscale8;
    default:
      return QImage::Format_Invalid;
  }
}

// Qt expects 0xff in the skipped byte of RGB32 when it scales or blends; our buffers may hold
// anything there.
void setSkippedByte(QImage& img) {
  // In the ARGB formats the top byte is real alpha, and Gray8 has no 32-bit words, so only RGB32
  // may be changed.
  if (img.format() != QImage::Format_RGB32) return;
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) row[x] |= 0xff000000u;
  }
}

}  // namespace

namespace qt {

// croppedStored and upright rely on this null check, as they pass on Qt's result untested.
ImageRef makeImage(QImage image, float scale, ImageOrientation orientation) {
  if (image.isNull()) return nullptr;
  auto data = std::make_shared<detail::ImageData>();
  data->image = std::move(image);
  return std::make_shared<Image>(std::move(data), scale, orientation);
}

}  // namespace qt

// A zero, negative or NaN scale fails the comparison and becomes 1, so size() can divide by it.
Image::Image(std::shared_ptr<const detail::ImageData> data, float scale,
             ImageOrientation orientation)
    : data_(std::move(data)), scale_(scale > 0 ? scale : 1), orientation_(orientation) {}

ImageRef Image::createWithPixels(int w, int h, PixelFormat format, const void* pixels,
                                 int bytesPerRow, float scale, ImageOrientation orientation) {
  QImage::Format qf = qtFormat(format);
  if (w <= 0 || h <= 0 || !pixels || qf == QImage::Format_Invalid) return nullptr;
  QImage img(w, h, qf);
  if (img.isNull()) return nullptr;
  // Rows are copied singly because the strides can differ: QImage pads each line to 4 bytes, so a
  // Gray8 row of 5 pixels occupies 8 there, while the caller's rows are bytesPerRow apart.
  const int rowBytes = format == PixelFormat::Gray8 ? w : 4 * w;
  if (bytesPerRow < rowBytes) return nullptr;
  const auto* src = static_cast<const std::uint8_t*>(pixels);
  for (int y = 0; y < h; ++y)
    std::memcpy(img.scanLine(y), src + static_cast<std::ptrdiff_t>(y) * bytesPerRow, rowBytes);
  setSkippedByte(img);
  return qt::makeImage(std::move(img), scale, orientation);
}

ImageRef Image::createFilled(int w, int h, std::uint32_t argb, float scale,
                             ImageOrientation orientation) {
  if (w <= 0 || h <= 0) return nullptr;
  const bool opaque = (argb >> 24) == 0xff;
  QImage img(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  if (img.isNull()) return nullptr;
  // Filling through QColor lets Qt premultiply: 0x80ff0000 is stored as 0x80800000. The integer
  // overload would write the word unchanged.
  img.fill(QColor::fromRgba(argb));
  return qt::makeImage(std::move(img), scale, orientation);
}

ImageRef Image::withScaleAndOrientation(float scale, ImageOrientation orientation) const {
  return std::make_shared<Image>(data_, scale, orientation);
}

int Image::pixelWidth() const { return data_->image.width(); }
int Image::pixelHeight() const { return data_->image.height(); }

Size Image::size() const {
  // A 400 x 300 bitmap at scale 2 measures 200 x 150 points, or 150 x 200 when tagged Right.
  float w = pixelWidth() / scale_, h = pixelHeight() / scale_;
  return swapsSides(orientation_) ? Size{h, w} : Size{w, h};
}

PixelFormat Image::pixelFormat() const {
  switch (data_->image.format()) {
    case QImage::Format_RGB32:
      return PixelFormat::XRGB32;
    case QImage::Format_ARGB32_Premultiplied:
      return PixelFormat::ARGB32Premultiplied;
    case QImage::Format_ARGB32:
      return PixelFormat::ARGB32;
    case QImage::Format_Grayscale8:
      return PixelFormat::Gray8;
    default:
      return PixelFormat::Other;
  }
}

bool Image::hasAlpha() const { return data_->image.hasAlphaChannel(); }
int Image::bitsPerComponent() const {
  const QPixelFormat pf = data_->image.pixelFormat();
  if (pf.colorModel() == QPixelFormat::Grayscale) return pf.bitsPerPixel();
  // Red stands for all channels, so a 5-6-5 layout reports 5; a format without red bits reports 8.
  return pf.redSize() > 0 ? pf.redSize() : 8;
}
int Image::bitsPerPixel() const { return data_->image.depth(); }
int Image::bytesPerRow() const { return static_cast<int>(data_->image.bytesPerLine()); }

std::uint32_t Image::pixel(int x, int y) const {
  const QImage& img = data_->image;
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return 0;
  // QImage::pixel hands out premultiplied formats as stored.
  const QRgb p = img.pixel(x, y);
  return img.format() == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(p) : p;
}

std::uint32_t Image::displayPixel(int dx, int dy) const {
  const int sw = pixelWidth(), sh = pixelHeight();
  // The mask drops the mirror bit, so RightMirrored (7) is handled as Right (3). Coordinates
  // outside the display map outside the bitmap, where pixel() gives 0.
  switch (static_cast<int>(orientation_) & 3) {
    case 1:  // Down
      return pixel(sw - 1 - dx, sh - 1 - dy);
    case 2:  // Left
      return pixel(sw - 1 - dy, dx);
    case 3:  // Right
      return pixel(dy, sh - 1 - dx);
    default:
      return pixel(dx, dy);
  }
}

ImageRef Image::croppedStored(Rect r) const {
  const QImage& img = data_->image;
  // Edges round outwards to keep partly covered pixels: x 1.5 with width 2 spans columns 1 to 3.
  const int x0 = std::max(0, vx::clampToInt(std::floor(r.x)));
  const int y0 = std::max(0, vx::clampToInt(std::floor(r.y)));
  const int x1 = std::min(img.width(), vx::clampToInt(std::ceil(r.x + r.w)));
  const int y1 = std::min(img.height(), vx::clampToInt(std::ceil(r.y + r.h)));
  if (x1 <= x0 || y1 <= y0) return nullptr;
  return qt::makeImage(img.copy(x0, y0, x1 - x0, y1 - y0));
}

ImageRef Image::resampledStored(Rect src, int w, int h, InterpolationQuality quality) const {
  const QImage& img = data_->image;
  if (w <= 0 || h <= 0) return nullptr;
  const int x0 = std::max(0, vx::clampToInt(std::floor(src.x)));
  const int y0 = std::max(0, vx::clampToInt(std::floor(src.y)));
  const int x1 = std::min(img.width(), vx::clampToInt(std::ceil(src.x + src.w)));
  const int y1 = std::min(img.height(), vx::clampToInt(std::ceil(src.y + src.h)));
  // An empty clip must stop here, since the view below is built from a raw address without bounds
  // checks.
  if (x1 <= x0 || y1 <= y0) return nullptr;
  // A view of the part over the image's own memory: no copy, and no pixel outside it is seen.
  const QImage part(img.constBits() + static_cast<qsizetype>(y0) * img.bytesPerLine() +
                        static_cast<qsizetype>(x0) * (img.depth() / 8),
                    x1 - x0, y1 - y0, img.bytesPerLine(), img.format());
  QImage out;
  // The view only borrows this image's memory, and scaled() at an unchanged size would return that
  // same view, left dangling once this image is gone. copy() gives the result its own pixels.
  if (part.width() == w && part.height() == h)
    out = part.copy();
  else
    out = part.scaled(
        w, h, Qt::IgnoreAspectRatio,
        quality == InterpolationQuality::None ? Qt::FastTransformation : Qt::SmoothTransformation);
  if (out.isNull()) return nullptr;
  return qt::makeImage(std::move(out));
}

ImageRef Image::convertedTo(PixelFormat format) const {
  const QImage::Format qf = qtFormat(format);
  if (qf == QImage::Format_Invalid) return nullptr;
  // No conversion is needed, so the result shares this image's pixels.
  if (data_->image.format() == qf) return withScaleAndOrientation(scale_, orientation_);
  QImage out = data_->image.convertToFormat(qf);
  if (out.isNull()) return nullptr;
  return qt::makeImage(std::move(out), scale_, orientation_);
}

ImageRef Image::upright() const {
  int turn = static_cast<int>(orientation_) & 3;
  if (turn == 0) return withScaleAndOrientation(scale_, ImageOrientation::Up);
  // Turning the stored bitmap clockwise by the display angle; Qt turns exact quarter turns
  // without resampling.
  const qreal degrees = turn == 1 ? 180 : (turn == 2 ? 270 : 90);
  // The tag becomes Up because the turn is now in the pixels; keeping it would turn them twice.
  // size() stays the same: 400 x 300 tagged Right becomes 300 x 400 tagged Up.
  QImage turned = data_->image.transformed(QTransform().rotate(degrees));
  return qt::makeImage(std::move(turned), scale_, ImageOrientation::Up);
}

}  // namespace vx
