// Placing rectangles on whole device pixels and fitting sizes into rectangles.
//
// Everything is in points. The functions without a scale argument use the main screen's
// scale (1 or 2); the overloads taking `scale` exist so the same rules can be applied, and
// tested, for either screen without changing the running one.
#pragma once

#include "Platform/Foundation/Geometry.h"

namespace vx {

// (x, y) rounded to whole device pixels: round(v * scale) / scale; the size is unchanged.
vx::Rect CGRectMovePixelAligned(float x, float y, float width, float height);
vx::Rect CGRectMovePixelAligned(float x, float y, float width, float height, float scale);

// A width x height rectangle centred on the middle of `rect`, moved by `offset`, then
// pixel-aligned as above.
vx::Rect CGRectMoveWHToCenterPixelAligned(vx::Rect rect, float width, float height,
                                          vx::Point offset);
vx::Rect CGRectMoveWHToCenterPixelAligned(vx::Rect rect, float width, float height,
                                          vx::Point offset, float scale);
vx::Rect CGRectMoveSizeToCenterPixelAligned(vx::Rect rect, vx::Size size, vx::Point offset);
vx::Rect CGRectMoveSizeToCenterPixelAligned(vx::Rect rect, vx::Size size, vx::Point offset,
                                            float scale);

// The largest size of the aspect ratio of `size` that fits inside `bounds`.
vx::Size CGSizeFitInside(vx::Size size, vx::Size bounds);

// The fitted size centred in `rect`; every component rounded to a whole point.
vx::Rect CGRectFitInsideCentered(vx::Size size, vx::Rect rect);

// CGRectMovePixelAligned with the scale read from the main screen.
vx::Rect CGRectPixelAlignOrigin(float x, float y, float width, float height);

}  // namespace vx
