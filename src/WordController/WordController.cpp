#include "WordController/WordController.h"

#include "WordController/WordEditController.h"

namespace vx {

WordController::WordController() : editController_(std::make_shared<WordEditController>()) {}
WordController::~WordController() = default;
TableView* WordController::tableView() {
  view();
  return table_.get();
}
std::string WordController::rowTextForWords(const WordSet& words) {
  std::string text;
  for (const std::string& w : words) text += w + " ";
  return text;
}
int WordController::numberOfSectionsInTableView(TableView*) { return 2; }
int WordController::numberOfRowsInSection(TableView*, int) { return 0; }
std::string WordController::titleForHeaderInSection(TableView*, int) { return {}; }
std::shared_ptr<TableViewCell> WordController::cellForRowAtIndexPath(TableView*, IndexPath) {
  return std::make_shared<TableViewCell>();
}
bool WordController::canEditRowAtIndexPath(TableView*, IndexPath p) { return p.section == 1; }
void WordController::commitEditingStyle(TableView*, TableViewCellEditingStyle, IndexPath) {}
std::shared_ptr<View> WordController::viewForHeaderInSection(TableView*, int) { return nullptr; }
float WordController::heightForHeaderInSection(TableView*, int) { return kHeaderHeight; }
void WordController::didSelectRowAtIndexPath(TableView*, IndexPath) {}
TableViewCellEditingStyle WordController::editingStyleForRowAtIndexPath(TableView*, IndexPath) {
  return TableViewCellEditingStyle::Delete;
}
void WordController::setEditing(bool editing, bool animated) {
  ViewController::setEditing(editing, animated);
}
void WordController::loadView() { ViewController::loadView(); }
void WordController::viewDidLoad() {}
void WordController::viewWillAppear(bool) {}
void WordController::openEditor(std::optional<IndexPath>, std::optional<WordSet>) {}
void WordController::mergeEditedWords() {}
void WordController::deleteSet(TableView*, IndexPath) {}

}  // namespace vx
