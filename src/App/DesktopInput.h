// What a desktop brings to the application beyond the window: the keyboard shortcuts, files
// dropped on the window, pictures pasted from the clipboard, and quitting on SIGTERM or at
// the end of the session.
#pragma once

#include <string>
#include <vector>

#include "Platform/Graphics/ImageCodecs.h"

namespace vx {

class Application;
class MainController;

// Ctrl+O library, Ctrl+S share, Ctrl+V paste, Esc closes the open menu, Ctrl+Q quits; drops.
void installDesktopInput(Application& application, MainController& controller);

// The clipboard's picture: image data as it is, or the first readable file it names. `found`
// says whether the clipboard held a picture or a file at all.
ImageLoadResult clipboardPhoto(bool* found);

// SIGTERM and SIGINT quit the application through its event loop, so it saves as on Ctrl+Q;
// so does the end of the session.
void installQuitHandlers(Application& application, MainController& controller);

// The paths named on the command line (arguments not starting with '-'; file:// addresses
// become paths).
std::vector<std::string> photoArguments(int argc, char** argv);

}  // namespace vx
