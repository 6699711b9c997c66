// Feeds arbitrary text to the preset string reader: the scan, the escapes and the data block.
// A read either succeeds with a style the renderer accepts, or leaves the block as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Classes/Presets/PresetDataCoding.h"
#include "Classes/Presets/PresetDataString.h"
#include "Classes/Presets/VerbaluxPresetBlock.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

bool sameStyle(const JTStamperStyle& a, const JTStamperStyle& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vx::PresetDataStringScan scan = vx::PresetDataScanString(text);

  vx::VerbaluxPresetBlock block;
  block.fontIds = {99};
  std::memset(&block.stamperStyle, 0x5A, sizeof block.stamperStyle);
  const vx::VerbaluxPresetBlock before = block;

  const vx::VerbaluxPresetBlockError error = vx::VerbaluxPresetBlockRead(scan.data, &block);
  if (error != vx::VerbaluxPresetBlockError::Ok) {
    require(block.fontIds == before.fontIds && sameStyle(block.stamperStyle, before.stamperStyle));
    return 0;
  }
  require(vx::VerbaluxPresetStyleIsUsable(block.stamperStyle));
  require(block.fontIds.size() <= static_cast<size_t>(vx::VerbaluxPresetMaxBlockFonts));

  // What was read is written back and reads the same, through a whole preset string.
  const std::string name = scan.name.value_or("");
  const std::string again =
      vx::PresetDataMakeString("VX", scan.version.value_or("1.0"), name,
                               vx::VerbaluxPresetBlockString(block.fontIds, block.stamperStyle));
  const vx::PresetDataStringScan rescan = vx::PresetDataScanString(again);
  require(rescan.name == name);
  vx::VerbaluxPresetBlock back;
  require(vx::VerbaluxPresetBlockRead(rescan.data, &back) == vx::VerbaluxPresetBlockError::Ok);
  require(back.fontIds == block.fontIds && sameStyle(back.stamperStyle, block.stamperStyle));
  return 0;
}
