/*
 * Holds the preset being edited and passes changes to the delegate.
 */
#include "Classes/Presets/PresetEditMenu.h"

namespace vx {

PresetEditMenu::PresetEditMenu(vx::Rect frame) : MenuView(frame) {}

PresetEditMenu::~PresetEditMenu() = default;

void PresetEditMenu::setPresetData(std::shared_ptr<vx::PresetData> preset) {
  presetData_ = std::move(preset);
  // The controls are updated before the delegate hears of the new preset.
  updateGuiFromPreset();
  reportChange(std::nullopt);
}

void PresetEditMenu::reportChange(const std::optional<std::string>& info) {
  // Setting a null preset is not reported.
  if (delegate_ && presetData_) delegate_->presetEditMenuDidChangePresetData(presetData_, info);
}

}  // namespace vx
