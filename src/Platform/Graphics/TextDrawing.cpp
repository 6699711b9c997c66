#include "Platform/Graphics/TextDrawing.h"

#include <QPainter>
#include <QString>

#include "Platform/Graphics/FontQtBridge.h"
#include "Platform/Graphics/QtBridge.h"

namespace vx {

Size drawTextAtPoint(BitmapContext& ctx, std::string_view text, Point point, const Font& font) {
  QPainter& painter = qt::painter(ctx);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(qt::qfont(font, qt::image(ctx)));
  painter.setPen(qt::toQColor(ctx.data().fill));
  // The point is the top of the line box; the toolkit places text by its baseline.
  painter.drawText(QPointF(point.x, point.y + font.ascender()),
                   QString::fromUtf8(text.data(), qsizetype(text.size())));
  painter.restore();
  return font.sizeWithText(text);
}

}  // namespace vx
