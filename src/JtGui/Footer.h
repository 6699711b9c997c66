// The main screen's bottom bar and the factory of its icon buttons.
#pragma once

#include <memory>
#include <string>

#include "JtGui/JtButton.h"
#include "Platform/UI/ImageView.h"

namespace vx {

class Footer : public vx::ImageView {
 public:
  Footer();

  // The bar "footer.png" at (0, 417, 320, 63), passing touches on to its buttons.
  static std::shared_ptr<Footer> footer();
  // A button with the named mask as a near-black icon over a light shadow one whole point
  // below it (none on a scale-2 screen, where a point is not a device pixel) and the common
  // highlight. The main screen gives it its frame.
  static std::shared_ptr<JtButton> buttonWithIconName(const std::string& name);
};

}  // namespace vx
