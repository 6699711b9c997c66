// Percent escapes and base64, the two encodings inside a preset string. Standard library only,
// so that the preset reader builds and fuzzes without Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Percent-encodes the bytes of a UTF-8 string. ASCII letters, digits and -_.!~*'() are kept;
// every other byte is written as "%" and two upper-case hexadecimal digits.
std::string stringByAddingPercentEscapes(std::string_view s);

// Replaces every "%" and two hexadecimal digits (either case) by its byte. Yields none when an
// escape is cut short or not hexadecimal, or when the result is not valid UTF-8. "+" stays "+".
std::optional<std::string> stringByReplacingPercentEscapes(std::string_view s);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view s);

// Standard alphabet, "=" padding to a multiple of four, no line breaks.
std::string base64EncodedString(std::span<const uint8_t> bytes);

// Decodes base64 text. Tab, line feed, form feed, carriage return and space are skipped, and so
// is every "=", except that an "=" directly after the first character of a four-character group
// fails unless another "=" follows it; any other character outside the alphabet fails.
std::optional<std::vector<uint8_t>> base64DecodedData(std::string_view text);

}  // namespace vx
