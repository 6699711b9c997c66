#include "Platform/UI/ImageNamed.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/QtBridge.h"
#include "Platform/UI/Screen.h"

namespace vx {
namespace {

constexpr int kLargestSet = 4;

std::mutex gMutex;
std::map<std::string, ImageRef, std::less<>> gCache;  // key: set + ":" + name
std::map<const Image*, std::string> gNames;           // cached image -> name it was asked by
std::map<std::string, ImageRef> gByPath;  // file -> its image, whatever scale asked for it

// "bt_highlight" -> ("bt_highlight", "png"); "shadow_top@2x.png" -> ("shadow_top", "png").
void splitName(std::string_view name, std::string& base, std::string& ext) {
  std::size_t dot = name.rfind('.');
  std::size_t slash = name.rfind('/');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) &&
      dot + 1 < name.size()) {
    base = std::string(name.substr(0, dot));
    ext = std::string(name.substr(dot + 1));
  } else {
    base = std::string(name);
    ext = "png";
  }
  if (base.size() > 3 && base[base.size() - 3] == '@' && base.back() == 'x' &&
      base[base.size() - 2] >= '1' && base[base.size() - 2] <= '0' + kLargestSet)
    base.resize(base.size() - 3);
}

std::string fileName(const std::string& base, const std::string& ext, int set) {
  return set == 1 ? base + "." + ext : base + "@" + std::to_string(set) + "x." + ext;
}

// The set wanted for a scale: the smallest at or above it.
int wantedSet(float scale) { return std::clamp(int(std::ceil(scale - 0.01f)), 1, kLargestSet); }

// The path and set found for `name` at `scale` (set 0 when none).
std::pair<std::string, int> findSet(std::string_view name, float scale) {
  std::string base, ext;
  splitName(name, base, ext);
  int want = wantedSet(scale);
  for (int set = want; set <= kLargestSet; ++set) {
    std::string path = Bundle::main().pathForResource(fileName(base, ext, set));
    if (!path.empty()) return {path, set};
  }
  for (int set = want - 1; set >= 1; --set) {
    std::string path = Bundle::main().pathForResource(fileName(base, ext, set));
    if (!path.empty()) return {path, set};
  }
  return {{}, 0};
}

ImageRef load(const std::string& path, int set) {
  QImageReader reader(QString::fromStdString(path));
  QImage img = reader.read();
  if (img.isNull()) return nullptr;
  // Qt tags "@2x" files with a pixel ratio; our Image carries the scale itself, and a second
  // ratio would shrink the picture again when painted.
  img.setDevicePixelRatio(1);
  if (img.format() != QImage::Format_ARGB32_Premultiplied && img.hasAlphaChannel())
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return qt::makeImage(std::move(img), float(set));
}

}  // namespace

std::string imagePathForName(std::string_view name, float scale) {
  return findSet(name, scale).first;
}

ImageRef imageNamedAtScale(std::string_view name, float scale) {
  if (name.empty()) return nullptr;
  std::string key = std::to_string(wantedSet(scale)) + ":" + std::string(name);
  {
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gCache.find(key);
    if (it != gCache.end()) return it->second;
  }
  auto [path, set] = findSet(name, scale);
  ImageRef image;
  {
    // Scales that fall back to the same file share one image.
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gByPath.find(path);
    if (it != gByPath.end()) image = it->second;
  }
  if (!image && !path.empty()) image = load(path, set);
  // Missing images are not cached, so images generated later are still found.
  if (image) {
    std::lock_guard<std::mutex> lock(gMutex);
    auto [it, added] = gCache.emplace(key, image);
    if (added) {
      gNames[image.get()] = std::string(name);
      gByPath.emplace(path, image);
    }
    return it->second;
  }
  return image;
}

ImageRef imageNamed(std::string_view name) { return imageNamedAtScale(name, Screen::scale()); }

ImageRef sharperNamedImage(const Image& image, float scale) {
  if (wantedSet(scale) <= int(std::lround(image.scale()))) return nullptr;
  std::string name;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gNames.find(&image);
    if (it == gNames.end()) return nullptr;
    name = it->second;
  }
  ImageRef better = imageNamedAtScale(name, scale);
  return better && better->scale() > image.scale() ? better : nullptr;
}

void clearImageCache() {
  std::lock_guard<std::mutex> lock(gMutex);
  gCache.clear();
  gNames.clear();
  gByPath.clear();
}

}  // namespace vx
