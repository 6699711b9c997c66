/*
 * Lists a directory with QDir and derives parent paths and names from path strings. Paths are
 * cleaned first, so a trailing slash does not change the result.
 */
#include "Platform/UI/PictureFolder.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

PictureFolder PictureFolder::list(const std::string& path) {
  PictureFolder folder;
  QDir dir(QString::fromStdString(path));
  folder.path = QDir::cleanPath(dir.absolutePath()).toStdString();
  for (const QFileInfo& f : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable,
                                              QDir::Name | QDir::IgnoreCase))
    folder.folders.push_back(f.absoluteFilePath().toStdString());
  QStringList filters{"*.jpg", "*.jpeg", "*.png", "*.JPG", "*.JPEG", "*.PNG"};
  // QDir::Time sorts by modification time, newest first.
  for (const QFileInfo& f : dir.entryInfoList(filters, QDir::Files | QDir::Readable, QDir::Time))
    folder.pictures.push_back(f.absoluteFilePath().toStdString());
  return folder;
}

std::string PictureFolder::parentOf(const std::string& path) {
  QString clean = QDir::cleanPath(QString::fromStdString(path));
  // The root has no parent, and the empty result lets a caller stop climbing.
  if (clean == "/" || clean.isEmpty()) return "";
  QFileInfo info(clean);
  // "/a/b" gives "/a", and "/a" gives "/".
  return QDir::cleanPath(info.absolutePath()).toStdString();
}

std::string PictureFolder::displayName(const std::string& path) {
  QString clean = QDir::cleanPath(QString::fromStdString(path));
  if (clean == "/") return "/";
  // Only the home folder itself gets this name; folders inside it show their own.
  if (clean == QDir::homePath()) return "Home";
  return QFileInfo(clean).fileName().toStdString();
}

}  // namespace vx
