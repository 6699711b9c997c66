// Feeds arbitrary text to the base64 decoder, and arbitrary bytes through the encoder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/Presets/PresetDataCoding.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto decoded = vx::base64DecodedData(text);
  if (decoded) {
    require(decoded->size() <= size / 4 * 3 + 2);
    require(vx::base64DecodedData(vx::base64EncodedString(*decoded)) == decoded);
  }

  const std::vector<uint8_t> bytes(data, data + size);
  const std::string encoded = vx::base64EncodedString(bytes);
  require(encoded.size() == (size + 2) / 3 * 4);
  require(vx::base64DecodedData(encoded) == bytes);

  // The percent escapes round-trip every valid UTF-8 text.
  if (vx::isValidUtf8(text)) {
    require(vx::stringByReplacingPercentEscapes(vx::stringByAddingPercentEscapes(text)) ==
            std::string(text));
  }
  return 0;
}
