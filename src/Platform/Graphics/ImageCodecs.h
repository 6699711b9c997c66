// Reading and writing JPEG and PNG pictures.
//
// Loading checks the picture's size before decoding it: a picture with more pixels than the
// limit (the user setting "VerbaluxMaxPhotoPixels", 100 megapixels when unset) is refused
// without allocating its pixels. A damaged file (unreadable, not a picture, a JPEG cut short)
// is refused with a message; no half-decoded picture is returned. The EXIF orientation of a
// JPEG (and of a PNG's eXIf chunk) becomes the image's orientation tag; the pixels are not
// turned. A picture with an embedded colour profile is converted to sRGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Foundation/Files.h"
#include "Platform/Graphics/Image.h"

namespace vx {

inline constexpr const char* kMaxPhotoPixelsDefaultsKey = "VerbaluxMaxPhotoPixels";
inline constexpr std::int64_t kDefaultMaxPhotoPixels = 100'000'000;

struct ImageLoadResult {
  ImageRef image;     // null on failure
  std::string error;  // a sentence for the user, empty on success
  explicit operator bool() const { return image != nullptr; }
};

struct ImageLoadOptions {
  // 0 takes the user setting (or the default).
  std::int64_t maxPixels = 0;
  float scale = 1;
};

// The pixel limit in force: the user setting when positive, else kDefaultMaxPhotoPixels.
std::int64_t maxPhotoPixels();

ImageLoadResult loadImageFile(const std::string& path, const ImageLoadOptions& options = {});
ImageLoadResult loadImageData(const void* data, std::size_t size,
                              const ImageLoadOptions& options = {});
inline ImageLoadResult loadImageData(const Bytes& bytes, const ImageLoadOptions& options = {}) {
  return loadImageData(bytes.data(), bytes.size(), options);
}

// JPEG of the image as displayed (orientation applied, so any reader shows it upright), quality
// 0 (smallest) to 1 (best). Empty on failure.
Bytes encodeJPEG(const Image& image, float quality);
// PNG of the image as displayed. Empty on failure.
Bytes encodePNG(const Image& image);
// Encodes and writes atomically; on failure the old file stays and error says why.
[[nodiscard]] bool writeJPEGFile(const Image& image, float quality, const std::string& path,
                                 std::string* error = nullptr);
[[nodiscard]] bool writePNGFile(const Image& image, const std::string& path,
                                std::string* error = nullptr);

}  // namespace vx
