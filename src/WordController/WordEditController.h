// The word set editor: one text field per word, each with a random-word button, and an Add
// button that appends a word. The limits of a word set hold while the user types: twelve
// UTF-16 units a word, ten words a set, no white space (the space key starts the next word).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"
#include "WordController/RandomWords.h"

namespace vx {

class Control;

class WordEditController : public ViewController,
                           public RandomWords,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public TextFieldDelegate {
 public:
  static constexpr const char* kCellIdentifier = "WordEditCell";
  static constexpr float kRandomButtonWidth = 46;
  static constexpr float kRandomButtonHeight = 32;

  WordEditController();
  ~WordEditController() override;

  // The words being edited, one per row; none while the editor is idle.
  const std::optional<std::vector<std::string>>& words() const { return words_; }
  void setWords(std::optional<std::vector<std::string>> words) { words_ = std::move(words); }
  // The row whose field is being typed in.
  const std::optional<IndexPath>& editingIndexPath() const { return editingIndexPath_; }
  void setEditingIndexPath(std::optional<IndexPath> path) { editingIndexPath_ = path; }
  // The editor's table (loads the view).
  TableView* tableView();
  // The system font names a typed word must draw usable ink in, every one of them (the current
  // preset's fonts); empty: every font of the catalogue.
  void setFontNames(std::vector<std::string> systemFontNames) {
    fontNames_ = std::move(systemFontNames);
    lastInkCheck_.reset();
  }
  // True when every one of those fonts draws `word` with enough ink for a stamp; otherwise
  // the editor refuses the word with the reason (a missing character, too little ink, ...).
  bool wordDrawsInk(const std::string& word) const;

  // Appends an empty word and starts typing in it (refused with an alert at ten words).
  void addWord();
  // The random button of a row (its tag is the row): a random word into that row.
  void onRandomWord(Control* sender);
  // The text field of a visible row, or nullptr.
  TextField* textFieldForIndexPath(IndexPath indexPath);

  // Table data source.
  int numberOfRowsInSection(TableView* tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView* tableView,
                                                       IndexPath indexPath) override;
  bool canEditRowAtIndexPath(TableView* tableView, IndexPath indexPath) override;
  void commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                          IndexPath indexPath) override;
  // Table delegate.
  std::optional<IndexPath> willSelectRowAtIndexPath(TableView* tableView,
                                                    IndexPath indexPath) override;

  // Text field delegate.
  bool textFieldShouldBeginEditing(TextField* textField) override;
  void textFieldDidBeginEditing(TextField* textField) override;
  bool textFieldShouldEndEditing(TextField* textField) override;
  void textFieldDidEndEditing(TextField* textField) override;
  bool shouldChangeCharactersInRange(TextField* textField, TextRange range,
                                     const std::string& replacement) override;
  bool textFieldShouldReturn(TextField* textField) override;
  bool textFieldShouldClear(TextField* textField) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  std::shared_ptr<TableViewCell> makeCell();
  static TextField* fieldOfCell(TableViewCell* cell);
  void focusRow(int row);
  void endTyping();
  std::vector<std::string> checkedFonts() const;
  std::string inkProblem(const std::string& word) const;
  void showAlert(const std::string& message);

  std::optional<std::vector<std::string>> words_;
  std::optional<IndexPath> editingIndexPath_;
  std::shared_ptr<TableView> table_;
  std::vector<std::string> fontNames_;
  mutable std::optional<std::pair<std::string, std::string>> lastInkCheck_;  // word, problem
};

}  // namespace vx
