// Fonts over Qt: the registry loads each file once into the application font database and
// remembers the face (family, weight, style) it holds; a Font is that face at a size.
#include "Platform/Graphics/Font.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "JTCore/JTCheck.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/FontQtBridge.h"

namespace vx {

void ensureFontSupport() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  // Checked on every call: an application object made elsewhere may have come and gone.
  if (!QCoreApplication::instance()) {
    // Without a display the toolkit still renders text through its offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "verbalux";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives as long as the process
  }
  JTCheckText(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr,
              "fonts need a QGuiApplication");
}

namespace {

// A face loaded from a file (or the toolkit's default face when `family` is empty).
struct Face {
  QString family;
  int weight = QFont::Normal;
  QFont::Style style = QFont::StyleNormal;
  QRawFont raw;  // for glyph coverage; guarded by the registry's mutex
};

// One point per device unit: 2835 dots per metre is 72 dots per inch once rounded.
const QImage& pointDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_Grayscale8);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
  }();
  return device;
}

std::string defaultFontsDirectory() {
  if (const char* env = std::getenv(kFontsDirEnvironmentVariable); env && *env) return env;
  std::vector<std::string> candidates;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    candidates.push_back(std::string(data) + "/verbalux-fonts");
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    candidates.push_back(std::string(home) + "/.local/share/verbalux-fonts");
  }
  candidates.push_back("/usr/local/share/verbalux-fonts");
  for (const std::string& dir : candidates) {
    if (QFile::exists(QString::fromStdString(dir))) return dir;
  }
  return candidates.back();
}

}  // namespace

namespace detail {
struct FontData {
  std::string name;
  float pointSize = 0;
  bool fallback = false;
  QFont font;  // sized for pointDevice()
  std::shared_ptr<Face> face;
  qreal ascent = 0, descent = 0, leading = 0;
};
}  // namespace detail

struct FontRegistry::Impl {
  std::mutex mutex;
  bool manifestRead = false;
  std::string fontsDir;
  std::vector<Entry> entries;
  std::map<std::string, std::shared_ptr<Face>> faces;        // by name, once looked up
  std::map<std::string, std::shared_ptr<Face>> filesLoaded;  // by path
  std::shared_ptr<Face> defaultFace;

  void readDefaultManifestLocked() {
    if (manifestRead) return;
    manifestRead = true;
    std::string manifest = Bundle::main().pathForResource("fonts", "tsv");
    if (manifest.empty()) {
      std::fprintf(stderr, "Fonts: no font manifest \"fonts.tsv\" among the resources\n");
      fontsDir = defaultFontsDirectory();
      return;
    }
    readManifestLocked(manifest, defaultFontsDirectory());
  }

