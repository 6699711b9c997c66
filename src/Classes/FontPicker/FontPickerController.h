// The font catalogue: every font is known outside this class by its font id, 1 to 25 (one byte
// in presets). Each id has a user font name, shown in the picker, and a system font name, with
// which the word images are drawn. The class-level operations need no user interface, so the
// command-line renderer uses them as they are.
#pragma once

#include <string>
#include <vector>

namespace vx {

class FontPickerController {
 public:
  // The 25 ids in offering order (ascending). Built on first use and kept for the life of the
  // process: every call returns the same list.
  static const std::vector<int>& availableFontIds();
  // The name the font registry loads the font by; "Luckiest Guy" for an unknown id.
  static std::string fontIdToSystemFontName(int fontId);
  // The name shown to the user; "UNKNOWN" for an unknown id.
  static std::string fontIdToUserFontName(int fontId);
};

}  // namespace vx
