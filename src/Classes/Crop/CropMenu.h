// The crop menu: the slide-in panel titled "CROP" with the four mode buttons of the crop
// frame (free, 1:1, 4:3, 16:9). It only shows which button was pressed last; the main screen
// attaches its own handler to the same buttons and sets the frame's mode, for which
// cropModeForButton gives the mode a press means.
#pragma once

#include <memory>

#include "Classes/MenuView/MenuView.h"

namespace vx {

class CropMenu : public MenuView {
 public:
  static constexpr Rect kFrame{0, 480, 320, 130};

  CropMenu();
  ~CropMenu() override;

  const std::shared_ptr<JtButton>& bCropFree() const { return bCropFree_; }
  const std::shared_ptr<JtButton>& bCrop11() const { return bCrop11_; }
  const std::shared_ptr<JtButton>& bCrop43() const { return bCrop43_; }
  const std::shared_ptr<JtButton>& bCrop169() const { return bCrop169_; }

  // Marks exactly `button` as selected (one of the four; anything else selects none).
  void selectButton(Control* button);
  // The button shown as selected, or nullptr.
  JtButton* selectedButton() const;

  // The crop mode a press on `button` gives when the frame is in `currentMode`: the 4:3 and
  // 16:9 buttons turn to their portrait forms when pressed again. -1 for another control.
  int cropModeForButton(const Control* button, int currentMode) const;

 private:
  std::shared_ptr<JtButton> makeModeButton(const char* icon, Rect frame);

  std::shared_ptr<JtButton> bCropFree_, bCrop11_, bCrop43_, bCrop169_;
};

}  // namespace vx
