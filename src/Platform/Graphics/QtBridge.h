// The Qt objects behind the platform's images and bitmap contexts, for other platform code
// (text drawing, views). Only code under Platform/ includes this header.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <memory>
#include <vector>

#include "Platform/Graphics/BitmapContext.h"
#include "Platform/Graphics/Image.h"

namespace vx {
namespace detail {

struct ImageData {
  QImage image;  // never modified after construction
};

struct ContextData {
  QImage image;  // over the context's pixel memory
  QPainter painter;
  std::unique_ptr<uchar[]> ownMemory;
  BitmapLayout layout;
  InterpolationQuality interpolation = InterpolationQuality::Default;
  Color fill = Color::black();
  struct Saved {
    InterpolationQuality interpolation;
    Color fill;
  };
  std::vector<Saved> saved;
};

}  // namespace detail

namespace qt {

// The stored bitmap of an image.
inline const QImage& bitmap(const Image& image) { return image.data().image; }
// An image over a QImage (shared, Qt's copy-on-write keeps it unchanged). Null for a null QImage.
ImageRef makeImage(QImage image, float scale = 1,
                   ImageOrientation orientation = ImageOrientation::Up);

// The painter of a context, active for the context's lifetime and transformed as the context
// is. Restore any state you change (use QPainter::save/restore).
inline QPainter& painter(BitmapContext& ctx) { return ctx.data().painter; }
// The QImage over the context's memory.
inline QImage& image(BitmapContext& ctx) { return ctx.data().image; }

inline QColor toQColor(Color c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }
inline Color fromQColor(const QColor& c) {
  return {float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
}
inline QRectF toQRectF(Rect r) { return QRectF(r.x, r.y, r.w, r.h); }
inline Rect fromQRectF(const QRectF& r) {
  return {float(r.x()), float(r.y()), float(r.width()), float(r.height())};
}

}  // namespace qt
}  // namespace vx
