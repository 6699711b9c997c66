// The work of verbalux-render: settings as the application reads them, one or several photos
// through the application's render pipeline, outputs written atomically.
#pragma once

#include "RenderOptions.h"

namespace vx::render_tool {

// Runs the parsed options; returns the process exit status (0 all written, 1 something failed).
int run(const Options& options);

}  // namespace vx::render_tool
