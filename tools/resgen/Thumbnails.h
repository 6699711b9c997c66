// The evening scene (sky, sun, hills) that the preset thumbnails and the application icon show
// as a word mosaic.
#pragma once

#include <QtGui/QColor>
#include <QtGui/QPainter>

namespace resgen {

// A seeded generator for the thumbnails, identical on every machine.
struct Lcg {
  unsigned state;
  unsigned next() { return state = state * 1103515245u + 12345u, (state >> 8) & 0xFFFFFF; }
  double unit() { return next() / double(0x1000000); }
};

// The scene's colour at (u, v), both 0..1 from the top left.
QColor sceneColor(double u, double v);

struct ThumbStyle {
  QColor background;  // solid background; invalid = the darkened scene
  bool gray;          // words lose their colour
  QColor tintBlack, tintWhite;
  double contrast;
  double blockScale;  // bigger, squarer words for the blocky look
};

// A scene colour as a word of that style shows it.
QColor styledWord(QColor c, const ThumbStyle& st);

void drawThumbnail(QPainter& p, QSizeF s, const ThumbStyle& st, unsigned seed);

}  // namespace resgen
