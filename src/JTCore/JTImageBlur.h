// In-place recursive exponential blurs on a rectangle: forward and backward along every row,
// then along every column. The cost does not depend on the amount.
#pragma once

#include "JTCore/JTImage.h"

// amount <= 0 leaves the image untouched. Writes top byte 0.
void JTImageBlurXRGB32(JTImage* img, float amount, int rx, int ry, int rw, int rh);
// amount must be > 0; values stay within 0..65535.
void JTImageBlurValue32(JTImage* img, float amount, int rx, int ry, int rw, int rh);
