// A picker delegate that records what it is told.
#pragma once

#include <vector>

#include "Platform/UI/ImagePickerController.h"

namespace vx::test {

struct PickRecorder : ImagePickerControllerDelegate {
  std::vector<PickedMediaInfo> picked;
  int cancelled = 0;
  void didFinishPickingMediaWithInfo(ImagePickerController*, const PickedMediaInfo& info) override {
    picked.push_back(info);
  }
  void imagePickerControllerDidCancel(ImagePickerController*) override { ++cancelled; }
};

}  // namespace vx::test
