/*
 * Moves pixels between JTImage buffers and platform images by wrapping a buffer's own memory in a
 * bitmap context. Both directions rest on that context: one takes an image from it, the other
 * draws an image into it, and both return null when no context could be made.
 */
#include "Classes/JTImageIOS.h"

#include "JTCore/JTCheck.h"

namespace vx {

std::unique_ptr<vx::BitmapContext> CGBitmapContextCreateWithDataFromJTImage(JTImage* img) {
  vx::BitmapLayout layout;
  switch (img->type) {
    case JTImageTypeXRGB32:
      layout = vx::BitmapLayout::XRGB32;
      break;
    case JTImageTypeARGB32:
      layout = vx::BitmapLayout::ARGB32Premultiplied;
      break;
    case JTImageTypeValue8:
      layout = vx::BitmapLayout::Gray8;
      break;
    default:
      JTCheck(0);
  }
  return vx::BitmapContext::createWithData(img->d, img->w, img->h, img->bytesPerRow, layout);
}

vx::ImageRef CGImageCreateFromJTImage(JTImage* img) {
  auto ctx = CGBitmapContextCreateWithDataFromJTImage(img);
  return ctx ? ctx->makeImage() : nullptr;
}

vx::ImageRef imageWithJTImage(JTImage* img, float /*scale*/, vx::ImageOrientation /*orientation*/) {
  // Scale and orientation are deliberately not applied: callers hand in upright pixels.
  return CGImageCreateFromJTImage(img);
}

JTImage* createJTImageWithType(const vx::Image& image, uint32_t type) {
  const float s = image.scale();
  const vx::ImageOrientation tag = image.orientation();
  const bool turned = tag == vx::ImageOrientation::Left || tag == vx::ImageOrientation::Right;
  // A 100 x 50 image with scale 2 and tag Left gives 200 x 100, then exchanged to 100 x 200, the
  // size of the upright picture.
  int w = vx::clampToInt(s * image.pixelWidth());
  int h = vx::clampToInt(s * image.pixelHeight());
  if (turned) std::swap(w, h);
  if (w <= 0 || h <= 0) return nullptr;

  JTImage* out = JTImageCreate(w, h, type);
  auto ctx = CGBitmapContextCreateWithDataFromJTImage(out);
  if (!ctx) {
    // The buffer belongs to this function until it is returned, so it must be released here or it
    // would leak.
    JTImageRelease(out);
    return nullptr;
  }
  // Mirrored tags are drawn as up; the plain tags are turned exactly by quarter turns.
  vx::ImageRef upright = vx::isMirrored(tag)
                             ? image.withScaleAndOrientation(s, vx::ImageOrientation::Up)
                             : image.upright();
  ctx->drawImage(*upright, {0, 0, float(w), float(h)});
  return out;
}

}  // namespace vx
