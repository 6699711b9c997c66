/*
 * Draws through the QPainter held in Impl, whether the canvas behind it is owned or borrowed. The
 * image calls share one path: the sharpest set is chosen for the current transform, its bitmap is
 * turned upright, and it is then drawn whole, in nine pieces, as a brush or as a tinted mask. The
 * current alpha is kept beside the QPainter's opacity, so save(), restore() and multiplyAlpha()
 * must change both together. Shape and text calls wrap their own pen, brush, font and clip changes
 * in a QPainter save and restore, so nothing leaks into the next call.
 */
#include "Platform/UI/Painter.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "Platform/Graphics/FontQtBridge.h"
#include "Platform/Graphics/QtBridge.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/PainterImpl.h"

namespace vx {
namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The stored bitmap of an image as it is displayed (orientation applied).
QImage displayBitmap(const Image& image, ImageRef& keep) {
  // Upright images need no copy. Otherwise `keep` holds the turned copy for the caller, and if
  // turning fails the result is a null QImage, which the callers test for before drawing.
  if (image.orientation() == ImageOrientation::Up) return qt::bitmap(image);
  keep = image.upright();
  return keep ? qt::bitmap(*keep) : QImage();
}

// A named image is drawn from its sharpest useful set: on an enlarged window the 1x or 2x set
// would be blown up.
const Image& sharpest(const QPainter& p, const Image& image, ImageRef& keep) {
  // The length of the transformed x unit vector is the number of device pixels per unit, and it
  // holds under rotation too: scale 2 turned by 90 degrees has m11 = 0 and m12 = 2, which gives 2.
  // The returned reference may point into `keep`, so the caller's ImageRef must live as long as
  // the reference is used.
  const QTransform t = p.deviceTransform();
  float device = float(std::hypot(t.m11(), t.m12()));
  keep = sharperNamedImage(image, device);
  return keep ? *keep : image;
}

void setupHints(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
}

// Draws `img` over dst keeping the source margins (pixels) at their point size.
void nineSlice(QPainter& p, const QImage& img, float imgScale, Rect dst, int l, int t, int r,
               int b) {
  int pw = img.width(), ph = img.height();
  if (pw <= 0 || ph <= 0 || dst.w <= 0 || dst.h <= 0) return;
  float s = imgScale > 0 ? imgScale : 1;
  // Turns the two caps of one axis from pixels into points and writes the four piece boundaries.
  // With s = 2, caps of 20 px and a length of 100 the result is 0, 10, 90, 100. With a length of
  // 15 the caps shrink by 0.75 to 7.5 each, giving 0, 7.5, 7.5, 15 and an empty middle.
  auto axis = [&](int a, int c, int n, float len, float out[4]) {
    float ca = a / s, cc = c / s;
    if (ca + cc > len && ca + cc > 0) {  // too small for the caps: shrink them together
      float k = len / (ca + cc);
      ca *= k, cc *= k;
    }
    out[0] = 0, out[1] = ca, out[2] = len - cc, out[3] = len;
    (void)n;
  };
  float xs[4], ys[4];
  axis(l, r, pw, dst.w, xs);
  axis(t, b, ph, dst.h, ys);
  // Piece boundaries on whole device pixels, so neighbouring pieces never share a half-covered
  // column (which shows as a thin seam across stretched buttons and tabs).
  const QTransform dev = p.deviceTransform();
  // Snapping works on each axis alone, so it needs a transform of only translation and positive
  // scale; under rotation or mirroring the boundaries stay as they are.
  const bool snap = dev.type() <= QTransform::TxScale && dev.m11() > 0 && dev.m22() > 0;
  auto snapped = [&](float v, qreal m, qreal d) {
    // Goes to device pixels, rounds, and comes back to points: with m = 1.5 and d = 0, 5 maps to
    // 7.5, rounds to 8 and returns as about 5.33.
    return snap ? float((std::round(m * v + d) - d) / m) : v;
  };
  float bx[4], by[4];
  for (int k = 0; k < 4; ++k) {
    bx[k] = snapped(dst.x + xs[k], dev.m11(), dev.dx());
    by[k] = snapped(dst.y + ys[k], dev.m22(), dev.dy());
  }
  // Source boundaries in pixels, matching bx and by index for index. Callers keep l + r <= pw and
  // t + b <= ph, so these never run backwards.
  int sx[4] = {0, l, pw - r, pw}, sy[4] = {0, t, ph - b, ph};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      QRect src(sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]);
      QRectF out(bx[i], by[j], bx[i + 1] - bx[i], by[j + 1] - by[j]);
      // Empty pieces are normal: a zero cap, caps that fill the whole image, or a target with no
      // room for the middle.
      if (src.width() <= 0 || src.height() <= 0 || out.width() <= 0 || out.height() <= 0) continue;
      // A copy keeps smooth scaling from sampling the neighbouring pieces.
      p.drawImage(out, img.copy(src));
    }
  }
}

