// verbalux-render: photos in, word mosaic JPEGs out, headless. See --help.
#include <malloc.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/ScratchCleanup.h"
#include "Platform/Graphics/Font.h"
#include "RenderOptions.h"
#include "RenderTool.h"

namespace {

// Keeps standard error to the tool's own lines: the toolkit's notice about a missing runtime
// directory (normal on headless machines) says nothing the user can act on.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  if (message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  // The image library's own complaints: the tool's failure line already gives the reason.
  if (message.startsWith(QLatin1String("libpng"))) return;
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vx::render_tool;
  // Renders take turns, but each may run on another worker thread, and every thread's own
  // arena kept what its photo freed: a batch grew to several photos' peak. One arena is enough.
  mallopt(M_ARENA_MAX, 1);
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "verbalux-render: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(usageText(vx::paths::settingsFile()).c_str(), stdout);
    return 0;
  }
  // No display needed: text is drawn through the toolkit's offscreen platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler(quietMessages);
  // A stop by Ctrl-C, kill or a closed terminal leaves no private copy or half-written file.
  vx::installScratchCleanupOnSignals();
  vx::ensureFontSupport();
  return run(parsed.options);
}
