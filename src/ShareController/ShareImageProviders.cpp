/*
 * Wraps three calls on the render pipeline in blocks that raise a shared flag while they run, and
 * hands the blocks to the share controller; building them renders nothing.
 */
#include "ShareController/ShareImageProviders.h"

#include "Classes/Main/RenderPipeline.h"

namespace vx {

namespace {

// Runs one provider with the render marked as in flight.
ImageBlock inFlight(std::atomic<bool>& isRendering, std::function<ImageRef()> provider) {
  return [&isRendering, provider = std::move(provider)] {
    isRendering = true;
    ImageRef image = provider();
    isRendering = false;
    return image;
  };
}

}  // namespace

ShareImageProviders shareImageProviders(RenderPipeline& pipeline, std::atomic<bool>& isRendering) {
  RenderPipeline* p = &pipeline;
  // The values fill the struct in field order: result, original, cropped original. All three have
  // the same type, so a swapped pair would still compile.
  return {inFlight(isRendering, [p] { return p->resultImage(); }),
          inFlight(isRendering, [p] { return p->originalImageForSharing(); }),
          inFlight(isRendering, [p] { return p->croppedOriginalImage(); })};
}

void setShareImageProviders(ShareController& controller, ShareImageProviders providers) {
  controller.setResultImageBlock(std::move(providers.resultImageBlock));
  controller.setOriginalImageBlock(std::move(providers.originalImageBlock));
  controller.setCroppedOriginalImageBlock(std::move(providers.croppedOriginalImageBlock));
}

}  // namespace vx
