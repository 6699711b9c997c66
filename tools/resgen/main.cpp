// resgen: draws every image resource of the application into a folder, at scales 1 to 4, and
// the application icon at the freedesktop sizes.
//
//   resgen <output folder>
//   resgen --sheet <file.png>      (a review sheet of every image at 2x)
//
// Each image is drawn in points by one function and rendered at every scale, so a "@2x",
// "@3x" or "@4x" file is a sharper drawing, not an enlargement: a window scaled up uniformly
// shows its images sharp at any scale. Names ending in _xNyM have their stretchable pixel at
// (N, M), except that the tabs are drawn as high as the 34-point tab buttons, which puts their
// middle row at 17; the drawings keep a plain band around that pixel so any stretch looks
// right. Icon masks ("_g") only carry shape in their alpha; the application colours them.
// The icon goes to icons/hicolor/NxN/apps/verbalux.png below the output folder.
#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cmath>
#include <cstdio>
#include <vector>

#include "AppIcon.h"
#include "Resource.h"

namespace {

using resgen::kInk;
using resgen::kPanel;
using resgen::Resource;

constexpr int kScales[] = {1, 2, 3, 4};

// Writes through a temporary file, so that a reader never sees half an image.
bool save(const QImage& img, const QString& file) {
  const QString tmp = file + ".tmp";
  if (!img.save(tmp, "PNG")) {
    std::fprintf(stderr, "resgen: cannot write %s\n", qPrintable(tmp));
    return false;
  }
  QDir().remove(file);
  if (!QDir().rename(tmp, file)) {
    std::fprintf(stderr, "resgen: cannot write %s\n", qPrintable(file));
    return false;
  }
  return true;
}

bool render(const Resource& res, int scale, const QString& folder) {
  QSize px(int(std::lround(res.size.width() * scale)), int(std::lround(res.size.height() * scale)));
  QImage img(px, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.scale(scale, scale);
    res.draw(p, res.size);
  }
  img.setDotsPerMeterX(int(3780 * scale));
  img.setDotsPerMeterY(int(3780 * scale));
  const QString suffix = scale == 1 ? QString() : QString::asprintf("@%dx", scale);
  return save(img, folder + "/" + res.name + suffix + ".png");
}

// The application icon at every hicolor size, where the freedesktop icon theme looks for it.
bool writeAppIcons(const QString& folder) {
  for (int size : resgen::kAppIconSizes) {
    const QString dir =
        QString::asprintf("%s/icons/hicolor/%dx%d/apps", qPrintable(folder), size, size);
    if (!QDir().mkpath(dir)) {
      std::fprintf(stderr, "resgen: cannot create %s\n", qPrintable(dir));
      return false;
    }
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing, true);
      resgen::drawAppIcon(p, size);
    }
    if (!save(img, dir + "/verbalux.png")) return false;
  }
  return true;
}

// A review sheet: every image at 2x, masks tinted dark on light and light on dark, the others
// over the panel colour and over the dark bars' colour.
bool writeSheet(const QString& file) {
  std::vector<Resource> list = resgen::resources();
  const int cell = 140, cols = 6;
  int rows = int((list.size() + cols - 1) / cols);
  QImage sheet(cols * cell * 2, rows * cell, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(128, 128, 128));
  QPainter p(&sheet);
  for (std::size_t i = 0; i < list.size(); i++) {
    const Resource& res = list[i];
    QImage img(QSize(int(res.size.width() * 2), int(res.size.height() * 2)),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter ip(&img);
      ip.setRenderHint(QPainter::Antialiasing, true);
      ip.scale(2, 2);
      res.draw(ip, res.size);
    }
    bool mask = res.name.endsWith("_g");
    for (int half = 0; half < 2; half++) {
      QRect box(int(i % cols) * cell * 2 + half * cell, int(i / cols) * cell, cell, cell);
      p.fillRect(box.adjusted(2, 2, -2, -2), half == 0 ? kPanel : kInk);
      QImage shown = img;
      if (mask) {
        QPainter mp(&shown);
        mp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        mp.fillRect(shown.rect(), half == 0 ? QColor(26, 26, 26) : Qt::white);
      }
      QSize sz = shown.size().boundedTo(QSize(cell - 8, cell - 8));
      QRect dst(box.center().x() - sz.width() / 2, box.center().y() - sz.height() / 2, sz.width(),
                sz.height());
      p.drawImage(dst, shown);
    }
  }
  p.end();
  return sheet.save(file, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  // Painting into images needs no application object: nothing here draws text.
  if (argc == 3 && QString::fromLatin1(argv[1]) == "--sheet")
    return writeSheet(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
  if (argc != 2) {
    std::fprintf(stderr, "usage: resgen <output folder>\n       resgen --sheet <file.png>\n");
    return 2;
  }
  QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "resgen: cannot create %s\n", qPrintable(folder));
    return 1;
  }
  for (const Resource& res : resgen::resources())
    for (int scale : kScales)
      if (!render(res, scale, folder)) return 1;
  return writeAppIcons(folder) ? 0 : 1;
}
