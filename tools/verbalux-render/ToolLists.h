// The three lists of verbalux-render, on standard output: presets, fonts, word sets.
#pragma once

namespace vx::render_tool {

void listPresets();
void listFonts();
void listWordSets();

}  // namespace vx::render_tool
