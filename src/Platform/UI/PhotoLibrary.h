// The photo library: the folder "Verbalux" in the user's pictures folder.
//
// Every save makes a new file with a readable local date-and-time name ("Verbalux 2026-12-18
// 17.40.12.jpg", " (2)", " (3)" ... on a clash). The bytes go to a temporary file beside it,
// are checked and synced, and only then get their final name, which never replaces an existing
// file: a full disk or a kill leaves no partial picture under a final name.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "Platform/Foundation/Files.h"
#include "Platform/Graphics/Image.h"

namespace vx {

struct PhotoLibrarySaveResult {
  std::string path;   // the new file, empty on failure
  std::string error;  // a sentence for the user, empty on success
  explicit operator bool() const { return !path.empty(); }
};

class PhotoLibrary {
 public:
  static constexpr float kJPEGQuality = 0.9f;

  // The library folder (not created by asking).
  static std::string folder();
  // "Verbalux 2026-12-18 17.40.12" for the local time of now.
  static std::string baseNameForTime(std::time_t now);
  // Stores bytes as a new file named for now with the extension (".jpg", ".eml").
  static PhotoLibrarySaveResult saveData(const Bytes& bytes, const std::string& extension,
                                         std::time_t now);
  static PhotoLibrarySaveResult saveData(const Bytes& bytes, const std::string& extension);

  using Completion = std::function<void(const ImageRef& image, const std::string& error)>;
  // Writes the image as a JPEG (quality 0.9) in the background and then calls completion on
  // the main thread with an empty error, or the reason it failed.
  static void writeImageToSavedPhotosAlbum(const ImageRef& image, Completion completion);
};

}  // namespace vx
