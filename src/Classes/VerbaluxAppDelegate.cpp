#include "Classes/VerbaluxAppDelegate.h"

#include <algorithm>
#include <cmath>

#include "Classes/JTImageIOS.h"
#include "Classes/WordImages.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/TextDrawing.h"

namespace vx {
namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Sides of the budget; the budget is their product in single precision.
struct BudgetSides {
  float w, h;
};
constexpr BudgetSides kSmallBudget = {1600, 1200};
constexpr BudgetSides kMediumBudget = {2048, 1536};
constexpr BudgetSides kLargeBudget = {2592, 1936};

BudgetSides budgetSidesForMachine(const std::string& m) {
  if (m == "iPhone1,1" || m == "iPhone1,2") return kSmallBudget;
  if (m == "iPhone2,1") return kMediumBudget;
  if (m == "iPhone3,1") return kLargeBudget;
  if (m == "iPod1,1" || m == "iPod2,1" || m == "iPod3,1") return kSmallBudget;
  if (m == "iPod4,1") return kMediumBudget;
  if (m == "iPad1,1" || m == "i386") return kLargeBudget;
  if (startsWith(m, "iPhone") || startsWith(m, "iPad")) return kLargeBudget;
  if (startsWith(m, "iPod")) return kMediumBudget;
  return kSmallBudget;
}

}  // namespace

int VerbaluxAppDelegate::wordImageApproxNumPxForMachine(const std::string& machineIdentifier) {
  BudgetSides sides = budgetSidesForMachine(machineIdentifier);
  return static_cast<int>(sides.w * sides.h);
}

int VerbaluxAppDelegate::wordImageApproxNumPx() {
  return wordImageApproxNumPxForMachine(deviceMachineIdentifier());
}

JTImage* VerbaluxAppDelegate::createImageWithWord(const std::string& word,
                                                  const std::string& fontName) {
  return createWordImageForBudget(word, fontName, wordImageApproxNumPx());
}

}  // namespace vx

JTWordImageScaling JTWordImageScalingFromMargins(int maxW, int maxH, int w, int h, int x, int y,
                                                 double fontSize, int left, int top, int right,
                                                 int bottom, bool* ok) {
  const int margin = vx::VerbaluxAppDelegate::kWordImageMargin;
  int l = left - margin, r = right - margin, t = top - margin, b = bottom - margin;
  int cw = w - l - r;
  int ch = h - t - b;
  JTWordImageScaling out{};
  *ok = cw > 0 && ch > 0 && left < w;
  if (!*ok) return out;
  out.s = std::min(static_cast<double>(maxW) / cw, static_cast<double>(maxH) / ch);
  out.w = static_cast<int>(0.5 + out.s * cw);
  out.h = static_cast<int>(0.5 + out.s * ch);
  // The position is rounded like the canvas, (int)(0.5 + v). For a negative v (the text's
  // corner lies above and left of its ink) the cast truncates towards 0, which can put the text
  // one pixel right of or below the nearest pixel; the margins of about 2 x s absorb that.
  out.x = static_cast<int>(0.5 + out.s * (x - l));
  out.y = static_cast<int>(0.5 + out.s * (y - t));
  out.fontSize = out.s * fontSize;
  return out;
}

JTImage* JTImageFileCreateWordImage(const char* word, const char* fontName, double fontSize, int w,
                                    int h, int x, int y) {
  vx::Font font = vx::Font::fontWithName(fontName, static_cast<float>(fontSize));
  JTImage* img = JTImageCreate(w, h, JTImageTypeValue8);
  JTImageSetAllPixels(img, 0);
  // Our bitmap contexts already grow downwards from the top-left corner, which is where a
  // y-up context would have to be flipped to (translate by h, scale by -1) before drawing text.
  std::unique_ptr<vx::BitmapContext> ctx = vx::CGBitmapContextCreateWithDataFromJTImage(img);
  ctx->setFillColor(vx::Color::white());
  vx::drawTextAtPoint(*ctx, word, {static_cast<float>(x), static_cast<float>(y)}, font);
  ctx->flush();
  return img;
}

JTImage* JTImageFileCreateWordImageWithMaxSize(int maxW, int maxH, const char* word,
                                               const char* fontName, int w, int h, int x, int y,
                                               double fontSize) {
  JTImage* first = JTImageFileCreateWordImage(word, fontName, fontSize, w, h, x, y);
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  JTImageGetMargins(first, 0, &left, &top, &right, &bottom);
  JTImageRelease(first);

  bool ok = false;
  JTWordImageScaling sc = JTWordImageScalingFromMargins(maxW, maxH, w, h, x, y, fontSize, left, top,
                                                        right, bottom, &ok);
  if (!ok) {
    // No ink to measure (nothing of the word could be drawn): only the margins remain.
    const int side = 2 * vx::VerbaluxAppDelegate::kWordImageMargin;
    JTImage* blank = JTImageCreate(side, side, JTImageTypeValue8);
    JTImageSetAllPixels(blank, 0);
    return blank;
  }
  return JTImageFileCreateWordImage(word, fontName, sc.fontSize, sc.w, sc.h, sc.x, sc.y);
}
