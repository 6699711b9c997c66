/*
 * Paints a preset thumbnail as rows of word-like blocks over an evening scene computed from
 * formulas. drawThumbnail samples sceneColor at the centre of each word and passes the result
 * through styledWord; a style without a valid background also gets the darkened scene behind the
 * words. Row, word and letter shapes draw from one generator built from the seed, so adding or
 * reordering draws changes what follows.
 */
#include "Thumbnails.h"

#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>

#include "Resource.h"

namespace resgen {

// u and v are fractions of the width and height from the top left. Later layers overwrite earlier
// ones.
QColor sceneColor(double u, double v) {
  // Sky gradient.
  QColor top(58, 92, 168), horizon(246, 168, 98);
  double t = std::min(1.0, v / 0.62);
  double r = top.red() + (horizon.red() - top.red()) * t;
  double g = top.green() + (horizon.green() - top.green()) * t;
  double b = top.blue() + (horizon.blue() - top.blue()) * t;
  // Sun.
  double du = u - 0.68, dv = v - 0.42, d = std::sqrt(du * du + dv * dv);
  if (d < 0.12) r = 255, g = 236, b = 150;
  // Hills.
  double hill = 0.62 + 0.08 * std::sin(u * 6.0 + 0.6) + 0.05 * std::sin(u * 13.0);
  if (v > hill) {
    // Hills darken downward and reach their final (22, 60, 30) a third of the height below the
    // ridge.
    double k = std::min(1.0, (v - hill) * 3);
    r = 52 - 30 * k, g = 110 - 50 * k, b = 70 - 40 * k;
  }
  return QColor(int(r), int(g), int(b));
}

QColor styledWord(QColor c, const ThumbStyle& st) {
  double r = c.redF(), g = c.greenF(), b = c.blueF();
  if (st.gray) {
    double y = 0.3 * r + 0.59 * g + 0.11 * b;
    r = g = b = y;
  }
  // Contrast pivots on 0.5: at 1.3, 0.8 becomes 0.89, while 0.95 would become 1.085 and is cut to
  // 1. The clamp keeps the tint below between its two end colours.
  auto con = [&](double v) { return std::clamp((v - 0.5) * st.contrast + 0.5, 0.0, 1.0); };
  r = con(r), g = con(g), b = con(b);
  auto mix = [](double lo, double hi, double v) { return lo + (hi - lo) * v; };
  r = mix(st.tintBlack.redF(), st.tintWhite.redF(), r);
  g = mix(st.tintBlack.greenF(), st.tintWhite.greenF(), g);
  b = mix(st.tintBlack.blueF(), st.tintWhite.blueF(), b);
  return QColor::fromRgbF(r, g, b);
}

void drawThumbnail(QPainter& p, QSizeF s, const ThumbStyle& st, unsigned seed) {
  QRectF card(0.5, 0.5, s.width() - 1, s.height() - 2);
  QPainterPath clip;
  clip.addRoundedRect(card, 5, 5);
  // Drop shadow and white rim.
  p.setPen(Qt::NoPen);
  p.setBrush(alpha(Qt::black, 0.25));
  p.drawRoundedRect(card.translated(0, 1), 5, 5);
  p.save();
  p.setClipPath(clip);
  if (st.background.isValid()) {
    p.fillRect(card, st.background);
  } else {
    // Blurred-photo background: the scene, dimmed and softened.
    for (int y = 0; y < 12; y++)
      for (int x = 0; x < 16; x++) {
        QColor c = sceneColor((x + 0.5) / 16, (y + 0.5) / 12);
        c = QColor(int(c.red() * 0.45), int(c.green() * 0.45), int(c.blue() * 0.45));
        // The extra 0.6 makes neighbouring cells overlap, so no seams show between them.
        p.fillRect(QRectF(card.left() + x * card.width() / 16, card.top() + y * card.height() / 12,
                          card.width() / 16 + 0.6, card.height() / 12 + 0.6),
                   c);
      }
  }
  // Words: rows of words made of letter blocks, coloured by the scene under them. Rows mix a
  // few large words with many small ones, as the mosaic does.
  Lcg rng{seed};
  double y = card.top() + 1.5;
  while (y < card.bottom() - 1.5) {
    // Multiplying two draws favours small rows: two draws of 0.5 give 3.425 before scaling, where
    // a single one would give 5.05.
    double h = (1.8 + rng.unit() * rng.unit() * 6.5) * st.blockScale;
    double x = card.left() + 1 + rng.unit() * 2;
    while (x < card.right() - 2) {
      int letters = 2 + int(rng.unit() * 5);
      // Width grows only with the root of blockScale while height grows with all of it, so larger
      // blocks are relatively narrower.
      double letterW = h * (0.55 + rng.unit() * 0.15) / std::sqrt(st.blockScale);
      double gap = std::max(0.25, h * 0.1);
      double w = letters * letterW + (letters - 1) * gap;
      QRectF word(x, y, std::min(w, card.right() - 1 - x), h);
      QColor c = sceneColor((word.center().x() - card.left()) / card.width(),
                            (word.center().y() - card.top()) / card.height());
      p.setBrush(styledWord(c, st));
      for (int i = 0; i < letters; i++) {
        double lx = x + i * (letterW + gap);
        // The word was cut at the right margin, so letters that no longer fit whole are dropped.
        if (lx + letterW > word.right()) break;
        // Some letters rise above the others, like capitals and ascenders.
        double top = rng.unit() < 0.3 ? 0 : h * 0.25;
        p.drawRoundedRect(QRectF(lx, y + top, letterW, h - top), letterW * 0.25, letterW * 0.25);
      }
      x += w + gap * 2.5 + rng.unit();
    }
    y += h + 0.7;
  }
  // Ends the clip, so that the rim is painted in full over the words.
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(alpha(Qt::white, 0.85), 1.2));
  p.drawRoundedRect(card.adjusted(0.1, 0.1, -0.1, -0.1), 5, 5);
}

}  // namespace resgen
