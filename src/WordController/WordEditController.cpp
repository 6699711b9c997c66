#include "WordController/WordEditController.h"

namespace vx {

WordEditController::WordEditController() = default;
WordEditController::~WordEditController() = default;
TableView* WordEditController::tableView() {
  view();
  return table_.get();
}
void WordEditController::addWord() {}
void WordEditController::onRandomWord(Control*) {}
TextField* WordEditController::textFieldForIndexPath(IndexPath) { return nullptr; }
int WordEditController::numberOfRowsInSection(TableView*, int) { return 0; }
std::shared_ptr<TableViewCell> WordEditController::cellForRowAtIndexPath(TableView*, IndexPath) {
  return std::make_shared<TableViewCell>();
}
bool WordEditController::canEditRowAtIndexPath(TableView*, IndexPath) { return true; }
void WordEditController::commitEditingStyle(TableView*, TableViewCellEditingStyle, IndexPath) {}
std::optional<IndexPath> WordEditController::willSelectRowAtIndexPath(TableView*, IndexPath) {
  return std::nullopt;
}
bool WordEditController::textFieldShouldBeginEditing(TextField*) { return true; }
void WordEditController::textFieldDidBeginEditing(TextField*) {}
bool WordEditController::textFieldShouldEndEditing(TextField*) { return true; }
void WordEditController::textFieldDidEndEditing(TextField*) {}
bool WordEditController::shouldChangeCharactersInRange(TextField*, TextRange, const std::string&) {
  return true;
}
bool WordEditController::textFieldShouldReturn(TextField*) { return true; }
bool WordEditController::textFieldShouldClear(TextField*) { return true; }
void WordEditController::loadView() { ViewController::loadView(); }
void WordEditController::viewDidLoad() {}
void WordEditController::viewWillAppear(bool) {}
void WordEditController::viewWillDisappear(bool) {}
std::shared_ptr<TableViewCell> WordEditController::makeCell() { return nullptr; }
void WordEditController::focusRow(int) {}

}  // namespace vx