  bool readManifestLocked(const std::string& path, const std::string& dir) {
    manifestRead = true;
    fontsDir = dir;
    entries.clear();
    faces.clear();
    std::ifstream in(path);
    if (!in) {
      std::fprintf(stderr, "Fonts: cannot read the font manifest %s\n", path.c_str());
      return false;
    }
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      if (header) {  // the column names
        header = false;
        continue;
      }
      std::istringstream fields(line);
      std::string name, file;
      if (!std::getline(fields, name, '\t') || !std::getline(fields, file, '\t')) continue;
      if (name.empty() || file.empty()) continue;
      setLocked(name, file[0] == '/' ? file : dir + "/" + file);
    }
    return true;
  }

  void setLocked(const std::string& name, const std::string& path) {
    faces.erase(name);
    for (Entry& e : entries) {
      if (e.name == name) {
        e.path = path;
        return;
      }
    }
    entries.push_back({name, path});
  }

  const Entry* findLocked(const std::string& name) const {
    for (const Entry& e : entries) {
      if (e.name == name) return &e;
    }
    return nullptr;
  }

  std::shared_ptr<Face> loadFileLocked(const std::string& path) {
    if (auto it = filesLoaded.find(path); it != filesLoaded.end()) return it->second;
    std::shared_ptr<Face> face;
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::ReadOnly)) {
      QByteArray bytes = file.readAll();
      int id = QFontDatabase::addApplicationFontFromData(bytes);
      QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
      QRawFont raw(bytes, 12);
      if (!families.isEmpty() && raw.isValid()) {
        face = std::make_shared<Face>();
        face->family = families.first();
        face->weight = raw.weight();
        face->style = raw.style();
        face->raw = raw;
      }
    }
    if (face) filesLoaded[path] = face;  // a failed file is tried again only for new names
    return face;
  }

  std::shared_ptr<Face> defaultFaceLocked() {
    if (!defaultFace) {
      defaultFace = std::make_shared<Face>();
      QFont font = QGuiApplication::font();
      defaultFace->family = font.family();
      defaultFace->raw = QRawFont::fromFont(font);
    }
    return defaultFace;
  }

  // The face drawn for `name`, and whether it stands in for a missing one.
  std::pair<std::shared_ptr<Face>, bool> faceLocked(const std::string& name) {
    readDefaultManifestLocked();
    if (auto it = faces.find(name); it != faces.end()) {
      return {it->second, fallbackNames.count(name) == 0};
    }
    const Entry* entry = findLocked(name);
    if (entry) {
      if (auto face = loadFileLocked(entry->path)) {
        faces[name] = face;
        return {face, true};
      }
    }
    // Missing: say so once per name; later fonts of that name reuse the stand-in silently.
    std::shared_ptr<Face> standIn;
    std::string standInName;
    bool interface = name == kSystemFontName || name == kBoldSystemFontName;
    if (!interface && name != kFallbackFontName) {
      auto [face, own] = faceLocked(kFallbackFontName);
      if (own) {
        standIn = face;
        standInName = kFallbackFontName;
      }
    }
    if (!standIn) {
      standIn = defaultFaceLocked();
      standInName = standIn->family.toStdString();
    }
    std::fprintf(stderr, "Fonts: no font file for \"%s\" (%s); drawing with \"%s\" instead\n",
                 name.c_str(), entry ? entry->path.c_str() : "not in the font manifest",
                 standInName.c_str());
    fallbackNames.insert(name);
    faces[name] = standIn;
    return {standIn, false};
  }

  std::set<std::string> fallbackNames;
};

FontRegistry::FontRegistry() : d_(std::make_unique<Impl>()) {}

FontRegistry& FontRegistry::shared() {
  static FontRegistry* registry = new FontRegistry();  // used by worker threads until exit
  return *registry;
}

std::vector<std::string> FontRegistry::names() const {
  std::lock_guard lock(d_->mutex);
  d_->readDefaultManifestLocked();
  std::vector<std::string> out;
  for (const Entry& e : d_->entries) out.push_back(e.name);
  return out;
}

std::string FontRegistry::pathForName(const std::string& name) const {
  std::lock_guard lock(d_->mutex);
  d_->readDefaultManifestLocked();
  const Entry* e = d_->findLocked(name);
  return e ? e->path : std::string();
}

std::string FontRegistry::fontsDirectory() const {
  std::lock_guard lock(d_->mutex);
  d_->readDefaultManifestLocked();
  return d_->fontsDir;
}

void FontRegistry::setFontFile(const std::string& name, const std::string& path) {
  std::lock_guard lock(d_->mutex);
  d_->readDefaultManifestLocked();
  d_->fallbackNames.erase(name);
  d_->setLocked(name, path);
}

bool FontRegistry::loadManifest(const std::string& manifestPath, const std::string& fontsDir) {
  std::lock_guard lock(d_->mutex);
  d_->fallbackNames.clear();
  return d_->readManifestLocked(manifestPath, fontsDir);
}

// --- Font ---------------------------------------------------------------------------------------

