// Drawing helpers shared by the resource families.
#pragma once

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>

#include "Resource.h"

namespace resgen {

QPen roundPen(const QColor& c, double width);

// Glyphs of a tiny stroke font (on a 4 x 8 grid) for the ratio labels of the crop icons, so
// the masks do not depend on the fonts of the build machine.
QPainterPath strokeGlyph(QChar ch, QPointF at, double unit);
// A short label like "16:9" centred on `center`, glyphs `unit` * 8 high.
void drawStrokeLabel(QPainter& p, const QString& text, QPointF center, double unit,
                     double penWidth);

// Light push-button face, used by the radio segments and the single push button.
// `left`/`right` say which outer sides are rounded; a side that is not rounded ends in a
// divider line (right) or continues the neighbour (left).
void drawSegment(QPainter& p, QSizeF s, bool left, bool right, bool pressed);

// `draw` scaled by `factor` about `anchor`: the toolbar glyphs are drawn on a 32-point grid and
// shrunk to their place.
Draw shrunk(Draw draw, double factor, QPointF anchor);

}  // namespace resgen
