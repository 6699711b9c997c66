/*
 * Works out the application's directories from the environment and creates each one as it is asked
 * for. Nothing is cached: each call reads the variables again, so a changed override takes effect
 * at the next call. The override is tested first and replaces the whole base, without the
 * "verbalux" level the settings and caches folders otherwise get.
 */
#include "Platform/Foundation/Paths.h"

#include <QDir>
#include <QStandardPaths>
#include <cstdlib>

#include "Platform/Foundation/Files.h"

namespace vx::paths {

namespace {

std::string env(const char* name) {
  // getenv gives null for an unset variable, which must not reach std::string. Unset and
  // set-but-empty look the same to callers.
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// An XDG base directory: the variable when it holds an absolute path, else ~/fallback.
std::string xdgBase(const char* variable, const char* fallback) {
  std::string v = env(variable);
  // A relative value is ignored: "conf" falls back to the home folder, "/conf" is used.
  if (!v.empty() && v[0] == '/') return v;
  return join(QDir::homePath().toStdString(), fallback);
}

std::string made(const std::string& dir) {
  makeDirectories(dir);
  return dir;
}

}  // namespace

std::string join(const std::string& dir, const std::string& name) {
  // An empty dir leaves the name relative; adding the slash would turn "a" into "/a" at the root.
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string homeOverride() { return env(kHomeEnvironmentVariable); }

std::string settingsDirectory() {
  std::string home = homeOverride();
  if (!home.empty()) return made(join(home, "settings"));
  return made(join(xdgBase("XDG_CONFIG_HOME", ".config"), "verbalux"));
}

std::string settingsFile() { return join(settingsDirectory(), "settings.json"); }

std::string cachesDirectory() {
  std::string home = homeOverride();
  if (!home.empty()) return made(join(home, "caches"));
  return made(join(xdgBase("XDG_CACHE_HOME", ".cache"), "verbalux"));
}

std::string picturesDirectory() {
  std::string home = homeOverride();
  if (!home.empty()) return made(join(home, "pictures"));
  // Reads XDG_PICTURES_DIR from the user's user-dirs.dirs.
  QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (pictures.isEmpty()) pictures = QDir::homePath() + "/Pictures";
  return made(pictures.toStdString());
}

}  // namespace vx::paths