namespace {

std::shared_ptr<const detail::FontData> makeFontData(const std::string& name, float pointSize) {
  ensureFontSupport();
  auto data = std::make_shared<detail::FontData>();
  data->name = name;
  data->pointSize = pointSize;
  FontRegistry::Impl& registry = FontRegistry::shared().impl();
  {
    std::lock_guard lock(registry.mutex);
    auto [face, own] = registry.faceLocked(name);
    data->face = face;
    data->fallback = !own;
  }
  QFont font(data->face->family);
  // Bold is asked of the face as well, so a stand-in default face is drawn bold too.
  bool bold = name == kBoldSystemFontName;
  font.setWeight(static_cast<QFont::Weight>(bold ? int(QFont::Bold) : data->face->weight));
  font.setStyle(data->face->style);
  // Unhinted outlines scale in proportion, so a word measured at one size keeps its shape at
  // another; the stamp sizing depends on that.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setPointSizeF(pointSize > 0 ? pointSize : 0.01);
  data->font = font;
  QFontMetricsF metrics(font, &pointDevice());
  data->ascent = metrics.ascent();
  data->descent = metrics.descent();
  data->leading = metrics.leading();
  return data;
}

}  // namespace

Font::Font() : Font(makeFontData(kSystemFontName, 17)) {}

Font::Font(std::shared_ptr<const detail::FontData> d) : d_(std::move(d)) {}

Font Font::fontWithName(const std::string& name, float pointSize) {
  return Font(makeFontData(name, pointSize));
}

Font Font::systemFontOfSize(float pointSize) {
  return Font(makeFontData(kSystemFontName, pointSize));
}

Font Font::boldSystemFontOfSize(float pointSize) {
  return Font(makeFontData(kBoldSystemFontName, pointSize));
}

Font Font::fontWithSize(float pointSize) const { return Font(makeFontData(d_->name, pointSize)); }

const std::string& Font::name() const { return d_->name; }
std::string Font::familyName() const { return d_->face->family.toStdString(); }
float Font::pointSize() const { return d_->pointSize; }
bool Font::isFallback() const { return d_->fallback; }
float Font::ascender() const { return static_cast<float>(d_->ascent); }
float Font::descender() const { return static_cast<float>(d_->descent); }
float Font::lineHeight() const {
  return static_cast<float>(d_->ascent + d_->descent + d_->leading);
}

bool Font::hasGlyph(char32_t c) const {
  std::lock_guard lock(FontRegistry::shared().impl().mutex);
  return d_->face->raw.supportsCharacter(static_cast<uint>(c));
}

char32_t Font::firstUndrawableCharacter(std::string_view text) const {
  // The toolkit falls back character by character to installed fonts; its metrics answer for
  // the face and those fallbacks together.
  QFontMetricsF metrics(d_->font, &pointDevice());
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
  for (char32_t c : s.toUcs4()) {
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Control) return c;
    if (category == QChar::Other_Format) continue;
    if (c >= 0xFE00 && c <= 0xFE0F) continue;    // variation selectors
    if (c >= 0xE0100 && c <= 0xE01EF) continue;  // ideographic variation selectors
    if (!metrics.inFontUcs4(c)) return c;
  }
  return 0;
}

Size Font::sizeWithText(std::string_view text) const {
  QFontMetricsF metrics(d_->font, &pointDevice());
  qreal width = metrics.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
  return {static_cast<float>(width), lineHeight()};
}

namespace qt {

QFont qfont(const Font& font, const QPaintDevice& device) {
  QFont f = font.data().font;
  int dpi = device.logicalDpiY();
  if (dpi > 0 && dpi != 72) f.setPointSizeF(f.pointSizeF() * 72.0 / dpi);
  return f;
}

QFont qfont(const Font& font) { return font.data().font; }

QFontMetricsF fontMetrics(const Font& font) {
  return QFontMetricsF(font.data().font, &pointDevice());
}

}  // namespace qt
}  // namespace vx
