// The bars and panels: header, footer, the background pattern and the menu panel.
#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include "Drawing.h"
#include "Resource.h"

namespace resgen {

void addBars(ResourceList& list) {
  // Header bar: a dark glass bar 54 points high, a cyan hairline, a shadow over the photo.
  list.add("header", 320, 73, [](QPainter& p, QSizeF s) {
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
  list.add("footer", 320, 63, [](QPainter& p, QSizeF s) {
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
  list.add("bg", 24, 24, [](QPainter& p, QSizeF s) {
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

  // Menu panel background: a dark translucent strip for the tabs and the close button, then
  // the light body. The body row at y = 48 stretches; everything there is plain.
  list.add("menu_x25y48", 51, 57, [](QPainter& p, QSizeF s) {
    QLinearGradient strip(0, 0, 0, 44);
    strip.setColorAt(0, alpha(kInk, 0.0));
    strip.setColorAt(0.25, alpha(kInk, 0.55));
    strip.setColorAt(1, alpha(kInk, 0.78));
    p.fillRect(QRectF(0, 0, s.width(), 44), strip);
    p.fillRect(QRectF(0, 44, s.width(), 1), QColor(150, 158, 167));
    p.fillRect(QRectF(0, 45, s.width(), s.height() - 45), kPanel);
    p.fillRect(QRectF(0, 45, s.width(), 1), alpha(Qt::white, 0.9));
  });
}

}  // namespace resgen
