// Pasted preset strings as mail and chat programs hand them back: with spaces or line breaks
// around them, or with the base64 padding of the data value unescaped ("data=…AA=="). The
// stored form is never this one; it is only how a paste is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The preset string in the form the reader takes: surrounding white space removed and every
// "=" after the first one of the data piece escaped. Other text is returned trimmed.
std::string PresetPasteStringNormalized(std::string_view pasted);

// The value of the "id" piece of a (normalized) preset string; none without one.
std::optional<std::string> PresetPasteStringId(std::string_view urlString);

}  // namespace vx
