// The generic preset: a name, the preset string form and the application-wide identification of
// presets. What a preset contains is left to the concrete class named by the bundle setting
// "JtPresetDataClass"; every preset the generic side creates is of that class.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

class PresetData;

// How the generic side reaches a concrete preset class by its name.
struct PresetDataClass {
  const char* className;
  std::unique_ptr<PresetData> (*create)();
  std::unique_ptr<PresetData> (*presetWithIndex)(int32_t index);
  std::unique_ptr<PresetData> (*customPresetWithIndex)(int32_t index);
};

class PresetData {
 public:
  PresetData();
  virtual ~PresetData();
  PresetData(const PresetData&) = default;
  PresetData& operator=(const PresetData&) = default;

  // Application-wide values from the bundle settings "JtPresetDataId", "JtPresetDataVersion"
  // and "JtPresetDataClass", read once before the first use and kept for the process.
  static const std::string& presetDataId();
  static const std::string& presetDataVersion();
  static const std::string& presetDataClassName();

  // The "ver" of the last preset string read into this object; none if never read.
  const std::optional<std::string>& dataVersion() const { return dataVersion_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Content operations; the base has no content.
  virtual std::optional<std::string> presetDataAsString() const;
  virtual bool setPresetDataFromString(const std::optional<std::string>& dataString);
  // Stores the preset; false when the settings file could not be written (the change is kept
  // and goes to disk with the next save). The base has nothing to store.
  virtual bool savePresetToDisk();

  // id=…&ver=…&name=…&data=…, the stored and pasted form of a preset.
  std::string presetAsUrlString() const;
  // Reads a preset string into this object. Name and version are taken as they are met, so a
  // read that fails on its data still leaves them changed; the content changes only on success.
  bool setPresetFromUrlString(std::string_view urlString);
  // Whether createPresetFromUrlString would succeed; this object is not touched.
  bool canSetPresetFromUrlString(std::string_view urlString) const;
  // id="…" version=… name="…" url=…
  std::string description() const;

  // A new preset of the configured class; none when the class name names no preset class.
  static std::unique_ptr<PresetData> createPreset();
  // A new preset read from the string; none when the read fails.
  static std::unique_ptr<PresetData> createPresetFromUrlString(std::string_view urlString);
  // Store reads, forwarded to the configured class; none when there is no such class.
  static std::unique_ptr<PresetData> presetWithIndex(int32_t index);
  static std::unique_ptr<PresetData> customPresetWithIndex(int32_t index);

 private:
  std::optional<std::string> dataVersion_;
  std::string name_ = "No Name";
};

}  // namespace vx
