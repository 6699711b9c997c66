// Word stamp images for any pixel budget, and the checks that keep a word the engine cannot use
// away from it: a word must consist of characters some installed font can draw, hold no control
// character, and draw enough ink for the engine's smallest stamp. The render pipeline leaves
// such words out; the word-set editor refuses them with wordInkMessage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "JTCore/JTImage.h"

namespace vx {

// The stamp image of a word for a pixel budget: the box maxW = (int)((int)sqrtf(budget) * 0.5)
// by maxH = (int)(maxW * 0.5), the application's first-render canvas, text origin and font size.
// Owned by the caller.
JTImage* createWordImageForBudget(const std::string& word, const std::string& fontName,
                                  int32_t budget);

// True when the engine takes the image: Value8, with ink whose bounding box plus the border the
// engine keeps around it is at least JTSTAMPS_MIN_CROPPED_STAMP_SIDE on both sides.
bool isUsableStampImage(const JTImage* img);

enum class WordInkProblem {
  none,
  controlCharacter,  // a control character (the word editor refuses these like whitespace)
  missingCharacter,  // no installed font has a glyph for the character
  noInk,             // the word draws nothing, or too little for the engine's smallest stamp
};

struct WordInkCheck {
  WordInkProblem problem = WordInkProblem::none;
  char32_t character = 0;  // the offending character, for the first two problems
  explicit operator bool() const { return problem == WordInkProblem::none; }
};

// True when the word holds a control character (C0, DEL or C1), refused like whitespace.
bool containsControlCharacter(const std::string& word);
// The characters alone (no drawing): control characters and characters no font can draw.
WordInkCheck checkWordCharacters(const std::string& word, const std::string& fontName);
// The characters, then the stamp image the word makes at the budget (the device's when 0).
WordInkCheck checkWordInk(const std::string& word, const std::string& fontName, int32_t budget = 0);
// For the word-set editor: true when the word draws usable ink in every one of the fonts
// (platform font names) at the device's budget; problem (optional) receives the first failure.
bool wordDrawsInk(const std::string& word, const std::vector<std::string>& fontNames,
                  WordInkCheck* problem = nullptr);

// One sentence for the user: "The word "…" cannot be drawn: …." Invisible characters are
// written as <U+XXXX> so that the word can be recognised.
std::string wordInkMessage(const std::string& word, const WordInkCheck& check);
// The reason alone, lower case without a full stop ("it draws too little ink to be stamped").
std::string wordInkReason(const WordInkCheck& check);
// The word with control, format and other invisible characters written as <U+XXXX>.
std::string printableWord(const std::string& word);

}  // namespace vx
