// In-place tone and edge operators. The Value32 operators expect values below 65536 and
// produce values below 65536.
#pragma once

#include "JTCore/JTImage.h"

// Lifts the middle tones of a Value32 image; 0 and 65535 stay fixed.
void JTImageOpGammaCenterBulgeValue32(JTImage* img);
// Local gradient strength of each Value32 pixel over its clamped 3 x 3 neighbourhood.
void JTImageOpGradientsValue32(JTImage* img);
// Keeps a Value32 pixel where at least minSmallerCount of its 8 neighbours are smaller.
void JTImageOpFilterBiggestNeighbours(JTImage* img, int minSmallerCount);
// Stretches a Value8 image so that its darkest pixel becomes 0 and its brightest 255.
void JTImageOpStretchValue8(JTImage* img);
