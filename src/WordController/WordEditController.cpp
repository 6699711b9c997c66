/*
 * Edits one word set as a table with a text field and a random-word button in each row. words_
 * holds the set, and no value there means a new set that still needs its first empty row. Typed
 * text lives in the field until typing ends; textFieldDidEndEditing then checks it against the
 * fonts and stores it in words_. Row numbers travel in the tags of fields and buttons, and
 * editingIndexPath_ names the row being typed in, so both have to follow the list. Code that
 * reloads or leaves the table calls endTyping first, or the text in the open field would be lost.
 */
#include "WordController/WordEditController.h"

#include <algorithm>

#include "Classes/FontPicker/FontPickerController.h"
#include "Classes/WordImages.h"
#include "Platform/Foundation/Utf8.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Screen.h"
#include "WordController/WordSets.h"

namespace vx {
namespace {

// The byte offset of a position counted in UTF-16 units (a position inside a character's
// surrogate pair goes to the character's end).
std::size_t byteOffsetOfUnit(const std::string& text, std::size_t unit) {
  std::size_t units = 0, i = 0;
  // With "a", a character above U+FFFF and "b", unit 2 falls inside the pair: the steps reach 1
  // unit at byte 1, then 3 units at byte 5, and 5 is returned. A unit past the end gives the
  // text's size.
  while (i < text.size() && units < unit) {
    std::optional<uint32_t> cp = utf8::nextCodePoint(text, i);
    // A byte that does not decode is stepped over and counted as one unit, so the loop keeps
    // moving.
    if (!cp) ++i;
    units += cp && *cp >= 0x10000 ? 2 : 1;
  }
  return i;
}

// `text` with the UTF-16 range replaced, as the field would hold it after the change.
std::string replacedText(const std::string& text, TextRange range, const std::string& replacement) {
  // Fields count in UTF-16 units and the string in bytes. Replacing the second letter of "héllo"
  // with "a" is unit 1, length 1, but bytes 1 to 3, and gives "hallo".
  std::size_t from = byteOffsetOfUnit(text, range.location);
  std::size_t to = byteOffsetOfUnit(text, range.location + range.length);
  return text.substr(0, from) + replacement + text.substr(to);
}

}  // namespace

WordEditController::WordEditController() = default;

WordEditController::~WordEditController() {
  if (!table_) return;
  // The table's cells may outlive the editor: their fields stop calling it.
  for (TableViewCell* cell : table_->visibleCells())
    if (TextField* field = fieldOfCell(cell)) {
      // The delegate goes first; giving up the keyboard would otherwise call
      // textFieldDidEndEditing on an editor that is being destroyed.
      field->setDelegate(nullptr);
      field->resignFirstResponder();
    }
  table_->setDataSource(nullptr);
  table_->setDelegate(nullptr);
}

TableView* WordEditController::tableView() {
  view();
  return table_.get();
}

std::vector<std::string> WordEditController::checkedFonts() const {
  // With no names set, the check covers each font the picker offers.
  if (!fontNames_.empty()) return fontNames_;
  std::vector<std::string> fonts;
  for (int id : FontPickerController::availableFontIds())
    fonts.push_back(FontPickerController::fontIdToSystemFontName(id));
  return fonts;
}

// The message for a word the fonts cannot draw, or "" when they all can. Return and the end of
// typing ask about the same word one after the other, so the last answer is kept.
std::string WordEditController::inkProblem(const std::string& word) const {
  // The kept answer is keyed by the word alone, so it holds only for the fonts it was made with
  // and must not survive a change of them.
  if (lastInkCheck_ && lastInkCheck_->first == word) return lastInkCheck_->second;
  WordInkCheck problem;
  // The vx:: prefix reaches the free function; without it the member of the same name would be
  // found, which itself calls inkProblem.
  std::string message = vx::wordDrawsInk(word, checkedFonts(), &problem)
                            ? std::string()
                            : wordInkMessage(word, problem);
  lastInkCheck_ = {word, message};
  return message;
}

bool WordEditController::wordDrawsInk(const std::string& word) const {
  return inkProblem(word).empty();
}

// ----- screen

void WordEditController::loadView() {
  table_ = std::make_shared<TableView>(Screen::bounds(), TableViewStyle::Grouped);
  table_->setBackgroundPatternImage(imageNamed("bg"));
  table_->setDataSource(this);
  table_->setDelegate(this);
  setView(table_);
}

void WordEditController::viewDidLoad() {
  table_->setAllowsSelectionDuringEditing(true);
  navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(
      BarButtonSystemItem::Add, [this](BarButtonItem*) { addWord(); }));
  // Always in editing mode: every row shows its delete control.
  setEditing(true, false);
  table_->setEditing(true, false);
}

