/*
 * Shows the stored word sets in a two-section table and edits them through one word editor that is
 * kept for the life of the screen. A tap either picks a set or calls openEditor, which hands the
 * words to the editor and notes the row in editingIndexPath_. When this screen appears again,
 * mergeEditedWords reads the editor's words and that row, writes the list back and clears both, so
 * each visit to the editor is merged once. Deleting a row goes through deleteSet, which has to
 * keep the list and the table's rows in step.
 */
#include "WordController/WordController.h"

#include "JtGui/JtGui.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "WordController/WordEditController.h"

namespace vx {
namespace {

constexpr int kAddSection = 0, kSetsSection = 1;
constexpr const char* kAddCellIdentifier = "AddWordSetCell";
constexpr const char* kSetCellIdentifier = "WordSetCell";

// A cell from the reuse queue may still carry its former row's content, so callers set the text
// and both accessory types each time.
std::shared_ptr<TableViewCell> reusableCell(TableView* tableView, const char* identifier) {
  std::shared_ptr<TableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier);
  if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
  cell->textLabel()->setFont(Font::boldSystemFontOfSize(16));
  return cell;
}

}  // namespace

WordController::WordController() : editController_(std::make_shared<WordEditController>()) {}

WordController::~WordController() {
  // The table is shared and may outlive this screen, so it must stop pointing here. There is no
  // table if the view was never loaded.
  if (table_) {
    table_->setDataSource(nullptr);
    table_->setDelegate(nullptr);
  }
}

TableView* WordController::tableView() {
  view();
  return table_.get();
}

std::string WordController::rowTextForWords(const WordSet& words) {
  std::string text;
  // The words "love" and "hope" give "love hope " with the space at the end kept.
  for (const std::string& w : words) text += w + " ";
  return text;
}

void WordController::setFontNames(std::vector<std::string> systemFontNames) {
  editController_->setFontNames(std::move(systemFontNames));
}

// ----- screen

void WordController::loadView() {
  table_ = std::make_shared<TableView>(Screen::bounds(), TableViewStyle::Grouped);
  table_->setBackgroundPatternImage(imageNamed("bg"));
  table_->setDataSource(this);
  table_->setDelegate(this);
  setView(table_);
}

void WordController::viewDidLoad() {
  // Without this, taps in editing mode would not reach didSelectRowAtIndexPath, which opens the
  // editor from them.
  table_->setAllowsSelectionDuringEditing(true);
  navigationItem().setLeftBarButtonItem(editButtonItem());
  navigationItem().setBackButtonTitle("Back");
}

// This also runs when the screen first appears; the editor then holds no words and the merge
// returns at once.
void WordController::viewWillAppear(bool) { mergeEditedWords(); }

void WordController::setEditing(bool editing, bool animated) {
  ViewController::setEditing(editing, animated);
  // Editing mode can be switched before the view is loaded, when there is no table to pass it on
  // to.
  if (!table_) return;
  table_->setEditing(editing, animated);
}

// Back from the editor: what was typed replaces the set that was open, or becomes a new first
// set. Words that break the rules are dropped; a set left without words is removed.
void WordController::mergeEditedWords() {
  // A reference into the editor: the words must be copied into kept before setWords below clears
  // them.
  const std::optional<WordSet>& edited = editController_->words();
  if (!edited) return;
  std::vector<WordSet> sets = __wordSets();
  // What is written holds to the editor's limits, also for a set stored longer elsewhere.
  WordSet kept;
  // The limit counts accepted words, so rejected ones take up no place and the surplus is cut from
  // the end.
  for (const std::string& w : *edited)
    if (isWordOk(w) && stringLength(w) <= kMaxWordLength && kept.size() < kMaxWordsInSet)
      kept.push_back(w);
  std::optional<int> row;
  // A row that no longer lies in the list counts as no row: the words then become a new first set,
  // and nothing is removed.
  if (editingIndexPath_ && editingIndexPath_->row >= 0 && editingIndexPath_->row < int(sets.size()))
    row = editingIndexPath_->row;
  // With the sets A, B, C and row 1 open, the new words D give A, D, C and no words give A, C.
  // With no row open, D gives D, A, B, C and no words leave the list as it was.
  if (!kept.empty()) {
    if (row)
      sets[std::size_t(*row)] = kept;
    else
      sets.insert(sets.begin(), kept);
  } else if (row) {
    sets.erase(sets.begin() + *row);
  }
  // Both are cleared so that the next appearance does not merge the same words again, which would
  // insert a new set twice.
  editController_->setWords(std::nullopt);
  editingIndexPath_.reset();
  // An emptied last set leaves an empty list, which reads back as the defaults.
  __setWordSets(sets);
  if (table_) table_->reloadData();
}

void WordController::openEditor(std::optional<IndexPath> path, std::optional<WordSet> words) {
  // Callers test isEditing() before they come here, since this ends the editing mode.
  setEditing(false, true);
  editingIndexPath_ = path;
  editController_->setWords(std::move(words));
  // The editor reloads its table on appearing only when it has no words, so a set handed to an
  // editor that was shown before has to be reloaded here, or the old rows would stay.
  if (editController_->isViewLoaded()) editController_->tableView()->reloadData();
  if (NavigationController* nav = navigationController())
    nav->pushViewController(editController_, true);
}

