// Feeds arbitrary bytes to the photo loader with a pixel limit taken from the input: it must
// either return a picture within the limit or refuse with a message, and a picture it returns
// must survive a PNG round trip at the same size.
#include <cstdint>
#include <cstdlib>

#include "Platform/Graphics/ImageCodecs.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the limit, from 1 kilopixel to 1 megapixel (a photo-sized limit would
  // only spend the fuzzer's memory on large pictures).
  vx::ImageLoadOptions options;
  options.maxPixels = std::int64_t{1024} << (data[0] % 11);
  const vx::ImageLoadResult result = vx::loadImageData(data + 1, size - 1, options);
  require(result.image ? result.error.empty() : !result.error.empty());
  if (!result.image) return 0;
  const vx::Image& image = *result.image;
  const std::int64_t pixels = std::int64_t{image.pixelWidth()} * image.pixelHeight();
  require(pixels > 0 && pixels <= options.maxPixels);

  const vx::Bytes png = vx::encodePNG(image);
  require(!png.empty());
  options.maxPixels = pixels;
  const vx::ImageLoadResult again = vx::loadImageData(png, options);
  require(again.image != nullptr);
  // The PNG holds the picture as displayed: a turned photo comes back with its sides exchanged.
  const int w = again.image->pixelWidth(), h = again.image->pixelHeight();
  require((w == image.pixelWidth() && h == image.pixelHeight()) ||
          (w == image.pixelHeight() && h == image.pixelWidth()));
  return 0;
}
