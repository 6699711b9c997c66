// The system pasteboard (the desktop's clipboard), holding a string or a colour. A colour is
// put as the colour MIME type (application/x-color, with alpha) plus the text "#RRGGBB", so it
// also pastes into other programs as text. Reading a colour takes the colour type, or else a
// text that is exactly "#RRGGBB" (opaque).
#pragma once

#include <optional>
#include <string>

#include "Platform/Graphics/Color.h"

namespace vx {

class Pasteboard {
 public:
  static Pasteboard& general();

  void setString(const std::string& text);
  std::optional<std::string> string() const;
  bool containsString() const;

  void setColor(const Color& color);
  std::optional<Color> color() const;
  bool containsColor() const;

  void clear();
  // Incremented at every change made through this process.
  int changeCount() const;

  // "#RRGGBB" of a colour, and back (nullopt for anything else).
  static std::string hexString(const Color& color);
  static std::optional<Color> parseHexColor(const std::string& text);

 private:
  Pasteboard() = default;
};

}  // namespace vx
