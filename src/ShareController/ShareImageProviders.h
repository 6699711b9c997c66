// The three image blocks of the share screen, made from the main screen's render pipeline.
//
// Each block sets isRendering while it runs and clears it when it returns, so the lifecycle
// handlers leave the stamper and the photo alone under it. The blocks run on a background
// thread while the main thread reads the flag, hence the atomic.
#pragma once

#include <atomic>

#include "ShareController/ShareController.h"

namespace vx {

class RenderPipeline;

struct ShareImageProviders {
  ImageBlock resultImageBlock;
  ImageBlock originalImageBlock;
  ImageBlock croppedOriginalImageBlock;
};

// The pipeline and the flag must outlive the blocks (the main screen owns both).
ShareImageProviders shareImageProviders(RenderPipeline& pipeline, std::atomic<bool>& isRendering);
void setShareImageProviders(ShareController& controller, ShareImageProviders providers);

}  // namespace vx
