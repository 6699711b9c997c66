// Death-test patterns for failed checks.
#pragma once

#include <cstring>
#include <string>

namespace vxtest {

// The report of a failed check with this condition text, escaped for use as a death-test regex.
inline std::string checkPattern(const std::string& text) {
  std::string out = "check failed: \"";
  for (char c : text) {
    if (std::strchr("\\^$.|?*+()[]{}", c)) out += '\\';
    out += c;
  }
  out += "\"";
  return out;
}

}  // namespace vxtest
