// Control images: button highlights, tabs, push-button segments, the slider overlay, the crop
// knob and the random-word button.
#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include "Drawing.h"
#include "Resource.h"

namespace resgen {

void addControls(ResourceList& list) {
  // Highlight: a soft cool glow shown while a button is held.
  list.add("bt_highlight", 60, 60, [](QPainter& p, QSizeF s) {
    QRadialGradient g(QPointF(s.width() / 2, s.height() / 2), s.width() / 2);
    g.setColorAt(0, QColor(235, 252, 255, 200));
    g.setColorAt(0.45, QColor(190, 240, 250, 110));
    g.setColorAt(1, QColor(158, 232, 242, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(QPointF(0, 0), s));
  });

  // Selected background of icon buttons: a cyan tinted rounded plate.
  list.add("bt_selected_x7y7", 15, 15, [](QPainter& p, QSizeF s) {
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
  list.add("tab_active_x27y18", 55, 34, tab(true));
  list.add("tab_inactive_x27y18", 55, 34, tab(false));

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
      list.add(name, 21, 37,
               [l, r, pressed](QPainter& p, QSizeF s) { drawSegment(p, s, l, r, pressed); });
    }
  }

  // Slider and swatch overlay: a rounded frame with a faint gloss; the corners outside the
  // rounding carry the panel colour so the square track below looks rounded too.
  list.add("slider_overlay_x8y8", 17, 17, [](QPainter& p, QSizeF s) {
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
  list.add("crop_knob", 24, 24, [](QPainter& p, QSizeF s) {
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

  // Random word button of the word editor: a small light button with a die.
  list.add("bt_random", 46, 32, [](QPainter& p, QSizeF s) {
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
}

}  // namespace resgen
