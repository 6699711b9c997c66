// resgen: draws every image resource of the application into a folder, at 1x and 2x.
//
//   resgen <output folder>
//
// Each image is drawn in points by one function and rendered at both scales, so the 2x file
// is a sharper drawing, not an enlargement. Names ending in _xNyM have their stretchable pixel
// at (N, M), except that the tabs are drawn as high as the 34-point tab buttons, which puts
// their middle row at 17; the drawings keep a plain band around that pixel so any stretch
// looks right.
// Icon masks ("_g") only carry shape in their alpha; the application colours them.
#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The design's palette.
const QColor kInk(31, 36, 41);             // dark surfaces
const QColor kInkTop(60, 67, 76);          // top of the dark bars
const QColor kAccent(158, 232, 242);       // the slider bar's cyan, used for selections
const QColor kAccentDeep(62, 176, 196);    // borders of selected parts
const QColor kPanel(237, 239, 242);        // light panel body
const QColor kPanelLine(186, 192, 199);    // hairlines on the panel
const QColor kInactiveTop(206, 211, 217);  // inactive tab
const QColor kInactiveBottom(184, 190, 197);

using Draw = std::function<void(QPainter&, QSizeF)>;

struct Resource {
  QString name;  // file name without "@2x" and extension; ".png" added
  QSizeF size;   // points
  Draw draw;
};

QColor alpha(QColor c, double a) {
  c.setAlphaF(a);
  return c;
}

// ---- Small drawing helpers -------------------------------------------------------------

QPen roundPen(const QColor& c, double width) {
  QPen pen(c, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Glyphs of a tiny stroke font (on a 4 x 8 grid) for the ratio labels of the crop icons, so
// the masks do not depend on the fonts of the build machine.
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

// A short label like "16:9" centred on `center`, glyphs `unit` * 8 high.
void drawStrokeLabel(QPainter& p, const QString& text, QPointF center, double unit,
                     double penWidth) {
  const double glyphW = 4 * unit, colonW = 1.6 * unit, gap = 1.5 * unit;
  double width = 0;
  for (QChar c : text) width += (c == ':' ? colonW : glyphW) + gap;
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

// Light push-button face, used by the radio segments and the single push button.
// `left`/`right` say which outer sides are rounded; a side that is not rounded ends in a
// divider line (right) or continues the neighbour (left).
void drawSegment(QPainter& p, QSizeF s, bool left, bool right, bool pressed) {
  const double r = 7;
  QRectF box(0.5, 0.5, s.width() - 1, s.height() - 2);  // bottom row kept for the gloss line
  // Outer corner radii per side: build the path by hand.
  auto roundedSides = [&](QRectF b, double rl, double rr) {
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
    p.setClipPath(roundedSides(face, rl, rr));
    p.drawRect(QRectF(-2, 0, s.width() + 4, 6));
    p.restore();
  } else {
    p.setPen(QPen(alpha(Qt::white, 0.9), 1));
    p.drawLine(QPointF(face.left() + rl, 1.5), QPointF(face.right() - rr, 1.5));
  }
  if (!right) {
    // Divider toward the next segment.
    p.setPen(QPen(pressed ? kAccentDeep : QColor(150, 158, 167), 1));
    p.drawLine(QPointF(s.width() - 0.5, 1), QPointF(s.width() - 0.5, s.height() - 2));
  }
}

// A seeded generator for the thumbnails, identical on every machine.
struct Lcg {
  unsigned state;
  unsigned next() { return state = state * 1103515245u + 12345u, (state >> 8) & 0xFFFFFF; }
  double unit() { return next() / double(0x1000000); }
};

// The scene that the preset thumbnails turn into word mosaics: evening sky, sun and hills.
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
    double k = std::min(1.0, (v - hill) * 3);
    r = 52 - 30 * k, g = 110 - 50 * k, b = 70 - 40 * k;
  }
  return QColor(int(r), int(g), int(b));
}

struct ThumbStyle {
  QColor background;  // solid background; invalid = the darkened scene
  bool gray;          // words lose their colour
  QColor tintBlack, tintWhite;
  double contrast;
  double blockScale;  // bigger, squarer words for the blocky look
};

QColor styledWord(QColor c, const ThumbStyle& st) {
  double r = c.redF(), g = c.greenF(), b = c.blueF();
  if (st.gray) {
    double y = 0.3 * r + 0.59 * g + 0.11 * b;
    r = g = b = y;
  }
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
    double h = (1.8 + rng.unit() * rng.unit() * 6.5) * st.blockScale;
    double x = card.left() + 1 + rng.unit() * 2;
    while (x < card.right() - 2) {
      int letters = 2 + int(rng.unit() * 5);
      double letterW = h * (0.55 + rng.unit() * 0.15) / std::sqrt(st.blockScale);
      double gap = std::max(0.25, h * 0.1);
      double w = letters * letterW + (letters - 1) * gap;
      QRectF word(x, y, std::min(w, card.right() - 1 - x), h);
      QColor c = sceneColor((word.center().x() - card.left()) / card.width(),
                            (word.center().y() - card.top()) / card.height());
      p.setBrush(styledWord(c, st));
      for (int i = 0; i < letters; i++) {
        double lx = x + i * (letterW + gap);
        if (lx + letterW > word.right()) break;
        // Some letters rise above the others, like capitals and ascenders.
        double top = rng.unit() < 0.3 ? 0 : h * 0.25;
        p.drawRoundedRect(QRectF(lx, y + top, letterW, h - top), letterW * 0.25, letterW * 0.25);
      }
      x += w + gap * 2.5 + rng.unit();
    }
    y += h + 0.7;
  }
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(alpha(Qt::white, 0.85), 1.2));
  p.drawRoundedRect(card.adjusted(0.1, 0.1, -0.1, -0.1), 5, 5);
}

