// The application's one button: toolbar buttons, tabs, icon buttons, radio segments and preset
// buttons are all this control with different images and labels in its six parts.
//
// Parts are made on first access and stacked back to front: normal background, selected
// background, icon, text label, extra selected view, highlight. Layout keeps the backgrounds on
// the bounds and centres the others (moved by their offsets) on whole device pixels; a part
// without content (no image, empty text) stays out.
#pragma once

#include <memory>

#include "Platform/UI/Control.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace vx {

class JtButton : public vx::Control {
 public:
  JtButton();
  explicit JtButton(vx::Rect frame);

  // A new button with an empty frame; the caller sets the frame later.
  static std::shared_ptr<JtButton> button();
  static std::shared_ptr<JtButton> buttonWithFrame(vx::Rect frame);

  const std::shared_ptr<vx::ImageView>& backgroundNormalView();
  const std::shared_ptr<vx::ImageView>& backgroundSelectedView();
  const std::shared_ptr<vx::ImageView>& iconView();
  const std::shared_ptr<vx::Label>& textLabel();
  const std::shared_ptr<vx::ImageView>& extraSelectedView();
  const std::shared_ptr<vx::ImageView>& highlightView();

  void setBackgroundNormalView(std::shared_ptr<vx::ImageView> view);
  void setBackgroundSelectedView(std::shared_ptr<vx::ImageView> view);
  void setIconView(std::shared_ptr<vx::ImageView> view);
  void setTextLabel(std::shared_ptr<vx::Label> label);
  void setExtraSelectedView(std::shared_ptr<vx::ImageView> view);
  void setHighlightView(std::shared_ptr<vx::ImageView> view);

  vx::Point iconViewOffset() const { return iconViewOffset_; }
  void setIconViewOffset(vx::Point offset);
  vx::Point textLabelOffset() const { return textLabelOffset_; }
  void setTextLabelOffset(vx::Point offset);
  vx::Point extraSelectedViewOffset() const { return extraSelectedViewOffset_; }
  void setExtraSelectedViewOffset(vx::Point offset);
  vx::Point highlightViewOffset() const { return highlightViewOffset_; }
  void setHighlightViewOffset(vx::Point offset);

  void setSelected(bool selected) override;
  void setHighlighted(bool highlighted) override;
  void layoutSubviews() override;

  // How long the highlight takes to fade out after the finger lifts.
  static constexpr double kHighlightFadeDuration = 0.2;

 private:
  std::shared_ptr<vx::ImageView> makeBackground();
  template <class V>
  void replacePart(std::shared_ptr<V>& slot, std::shared_ptr<V> view);

  std::shared_ptr<vx::ImageView> backgroundNormalView_;
  std::shared_ptr<vx::ImageView> backgroundSelectedView_;
  std::shared_ptr<vx::ImageView> iconView_;
  std::shared_ptr<vx::Label> textLabel_;
  std::shared_ptr<vx::ImageView> extraSelectedView_;
  std::shared_ptr<vx::ImageView> highlightView_;
  vx::Point iconViewOffset_, textLabelOffset_, extraSelectedViewOffset_, highlightViewOffset_;
};

}  // namespace vx
