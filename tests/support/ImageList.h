// Images owned together and handed to the engine as one array (word images, say).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "JTCore/JTImage.h"

namespace vxtest {

class ImageList {
 public:
  ImageList() = default;
  // Takes over the one reference of each freshly made image.
  ImageList(std::initializer_list<JTImage*> images) {
    for (JTImage* img : images) add(img);
  }
  // A copy shares the images, holding a reference of its own on each.
  ImageList(const ImageList& other) {
    for (JTImage* img : other.images_) add(JTImageRetain(img));
  }
  ImageList(ImageList&& other) noexcept : images_(std::exchange(other.images_, {})) {}
  ImageList& operator=(ImageList other) noexcept {
    std::swap(images_, other.images_);
    return *this;
  }
  ~ImageList() { clear(); }

  // Takes over the reference of img.
  void add(JTImage* img) { images_.push_back(img); }
  void clear() {
    for (JTImage* img : images_) JTImageRelease(img);
    images_.clear();
  }

  JTImage* const* data() const { return images_.data(); }
  int32_t size() const { return static_cast<int32_t>(images_.size()); }
  JTImage* operator[](size_t i) const { return images_[i]; }
  auto begin() const { return images_.begin(); }
  auto end() const { return images_.end(); }

 private:
  std::vector<JTImage*> images_;
};

}  // namespace vxtest
