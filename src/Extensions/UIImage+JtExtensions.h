// Geometric operations on platform images: cropping to an output size, fitting into a box and
// scaling down. Each returns a new image, or null when no picture could be made.
#pragma once

#include "Platform/Foundation/Geometry.h"
#include "Platform/Graphics/Image.h"

namespace vx {

// The part cropRect (display points of image) of image, turned upright and stretched to size
// (points). The result has image's scale and tag Up. The rectangle is made integral in pixels
// first; only its part inside the image is cut out, and that part fills the output. Mirrored
// images give an empty picture of the output size.
vx::ImageRef imageWithSize(const vx::Image& image, vx::Size size, vx::Rect cropRect);
// imageWithSize with the rectangle's own size.
vx::ImageRef imageWithCropRect(const vx::Image& image, vx::Rect rect);
// The whole image fitted into box, keeping its proportions (no rounding of the size).
vx::ImageRef imageWithBoundingSize(const vx::Image& image, vx::Size box);
// The stored bitmap scaled by amount (at most 1): lroundf(sw * amount) x lroundf(sh * amount)
// pixels, scale and tag carried over, pixels not turned. center is not used.
vx::ImageRef imageScaledWithAmount(const vx::Image& image, float amount, vx::Point center);
vx::ImageRef imageScaledWithAmount(const vx::Image& image, float amount);

}  // namespace vx