void WordEditController::viewWillAppear(bool) {
  // Words handed over by the list screen are left alone. Only a new set gets an empty first row
  // with the keyboard up.
  if (words_) return;
  words_ = std::vector<std::string>{""};
  table_->reloadData();
  focusRow(0);
}

// The list screen merges words_ when it appears, so text still in the field has to be stored by
// then.
void WordEditController::viewWillDisappear(bool) { endTyping(); }

// The field being typed in gives up the keyboard, which stores its text.
void WordEditController::endTyping() {
  if (!editingIndexPath_) return;
  // Giving up the keyboard leads to textFieldDidEndEditing, which reads editingIndexPath_; the
  // reset has to come after it. A row without a cell has no field, and then only the reset
  // happens.
  if (TextField* field = textFieldForIndexPath(*editingIndexPath_)) field->resignFirstResponder();
  editingIndexPath_.reset();
}

void WordEditController::focusRow(int row) {
  IndexPath path{0, row};
  // Scrolling and layout come first because a row out of sight may have no cell yet, and then
  // there would be no field to focus. The caller makes sure that the table exists.
  table_->scrollToRowAtIndexPath(path, TableViewScrollPosition::None, false);
  table_->layoutIfNeeded();
  if (TextField* field = textFieldForIndexPath(path)) field->becomeFirstResponder();
}

void WordEditController::showAlert(const std::string& message) {
  // Fast typing past a limit would stack one alert per key; one says it.
  if (!AlertView::visibleAlerts().empty()) return;
  auto alert = std::make_shared<AlertView>("", message, nullptr, "Ok");
  alert->show();
}

void WordEditController::addWord() {
  if (!words_) words_ = std::vector<std::string>();
  // Tested before typing ends, so at the limit the open field keeps the keyboard and its text.
  if (words_->size() >= WordSets::kMaxWordsInSet) return showAlert(WordSets::kTooManyWordsMessage);
  // The typed text must reach words_ before reloadData below fills the fields from it again.
  endTyping();
  // The count before the new word is the new word's row: three words take rows 0 to 2, and the
  // next is row 3.
  int next = table_ ? table_->numberOfRowsInSection(0) : int(words_->size());
  words_->push_back("");
  if (!table_) return;
  table_->reloadData();
  focusRow(next);
}

void WordEditController::onRandomWord(Control* sender) {
  if (!sender || !words_) return;
  int row = sender->tag();
  // The row comes from the button's tag, which cellForRowAtIndexPath sets and commitEditingStyle
  // renews after a deletion.
  if (row < 0 || row >= int(words_->size())) return;
  std::optional<std::string> word = randomWord();
  if (!word) return;
  (*words_)[std::size_t(row)] = *word;
  // The field gets the same text as words_. If it is being typed in, the end of typing finds
  // nothing changed and skips the ink check.
  if (TextField* field = textFieldForIndexPath({0, row})) field->setText(*word);
}

TextField* WordEditController::fieldOfCell(TableViewCell* cell) {
  if (!cell) return nullptr;
  // The field is found by its type, so a second TextField placed before it in the cell would be
  // taken instead.
  for (const auto& v : cell->contentView()->subviews())
    if (auto* field = dynamic_cast<TextField*>(v.get())) return field;
  return nullptr;
}

TextField* WordEditController::textFieldForIndexPath(IndexPath indexPath) {
  return table_ ? fieldOfCell(table_->cellForRowAtIndexPath(indexPath)) : nullptr;
}

// ----- table

int WordEditController::numberOfRowsInSection(TableView*, int) {
  return words_ ? int(words_->size()) : 0;
}

std::shared_ptr<TableViewCell> WordEditController::makeCell() {
  auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kCellIdentifier);
  cell->setSelectionStyle(TableViewCellSelectionStyle::None);
  auto field = std::make_shared<TextField>(Rect{12, 0, 240, table_->rowHeight()});
  field->setAutocorrectionType(TextAutocorrectionType::No);
  field->setAutocapitalizationType(TextAutocapitalizationType::None);
  field->setContentVerticalAlignment(ContentVerticalAlignment::Center);
  // All fields share this editor as delegate; the callbacks tell rows apart by the tag, which is
  // set when the cell is filled.
  field->setDelegate(this);
  cell->contentView()->addSubview(field);
  auto button = std::make_shared<Button>(Rect{0, 0, kRandomButtonWidth, kRandomButtonHeight});
  button->setImage(imageNamed("bt_random"));
  button->setAccessibilityLabel("Random word");
  button->addAction(ControlEvent::TouchUpInside,
                    [this](Control* sender, const Event*) { onRandomWord(sender); });
  cell->setAccessoryView(button);
  // The table stays in editing mode, so the button is needed in this slot too. Both slots hold the
  // same button, and tagging one tags the other.
  cell->setEditingAccessoryView(button);
  return cell;
}