// ----- table data source

int WordController::numberOfSectionsInTableView(TableView*) { return 2; }

int WordController::numberOfRowsInSection(TableView*, int section) {
  return section == kAddSection ? 1 : int(loadedWordSets().size());
}

std::string WordController::titleForHeaderInSection(TableView*, int section) {
  return section == kSetsSection ? kSetsSectionTitle : "";
}

std::shared_ptr<TableViewCell> WordController::cellForRowAtIndexPath(TableView* tableView,
                                                                     IndexPath indexPath) {
  if (indexPath.section == kAddSection) {
    std::shared_ptr<TableViewCell> cell = reusableCell(tableView, kAddCellIdentifier);
    cell->textLabel()->setText(kAddRowText);
    cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    cell->setEditingAccessoryType(TableViewCellAccessory::None);
    return cell;
  }
  std::shared_ptr<TableViewCell> cell = reusableCell(tableView, kSetCellIdentifier);
  const std::vector<WordSet>& sets = loadedWordSets();
  // A row outside the list gives a blank cell instead of a read past the end.
  bool inList = indexPath.row >= 0 && indexPath.row < int(sets.size());
  cell->textLabel()->setText(inList ? rowTextForWords(sets[std::size_t(indexPath.row)]) : "");
  cell->setAccessoryType(TableViewCellAccessory::None);
  // The arrow shows in editing mode only, because a tap on a set opens the editor only then.
  cell->setEditingAccessoryType(TableViewCellAccessory::DisclosureIndicator);
  return cell;
}

bool WordController::canEditRowAtIndexPath(TableView*, IndexPath indexPath) {
  return indexPath.section == kSetsSection;
}

TableViewCellEditingStyle WordController::editingStyleForRowAtIndexPath(TableView*,
                                                                        IndexPath indexPath) {
  return indexPath.section == kSetsSection ? TableViewCellEditingStyle::Delete
                                           : TableViewCellEditingStyle::None;
}

void WordController::commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                                        IndexPath indexPath) {
  // The add row is no stored set; its index 0 would otherwise delete the first one.
  if (style != TableViewCellEditingStyle::Delete || indexPath.section != kSetsSection) return;
  deleteSet(tableView, indexPath);
}

void WordController::deleteSet(TableView* tableView, IndexPath indexPath) {
  // The row changes are grouped so that the table ends up matching the list. Deleting the only set
  // removes one row and, when the defaults number three, inserts three in the same update.
  tableView->beginUpdates();
  std::vector<WordSet> sets = __wordSets();
  if (indexPath.row >= 0 && indexPath.row < int(sets.size())) {
    sets.erase(sets.begin() + indexPath.row);
    tableView->deleteRowsAtIndexPaths({indexPath}, TableViewRowAnimation::Fade);
  }
  if (!sets.empty()) {
    __setWordSets(sets);
  } else {
    // Never an empty list on screen: the defaults come back (stored with the next change).
    UserDefaults& settings = UserDefaults::standard();
    settings.removeObjectForKey(kWordsArrayKey);
    settings.synchronize();
    __setWordSets(std::nullopt);
    // The rows are counted after the reset above, so they stand for the sets that came back and
    // not for the deleted one.
    std::vector<IndexPath> rows;
    for (int r = 0; r < int(loadedWordSets().size()); ++r) rows.push_back({kSetsSection, r});
    tableView->insertRowsAtIndexPaths(rows, TableViewRowAnimation::Fade);
  }
  tableView->endUpdates();
}

// ----- table delegate

std::shared_ptr<View> WordController::viewForHeaderInSection(TableView* tableView, int section) {
  if (section != kSetsSection) return nullptr;
  // One device pixel in points: 0.5 at a scale of 2.
  float px = 1 / Screen::scale();
  auto label = JtGui::labelWithText(kSetsHeaderText, Font::boldSystemFontOfSize(14),
                                    Color::white(1, 0.95f), -px, Color::white(0, 0.8f));
  // The label keeps the size it was made with and is only moved into place.
  Rect f = label->frame();
  label->setFrame({18, 10, f.w, f.h});
  auto header = std::make_shared<View>(Rect{0, 0, tableView->bounds().w, kHeaderHeight});
  header->setUserInteractionEnabled(false);
  header->addSubview(label);
  return header;
}

float WordController::heightForHeaderInSection(TableView*, int) { return kHeaderHeight; }

void WordController::didSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) {
  tableView->deselectRowAtIndexPath(indexPath, true);
  if (indexPath.section == kAddSection) return openEditor(std::nullopt, std::nullopt);
  const std::vector<WordSet>& sets = loadedWordSets();
  if (indexPath.row < 0 || indexPath.row >= int(sets.size())) return;
  // A copy, so that the words do not depend on the list's storage while the store and the delegate
  // run.
  const WordSet words = sets[std::size_t(indexPath.row)];
  if (isEditing()) return openEditor(indexPath, words);
  // Stored before the delegate is told, because didSelectWords promises that the set is already
  // the active one.
  setWordSet(words);
  if (delegate_) delegate_->didSelectWords(this, words);
}

}  // namespace vx
