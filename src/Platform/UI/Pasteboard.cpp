/*
 * Reads and writes the desktop clipboard through Qt. Each call fetches the clipboard afresh, and
 * without an application object writes do nothing and reads give nullopt. Successful calls to the
 * setters and clear() raise one process-wide counter, which changes by other programs do not
 * touch.
 */
#include "Platform/UI/Pasteboard.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QMimeData>
#include <cctype>
#include <cstdio>

#include "Platform/Graphics/QtBridge.h"

namespace vx {
namespace {

int gChanges = 0;

QClipboard* clipboard() {
  // QGuiApplication::clipboard() needs a running application object.
  return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast matters because tolower() is undefined for negative char values.
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

Pasteboard& Pasteboard::general() {
  static Pasteboard pb;
  return pb;
}

void Pasteboard::setString(const std::string& text) {
  if (QClipboard* cb = clipboard()) {
    cb->setText(QString::fromStdString(text));
    ++gChanges;
  }
}

std::optional<std::string> Pasteboard::string() const {
  QClipboard* cb = clipboard();
  if (!cb) return std::nullopt;
  const QMimeData* md = cb->mimeData();
  if (!md || !md->hasText()) return std::nullopt;
  return md->text().toStdString();
}

bool Pasteboard::containsString() const { return string().has_value(); }

void Pasteboard::setColor(const Color& color) {
  QClipboard* cb = clipboard();
  if (!cb) return;
  auto* md = new QMimeData;
  md->setColorData(qt::toQColor(color));
  md->setText(QString::fromStdString(hexString(color)));
  // The clipboard takes ownership of `md`, so it is not deleted here.
  cb->setMimeData(md);
  ++gChanges;
}

std::optional<Color> Pasteboard::color() const {
  QClipboard* cb = clipboard();
  if (!cb) return std::nullopt;
  const QMimeData* md = cb->mimeData();
  if (!md) return std::nullopt;
  // The colour type comes first because it carries alpha, which the text form loses. An invalid
  // colour falls through to the text.
  if (md->hasColor()) {
    QColor c = qvariant_cast<QColor>(md->colorData());
    if (c.isValid()) return qt::fromQColor(c);
  }
  if (md->hasText()) return parseHexColor(md->text().trimmed().toStdString());
  return std::nullopt;
}

bool Pasteboard::containsColor() const { return color().has_value(); }

void Pasteboard::clear() {
  if (QClipboard* cb = clipboard()) {
    cb->clear();
    ++gChanges;
  }
}

int Pasteboard::changeCount() const { return gChanges; }

std::string Pasteboard::hexString(const Color& color) {
  // Room for '#', six digits and the terminating zero.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", unsigned(color.packed()));
  return buf;
}

std::optional<Color> Pasteboard::parseHexColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  unsigned v = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    int d = hexDigit(text[i]);
    if (d < 0) return std::nullopt;
    // Each digit shifts the value by four bits: "1A" gives 1, then 1 * 16 + 10 = 26.
    v = v * 16 + unsigned(d);
  }
  return Color::fromPacked(v);
}

}  // namespace vx
