/*
 * Blurs a rectangle of a 32-bit image in place: each entry point checks its arguments, then passes
 * a fixed-point weight and its pixel type's kernel pair to one shared two-pass driver.
 */
#include "JTCore/JTImageBlur.h"

#include "JTCore/JTCheck.h"
#include "JTCore/JTImageKernelRun.h"

namespace {

// Share of each new pixel in the running value, on a 1/32768 scale.
int smoothingWeight(float amount) {
  const float a1 = amount + 1.0f;
  // Amount 1 gives 0.5 + 32768 / 2, cut to 16384: each new pixel counts half.
  int alpha = static_cast<int>(0.5 + 32768.0 / static_cast<double>(a1));
  // At weight 0 the running value would never leave the first pixel.
  if (alpha < 1) alpha = 1;
  if (alpha > 32768) alpha = 32768;
  return alpha;
}

using Pass = int (*)(uint32_t* first, int stride, int alpha, int rw, int rh);

// Rows then columns; the plain kernels finish the rows or columns the active ones left.
void blurPasses(JTImage* img, int alpha, int rx, int ry, int rw, int rh, Pass JTImageKernels::*rows,
                Pass JTImageKernels::*columns) {
  // In words: 32-bit rows have no padding.
  const int stride = img->w;
  uint32_t* first = JTImageRow32(img, ry) + rx;
  // Resuming at row from matters, since repeating a finished row would blur it twice.
  JTImageKernelRun(rows, rh, [&](Pass pass, int from) {
    return pass(first + static_cast<intptr_t>(from) * stride, stride, alpha, rw, rh - from);
  });
  JTImageKernelRun(columns, rw, [&](Pass pass, int from) {
    return pass(first + from, stride, alpha, rw - from, rh);
  });
}

}  // namespace

void JTImageBlurXRGB32(JTImage* img, float amount, int rx, int ry, int rw, int rh) {
  if (amount <= 0.0f) return;
  // Stops NaN, which passes the test above.
  JTCheck(amount > 0.0f);
  JTCheck(img);
  JTCheck(img->type == JTImageTypeXRGB32);
  JTCheckText(rx >= 0 && rx + rw <= img->w && ry >= 0 && ry + rh <= img->h,
              "rx >= 0 && rx+rw <= img->w && ry >= 0 && ry+rh <= img->h");
  if (rw <= 0 || rh <= 0) return;
  blurPasses(img, smoothingWeight(amount), rx, ry, rw, rh, &JTImageKernels::blurRowsXRGB32,
             &JTImageKernels::blurColumnsXRGB32);
}

void JTImageBlurValue32(JTImage* img, float amount, int rx, int ry, int rw, int rh) {
  // Unlike the XRGB32 version, zero fails here.
  JTCheck(amount > 0.0f);
  JTCheck(img);
  JTCheck(img->type == JTImageTypeValue32);
  JTCheckText(rx >= 0 && rx + rw <= img->w && ry >= 0 && ry + rh <= img->h,
              "rx >= 0 && rx+rw <= img->w && ry >= 0 && ry+rh <= img->h");
  // The plain kernels read a first pixel before looping, even for an empty rectangle.
  if (rw <= 0 || rh <= 0) return;
  blurPasses(img, smoothingWeight(amount), rx, ry, rw, rh, &JTImageKernels::blurRowsValue32,
             &JTImageKernels::blurColumnsValue32);
}
