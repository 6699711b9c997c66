// Real photos and drawn word stamps for the engine's tests and benchmarks.
#pragma once

#include <string>

#include "JTCore/JTImage.h"
#include "support/CheckPattern.h"

namespace vxtest {

// Full path of a photo in the shared photo folder.
std::string photoPath(const char* name);

// Decodes a photo into a new XRGB32 image (top byte 0); null when it cannot be read.
JTImage* loadPhoto(const char* name);

// The w x h rectangle at the centre of img, as a new XRGB32 image.
JTImage* cutCentre(const JTImage* img, int w, int h);

// img resampled to w x h (bilinear), as a new XRGB32 image.
JTImage* scaled(const JTImage* img, int w, int h);

// A photo resampled to w x h; the photo is decoded once per process and name.
JTImage* photoScaledTo(const char* name, int w, int h);

// A word drawn in blocky capital letters (each letter built from rectangles) as a Value8 image:
// 0 background, 255 ink, a one-pixel ramp of 128 around the strokes, and `margin` empty pixels
// around the ink. `unit` is the stroke width in pixels; a letter is 3 x 5 units.
JTImage* drawWord(const char* word, int unit, int margin);

// A Value8 image whose ink is one solid block of inkW x inkH at (margin, margin).
JTImage* drawBlock(int inkW, int inkH, int margin);

}  // namespace vxtest