// The wrapping modes and Clip give ElideNone, which drawText() takes as the sign to clip the line
// instead of shortening it.
Qt::TextElideMode elideMode(LineBreakMode mode) {
  switch (mode) {
    case LineBreakMode::TruncateHead:
      return Qt::ElideLeft;
    case LineBreakMode::TruncateMiddle:
      return Qt::ElideMiddle;
    case LineBreakMode::TruncateTail:
      return Qt::ElideRight;
    default:
      return Qt::ElideNone;
  }
}

}  // namespace

// Leaves ownPainter and `own` empty, so the destructor does not end the borrowed painter and
// image() returns null.
std::unique_ptr<Painter::Impl> Painter::Impl::over(QPainter& painter, float scale) {
  auto impl = std::make_unique<Impl>();
  impl->p = &painter;
  impl->scale = scale;
  setupHints(painter);
  return impl;
}

Painter::Painter(int widthPx, int heightPx, float scale) : d(std::make_unique<Impl>()) {
  // At least one pixel each way, since a QPainter cannot begin on a null image. A new QImage has
  // uninitialised pixels, hence the fill that follows.
  d->own = QImage(std::max(widthPx, 1), std::max(heightPx, 1), QImage::Format_ARGB32_Premultiplied);
  d->own.fill(Qt::transparent);
  d->ownPainter = std::make_unique<QPainter>(&d->own);
  d->p = d->ownPainter.get();
  d->scale = scale > 0 ? scale : 1;
  setupHints(*d->p);
  // From here on callers draw in points: at scale 2 the point (10, 10) lands on pixel (20, 20).
  d->p->scale(d->scale, d->scale);
}

