// One image resource of the application: a name, a size in points and the function that draws
// it in points. resgen renders each one at every scale it writes.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <functional>
#include <vector>

namespace resgen {

using Draw = std::function<void(QPainter&, QSizeF)>;

struct Resource {
  QString name;  // file name without the scale suffix and extension; ".png" added
  QSizeF size;   // points
  Draw draw;
};

// A family of images adds its resources to the list in the order of the review sheet.
class ResourceList {
 public:
  void add(const QString& name, double w, double h, Draw draw) {
    list_.push_back({name, QSizeF(w, h), std::move(draw)});
  }
  void add(const char* name, double w, double h, Draw draw) {
    add(QString::fromLatin1(name), w, h, std::move(draw));
  }
  std::vector<Resource> take() { return std::move(list_); }

 private:
  std::vector<Resource> list_;
};

// The design's palette.
inline const QColor kInk(31, 36, 41);             // dark surfaces
inline const QColor kInkTop(60, 67, 76);          // top of the dark bars
inline const QColor kAccent(158, 232, 242);       // the slider bar's cyan, used for selections
inline const QColor kAccentDeep(62, 176, 196);    // borders of selected parts
inline const QColor kPanel(237, 239, 242);        // light panel body
inline const QColor kPanelLine(186, 192, 199);    // hairlines on the panel
inline const QColor kInactiveTop(206, 211, 217);  // inactive tab
inline const QColor kInactiveBottom(184, 190, 197);

inline QColor alpha(QColor c, double a) {
  c.setAlphaF(a);
  return c;
}

// The families, one file each.
void addBars(ResourceList& list);      // header, footer, background pattern, menu panel
void addControls(ResourceList& list);  // highlights, tabs, segments, slider overlay, knob
void addShadows(ResourceList& list);   // the photo view's shadow frame
void addIcons(ResourceList& list);     // toolbar, close, crop-mode and edit icon masks
void addPresets(ResourceList& list);   // preset thumbnails, custom slot, random-word button

// Every resource, in the order of the review sheet.
std::vector<Resource> resources();

}  // namespace resgen
