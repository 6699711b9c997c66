/*
 * Builds the bottom bar and its icon buttons; the buttons come back without a frame and are not
 * added to the bar here.
 */
#include "JtGui/Footer.h"

#include "JtGui/JtGui.h"
#include "Platform/UI/ImageNamed.h"

namespace vx {

Footer::Footer() { setUserInteractionEnabled(true); }

std::shared_ptr<Footer> Footer::footer() {
  auto bar = std::make_shared<Footer>();
  bar->setImage(vx::imageNamed("footer.png"));
  bar->setFrame({0, 417, 320, 63});
  return bar;
}

std::shared_ptr<JtButton> Footer::buttonWithIconName(const std::string& name) {
  auto button = JtButton::button();
  if (vx::ImageRef mask = vx::imageNamed(name)) {
    // Cut to whole points: scale 1 gives 1, scale 2 gives 0.5 and so 0, for which
    // iconWithAlphaMask draws no shadow.
    float offset = static_cast<float>(static_cast<int>(1 / JtGui::mainScreenScale()));
    button->iconView()->setImage(JtGui::iconWithAlphaMask(*mask, vx::Color::white(0.1f, 0.9f),
                                                          offset, vx::Color::white(1, 0.8f)));
  }
  button->highlightView()->setImage(vx::imageNamed("bt_highlight"));
  return button;
}

}  // namespace vx
