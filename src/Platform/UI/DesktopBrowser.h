// Inside the toolkit: hands a web address to the desktop's browser.
#pragma once

#include <string>

namespace vx {

// Through Qt's desktop services; where the platform has none (the offscreen and minimal
// platforms, some compositors), through xdg-open, given the address as its one argument.
// True when either accepted it.
bool openInDesktopBrowser(const std::string& url);

}  // namespace vx
