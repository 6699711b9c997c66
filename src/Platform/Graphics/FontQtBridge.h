// The Qt font behind a platform font, for other platform code (views, painters). Only code
// under Platform/ includes this header.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>

#include "Platform/Graphics/Font.h"

namespace vx::qt {

// The font sized so that one point of the platform font is one unit of the device's
// coordinates (one pixel of an untransformed painter), whatever the device's resolution.
QFont qfont(const Font& font, const QPaintDevice& device);
// The font sized for a device of 72 dots per inch (one point = one unit), for code that has
// no device at hand.
QFont qfont(const Font& font);
// Metrics in points.
QFontMetricsF fontMetrics(const Font& font);

}  // namespace vx::qt
