// The fine-tune menu: the panel behind FINETUNE with the three engine settings that are not
// part of a preset (edge mode, edge threshold, colour tolerance) and "Re-Render". The slider
// values persist in the user settings under the keys of Classes/AppSettings.h; they are read
// once, when the panel is made, and written by saveStateToDisk.
//
// The menu has no actions of its own besides the close button: the main controller attaches
// its handlers to the sliders (when released) and to bRender, and uses the stamper functions
// below to hand the values to the engine.
#pragma once

#include <cstdint>
#include <memory>

#include "Classes/MenuView/MenuView.h"
#include "JTStamper/JTStamper.h"
#include "Platform/Foundation/UserDefaults.h"

namespace vx {

class FinetuneMenu : public MenuView {
 public:
  static constexpr Rect kFrame{0, 480, 320, 194};

  // Builds the panel and sets the sliders from `defaults` (the application's settings unless
  // told otherwise), or to their defaults where a key is absent.
  FinetuneMenu();
  explicit FinetuneMenu(UserDefaults& defaults);
  ~FinetuneMenu() override;

  const std::shared_ptr<JtSlider>& sEdgeMode() const { return sEdgeMode_; }
  const std::shared_ptr<JtSlider>& sEdge() const { return sEdge_; }
  const std::shared_ptr<JtSlider>& sTolerance() const { return sTolerance_; }
  const std::shared_ptr<JtButton>& bRender() const { return bRender_; }

  // Writes the three slider values under their keys and stores the settings. False when the
  // settings file could not be written (the values then stay pending in memory).
  [[nodiscard]] bool saveStateToDisk();

  // The values as the engine takes them: truncated toward zero.
  std::uint8_t edgeMode() const;
  std::int32_t edgeThreshold() const;
  std::int32_t grayDiffTolerance() const;

  // All three settings, in the order threshold, tolerance, edge mode (a new stamper).
  void applyToStamper(JTStamper* stamper) const;
  // Only the setting of `slider` (one just released); false for any other control.
  bool applySliderToStamper(const Control* slider, JTStamper* stamper) const;

 private:
  std::shared_ptr<JtSlider> makeSlider(const char* text, Rect frame, float min, float max);
  float storedValue(const char* key, float fallback) const;

  UserDefaults& defaults_;
  std::shared_ptr<JtSlider> sEdgeMode_, sEdge_, sTolerance_;
  std::shared_ptr<JtButton> bRender_;
};

}  // namespace vx
