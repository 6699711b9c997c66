/*
 * Renders words as stamp images and decides whether a word can be stamped in given fonts, with a
 * readable reason when it cannot. A check runs from cheap to costly: control characters, then
 * characters the font cannot draw, then a real render whose ink is measured. Its result, a
 * WordInkCheck that tests true when there is no problem, is what the message functions turn into
 * text.
 */
#include "Classes/WordImages.h"

#include <cmath>
#include <cstdio>

#include "Classes/VerbaluxAppDelegate.h"
#include "JTStamper/JTStamper.h"
#include "Platform/Foundation/Utf8.h"
#include "Platform/Graphics/Font.h"

namespace vx {

namespace {

std::string codePointName(char32_t c) {
  // At least four hex digits, more when needed: 7 gives U+0007 and 0x1F600 gives U+1F600. Eight
  // digits, the prefix and the terminator still fit the buffer.
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Characters a terminal or an alert shows as nothing, or not at all as themselves.
bool isInvisible(char32_t c) {
  // Covers everything isControl does and more. The plain space 0x20 is left out, so printableWord
  // shows it as it is.
  return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x034F || c == 0x061C ||
         c == 0x115F || c == 0x1160 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x2800 ||
         c == 0x3000 || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
         (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::u32string codePoints(const std::string& word) {
  std::u32string out;
  // The loop has no step of its own: nextCodePoint must move i forward. Decoding ends at the first
  // position that yields nothing, and what came before is kept.
  for (std::size_t i = 0; i < word.size();) {
    const std::optional<uint32_t> cp = utf8::nextCodePoint(word, i);
    if (!cp) break;
    out.push_back(static_cast<char32_t>(*cp));
  }
  return out;
}

// The lead byte tells the length and each following byte carries 6 bits: 0xE9 becomes C3 A9, and
// 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

JTImage* createWordImageForBudget(const std::string& word, const std::string& fontName,
                                  int32_t budget) {
  // Both casts cut the fraction. A budget of 1920000 has the root 1385.6, so 1385 x 0.5 gives maxW
  // 692 and then maxH 346.
  const int maxW = static_cast<int>(static_cast<int>(std::sqrt(static_cast<float>(budget))) * 0.5);
  const int maxH = static_cast<int>(maxW * 0.5);
  using D = VerbaluxAppDelegate;
  return JTImageFileCreateWordImageWithMaxSize(
      maxW, maxH, word.c_str(), fontName.c_str(), D::kWordImageCanvasW, D::kWordImageCanvasH,
      D::kWordImageTextX, D::kWordImageTextY, D::kWordImageFontSize);
}

bool isUsableStampImage(const JTImage* img) {
  if (!img || img->type != JTImageTypeValue8) return false;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  JTImageGetMargins(img, 0, &left, &top, &right, &bottom);
  // Without ink every column is margin; the engine would take the whole image as ink.
  if (left >= img->w) return false;
  // The crop border counts towards the size on both sides. An image 100 wide with margins of 2 is
  // compared as 96 plus this border.
  const int32_t border = 2 * JTSTAMPS_CROP_BORDER;
  return img->w - left - right + border >= JTSTAMPS_MIN_CROPPED_STAMP_SIDE &&
         img->h - top - bottom + border >= JTSTAMPS_MIN_CROPPED_STAMP_SIDE;
}

bool containsControlCharacter(const std::string& word) {
  for (char32_t c : codePoints(word)) {
    if (isControl(c)) return true;
  }
  return false;
}

WordInkCheck checkWordCharacters(const std::string& word, const std::string& fontName) {
  // Control characters go first so that they are named as such and not as missing from the font.
  // It also means U+0000 cannot reach the font test below, where 0 stands for nothing missing.
  for (char32_t c : codePoints(word)) {
    if (isControl(c)) return {WordInkProblem::controlCharacter, c};
  }
  const Font font = Font::fontWithName(fontName, VerbaluxAppDelegate::kWordImageFontSize);
  if (char32_t c = font.firstUndrawableCharacter(word))
    return {WordInkProblem::missingCharacter, c};
  return {};
}

WordInkCheck checkWordInk(const std::string& word, const std::string& fontName, int32_t budget) {
  if (WordInkCheck chars = checkWordCharacters(word, fontName); !chars) return chars;
  // A budget of 0 or less selects the budget of the device this runs on.
  const int32_t b = budget > 0 ? budget : VerbaluxAppDelegate::wordImageApproxNumPx();
  JTImage* img = createWordImageForBudget(word, fontName, b);
  const bool usable = isUsableStampImage(img);
  JTImageRelease(img);
  if (!usable) return {WordInkProblem::noInk, 0};
  return {};
}

// Stops at the first font that fails and gives that font's problem. An empty font list counts as
// success, and problem may be null.
bool wordDrawsInk(const std::string& word, const std::vector<std::string>& fontNames,
                  WordInkCheck* problem) {
  for (const std::string& font : fontNames) {
    WordInkCheck check = checkWordInk(word, font);
    if (check) continue;
    if (problem) *problem = check;
    return false;
  }
  // Cleared on success so that a caller reusing the variable does not see an earlier failure.
  if (problem) *problem = {};
  return true;
}

// Makes hidden characters visible in messages: an a and a b with U+200B between them become
// a<U+200B>b.
std::string printableWord(const std::string& word) {
  std::string out;
  for (char32_t c : codePoints(word)) {
    if (isInvisible(c))
      out += "<" + codePointName(c) + ">";
    else
      appendUtf8(out, c);
  }
  return out;
}

std::string wordInkReason(const WordInkCheck& check) {
  switch (check.problem) {
    case WordInkProblem::controlCharacter:
      return "it contains the control character " + codePointName(check.character);
    case WordInkProblem::missingCharacter: {
      std::string shown;
      appendUtf8(shown, check.character);
      // The character itself is added in brackets only when it would show; otherwise the code
      // alone has to do.
      return "no installed font has the character " + codePointName(check.character) +
             (isInvisible(check.character) ? "" : " (" + shown + ")");
    }
    case WordInkProblem::noInk:
      return "it draws too little ink to be stamped";
    case WordInkProblem::none:
      break;
  }
  return {};
}

std::string wordInkMessage(const std::string& word, const WordInkCheck& check) {
  // A check without a problem gives an empty string, so the result can be tested with empty().
  if (check) return {};
  return "The word \"" + printableWord(word) + "\" cannot be drawn: " + wordInkReason(check) + ".";
}

}  // namespace vx