// ---- The images -------------------------------------------------------------------------

std::vector<Resource> resources() {
  std::vector<Resource> list;
  auto add = [&](const char* name, double w, double h, Draw draw) {
    list.push_back({QString::fromLatin1(name), QSizeF(w, h), std::move(draw)});
  };

  // Header bar: a dark glass bar 54 points high, a cyan hairline, a shadow over the photo.
  add("header", 320, 73, [](QPainter& p, QSizeF s) {
    QLinearGradient g(0, 0, 0, 54);
    g.setColorAt(0, kInkTop);
    g.setColorAt(1, kInk);
    p.fillRect(QRectF(0, 0, s.width(), 54), g);
    p.fillRect(QRectF(0, 0, s.width(), 1), alpha(Qt::white, 0.16));
    p.fillRect(QRectF(0, 53, s.width(), 1), alpha(kAccent, 0.55));
    QLinearGradient sh(0, 54, 0, s.height());
    sh.setColorAt(0, alpha(Qt::black, 0.42));
    sh.setColorAt(0.35, alpha(Qt::black, 0.14));
    sh.setColorAt(1, alpha(Qt::black, 0));
    p.fillRect(QRectF(0, 54, s.width(), s.height() - 54), sh);
  });

  // Footer bar: a light bar from y = 6 with a soft shadow above it.
  add("footer", 320, 63, [](QPainter& p, QSizeF s) {
    QLinearGradient sh(0, 0, 0, 6);
    sh.setColorAt(0, alpha(Qt::black, 0));
    sh.setColorAt(1, alpha(Qt::black, 0.32));
    p.fillRect(QRectF(0, 0, s.width(), 6), sh);
    QLinearGradient g(0, 6, 0, s.height());
    g.setColorAt(0, QColor(248, 249, 251));
    g.setColorAt(1, QColor(214, 219, 225));
    p.fillRect(QRectF(0, 6, s.width(), s.height() - 6), g);
    p.fillRect(QRectF(0, 6, s.width(), 1), QColor(150, 158, 167));
    p.fillRect(QRectF(0, 7, s.width(), 1), alpha(Qt::white, 0.95));
  });

  // Background pattern: charcoal with a fine diagonal weave; seamless at 24 points.
  add("bg", 24, 24, [](QPainter& p, QSizeF s) {
    p.fillRect(QRectF(QPointF(0, 0), s), QColor(40, 44, 50));
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int k = -2; k <= 2; k++) {
      double o = k * 12.0;
      p.setPen(QPen(alpha(Qt::white, 0.045), 1.2));
      p.drawLine(QPointF(o, 0), QPointF(o + 24, 24));
      p.setPen(QPen(alpha(Qt::black, 0.16), 1.2));
      p.drawLine(QPointF(o + 24, 0), QPointF(o, 24));
    }
  });

  // Highlight: a soft cool glow shown while a button is held.
  add("bt_highlight", 60, 60, [](QPainter& p, QSizeF s) {
    QRadialGradient g(QPointF(s.width() / 2, s.height() / 2), s.width() / 2);
    g.setColorAt(0, QColor(235, 252, 255, 200));
    g.setColorAt(0.45, QColor(190, 240, 250, 110));
    g.setColorAt(1, QColor(158, 232, 242, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(QPointF(0, 0), s));
  });

  // Selected background of icon buttons: a cyan tinted rounded plate.
  add("bt_selected_x7y7", 15, 15, [](QPainter& p, QSizeF s) {
    QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    p.setPen(QPen(alpha(kAccentDeep, 0.9), 1));
    p.setBrush(alpha(kAccent, 0.55));
    p.drawRoundedRect(r, 6, 6);
    p.setPen(QPen(alpha(Qt::white, 0.6), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
  });

  // Tabs: folder tabs rising from the panel; the active one has the panel's own colour so it
  // joins the body below it.
  auto tab = [](bool active) {
    return [active](QPainter& p, QSizeF s) {
      const double r = 8;
      QPainterPath path;
      QRectF b(0.5, 0.5, s.width() - 1, s.height() + 10);
      path.addRoundedRect(b, r, r);
      p.save();
      p.setClipRect(QRectF(0, 0, s.width(), s.height()));
      QLinearGradient g(0, 0, 0, s.height());
      if (active) {
        g.setColorAt(0, QColor(252, 253, 254));
        g.setColorAt(1, kPanel);
      } else {
        g.setColorAt(0, kInactiveTop);
        g.setColorAt(1, kInactiveBottom);
      }
      p.setBrush(g);
      p.setPen(QPen(active ? QColor(170, 177, 185) : QColor(140, 148, 157), 1));
      p.drawPath(path);
      p.setPen(QPen(alpha(Qt::white, active ? 1.0 : 0.55), 1));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(b.adjusted(1, 1, -1, 0), r - 1, r - 1);
      if (!active) p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), QColor(150, 158, 167));
      p.restore();
    };
  };
  add("tab_active_x27y18", 55, 34, tab(true));
  add("tab_inactive_x27y18", 55, 34, tab(false));

  // Push button and radio segments: light faces with a cyan pressed state.
  struct Seg {
    const char* name;
    bool left, right;
  } segs[] = {{"radiobt_single", true, true},
              {"radiobt_left", true, false},
              {"radiobt_middle", false, false},
              {"radiobt_right", false, true}};
  for (const Seg& seg : segs) {
    for (bool pressed : {false, true}) {
      QString name = QString::fromLatin1(seg.name) + (pressed ? "_pressed" : "");
      bool l = seg.left, r = seg.right;
      list.push_back({name, QSizeF(21, 37), [l, r, pressed](QPainter& p, QSizeF s) {
                        drawSegment(p, s, l, r, pressed);
                      }});
    }
  }

  // Menu panel background: a dark translucent strip for the tabs and the close button, then
  // the light body. The body row at y = 48 stretches; everything there is plain.
  add("menu_x25y48", 51, 57, [](QPainter& p, QSizeF s) {
    QLinearGradient strip(0, 0, 0, 44);
    strip.setColorAt(0, alpha(kInk, 0.0));
    strip.setColorAt(0.25, alpha(kInk, 0.55));
    strip.setColorAt(1, alpha(kInk, 0.78));
    p.fillRect(QRectF(0, 0, s.width(), 44), strip);
    p.fillRect(QRectF(0, 44, s.width(), 1), QColor(150, 158, 167));
    p.fillRect(QRectF(0, 45, s.width(), s.height() - 45), kPanel);
    p.fillRect(QRectF(0, 45, s.width(), 1), alpha(Qt::white, 0.9));
  });

  // Slider and swatch overlay: a rounded frame with a faint gloss; the corners outside the
  // rounding carry the panel colour so the square track below looks rounded too.
  add("slider_overlay_x8y8", 17, 17, [](QPainter& p, QSizeF s) {
    QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    QPainterPath outside;
    outside.addRect(QRectF(QPointF(0, 0), s));
    QPainterPath inner;
    inner.addRoundedRect(r, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(kPanel);
    p.drawPath(outside.subtracted(inner));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(alpha(QColor(20, 28, 36), 0.45), 1));
    p.drawRoundedRect(r, 6, 6);
    p.setPen(QPen(alpha(Qt::white, 0.35), 1));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
  });

  // Knob of the crop frame corners and the colour picker's sliders.
  add("crop_knob", 24, 24, [](QPainter& p, QSizeF s) {
    QPointF c(s.width() / 2, s.height() / 2);
    QRadialGradient sh(c + QPointF(0, 1), 12);
    sh.setColorAt(0.6, alpha(Qt::black, 0.35));
    sh.setColorAt(1, alpha(Qt::black, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sh);
    p.drawEllipse(QRectF(QPointF(0, 0), s));
    QLinearGradient g(0, 3, 0, 21);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(222, 227, 232));
    p.setBrush(g);
    p.setPen(QPen(QColor(110, 118, 127), 1));
    p.drawEllipse(c, 8.5, 8.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccentDeep);
    p.drawEllipse(c, 3.2, 3.2);
  });

  // Shadow frame around the photo view's pictures.
  const double shadowAlpha = 0.5;
  add("shadow_top", 16, 5, [shadowAlpha](QPainter& p, QSizeF s) {
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, alpha(Qt::black, 0));
    g.setColorAt(1, alpha(Qt::black, shadowAlpha * 0.6));
    p.fillRect(QRectF(QPointF(0, 0), s), g);
  });
  add("shadow_bottom", 37, 13, [shadowAlpha](QPainter& p, QSizeF s) {
    // Fixed corners of 9 points fade out sideways; the middle column stretches.
    for (int side = 0; side < 2; side++) {
      QRectF corner =
          side == 0 ? QRectF(0, 0, 9, s.height()) : QRectF(s.width() - 9, 0, 9, s.height());
      QPointF c = side == 0 ? QPointF(9, 0) : QPointF(s.width() - 9, 0);
      QRadialGradient g(c, s.height());
      g.setColorAt(0, alpha(Qt::black, shadowAlpha));
      g.setColorAt(1, alpha(Qt::black, 0));
      p.fillRect(corner, g);
    }
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, alpha(Qt::black, shadowAlpha));
    g.setColorAt(0.4, alpha(Qt::black, shadowAlpha * 0.35));
    g.setColorAt(1, alpha(Qt::black, 0));
    p.fillRect(QRectF(9, 0, s.width() - 18, s.height()), g);
  });
  auto side = [shadowAlpha](bool left) {
    return [left, shadowAlpha](QPainter& p, QSizeF s) {
      QLinearGradient g(left ? s.width() : 0, 0, left ? 0 : s.width(), 0);
      g.setColorAt(0, alpha(Qt::black, shadowAlpha * 0.7));
      g.setColorAt(1, alpha(Qt::black, 0));
      p.fillRect(QRectF(QPointF(0, 0), s), g);
    };
  };
  add("shadow_left", 9, 9, side(true));
  add("shadow_right", 9, 9, side(false));

  // ---- Icon masks. Shapes in black; only the alpha is used. --------------------------------

  // Header icons, 32 x 32.
  add("icon_import_cam_g", 32, 32, [](QPainter& p, QSizeF) {
    QPainterPath body;
    body.addRoundedRect(QRectF(2, 9, 28, 19), 4, 4);
    body.addRoundedRect(QRectF(10, 5, 12, 6), 2, 2);
    QPainterPath lens;
    lens.addEllipse(QPointF(16, 18.5), 6.8, 6.8);
    QPainterPath inner;
    inner.addEllipse(QPointF(16, 18.5), 4.2, 4.2);
    QPainterPath flash;
    flash.addEllipse(QPointF(25.5, 13), 1.4, 1.4);
    p.fillPath(body.united(QPainterPath()).subtracted(lens).subtracted(flash).united(inner),
               Qt::black);
  });
  add("icon_import_photo_g", 32, 32, [](QPainter& p, QSizeF) {
    // A photo with a second one behind it.
    p.setPen(roundPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(7, 4, 22, 17), 2.5, 2.5);
    QPainterPath front;
    front.addRoundedRect(QRectF(2, 9, 24, 19), 3, 3);
    QPainterPath hole;
    hole.addRoundedRect(QRectF(4.5, 11.5, 19, 14), 1.5, 1.5);
    QPainterPath clear;
    clear.addRoundedRect(QRectF(0.5, 7.5, 27, 22), 4, 4);
    // Knock the back frame out behind the front one, then draw the front.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(clear, Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillPath(front.subtracted(hole), Qt::black);
    QPainterPath hills;
    hills.moveTo(4.5, 25.5);
    hills.lineTo(11, 17.5);
    hills.lineTo(15.5, 22);
    hills.lineTo(18.5, 19);
    hills.lineTo(23.5, 25.5);
    hills.closeSubpath();
    p.fillPath(hills, Qt::black);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(19.5, 15), 2, 2);
  });
  add("icon_share_g", 32, 32, [](QPainter& p, QSizeF) {
    p.setPen(roundPen(Qt::black, 2.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath tray;
    tray.moveTo(11, 12);
    tray.lineTo(6, 12);
    tray.lineTo(6, 28);
    tray.lineTo(26, 28);
    tray.lineTo(26, 12);
    tray.lineTo(21, 12);
    p.drawPath(tray);
    p.drawLine(QPointF(16, 20), QPointF(16, 3.5));
    QPainterPath head;
    head.moveTo(10.5, 9);
    head.lineTo(16, 3.5);
    head.lineTo(21.5, 9);
    p.drawPath(head);
  });
  add("icon_info_g", 32, 32, [](QPainter& p, QSizeF) {
    QPainterPath ring;
    ring.addEllipse(QPointF(16, 16), 13, 13);
    QPainterPath inner;
    inner.addEllipse(QPointF(16, 16), 10.8, 10.8);
    QPainterPath glyph;
    glyph.addEllipse(QPointF(16, 9.8), 1.9, 1.9);
    glyph.addRoundedRect(QRectF(14.2, 13.3, 3.6, 10.5), 1.2, 1.2);
    p.fillPath(ring.subtracted(inner).united(glyph), Qt::black);
  });

  // Footer icons, 32 x 32 with the glyph in the upper part, so the label fits below it.
  add("icon_crop_g", 32, 32, [](QPainter& p, QSizeF) {
    p.setPen(roundPen(Qt::black, 2.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath a;
    a.moveTo(9, 1.5);
    a.lineTo(9, 19.5);
    a.lineTo(27, 19.5);
    QPainterPath b;
    b.moveTo(2.5, 8);
    b.lineTo(20.5, 8);
    b.lineTo(20.5, 26);
    p.drawPath(a);
    p.drawPath(b);
  });
  add("icon_text_g", 32, 32, [](QPainter& p, QSizeF) {
    // Words of a mosaic: rounded bars of three sizes.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(2, 2, 28, 8), 2.5, 2.5);
    p.drawRoundedRect(QRectF(2, 12.5, 11, 5.5), 2, 2);
    p.drawRoundedRect(QRectF(15, 12.5, 15, 5.5), 2, 2);
    p.drawRoundedRect(QRectF(2, 20.5, 7, 4), 1.5, 1.5);
    p.drawRoundedRect(QRectF(11, 20.5, 10, 4), 1.5, 1.5);
    p.drawRoundedRect(QRectF(23, 20.5, 7, 4), 1.5, 1.5);
  });
  add("icon_style_g", 32, 32, [](QPainter& p, QSizeF) {
    // A painter's palette with four paint wells and a thumb hole.
    QPainterPath palette;
    palette.moveTo(16, 1.5);
    palette.cubicTo(25, 1.5, 30.5, 7, 30.5, 13.5);
    palette.cubicTo(30.5, 19, 26.5, 21, 23, 20.5);
    palette.cubicTo(20, 20, 18.5, 21.5, 19.5, 24);
    palette.cubicTo(20.5, 26.5, 18.5, 27.5, 16, 27.5);
    palette.cubicTo(7, 27.5, 1.5, 21.5, 1.5, 14.5);
    palette.cubicTo(1.5, 7, 7.5, 1.5, 16, 1.5);
    QPainterPath wells;
    for (QPointF c : {QPointF(8, 11), QPointF(14, 6.5), QPointF(21.5, 7.5), QPointF(7.5, 18.5)})
      wells.addEllipse(c, 2.6, 2.6);
    QPainterPath thumb;
    thumb.addEllipse(QPointF(25.5, 13.5), 2.2, 2.2);
    p.fillPath(palette.subtracted(wells).subtracted(thumb), Qt::black);
  });
  add("icon_param_g", 32, 32, [](QPainter& p, QSizeF) {
    // Three slider tracks with knobs at different places.
    struct Line {
      double y, knob;
    } lines[] = {{4.5, 20}, {13.5, 9}, {22.5, 17}};
    for (const Line& l : lines) {
      p.setPen(roundPen(Qt::black, 2.2));
      p.drawLine(QPointF(3, l.y), QPointF(29, l.y));
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(l.knob, l.y), 4, 4);
    }
  });

  // Close button of the menus.
  add("icon_close_g", 20, 20, [](QPainter& p, QSizeF) {
    p.setPen(roundPen(Qt::black, 3));
    p.drawLine(QPointF(4, 4), QPointF(16, 16));
    p.drawLine(QPointF(16, 4), QPointF(4, 16));
  });

  // Crop modes: frames of each ratio with their label.
  add("icon_crop_free_g", 46, 40, [](QPainter& p, QSizeF) {
    QRectF r(5, 6, 36, 28);
    p.setPen(QPen(Qt::black, 1.6, Qt::DashLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    // Corner handles.
    p.setPen(roundPen(Qt::black, 3));
    const double k = 7;
    for (QPointF c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
      double sx = c.x() < 20 ? 1 : -1, sy = c.y() < 20 ? 1 : -1;
      p.drawLine(c, c + QPointF(sx * k, 0));
      p.drawLine(c, c + QPointF(0, sy * k));
    }
    // Four-way arrows in the middle.
    p.setPen(roundPen(Qt::black, 1.8));
    QPointF m = r.center();
    p.drawLine(m - QPointF(6, 0), m + QPointF(6, 0));
    p.drawLine(m - QPointF(0, 6), m + QPointF(0, 6));
  });
  struct Ratio {
    const char* name;
    const char* label;
    double w, h;
  } ratios[] = {{"icon_crop_1-1_g", "1:1", 30, 30},
                {"icon_crop_4-3_g", "4:3", 40, 30},
                {"icon_crop_16-9_g", "16:9", 44, 24.75}};
  for (const Ratio& ra : ratios) {
    QString label = QString::fromLatin1(ra.label);
    double w = ra.w, h = ra.h;
    list.push_back(
        {QString::fromLatin1(ra.name), QSizeF(46, 40), [label, w, h](QPainter& p, QSizeF s) {
           QRectF r((s.width() - w) / 2, (s.height() - h) / 2, w, h);
           p.setPen(QPen(Qt::black, 2.2));
           p.setBrush(Qt::NoBrush);
           p.drawRoundedRect(r.adjusted(1.1, 1.1, -1.1, -1.1), 2.5, 2.5);
           drawStrokeLabel(p, label, r.center(), label.size() > 3 ? 1.15 : 1.3, 1.7);
         }});
  }

  // Pencil shown over a selected custom preset: tap it again to edit.
  add("icon_tap_to_edit_g", 26, 26, [](QPainter& p, QSizeF) {
    // A round plate with the pencil cut out of it, so it reads over any thumbnail.
    QPainterPath plate;
    plate.addEllipse(QPointF(13, 13), 12, 12);
    QPainterPath pencil;
    pencil.moveTo(7, 19);
    pencil.lineTo(8, 15);
    pencil.lineTo(16.5, 6.5);
    pencil.lineTo(19.5, 9.5);
    pencil.lineTo(11, 18);
    pencil.closeSubpath();
    QPainterPath tip;
    tip.addRect(QRectF(0, 0, 0, 0));
    p.fillPath(plate.subtracted(pencil), Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(roundPen(Qt::black, 1.2));
    p.drawLine(QPointF(15, 8), QPointF(18, 11));
  });

  // Preset thumbnails: the same evening scene as a word mosaic in each built-in style.
  ThumbStyle styles[8] = {
      {QColor(0, 0, 0), false, QColor(0, 0, 0), QColor(255, 255, 255), 1.3, 1.0},
      {QColor(0, 0, 0), true, QColor(0, 0, 0), QColor(255, 255, 255), 1.4, 1.0},
      {QColor(), false, QColor(0, 0, 0), QColor(255, 255, 255), 1.5, 1.2},
      {QColor(255, 255, 255), true, QColor(0, 0, 0), QColor(255, 255, 255), 3.0, 1.0},
      {QColor(0, 0, 0), true, QColor(0x33, 0x26, 0x00), QColor(0xFF, 0xF2, 0xE0), 1.3, 1.0},
      {QColor(0x00, 0x45, 0x00), false, QColor(0x00, 0x03, 0x00), QColor(0xFF, 0xCF, 0xE8), 1.6,
       0.9},
      {QColor(), true, QColor(0x36, 0x00, 0x00), QColor(0xFF, 0xE5, 0xF7), 2.4, 1.0},
      {QColor(0x38, 0x36, 0x1C), false, QColor(0, 0, 0), QColor(255, 255, 255), 1.3, 1.9},
  };
  for (int i = 0; i < 8; i++) {
    ThumbStyle st = styles[i];
    list.push_back({QString::asprintf("preset_0%d", i), QSizeF(58, 46),
                    [st, i](QPainter& p, QSizeF s) { drawThumbnail(p, s, st, 1234u + 77u * i); }});
  }
  // Custom preset slot: a light card with a dashed rim, waiting to be edited.
  add("custom", 58, 46, [](QPainter& p, QSizeF s) {
    QRectF card(0.5, 0.5, s.width() - 1, s.height() - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(Qt::black, 0.18));
    p.drawRoundedRect(card.translated(0, 1), 5, 5);
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(250, 251, 252));
    g.setColorAt(1, QColor(220, 225, 231));
    p.setBrush(g);
    p.setPen(QPen(QColor(150, 158, 167), 1));
    p.drawRoundedRect(card, 5, 5);
    p.setPen(QPen(QColor(150, 158, 167), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(3, 3, -3, -3), 3, 3);
    // Faint word bars.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(198, 205, 213));
    double rows[][3] = {{8, 9, 18},  {8, 30, 12},  {8, 45, 5},  {16, 9, 10}, {16, 22, 27},
                        {24, 9, 22}, {24, 34, 16}, {32, 9, 14}, {32, 26, 24}};
    for (auto& r : rows) p.drawRoundedRect(QRectF(r[1], r[0], r[2], 5), 1.5, 1.5);
  });

  // Random word button of the word editor: a small light button with a die.
  add("bt_random", 46, 32, [](QPainter& p, QSizeF s) {
    drawSegment(p, QSizeF(s.width(), s.height()), true, true, false);
    QRectF die(s.width() / 2 - 9, s.height() / 2 - 9.5, 18, 18);
    p.setPen(QPen(QColor(40, 46, 52), 1.6));
    p.setBrush(Qt::white);
    p.drawRoundedRect(die, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 46, 52));
    QPointF c = die.center();
    for (QPointF d : {QPointF(-4.5, -4.5), QPointF(4.5, 4.5), QPointF(0, 0), QPointF(4.5, -4.5),
                      QPointF(-4.5, 4.5)})
      p.drawEllipse(c + d, 1.7, 1.7);
  });

  // The toolbar glyphs are drawn on a 32-point grid and shrunk to their place: header icons
  // about the middle, footer icons toward the top so the label below them keeps clear.
  auto shrink = [](Draw draw, double factor, QPointF anchor) {
    return [draw, factor, anchor](QPainter& p, QSizeF s) {
      p.save();
      p.translate(anchor);
      p.scale(factor, factor);
      p.translate(-anchor);
      draw(p, s);
      p.restore();
    };
  };
  for (Resource& res : list) {
    if (res.name == "icon_import_cam_g" || res.name == "icon_import_photo_g" ||
        res.name == "icon_share_g" || res.name == "icon_info_g")
      res.draw = shrink(res.draw, 0.86, QPointF(16, 16));
    if (res.name == "icon_crop_g" || res.name == "icon_text_g" || res.name == "icon_style_g" ||
        res.name == "icon_param_g")
      res.draw = shrink(res.draw, 0.8, QPointF(16, 2));
  }
  return list;
}

bool render(const Resource& res, int scale, const QString& folder) {
  QSize px(int(std::lround(res.size.width() * scale)), int(std::lround(res.size.height() * scale)));
  QImage img(px, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.scale(scale, scale);
    res.draw(p, res.size);
  }
  img.setDotsPerMeterX(int(3780 * scale));
  img.setDotsPerMeterY(int(3780 * scale));
  QString file = folder + "/" + res.name + (scale == 2 ? "@2x" : "") + ".png";
  QString tmp = file + ".tmp";
  if (!img.save(tmp, "PNG")) {
    std::fprintf(stderr, "resgen: cannot write %s\n", qPrintable(tmp));
    return false;
  }
  QDir().remove(file);
  if (!QDir().rename(tmp, file)) {
    std::fprintf(stderr, "resgen: cannot write %s\n", qPrintable(file));
    return false;
  }
  return true;
}

// A review sheet: every image at 2x, masks tinted dark on light and light on dark, the others
// over the panel colour and over the dark bars' colour.
bool writeSheet(const QString& file) {
  std::vector<Resource> list = resources();
  const int cell = 140, cols = 6;
  int rows = int((list.size() + cols - 1) / cols);
  QImage sheet(cols * cell * 2, rows * cell, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(128, 128, 128));
  QPainter p(&sheet);
  for (std::size_t i = 0; i < list.size(); i++) {
    const Resource& res = list[i];
    QImage img(QSize(int(res.size.width() * 2), int(res.size.height() * 2)),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter ip(&img);
      ip.setRenderHint(QPainter::Antialiasing, true);
      ip.scale(2, 2);
      res.draw(ip, res.size);
    }
    bool mask = res.name.endsWith("_g");
    for (int half = 0; half < 2; half++) {
      QRect box(int(i % cols) * cell * 2 + half * cell, int(i / cols) * cell, cell, cell);
      p.fillRect(box.adjusted(2, 2, -2, -2), half == 0 ? kPanel : kInk);
      QImage shown = img;
      if (mask) {
        QPainter mp(&shown);
        mp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        mp.fillRect(shown.rect(), half == 0 ? QColor(26, 26, 26) : Qt::white);
      }
      QSize sz = shown.size().boundedTo(QSize(cell - 8, cell - 8));
      QRect dst(box.center().x() - sz.width() / 2, box.center().y() - sz.height() / 2, sz.width(),
                sz.height());
      p.drawImage(dst, shown);
    }
  }
  p.end();
  return sheet.save(file, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  // Painting into images needs no application object: nothing here draws text.
  if (argc == 3 && QString::fromLatin1(argv[1]) == "--sheet")
    return writeSheet(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
  if (argc != 2) {
    std::fprintf(stderr, "usage: resgen <output folder>\n       resgen --sheet <file.png>\n");
    return 2;
  }
  QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "resgen: cannot create %s\n", qPrintable(folder));
    return 1;
  }
  for (const Resource& res : resources())
    for (int scale : {1, 2})
      if (!render(res, scale, folder)) return 1;
  return 0;
}
