// Drawing text into a bitmap context.
//
// The context's coordinates grow downwards from its top-left corner, so text needs no flip:
// the point given is the top-left corner of the text's line box (its top, not the baseline),
// and the baseline lies ascender() below it. Text is drawn in the context's fill colour,
// anti-aliased, on one line.
#pragma once

#include <string_view>

#include "Platform/Foundation/Geometry.h"
#include "Platform/Graphics/BitmapContext.h"
#include "Platform/Graphics/Font.h"

namespace vx {

// Draws one line of UTF-8 text with its line box's top-left corner at `point` (in the
// context's current coordinates) and returns the text's size (Font::sizeWithText).
Size drawTextAtPoint(BitmapContext& ctx, std::string_view text, Point point, const Font& font);

}  // namespace vx
