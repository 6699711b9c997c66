#include "Platform/UI/ImageNamed.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <map>
#include <mutex>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/QtBridge.h"
#include "Platform/UI/Screen.h"

namespace vx {
namespace {

std::mutex gMutex;
std::map<std::string, ImageRef, std::less<>> gCache;  // key: scale + name

// "bt_highlight" -> ("bt_highlight", "png"); "shadow_top.png" -> ("shadow_top", "png").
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
  if (base.size() > 3 && base.compare(base.size() - 3, 3, "@2x") == 0) base.resize(base.size() - 3);
}

std::string findFile(const std::string& file) { return Bundle::main().pathForResource(file); }

}  // namespace

std::string imagePathForName(std::string_view name, float scale) {
  std::string base, ext;
  splitName(name, base, ext);
  std::string one = base + "." + ext, two = base + "@2x." + ext;
  const std::string& first = scale >= 2 ? two : one;
  const std::string& second = scale >= 2 ? one : two;
  std::string path = findFile(first);
  if (path.empty()) path = findFile(second);
  return path;
}

ImageRef imageNamed(std::string_view name) {
  if (name.empty()) return nullptr;
  float screen = Screen::scale();
  std::string key = std::to_string(int(screen)) + ":" + std::string(name);
  {
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gCache.find(key);
    if (it != gCache.end()) return it->second;
  }
  std::string path = imagePathForName(name, screen);
  ImageRef image;
  if (!path.empty()) {
    QImageReader reader(QString::fromStdString(path));
    QImage img = reader.read();
    if (!img.isNull()) {
      // Qt tags "@2x" files with a pixel ratio of 2; our Image carries the scale itself, and a
      // second ratio would halve the picture again when painted.
      img.setDevicePixelRatio(1);
      bool twoX = path.size() > 7 && path.find("@2x.") != std::string::npos;
      if (img.format() != QImage::Format_ARGB32_Premultiplied && img.hasAlphaChannel())
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      image = qt::makeImage(std::move(img), twoX ? 2.0f : 1.0f);
    }
  }
  // Missing images are not cached, so images generated later are still found.
  if (image) {
    std::lock_guard<std::mutex> lock(gMutex);
    gCache[key] = image;
  }
  return image;
}

void clearImageCache() {
  std::lock_guard<std::mutex> lock(gMutex);
  gCache.clear();
}

}  // namespace vx
