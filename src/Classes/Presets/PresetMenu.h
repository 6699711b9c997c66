// The panel behind the main screen's STYLE button: eight built-in and eight custom presets on
// two tabs, and the holder of the current preset, the one every render uses. Selecting a slot
// stores the selection in the settings at once; a custom preset is written back into its slot
// when the edit panel closes or another custom slot is selected.
//
//   auto menu = std::make_shared<PresetMenu>();   // restores the stored selection
//   menu->setPresetEditMenu(std::make_shared<StyleMenu>());
//   menu->setDelegate(this);                      // told of selections and edits
//   render(menu->currentVerbaluxPreset());
//
// A long press (a right click) on a preset button offers Copy, and on a custom slot Paste, of
// the preset string through the desktop's clipboard.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/MenuView/MenuView.h"
#include "Classes/Presets/PresetData.h"
#include "Classes/Presets/PresetEditMenu.h"
#include "Platform/UI/EditMenu.h"

namespace vx {

class GestureRecognizer;
class VerbaluxPreset;


class PresetMenuDelegate {
 public:
  virtual ~PresetMenuDelegate() = default;
  // Another slot was selected; render with new words.
  virtual void presetMenuDidSelectPresetData(const std::shared_ptr<vx::PresetData>& preset) = 0;
  // The current preset was edited (or pasted over); new words only for the info
  // "VerbaluxPreset_ChangedFont".
  virtual void presetMenuDidChangePresetData(const std::shared_ptr<vx::PresetData>& preset,
                                             const std::optional<std::string>& info) = 0;
};

class PresetMenu : public MenuView, public PresetEditMenuDelegate, public vx::EditMenuClient {
 public:
  static constexpr int kSlotCount = 8;
  static constexpr vx::Rect kFrame{0, 480, 320, 204};

  // Builds the panel and restores the stored selection (damaged values read as slot 0 of the
  // built-in list and are left in the settings until the user selects something).
  PresetMenu();
  ~PresetMenu() override;

  const std::shared_ptr<vx::PresetData>& currentPresetData() const { return currentPresetData_; }
  void setCurrentPresetData(std::shared_ptr<vx::PresetData> preset);
  // The current preset as this application's class (null only with a foreign preset class).
  vx::VerbaluxPreset* currentVerbaluxPreset() const;
  // The list and slot of the current preset.
  bool currentIsCustom() const { return currentIsCustom_; }
  int currentIndex() const { return currentIndex_; }

  PresetMenuDelegate* delegate() const { return delegate_; }
  void setDelegate(PresetMenuDelegate* delegate) { delegate_ = delegate; }

  const std::shared_ptr<PresetEditMenu>& presetEditMenu() const { return presetEditMenu_; }
  // Installs the edit panel: its close button writes the current preset back, and this menu
  // becomes its delegate.
  void setPresetEditMenu(std::shared_ptr<PresetEditMenu> editMenu);

  // Shows the buttons of one tab (tabPresets or tabCustom); the selection is kept.
  void setActiveTab(JtButton* tab);
  // A tap on a preset button: selects its slot, or on the selected custom slot opens the edit
  // panel.
  void onPresetButton(JtButton* button);

  void presetEditMenuDidChangePresetData(const std::shared_ptr<vx::PresetData>& preset,
                                         const std::optional<std::string>& info) override;
  // Writes the current preset into its slot and hides the edit panel.
  void onButtonPresetEditClose(vx::Control* sender);
  // Nothing to do: the selection is stored whenever it changes, edits as they happen.
  void saveStateToDisk() {}

  // The long press on a preset button: shows Copy (and on a custom slot Paste) for it.
  void showCopPasteMenu(vx::GestureRecognizer* recognizer);
  bool canPerformEditCommand(vx::EditCommand command) override;
  void performEditCommand(vx::EditCommand command) override;
  // The preset string of the slot the edit menu was opened for, onto the clipboard.
  void copy();
  // Reads the clipboard's preset string into the custom slot the edit menu was opened for;
  // a string that does not read gives an alert and changes nothing.
  void paste();

  const std::array<std::shared_ptr<JtButton>, kSlotCount>& presetButtons() const {
    return presetButtons_;
  }
  const std::array<std::shared_ptr<JtButton>, kSlotCount>& customPresetButtons() const {
    return customPresetButtons_;
  }
  const std::shared_ptr<JtButton>& tabPresets() const { return tabPresets_; }
  const std::shared_ptr<JtButton>& tabCustom() const { return tabCustom_; }

  // What the edit menu offers for the slot it was opened for.
  struct PasteBoardState {
    bool canCopy = false;
    bool canPaste = false;
    bool canDelete = false;
    bool canRename = false;
    bool isCustom = false;
    uint16_t index = 0;
  };
  const PasteBoardState& pasteBoardState() const { return pasteBoardState_; }

 private:
  std::shared_ptr<JtButton> presetButtonWithIndex(int index, bool custom);
  void restoreSelection();
  void selectSlot(int index, bool custom);
  void writeSelection(int index, bool custom);
  JtButton* buttonForSlot(int index, bool custom) const;
  void writeBackCurrentPreset();

  std::array<std::shared_ptr<JtButton>, kSlotCount> presetButtons_;
  std::array<std::shared_ptr<JtButton>, kSlotCount> customPresetButtons_;
  std::shared_ptr<JtButton> tabPresets_, tabCustom_;
  std::shared_ptr<vx::PresetData> currentPresetData_;
  bool currentIsCustom_ = false;
  int currentIndex_ = 0;
  std::shared_ptr<PresetEditMenu> presetEditMenu_;
  PresetMenuDelegate* delegate_ = nullptr;
  bool openingEditMenu_ = false;
  PasteBoardState pasteBoardState_;
};

}  // namespace vx
