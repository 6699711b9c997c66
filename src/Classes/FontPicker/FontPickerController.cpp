/*
 * Answers lookups from font id to name and runs a table screen on which the user ticks fonts.
 * selectedFonts_ is the state behind the ticks: cells are drawn from it, taps change it, and
 * limitSelection brings it within one to the maximum when it is set from outside or read. The
 * table does not exist until loadView has run, so code that can run earlier checks table_ first.
 * Row numbers are positions in availableFontIds, not font ids.
 */
#include "Classes/FontPicker/FontPickerController.h"

#include <algorithm>
#include <array>

#include "JtGui/JtGui.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Screen.h"

namespace vx {
namespace {

// Ties an id to the name shown in the picker and the name the font is loaded by.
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

// Searches by id, so the lookup does not depend on the order of the table. The result points into
// the constant table and must not be freed; it is null for an id that is not listed.
const CatalogueEntry* findEntry(int fontId) {
  for (const CatalogueEntry& entry : kCatalogue) {
    if (entry.fontId == fontId) return &entry;
  }
  return nullptr;
}

constexpr const char* kCellIdentifier = "FontCell";
const Color kCellColor = Color::rgb(0.988f, 0.945f, 0.894f, 1);

}  // namespace

const std::vector<int>& FontPickerController::availableFontIds() {
  // Built once and then shared. The first id, 1, is also the one limitSelection puts into an empty
  // selection.
  static const std::vector<int> fontIds = [] {
    std::vector<int> ids;
    ids.reserve(kCatalogue.size());
    for (const CatalogueEntry& entry : kCatalogue) ids.push_back(entry.fontId);
    return ids;
  }();
  return fontIds;
}

std::string FontPickerController::fontIdToSystemFontName(int fontId) {
  const CatalogueEntry* entry = findEntry(fontId);
  return entry ? entry->systemFontName : kUnknownSystemFontName;
}

std::string FontPickerController::fontIdToUserFontName(int fontId) {
  const CatalogueEntry* entry = findEntry(fontId);
  return entry ? entry->userFontName : kUnknownUserFontName;
}

FontPickerController::FontPickerController() = default;

// The table is shared with the view side and may outlive this object, while it refers back to it
// as data source and delegate. Clearing both keeps it from calling a destroyed controller. table_
// is null if the screen was never loaded.
FontPickerController::~FontPickerController() {
  if (table_) {
    table_->setDataSource(nullptr);
    table_->setDelegate(nullptr);
  }
}

void FontPickerController::loadView() {
  table_ = std::make_shared<TableView>(Screen::bounds(), TableViewStyle::Grouped);
  table_->setBackgroundPatternImage(imageNamed("bg"));
  table_->setSeparatorColor(Color::white(0.45f, 1));
  table_->setDataSource(this);
  table_->setDelegate(this);
  // The table itself is the controller's view; there is no container around it.
  setView(table_);
}

void FontPickerController::viewDidLoad() { navigationItem().setBackButtonTitle("Back"); }

void FontPickerController::setSelectedFonts(std::vector<int> fontIds) {
  selectedFonts_ = std::move(fontIds);
  // The screen shows the selection a render would use, from the start.
  limitSelection();
  // Before the screen is loaded there is nothing to refresh: the cells read the selection when
  // they are built.
  if (table_) table_->reloadData();
}

// Not const, because reading may have to repair the selection: on a new controller the list is
// still empty and becomes {1} here.
std::vector<int> FontPickerController::selectedFonts() {
  limitSelection();
  return selectedFonts_;
}

void FontPickerController::limitSelection() {
  if (selectedFonts_.empty()) selectedFonts_.push_back(availableFontIds().front());
  // A longer list can only come from outside (a damaged preset); a render pairs at most five.
  if (selectedFonts_.size() > kMaxSelectedFonts) selectedFonts_.resize(kMaxSelectedFonts);
}

bool FontPickerController::isFontIdSelected(int fontId) const {
  return std::find(selectedFonts_.begin(), selectedFonts_.end(), fontId) != selectedFonts_.end();
}

void FontPickerController::setApperanceForCell(TableViewCell* cell, bool selected) {
  cell->setAccessoryType(selected ? TableViewCellAccessory::Checkmark
                                  : TableViewCellAccessory::None);
}

int FontPickerController::numberOfSectionsInTableView(TableView* /*tableView*/) { return 1; }

int FontPickerController::numberOfRowsInSection(TableView* /*tableView*/, int section) {
  return section == 0 ? static_cast<int>(availableFontIds().size()) : 0;
}

std::shared_ptr<TableViewCell> FontPickerController::cellForRowAtIndexPath(TableView* tableView,
                                                                           IndexPath indexPath) {
  // A reused cell still carries the text, font and tick of the row it served before, so all of
  // them are set again below, including the "no tick" case.
  auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kCellIdentifier);
  cell->setSelectionStyle(TableViewCellSelectionStyle::Gray);
  // The row count comes from the same list, which keeps this index in range. Row 20, for example,
  // is id 21: it reads "Damaged Goods" and is drawn in "Damaged".
  const int fontId = availableFontIds()[static_cast<std::size_t>(indexPath.row)];
  cell->textLabel()->setText(fontIdToUserFontName(fontId));
  cell->textLabel()->setFont(Font::fontWithName(fontIdToSystemFontName(fontId), 14));
  setApperanceForCell(cell.get(), isFontIdSelected(fontId));
  return cell;
}

