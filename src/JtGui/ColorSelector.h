// A small tappable patch showing one colour, kept as hue, saturation and brightness inside
// per-component limits. Every change of the colour sends the value-changed event. A long
// press offers Copy and Paste of the colour through the system pasteboard, so colours travel
// between swatches and to and from other programs.
#pragma once

#include <memory>

#include "JTCore/JtColorHsb.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/EditMenu.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LongPressGestureRecognizer.h"

namespace vx {

class ColorSelector : public vx::Control, public vx::EditMenuClient {
 public:
  ColorSelector();
  explicit ColorSelector(vx::Rect frame);
  ~ColorSelector() override;

  JtColorHsb colorHsb() const { return colorHsb_; }
  // Applies the limits, stores the colour, marks for layout and sends value-changed.
  void setColorHsb(JtColorHsb colorHsb);
  JtColorHsbConstraints colorHsbConstraints() const { return constraints_; }
  void setColorHsbConstraints(JtColorHsbConstraints constraints) { constraints_ = constraints; }

  bool copyEnabled() const { return copyEnabled_; }
  void setCopyEnabled(bool enabled) { copyEnabled_ = enabled; }
  bool pasteEnabled() const { return pasteEnabled_; }
  void setPasteEnabled(bool enabled) { pasteEnabled_ = enabled; }

  const std::shared_ptr<vx::View>& colorView() const { return colorView_; }
  const std::shared_ptr<vx::ImageView>& overlayView() const { return overlayView_; }
  // The caption; hidden until an owner gives it a text and shows it.
  const std::shared_ptr<vx::Label>& rgbHexView() const { return rgbHexView_; }
  const std::shared_ptr<vx::ImageView>& highlightView() const { return highlightView_; }

  void setHighlighted(bool highlighted) override;
  void layoutSubviews() override;

  // The long press's action: opens the edit menu when the press begins.
  void showEditMenu(vx::GestureRecognizer* recognizer);

  bool canBecomeFirstResponder() const override { return true; }
  bool canPerformEditCommand(vx::EditCommand command) override;
  void performEditCommand(vx::EditCommand command) override;

  static constexpr double kHighlightFadeDuration = 0.2;

 private:
  void build();

  JtColorHsb colorHsb_{0, 0, 0};
  JtColorHsbConstraints constraints_{0, 1, 0, 1, 0, 1};
  bool copyEnabled_ = true;
  bool pasteEnabled_ = true;
  std::shared_ptr<vx::View> colorView_;
  std::shared_ptr<vx::ImageView> overlayView_;
  std::shared_ptr<vx::Label> rgbHexView_;
  std::shared_ptr<vx::ImageView> highlightView_;
  std::shared_ptr<vx::LongPressGestureRecognizer> longPress_;
};

}  // namespace vx
