// Conversions between platform images and JTImage buffers.
//
// Everything that leaves here towards the engine is upright: createJTImageWithType applies the
// image's scale and orientation tag. Bitmap contexts draw straight into a buffer's pixels:
//   XRGB32 -> device RGB, little-endian words, bytes B, G, R, X (X skipped)
//   ARGB32 -> device RGB, little-endian words, alpha first, premultiplied
//   Value8 -> device gray, one byte per pixel
#pragma once

#include <cstdint>
#include <memory>

#include "JTCore/JTImage.h"
#include "Platform/Graphics/BitmapContext.h"
#include "Platform/Graphics/Image.h"

namespace vx {

// A context whose pixels are img's memory; img must outlive it. Stops the program for a
// Value32 buffer or an unknown type.
std::unique_ptr<vx::BitmapContext> CGBitmapContextCreateWithDataFromJTImage(JTImage* img);

// A bitmap image (scale 1, tag Up) holding a copy of img's pixels.
vx::ImageRef CGImageCreateFromJTImage(JTImage* img);

// A platform image of img's pixels. The result always has scale 1 and tag Up; scale and
// orientation are accepted and not applied.
vx::ImageRef imageWithJTImage(JTImage* img, float scale, vx::ImageOrientation orientation);

// A new buffer of the given type showing image upright: (int)(scale * sw) x (int)(scale * sh),
// exchanged for Left and Right; mirrored tags are drawn unmirrored. The caller owns the result;
// null when no buffer could be made.
JTImage* createJTImageWithType(const vx::Image& image, uint32_t type);

}  // namespace vx
