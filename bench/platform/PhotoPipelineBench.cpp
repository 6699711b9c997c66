// A 12-megapixel camera photo from file bytes to the largest preview buffer: decode, turn
// upright, crop and scale to 1296 x 968, convert to an XRGB32 buffer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/JTImageIOS.h"
#include "Extensions/UIImage+JtExtensions.h"
#include "Platform/Graphics/ImageCodecs.h"

namespace {

// The camera's EXIF block holding only the orientation tag.
vx::Bytes withExifOrientation(vx::Bytes jpeg, int orientation) {
  // The length byte 34 counts everything after the two marker bytes, itself included. Adding or
  // removing bytes below means changing it too, or a reader looks for the next segment in the
  // wrong place.
  const vx::Bytes app1 = {0xff,
                          0xe1,
                          0x00,
                          34,
                          'E',
                          'x',
                          'i',
                          'f',
                          0,
                          0,
                          'I',
                          'I',
                          0x2a,
                          0x00,
                          0x08,
                          0x00,
                          0x00,
                          0,
                          1,
                          0,
                          0x12,
                          0x01,
                          0x03,
                          0x00,
                          0x01,
                          0,
                          0,
                          0,
                          vx::Bytes::value_type(orientation),
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0};
  // The block goes in behind the two-byte start marker, which has to stay first in a JPEG, so the
  // input needs at least those two bytes.
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

// 4000 x 3000 pixels at camera quality, stored landscape; tagged right it is a portrait photo.
const vx::Bytes& cameraJpeg(int exifOrientation) {
  static const vx::ImageRef big = [] {
    vx::ImageLoadResult kite = vx::loadImageFile(std::string(VX_PHOTOS_DIR) + "/kite.jpg");
    if (!kite) {
      std::fprintf(stderr, "cannot open the photo: %s\n", kite.error.c_str());
      std::exit(1);
    }
    // Width grows by 4000 / 2560 = 1.5625 and height by 3000 / 1600 = 1.875, so the picture is
    // stretched to 4:3, not cropped.
    return kite.image->resampledStored({0, 0, 2560, 1600}, 4000, 3000);
  }();
  // One slot per orientation value, indexed directly, so the argument must lie in 0 to 8. An empty
  // slot means not encoded yet; a filled one is not written again, so returned references stay
  // good.
  static vx::Bytes tagged[9];
  if (tagged[exifOrientation].empty())
    tagged[exifOrientation] = withExifOrientation(vx::encodeJPEG(*big, 0.92f), exifOrientation);
  return tagged[exifOrientation];
}

// The crop of the preview's proportions (1296 x 968) across the photo's display width.
vx::Rect previewCrop(const vx::Image& photo) {
  const vx::Size s = photo.size();
  // For the upright portrait, 3000 x 4000, h is 3000 * 968 / 1296, about 2240.7, and y about
  // 879.6, which centres the strip. A photo lower than 968/1296 of its width would get a negative
  // y.
  const float h = s.w * 968.0f / 1296.0f;
  return {0, (s.h - h) / 2, s.w, h};
}

void BM_CameraPhotoToPreview(benchmark::State& state) {
  // Fetched ahead of the loop, so making and encoding the test photo stays out of the measured
  // time.
  const vx::Bytes& jpeg = cameraJpeg(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    vx::ImageLoadResult photo = vx::loadImageData(jpeg);
    if (!photo) state.SkipWithError(photo.error.c_str());
    vx::ImageRef preview = imageWithSize(*photo.image, {1296, 968}, previewCrop(*photo.image));
    // The caller owns the buffer and releases it in each pass, so the time includes making and
    // releasing it.
    JTImage* buffer = createJTImageWithType(*preview, JTImageTypeXRGB32);
    benchmark::DoNotOptimize(buffer->d);
    JTImageRelease(buffer);
  }
  // One pass handles 4000 x 3000 = 12 million pixels, and kIsRate divides the total by the
  // measured time. The 12.0 has to follow the size made in cameraJpeg.
  state.counters["MP/s"] =
      benchmark::Counter(12.0 * state.iterations(), benchmark::Counter::kIsRate);
}
// Orientation 6 has the photo turned upright, 1 leaves it as stored. The crops differ in size as
// well, so the gap between the two times is not turning alone.
BENCHMARK(BM_CameraPhotoToPreview)->ArgName("exif")->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecodeCameraPhoto(benchmark::State& state) {
  const vx::Bytes& jpeg = cameraJpeg(6);
  for (auto _ : state) benchmark::DoNotOptimize(vx::loadImageData(jpeg).image);
  state.counters["MP/s"] =
      benchmark::Counter(12.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeCameraPhoto)->Unit(benchmark::kMillisecond);

void BM_CropScalePreview(benchmark::State& state) {
  const vx::ImageRef photo = vx::loadImageData(cameraJpeg(static_cast<int>(state.range(0)))).image;
  for (auto _ : state)
    benchmark::DoNotOptimize(imageWithSize(*photo, {1296, 968}, previewCrop(*photo)));
  // Counts the photo's 12 million source pixels, not the 1.25 million written.
  state.counters["MP/s"] =
      benchmark::Counter(12.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CropScalePreview)->ArgName("exif")->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PreviewToBuffer(benchmark::State& state) {
  const vx::ImageRef photo = vx::loadImageData(cameraJpeg(6)).image;
  const vx::ImageRef preview = imageWithSize(*photo, {1296, 968}, previewCrop(*photo));
  for (auto _ : state) {
    JTImage* buffer = createJTImageWithType(*preview, JTImageTypeXRGB32);
    benchmark::DoNotOptimize(buffer->d);
    JTImageRelease(buffer);
  }
}
BENCHMARK(BM_PreviewToBuffer)->Unit(benchmark::kMillisecond);

void BM_DecodePhoneMainCamera(benchmark::State& state) {
  // 8000 x 6000, the size of a 48-megapixel phone photo, above Qt's default allocation cap.
  static const vx::Bytes jpeg = [] {
    // Runs once, although the library may call the benchmark function several times while it
    // settles on an iteration count.
    vx::ImageRef kite = vx::loadImageFile(std::string(VX_PHOTOS_DIR) + "/kite.jpg").image;
    return vx::encodeJPEG(*kite->resampledStored({0, 0, 2560, 1600}, 8000, 6000), 0.9f);
  }();
  for (auto _ : state) {
    vx::ImageLoadResult photo = vx::loadImageData(jpeg);
    // A decoder that refuses this size is reported as an error with its message, not as a very
    // fast time.
    if (!photo) state.SkipWithError(photo.error.c_str());
    benchmark::DoNotOptimize(photo.image);
  }
  state.counters["MP/s"] =
      benchmark::Counter(48.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodePhoneMainCamera)->Unit(benchmark::kMillisecond);

void BM_EncodeSavedPicture(benchmark::State& state) {
  // The saved result: twice the preview's sides, JPEG at quality 0.9.
  const vx::ImageRef photo = vx::loadImageData(cameraJpeg(1)).image;
  // Still a reduction: the crop is 4000 pixels wide and the result 2592.
  const vx::ImageRef picture = imageWithSize(*photo, {2592, 1936}, previewCrop(*photo));
  for (auto _ : state) benchmark::DoNotOptimize(vx::encodeJPEG(*picture, 0.9f));
}
BENCHMARK(BM_EncodeSavedPicture)->Unit(benchmark::kMillisecond);

}  // namespace
