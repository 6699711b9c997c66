#include "Platform/Graphics/ImageCodecs.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/QtBridge.h"

namespace vx {

namespace {

// --- Decoder warnings ------------------------------------------------------------------------
// Qt's JPEG decoder reports a stream that ends early only as a warning and returns a full-size
// picture with a grey bottom. The warnings of the decoding thread are collected here.

thread_local std::string* tCapturedWarnings = nullptr;
QtMessageHandler gPreviousHandler = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (tCapturedWarnings && type == QtWarningMsg) {
    *tCapturedWarnings += message.toStdString();
    *tCapturedWarnings += '\n';
    return;
  }
  if (gPreviousHandler)
    gPreviousHandler(type, context, message);
  else
    qt_message_output(type, context, message);
}

void installCaptureHandler() {
  static std::once_flag once;
  std::call_once(once, [] { gPreviousHandler = qInstallMessageHandler(captureHandler); });
}

class WarningCapture {
 public:
  WarningCapture() {
    installCaptureHandler();
    previous_ = tCapturedWarnings;
    tCapturedWarnings = &text_;
  }
  ~WarningCapture() { tCapturedWarnings = previous_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string* previous_ = nullptr;
};

// --- PNG structure ---------------------------------------------------------------------------

bool isPng(const std::uint8_t* d, std::size_t n) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return n >= 8 && std::equal(kSignature, kSignature + 8, d);
}

// Walks the chunks up to the end chunk; false when one claims more bytes than the file holds.
// The decoder allocates a chunk's declared length before reading it, so a file of a few bytes
// whose text chunk claims two gigabytes would otherwise take that much memory.
bool pngChunksFit(const std::uint8_t* d, std::size_t n) {
  std::size_t i = 8;  // after the signature
  while (i + 8 <= n) {
    const std::size_t length = (std::size_t(d[i]) << 24) | (std::size_t(d[i + 1]) << 16) |
                               (std::size_t(d[i + 2]) << 8) | d[i + 3];
    if (length > n - i - 8 || n - i - 8 - length < 4) return false;  // data and CRC
    if (std::equal(d + i + 4, d + i + 8, "IEND")) return true;
    i += 12 + length;
  }
  return true;
}

// --- JPEG structure --------------------------------------------------------------------------

bool isJpeg(const std::uint8_t* d, std::size_t n) {
  return n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff;
}

// Walks the marker segments and the compressed data after each start of scan; true when an
// end-of-image marker is reached. Inside compressed data 0xff is followed only by 0x00, fill
// bytes or restart markers, so the walk finds the real markers, and data appended after the
// picture (the video of a motion photo, a vendor trailer) is never looked at.
bool jpegHasEnd(const std::uint8_t* d, std::size_t n) {
  std::size_t i = 2;  // after the start-of-image marker
  while (i + 1 < n) {
    if (d[i] != 0xff) {  // stray bytes between segments; decoders skip them too
      ++i;
      continue;
    }
    const std::uint8_t marker = d[i + 1];
    if (marker == 0xff) {  // fill byte
      ++i;
      continue;
    }
    i += 2;
    if (marker == 0xd9) return true;
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
    if (i + 1 >= n) return false;
    const std::size_t length = (std::size_t(d[i]) << 8) | d[i + 1];
    if (length < 2 || i + length > n) return false;
    i += length;
    if (marker != 0xda) continue;
    // Compressed data up to the next marker that is not a restart marker.
    while (i + 1 < n) {
      if (d[i] == 0xff && d[i + 1] != 0x00 && d[i + 1] != 0xff &&
          !(d[i + 1] >= 0xd0 && d[i + 1] <= 0xd7))
        break;
      ++i;
    }
  }
  return false;
}

ImageOrientation orientationOf(QImageIOHandler::Transformations t) {
  switch (int(t)) {
    case QImageIOHandler::TransformationRotate180:
      return ImageOrientation::Down;
    case QImageIOHandler::TransformationRotate270:
      return ImageOrientation::Left;
    case QImageIOHandler::TransformationRotate90:
      return ImageOrientation::Right;
    case QImageIOHandler::TransformationMirror:
      return ImageOrientation::UpMirrored;
    case QImageIOHandler::TransformationFlip:
      return ImageOrientation::DownMirrored;
    case QImageIOHandler::TransformationFlipAndRotate90:
      return ImageOrientation::LeftMirrored;
    case QImageIOHandler::TransformationMirrorAndRotate90:
      return ImageOrientation::RightMirrored;
    default:
      return ImageOrientation::Up;
  }
}

// --- PNG EXIF ----------------------------------------------------------------------------------
// Qt's PNG reader does not report the orientation of an eXIf chunk, so it is read here: the
// chunk holds a TIFF structure whose first directory may carry tag 0x0112.

bool hasPngSignature(const std::uint8_t* d, std::size_t n) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return n >= 8 && std::equal(kSignature, kSignature + 8, d);
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}

