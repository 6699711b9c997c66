/*
 * Draws into a pixel buffer through a QPainter that stays active on a QImage wrapped around that
 * buffer. create allocates zeroed memory and passes it to createWithData, which checks the
 * arguments and starts the painter. Later drawing calls share this painter, so its transform and
 * render hints carry over from one call to the next. Fill colour and interpolation are kept beside
 * it and have to be saved and restored in step with it. Both drawImage overloads end in drawPart,
 * which picks the resampling method.
 */
#include "Platform/Graphics/BitmapContext.h"

#include <cmath>
#include <cstring>

#include "Platform/Graphics/QtBridge.h"

namespace vx {

namespace {

QImage::Format qtFormat(BitmapLayout layout) {
  switch (layout) {
    case BitmapLayout::XRGB32:
      return QImage::Format_RGB32;
    case BitmapLayout::ARGB32Premultiplied:
      return QImage::Format_ARGB32_Premultiplied;
    case BitmapLayout::Gray8:
      return QImage::Format_Grayscale8;
  }
  return QImage::Format_Invalid;
}

int bytesPerPixel(BitmapLayout layout) { return layout == BitmapLayout::Gray8 ? 1 : 4; }

// Only None differs in effect: the other qualities all switch on the same smooth filter.
void applyInterpolation(QPainter& p, InterpolationQuality q) {
  p.setRenderHint(QPainter::SmoothPixmapTransform, q != InterpolationQuality::None);
}

}  // namespace

BitmapContext::BitmapContext(std::unique_ptr<detail::ContextData> data) : data_(std::move(data)) {}

// A QPainter has to end before the QImage it paints on is destroyed.
BitmapContext::~BitmapContext() {
  if (data_ && data_->painter.isActive()) data_->painter.end();
}

std::unique_ptr<BitmapContext> BitmapContext::createWithData(void* pixels, int w, int h,
                                                             int bytesPerRow, BitmapLayout layout) {
  // Rows may be longer than the pixels need, but not shorter: 10 pixels at 4 bytes require
  // bytesPerRow of at least 40.
  if (!pixels || w <= 0 || h <= 0 || bytesPerRow < w * bytesPerPixel(layout)) return nullptr;
  auto data = std::make_unique<detail::ContextData>();
  data->layout = layout;
  // This QImage constructor wraps the memory without copying, so painting writes straight into the
  // caller's pixels.
  data->image = QImage(static_cast<uchar*>(pixels), w, h, bytesPerRow, qtFormat(layout));
  if (data->image.isNull() || !data->painter.begin(&data->image)) return nullptr;
  applyInterpolation(data->painter, data->interpolation);
  data->painter.setRenderHint(QPainter::Antialiasing, true);
  data->painter.setPen(Qt::NoPen);
  return std::unique_ptr<BitmapContext>(new BitmapContext(std::move(data)));
}

std::unique_ptr<BitmapContext> BitmapContext::create(int w, int h, BitmapLayout layout) {
  if (w <= 0 || h <= 0) return nullptr;
  // Rounds the row up to a multiple of 4 bytes: a Gray8 width of 5 gives (5 + 3) & ~3 = 8. The
  // 32-bit layouts are multiples already.
  const int bpr = ((w * bytesPerPixel(layout)) + 3) & ~3;
  const std::size_t size = static_cast<std::size_t>(bpr) * static_cast<std::size_t>(h);
  std::unique_ptr<uchar[]> memory(new (std::nothrow) uchar[size]);
  if (!memory) return nullptr;
  std::memset(memory.get(), 0, size);
  auto ctx = createWithData(memory.get(), w, h, bpr, layout);
  // Moving the pointer leaves the buffer's address unchanged, so the image stays valid. If
  // createWithData failed, memory is freed on return instead.
  if (ctx) ctx->data_->ownMemory = std::move(memory);
  return ctx;
}

int BitmapContext::width() const { return data_->image.width(); }
int BitmapContext::height() const { return data_->image.height(); }
int BitmapContext::bytesPerRow() const { return static_cast<int>(data_->image.bytesPerLine()); }
BitmapLayout BitmapContext::layout() const { return data_->layout; }
std::uint8_t* BitmapContext::pixels() { return data_->image.bits(); }

// Pushes one record for each painter save, which keeps the two stacks at the same depth.
void BitmapContext::saveState() {
  data_->saved.push_back({data_->interpolation, data_->fill});
  data_->painter.save();
}

void BitmapContext::restoreState() {
  // A restore without a matching save is ignored before either stack is touched.
  if (data_->saved.empty()) return;
  data_->interpolation = data_->saved.back().interpolation;
  data_->fill = data_->saved.back().fill;
  data_->saved.pop_back();
  // Brings back the transform and also the smoothing hint, which then agrees again with the
  // restored interpolation value.
  data_->painter.restore();
}

void BitmapContext::translate(float tx, float ty) { data_->painter.translate(tx, ty); }
void BitmapContext::scale(float sx, float sy) { data_->painter.scale(sx, sy); }
void BitmapContext::rotate(float radians) {
  qreal degrees = static_cast<qreal>(radians) * 180.0 / M_PI;
  // A quarter turn given in float radians is off by a few millionths of a degree; keep it
  // exact so that turned pixels land on whole pixels.
  const qreal quarter = std::round(degrees / 90.0) * 90.0;
  // 45 degrees rounds to a quarter of 90, differs by 45 and is kept. Multiples of 90 include 0, so
  // a turn of 0.0005 degrees is dropped altogether.
  if (std::abs(degrees - quarter) < 1e-3) degrees = quarter;
  data_->painter.rotate(degrees);
}

void BitmapContext::setInterpolationQuality(InterpolationQuality quality) {
  data_->interpolation = quality;
  applyInterpolation(data_->painter, quality);
}
InterpolationQuality BitmapContext::interpolationQuality() const { return data_->interpolation; }

void BitmapContext::setFillColor(Color color) { data_->fill = color; }

void BitmapContext::fillRect(Rect r) {
  data_->painter.fillRect(qt::toQRectF(r), qt::toQColor(data_->fill));
}

void BitmapContext::clearRect(Rect r) {
  QPainter& p = data_->painter;
  p.save();
  // Source mode replaces the pixels; blending a transparent colour over them would change nothing.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(qt::toQRectF(r), Qt::transparent);
  p.restore();
}

namespace {

// Draws part (already cut out) into target. Reductions under a plain scale are resampled by
// area averaging first, which QPainter's bilinear filter would alias.
void drawPart(detail::ContextData& d, const QImage& part, const QRectF& source,
              const QRectF& target) {
  QPainter& p = d.painter;
  const QTransform t = p.transform();
  // Up to TxScale means identity, translation or scaling. Under rotation the target is no upright
  // device rectangle, so the painter resamples instead.
  if (d.interpolation != InterpolationQuality::None && t.type() <= QTransform::TxScale) {
    const QRectF device = t.mapRect(target);
    const int dw = static_cast<int>(std::lround(device.width()));
    const int dh = static_cast<int>(std::lround(device.height()));
    // Needs a reduction in at least one direction and a device size within 0.001 of whole pixels.
    // 100 source pixels drawn 50 wide under a scale of 1 qualify; under a scale of 2 they cover
    // 100 device pixels and do not, and a device width of 50.5 is left to the painter.
    if (dw > 0 && dh > 0 && (dw < source.width() || dh < source.height()) &&
        std::abs(device.width() - dw) < 1e-3 && std::abs(device.height() - dh) < 1e-3) {
      QImage sub = source == QRectF(part.rect()) ? part : part.copy(source.toAlignedRect());
      QImage reduced = sub.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      p.save();
      // The reduced image is already in device pixels, so the transform must not apply again.
      // Under a scale of 0.5, a target 100 wide at x = 20 becomes 50 wide at x = 10.
      p.resetTransform();
      p.drawImage(device.topLeft(), reduced);
      p.restore();
      return;
    }
  }
  p.drawImage(target, part, source);
}

}  // namespace

void BitmapContext::drawImage(const Image& image, Rect r) {
  const QImage& src = qt::bitmap(image);
  drawPart(*data_, src, QRectF(src.rect()), qt::toQRectF(r));
}

void BitmapContext::drawImage(const Image& image, Rect src, Rect r) {
  const QImage& bitmap = qt::bitmap(image);
  // Clip the source to the bitmap and shrink the target in proportion, so that nothing
  // outside the bitmap is sampled.
  const double x0 = std::max<double>(src.x, 0), y0 = std::max<double>(src.y, 0);
  const double x1 = std::min<double>(src.x + src.w, bitmap.width());
  const double y1 = std::min<double>(src.y + src.h, bitmap.height());
  // Leaves when nothing of src overlaps the bitmap. The comparisons are negated so that NaN also
  // ends here, and a positive src size keeps the divisions below from dividing by zero.
  if (!(x1 > x0 && y1 > y0) || !(src.w > 0 && src.h > 0)) return;
  const double sx = r.w / src.w, sy = r.h / src.h;
  // With src.x = -10 and src.w = 40 drawn to r.x = 0, r.w = 80, sx is 2. On a wide enough bitmap
  // x0 = 0 and x1 = 30, so the target starts at 20 and is 60 wide.
  QRectF target(r.x + (x0 - src.x) * sx, r.y + (y0 - src.y) * sy, (x1 - x0) * sx, (y1 - y0) * sy);
  // Copy the part first: smooth scaling would otherwise blend in pixels from around it.
  const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
  // Rounds outwards so that partly covered pixels are included: a source from 2.5 to 5.25 copies
  // pixels 2 to 5, and within that part it starts at 0.5 and is 2.75 wide.
  const int ix1 = static_cast<int>(std::ceil(x1)), iy1 = static_cast<int>(std::ceil(y1));
  QImage part = bitmap.copy(ix0, iy0, ix1 - ix0, iy1 - iy0);
  drawPart(*data_, part, QRectF(x0 - ix0, y0 - iy0, x1 - x0, y1 - y0), target);
}

// Nothing to do, since the painter writes directly into the image's memory.
void BitmapContext::flush() {}

ImageRef BitmapContext::makeImage() {
  // A deep copy: the painter keeps writing into the context's memory.
  QImage copy = data_->image.copy();
  if (copy.format() == QImage::Format_RGB32) {
    // The top byte of RGB32 carries no colour and may be 0, as in zeroed memory. Setting it turns
    // 0x00112233 into 0xff112233, opaque even when read as alpha.
    for (int y = 0; y < copy.height(); ++y) {
      auto* row = reinterpret_cast<quint32*>(copy.scanLine(y));
      for (int x = 0; x < copy.width(); ++x) row[x] |= 0xff000000u;
    }
  }
  return qt::makeImage(std::move(copy));
}

}  // namespace vx