float FontPickerController::heightForHeaderInSection(TableView* /*tableView*/, int /*section*/) {
  // Must match the height of the view made in viewForHeaderInSection.
  return 32;
}

std::shared_ptr<View> FontPickerController::viewForHeaderInSection(TableView* /*tableView*/,
                                                                   int /*section*/) {
  auto header = std::make_shared<View>(Rect{0, 0, Screen::bounds().w, 32});
  // The fourth argument is one device pixel expressed in points, negated: -0.5 on a screen of
  // scale 2.
  auto label = JtGui::labelWithText("Select fonts to use", Font::boldSystemFontOfSize(14),
                                    Color::white(1, 0.95f), -1 / JtGui::mainScreenScale(),
                                    Color::white(0, 0.8f));
  // Only the position is set; the label keeps the size labelWithText gave it.
  label->setFrame({18, 10, label->frame().w, label->frame().h});
  header->addSubview(label);
  return header;
}

void FontPickerController::willDisplayCell(TableView* /*tableView*/, TableViewCell* cell,
                                           IndexPath /*indexPath*/) {
  cell->setBackgroundColor(kCellColor);
}

// Changes the selection first and then redraws the tick from it. There may be no cell for the row;
// the selection changes all the same, and cellForRowAtIndexPath shows it when the row is next
// built.
void FontPickerController::didSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) {
  const int fontId = availableFontIds()[static_cast<std::size_t>(indexPath.row)];
  TableViewCell* cell = tableView->cellForRowAtIndexPath(indexPath);
  if (isFontIdSelected(fontId)) {
    // The last font cannot be unticked.
    if (selectedFonts_.size() > 1) std::erase(selectedFonts_, fontId);
  } else if (selectedFonts_.size() >= kMaxSelectedFonts) {
    // The limit is reached: the selection stays as it was, and the early return skips the shared
    // redraw below.
    if (cell) setApperanceForCell(cell, false);
    auto alert = std::make_shared<AlertView>("", kTooManyFontsMessage, nullptr, "Ok");
    alert->show();
    tableView->deselectRowAtIndexPath(indexPath, false);
    return;
  } else {
    // New fonts go to the end, so the selection is in the order of ticking, not of the catalogue:
    // {1}, then 9, then 2 gives {1, 9, 2}.
    selectedFonts_.push_back(fontId);
  }
  // Asks the selection again instead of assuming a toggle: with {7} selected, a tap on 7 leaves
  // the tick in place.
  if (cell) setApperanceForCell(cell, isFontIdSelected(fontId));
  tableView->deselectRowAtIndexPath(indexPath, false);
}

}  // namespace vx