// The EXIF orientation (1 to 8) of a TIFF structure, or 0 when it has none.
int tiffOrientation(const std::uint8_t* t, std::size_t n) {
  if (n < 8) return 0;
  const bool little = t[0] == 'I' && t[1] == 'I';
  if (!little && !(t[0] == 'M' && t[1] == 'M')) return 0;
  auto u16 = [&](std::size_t at) {
    return little ? std::uint32_t(t[at]) | (std::uint32_t(t[at + 1]) << 8)
                  : (std::uint32_t(t[at]) << 8) | t[at + 1];
  };
  auto u32 = [&](std::size_t at) {
    return little ? u16(at) | (u16(at + 2) << 16) : (u16(at) << 16) | u16(at + 2);
  };
  if (u16(2) != 42) return 0;
  const std::size_t ifd = u32(4);
  if (ifd + 2 > n) return 0;
  const std::size_t count = u16(ifd);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t e = ifd + 2 + 12 * i;
    if (e + 12 > n) return 0;
    if (u16(e) != 0x0112) continue;
    const std::uint32_t v = u16(e + 2) == 3 ? u16(e + 8) : 0;  // SHORT
    return v >= 1 && v <= 8 ? static_cast<int>(v) : 0;
  }
  return 0;
}

int pngExifOrientation(const std::uint8_t* d, std::size_t n) {
  std::size_t at = 8;
  while (at + 12 <= n) {
    const std::size_t length = bigEndian32(d + at);
    if (length > n - at - 12) return 0;
    const std::uint8_t* type = d + at + 4;
    if (std::equal(type, type + 4, "eXIf")) return tiffOrientation(d + at + 8, length);
    if (std::equal(type, type + 4, "IEND")) return 0;
    at += 12 + length;
  }
  return 0;
}

ImageOrientation orientationOfExif(int exif) {
  switch (exif) {
    case 2:
      return ImageOrientation::UpMirrored;
    case 3:
      return ImageOrientation::Down;
    case 4:
      return ImageOrientation::DownMirrored;
    case 5:
      return ImageOrientation::LeftMirrored;
    case 6:
      return ImageOrientation::Right;
    case 7:
      return ImageOrientation::RightMirrored;
    case 8:
      return ImageOrientation::Left;
    default:
      return ImageOrientation::Up;
  }
}

// Pictures with an embedded profile (Adobe RGB, Display P3, ...) are turned into sRGB, the space
// every later step assumes, so that wide-gamut photos keep their colours.
void convertToSrgb(QImage& img) {
  const QColorSpace space = img.colorSpace();
  if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) return;
  if (img.format() == QImage::Format_Grayscale8) return;  // gray profiles stay as they are
  img.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
}

std::string megapixels(std::int64_t pixels) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(pixels) / 1e6);
  return buf;
}

// Formats the rest of the platform works with; anything else is converted once here.
QImage normalised(QImage img) {
  switch (img.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_Grayscale8:
      return img;
    default:
      return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
  }
}

QByteArray encode(const Image& image, const char* format, int quality) {
  ImageRef upright = image.upright();
  QImage img = qt::bitmap(*upright);
  if (std::string_view(format) == "jpeg" && img.hasAlphaChannel())
    img = img.convertToFormat(QImage::Format_RGB32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (!writer.write(img)) return {};
  return bytes;
}

Bytes toBytes(const QByteArray& a) { return Bytes(a.begin(), a.end()); }

}  // namespace

std::int64_t maxPhotoPixels() {
  std::int64_t v = UserDefaults::standard().integerForKey(kMaxPhotoPixelsDefaultsKey);
  return v > 0 ? v : kDefaultMaxPhotoPixels;
}

