// Icon masks: shapes in black, of which the application uses only the alpha and colours them.
#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include "Drawing.h"
#include "Resource.h"

namespace resgen {

namespace {

// The toolbar glyphs are drawn on a 32-point grid and shrunk to their place: header icons
// about the middle, footer icons toward the top so the label below them keeps clear.
Draw headerGlyph(Draw draw) { return shrunk(std::move(draw), 0.86, QPointF(16, 16)); }
Draw footerGlyph(Draw draw) { return shrunk(std::move(draw), 0.8, QPointF(16, 2)); }

}  // namespace

void addIcons(ResourceList& list) {
  // Header icons, 32 x 32, shrunk about the middle.
  list.add("icon_import_cam_g", 32, 32, headerGlyph([](QPainter& p, QSizeF) {
             QPainterPath body;
             body.addRoundedRect(QRectF(2, 9, 28, 19), 4, 4);
             body.addRoundedRect(QRectF(10, 5, 12, 6), 2, 2);
             QPainterPath lens;
             lens.addEllipse(QPointF(16, 18.5), 6.8, 6.8);
             QPainterPath inner;
             inner.addEllipse(QPointF(16, 18.5), 4.2, 4.2);
             QPainterPath flash;
             flash.addEllipse(QPointF(25.5, 13), 1.4, 1.4);
             p.fillPath(
                 body.united(QPainterPath()).subtracted(lens).subtracted(flash).united(inner),
                 Qt::black);
           }));
  ;
  list.add("icon_import_photo_g", 32, 32, headerGlyph([](QPainter& p, QSizeF) {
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
           }));
  ;
  list.add("icon_share_g", 32, 32, headerGlyph([](QPainter& p, QSizeF) {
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
           }));
  ;
  list.add("icon_info_g", 32, 32, headerGlyph([](QPainter& p, QSizeF) {
             QPainterPath ring;
             ring.addEllipse(QPointF(16, 16), 13, 13);
             QPainterPath inner;
             inner.addEllipse(QPointF(16, 16), 10.8, 10.8);
             QPainterPath glyph;
             glyph.addEllipse(QPointF(16, 9.8), 1.9, 1.9);
             glyph.addRoundedRect(QRectF(14.2, 13.3, 3.6, 10.5), 1.2, 1.2);
             p.fillPath(ring.subtracted(inner).united(glyph), Qt::black);
           }));
  ;

  // Footer icons, 32 x 32, shrunk toward the top so the label below them keeps clear.
  list.add("icon_crop_g", 32, 32, footerGlyph([](QPainter& p, QSizeF) {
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
           }));
  ;
  list.add("icon_text_g", 32, 32, footerGlyph([](QPainter& p, QSizeF) {
             // Words of a mosaic: rounded bars of three sizes.
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::black);
             p.drawRoundedRect(QRectF(2, 2, 28, 8), 2.5, 2.5);
             p.drawRoundedRect(QRectF(2, 12.5, 11, 5.5), 2, 2);
             p.drawRoundedRect(QRectF(15, 12.5, 15, 5.5), 2, 2);
             p.drawRoundedRect(QRectF(2, 20.5, 7, 4), 1.5, 1.5);
             p.drawRoundedRect(QRectF(11, 20.5, 10, 4), 1.5, 1.5);
             p.drawRoundedRect(QRectF(23, 20.5, 7, 4), 1.5, 1.5);
           }));
  ;
  list.add(
      "icon_style_g", 32, 32, footerGlyph([](QPainter& p, QSizeF) {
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
      }));
  ;
  list.add("icon_param_g", 32, 32, footerGlyph([](QPainter& p, QSizeF) {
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
           }));
  ;

  // Close button of the menus.
  list.add("icon_close_g", 20, 20, [](QPainter& p, QSizeF) {
    p.setPen(roundPen(Qt::black, 3));
    p.drawLine(QPointF(4, 4), QPointF(16, 16));
    p.drawLine(QPointF(16, 4), QPointF(4, 16));
  });

  // Crop modes: frames of each ratio with their label.
  list.add("icon_crop_free_g", 46, 40, [](QPainter& p, QSizeF) {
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
    list.add(ra.name, 46, 40, [label, w, h](QPainter& p, QSizeF s) {
      QRectF r((s.width() - w) / 2, (s.height() - h) / 2, w, h);
      p.setPen(QPen(Qt::black, 2.2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(r.adjusted(1.1, 1.1, -1.1, -1.1), 2.5, 2.5);
      drawStrokeLabel(p, label, r.center(), label.size() > 3 ? 1.15 : 1.3, 1.7);
    });
  }

  // Pencil shown over a selected custom preset: tap it again to edit.
  list.add("icon_tap_to_edit_g", 26, 26, [](QPainter& p, QSizeF) {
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
}

}  // namespace resgen
