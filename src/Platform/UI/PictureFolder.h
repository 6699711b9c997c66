// One folder as the image picker lists it: its subfolders (by name, hidden ones left out) and
// its pictures (JPEG and PNG, newest first).
#pragma once

#include <string>
#include <vector>

namespace vx {

struct PictureFolder {
  std::string path;                   // absolute, without a trailing slash (except "/")
  std::vector<std::string> folders;   // absolute paths
  std::vector<std::string> pictures;  // absolute paths

  // Lists `path`; a folder that cannot be read gives empty lists.
  static PictureFolder list(const std::string& path);
  // The folder above, or "" at the top.
  static std::string parentOf(const std::string& path);
  // The last part of a path as a user sees it ("/" for the top).
  static std::string displayName(const std::string& path);
};

}  // namespace vx
