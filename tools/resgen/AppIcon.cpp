#include "AppIcon.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPath>
#include <algorithm>

#include "Resource.h"
#include "Thumbnails.h"

namespace resgen {

namespace {

// One word: a bar at small sizes, letter blocks of varied height once they can be seen.
void drawWord(QPainter& p, QRectF word, int letters, double gap, bool showLetters, Lcg& rng) {
  if (!showLetters) {
    const double r = std::min(word.height() * 0.3, 2.0);
    p.drawRoundedRect(word, r, r);
    return;
  }
  const double letterW = (word.width() - (letters - 1) * gap) / letters;
  for (int i = 0; i < letters; i++) {
    // Some letters rise above the others, like capitals and ascenders.
    const double top = rng.unit() < 0.35 ? 0 : word.height() * 0.25;
    const QRectF letter(word.left() + i * (letterW + gap), word.top() + top, letterW,
                        word.height() - top);
    p.drawRoundedRect(letter, letterW * 0.22, letterW * 0.22);
  }
}

// Rows of words over `area`, each in the scene's colour under it: a few large words among
// many small ones, as the mosaic places them.
void drawWordScene(QPainter& p, QRectF area, int pixels) {
  Lcg rng{20261218u};
  const double unit = std::max(pixels / 30.0, 1.2);
  const double gap = std::max(pixels / 160.0, 0.5);
  const bool showLetters = pixels >= 48;
  p.setPen(Qt::NoPen);
  for (double y = area.top(); y < area.bottom() - unit * 0.5;) {
    const double h = std::min(unit * (1.4 + rng.unit() * rng.unit() * 4.0), area.bottom() - y);
    for (double x = area.left() + rng.unit() * unit; x < area.right() - unit;) {
      const int letters = 2 + int(rng.unit() * 4);
      const double w =
          std::min(letters * h * (0.55 + rng.unit() * 0.2) + (letters - 1) * gap, area.right() - x);
      if (w < h * 1.2) break;  // no slivers at the row's end
      const QRectF word(x, y, w, h);
      p.setBrush(sceneColor((word.center().x() - area.left()) / area.width(),
                            (word.center().y() - area.top()) / area.height()));
      drawWord(p, word, letters, gap, showLetters && w > letters * 2.0, rng);
      x += w + gap * 3 + rng.unit() * unit * 0.5;
    }
    y += h + gap * 1.5;
  }
}

}  // namespace

void drawAppIcon(QPainter& p, int pixels) {
  const double s = pixels;
  const QRectF tile(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
  const double radius = s * 0.2;
  QPainterPath shape;
  shape.addRoundedRect(tile, radius, radius);
  QLinearGradient body(0, tile.top(), 0, tile.bottom());
  body.setColorAt(0, kInkTop);
  body.setColorAt(1, kInk);
  p.fillPath(shape, body);

  p.save();
  p.setClipPath(shape);
  const double inset = s * 0.1;
  drawWordScene(p, tile.adjusted(inset, inset, -inset, -inset), pixels);
  p.restore();

  // A light rim keeps the tile apart from dark desktops.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(alpha(Qt::white, 0.22), std::max(s / 128.0, 0.75)));
  p.drawPath(shape);
}

}  // namespace resgen
