// The application's settings as the tool reads them: from a private copy in an owner-only
// scratch folder, so that nothing the tool does (the preset store filling in its defaults)
// changes the user's settings unless --save-settings asks for it. The copy goes when the
// object does, and on SIGINT, SIGTERM and SIGHUP.
#pragma once

#include <memory>
#include <string>

#include "Platform/Foundation/ScratchFolder.h"

namespace vx::render_tool {

class PrivateSettings {
 public:
  // error is set when no private copy could be made (the settings are then not used at all).
  explicit PrivateSettings(std::string* error);
  ~PrivateSettings();
  PrivateSettings(const PrivateSettings&) = delete;
  PrivateSettings& operator=(const PrivateSettings&) = delete;

 private:
  std::unique_ptr<ScratchFolder> folder_;
  std::string path_;
};

}  // namespace vx::render_tool
