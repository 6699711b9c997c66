// The catalogue table behind FontPickerController's class-level operations.
#include <array>

#include "Classes/FontPicker/FontPickerController.h"

namespace vx {
namespace {

// One font: its id and its two names. The names point to string literals, so an entry owns nothing
// and stays valid for the whole run.
struct CatalogueEntry {
  int fontId;
  const char* userFontName;
  const char* systemFontName;
};

// Offering order. Only "Damaged Goods" is known to the renderer by another name.
constexpr std::array<CatalogueEntry, 25> kCatalogue = {{
    {1, "Utility", "Utility"},
    {2, "Coda", "Coda"},
    {3, "FORQUE", "FORQUE"},
    {4, "D3 Blockism", "D3 Blockism"},
    {5, "Pincoyablack", "Pincoyablack"},
    {6, "Impact Label", "Impact Label"},
    {7, "Luckiest Guy", "Luckiest Guy"},
    {8, "Pusab", "Pusab"},
    {9, "Wood Stamp", "Wood Stamp"},
    {10, "Komika Axis", "Komika Axis"},
    {11, "Shlop", "Shlop"},
    {12, "Ghoulish", "Ghoulish"},
    {13, "Zero & Zero Is", "Zero & Zero Is"},
    {14, "Boston Traffic", "Boston Traffic"},
    {15, "Quick End Jerk", "Quick End Jerk"},
    {16, "Veteran Typewriter", "Veteran Typewriter"},
    {17, "FontleroyBrown", "FontleroyBrown"},
    {18, "Anton", "Anton"},
    {19, "Bevan", "Bevan"},
    {20, "Corben", "Corben"},
    {21, "Damaged Goods", "Damaged"},
    {22, "DINk", "DINk"},
    {23, "Holtwood One SC", "Holtwood One SC"},
    {24, "Sigmar One", "Sigmar One"},
    {25, "Ultra", "Ultra"},
}};

// Unknown ids (presets read from strings keep whatever ids they carry) draw in Luckiest Guy.
constexpr const char* kUnknownUserFontName = "UNKNOWN";
constexpr const char* kUnknownSystemFontName = "Luckiest Guy";

// Compares ids instead of using the id as an index: ids start at 1, so id 1 sits at index 0. Ids
// such as 0 or 26 give null, which callers must turn into a fallback name.
const CatalogueEntry* findEntry(int fontId) {
  for (const CatalogueEntry& entry : kCatalogue) {
    if (entry.fontId == fontId) return &entry;
  }
  return nullptr;
}

}  // namespace

const std::vector<int>& FontPickerController::availableFontIds() {
  // The language runs this initialiser once, on the first call, even when several threads arrive
  // together. The returned reference therefore stays valid, and the ids keep the table's order.
  static const std::vector<int> fontIds = [] {
    std::vector<int> ids;
    ids.reserve(kCatalogue.size());
    for (const CatalogueEntry& entry : kCatalogue) ids.push_back(entry.fontId);
    return ids;
  }();
  return fontIds;
}

// Id 21 gives "Damaged" here but "Damaged Goods" from fontIdToUserFontName. Id 26 is not in the
// table and gives "Luckiest Guy", so the result is never empty.
std::string FontPickerController::fontIdToSystemFontName(int fontId) {
  const CatalogueEntry* entry = findEntry(fontId);
  return entry ? entry->systemFontName : kUnknownSystemFontName;
}

std::string FontPickerController::fontIdToUserFontName(int fontId) {
  const CatalogueEntry* entry = findEntry(fontId);
  return entry ? entry->userFontName : kUnknownUserFontName;
}

}  // namespace vx
