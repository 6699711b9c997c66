/*
 * Builds the pens, stroke glyphs, labels and button faces that the image functions paint with, and
 * wraps a Draw so that it paints scaled. A label is laid out by placing glyph paths side by side
 * and stroking them with a round pen. No state is kept between calls; drawSegment leaves its own
 * pen and brush set on the painter, so code that draws after it sets both again.
 */
#include "Drawing.h"

#include <QtGui/QLinearGradient>

namespace resgen {

QPen roundPen(const QColor& c, double width) {
  QPen pen(c, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// The path is open and meant to be stroked with no brush, since a fill would close it. A character
// without a case gives an empty path, yet drawStrokeLabel still advances by a full glyph width for
// it.
QPainterPath strokeGlyph(QChar ch, QPointF at, double unit) {
  auto P = [&](double x, double y) { return at + QPointF(x * unit, y * unit); };
  QPainterPath p;
  switch (ch.toLatin1()) {
    case '1':
      p.moveTo(P(0.8, 1.6));
      p.lineTo(P(2.2, 0));
      p.lineTo(P(2.2, 8));
      break;
    case '3':
      p.moveTo(P(0.2, 0.9));
      p.cubicTo(P(1.2, -0.3), P(3.8, -0.2), P(3.8, 1.9));
      p.cubicTo(P(3.8, 3.3), P(2.6, 3.9), P(1.5, 3.9));
      p.cubicTo(P(3.0, 3.9), P(4.0, 4.8), P(4.0, 5.9));
      p.cubicTo(P(4.0, 8.3), P(1.0, 8.4), P(0, 7.0));
      break;
    case '4':
      p.moveTo(P(3, 8));
      p.lineTo(P(3, 0));
      p.lineTo(P(0, 5.6));
      p.lineTo(P(4.2, 5.6));
      break;
    case '6':
      p.moveTo(P(3.6, 0.6));
      p.cubicTo(P(2.0, -0.5), P(0.1, 0.6), P(0.1, 4.6));
      p.cubicTo(P(0.1, 7.2), P(1.0, 8.0), P(2.1, 8.0));
      p.cubicTo(P(3.4, 8.0), P(4.0, 7.0), P(4.0, 5.6));
      p.cubicTo(P(4.0, 4.1), P(3.2, 3.2), P(2.1, 3.2));
      p.cubicTo(P(1.1, 3.2), P(0.3, 3.9), P(0.1, 4.6));
      break;
    case '9':
      p.moveTo(P(0.4, 7.4));
      p.cubicTo(P(2.0, 8.5), P(3.9, 7.4), P(3.9, 3.4));
      p.cubicTo(P(3.9, 0.8), P(3.0, 0), P(1.9, 0));
      p.cubicTo(P(0.6, 0), P(0, 1.0), P(0, 2.4));
      p.cubicTo(P(0, 3.9), P(0.8, 4.8), P(1.9, 4.8));
      p.cubicTo(P(2.9, 4.8), P(3.7, 4.1), P(3.9, 3.4));
      break;
    default:
      break;
  }
  return p;
}

void drawStrokeLabel(QPainter& p, const QString& text, QPointF center, double unit,
                     double penWidth) {
  const double glyphW = 4 * unit, colonW = 1.6 * unit, gap = 1.5 * unit;
  double width = 0;
  for (QChar c : text) width += (c == ':' ? colonW : glyphW) + gap;
  // The loop adds a gap after the last character too, so one is taken off. "16:9" at unit 1.15
  // gives 22.54 - 1.725 = 20.815.
  width -= gap;
  double x = center.x() - width / 2, top = center.y() - 4 * unit;
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(roundPen(Qt::black, penWidth));
  for (QChar c : text) {
    if (c == ':') {
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      double r = penWidth * 0.62;
      p.drawEllipse(QPointF(x + colonW / 2, top + 2.6 * unit), r, r);
      p.drawEllipse(QPointF(x + colonW / 2, top + 6.6 * unit), r, r);
      // Back to stroking after the filled dots, or the next digit would be filled instead of
      // outlined.
      p.setBrush(Qt::NoBrush);
      p.setPen(roundPen(Qt::black, penWidth));
      x += colonW + gap;
    } else {
      p.drawPath(strokeGlyph(c, QPointF(x, top), unit));
      x += glyphW + gap;
    }
  }
  p.restore();
}

void drawSegment(QPainter& p, QSizeF s, bool left, bool right, bool pressed) {
  const double r = 7;
  QRectF box(0.5, 0.5, s.width() - 1, s.height() - 2);  // bottom row kept for the gloss line
  // Outer corner radii per side: build the path by hand.
  auto roundedSides = [&](QRectF b, double rl, double rr) {
    // Runs clockwise from the top left; the negative sweeps turn clockwise in Qt's angles. With a
    // radius of 0 the lines already meet in the corner, so the arc is skipped.
    QPainterPath path;
    path.moveTo(b.left() + rl, b.top());
    path.lineTo(b.right() - rr, b.top());
    if (rr > 0) path.arcTo(QRectF(b.right() - 2 * rr, b.top(), 2 * rr, 2 * rr), 90, -90);
    path.lineTo(b.right(), b.bottom() - rr);
    if (rr > 0) path.arcTo(QRectF(b.right() - 2 * rr, b.bottom() - 2 * rr, 2 * rr, 2 * rr), 0, -90);
    path.lineTo(b.left() + rl, b.bottom());
    if (rl > 0) path.arcTo(QRectF(b.left(), b.bottom() - 2 * rl, 2 * rl, 2 * rl), 270, -90);
    path.lineTo(b.left(), b.top() + rl);
    if (rl > 0) path.arcTo(QRectF(b.left(), b.top(), 2 * rl, 2 * rl), 180, -90);
    path.closeSubpath();
    return path;
  };
  double rl = left ? r : 0, rr = right ? r : 0;
  // Without a rounded left side the face continues past the edge so neighbours join.
  QRectF face = box;
  // An open side lies one point outside the image, which keeps its 1-wide outline out of view. On
  // the right, the divider drawn at the end takes its place.
  if (!left) face.setLeft(-1);
  if (!right) face.setRight(s.width() + 1);

  // White gloss line under the button, then the face.
  p.setPen(Qt::NoPen);
  p.setBrush(alpha(Qt::white, 0.8));
  p.drawPath(roundedSides(face.translated(0, 1), rl, rr));

  QLinearGradient g(0, 0, 0, s.height());
  if (pressed) {
    g.setColorAt(0, QColor(124, 206, 220));
    g.setColorAt(1, kAccent);
  } else {
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(222, 226, 231));
  }
  p.setBrush(g);
  p.setPen(QPen(pressed ? kAccentDeep : QColor(150, 158, 167), 1));
  p.drawPath(roundedSides(face, rl, rr));
  if (pressed) {
    // A soft inner shadow along the top reads as pushed in.
    QLinearGradient sh(0, 0, 0, 6);
    sh.setColorAt(0, alpha(QColor(20, 80, 95), 0.35));
    sh.setColorAt(1, alpha(QColor(20, 80, 95), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sh);
    p.save();
    // The shadow rectangle is wider than the face, so the clip keeps it inside the rounded
    // corners.
    p.setClipPath(roundedSides(face, rl, rr));
    p.drawRect(QRectF(-2, 0, s.width() + 4, 6));
    p.restore();
  } else {
    p.setPen(QPen(alpha(Qt::white, 0.9), 1));
    // Stops short of the rounded corners: a single segment 21 wide gets a line from 7.5 to 13.5.
    p.drawLine(QPointF(face.left() + rl, 1.5), QPointF(face.right() - rr, 1.5));
  }
  if (!right) {
    // Divider toward the next segment.
    p.setPen(QPen(pressed ? kAccentDeep : QColor(150, 158, 167), 1));
    p.drawLine(QPointF(s.width() - 0.5, 1), QPointF(s.width() - 0.5, s.height() - 2));
  }
}

// The anchor stays in place while the rest moves toward it: with factor 0.8 and anchor (16, 2),
// the point (16, 28) lands at y = 2 + 26 * 0.8 = 22.8. The size passed on is unscaled.
Draw shrunk(Draw draw, double factor, QPointF anchor) {
  return [draw, factor, anchor](QPainter& p, QSizeF s) {
    p.save();
    p.translate(anchor);
    p.scale(factor, factor);
    p.translate(-anchor);
    draw(p, s);
    p.restore();
  };
}

}  // namespace resgen