Painter::Painter(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Painter::~Painter() {
  // Ends painting while the canvas still exists.
  if (d && d->ownPainter) d->ownPainter->end();
}

float Painter::scale() const { return d->scale; }

void Painter::save() {
  d->p->save();
  d->savedAlpha.push_back(d->alpha);
}

void Painter::restore() {
  // An unmatched restore() is ignored, so it cannot pop a state that the owner of a borrowed
  // QPainter saved.
  if (d->savedAlpha.empty()) return;
  d->p->restore();
  d->alpha = d->savedAlpha.back();
  d->savedAlpha.pop_back();
}

void Painter::translate(float dx, float dy) { d->p->translate(dx, dy); }
void Painter::scaleBy(float sx, float sy) { d->p->scale(sx, sy); }

void Painter::multiplyAlpha(float alpha) {
  // setOpacity() replaces the old value, so the running product is kept here: 0.5 applied twice
  // gives 0.25. The clamp means a factor can lower the alpha but not raise it.
  d->alpha *= std::clamp(alpha, 0.0f, 1.0f);
  d->p->setOpacity(d->alpha);
}

float Painter::alpha() const { return d->alpha; }

void Painter::clipToRect(Rect r) { d->p->setClipRect(qt::toQRectF(r), Qt::IntersectClip); }

void Painter::fillRect(Rect r, const Color& color) {
  d->p->fillRect(qt::toQRectF(r), qt::toQColor(color));
}

void Painter::strokeRect(Rect r, const Color& color, float lineWidth) {
  QPen pen(qt::toQColor(color), lineWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  d->p->save();
  d->p->setPen(pen);
  d->p->setBrush(Qt::NoBrush);
  // A pen is centred on its path, so the path is inset by half the width to keep the stroke inside
  // `r`: width 2 on a 10 x 10 rectangle at 0 draws the path 1, 1, 8, 8. The miter join keeps the
  // corners square.
  float h = lineWidth * 0.5f;
  d->p->drawRect(QRectF(r.x + h, r.y + h, r.w - lineWidth, r.h - lineWidth));
  d->p->restore();
}

void Painter::fillEllipse(Rect r, const Color& color) {
  d->p->save();
  d->p->setPen(Qt::NoPen);
  d->p->setBrush(qt::toQColor(color));
  d->p->drawEllipse(qt::toQRectF(r));
  d->p->restore();
}

void Painter::fillRoundedRect(Rect r, float radius, const Color& color) {
  d->p->save();
  d->p->setPen(Qt::NoPen);
  d->p->setBrush(qt::toQColor(color));
  d->p->drawRoundedRect(qt::toQRectF(r), radius, radius);
  d->p->restore();
}

void Painter::drawLine(Point a, Point b, const Color& color, float lineWidth, bool roundCaps) {
  QPen pen(qt::toQColor(color), lineWidth);
  // Flat caps end exactly at the two points; round caps reach half a line width beyond them.
  pen.setCapStyle(roundCaps ? Qt::RoundCap : Qt::FlatCap);
  d->p->save();
  d->p->setPen(pen);
  d->p->drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
  d->p->restore();
}

void Painter::drawImage(const Image& given, Rect dst) {
  ImageRef better;
  const Image& image = sharpest(*d->p, given, better);
  // Tagged images are turned upright first: an exact copy, where a rotating painter would
  // blend neighbouring pixels.
  ImageRef keep;
  QImage img = displayBitmap(image, keep);
  if (img.isNull() || dst.w <= 0 || dst.h <= 0) return;
  d->p->drawImage(qt::toQRectF(dst), img);
}

void Painter::drawImageStretched(const Image& given, Rect dst, Rect stretch) {
  ImageRef better;
  const Image& image = sharpest(*d->p, given, better);
  ImageRef keep;
  QImage img = displayBitmap(image, keep);
  if (img.isNull()) return;
  // With everything stretching there are no margins to keep, so the plain draw does the same work.
  if (stretch == Rect{0, 0, 1, 1}) return drawImage(image, dst);
  int pw = img.width(), ph = img.height();
  // The stretching span of one axis in whole pixels; an empty span is one pixel there.
  auto span = [](float start, float len, int n, int& a, int& c) {
    int s0, s1;
    // A span under one pixel takes the pixel it falls in: start 0.5 on 21 pixels gives pixel 10,
    // with margins of 10 on both sides.
    if (len * n < 1) {
      s0 = std::clamp(int(std::floor(start * n)), 0, n - 1);
      s1 = s0 + 1;
    } else {
      // Both ends are rounded, then clamped so that at least one pixel stretches: start 0.25 and
      // length 0.5 on 40 pixels give 10 to 30, so both margins are 10.
      s0 = std::clamp(int(std::lround(start * n)), 0, n - 1);
      s1 = std::clamp(int(std::lround((start + len) * n)), s0 + 1, n);
    }
    a = s0;
    c = n - s1;
  };
  int l, r, t, b;
  span(stretch.x, stretch.w, pw, l, r);
  span(stretch.y, stretch.h, ph, t, b);
  nineSlice(*d->p, img, image.scale(), dst, l, t, r, b);
}

void Painter::drawImageWithCapInsets(const Image& given, Rect dst, EdgeInsets caps) {
  ImageRef better;
  const Image& image = sharpest(*d->p, given, better);
  ImageRef keep;
  QImage img = displayBitmap(image, keep);
  if (img.isNull()) return;
  float s = image.scale();
  int pw = img.width(), ph = img.height();
  int l = std::clamp(int(std::lround(caps.left * s)), 0, pw);
  // The right cap gets only what the left one leaves, and the bottom likewise after the top. On a
  // 40 px image at scale 2, caps of 15 points each become l = 30 and r = 10.
  int r = std::clamp(int(std::lround(caps.right * s)), 0, pw - l);
  int t = std::clamp(int(std::lround(caps.top * s)), 0, ph);
  int b = std::clamp(int(std::lround(caps.bottom * s)), 0, ph - t);
  nineSlice(*d->p, img, s, dst, l, t, r, b);
}

void Painter::drawTiledImage(const Image& given, Rect dst) {
  ImageRef better;
  const Image& image = sharpest(*d->p, given, better);
  ImageRef keep;
  QImage img = displayBitmap(image, keep);
  if (img.isNull() || dst.w <= 0 || dst.h <= 0) return;
  float s = image.scale() > 0 ? image.scale() : 1;
  QBrush brush(img);
  // Moves the pattern's origin to the corner of `dst` and shrinks bitmap pixels to points, so a 40
  // px bitmap at scale 2 repeats every 20 points.
  QTransform t;
  t.translate(dst.x, dst.y);
  t.scale(1 / s, 1 / s);
  brush.setTransform(t);
  d->p->fillRect(qt::toQRectF(dst), brush);
}

void Painter::fillImageMask(const Image& given, Rect dst, const Color& color) {
  ImageRef better;
  const Image& mask = sharpest(*d->p, given, better);
  ImageRef keep;
  QImage img = displayBitmap(mask, keep);
  if (img.isNull() || dst.w <= 0 || dst.h <= 0) return;
  QImage tinted(img.size(), QImage::Format_ARGB32_Premultiplied);
  // The tint is opaque here because the colour's own alpha is applied once, as opacity, in the
  // final draw.
  tinted.fill(qt::toQColor(color.withAlpha(1)));
  {
    QPainter mp(&tinted);
    // DestinationIn keeps the tint and multiplies it by the mask's alpha. The block ends this
    // painter before `tinted` is drawn.
    mp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    mp.drawImage(0, 0, img.hasAlphaChannel() ? img : img.convertToFormat(QImage::Format_Alpha8));
  }
  d->p->save();
  // Opacity is replaced, not multiplied, so the current alpha has to be included by hand.
  d->p->setOpacity(d->alpha * color.a);
  d->p->drawImage(qt::toQRectF(dst), tinted);
  d->p->restore();
}

void Painter::drawText(std::string_view text, Point origin, const Font& font, const Color& color) {
  if (text.empty()) return;
  d->p->save();
  d->p->setFont(qt::qfont(font, *d->p->device()));
  d->p->setPen(qt::toQColor(color));
  // QPainter places text by its baseline, so the ascender is added to get from the top-left corner
  // to it.
  d->p->drawText(QPointF(origin.x, origin.y + font.ascender()), qs(text));
  d->p->restore();
}

void Painter::drawText(std::string_view text, Rect rect, const Font& font, const Color& color,
                       TextAlignment alignment, LineBreakMode lineBreak, int numberOfLines) {
  if (text.empty()) return;
  QString s = qs(text);
  d->p->save();
  d->p->setFont(qt::qfont(font, *d->p->device()));
  d->p->setPen(qt::toQColor(color));
  if (numberOfLines == 1) {
    QFontMetricsF fm = qt::fontMetrics(font);
    Qt::TextElideMode elide = elideMode(lineBreak);
    float width = font.sizeWithText(text).w;
    // Only text that is too wide is shortened, and it is measured again because the alignment
    // below depends on the final width.
    if (elide != Qt::ElideNone && width > rect.w) {
      s = fm.elidedText(s, elide, rect.w);
      width = float(fm.horizontalAdvance(s));
    }
    float x = rect.x;
    // Text of width 60 in a rect of 100 moves right by 20. Unshortened text wider than the rect
    // gets a negative shift and overflows on both sides, where the clip cuts it.
    if (alignment == TextAlignment::Center) x += (rect.w - width) * 0.5f;
    if (alignment == TextAlignment::Right) x += rect.w - width;
    float y = rect.y + (rect.h - font.lineHeight()) * 0.5f;
    if (lineBreak == LineBreakMode::Clip || elide == Qt::ElideNone)
      d->p->setClipRect(qt::toQRectF(rect), Qt::IntersectClip);
    d->p->drawText(QPointF(x, y + font.ascender()), s);
  } else {
    // Truncating modes have no ellipsis on this path; they wrap at words like WordWrap.
    int flags = Qt::AlignVCenter | (lineBreak == LineBreakMode::CharacterWrap ? Qt::TextWrapAnywhere
                                                                              : Qt::TextWordWrap);
    flags |= alignment == TextAlignment::Center  ? Qt::AlignHCenter
             : alignment == TextAlignment::Right ? Qt::AlignRight
                                                 : Qt::AlignLeft;
    Rect r = rect;
    if (numberOfLines > 1) {
      float maxH = numberOfLines * font.lineHeight();
      // Shrinks the box to the allowed lines around the same centre: two lines of 20 in a height
      // of 100 give a box of 40, moved down by 30. Zero or less leaves the full rect.
      if (r.h > maxH) r = {r.x, r.y + (r.h - maxH) * 0.5f, r.w, maxH};
    }
    // QPainter lets wrapped text run past its rectangle, so the clip is what enforces the limit.
    d->p->setClipRect(qt::toQRectF(r), Qt::IntersectClip);
    d->p->drawText(qt::toQRectF(r), flags, s);
  }
  d->p->restore();
}

ImageRef Painter::image() const {
  if (d->own.isNull()) return nullptr;
  // The deep copy separates the result from the canvas, so later drawing does not change an image
  // already handed out.
  return qt::makeImage(d->own.copy(), d->scale);
}

Size measureText(std::string_view text, const Font& font, float width, LineBreakMode lineBreak,
                 int numberOfLines) {
  if (width <= 0 || numberOfLines == 1) return font.sizeWithText(text);
  QFontMetricsF fm = qt::fontMetrics(font);
  int flags = lineBreak == LineBreakMode::CharacterWrap ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
  // The huge height leaves room for every wrapped line; the line limit is applied afterwards, so
  // five lines of 20 with a limit of 3 measure 60.
  QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e6), flags, qs(text));
  float h = float(r.height());
  if (numberOfLines > 1) h = std::min(h, numberOfLines * font.lineHeight());
  // A word that cannot be broken may be wider than the wrap width, so the reported width is
  // capped.
  return {std::min(float(r.width()), width), h};
}

}  // namespace vx
