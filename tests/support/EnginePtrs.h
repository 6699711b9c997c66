// Owning pointers for the image core's and the engine's records, so that a failing ASSERT in a
// test releases what it made instead of reporting a leak on top of the real failure.
#pragma once

#include <memory>

#include "JTCore/JTBinImage.h"
#include "JTCore/JTImage.h"
#include "JTCore/JTIntImage.h"
#include "JTStamper/JTStamper.h"

namespace vxtest {

struct ImageReleaser {
  void operator()(JTImage* img) const { JTImageRelease(img); }
};
using ImagePtr = std::unique_ptr<JTImage, ImageReleaser>;

struct BinImageReleaser {
  void operator()(JTBinImage* img) const { JTBinImageRelease(img); }
};
using BinImagePtr = std::unique_ptr<JTBinImage, BinImageReleaser>;

struct IntImageReleaser {
  void operator()(JTIntImage* img) const { JTIntImageRelease(img); }
};
using IntImagePtr = std::unique_ptr<JTIntImage, IntImageReleaser>;

struct StamperFreer {
  void operator()(JTStamper* sr) const { JTStamperFree(sr); }
};
using StamperPtr = std::unique_ptr<JTStamper, StamperFreer>;

}  // namespace vxtest
