// The font catalogue and the font picker screen. Every font is known outside this class by its
// font id, 1 to 25 (one byte in presets). Each id has a user font name, shown in the picker,
// and a system font name, with which the word images are drawn. The class-level operations
// need no screen, so the command-line renderer uses them as they are.
//
// The screen is a grouped table of the 25 fonts, each name drawn in its own font, in which the
// user ticks one to five fonts; the selection is never empty and never longer than five.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

namespace vx {

class FontPickerController : public ViewController,
                             public TableViewDataSource,
                             public TableViewDelegate {
 public:
  static constexpr std::size_t kMaxSelectedFonts = 5;
  static constexpr const char* kTooManyFontsMessage = "At most five fonts can be selected!";

  // The 25 ids in offering order (ascending). Built on first use and kept for the life of the
  // process: every call returns the same list.
  static const std::vector<int>& availableFontIds();
  // The name the font registry loads the font by; "Luckiest Guy" for an unknown id.
  static std::string fontIdToSystemFontName(int fontId);
  // The name shown to the user; "UNKNOWN" for an unknown id.
  static std::string fontIdToUserFontName(int fontId);

  FontPickerController();
  ~FontPickerController() override;

  // Replaces the selection with the given ids, in order (an empty list by the first available
  // font, a longer one by its first five).
  void setSelectedFonts(std::vector<int> fontIds);
  // A copy of the selection: one to five ids.
  std::vector<int> selectedFonts();
  bool isFontIdSelected(int fontId) const;
  void setApperanceForCell(TableViewCell* cell, bool selected);

  TableView* tableView() const { return table_.get(); }

  int numberOfSectionsInTableView(TableView* tableView) override;
  int numberOfRowsInSection(TableView* tableView, int section) override;
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView* tableView,
                                                       IndexPath indexPath) override;
  float heightForHeaderInSection(TableView* tableView, int section) override;
  std::shared_ptr<View> viewForHeaderInSection(TableView* tableView, int section) override;
  void willDisplayCell(TableView* tableView, TableViewCell* cell, IndexPath indexPath) override;
  void didSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  void limitSelection();

  std::vector<int> selectedFonts_;
  std::shared_ptr<TableView> table_;
};

}  // namespace vx
