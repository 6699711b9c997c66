// The shadow frame around the photo view's pictures.
#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include "Drawing.h"
#include "Resource.h"

namespace resgen {

// The lambdas outlive this call inside the list, so they capture shadowAlpha by value.
void addShadows(ResourceList& list) {
  // Shadow frame around the photo view's pictures.
  const double shadowAlpha = 0.5;
  list.add("shadow_top", 16, 5, [shadowAlpha](QPainter& p, QSizeF s) {
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, alpha(Qt::black, 0));
    // Darkest at the lower edge, at 0.5 * 0.6 = 0.3 opacity.
    g.setColorAt(1, alpha(Qt::black, shadowAlpha * 0.6));
    p.fillRect(QRectF(QPointF(0, 0), s), g);
  });
  list.add("shadow_bottom", 37, 13, [shadowAlpha](QPainter& p, QSizeF s) {
    // Fixed corners of 9 points fade out sideways; the middle column stretches.
    for (int side = 0; side < 2; side++) {
      QRectF corner =
          side == 0 ? QRectF(0, 0, 9, s.height()) : QRectF(s.width() - 9, 0, 9, s.height());
      // The centre is the corner's inner top point, so the shadow is strongest beside the middle
      // column and weakens both outward and downward.
      QPointF c = side == 0 ? QPointF(9, 0) : QPointF(s.width() - 9, 0);
      QRadialGradient g(c, s.height());
      g.setColorAt(0, alpha(Qt::black, shadowAlpha));
      g.setColorAt(1, alpha(Qt::black, 0));
      p.fillRect(corner, g);
    }
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, alpha(Qt::black, shadowAlpha));
    // The early stop makes the shadow drop quickly at first: at 5.2 of 13 points it is already
    // down to 0.175.
    g.setColorAt(0.4, alpha(Qt::black, shadowAlpha * 0.35));
    g.setColorAt(1, alpha(Qt::black, 0));
    p.fillRect(QRectF(9, 0, s.width() - 18, s.height()), g);
  });
  auto side = [shadowAlpha](bool left) {
    return [left, shadowAlpha](QPainter& p, QSizeF s) {
      // The gradient starts at the inner edge, the right one for the left strip and the left one
      // for the right strip, so the two mirror each other.
      QLinearGradient g(left ? s.width() : 0, 0, left ? 0 : s.width(), 0);
      g.setColorAt(0, alpha(Qt::black, shadowAlpha * 0.7));
      g.setColorAt(1, alpha(Qt::black, 0));
      p.fillRect(QRectF(QPointF(0, 0), s), g);
    };
  };
  list.add("shadow_left", 9, 9, side(true));
  list.add("shadow_right", 9, 9, side(false));
}

}  // namespace resgen
