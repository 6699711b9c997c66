// Drawing for views: rectangles, images (stretched, with fixed caps, tiled), text, clipping,
// alpha and transforms, in points. The painter maps points to device pixels by the scale it
// was made with.
//
// A painter either draws into an image it owns (Painter(widthPx, heightPx, scale)) or is made
// by the window over its back buffer. save()/restore() nest the transform, clip and alpha.
#pragma once

#include <memory>
#include <string_view>

#include "Platform/Foundation/Geometry.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Image.h"

namespace vx {

enum class TextAlignment { Left, Center, Right };
enum class LineBreakMode {
  WordWrap,
  CharacterWrap,
  Clip,
  TruncateHead,
  TruncateTail,
  TruncateMiddle
};

class Painter {
 public:
  // A transparent ARGB canvas of widthPx x heightPx device pixels; one point = `scale` pixels.
  Painter(int widthPx, int heightPx, float scale);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  float scale() const;

  void save();
  void restore();
  void translate(float dx, float dy);
  void scaleBy(float sx, float sy);
  // Multiplies the current alpha (1 at the start) for everything drawn until restore().
  void multiplyAlpha(float alpha);
  float alpha() const;
  // Narrows the clip to `r` (in current coordinates).
  void clipToRect(Rect r);

  void fillRect(Rect r, const Color& color);
  void strokeRect(Rect r, const Color& color, float lineWidth = 1);
  void fillEllipse(Rect r, const Color& color);
  void fillRoundedRect(Rect r, float radius, const Color& color);
  void drawLine(Point a, Point b, const Color& color, float lineWidth = 1, bool roundCaps = false);

  // The whole image scaled to `dst`.
  void drawImage(const Image& image, Rect dst);
  // The image over `dst` with only the part `stretch` (a rectangle in 0..1 units of the image)
  // stretching; a stretch of width or height 0 stretches one pixel column or row at that place.
  // (0, 0, 1, 1) is drawImage(image, dst).
  void drawImageStretched(const Image& image, Rect dst, Rect stretch);
  // The image over `dst` with the four margins (in points) kept at their size.
  void drawImageWithCapInsets(const Image& image, Rect dst, EdgeInsets caps);
  // The image repeated at its point size from the top-left of `dst`, filling `dst`.
  void drawTiledImage(const Image& image, Rect dst);
  // Fills the image's shape (its alpha) with `color`, scaled to `dst`.
  void fillImageMask(const Image& mask, Rect dst, const Color& color);

  // One line of text with its top-left corner at `origin` (the line's ascent below it).
  void drawText(std::string_view text, Point origin, const Font& font, const Color& color);
  // Text inside `rect`, wrapped or truncated by `lineBreak`, at `numberOfLines` lines at most
  // (0 = as many as fit), vertically centred when it is shorter than the rect.
  void drawText(std::string_view text, Rect rect, const Font& font, const Color& color,
                TextAlignment alignment, LineBreakMode lineBreak = LineBreakMode::TruncateTail,
                int numberOfLines = 1);

  // The canvas of a painter that owns one: the pixels drawn so far (ends no painting).
  ImageRef image() const;

  struct Impl;
  // For the platform layer: a painter over a surface it prepared.
  explicit Painter(std::unique_ptr<Impl> impl);
  Impl& impl() { return *d; }

 private:
  std::unique_ptr<Impl> d;
};

// The size a text takes in a font on one line, or wrapped to `width` when width > 0.
Size measureText(std::string_view text, const Font& font, float width = 0,
                 LineBreakMode lineBreak = LineBreakMode::WordWrap, int numberOfLines = 1);

}  // namespace vx
