/*
 * Builds the four crop mode buttons and keeps one of them marked as selected. A press only moves
 * the mark; the mode itself is worked out by cropModeForButton from the mode the caller passes in,
 * so the menu holds no mode of its own.
 */
#include "Classes/Crop/CropMenu.h"

#include "Classes/Crop/CropFrame.h"
#include "Platform/UI/ImageNamed.h"

namespace vx {

CropMenu::CropMenu() : MenuView(kFrame) {
  addSubview(buttonWithStyle(0, "CROP"));
  bCropFree_ = makeModeButton("icon_crop_free_g", {7, 52, 71, 72});
  bCrop11_ = makeModeButton("icon_crop_1-1_g", {85, 52, 71, 72});
  bCrop43_ = makeModeButton("icon_crop_4-3_g", {163, 52, 71, 72});
  bCrop169_ = makeModeButton("icon_crop_16-9_g", {241, 52, 71, 72});
  bCropFree_->setAccessibilityLabel("Free crop");
  bCrop11_->setAccessibilityLabel("1:1");
  bCrop43_->setAccessibilityLabel("4:3");
  bCrop169_->setAccessibilityLabel("16:9");
  // Matches the free mode in which a new CropFrame starts.
  selectButton(bCropFree_.get());
}

// The getters share the buttons, so one may outlive the menu. Its action captures `this` and has
// to be removed here.
CropMenu::~CropMenu() {
  for (const auto& b : {bCropFree_, bCrop11_, bCrop43_, bCrop169_}) b->removeTarget(this);
}

std::shared_ptr<JtButton> CropMenu::makeModeButton(const char* icon, Rect frame) {
  auto button = buttonWithStyle(3, imageNamed(std::string_view(icon)));
  button->setFrame(frame);
  addSubview(button);
  button->addAction(
      ControlEvent::TouchUpInside, [this](Control* sender, const Event*) { selectButton(sender); },
      this);
  return button;
}

void CropMenu::selectButton(Control* button) {
  for (const auto& b : {bCropFree_, bCrop11_, bCrop43_, bCrop169_})
    b->setSelected(b.get() == button);
}

JtButton* CropMenu::selectedButton() const {
  for (const auto& b : {bCropFree_, bCrop11_, bCrop43_, bCrop169_})
    if (b->isSelected()) return b.get();
  return nullptr;
}

// Pressing 4:3 in free mode gives 4:3, again gives 3:4, and a third time 4:3. Coming from 9:16,
// the 16:9 button returns to 16:9.
int CropMenu::cropModeForButton(const Control* button, int currentMode) const {
  if (button == bCropFree_.get()) return CropFrame::kCropModeFree;
  if (button == bCrop11_.get()) return CropFrame::kCropMode1x1;
  if (button == bCrop43_.get())
    return currentMode == CropFrame::kCropMode4x3 ? CropFrame::kCropMode3x4
                                                  : CropFrame::kCropMode4x3;
  if (button == bCrop169_.get())
    return currentMode == CropFrame::kCropMode16x9 ? CropFrame::kCropMode9x16
                                                   : CropFrame::kCropMode16x9;
  return -1;
}

}  // namespace vx
