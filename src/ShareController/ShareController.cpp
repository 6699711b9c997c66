#include "ShareController/ShareController.h"

#include "Platform/Foundation/Geometry.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageNamed.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableViewCell.h"

namespace vx {

namespace {

struct RowText {
  IndexPath path;
  const char* text;
  TableViewCellAccessory accessory;
};

// clang-format off
const RowText kRows[] = {
    {{0, 0}, "Save to Photo Library", TableViewCellAccessory::None},
    {{1, 0}, "Share on Facebook", TableViewCellAccessory::None},
    {{1, 1}, "Email Image", TableViewCellAccessory::None},
    {{2, 0}, "Original Image", TableViewCellAccessory::DisclosureIndicator},
};
// clang-format on

}  // namespace

ShareController::ShareController() = default;
ShareController::~ShareController() = default;

void ShareController::loadView() {
  tableView_ = std::make_shared<TableView>(Rect{0, 0, 320, 416}, TableViewStyle::Grouped);
  tableView_->setBackgroundPatternImage(imageNamed("bg"));
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  setView(tableView_);
}

int ShareController::numberOfSectionsInTableView(TableView*) { return 3; }

int ShareController::numberOfRowsInSection(TableView*, int section) { return section == 1 ? 2 : 1; }

std::shared_ptr<TableViewCell> ShareController::cellForRowAtIndexPath(TableView* tableView,
                                                                      IndexPath indexPath) {
  auto cell = tableView->dequeueReusableCellWithIdentifier("ShareCell");
  if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "ShareCell");
  cell->setSelectionStyle(TableViewCellSelectionStyle::Gray);
  for (const RowText& row : kRows) {
    if (row.path != indexPath) continue;
    cell->textLabel()->setText(row.text);
    cell->setAccessoryType(row.accessory);
  }
  return cell;
}

void ShareController::didSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) {
  tableView->deselectRowAtIndexPath(indexPath, true);
}

std::shared_ptr<AlertView> ShareController::showAlertAndActivityViewWithText(
    const std::string& text) {
  Application::shared().beginIgnoringInteractionEvents();
  auto alert = std::make_shared<AlertView>(text, "");
  auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
  spinner->setTag(kActivityViewTag);
  alert->addSubview(spinner);
  alert->show();
  Rect b = alert->bounds();
  spinner->setCenter({b.w * 0.5f, b.h - 46});
  spinner->startAnimating();
  return alert;
}

void ShareController::hideAlertAndActivityView(AlertView* alert) {
  if (auto* spinner = dynamic_cast<ActivityIndicator*>(alert->viewWithTag(kActivityViewTag)))
    spinner->stopAnimating();
  alert->dismissWithClickedButtonIndex(0, true);
  Application::shared().endIgnoringInteractionEvents();
}

}  // namespace vx
