#include "Platform/UI/PhotoLibrary.h"

#include <cstdio>

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/WorkQueue.h"
#include "Platform/Graphics/ImageCodecs.h"

namespace vx {

namespace {

// Enough for a burst of saves within one second; beyond it something is wrong.
constexpr int kMaxNameAttempts = 1000;

std::string candidateName(const std::string& base, int attempt, const std::string& extension) {
  if (attempt == 1) return base + extension;
  return base + " (" + std::to_string(attempt) + ")" + extension;
}

}  // namespace

std::string PhotoLibrary::folder() { return paths::join(paths::picturesDirectory(), "Verbalux"); }

std::string PhotoLibrary::baseNameForTime(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  std::strftime(buf, sizeof buf, "Verbalux %Y-%m-%d %H.%M.%S", &local);
  return buf;
}

PhotoLibrarySaveResult PhotoLibrary::saveData(const Bytes& bytes, const std::string& extension,
                                              std::time_t now) {
  const std::string dir = folder();
  if (!makeDirectories(dir)) return {{}, "The folder " + dir + " could not be created."};
  const std::string base = baseNameForTime(now);
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    const std::string path = paths::join(dir, candidateName(base, attempt, extension));
    std::string error;
    bool exists = false;
    if (writeNewFileAtomically(path, bytes.data(), bytes.size(), &error, &exists))
      return {path, {}};
    if (!exists) return {{}, error + "."};
  }
  return {{}, "There is no free file name left in " + dir + "."};
}

PhotoLibrarySaveResult PhotoLibrary::saveData(const Bytes& bytes, const std::string& extension) {
  return saveData(bytes, extension, std::time(nullptr));
}

void PhotoLibrary::writeImageToSavedPhotosAlbum(const ImageRef& image, Completion completion) {
  // Encoding a full-size picture and writing it take a moment: off the main thread, as a
  // photo library does it, with the answer back on the main thread.
  dispatchAsyncBackground([image, completion = std::move(completion)] {
    std::string error;
    if (!image) {
      error = "There is no picture to save.";
    } else {
      Bytes jpeg = encodeJPEG(*image, kJPEGQuality);
      error = jpeg.empty() ? "The picture could not be encoded." : saveData(jpeg, ".jpg").error;
    }
    dispatchAsyncMain([image, error, completion] {
      if (completion) completion(image, error);
    });
  });
}

}  // namespace vx
