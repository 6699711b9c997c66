// The application's own sources of the render pipeline's inputs.
#include <string>
#include <vector>

#include "Classes/FontPicker/FontPickerController.h"
#include "Classes/Main/RenderPipeline.h"
#include "Classes/VerbaluxAppDelegate.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Paths.h"
#include "WordController/WordSets.h"

namespace vx {

// Each slot is filled only while it is still empty, so a source set beforehand is kept and a
// second call changes nothing. `s` is dereferenced at once and must not be null.
void RenderPipeline::fillDefaultSources(Sources* s) {
  if (!s->pixelBudget) s->pixelBudget = [] { return VerbaluxAppDelegate::wordImageApproxNumPx(); };
  if (!s->createWordImage) {
    s->createWordImage = [](const std::string& word, const std::string& fontName) {
      return VerbaluxAppDelegate::createImageWithWord(word, fontName);
    };
  }
  if (!s->wordSet) s->wordSet = [] { return WordSets::wordSet(); };
  if (!s->resetWordSetToDefault)
    s->resetWordSetToDefault = [] { WordSets::resetWordSetToDefault(); };
  if (!s->systemFontName) s->systemFontName = FontPickerController::fontIdToSystemFontName;
  if (!s->clock) s->clock = timeIntervalSinceReferenceDate;
  // The path is worked out at each call of the source, not when the slot is filled, as is the
  // bundle lookup below.
  if (!s->originalImagePath) {
    s->originalImagePath = [] { return paths::join(paths::cachesDirectory(), "org.jpg"); };
  }
  if (!s->defaultImagePath) {
    s->defaultImagePath = [] { return Bundle::main().pathForResource("defimage.jpg"); };
  }
}

}  // namespace vx
