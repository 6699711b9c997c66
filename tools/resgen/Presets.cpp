// Preset images: the built-in presets' thumbnails and the empty custom slot.
#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include "Drawing.h"
#include "Resource.h"
#include "Thumbnails.h"

namespace resgen {

void addPresets(ResourceList& list) {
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
    list.add(QString::asprintf("preset_0%d", i), 58, 46,
             [st, i](QPainter& p, QSizeF s) { drawThumbnail(p, s, st, 1234u + 77u * i); });
  }
  // Custom preset slot: a light card with a dashed rim, waiting to be edited.
  list.add("custom", 58, 46, [](QPainter& p, QSizeF s) {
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
}

}  // namespace resgen
