/*
 * Converts between raw bytes and the two text encodings with plain arithmetic on character ranges.
 * The encoders accept any bytes, while the decoders return none on the first fault they detect and
 * never hand out the part decoded so far. The percent decoder also checks its whole result as
 * UTF-8 before returning it.
 */
#include "Classes/Presets/PresetDataCoding.h"

#include "Platform/Foundation/Utf8.h"

namespace vx {

namespace {

// "%", "&" and "=" are not in the kept set, so an encoded value cannot be mistaken for an escape
// or a separator of the preset string.
bool isKeptInEscapes(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')':
      return true;
    default:
      return false;
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isBase64Space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

}  // namespace

std::string stringByAddingPercentEscapes(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    // Without the unsigned cast a byte above 127 could be negative and index outside kHex. The
    // byte 0xC3 gives the digits 12 and 3, hence "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (isKeptInEscapes(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::optional<std::string> stringByReplacingPercentEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must lie inside the string: for "%4" the size is 2 and 0 + 2 >= 2 fails the
    // read.
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = hexValue(s[i + 1]);
    const int lo = hexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "%2F" gives 2 * 16 + 15 = 47, the character "/".
    out += static_cast<char>(hi * 16 + lo);
    // Skips the two digits; the loop's own increment then moves past the last of them.
    i += 2;
  }
  // Checked only at the end, because one character may be spread over several escapes, as in
  // "%C3%A9".
  if (!isValidUtf8(out)) return std::nullopt;
  return out;
}

bool isValidUtf8(std::string_view s) { return utf8::isValid(s); }

std::string base64EncodedString(std::span<const uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes become one 24-bit number that is read as four 6-bit indices. "Man" is 0x4D616E,
    // giving 19, 22, 5 and 46, hence "TWFu".
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += kBase64Alphabet[(v >> 6) & 63];
    out += kBase64Alphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    // The missing bytes count as zero bits: "M" gives the indices 19 and 16, hence "TQ==".
    const uint32_t v = uint32_t{bytes[i]} << 16;
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += kBase64Alphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> base64DecodedData(std::string_view text) {
  std::vector<uint8_t> out;
  // The extra 2 leaves room for the bytes of an unpadded last group.
  out.reserve(text.size() / 4 * 3 + 2);
  uint32_t group = 0;
  int count = 0;            // characters of the current four-character group seen so far
  bool afterFirst = false;  // the last significant character opened a group
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isBase64Space(c)) continue;
    if (c == '=') {
      // Elsewhere "=" is skipped without closing the group, so "TW=Fu" decodes like "TWFu".
      if (afterFirst) {
        // One character carries no whole byte: only a padded group may end there.
        std::size_t j = i + 1;
        while (j < text.size() && isBase64Space(text[j])) ++j;
        if (j == text.size() || text[j] != '=') return std::nullopt;
      }
      // Cleared so that the second "=" of an accepted pair is not tested in its turn.
      afterFirst = false;
      continue;
    }
    const int v = base64Value(c);
    if (v < 0) return std::nullopt;
    group = (group << 6) | static_cast<uint32_t>(v);
    ++count;
    afterFirst = count == 1;
    if (count == 4) {
      // Each cast keeps the low eight bits, which splits the 24-bit group into its three bytes.
      out.push_back(static_cast<uint8_t>(group >> 16));
      out.push_back(static_cast<uint8_t>(group >> 8));
      out.push_back(static_cast<uint8_t>(group));
      group = 0;
      count = 0;
    }
  }
  // Two characters hold 12 bits, of which the lowest 4 are dropped: "TQ" is 1232, and 1232 >> 4 is
  // 77, "M". Three hold 18 bits and lose 2. A single leftover character adds no byte.
  if (count == 2) {
    out.push_back(static_cast<uint8_t>(group >> 4));
  } else if (count == 3) {
    out.push_back(static_cast<uint8_t>(group >> 10));
    out.push_back(static_cast<uint8_t>(group >> 2));
  }
  return out;
}

}  // namespace vx
