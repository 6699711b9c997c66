// The word set list screen: an "Add new Word Set" row and the user's word sets. Tapping a set
// makes it the active word set and tells the delegate; in editing mode a tap opens the set in
// the editor and a set can be deleted. Coming back from the editor merges what was typed into
// the stored list. The screen is itself the store of the list (WordSets).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "WordController/WordSets.h"

namespace vx {

class WordController;
class WordEditController;

class WordControllerDelegate {
 public:
  virtual ~WordControllerDelegate() = default;
  // The user picked `words` (already stored as the active word set).
  virtual void didSelectWords(WordController* wordController, const WordSet& words) = 0;
};

class WordController : public ViewController,
                       public WordSets,
                       public TableViewDataSource,
                       public TableViewDelegate {
 public:
  static constexpr const char* kAddRowText = "Add new Word Set";
  static constexpr const char* kSetsSectionTitle = "Select Word Sets to use";
  static constexpr const char* kSetsHeaderText = "Select Word Sets to use:";
  static constexpr float kHeaderHeight = 32;

  WordController();
  ~WordController() override;

  WordControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(WordControllerDelegate* delegate) { delegate_ = delegate; }
  // The set row open in the editor; none while a new set is edited.
  const std::optional<IndexPath>& editingIndexPath() const { return editingIndexPath_; }
  void setEditingIndexPath(std::optional<IndexPath> path) { editingIndexPath_ = path; }
  const std::shared_ptr<WordEditController>& editController() const { return editController_; }
  // The screen's table (loads the view).
  TableView* tableView();
  // The system font names a typed word must draw usable ink in, every one of them (the current
  // preset's fonts); empty, the default, checks against every font of the catalogue.
  void setFontNames(std::vector<std::string> systemFontNames);

  // A set's row text: every word followed by one space.
  static std::string rowTextForWords(const WordSet& words);

  // Table data source.
  int numberOfSectionsInTableView(TableView* tableView) override;
  int numberOfRowsInSection(TableView* tableView, int section) override;
  std::string titleForHeaderInSection(TableView* tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView* tableView,
                                                       IndexPath indexPath) override;
  bool canEditRowAtIndexPath(TableView* tableView, IndexPath indexPath) override;
  void commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                          IndexPath indexPath) override;
  // Table delegate.
  std::shared_ptr<View> viewForHeaderInSection(TableView* tableView, int section) override;
  float heightForHeaderInSection(TableView* tableView, int section) override;
  void didSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) override;
  TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView* tableView,
                                                          IndexPath indexPath) override;

  void setEditing(bool editing, bool animated) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void openEditor(std::optional<IndexPath> path, std::optional<WordSet> words);
  void mergeEditedWords();
  void deleteSet(TableView* tableView, IndexPath indexPath);

  WordControllerDelegate* delegate_ = nullptr;
  std::shared_ptr<WordEditController> editController_;
  std::optional<IndexPath> editingIndexPath_;
  std::shared_ptr<TableView> table_;
};

}  // namespace vx
