// The base of the panels that edit a preset. The panel edits the very object its owner holds
// as the current preset, so every change is visible to the owner at once; the delegate is told
// of each change so that it can re-render.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/MenuView/MenuView.h"
#include "Classes/Presets/PresetData.h"

namespace vx {

class PresetEditMenuDelegate {
 public:
  virtual ~PresetEditMenuDelegate() = default;
  // `info` is "VerbaluxPreset_ChangedFont" when the font list changed, none otherwise.
  virtual void presetEditMenuDidChangePresetData(const std::shared_ptr<vx::PresetData>& preset,
                                                 const std::optional<std::string>& info) = 0;
};

class PresetEditMenu : public MenuView {
 public:
  explicit PresetEditMenu(vx::Rect frame);
  ~PresetEditMenu() override;

  const std::shared_ptr<vx::PresetData>& presetData() const { return presetData_; }
  // Keeps the preset, fills the controls from it and reports a change without info.
  virtual void setPresetData(std::shared_ptr<vx::PresetData> preset);
  // Fills every control from the preset; nothing without a preset.
  virtual void updateGuiFromPreset() {}

  PresetEditMenuDelegate* delegate() const { return delegate_; }
  void setDelegate(PresetEditMenuDelegate* delegate) { delegate_ = delegate; }

 protected:
  void reportChange(const std::optional<std::string>& info);

 private:
  std::shared_ptr<vx::PresetData> presetData_;
  PresetEditMenuDelegate* delegate_ = nullptr;
};

}  // namespace vx
