// The main screen's top bar and the factory of its icon buttons.
#pragma once

#include <memory>
#include <string>

#include "JtGui/JtButton.h"
#include "Platform/UI/ImageView.h"

namespace vx {

class Header : public vx::ImageView {
 public:
  Header();

  // The bar "header.png" at (0, 0, 320, 73), passing touches on to its buttons.
  static std::shared_ptr<Header> header();
  // An 80 x 54 button with the named mask as a white icon whose dark shadow lies one device
  // pixel above it, and the common highlight.
  static std::shared_ptr<JtButton> buttonWithIconName(const std::string& name);
};

}  // namespace vx
