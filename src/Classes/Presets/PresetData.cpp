/*
 * Carries the generic half of a preset: its string form and the creation of concrete presets
 * through a table of classes. The bundle settings are read once into a Configuration, which also
 * holds the matching class record that the static factories call through. Reading a string runs
 * from setPresetFromUrlString through the scanner into the virtual setPresetDataFromString;
 * writing goes the opposite way through presetDataAsString.
 */
#include "Classes/Presets/PresetData.h"

#include <array>

#include "Classes/Presets/PresetDataString.h"
#include "Classes/Presets/VerbaluxPreset.h"
#include "Platform/Foundation/Bundle.h"

namespace vx {
namespace {

// The preset classes the generic side can be configured with, by class name.
const PresetDataClass* findPresetClass(const std::string& name) {
  // A further preset class has to be added here, with the array size raised, before the bundle
  // setting can select it. The comparison below is exact, including case.
  static const std::array<const PresetDataClass*, 1> kClasses = {&VerbaluxPreset::presetClass()};
  for (const PresetDataClass* c : kClasses) {
    if (name == c->className) return c;
  }
  return nullptr;
}

struct Configuration {
  std::string presetDataId;
  std::string presetDataVersion;
  std::string presetDataClassName;
  const PresetDataClass* presetClass = nullptr;
};

// The function-local static is built on the first call, and the language guarantees that
// concurrent first calls build it once.
const Configuration& configuration() {
  static const Configuration config = [] {
    Configuration c;
    const Bundle& bundle = Bundle::main();
    c.presetDataId = bundle.infoString("JtPresetDataId");
    c.presetDataVersion = bundle.infoString("JtPresetDataVersion");
    c.presetDataClassName = bundle.infoString("JtPresetDataClass");
    // Stays null for an unlisted name, which makes the factories below return none instead of
    // failing here.
    c.presetClass = findPresetClass(c.presetDataClassName);
    return c;
  }();
  return config;
}

}  // namespace

PresetData::PresetData() = default;
PresetData::~PresetData() = default;

const std::string& PresetData::presetDataId() { return configuration().presetDataId; }
const std::string& PresetData::presetDataVersion() { return configuration().presetDataVersion; }
const std::string& PresetData::presetDataClassName() { return configuration().presetDataClassName; }

std::optional<std::string> PresetData::presetDataAsString() const { return std::nullopt; }

// The base refuses all data, so setPresetFromUrlString returns false on an object whose class does
// not override this.
bool PresetData::setPresetDataFromString(const std::optional<std::string>&) { return false; }

bool PresetData::savePresetToDisk() { return true; }

std::string PresetData::presetAsUrlString() const {
  // When presetDataAsString yields none, the string has no data pair at all.
  return PresetDataMakeString(presetDataId(), presetDataVersion(), name_, presetDataAsString());
}

bool PresetData::setPresetFromUrlString(std::string_view urlString) {
  const PresetDataStringScan scan = PresetDataScanString(urlString);
  // The version is replaced even by none, whereas the name is kept when the string has no name
  // pair.
  dataVersion_ = scan.version;
  // A name whose escapes do not decode is read as the empty name.
  if (scan.hasName) name_ = scan.name.value_or(std::string());
  // Missing and undecodable data both arrive as none, and the concrete class decides whether that
  // counts as a failure.
  return setPresetDataFromString(scan.data);
}

bool PresetData::canSetPresetFromUrlString(std::string_view urlString) const {
  // Does a full read into a temporary preset, so it costs as much as creating one.
  return createPresetFromUrlString(urlString) != nullptr;
}

std::string PresetData::description() const {
  return "id=\"" + presetDataId() + "\" version=" + dataVersion_.value_or("(null)") + " name=\"" +
         name_ + "\" url=" + presetAsUrlString();
}

std::unique_ptr<PresetData> PresetData::createPreset() {
  const PresetDataClass* c = configuration().presetClass;
  return c ? c->create() : nullptr;
}

std::unique_ptr<PresetData> PresetData::createPresetFromUrlString(std::string_view urlString) {
  std::unique_ptr<PresetData> preset = createPreset();
  // A preset whose read failed may already carry the new name and version; it is dropped here, so
  // callers never see it half read.
  if (!preset || !preset->setPresetFromUrlString(urlString)) return nullptr;
  return preset;
}

std::unique_ptr<PresetData> PresetData::presetWithIndex(int32_t index) {
  const PresetDataClass* c = configuration().presetClass;
  return c ? c->presetWithIndex(index) : nullptr;
}

std::unique_ptr<PresetData> PresetData::customPresetWithIndex(int32_t index) {
  const PresetDataClass* c = configuration().presetClass;
  return c ? c->customPresetWithIndex(index) : nullptr;
}

}  // namespace vx
