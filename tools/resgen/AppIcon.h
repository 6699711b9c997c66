// The application icon: the evening scene of the preset thumbnails, drawn as a word mosaic on
// a dark rounded tile.
#pragma once

#include <QtGui/QPainter>

namespace resgen {

// The sizes of the freedesktop hicolor theme the icon is drawn at.
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Draws the icon into a square of `pixels` on a side. Each size is drawn for itself: the words
// keep a height that reads at that size, and from 48 pixels on they show their letters.
void drawAppIcon(QPainter& p, int pixels);

}  // namespace resgen