std::shared_ptr<TableViewCell> WordEditController::cellForRowAtIndexPath(TableView* tableView,
                                                                         IndexPath indexPath) {
  std::shared_ptr<TableViewCell> cell =
      tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = makeCell();
  TextField* field = fieldOfCell(cell.get());
  bool inList = words_ && indexPath.row >= 0 && indexPath.row < int(words_->size());
  // Recycled cells are overwritten in full: the text and both tags belong to the new row.
  field->setText(inList ? (*words_)[std::size_t(indexPath.row)] : "");
  field->setTag(indexPath.row);
  if (View* button = cell->accessoryView()) button->setTag(indexPath.row);
  return cell;
}

bool WordEditController::canEditRowAtIndexPath(TableView*, IndexPath) { return true; }

void WordEditController::commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                                            IndexPath indexPath) {
  if (style != TableViewCellEditingStyle::Delete || !words_) return;
  // Typing in the doomed row ends while its word is still in the list. Done after the erase, its
  // text would go to the word that moved up into its place.
  if (editingIndexPath_ && *editingIndexPath_ == indexPath) endTyping();
  if (indexPath.row < 0 || indexPath.row >= int(words_->size())) return;
  // The word leaves the list before the row leaves the table, so numberOfRowsInSection already
  // gives the new count.
  words_->erase(words_->begin() + indexPath.row);
  tableView->deleteRowsAtIndexPaths({indexPath}, TableViewRowAnimation::Fade);
  // Rows below moved up: their fields and buttons take their new row numbers.
  for (TableViewCell* cell : tableView->visibleCells())
    if (std::optional<IndexPath> p = tableView->indexPathForCell(cell)) {
      if (TextField* field = fieldOfCell(cell)) field->setTag(p->row);
      if (View* button = cell->accessoryView()) button->setTag(p->row);
    }
}

std::optional<IndexPath> WordEditController::willSelectRowAtIndexPath(TableView*, IndexPath) {
  // No row can be selected; taps are meant for the field and the button.
  return std::nullopt;
}

// ----- text fields

bool WordEditController::textFieldShouldBeginEditing(TextField*) { return true; }
bool WordEditController::textFieldShouldEndEditing(TextField*) { return true; }
bool WordEditController::textFieldShouldClear(TextField*) { return true; }

void WordEditController::textFieldDidBeginEditing(TextField* textField) {
  // The tag is the only link from a field to its word.
  editingIndexPath_ = IndexPath{0, textField->tag()};
}

void WordEditController::textFieldDidEndEditing(TextField* textField) {
  if (!editingIndexPath_) return;
  int row = editingIndexPath_->row;
  // Cleared before the returns below, so that no path leaves an ended row marked as being typed
  // in.
  editingIndexPath_.reset();
  // The text is stored only if the row noted when typing began is still the field's own row and
  // lies in the list.
  if (row != textField->tag() || !words_ || row < 0 || row >= int(words_->size())) return;
  std::string text = textField->text();
  std::string& stored = (*words_)[std::size_t(row)];
  // A newly typed word the fonts cannot draw would be left out of every render: refused here.
  if (!text.empty() && text != stored) {
    if (std::string problem = inkProblem(text); !problem.empty()) {
      // The field goes back to the stored word, so screen and list agree again. Unchanged text is
      // not checked, which lets a set be opened and left as it was.
      textField->setText(stored);
      return showAlert(problem);
    }
  }
  stored = text;
}

bool WordEditController::shouldChangeCharactersInRange(TextField* textField, TextRange range,
                                                       const std::string& replacement) {
  // Only a lone space counts as the key; longer text with spaces in it goes through the checks
  // below.
  if (replacement == " ") {
    // The space key starts the next word.
    addWord();
    // False keeps the space itself out of the field.
    return false;
  }
  // The limits apply to the whole word, so the text is judged as it would stand after the change
  // and not by the typed part.
  std::string next = replacedText(textField->text(), range, replacement);
  if (WordSets::stringLength(next) > WordSets::kMaxWordLength) {
    showAlert(WordSets::kWordTooLongMessage);
    return false;
  }
  // Accepted without asking isWordOk, so a word can be deleted down to nothing.
  if (next.empty()) return true;
  // Control characters draw nothing and are refused like whitespace.
  return WordSets::isWordOk(next) && !containsControlCharacter(next);
}

bool WordEditController::textFieldShouldReturn(TextField* textField) {
  const std::string text = textField->text();
  if (WordSets::isWordOk(text)) {
    std::string problem = inkProblem(text);
    if (problem.empty()) {
      // This ends typing in the current field, which stores its text; the ink check there is
      // answered from the kept result.
      addWord();
      return true;
    }
    showAlert(problem);
  }
  // Reached for text that is no proper word, without a message, and for a word the fonts cannot
  // draw, after one. The field is emptied and no row is added.
  textField->setText("");
  return false;
}

}  // namespace vx
