// The slide-in panel that every editing menu is: a stretched background, a close button in
// the top right corner, and the factory of the eight button styles and the labelled slider
// that all menus share.
//
// Button styles:
//   0 menu title tab        4 single push button
//   1 selectable tab        5 left segment of a radio group
//   2 light icon button     6 middle segment
//   3 selectable icon       7 right segment
// Any other number is made like style 2.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "JtGui/JtButton.h"
#include "JtGui/JtSlider.h"
#include "Platform/UI/ImageView.h"

namespace vx {

class MenuView : public vx::ImageView {
 public:
  // The panel always spans the screen's width: x becomes 0 and the width 320.
  explicit MenuView(vx::Rect frame);
  ~MenuView() override;

  // Slides in from below the screen into the key window's root view.
  void show();
  // Slides out below the screen, then leaves the view tree.
  void hide();
  // The close button's own action; owners attach theirs beside it.
  void onClose(vx::Control* sender);

  const std::shared_ptr<JtButton>& bClose() const { return bClose_; }
  bool hidesOnClose() const { return hidesOnClose_; }
  void setHidesOnClose(bool hides) { hidesOnClose_ = hides; }

  static std::shared_ptr<JtButton> buttonWithStyle(int style, vx::ImageRef iconAlphaMask,
                                                   vx::Point iconOfs,
                                                   std::optional<std::string> text,
                                                   vx::Point textOfs);
  static std::shared_ptr<JtButton> buttonWithStyle(int style, vx::ImageRef iconAlphaMask,
                                                   vx::Point iconOfs);
  static std::shared_ptr<JtButton> buttonWithStyle(int style, vx::ImageRef iconAlphaMask);
  static std::shared_ptr<JtButton> buttonWithStyle(int style, const std::string& text,
                                                   vx::Point textOfs);
  static std::shared_ptr<JtButton> buttonWithStyle(int style, const std::string& text);

  // A slider captioned with `text`; the caller sets range, value and format.
  static std::shared_ptr<JtSlider> sliderWithText(const std::string& text);

  static vx::Color iconColorForStyle(int style);
  static vx::Color iconShadowColorForStyle(int style);
  static float iconShadowOffsetForStyle(int style);

  static constexpr float kScreenWidth = 320;
  static constexpr float kScreenHeight = 480;
  static constexpr double kSlideDuration = 0.3;

 private:
  std::shared_ptr<JtButton> bClose_;
  bool hidesOnClose_ = false;
  // Counts shows, so that a slide-out overtaken by a show does not remove the panel.
  unsigned showCount_ = 0;
};

}  // namespace vx
