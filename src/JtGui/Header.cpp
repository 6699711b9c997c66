/*
 * Builds the top bar and its icon buttons, which the caller adds to it.
 */
#include "JtGui/Header.h"

#include "JtGui/JtGui.h"
#include "Platform/UI/ImageNamed.h"

namespace vx {

Header::Header() { setUserInteractionEnabled(true); }

std::shared_ptr<Header> Header::header() {
  auto bar = std::make_shared<Header>();
  bar->setImage(vx::imageNamed("header.png"));
  bar->setFrame({0, 0, 320, 73});
  return bar;
}

std::shared_ptr<JtButton> Header::buttonWithIconName(const std::string& name) {
  auto button = JtButton::button();
  if (vx::ImageRef mask = vx::imageNamed(name)) {
    // At scale 2 the offset is -0.5: the icon moves down 1 point, the shadow starts at 0.5, and
    // the image becomes 2 points taller than the mask.
    button->iconView()->setImage(JtGui::iconWithAlphaMask(
        *mask, vx::Color::white(1, 1), -1 / JtGui::mainScreenScale(), vx::Color::white(0, 0.8f)));
  }
  button->highlightView()->setImage(vx::imageNamed("bt_highlight"));
  button->setFrame({0, 0, 80, 54});
  return button;
}

}  // namespace vx