ImageLoadResult loadImageData(const void* data, std::size_t size, const ImageLoadOptions& options) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (!data || size == 0) return {nullptr, "The file is empty."};
  if (size > static_cast<std::size_t>(INT_MAX)) return {nullptr, "The file is too large."};
  const std::int64_t limit = options.maxPixels > 0 ? options.maxPixels : maxPhotoPixels();

  QByteArray array = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&array);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  if (!reader.canRead()) return {nullptr, "The file is not a picture that can be opened."};

  const QSize sz = reader.size();
  if (sz.isValid()) {
    const std::int64_t pixels = std::int64_t(sz.width()) * sz.height();
    if (sz.width() <= 0 || sz.height() <= 0) return {nullptr, "The picture has no pixels."};
    if (pixels > limit)
      return {nullptr, "The picture is too large to open: " + std::to_string(sz.width()) + " x " +
                           std::to_string(sz.height()) + " pixels (" + megapixels(pixels) +
                           " megapixels; at most " + megapixels(limit) + " megapixels)."};
  }
  // Room for the limit in 32-bit pixels, replacing Qt's default cap that refuses large photos.
  const std::int64_t mb = std::min<std::int64_t>(INT_MAX, limit * 4 / (1024 * 1024) + 2);
  reader.setAllocationLimit(static_cast<int>(mb));

  const bool jpeg = isJpeg(bytes, size);
  if (jpeg && !jpegHasEnd(bytes, size))
    return {nullptr, "The photo is damaged: the file ends before the picture does."};
  if (isPng(bytes, size) && !pngChunksFit(bytes, size))
    return {nullptr, "The picture is damaged: the file ends before the picture does."};

  ImageOrientation orientation = orientationOf(reader.transformation());
  if (orientation == ImageOrientation::Up && hasPngSignature(bytes, size))
    orientation = orientationOfExif(pngExifOrientation(bytes, size));
  QImage img;
  std::string warnings;
  {
    WarningCapture capture;
    if (!reader.read(&img)) img = QImage();
    warnings = capture.text();
  }
  if (img.isNull()) {
    std::string why = reader.errorString().toStdString();
    return {nullptr, "The picture could not be read" + (why.empty() ? "" : " (" + why + ")") + "."};
  }
  if (warnings.find("Premature end") != std::string::npos)
    return {nullptr, "The photo is damaged: the file ends before the picture does."};
  if (std::int64_t(img.width()) * img.height() > limit)
    return {nullptr,
            "The picture is too large to open (at most " + megapixels(limit) + " megapixels)."};
  img = normalised(std::move(img));
  convertToSrgb(img);
  return {qt::makeImage(std::move(img), options.scale, orientation), {}};
}

ImageLoadResult loadImageFile(const std::string& path, const ImageLoadOptions& options) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {nullptr, "The file " + path + " does not exist."};
  if (!S_ISREG(st.st_mode)) return {nullptr, path + " is not a file."};
  // Even an uncompressed picture at the pixel limit fits in this; a bigger file is not a photo
  // we can open, and reading it would only fill memory.
  const std::int64_t limit = options.maxPixels > 0 ? options.maxPixels : maxPhotoPixels();
  const std::int64_t maxBytes = std::min<std::int64_t>(INT_MAX, limit * 8 + (16 << 20));
  if (st.st_size > maxBytes) return {nullptr, "The file " + path + " is too large to open."};
  std::string error;
  std::optional<Bytes> bytes = readFile(path, &error);
  if (!bytes) return {nullptr, error + "."};
  return loadImageData(bytes->data(), bytes->size(), options);
}

Bytes encodeJPEG(const Image& image, float quality) {
  const float q = std::isfinite(quality) ? std::clamp(quality, 0.0f, 1.0f) : 0.75f;
  return toBytes(encode(image, "jpeg", static_cast<int>(std::lround(q * 100))));
}

Bytes encodePNG(const Image& image) { return toBytes(encode(image, "png", -1)); }

bool writeJPEGFile(const Image& image, float quality, const std::string& path, std::string* error) {
  Bytes bytes = encodeJPEG(image, quality);
  if (bytes.empty()) {
    if (error) *error = "The picture could not be encoded as JPEG";
    return false;
  }
  return writeFileAtomically(path, bytes, error);
}

bool writePNGFile(const Image& image, const std::string& path, std::string* error) {
  Bytes bytes = encodePNG(image);
  if (bytes.empty()) {
    if (error) *error = "The picture could not be encoded as PNG";
    return false;
  }
  return writeFileAtomically(path, bytes, error);
}

}  // namespace vx
